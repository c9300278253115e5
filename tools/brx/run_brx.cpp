#include "brx.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "brx/build_plan.h"
#include "brx/files.h"
#include "brx/text.h"
#include "brx/toolchain.h"
#include "checker.h"
#include "child.h"
#include "serve.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view preprocessed_suffix = "-preprocesado.sce";

struct session {
    const brx_context& context;
    std::ostream& out;

    // Our own texts are UTF-8; a terminal that is not gets Windows-1252.
    void say(const std::string& utf8) {
        out << (context.utf8_terminal ? utf8 : utf8_to_cp1252(utf8).bytes) << "\n";
    }
    // The tools print Windows-1252 (the compilers) or UTF-8 (the newer ones); either is shown
    // in the terminal's encoding.
    void show_tool_text(const std::string& bytes) {
        bool utf8 = is_utf8_text(bytes);
        if (context.utf8_terminal) out << (utf8 ? bytes : cp1252_to_utf8_shown(bytes));
        else out << (utf8 ? utf8_to_cp1252(bytes).bytes : bytes);
        if (!bytes.empty() && bytes.back() != '\n') out << "\n";
    }
    std::string program(std::string_view tool) const { return (fs::path(context.own_directory) / tool).string(); }
};

struct command_line {
    std::vector<std::string> options;
    std::vector<std::string> names;
};

std::optional<command_line> split_command_line(session& s, const std::vector<std::string>& args,
                                               const std::vector<std::string>& allowed, std::size_t max_names) {
    command_line line;
    for (std::size_t i = 2; i < args.size(); ++i) {
        bool option = args[i].starts_with("--");
        if (option && std::find(allowed.begin(), allowed.end(), args[i]) != allowed.end()) {
            line.options.push_back(args[i]);
        } else if (!option && line.names.size() < max_names) {
            line.names.push_back(args[i]);
        } else {
            s.say("brx " + args[1] + ": no entiendo «" + args[i] + "». Mira brx --help.");
            return std::nullopt;
        }
    }
    return line;
}

bool has_option(const command_line& line, std::string_view option) {
    return std::find(line.options.begin(), line.options.end(), option) != line.options.end();
}

// ---- Finding the game ----

