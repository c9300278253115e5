// The bibliographic fields of the iFiction format, their checks, and the record blc packs.
#include "brx/story_metadata.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "brx/text.h"

namespace {

enum class field_kind { ifid, text, language, date, number, forgiveness };

struct field_row {
    std::string_view name;
    field_kind kind;
};

// The record's order: the identification first, then the bibliographic part as iFiction lists it.
constexpr std::array<field_row, 12> field_rows{{
    {"ifid", field_kind::ifid},
    {"title", field_kind::text},
    {"author", field_kind::text},
    {"language", field_kind::language},
    {"headline", field_kind::text},
    {"firstpublished", field_kind::date},
    {"genre", field_kind::text},
    {"group", field_kind::text},
    {"description", field_kind::text},
    {"series", field_kind::text},
    {"seriesnumber", field_kind::number},
    {"forgiveness", field_kind::forgiveness},
}};

constexpr std::array<std::string_view, 5> forgiveness_levels{"Merciful", "Polite", "Tough", "Nasty", "Cruel"};

const field_row* find_row(std::string_view name) {
    for (const field_row& row : field_rows)
        if (row.name == name) return &row;
    return nullptr;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool all_digits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_digit); }

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Characters XML 1.0 refuses, or that a page would show as nothing: C0 and C1 controls, tab
// included (a record's text is one line).
bool has_control(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) return true;
    }
    return false;
}

// An IFID: 8 to 63 capital letters, digits and hyphens.
bool is_ifid(std::string_view text) {
    return text.size() >= 8 && text.size() <= 63 && std::all_of(text.begin(), text.end(), [](char c) {
               return is_digit(c) || (c >= 'A' && c <= 'Z') || c == '-';
           });
}

// A language tag: es, es-ES, es-419.
bool is_language(std::string_view text) {
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t end = std::min(text.find('-', start), text.size());
        std::string_view part = text.substr(start, end - start);
        bool letters = std::all_of(part.begin(), part.end(), is_letter);
        bool alphanumeric = std::all_of(part.begin(), part.end(), [](char c) { return is_letter(c) || is_digit(c); });
        if (part.empty() || part.size() > 8 || !(first ? letters && part.size() >= 2 : alphanumeric)) return false;
        if (end == text.size()) return true;
        start = end + 1;
    }
}

// A year (2026) or a day (2026-12-21).
bool is_date(std::string_view text) {
    if (text.size() == 4) return all_digits(text);
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    std::string_view year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    if (!all_digits(year) || !all_digits(month) || !all_digits(day)) return false;
    int y = std::stoi(std::string(year)), m = std::stoi(std::string(month)), d = std::stoi(std::string(day));
    static constexpr std::array<int, 12> days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1] && (m != 2 || d <= 28 || leap);
}

// The text as the record holds it, or nullopt with the reason.
std::optional<std::string> checked_value(field_kind kind, std::string_view text, std::string_view shown,
                                         std::string& reason) {
    std::string value(text);
    auto refuse = [&](std::string_view why) -> std::optional<std::string> {
        reason = std::string(shown) + std::string(why);
        return std::nullopt;
    };
    switch (kind) {
    case field_kind::text: return value;
    case field_kind::ifid:
        value = upper_ascii(value);
        if (is_ifid(value)) return value;
        return refuse(" no es un IFID: de 8 a 63 letras, cifras y guiones, como un UUID");
    case field_kind::language:
        if (is_language(value)) return value;
        return refuse(" no es un codigo de idioma como es o es-ES");
    case field_kind::date:
        if (is_date(value)) return value;
        return refuse(" no es una fecha como 2026 o 2026-12-21");
    case field_kind::number:
        if (all_digits(value) && value.size() <= 9 && std::stol(value) > 0) return std::to_string(std::stol(value));
        return refuse(" tiene que ser un numero mayor que 0");
    case field_kind::forgiveness:
        for (std::string_view level : forgiveness_levels)
            if (same_ascii_name(level, value)) return std::string(level);
        return refuse(" tiene que ser Merciful, Polite, Tough, Nasty o Cruel");
    }
    return value;
}

std::string xml_escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

uint32_t word_at(std::string_view bytes, std::size_t at) {
    uint32_t word = 0;
    for (std::size_t i = at; i < at + 4; ++i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
    return word;
}

}  // namespace

const std::vector<std::string_view>& metadata_field_names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const field_row& row : field_rows) all.push_back(row.name);
        return all;
    }();
    return names;
}

bool is_metadata_field(std::string_view name) { return find_row(name) != nullptr; }

