// The page: the template with the title, the settings the player reads, and either links to
// the files beside it (folder) or everything embedded (single file, which must open from
// file://, where a page can load nothing beside it).
#include "brxweb.h"

#include <cctype>
#include <cstring>

#include "brx/deflate.h"
#include "brx/text.h"

namespace {

std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += digits[group >> 18 & 63];
        out += digits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return out;
}


// A file name as a relative URL, the way the page asks for it (encodeURIComponent).
std::string url_escape(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || std::strchr("-_.!~*'()", c)) out += char(c);
        else out += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

std::string stem_of(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string title_of(const page_request& request) {
    return request.facts.title.empty() ? stem_of(request.story_name) : request.facts.title;
}

// The search engines' summary: the metadata's, else one made from the title.
std::string description_of(const page_request& request) {
    return request.facts.description.empty() ? "Aventura de texto para jugar en el navegador: " + title_of(request)
                                             : request.facts.description;
}

struct page_parts {
    std::string style;     // <link> or <style>
    std::string modules;   // the import map
    std::string start;     // the script that starts the player
    std::string story_url; // empty when embedded
    std::string wasm_url;
    std::string payloads;  // embedded story and interpreter
    std::string cover_url;
    std::string preloads;  // what the page will ask for, asked for at once
};

// Saves are kept per game under this name, so games published on one site stay apart.
std::string settings(const page_request& request, const page_parts& parts) {
    return "{\"title\": " + json_string(title_of(request)) + ", \"story\": " + json_string(request.story_name) +
           ", \"id\": " + json_string(stem_of(request.story_name)) + ", \"wasm\": " + json_string(parts.wasm_url) +
           "}";
}

// One pass over the template, so that a text put in (a title with "@" in it) is never read
// as a field.
std::string fill(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    size_t at = 0;
    for (size_t open = page.find('@'); open != std::string::npos; open = page.find('@', at)) {
        size_t close = page.find('@', open + 1);
        if (close == std::string::npos) break;
        std::string name = page.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        for (const auto& field : fields)
            if (field.first == name) value = &field.second;
        out.append(page, at, open - at);
        if (value) {
            out += *value;
            at = close + 1;
        } else {
            out += '@';
            at = open + 1;
        }
    }
    return out.append(page, at);
}

std::string make_page(const page_request& request, const player_files& player, const page_parts& parts) {
    const std::string& cover = parts.cover_url;
    return fill(player.page_template,
                {{"TITULO", html_escape(title_of(request))},
                 {"DESCRIPCION", html_escape(description_of(request))},
                 {"ICONO", "<link rel=\"icon\" href=\"" + (cover.empty() ? std::string("data:,") : cover) + "\">"},
                 {"PORTADA", cover.empty() ? "" : "<img src=\"" + cover + "\" alt=\"\">"},
                 {"AJUSTES", settings(request, parts)},
                 {"ESTILO", parts.style},
                 {"MODULOS", parts.modules},
                 {"INICIO", parts.start},
                 {"DATOS", parts.payloads},
                 {"PRECARGA", parts.preloads}});
}

std::string cover_name(const story_facts& facts) {
    return facts.cover.empty() ? "" : "portada." + std::string(facts.cover_type == "png" ? "png" : "jpg");
}

const page_file* find_module(const player_files& player, const std::string& name) {
    for (const page_file& module : player.modules)
        if (module.path == name) return &module;
    return nullptr;
}

}  // namespace

