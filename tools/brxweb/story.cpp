// Reading a story file: a bare Glulx game, or a Blorb whose executable is one; from a Blorb also
// the title (IFmd, the iFiction metadata) and the cover (Fspc, a picture number).
#include <cstring>

#include "brx/resource_types.h"
#include "brxweb.h"

namespace {

struct chunk {
    std::string type;
    size_t start = 0;   // of the data
    size_t length = 0;
};

uint32_t word_at(const std::string& bytes, size_t at) {
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// A whole Glulx header, at least.
bool is_glulx(const std::string& bytes) { return bytes.size() >= 36 && bytes_match_type("GLUL", bytes); }

bool is_blorb(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "FORM") == 0 && bytes.compare(8, 4, "IFRS") == 0;
}

// Why the story is not one the interpreters can run, or "" when it is: the header's memory map,
// the file's length and the checksum, which together catch a story cut short or damaged.
std::string glulx_fault(const std::string& story) {
    uint32_t version = word_at(story, 4), ram = word_at(story, 8), ext = word_at(story, 12),
             end = word_at(story, 16), start = word_at(story, 24), declared = word_at(story, 32);
    if (version < 0x00020000 || version > 0x000301FF) return "la historia Glulx es de una versión que no se conoce";
    bool aligned = ram % 256 == 0 && ext % 256 == 0 && end % 256 == 0;
    if (!aligned || ram < 36 || ram > ext || ext > end || start < 36 || start >= ext)
        return "la cabecera de la historia Glulx está dañada";
    if (ext != story.size())
        return "la historia Glulx está incompleta o dañada: ocupa " + std::to_string(story.size()) +
               " bytes y su cabecera dice " + std::to_string(ext);
    uint32_t sum = 0;
    for (size_t at = 0; at < story.size(); at += 4) sum += at == 32 ? 0 : word_at(story, at);
    if (sum != declared) return "la historia Glulx está dañada: su suma de control no cuadra";
    return "";
}

// A PNG must start with its IHDR, a JPEG with a start-of-image marker, each with a size.
bool picture_header_ok(const std::string& type, const std::string& bytes) {
    if (type == "PNG ")
        return bytes.size() >= 24 && bytes_match_type(type, bytes) && bytes.compare(12, 4, "IHDR") == 0 &&
               word_at(bytes, 16) != 0 && word_at(bytes, 20) != 0;
    if (type == "JPEG") return bytes.size() >= 4 && bytes_match_type(type, bytes);
    return false;
}

// The chunks of the FORM, in order, or nothing with the reason when the file is cut short or
// its lengths do not add up.
std::optional<std::vector<chunk>> chunks_of(const std::string& bytes, std::string* error) {
    uint64_t form_end = uint64_t(word_at(bytes, 4)) + 8;
    if (form_end > bytes.size() || form_end + 1 < bytes.size()) {
        *error = "el fichero Blorb está incompleto o dañado: su cabecera dice " + std::to_string(form_end) +
                 " bytes y ocupa " + std::to_string(bytes.size());
        return std::nullopt;
    }
    std::vector<chunk> chunks;
    for (size_t at = 12; at < form_end;) {
        if (at + 8 > form_end || word_at(bytes, at + 4) > form_end - at - 8) {
            *error = "el fichero Blorb está dañado: un bloque se sale del fichero";
            return std::nullopt;
        }
        chunk c{bytes.substr(at, 4), at + 8, word_at(bytes, at + 4)};
        chunks.push_back(c);
        at = c.start + c.length + c.length % 2;
    }
    if (chunks.empty() || chunks[0].type != "RIdx") {
        *error = "el fichero Blorb está dañado: no empieza por su índice de recursos";
        return std::nullopt;
    }
    return chunks;
}

const chunk* find_chunk(const std::vector<chunk>& chunks, const char* type) {
    for (const chunk& c : chunks)
        if (c.type == type) return &c;
    return nullptr;
}

// The chunk a resource index entry (usage, number) points at.
const chunk* find_resource(const std::string& bytes, const std::vector<chunk>& chunks, const char* usage,
                           uint32_t number) {
    const chunk* index = find_chunk(chunks, "RIdx");
    if (!index || index->length < 4) return nullptr;
    uint32_t count = word_at(bytes, index->start);
    for (uint32_t i = 0; i < count && 4 + 12 * (i + 1) <= index->length; ++i) {
        size_t entry = index->start + 4 + 12 * i;
        if (bytes.compare(entry, 4, usage) != 0 || word_at(bytes, entry + 4) != number) continue;
        size_t start = word_at(bytes, entry + 8) + 8;
        for (const chunk& c : chunks)
            if (c.start == start) return &c;
    }
    return nullptr;
}

std::string xml_text(const std::string& text) {
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [name, c] : entities) {
            if (text.compare(i, std::strlen(name), name) != 0) continue;
            out += c;
            i += std::strlen(name) - 1;
            replaced = true;
            break;
        }
        if (!replaced) out += text[i] == '\n' || text[i] == '\r' || text[i] == '\t' ? ' ' : text[i];
    }
    return out;
}

