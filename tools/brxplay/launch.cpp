#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "brxplay.h"

namespace {

namespace fs = std::filesystem;

// Graphical interpreters that show pictures, best first; Debian's package installs the first name.
constexpr std::array<std::string_view, 2> graphical_interpreters{"gargoyle-free", "gargoyle"};
constexpr std::string_view terminal_interpreter = "glulxe";

struct terminal_row {
    std::string_view program;
    std::string_view run_option;  // what comes before the command to run inside it
};

constexpr std::array<terminal_row, 5> terminals{{
    {"x-terminal-emulator", "-e"},
    {"gnome-terminal", "--"},
    {"konsole", "-e"},
    {"xfce4-terminal", "-x"},
    {"xterm", "-e"},
}};

const char* const missing_interpreter =
    "brxplay: no se encuentra ningun interprete Glulx. Instala el paquete de Debian glulxe "
    "(sudo apt-get install glulxe), o gargoyle-free para jugar con imagenes y sonido.";
const char* const missing_terminal =
    "brxplay: no hay un terminal en el que abrir glulxe. Instala el paquete de Debian xterm "
    "(sudo apt-get install xterm), o gargoyle-free para jugar en una ventana propia.";

std::vector<std::string> search_dirs(const launch_environment& env) {
    std::vector<std::string> dirs;
    std::istringstream path(env.path);
    for (std::string dir; std::getline(path, dir, ':');) dirs.push_back(dir.empty() ? "." : dir);
    dirs.insert(dirs.end(), env.extra_dirs.begin(), env.extra_dirs.end());
    return dirs;
}

std::optional<std::string> find_program(std::string_view name, const launch_environment& env) {
    for (const std::string& dir : search_dirs(env)) {
        fs::path candidate = fs::path(dir) / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// A game name that starts with "-" would be read as an option by the interpreter.
std::string game_argument(const std::string& game) { return game.starts_with("-") ? "./" + game : game; }

std::optional<launch_plan> graphical_plan(const std::string& game, const launch_environment& env) {
    if (!env.has_display) return std::nullopt;
    for (std::string_view name : graphical_interpreters)
        if (std::optional<std::string> program = find_program(name, env)) return launch_plan{{*program, game}, ""};
    return std::nullopt;
}

launch_plan terminal_window_plan(const std::string& glulxe, const std::string& game, const launch_environment& env) {
    for (const terminal_row& terminal : terminals)
        if (std::optional<std::string> program = find_program(terminal.program, env))
            return {{*program, std::string(terminal.run_option), glulxe, game}, ""};
    return {{}, missing_terminal};
}

}  // namespace

launch_plan plan_launch(const std::string& game, const launch_environment& env) {
    std::string argument = game_argument(game);
    if (std::optional<launch_plan> graphical = graphical_plan(argument, env)) return *graphical;
    std::optional<std::string> glulxe = find_program(terminal_interpreter, env);
    if (!glulxe) return {{}, missing_interpreter};
    // Started without a terminal (from the editor) glulxe needs a window of its own; without a
    // display there is none to open, so it runs on whatever input and output it was given.
    if (!env.stdin_is_terminal && env.has_display) return terminal_window_plan(*glulxe, argument, env);
    return {{*glulxe, argument}, ""};
}

int run_brxplay(const std::vector<std::string>& args, const launch_environment& env, std::ostream& err) {
    if (args.size() != 2) {
        err << "uso: brxplay JUEGO\n";
        return 1;
    }
    std::error_code error;
    if (!fs::is_regular_file(args[1], error)) {
        err << "brxplay: no existe el fichero de juego " << args[1] << "\n";
        return 1;
    }
    launch_plan plan = plan_launch(args[1], env);
    if (plan.argv.empty()) {
        err << plan.error << "\n";
        return 1;
    }
    if (fs::path(plan.argv[0]).filename().string().starts_with("gargoyle")) write_gargoyle_settings(args[1]);
    std::vector<char*> argv;
    for (std::string& arg : plan.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    err << "brxplay: no se puede ejecutar " << plan.argv[0] << ": " << std::strerror(errno) << "\n";
    return 1;
}
