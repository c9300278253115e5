// The brxtest program: brxtest GAME SCRIPT plays a story file in glulxe and checks it against
// a walkthrough; brxtest --pasos SCRIPT prints the walkthrough as it reads it, in JSON, for the
// browser tests to play the same steps.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <iomanip>
#include <sstream>

#include "brx/files.h"
#include "brxtest.h"
#include "session.h"
#include "walkthrough.h"

namespace fs = std::filesystem;

namespace {

const char* const usage =
    "uso: brxtest [--interprete PROGRAMA] [--espera SEGUNDOS] [--indicador TEXTO] JUEGO PASEO\n"
    "     brxtest --pasos PASEO\n";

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

std::string describe(const step& s) {
  if (s.line == 0) return "al empezar";
  if (!s.typed) return "tras esperar";
  return "tras \"> " + s.command + "\"";
}

// The answer as the screen showed it, without the empty lines of an unused screen.
void show_answer(std::ostream& out, const std::vector<std::string>& lines) {
  out << "  respuesta:\n";
  bool blank = false;
  for (const auto& l : lines) {
    if (l.empty() && blank) continue;
    blank = l.empty();
    out << "  | " << l << "\n";
  }
}

// Checks one answer; prints every failed expectation. A fatal interpreter error always fails.
int check(std::ostream& out, const std::string& script, const step& s,
          const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& l : lines) joined += l + "\n";
  std::string text = collapse_blanks(joined);
  int failures = 0;
  auto fail = [&](int line, const std::string& what) {
    out << script << ":" << line << ": " << describe(s) << ": " << what << "\n";
    ++failures;
  };
  if (text.find("fatal error") != std::string::npos)
    fail(s.line, "el intérprete se ha detenido con un error");
  for (const auto& e : s.checks) {
    bool found = text.find(e.text) != std::string::npos;
    if (found != e.present)
      fail(e.line, (e.present ? "falta \"" : "sobra \"") + e.text + "\"");
  }
  if (failures) show_answer(out, lines);
  return failures;
}

struct options {
  session_options run;
  std::string script;
};

// The longest --espera: its milliseconds must fit the int that poll() takes.
constexpr double max_wait_seconds = 2147483;

// The seconds a text gives; 0 when it is no positive number.
double seconds_of(const std::string& text) {
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && seconds > 0 ? seconds : 0;
}

bool parse_arguments(const std::vector<std::string>& args, options& o) {
  std::vector<std::string> plain;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool has_value = i + 1 < args.size();
    if (a == "--interprete" && has_value) o.run.interpreter = args[++i];
    else if (a == "--espera" && has_value) o.run.timeout_seconds = seconds_of(args[++i]);
    else if (a == "--indicador" && has_value) o.run.prompt = args[++i];
    else if (a.rfind("--", 0) == 0) return false;
    else plain.push_back(a);
  }
  if (plain.size() != 2 || !(o.run.timeout_seconds > 0)) return false;
  o.run.story = fs::absolute(plain[0]).string();
  o.script = plain[1];
  if (o.run.interpreter.empty()) o.run.interpreter = find_interpreter();
  return true;
}

int play(std::ostream& out, const options& o, const std::vector<step>& steps) {
  session game(o.run);
  if (!game.started()) {
    out << "brxtest: no se puede arrancar " << o.run.interpreter << "\n";
    return 2;
  }
  int failures = 0;
  for (const auto& s : steps) {
    if (game.ended() && s.line != 0) {
      out << o.script << ":" << s.line << ": " << describe(s) << ": el juego ya ha terminado\n";
      return 1;
    }
    if (s.line != 0 && s.typed && !game.type(s.command)) {
      out << o.script << ":" << s.line << ": " << describe(s) << ": el juego no ha leído la orden en "
          << o.run.timeout_seconds << " s\n";
      return 1;
    }
    if (s.line != 0 && !s.typed) game.type_nothing();
    double limit = s.typed ? o.run.timeout_seconds : s.wait_seconds;
    bool asked = game.wait_for_input(limit);
    if (game.flooded()) {
      out << o.script << ":" << s.line << ": " << describe(s) << ": el juego escribe sin parar (más de "
          << max_answer_lines << " líneas o " << (max_answer_bytes >> 20) << " MB sin pedir otra orden); se detiene\n";
      return 1;
    }
    if (!asked && s.typed) {
      out << o.script << ":" << s.line << ": " << describe(s) << ": el juego no ha pedido otra orden en "
          << limit << " s\n";
      show_answer(out, game.answer());
      return 1;
    }
    failures += check(out, o.script, s, game.answer());
  }
  return failures ? 1 : 0;
}

// The walkthrough's steps; a script that cannot be read, or that types nothing and expects
// nothing, is refused: passing it would say a game was checked when nothing was.
std::optional<std::vector<step>> read_walkthrough(std::ostream& out, const std::string& script) {
  std::string reason;
  std::optional<std::string> bytes = read_whole_file(script, &reason);
  std::error_code ignored;
  if (!bytes && fs::is_directory(script, ignored)) {
    out << "brxtest: el paseo " << script << " es un directorio, no un fichero\n";
    return std::nullopt;
  }
  if (!bytes) {
    out << "brxtest: no se puede leer el paseo " << script << " (" << reason << ")\n";
    return std::nullopt;
  }
  std::vector<step> steps = parse_walkthrough(script_to_utf8(*bytes));
  if (steps.size() == 1 && steps[0].checks.empty()) {
    out << "brxtest: el paseo " << script << " no tiene ninguna orden ni ningún texto que comprobar\n";
    return std::nullopt;
  }
  return steps;
}

// The game's saved games and transcripts go to a fresh directory that is removed afterwards.
int play_in_scratch_directory(std::ostream& out, options& o, const std::vector<step>& steps) {
  std::string pattern = (fs::temp_directory_path() / "brxtest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    out << "brxtest: no se puede crear un directorio temporal (" << std::strerror(errno) << ")\n";
    return 2;
  }
  o.run.directory = pattern;
  int status = play(out, o, steps);
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  return status;
}

}  // namespace

int run_brxtest(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() == 3 && args[1] == "--pasos") {
    std::optional<std::vector<step>> steps = read_walkthrough(out, args[2]);
    if (!steps) return 2;
    out << walkthrough_json(*steps);
    return 0;
  }
  options o;
  if (!parse_arguments(args, o)) {
    out << usage;
    return 2;
  }
  if (o.run.timeout_seconds > max_wait_seconds) {
    out << "brxtest: --espera " << std::fixed << std::setprecision(0) << o.run.timeout_seconds
        << " es demasiado; el máximo es " << max_wait_seconds << " segundos (casi 25 días)\n";
    return 2;
  }
  if (!fs::is_regular_file(o.run.story)) {
    out << "brxtest: no existe el juego " << o.run.story << "\n";
    return 2;
  }
  std::optional<std::vector<step>> steps = read_walkthrough(out, o.script);
  if (!steps) return 2;
  if (!executable(o.run.interpreter)) {
    out << "brxtest: no se encuentra el intérprete " << o.run.interpreter
        << " (instala el paquete glulxe)\n";
    return 2;
  }
  return play_in_scratch_directory(out, o, *steps);
}
