// The control file: one resource per line, USAGE NUMBER TYPE FILE, and the game's data,
// Meta FIELD "TEXT".
#include "blc.h"
#include "brx/resource_types.h"
#include "brx/files.h"
#include "brx/story_metadata.h"
#include "brx/text.h"

#include <algorithm>

namespace {

struct line_failure {
    std::string text;
};

[[noreturn]] void fail(std::string text) { throw line_failure{std::move(text)}; }

std::string quote_text(const std::string& text) { return "\"" + text + "\""; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string> split_fields(std::string_view line) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (true) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) return fields;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) fail("falta la comilla de cierre del nombre de fichero");
            fields.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        fields.emplace_back(line.substr(start, i - start));
    }
}

uint32_t parse_number(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(text) > 0xFFFFFFFFull)
        fail("numero de recurso no valido " + quote_text(text));
    return static_cast<uint32_t>(std::stoull(text));
}

std::string read_resource_file(const std::filesystem::path& path, const std::string& shown) {
    std::string reason;
    std::optional<std::string> bytes = read_whole_file(path, &reason);
    if (!bytes) fail("no se puede leer el fichero " + quote_text(shown) + " (" + reason + ")");
    return std::move(*bytes);
}

std::string chunk_type_for(const std::string& word, const std::string& usage, const std::string& bytes,
                           const std::string& shown) {
    if (word == "-") {
        std::optional<std::string> sniffed = sniff_chunk_type(usage, bytes);
        if (!sniffed) fail("no se reconoce el tipo del fichero " + quote_text(shown));
        return *sniffed;
    }
    std::optional<std::string> type = blorb_chunk_type(word);
    if (!type) fail("tipo desconocido " + quote_text(word));
    if (!usage_accepts_type(usage, *type)) fail("el tipo " + word + " no sirve para un recurso " + usage);
    if (!bytes_match_type(*type, bytes)) fail("el fichero " + quote_text(shown) + " no es de tipo " + type_word(*type));
    return *type;
}

// An AIFF file is already an IFF FORM: its chunk is that FORM, without its own eight-byte header.
std::string chunk_data(const std::string& type, std::string bytes, const std::string& shown) {
    if (type != "FORM") return bytes;
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    uint32_t declared = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
    if (declared > bytes.size() - 8) fail("el fichero AIFF " + quote_text(shown) + " esta truncado");
    return bytes.substr(8, declared);
}

// The resource must be the folder itself or below it, once "..", "." and links are resolved.
bool inside_folder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    auto [in_base, in_target] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return in_base == base.end() || (std::next(in_base) == base.end() && in_base->empty());
}

void check_place(const std::filesystem::path& base_dir, const std::string& file, const std::string& shown,
                 bool outside_allowed) {
    if (outside_allowed) return;
    if (std::filesystem::path(file).is_absolute() || !inside_folder(base_dir, base_dir / file))
        fail("el fichero " + quote_text(shown) + " esta fuera de la carpeta del juego; para empaquetarlo, da a blc la opcion " +
             std::string(outside_option));
}

blorb_resource parse_line(std::string_view line, const std::filesystem::path& base_dir, bool outside_allowed,
                          std::vector<std::filesystem::path>& files) {
    std::vector<std::string> fields = split_fields(line);
    if (fields.size() != 4) fail("se esperaba USO NUMERO TIPO FICHERO");
    std::optional<std::string> usage = blorb_usage(fields[0]);
    if (!usage) fail("uso desconocido " + quote_text(fields[0]) + " (se esperaba Exec, Pict, Snd o Data)");
    uint32_t number = parse_number(fields[1]);
    if (*usage == "Exec" && number != 0) fail("el recurso Exec debe tener el numero 0");
    std::string file = fields[3];
    for (char& c : file)
        if (c == '\\') c = '/';
    check_place(base_dir, file, fields[3], outside_allowed);
    files.push_back(base_dir / file);
    std::string bytes = read_resource_file(base_dir / file, fields[3]);
    std::string type = chunk_type_for(fields[2], *usage, bytes, fields[3]);
    return {*usage, number, type, chunk_data(type, std::move(bytes), fields[3])};
}

std::string_view first_word(std::string_view line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string known_fields() {
    std::string list;
    for (std::string_view name : metadata_field_names()) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Meta FIELD "TEXT": the text in UTF-8, or else in the sources' Windows-1252.
void parse_metadata_line(std::string_view line, story_metadata& metadata) {
    std::string_view rest = line.substr(line.find_first_not_of(" \t") + 4);
    std::string_view word = first_word(rest);
    std::string field = lower_ascii(word);
    if (word.empty() || !is_metadata_field(field))
        fail("dato desconocido " + quote_text(std::string(word)) + " (se esperaba " + known_fields() + ")");
    rest.remove_prefix(rest.find(word) + word.size());
    std::string reason;
    std::optional<std::string> text = read_quoted_text(rest, reason);
    if (!text) fail(reason + " en Meta " + field);
    std::string utf8 = is_utf8_text(*text) ? *text : cp1252_to_utf8(*text);
    reason = add_metadata_field(metadata, field, utf8, "Meta " + field);
    if (!reason.empty()) fail(reason);
}

// The record names the story by its own IFID, which needs the story, unless the author gives one.
std::string metadata_record(const std::vector<blorb_resource>& resources, const story_metadata& metadata) {
    std::string reason = missing_metadata(metadata, "Meta ");
    if (!reason.empty()) fail(reason);
    auto story = std::find_if(resources.begin(), resources.end(), [](const blorb_resource& r) { return r.usage == "Exec"; });
    std::string story_ifid = story == resources.end() ? "" : glulx_story_ifid(story->data);
    if (story_ifid.empty() && !metadata.fields.contains("ifid"))
        fail("los datos del juego necesitan su IFID: da la historia en una linea Exec, o una linea Meta ifid");
    return ifiction_record(metadata, story_ifid);
}

void check_unique(const std::vector<blorb_resource>& resources, const blorb_resource& added) {
    for (const blorb_resource& other : resources)
        if (other.usage == added.usage && other.number == added.number)
            fail("el recurso " + added.usage + " " + std::to_string(added.number) + " esta repetido");
}

}  // namespace

control_result read_control_file(const std::string& text, const std::filesystem::path& base_dir,
                                 bool outside_allowed) {
    control_result result;
    story_metadata metadata;
    int line_number = 0, metadata_line = 0;
    size_t start = text.starts_with(utf8_byte_order_mark) ? utf8_byte_order_mark.size() : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++line_number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == ';' || line[first] == '!') continue;
        try {
            if (same_ascii_name(first_word(line), "Meta")) {
                parse_metadata_line(line, metadata);
                if (!metadata_line) metadata_line = line_number;
                continue;
            }
            blorb_resource resource = parse_line(line, base_dir, outside_allowed, result.files);
            check_unique(result.resources, resource);
            result.resources.push_back(std::move(resource));
        } catch (const line_failure& failure) {
            result.error = control_error{line_number, failure.text};
            return result;
        }
    }
    if (result.resources.empty()) {
        result.error = control_error{line_number, "el fichero de control no nombra ningun recurso"};
        return result;
    }
    if (metadata.empty()) return result;
    try {
        result.metadata_record = metadata_record(result.resources, metadata);
    } catch (const line_failure& failure) {
        result.error = control_error{metadata_line, failure.text};
    }
    return result;
}