std::string add_metadata_field(story_metadata& data, std::string_view name, std::string_view text,
                               std::string_view shown) {
    const field_row* row = find_row(name);
    if (!row) return std::string(shown) + " no es un dato del juego";
    text = trim(text);
    if (text.empty()) return std::string(shown) + " no puede ir vacio";
    if (has_control(text)) return std::string(shown) + " lleva un caracter de control";
    std::string reason;
    std::optional<std::string> value = checked_value(row->kind, text, shown, reason);
    if (!value) return reason;
    auto [it, added] = data.fields.emplace(name, *value);
    if (added) return "";
    if (name != "description") return std::string(shown) + " ya se ha dado antes: cada dato va una sola vez";
    it->second += " " + *value;
    return "";
}

std::string missing_metadata(const story_metadata& data, std::string_view prefix) {
    std::vector<std::string> missing;
    for (std::string_view name : {"title", "author"})
        if (!data.fields.contains(name)) missing.push_back(std::string(prefix) + std::string(name));
    if (missing.empty()) return "";
    std::string list = missing.size() == 1 ? "falta " + missing[0] : "faltan " + missing[0] + " y " + missing[1];
    return list + ": los datos del juego llevan siempre titulo y autor";
}

std::optional<std::string> read_quoted_text(std::string_view rest, std::string& reason) {
    rest = trim(rest);
    if (rest.empty() || rest.front() != '"') {
        reason = "se esperaba el texto entre comillas";
        return std::nullopt;
    }
    std::string text;
    std::size_t i = 1;
    for (;; ++i) {
        if (i == rest.size()) {
            reason = "falta la comilla de cierre";
            return std::nullopt;
        }
        if (rest[i] != '"') {
            text += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
            text += '"';
            ++i;
        } else {
            break;
        }
    }
    std::string_view after = trim(rest.substr(i + 1));
    if (!after.empty() && after.front() != ';') {
        reason = "tras la comilla de cierre solo puede ir un comentario (unas comillas dentro del texto se "
                 "escriben dos veces: \"\")";
        return std::nullopt;
    }
    return text;
}

std::string quote_metadata_text(std::string_view text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string glulx_story_ifid(std::string_view story) {
    // The header's fields, up to the Inform serial number, lie in the first 256 bytes, which
    // every Glulx story has.
    if (story.size() < 256) return "";
    std::size_t mark = story.find("UUID://");
    if (mark != std::string_view::npos) {
        std::size_t end = story.find('/', mark + 7);
        if (end != std::string_view::npos && is_ifid(story.substr(mark + 7, end - mark - 7)))
            return std::string(story.substr(mark + 7, end - mark - 7));
    }
    char buffer[64];
    uint32_t checksum = word_at(story, 32);
    if (story.substr(36, 4) == "Info") {
        std::string serial(story.substr(54, 6));
        for (char& c : serial)
            if (!is_letter(c) && !is_digit(c)) c = '-';
        unsigned release = static_cast<unsigned char>(story[52]) << 8 | static_cast<unsigned char>(story[53]);
        std::snprintf(buffer, sizeof buffer, "GLULX-%u-%s-%04X", release, serial.c_str(), unsigned(checksum));
    } else {
        std::snprintf(buffer, sizeof buffer, "GLULX-%08X-%08X", unsigned(word_at(story, 12)), unsigned(checksum));
    }
    return buffer;
}

std::string ifiction_record(const story_metadata& data, std::string_view story_ifid) {
    auto field = [&](std::string_view name) -> std::string {
        auto it = data.fields.find(name);
        return it == data.fields.end() ? "" : it->second;
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<ifindex version=\"1.0\" xmlns=\"http://babel.ifarchive.org/protocol/iFiction/\">\n"
                      "  <story>\n"
                      "    <identification>\n";
    std::string own = field("ifid");
    if (!own.empty()) xml += "      <ifid>" + own + "</ifid>\n";
    if (!story_ifid.empty() && story_ifid != own) xml += "      <ifid>" + std::string(story_ifid) + "</ifid>\n";
    xml += "      <format>glulx</format>\n"
           "    </identification>\n"
           "    <bibliographic>\n";
    for (const field_row& row : field_rows) {
        if (row.kind == field_kind::ifid) continue;
        std::string value = row.name == "language" && field("language").empty() ? "es" : field(row.name);
        if (!value.empty())
            xml += "      <" + std::string(row.name) + ">" + xml_escaped(value) + "</" + std::string(row.name) + ">\n";
    }
    return xml + "    </bibliographic>\n"
                 "  </story>\n"
                 "</ifindex>\n";
}
