#include "brx/resource_types.h"

#include <algorithm>
#include <array>

#include "brx/text.h"

namespace {

struct type_row {
    std::string_view word;   // as written in a control file
    std::string_view chunk;  // chunk type in the Blorb file
    std::string_view usage;  // the usage it belongs to
};

constexpr std::array<type_row, 8> type_rows{{
    {"GLUL", "GLUL", "Exec"},
    {"PNG", "PNG ", "Pict"},
    {"JPEG", "JPEG", "Pict"},
    {"OGGV", "OGGV", "Snd "},
    {"AIFF", "FORM", "Snd "},
    {"MOD", "MOD ", "Snd "},
    {"TEXT", "TEXT", "Data"},
    {"BINA", "BINA", "Data"},
}};

constexpr std::array<std::string_view, 4> usages{"Exec", "Pict", "Snd ", "Data"};

bool starts_with_at(std::string_view bytes, size_t offset, std::string_view magic) {
    return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

// Tracker modules carry their mark at different places: ProTracker and its kin at 1080, the later
// formats in their first bytes.
bool is_tracker_module(std::string_view bytes) {
    static constexpr std::array<std::string_view, 9> mod_marks{
        "M.K.", "M!K!", "FLT4", "FLT8", "4CHN", "6CHN", "8CHN", "CD81", "OKTA"};
    if (bytes.size() >= 1084) {
        std::string_view mark = bytes.substr(1080, 4);
        if (std::find(mod_marks.begin(), mod_marks.end(), mark) != mod_marks.end()) return true;
        if (mark.substr(2) == "CH" && std::isdigit(static_cast<unsigned char>(mark[0]))) return true;
    }
    return starts_with_at(bytes, 0, "Extended Module: ") || starts_with_at(bytes, 0, "IMPM") ||
           starts_with_at(bytes, 44, "SCRM");
}

// Data resources have no signature: text when no control byte other than blanks and line ends.
bool looks_like_text(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u >= 0x20 || u == '\t' || u == '\n' || u == '\r';
    });
}

}  // namespace

std::optional<std::string> blorb_usage(std::string_view word) {
    std::string padded = upper_ascii(word);
    for (std::string_view usage : usages) {
        std::string name = upper_ascii(usage);
        if (name.back() == ' ') name.pop_back();
        if (padded == name) return std::string(usage);
    }
    return std::nullopt;
}

std::optional<std::string> blorb_chunk_type(std::string_view word) {
    std::string wanted = upper_ascii(word);
    for (const type_row& row : type_rows)
        if (row.word == wanted) return std::string(row.chunk);
    return std::nullopt;
}

bool bytes_match_type(const std::string& chunk_type, std::string_view bytes) {
    if (chunk_type == "GLUL") return starts_with_at(bytes, 0, "Glul");
    if (chunk_type == "PNG ") return starts_with_at(bytes, 0, "\x89PNG\r\n\x1a\n");
    if (chunk_type == "JPEG") return starts_with_at(bytes, 0, "\xff\xd8\xff");
    if (chunk_type == "OGGV") return starts_with_at(bytes, 0, "OggS");
    if (chunk_type == "FORM") return starts_with_at(bytes, 0, "FORM") && starts_with_at(bytes, 8, "AIFF");
    if (chunk_type == "MOD ") return is_tracker_module(bytes);
    if (chunk_type == "TEXT") return looks_like_text(bytes);
    return chunk_type == "BINA";
}

std::optional<std::string> sniff_chunk_type(const std::string& usage, std::string_view bytes) {
    for (const type_row& row : type_rows) {
        std::string chunk(row.chunk);
        if (row.usage == usage && bytes_match_type(chunk, bytes)) return chunk;
    }
    return std::nullopt;
}

bool usage_accepts_type(const std::string& usage, const std::string& chunk_type) {
    return std::any_of(type_rows.begin(), type_rows.end(), [&](const type_row& row) {
        return row.usage == usage && row.chunk == chunk_type;
    });
}

std::string type_word(const std::string& chunk_type) {
    for (const type_row& row : type_rows)
        if (row.chunk == chunk_type) return std::string(row.word);
    return chunk_type;
}