std::vector<page_file> folder_page(const page_request& request, const player_files& player) {
    page_parts parts;
    parts.style = "<link rel=\"stylesheet\" href=\"reproductor/player.css\">";
    parts.modules = "<script type=\"importmap\">\n{\"imports\": {\"brx/\": \"./reproductor/\", \"brx-interprete\": \"./interprete/" +
                    request.engine + ".js\"}}\n</script>";
    parts.start = "<script type=\"module\">import 'brx/main.js';</script>";
    parts.wasm_url = "interprete/" + request.engine + ".wasm";
    parts.cover_url = cover_name(request.facts);
    // Without these the modules arrive one import after another, and the story and the
    // interpreter only once all of them have.
    for (const page_file& module : player.modules)
        if (module.path.size() > 3 && module.path.compare(module.path.size() - 3, 3, ".js") == 0)
            parts.preloads += "<link rel=\"modulepreload\" href=\"reproductor/" + module.path + "\">\n";
    parts.preloads += "<link rel=\"modulepreload\" href=\"interprete/" + request.engine + ".js\">\n";
    parts.preloads += "<link rel=\"preload\" href=\"" + parts.wasm_url + "\" as=\"fetch\" crossorigin>\n";
    parts.preloads += "<link rel=\"preload\" href=\"" + url_escape(request.story_name) + "\" as=\"fetch\" crossorigin>";
    std::vector<page_file> files{{"index.html", make_page(request, player, parts)}};
    for (const page_file& module : player.modules) files.push_back({"reproductor/" + module.path, module.bytes});
    files.push_back({"interprete/" + request.engine + ".js", player.engine_js});
    files.push_back({parts.wasm_url, player.engine_wasm});
    files.push_back({request.story_name, request.story});
    if (!parts.cover_url.empty()) files.push_back({parts.cover_url, request.facts.cover});
    files.push_back({"LICENCIAS", player.licences});
    return files;
}

// The interpreter without its "name" section: function names for debuggers, a tenth of the
// file, which the page never needs (a stack trace then numbers the functions instead). Bytes that
// do not read as WebAssembly sections are kept as they are.
std::string without_debug_names(const std::string& wasm) {
    auto number_at = [&](size_t& at, uint64_t& value) {
        value = 0;
        for (int shift = 0; at < wasm.size() && shift < 35; shift += 7) {
            unsigned char byte = static_cast<unsigned char>(wasm[at++]);
            value |= uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    };
    if (wasm.compare(0, 4, std::string("\0asm", 4)) != 0 || wasm.size() < 8) return wasm;
    std::string out = wasm.substr(0, 8);
    for (size_t at = 8; at < wasm.size();) {
        const size_t start = at++;
        uint64_t size = 0, name_size = 0;
        if (!number_at(at, size) || size > wasm.size() - at) return wasm;
        const size_t end = at + size;
        size_t name_at = at;
        const bool names = wasm[start] == 0 && number_at(name_at, name_size) && name_size == 4 &&
                           name_at + 4 <= end && wasm.compare(name_at, 4, "name") == 0;
        if (!names) out.append(wasm, start, end - start);
        at = end;
    }
    return out;
}

// The bytes compressed, as base64 in an element the page inflates them from: a page that
// small opens at once even from a host that does not compress.
std::string packed(const std::string& id, const std::string& bytes) {
    return "<script id=\"" + id + "\" type=\"text/plain\">" + base64(zlib_compress(bytes)) + "</script>";
}

std::string single_page(const page_request& request, const player_files& player) {
    page_parts parts;
    const page_file* css = find_module(player, "player.css");
    parts.style = "<style>\n" + (css ? css->bytes : "") + "</style>";
    // The modules by the names they import each other by, for the import map the start makes.
    std::string modules = "{";
    for (const page_file& module : player.modules) {
        if (module.path.size() < 3 || module.path.compare(module.path.size() - 3, 3, ".js") != 0) continue;
        modules += json_string("brx/" + module.path) + ": " + json_string(module.bytes) + ", ";
    }
    modules += "\"brx-interprete\": " + json_string(player.engine_js) + "}";
    parts.start = "<script>\n" + player.single_start + "</script>";
    parts.payloads = packed("brx-modulos", modules) + "\n" + packed("brx-historia", request.story) + "\n" +
                     packed("brx-wasm", without_debug_names(player.engine_wasm));
    if (!request.facts.cover.empty())
        parts.cover_url = "data:image/" + request.facts.cover_type + ";base64," + base64(request.facts.cover);
    // The licence notices travel inside the page, where the player can read them.
    return make_page(request, player, parts) + "<!--\n" + player.licences + "-->\n";
}
