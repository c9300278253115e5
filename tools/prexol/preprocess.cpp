// The line loop of the preprocessor: directives, conditional blocks and sections.
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "brx/resource_types.h"
#include "brx/files.h"
#include "brx/text.h"
#include "prexol.h"
#include "substitute.h"

namespace {

// Decides what happens to a section's lines: structural ones get replacements, vocabulary ones get
// them and also feed the word numbers, text ones and those before the first marker pass unchanged.
enum class section_kind { none, structural, vocabulary, text };

struct section_row {
    std::string_view marker;
    section_kind kind;
};

constexpr std::array<section_row, 9> section_rows{{
    {"/CTL", section_kind::structural},
    {"/VOC", section_kind::vocabulary},
    {"/STX", section_kind::text},
    {"/MTX", section_kind::text},
    {"/OTX", section_kind::text},
    {"/LTX", section_kind::text},
    {"/CON", section_kind::structural},
    {"/OBJ", section_kind::structural},
    {"/PRO", section_kind::structural},
}};

// One conditional still waiting for its #endif. parent_active is taken when it opens and cannot go
// stale, since #else and #endif reach only the innermost block.
struct open_block {
    int line;
    std::string directive;  // "#ifdef" or "#ifndef", for the message when it is never closed
    bool parent_active;
    bool condition;
    bool in_else = false;
    // A block inside a skipped one stays skipped in both branches: with parent_active false,
    // neither the condition nor #else can turn it on.
    bool active() const { return parent_active && (in_else ? !condition : condition); }
};

// Carries only the reason; preprocess_source adds the line number from the state when it catches
// this, so helpers need not know the line.
struct failure_raised {
    std::string reason;
};

[[noreturn]] void fail(std::string reason) { throw failure_raised{std::move(reason)}; }

std::string quote_text(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Counts "\r" as a blank too, so a stray one before the line break never ends up in a word or a
// value.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim_start(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_start(text);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// Also stops at ";", so "/STX;note" gives "/STX", and an argument that is only a comment comes out
// empty.
std::string_view first_word(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && !is_blank(text[end]) && text[end] != ';') ++end;
    return text.substr(0, end);
}

// A directive argument: a quoted text or a word; the view moves past it.
std::string next_argument(std::string_view& rest) {
    rest = trim(rest);
    if (!rest.empty() && rest.front() == '"') {
        size_t close = rest.find('"', 1);
        // An empty result means a missing argument or an empty pair of quotes; callers reject both
        // alike. An unclosed quote fails here.
        if (close == std::string_view::npos) fail("falta la comilla de cierre");
        std::string value(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        return value;
    }
    std::string_view word = first_word(rest);
    rest.remove_prefix(word.size());
    return std::string(word);
}

// The value of #define: the rest of the line up to a comment outside quotes.
std::string define_value(std::string_view rest) {
    // The quotes stay in the value: from "a;b" ; note the result is "a;b" with its quotes. If a
    // quote is never closed, everything to the end of the line belongs to the value.
    bool in_quotes = false;
    size_t end = 0;
    for (; end < rest.size(); ++end) {
        if (rest[end] == '"') in_quotes = !in_quotes;
        if (rest[end] == ';' && !in_quotes) break;
    }
    return std::string(trim(rest.substr(0, end)));
}

// Moves rest past the name and upper-cases it, so that symbols match whatever their case;
// substitute_line looks them up in the same form.
std::string symbol_name(std::string_view& rest, std::string_view directive) {
    std::string name = next_argument(rest);
    if (name.empty() || !std::all_of(name.begin(), name.end(), is_symbol_char))
        fail("nombre de simbolo no valido en #" + std::string(directive));
    return latin1_upper(name);
}

struct preprocessor {
    std::filesystem::path resource_dir;
    sce_text& text;
    std::string_view source;
    prexol_outcome result;
    vocabulary_numbers vocabulary;
    std::vector<open_block> blocks;
    std::string changed_line;  // kept from line to line, so that no line allocates
    section_kind section = section_kind::none;
    bool in_text_bodies = false;
    int line = 0;
    // Inside a text the compiler keeps every line after the first of the body, so the lines
    // prexol turns into comments there go up to just after the text's header, where comments
    // are skipped: the body starts at body_start, and its commented lines (offset, length)
    // wait here until the text ends.
    size_t body_start = 0;
    std::vector<std::pair<size_t, size_t>> commented_lines{};

    // Looking at the innermost block is enough, because each block already includes the state of
    // those around it.
    bool active() const { return blocks.empty() || blocks.back().active(); }

    void define(std::string_view rest) {
        std::string name = symbol_name(rest, "define");
        std::string value = define_value(rest);
        // emplace never overwrites: after "#define LAMP 12", repeating it is accepted, while
        // "#define lamp 13" fails. A #define without a value stores an empty one.
        auto [it, added] = result.symbols.emplace(name, value);
        if (!added && it->second != value) fail("el simbolo " + quote_text(name) + " ya esta definido con otro valor");
    }

    // Runs in skipped text as well, so the name must be valid even there. wanted_defined is true
    // for #ifdef and false for #ifndef, which makes one comparison serve both.
    void open(std::string_view rest, const std::string& directive, bool wanted_defined) {
        std::string name = symbol_name(rest, directive.substr(1));
        bool defined = result.symbols.count(name) > 0;
        blocks.push_back({line, directive, active(), defined == wanted_defined});
    }

    void flip() {
        if (blocks.empty()) fail("#else sin #ifdef");
        if (blocks.back().in_else) fail("#else repetido en el mismo #ifdef");
        blocks.back().in_else = true;
    }

    void close() {
        if (blocks.empty()) fail("#endif sin #ifdef");
        blocks.pop_back();
    }

    void resource(std::string_view rest, const std::string& usage) {
        bool picture = usage == "Pict";
        std::string directive = picture ? "#picture" : "#sound";
        std::string number = next_argument(rest);
        std::string file = next_argument(rest);
        // At most nine digits: 999999999 fits a 32-bit long, so std::stol below cannot overflow or
        // meet a non-digit.
        if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            file.empty())
            fail("se esperaba " + directive + " NUMERO \"FICHERO\"");
        // Done before the lookup and the storing, so "a\b.png" and "a/b.png" count as the same
        // file in add_resource.
        std::replace(file.begin(), file.end(), '\\', '/');
        std::filesystem::path path = resource_dir / file;
        std::optional<std::string> bytes = read_whole_file(path);
        if (!bytes) fail("no existe el fichero de recurso " + quote_text(file));
        std::optional<std::string> type = sniff_chunk_type(usage, *bytes);
        if (!type)
            fail("el fichero " + quote_text(file) +
                 (picture ? " no es una imagen PNG o JPEG" : " no es un sonido Ogg Vorbis, AIFF o MOD"));
        add_resource({usage, std::stol(number), file, *type, line}, directive);
    }

    // Numbers are unique within a usage only: picture 3 and sound 3 may coexist. Repeating a
    // number with the same file keeps the first entry and its line.
    void add_resource(const prexol_resource& added, const std::string& directive) {
        for (const prexol_resource& other : result.resources) {
            if (other.usage != added.usage || other.number != added.number) continue;
            if (other.file == added.file) return;
            fail("el numero " + std::to_string(added.number) + " de " + directive + " ya tiene otro fichero");
        }
        result.resources.push_back(added);
    }

    // #title "El faro", #author "...": the source's Windows-1252 text becomes the record's UTF-8.
    void metadata(std::string_view rest, const std::string& field) {
        std::string shown = "#" + field, reason;
        std::optional<std::string> value = read_quoted_text(rest, reason);
        if (!value) fail(reason + " en " + shown);
        reason = add_metadata_field(result.metadata, field, cp1252_to_utf8(*value), shown);
        if (!reason.empty()) fail(reason);
        if (!result.metadata_line) result.metadata_line = line;
    }

    void directive(std::string_view text) {
        size_t end = 1;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
        std::string name = "#" + latin1_upper(text.substr(1, end - 1));
        std::string_view rest = text.substr(end);
        if (name == "#IFDEF") return open(rest, "#ifdef", true);
        if (name == "#IFNDEF") return open(rest, "#ifndef", false);
        if (name == "#ELSE") return flip();
        if (name == "#ENDIF") return close();
        if (!active()) return;
        if (name == "#DEFINE") return define(rest);
        if (name == "#PICTURE") return resource(rest, "Pict");
        if (name == "#SOUND") return resource(rest, "Snd ");
        if (std::string field = lower_ascii(name.substr(1)); is_metadata_field(field)) return metadata(rest, field);
        fail("directiva desconocida " + quote_text(text.substr(0, end)));
    }

    // Section markers stand first on their line; inside text bodies only in the first column.
    // Both they and the headers of text bodies begin with "/", which most lines do not.
    void follow_sections(std::string_view content, std::string_view unindented, size_t at, size_t next) {
        if (unindented.empty() || unindented[0] != '/') return;
        std::string word = latin1_upper(first_word(in_text_bodies ? content : unindented));
        for (const section_row& row : section_rows) {
            if (word != row.marker) continue;
            end_text(at);
            section = row.kind;
            in_text_bodies = false;
            return;
        }
        std::string_view header = in_text_bodies ? content : unindented;
        if (section == section_kind::text && header.size() > 1 &&
            std::isdigit(static_cast<unsigned char>(header[1]))) {
            end_text(at);
            in_text_bodies = true;
            body_start = next;
        }
    }

    // The text that ends where the line at starts: its commented lines first, then the kept ones.
    void end_text(size_t at) {
        if (commented_lines.empty()) return;
        // A last line of the file with no line break of its own takes the header's.
        std::string_view header_break = source.substr(0, body_start).ends_with("\r\n") ? "\r\n" : "\n";
        std::string moved;
        for (auto [from, length] : commented_lines) {
            std::string_view line = source.substr(from, length);
            moved.append(";").append(line).append(line.ends_with("\n") ? "" : header_break);
        }
        size_t from = body_start;
        for (auto [start, length] : commented_lines) {
            moved.append(source.substr(from, start - from));
            from = start + length;
        }
        moved.append(source.substr(from, at - from));
        // A text at the end of a file without a last line break still ends without one.
        if (!source.substr(0, at).ends_with("\n")) moved.resize(moved.size() - (moved.ends_with("\r\n") ? 2 : 1));
        text.replace(body_start, at - body_start, moved);
        commented_lines.clear();
    }

    // A line kept as text: only the structural sections have anything to replace.
    void keep_line(std::string_view content, std::string_view unindented, size_t at, size_t next) {
        follow_sections(content, unindented, at, next);
        if (section != section_kind::structural && section != section_kind::vocabulary) return;
        substitution replaced = substitute_line(content, result.symbols, vocabulary, changed_line);
        if (replaced.unknown_word)
            fail("la palabra " + quote_text(*replaced.unknown_word) + " de _voc_ no esta en el vocabulario");
        result.replacements += replaced.replacements;
        if (replaced.changed) text.replace(at, content.size(), changed_line);
        if (section == section_kind::vocabulary)
            feed_vocabulary_line(vocabulary, replaced.changed ? changed_line : content);
    }

    // A line without its line break, which starts at offset at of the source. What its first
    // two bytes after the blanks are decides what it is.
    void process_line(std::string_view whole, size_t ending, size_t at) {
        std::string_view content = whole.substr(0, whole.size() - ending);
        std::string_view unindented = trim_start(content);
        bool is_directive =
            unindented.size() > 1 && unindented[0] == '#' && std::isalpha(static_cast<unsigned char>(unindented[1]));
        if (is_directive) directive(trim(unindented));
        if (!is_directive && active()) return keep_line(content, unindented, at, at + whole.size());
        if (in_text_bodies) return commented_lines.push_back({at, whole.size()});
        text.replace(at, 0, ";");
    }

    void run() {
        size_t start = 0;
        while (start < source.size()) {
            size_t newline = source.find('\n', start);
            size_t end = newline == std::string_view::npos ? source.size() : newline + 1;
            std::string_view whole = source.substr(start, end - start);
            size_t ending = whole.ends_with("\r\n") ? 2 : whole.ends_with("\n") ? 1 : 0;
            ++line;
            process_line(whole, ending, start);
            start = end;
        }
        end_text(source.size());
        result.lines = line;
        if (!blocks.empty()) {
            line = blocks.back().line;
            fail(blocks.back().directive + " sin #endif");
        }
        if (std::string missing = missing_metadata(result.metadata, "#"); !result.metadata.empty() && !missing.empty()) {
            line = result.metadata_line;
            fail(missing);
        }
    }
};

}  // namespace

prexol_outcome preprocess_source(std::string_view source, const std::filesystem::path& resource_dir, sce_text& text) {
    preprocessor state{resource_dir, text, source, {}, {}, {}, {}};
    try {
        state.run();
    } catch (const failure_raised& raised) {
        state.result.failure = prexol_failure{state.line, raised.reason};
        // An #ifdef left open is found after the last line, but reported at its own line.
        if (state.result.lines == 0) state.result.lines = state.line;
    }
    return std::move(state.result);
}

// The text only views source, so it is joined into its own string before returning; on failure
// that string holds the edits made so far.
prexol_result preprocess_source(const std::string& source, const std::filesystem::path& resource_dir) {
    sce_text text(source);
    prexol_result result{preprocess_source(source, resource_dir, text), {}};
    result.text = text.joined();
    return result;
}