// The text of a tag (title, author, headline, description) of the iFiction record's
// <bibliographic> part, blanks collapsed; "" when it has none.
std::string metadata_text(const std::string& xml, const std::string& tag) {
    size_t part = xml.find("<bibliographic>");
    std::string opening = "<" + tag + ">";
    size_t open = xml.find(opening, part == std::string::npos ? 0 : part);
    if (open == std::string::npos) return "";
    open += opening.size();
    size_t close = xml.find("</" + tag + ">", open);
    if (close == std::string::npos) return "";
    std::string text = xml_text(xml.substr(open, close - open)), out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Every index entry must point at a chunk of a type its usage accepts, and every picture must
// carry a header a browser can read.
std::string index_fault(const std::string& bytes, const std::vector<chunk>& chunks) {
    const chunk& index = chunks[0];
    uint32_t count = index.length < 4 ? 0 : word_at(bytes, index.start);
    if (index.length < 4 || (index.length - 4) / 12 < count)
        return "el fichero Blorb está dañado: su índice de recursos está incompleto";
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = index.start + 4 + 12 * i;
        std::string usage = bytes.substr(entry, 4);
        size_t start = size_t(word_at(bytes, entry + 8)) + 8;
        const chunk* found = nullptr;
        for (const chunk& c : chunks)
            if (c.start == start) found = &c;
        std::string which = "el recurso " + std::to_string(word_at(bytes, entry + 4)) + " (" + usage + ")";
        if (!found) return "el fichero Blorb está dañado: " + which + " no apunta a ningún bloque";
        if (usage == "Pict" && !picture_header_ok(found->type, bytes.substr(found->start, found->length)))
            return "el fichero Blorb está dañado: la imagen " + std::to_string(word_at(bytes, entry + 4)) +
                   " no es un PNG ni un JPEG legible";
    }
    return "";
}

void read_cover(const std::string& bytes, const std::vector<chunk>& chunks, story_facts& facts) {
    const chunk* frontispiece = find_chunk(chunks, "Fspc");
    if (!frontispiece || frontispiece->length < 4) return;
    const chunk* picture = find_resource(bytes, chunks, "Pict", word_at(bytes, frontispiece->start));
    if (!picture || !usage_accepts_type("Pict", picture->type)) return;
    facts.cover = bytes.substr(picture->start, picture->length);
    facts.cover_type = picture->type == "PNG " ? "png" : "jpeg";
}

}  // namespace

std::optional<story_facts> read_story(const std::string& bytes, std::string* error) {
    story_facts facts;
    if (is_glulx(bytes)) {
        *error = glulx_fault(bytes);
        if (error->empty()) return facts;
        return std::nullopt;
    }
    if (!is_blorb(bytes)) {
        *error = "no es un juego Glulx (ni una historia .ulx ni un Blorb con una dentro)";
        return std::nullopt;
    }
    std::optional<std::vector<chunk>> chunks = chunks_of(bytes, error);
    if (!chunks) return std::nullopt;
    if (!(*error = index_fault(bytes, *chunks)).empty()) return std::nullopt;
    const chunk* game = find_resource(bytes, *chunks, "Exec", 0);
    if (!game || game->type != "GLUL" || !is_glulx(bytes.substr(game->start, 36))) {
        *error = "el fichero Blorb no lleva un juego Glulx";
        return std::nullopt;
    }
    if (!(*error = glulx_fault(bytes.substr(game->start, game->length))).empty()) return std::nullopt;
    if (const chunk* metadata = find_chunk(*chunks, "IFmd")) {
        std::string xml = bytes.substr(metadata->start, metadata->length);
        facts.title = metadata_text(xml, "title");
        facts.description = metadata_text(xml, "headline");
        std::string author = metadata_text(xml, "author");
        if (!author.empty()) facts.description += (facts.description.empty() ? "" : ", ") + std::string("de ") + author;
        std::string blurb = metadata_text(xml, "description");
        if (!blurb.empty()) facts.description += (facts.description.empty() ? "" : ". ") + blurb;
    }
    read_cover(bytes, *chunks, facts);
    return facts;
}