std::vector<fs::path> sources_in(const fs::path& dir, std::string_view extension) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(dir, error)) {
        std::string name = item.path().filename().string();
        if (!item.is_regular_file() || upper_ascii(item.path().extension().string()) != upper_ascii(extension)) continue;
        if (name.ends_with(preprocessed_suffix)) continue;
        found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A name that starts with "-" goes to the tools as "./-...", never as an option.
fs::path safe_name(const fs::path& path) {
    return path.string().starts_with("-") ? fs::path(".") / path : path;
}

// A NAME.sce beside NAME.bxs is the preprocessor's output, not a second game.
std::optional<fs::path> find_game(session& s, const command_line& line) {
    if (!line.names.empty()) {
        if (fs::is_regular_file(line.names[0])) return safe_name(line.names[0]);
        s.say("brx: no existe la aventura " + line.names[0] + ".");
        return std::nullopt;
    }
    std::vector<fs::path> games = sources_in(fs::current_path(), ".bxs");
    for (const fs::path& sce : sources_in(fs::current_path(), ".sce"))
        if (!fs::exists(fs::path(sce).replace_extension(".bxs"))) games.push_back(sce);
    if (games.size() == 1) return safe_name(fs::relative(games[0]));
    if (games.empty()) {
        s.say("brx: en esta carpeta no hay ninguna aventura (.bxs o .sce). Nombra el fichero o crea una con "
              "brx nuevo NOMBRE.");
    } else {
        std::string names;
        for (const fs::path& g : games) names += " " + g.filename().string();
        s.say("brx: en esta carpeta hay varias aventuras:" + names + ". Nombra la que quieres.");
    }
    return std::nullopt;
}

// ---- The build ----

struct built_game {
    build_files files;
    std::string game;  // the .blb when packed, else the .ulx
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool stage_succeeded(build_stage stage, const child_result& child, const build_files& f) {
    if (!child.started || child.status != 0) return false;
    std::vector<std::string> lines = lines_of(child.output);
    switch (stage) {
    case build_stage::preprocessor: {
        auto status = prexol_status_index(lines.size());
        return status && !mentions_error(lines[*status]);
    }
    case build_stage::compiler: return !lines.empty() && !mentions_error(lines.back());
    case build_stage::assembler: return fs::exists(f.story);
    case build_stage::packer: return fs::exists(f.blorb);
    }
    return false;
}

// A stage that went well shows only the lines that warn; one that failed shows all it said.
void show_stage_output(session& s, const std::string& output, bool succeeded) {
    if (!succeeded) return s.show_tool_text(output);
    std::string noteworthy;
    for (const std::string& line : lines_of(output))
        if (mentions_error(line) || lower_ascii(line).find("aviso") != std::string::npos) noteworthy += line + "\n";
    if (!noteworthy.empty()) s.show_tool_text(noteworthy);
}

std::string with_article(build_stage stage) {
    return (stage == build_stage::compiler ? "la " : "el ") + std::string(stage_name(stage));
}

bool run_stage(session& s, build_stage stage, const build_files& files) {
    stage_command command = command_for(stage, files);
    std::string shown = std::string(command.tool);
    for (const std::string& arg : command.args) shown += " " + arg;
    s.say("-- " + std::string(stage_name(stage)) + ": " + shown);
    std::string program = s.program(command.tool);
    if (access(program.c_str(), X_OK) != 0) {
        s.say("brx: falla " + with_article(stage) + ": no se encuentra el programa " + program + ".");
        return false;
    }
    child_result child = run_child(program, command.args, true);
    bool succeeded = stage_succeeded(stage, child, files);
    show_stage_output(s, child.output, succeeded);
    if (!succeeded) s.say("brx: falla " + with_article(stage) + " (" + std::string(command.tool) + ").");
    return succeeded;
}

// The findings with the document's name: the preprocessor keeps every line where it was.
bool run_checker(session& s, const std::string& compiled, const std::string& document, bool strict) {
    s.say("-- revisión: " + document);
    std::optional<std::string> source = read_whole_file(compiled);
    if (!source) {
        s.say("brx: falla la revisión: no se puede leer " + compiled + ".");
        return false;
    }
    check_result result = check_game_in_library(*source, document, s.context.own_directory);
    if (!result.read) {
        s.show_tool_text(result.compiler_line);
        s.say("brx: falla la revisión: el compilador no acepta la fuente.");
        return false;
    }
    std::size_t errors = 0;
    for (const finding& f : result.findings) {
        s.say(finding_line(document, f));
        if (f.level == severity::error) ++errors;
    }
    std::size_t warnings = result.findings.size() - errors;
    if (errors == 0 && (warnings == 0 || !strict)) {
        if (warnings > 0) s.say("Revisión: " + std::to_string(warnings) + (warnings == 1 ? " aviso." : " avisos."));
        return true;
    }
    s.say("brx: falla la revisión: " + std::to_string(errors) + (errors == 1 ? " error" : " errores") + " y " +
          std::to_string(warnings) + (warnings == 1 ? " aviso." : " avisos."));
    return false;
}

bool wants_preprocessor(const fs::path& document) {
    std::optional<std::string> source = read_whole_file(document);
    return source && source_wants_preprocessor(*source);
}

std::optional<built_game> build(session& s, const fs::path& document) {
    bool preprocess = wants_preprocessor(document);
    build_files files = plan_build(document.string(), document.string(), preprocess);
    std::error_code ignored;
    fs::remove(files.story, ignored);
    fs::remove(files.blorb, ignored);
    std::vector<build_stage> stages = build_stages(preprocess, true);
    for (build_stage stage : stages) {
        // The control file exists only once the preprocessor has run (or the author wrote one).
        if (stage == build_stage::packer && !fs::exists(files.control)) continue;
        if (!run_stage(s, stage, files)) return std::nullopt;
    }
    if (!run_checker(s, files.compiled, document.string(), false)) return std::nullopt;
    built_game game{files, fs::exists(files.blorb) ? files.blorb : files.story};
    s.say("Juego listo: " + game.game);
    return game;
}

// ---- The subcommands ----

int compile_command(session& s, const std::vector<std::string>& args) {
    auto line = split_command_line(s, args, {}, 1);
    if (!line) return 2;
    auto document = find_game(s, *line);
    if (!document) return 2;
    return build(s, *document) ? 0 : 1;
}

int play_command(session& s, const std::vector<std::string>& args) {
    auto line = split_command_line(s, args, {}, 1);
    if (!line) return 2;
    auto document = find_game(s, *line);
    if (!document) return 2;
    auto game = build(s, *document);
    if (!game) return 1;
    s.say("-- juego: brxplay " + game->game);
    child_result played = run_child(s.program("brxplay"), {game->game}, false);
    if (played.started && played.status == 0) return 0;
    s.say("brx: falla el juego (brxplay).");
    return 1;
}

std::vector<fs::path> walkthroughs_of(const fs::path& document) {
    fs::path dir = document.parent_path().empty() ? fs::path(".") : document.parent_path();
    std::string stem = document.stem().string();
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(dir, error)) {
        std::string name = item.path().filename().string();
        if (item.path().extension() != ".paseo" || !name.starts_with(stem + ".")) continue;
        found.push_back(document.parent_path() / name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

int test_command(session& s, const std::vector<std::string>& args) {
    auto line = split_command_line(s, args, {}, 1);
    if (!line) return 2;
    auto document = find_game(s, *line);
    if (!document) return 2;
    std::vector<fs::path> walkthroughs = walkthroughs_of(*document);
    if (walkthroughs.empty()) {
        s.say("brx: " + document->string() + " no tiene ningún paseo (" + document->stem().string() +
              ".paseo) que probar.");
        return 2;
    }
    auto game = build(s, *document);
    if (!game) return 1;
    std::size_t failed = 0;
    for (const fs::path& walkthrough : walkthroughs) {
        child_result tested = run_child(s.program("brxtest"), {game->game, walkthrough.string()}, true);
        bool passed = tested.started && tested.status == 0;
        s.say("-- paseo " + walkthrough.string() + ": " + (passed ? "bien" : "falla"));
        if (!passed) {
            s.show_tool_text(tested.output);
            ++failed;
        }
    }
    std::size_t passed = walkthroughs.size() - failed;
    s.say("Paseos: " + std::to_string(passed) + " bien, " + std::to_string(failed) + (failed == 1 ? " falla." : " fallan."));
    if (failed > 0) s.say("brx: falla la prueba de los paseos.");
    return failed > 0 ? 1 : 0;
}

int publish_command(session& s, const std::vector<std::string>& args) {
    auto line = split_command_line(s, args, {"--un-fichero"}, 1);
    if (!line) return 2;
    auto document = find_game(s, *line);
    if (!document) return 2;
    auto game = build(s, *document);
    if (!game) return 1;
    std::vector<std::string> web_args;
    if (has_option(*line, "--un-fichero")) web_args.push_back("--un-fichero");
    web_args.push_back(game->game);
    s.say("-- publicación: brxweb" + std::string(web_args.size() > 1 ? " --un-fichero " : " ") + game->game);
    // A build without the web player has no brxweb.
    if (access(s.program("brxweb").c_str(), X_OK) != 0) {
        s.say("brx: falla la publicación: no se encuentra el programa " + s.program("brxweb") + ".");
        return 1;
    }
    child_result published = run_child(s.program("brxweb"), web_args, true);
    std::vector<std::string> lines = lines_of(published.output);
    if (!published.started || published.status != 0 || lines.empty()) {
        s.show_tool_text(published.output);
        s.say("brx: falla la publicación (brxweb).");
        return 1;
    }
    s.say("Publicado en: " + lines.back());
    return 0;
}

int check_command(session& s, const std::vector<std::string>& args) {
    auto line = split_command_line(s, args, {"--estricto"}, 1);
    if (!line) return 2;
    auto document = find_game(s, *line);
    if (!document) return 2;
    bool preprocess = wants_preprocessor(*document);
    build_files files = plan_build(document->string(), document->string(), preprocess);
    if (preprocess && !run_stage(s, build_stage::preprocessor, files)) return 1;
    bool clean = run_checker(s, files.compiled, document->string(), has_option(*line, "--estricto"));
    if (clean) s.say("Revisión sin errores: " + document->string());
    return clean ? 0 : 1;
}

// The words of a location text the game shows first, for the first walkthrough to expect.
std::string first_words(const std::string& library) {
    std::vector<std::string> lines = lines_of(library);
    auto ltx = std::find(lines.begin(), lines.end(), "/LTX");
    auto first = ltx == lines.end() ? ltx : std::find_if(ltx, lines.end(), [](const std::string& l) {
        return l == "/0" || l.starts_with("/0 ");
    });
    if (first == lines.end() || ++first == lines.end()) return {};
    std::istringstream words(*first);
    std::string word, text;
    for (int i = 0; i < 3 && words >> word; ++i) text += (i ? " " : "") + word;
    return cp1252_to_utf8(text);
}

std::string first_walkthrough(const std::string& name, const std::string& library) {
    std::string text = "# El primer paseo de " + name + ": cada línea \"> orden\" se escribe en el juego y las\n"
                       "# de debajo deben aparecer en su respuesta (\"!\" delante: no deben aparecer).\n"
                       "# brx prueba juega todos los paseos de la aventura.\n> mirar\n";
    std::string expected = first_words(library);
    if (!expected.empty()) text += expected + "\n";
    return text;
}

int new_command(session& s, const std::vector<std::string>& args) {
    auto line = split_command_line(s, args, {}, 1);
    if (!line) return 2;
    if (line->names.empty()) {
        s.say("brx nuevo: falta el nombre de la aventura. Uso: brx nuevo NOMBRE");
        return 2;
    }
    const std::string& name = line->names[0];
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        s.say("brx nuevo: «" + name + "» no vale como nombre: escribe solo el nombre de la carpeta, sin «/».");
        return 2;
    }
    if (fs::exists(name)) {
        s.say("brx nuevo: ya existe " + name + "; elige otro nombre para no tocar lo que hay.");
        return 2;
    }
    std::string reason;
    std::optional<std::string> library = read_whole_file(fs::path(s.context.own_directory) / "init.lib", &reason);
    if (!library) {
        s.say("brx nuevo: no se puede leer la librería init.lib de " + s.context.own_directory + ": " + reason);
        return 2;
    }
    fs::path dir = name;
    std::error_code error;
    fs::create_directory(dir, error);
    if (error || !replace_file(dir / (name + ".bxs"), *library, &reason) ||
        !replace_file(dir / (name + ".paseo"), first_walkthrough(name, *library), &reason)) {
        s.say("brx nuevo: no se puede crear " + name + ": " + (error ? error.message() : reason));
        return 2;
    }
    s.say("Aventura nueva en " + name + "/: " + name + ".bxs y su primer paseo " + name + ".paseo.");
    s.say("Sigue con: cd " + name + " && brx prueba");
    return 0;
}

// Where the Estudio's page is: beside bin/ in a build, in share/brelandix/ once installed.
std::optional<fs::path> estudio_folder(const std::string& own_directory) {
    for (const fs::path& candidate : {fs::path(own_directory) / ".." / "estudio",
                                      fs::path(own_directory) / ".." / ".." / "share" / "brelandix" / "estudio"}) {
        std::error_code error;
        if (fs::is_regular_file(candidate / "index.html", error)) return fs::weakly_canonical(candidate, error);
    }
    return std::nullopt;
}

// SIGINT and SIGTERM end the server through a descriptor it polls, not through a handler.
struct stop_signals {
    int fd;
    sigset_t previous;
    stop_signals() {
        sigset_t wanted;
        sigemptyset(&wanted);
        sigaddset(&wanted, SIGINT);
        sigaddset(&wanted, SIGTERM);
        sigprocmask(SIG_BLOCK, &wanted, &previous);
        fd = signalfd(-1, &wanted, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~stop_signals() {
        if (fd >= 0) close(fd);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
    bool arrived() const {
        signalfd_siginfo info;
        return fd >= 0 && read(fd, &info, sizeof info) == sizeof info;
    }
};

int estudio_command(session& s, const std::vector<std::string>& args) {
    int port = 0;
    if (args.size() == 4 && args[2] == "--puerto") {
        auto [end, error] = std::from_chars(args[3].data(), args[3].data() + args[3].size(), port);
        if (error != std::errc() || end != args[3].data() + args[3].size() || port < 0 || port > 65535) port = -1;
    } else if (args.size() != 2) {
        port = -1;
    }
    if (port < 0) {
        s.say("brx estudio: uso: brx estudio [--puerto N], con N de 0 a 65535 (0: uno libre).");
        return 2;
    }
    std::optional<fs::path> folder = estudio_folder(s.context.own_directory);
    if (!folder) {
        s.say("brx estudio: no encuentro Brelandix Estudio junto a " + s.context.own_directory + ".");
        return 2;
    }
    stop_signals stop;
    bool served = serve_folder(*folder, port, s.out, [&](int chosen) {
        s.say("Brelandix Estudio en http://127.0.0.1:" + std::to_string(chosen) + "/ (Ctrl+C para terminar)");
        s.out.flush();
    }, [&] { return stop.arrived(); });
    return served ? 0 : 1;
}

const struct {
    const char* name;
    int (*run)(session&, const std::vector<std::string>&);
} subcommands[] = {
    {"nuevo", new_command},     {"compila", compile_command}, {"juega", play_command},
    {"prueba", test_command},   {"publica", publish_command}, {"revisa", check_command},
    {"estudio", estudio_command},
};

}  // namespace

int run_brx(const std::vector<std::string>& args, const brx_context& context, std::ostream& out) {
    session s{context, out};
    if (args.size() < 2) {
        s.say("brx: falta la orden: nuevo, compila, juega, prueba, publica, revisa o estudio. Mira brx --help.");
        return 2;
    }
    for (const auto& sub : subcommands)
        if (args[1] == sub.name) return sub.run(s, args);
    s.say("brx: no conozco la orden «" + args[1] + "»: usa nuevo, compila, juega, prueba, publica, revisa o estudio.");
    return 2;
}
