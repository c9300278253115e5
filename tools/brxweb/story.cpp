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

// The chunks of the FORM, in order; a chunk cut short by the end of the file is left out.
std::vector<chunk> chunks_of(const std::string& bytes) {
    std::vector<chunk> chunks;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        chunk c{bytes.substr(at, 4), at + 8, word_at(bytes, at + 4)};
        if (c.length > bytes.size() - c.start) break;
        chunks.push_back(c);
        at = c.start + c.length + c.length % 2;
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

// The <title> of the iFiction record's <bibliographic> part.
std::string metadata_title(const std::string& xml) {
    size_t part = xml.find("<bibliographic>");
    size_t open = xml.find("<title>", part == std::string::npos ? 0 : part);
    if (open == std::string::npos) return "";
    open += 7;
    size_t close = xml.find("</title>", open);
    if (close == std::string::npos) return "";
    std::string title = xml_text(xml.substr(open, close - open));
    size_t first = title.find_first_not_of(' ');
    return first == std::string::npos ? "" : title.substr(first, title.find_last_not_of(' ') - first + 1);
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
    if (is_glulx(bytes)) return facts;
    if (!is_blorb(bytes)) {
        *error = "no es un juego Glulx (ni una historia .ulx ni un Blorb con una dentro)";
        return std::nullopt;
    }
    std::vector<chunk> chunks = chunks_of(bytes);
    const chunk* game = find_resource(bytes, chunks, "Exec", 0);
    if (!game || game->type != "GLUL" || !is_glulx(bytes.substr(game->start, 36))) {
        *error = "el fichero Blorb no lleva un juego Glulx";
        return std::nullopt;
    }
    if (const chunk* metadata = find_chunk(chunks, "IFmd"))
        facts.title = metadata_title(bytes.substr(metadata->start, metadata->length));
    read_cover(bytes, chunks, facts);
    return facts;
}
