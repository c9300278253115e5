// The brxweb program: reads the story, builds the page and writes it, each file through the
// atomic writer; a folder is built beside its target and swapped in only when complete.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "brx/files.h"
#include "brx/toolchain.h"
#include "brxweb.h"

namespace {

namespace fs = std::filesystem;

const char* const usage = "uso: brxweb [--un-fichero] [--git] [--salida RUTA] [--titulo TEXTO] JUEGO.blb|JUEGO.ulx";
// The mark of a page this program wrote: only such a folder is ever replaced.
const char* const generator_mark = "<meta name=\"generator\" content=\"brxweb (Brelandix)\">";

struct options {
    bool single = false;
    std::string engine = "glulxe";
    fs::path input;
    fs::path output;
    std::optional<std::string> title;
};

// blc's form of error line, so that the editor reads both the same way.
int report(std::ostream& out, const std::string& where, const std::string& text) {
    out << blc_error_line(where, text);
    return 1;
}

// False on a word it does not know; the story is the one word that is not an option.
bool read_options(const std::vector<std::string>& args, options& chosen) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--un-fichero") chosen.single = true;
        else if (args[i] == "--git") chosen.engine = "git";
        else if (args[i] == "--salida" && i + 1 < args.size()) chosen.output = args[++i];
        else if (args[i] == "--titulo" && i + 1 < args.size()) chosen.title = args[++i];
        else if (args[i].rfind("-", 0) == 0 || !chosen.input.empty()) return false;
        else chosen.input = args[i];
    }
    return !chosen.input.empty();
}

fs::path default_output(const options& chosen) {
    fs::path stem = chosen.input.stem();
    return chosen.input.parent_path() / (stem.string() + (chosen.single ? ".html" : "-web"));
}

fs::path own_player_dir() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("web") : self.parent_path() / "web";
}

bool read_into(const fs::path& path, std::string& bytes) {
    std::optional<std::string> read = read_whole_file(path);
    if (read) bytes = std::move(*read);
    return read.has_value();
}

std::optional<player_files> read_player(const fs::path& dir, const std::string& engine) {
    player_files player;
    std::error_code error;
    fs::directory_iterator listing(dir / "reproductor", error);
    if (error) return std::nullopt;
    for (const fs::directory_entry& entry : listing) {
        page_file module{entry.path().filename().string(), ""};
        if (!read_into(entry.path(), module.bytes)) return std::nullopt;
        player.modules.push_back(std::move(module));
    }
    std::sort(player.modules.begin(), player.modules.end(),
              [](const page_file& a, const page_file& b) { return a.path < b.path; });
    if (!read_into(dir / "pagina.html", player.page_template) || !read_into(dir / "un-fichero.js", player.single_start) ||
        !read_into(dir / "LICENCIAS", player.licences) ||
        !read_into(dir / "interprete" / (engine + ".js"), player.engine_js) ||
        !read_into(dir / "interprete" / (engine + ".wasm"), player.engine_wasm) || player.modules.empty())
        return std::nullopt;
    return player;
}

bool written_by_us(const fs::path& page) {
    std::optional<std::string> text = read_whole_file(page);
    return text && text->find(generator_mark) != std::string::npos;
}

// A target that exists may be replaced only when it is a page this program wrote, and never
// when it is the story being published.
bool may_replace(const fs::path& target, const fs::path& input, bool single) {
    std::error_code error;
    if (!fs::exists(target, error)) return true;
    if (fs::equivalent(target, input, error)) return false;
    return single ? fs::is_regular_file(target) && written_by_us(target)
                  : fs::is_directory(target) && written_by_us(target / "index.html");
}

// Writes every file into a fresh folder beside the target, then puts it in the target's place.
bool write_folder(const fs::path& target, const std::vector<page_file>& files, std::string& reason) {
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".nueva-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        reason = std::strerror(errno);
        return false;
    }
    fs::path fresh = pattern;
    std::error_code error;
    for (const page_file& file : files) {
        fs::create_directories((fresh / file.path).parent_path(), error);
        if (error || !replace_file(fresh / file.path, file.bytes, &reason)) {
            if (error) reason = error.message();
            fs::remove_all(fresh, error);
            return false;
        }
    }
    fs::permissions(fresh, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec, error);
    fs::path old = fresh.string() + ".vieja";
    bool had_old = fs::exists(target);
    if ((had_old && std::rename(target.c_str(), old.c_str()) != 0) || std::rename(fresh.c_str(), target.c_str()) != 0) {
        reason = std::strerror(errno);
        if (had_old) std::rename(old.c_str(), target.c_str());
        fs::remove_all(fresh, error);
        return false;
    }
    fs::remove_all(old, error);
    return true;
}

std::string size_text(uint64_t bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

int publish(const options& chosen, const page_request& request, const player_files& player, std::ostream& out) {
    fs::path target = chosen.output.empty() ? default_output(chosen) : chosen.output;
    std::error_code error;
    fs::path shown = fs::absolute(target, error).lexically_normal();
    if (chosen.single) {
        if (fs::is_directory(target)) return report(out, target.string(), "es una carpeta, no un fichero");
        if (!may_replace(target, chosen.input, true))
            return report(out, target.string(), "ya existe y no es una página de brxweb: no se toca");
        std::string page = single_page(request, player);
        std::string reason;
        if (!replace_file(target, page, &reason))
            return report(out, target.string(), "no se puede escribir la página (" + reason + ")");
        out << "Página de un solo fichero escrita: " << size_text(page.size()) << ".\n" << shown.string() << "\n";
        return 0;
    }
    if (!may_replace(target, chosen.input, false))
        return report(out, target.string(), "ya existe y no es una página de brxweb: no se toca");
    std::vector<page_file> files = folder_page(request, player);
    std::string reason;
    if (!write_folder(target, files, reason))
        return report(out, target.string(), "no se puede escribir la carpeta (" + reason + ")");
    uint64_t total = 0;
    for (const page_file& file : files) total += file.bytes.size();
    out << "Página web escrita: " << files.size() << " ficheros, " << size_text(total) << ".\n" << shown.string() << "\n";
    return 0;
}

}  // namespace

int run_brxweb(const std::vector<std::string>& args, std::ostream& out) {
    return run_brxweb(args, out, own_player_dir());
}

int run_brxweb(const std::vector<std::string>& args, std::ostream& out, const fs::path& player_dir) {
    options chosen;
    if (!read_options(args, chosen)) return report(out, "brxweb", usage);
    std::string reason;
    std::optional<std::string> story = read_whole_file(chosen.input, &reason);
    if (!story) return report(out, chosen.input.string(), "no se puede leer el juego (" + reason + ")");
    std::optional<story_facts> facts = read_story(*story, &reason);
    if (!facts) return report(out, chosen.input.string(), reason);
    if (chosen.title) facts->title = *chosen.title;
    if (chosen.single && story->size() > largest_single_story)
        return report(out, chosen.input.string(),
                      "la historia ocupa " + size_text(story->size()) +
                          ", demasiado para un solo fichero (16 MB como máximo): publícala en carpeta, sin --un-fichero");
    std::optional<player_files> player = read_player(player_dir, chosen.engine);
    if (!player) return report(out, "brxweb", "faltan los ficheros del reproductor en " + player_dir.string());
    page_request request{chosen.input.filename().string(), std::move(*story), std::move(*facts), chosen.engine};
    return publish(chosen, request, *player, out);
}
