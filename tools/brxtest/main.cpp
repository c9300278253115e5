// brxtest GAME SCRIPT: plays a story file in glulxe and checks it against a walkthrough.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "session.h"
#include "walkthrough.h"

namespace fs = std::filesystem;

namespace {

const char* const usage =
    "uso: brxtest [--interprete PROGRAMA] [--espera SEGUNDOS] [--indicador TEXTO] JUEGO PASEO\n";

bool executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// BRXTEST_INTERPRETER, else glulxe on PATH, else Debian's place for it.
std::string find_interpreter() {
  if (const char* chosen = std::getenv("BRXTEST_INTERPRETER"); chosen && *chosen) return chosen;
  if (const char* path = std::getenv("PATH")) {
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
      if (!dir.empty() && executable(dir + "/glulxe")) return dir + "/glulxe";
  }
  return "/usr/games/glulxe";
}

bool read_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

std::string describe(const step& s) {
  if (s.line == 0) return "al empezar";
  if (!s.typed) return "tras esperar";
  return "tras \"> " + s.command + "\"";
}

// The answer as the screen showed it, without the empty lines of an unused screen.
void show_answer(const std::vector<std::string>& lines) {
  std::cout << "  respuesta:\n";
  bool blank = false;
  for (const auto& l : lines) {
    if (l.empty() && blank) continue;
    blank = l.empty();
    std::cout << "  | " << l << "\n";
  }
}

// Checks one answer; prints every failed expectation. A fatal interpreter error always fails.
int check(const std::string& script, const step& s, const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& l : lines) joined += l + "\n";
  std::string text = collapse_blanks(joined);
  int failures = 0;
  auto fail = [&](int line, const std::string& what) {
    std::cout << script << ":" << line << ": " << describe(s) << ": " << what << "\n";
    ++failures;
  };
  if (text.find("fatal error") != std::string::npos)
    fail(s.line, "el intérprete se ha detenido con un error");
  for (const auto& e : s.checks) {
    bool found = text.find(e.text) != std::string::npos;
    if (found != e.present)
      fail(e.line, (e.present ? "falta \"" : "sobra \"") + e.text + "\"");
  }
  if (failures) show_answer(lines);
  return failures;
}

struct options {
  session_options run;
  std::string script;
};

bool parse_arguments(int argc, char** argv, options& o) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--interprete" && has_value) o.run.interpreter = argv[++i];
    else if (a == "--espera" && has_value) o.run.timeout_seconds = std::atof(argv[++i]);
    else if (a == "--indicador" && has_value) o.run.prompt = argv[++i];
    else if (a.rfind("--", 0) == 0) return false;
    else plain.push_back(a);
  }
  if (plain.size() != 2 || o.run.timeout_seconds <= 0) return false;
  o.run.story = fs::absolute(plain[0]).string();
  o.script = plain[1];
  if (o.run.interpreter.empty()) o.run.interpreter = find_interpreter();
  return true;
}

int play(const options& o, const std::vector<step>& steps) {
  session game(o.run);
  if (!game.started()) {
    std::cout << "brxtest: no se puede arrancar " << o.run.interpreter << "\n";
    return 2;
  }
  int failures = 0;
  for (const auto& s : steps) {
    if (game.ended() && s.line != 0) {
      std::cout << o.script << ":" << s.line << ": " << describe(s) << ": el juego ya ha terminado\n";
      return 1;
    }
    if (s.line != 0 && s.typed) game.type(s.command);
    if (s.line != 0 && !s.typed) game.type_nothing();
    double limit = s.typed ? o.run.timeout_seconds : s.wait_seconds;
    if (!game.wait_for_input(limit) && s.typed) {
      std::cout << o.script << ":" << s.line << ": " << describe(s)
                << ": el juego no ha pedido otra orden en " << limit << " s\n";
      show_answer(game.answer());
      return 1;
    }
    failures += check(o.script, s, game.answer());
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  options o;
  if (!parse_arguments(argc, argv, o)) {
    std::cout << usage;
    return 2;
  }
  std::string bytes;
  if (!fs::is_regular_file(o.run.story)) {
    std::cout << "brxtest: no existe el juego " << o.run.story << "\n";
    return 2;
  }
  if (!read_file(o.script, bytes)) {
    std::cout << "brxtest: no se puede leer el paseo " << o.script << "\n";
    return 2;
  }
  if (!executable(o.run.interpreter)) {
    std::cout << "brxtest: no se encuentra el intérprete " << o.run.interpreter
              << " (instala el paquete glulxe)\n";
    return 2;
  }
  // The game's saved games and transcripts go to a fresh directory that is removed afterwards.
  std::string pattern = (fs::temp_directory_path() / "brxtest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cout << "brxtest: no se puede crear un directorio temporal\n";
    return 2;
  }
  o.run.directory = pattern;
  int status = play(o, parse_walkthrough(script_to_utf8(bytes)));
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  return status;
}
