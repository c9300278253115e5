// The whole program against a stand-in interpreter: a shell script that prints a prompt, answers
// each line, and can be told to hang or to stop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const stand_in =
    "#!/bin/sh\n"
    "printf 'Bienvenido.\\n>'\n"
    "while read -r line; do\n"
    "  case \"$line\" in\n"
    "    calla*) sleep 30 ;;\n"
    "    sordo*) stty raw -echo; printf '>'; sleep 30 ;;\n"
    "    fin*) printf 'Adios.\\n'; exit 0 ;;\n"
    "    error*) printf 'Glulxe fatal error: Stack overflow.\\n>' ;;\n"
    "    sinfin*) while :; do printf 'Otra vez.\\n'; done ;;\n"
    "    sinlinea*) while :; do printf 'Otra vez. '; done ;;\n"
    "    *) printf 'Has dicho: %s\\n>' \"$line\" ;;\n"
    "  esac\n"
    "done\n";

class BrxtestProgram : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("brxtest_test_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    write(dir / "interp.sh", stand_in);
    fs::permissions(dir / "interp.sh", fs::perms::owner_all);
    write(dir / "juego.ulx", "Glul");
  }
  void TearDown() override { fs::remove_all(dir); }

  static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

  // Runs brxtest on a walkthrough; returns its exit status and fills `output`.
  int run(const std::string& script, std::string& output) {
    write(dir / "paseo.txt", script);
    return run_on(dir / "paseo.txt", output);
  }

  // A brxtest that hangs is stopped from outside and shows as status 124.
  int run_on(const fs::path& script, std::string& output) {
    std::string command = "timeout 30 " + std::string(BRX_BIN_DIR) + "/brxtest --espera 3 --interprete " +
                          (dir / "interp.sh").string() + " " + (dir / "juego.ulx").string() + " " +
                          script.string();
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    size_t n;
    output.clear();
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) output.append(buffer.data(), n);
    return WEXITSTATUS(pclose(p));
  }

  fs::path dir;
};

}  // namespace

TEST_F(BrxtestProgram, PassesWhenEveryExpectationHolds) {
  std::string out;
  EXPECT_EQ(run("Bienvenido.\n> coge la llave\nHas dicho: coge la llave\n!Bienvenido\n", out), 0)
      << out;
  EXPECT_EQ(out, "");
}

TEST_F(BrxtestProgram, ReportsEachFailureWithCommandAndAnswer) {
  std::string out;
  EXPECT_EQ(run("> mira\nHas dicho: nada\n!Has dicho\n> otra\nHas dicho: otra\n", out), 1);
  EXPECT_NE(out.find("paseo.txt:2: tras \"> mira\": falta \"Has dicho: nada\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("paseo.txt:3: tras \"> mira\": sobra \"Has dicho\""), std::string::npos);
  EXPECT_NE(out.find("  | Has dicho: mira"), std::string::npos);
  EXPECT_EQ(out.find("otra"), std::string::npos) << "a step that passes prints nothing";
}

TEST_F(BrxtestProgram, FailsOnTimeOutInterpreterErrorAndEndedGame) {
  struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"> calla\n", "no ha pedido otra orden en 3 s"},
      {"> error\n", "el intérprete se ha detenido con un error"},
      {"> fin\nAdios.\n> otra\n", "paseo.txt:3: tras \"> otra\": el juego ya ha terminado"},
      // brxtest keeps only so much of an answer that never ends, and says so.
      {"> sinfin\n", "paseo.txt:1: tras \"> sinfin\": el juego escribe sin parar (más de 20000 líneas o 8 MB"},
      {"> sinlinea\n", "paseo.txt:1: tras \"> sinlinea\": el juego escribe sin parar"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(run(c.script, out), 1) << c.script;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST_F(BrxtestProgram, ACommandTheGameDoesNotReadEndsAtTheTimeOut) {
  std::string out;
  EXPECT_EQ(run("> sordo\n> " + std::string(20000, 'a') + "\n", out), 1);
  EXPECT_NE(out.find("paseo.txt:2: tras \"> aaa"), std::string::npos) << out;
  EXPECT_NE(out.find("\": el juego no ha leído la orden en 3 s"), std::string::npos) << out;
}

TEST_F(BrxtestProgram, CarriageReturnsAloneEndLines) {
  std::string out;
  EXPECT_EQ(run("> mira\rHas dicho: nada\r", out), 1);
  EXPECT_NE(out.find("paseo.txt:2: tras \"> mira\": falta \"Has dicho: nada\""), std::string::npos)
      << out;
}

// Passing such a walkthrough would say a game was checked when nothing was.
TEST_F(BrxtestProgram, RefusesAWalkthroughThatChecksNothing) {
  fs::create_directories(dir / "carpeta");
  write(dir / "vacio.txt", "");
  write(dir / "comentarios.txt", "# solo comentarios\r\n\r\n#\r\n");
  struct {
    fs::path script;
    const char* message;
  } cases[] = {
      {dir / "carpeta", " es un directorio, no un fichero"},
      {dir / "vacio.txt", " no tiene ninguna orden ni ningún texto que comprobar"},
      {dir / "comentarios.txt", " no tiene ninguna orden ni ningún texto que comprobar"},
      {dir / "no-existe.txt", "no se puede leer el paseo "},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(run_on(c.script, out), 2) << c.script;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find(c.script.string()), std::string::npos) << out;
  }
}

// Its milliseconds must fit the time-out that the system takes.
TEST_F(BrxtestProgram, ATimeOutTooLongIsRefused) {
  write(dir / "paseo.txt", "> hola\nHas dicho: hola\n");
  auto status_of = [&](const std::string& seconds, std::string& output) {
    std::string command = std::string(BRX_BIN_DIR) + "/brxtest --espera " + seconds + " --interprete " +
                          (dir / "interp.sh").string() + " " + (dir / "juego.ulx").string() + " " +
                          (dir / "paseo.txt").string();
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    output.clear();
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), p)) > 0;) output.append(buffer.data(), n);
    return WEXITSTATUS(pclose(p));
  };
  std::string out;
  for (const char* seconds : {"2147484", "1e12", "inf"}) {
    EXPECT_EQ(status_of(seconds, out), 2) << seconds;
    EXPECT_NE(out.find("es demasiado; el máximo es 2147483 segundos"), std::string::npos) << out;
  }
  for (const char* seconds : {"nan", "0", "3x", ""}) {
    EXPECT_EQ(status_of(std::string("'") + seconds + "'", out), 2) << seconds;
    EXPECT_EQ(out.rfind("uso: brxtest", 0), 0u) << out;
  }
  EXPECT_EQ(status_of("2147483", out), 0) << out;
}

TEST_F(BrxtestProgram, RejectsBadArguments) {
  std::string out;
  FILE* p = popen((std::string(BRX_BIN_DIR) + "/brxtest solo_uno 2>&1").c_str(), "r");
  char buffer[256] = {};
  size_t n = fread(buffer, 1, sizeof buffer - 1, p);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 2);
  EXPECT_EQ(std::string(buffer, n).rfind("uso: brxtest", 0), 0u);
}
