#include "substitute.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "brx/text.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A compiler token ends at a blank, a comment or a quote.
bool ends_token(char c) { return is_blank(c) || c == ';' || c == '"' || c == '\r'; }

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Vocabulary numbers are stored in one byte.
int number_modulo_256(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = (value * 10 + (c - '0')) % 256;
    return value;
}

size_t token_end(std::string_view content, size_t i) {
    while (i < content.size() && !ends_token(content[i])) ++i;
    return i;
}

std::vector<std::string> split_tokens(std::string_view content) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < content.size() && content[i] != ';') {
        if (is_blank(content[i]) || content[i] == '\r') {
            ++i;
            continue;
        }
        size_t end = std::max(token_end(content, i), i + 1);  // a lone quote is a token of its own
        tokens.emplace_back(content.substr(i, end - i));
        i = end;
    }
    return tokens;
}

bool starts_voc_prefix(std::string_view text) {
    constexpr std::string_view prefix = "_VOC_";
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (latin1_upper(text[i]) != prefix[i]) return false;
    return true;
}

size_t quoted_end(std::string_view content, size_t i) {
    size_t close = content.find('"', i + 1);
    return close == std::string_view::npos ? content.size() : close + 1;
}

// Copies the line into text only from its first change on: most lines have none.
struct line_scanner {
    std::string_view content;
    const std::map<std::string, std::string>& symbols;
    const vocabulary_numbers& vocabulary;
    std::string& text;
    substitution result;
    size_t kept = 0;  // the content before this is in text already, or nothing changed yet

    void change(size_t from, size_t to, std::string_view bytes) {
        text.append(content.substr(kept, from - kept));
        text.append(bytes);
        kept = to;
        result.changed = true;
    }

    // _voc_WORD takes the whole compiler token as WORD, so accented letters and signs belong to it.
    size_t replace_voc(size_t start) {
        size_t end = token_end(content, start);
        std::string_view word = content.substr(start + 5, end - start - 5);
        std::optional<int> number = find_vocabulary_number(vocabulary, word);
        if (!number) {
            if (!result.unknown_word) result.unknown_word = std::string(word);
            return end;
        }
        char digits[4];
        char* digits_end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
        change(start, end, std::string_view(digits, static_cast<size_t>(digits_end - digits)));
        ++result.replacements;
        return end;
    }

    size_t replace_word(size_t start) {
        size_t end = start;
        while (end < content.size() && is_symbol_char(content[end])) ++end;
        if (symbols.empty()) return end;
        auto symbol = symbols.find(latin1_upper(content.substr(start, end - start)));
        if (symbol != symbols.end()) {
            change(start, end, symbol->second);
            ++result.replacements;
        }
        return end;
    }

    void scan() {
        size_t i = 0;
        while (i < content.size() && content[i] != ';') {
            char c = content[i];
            if (c == '"') {
                i = quoted_end(content, i);
            } else if (c == '\'' && (i == 0 || is_blank(content[i - 1]))) {
                change(i, i + 1, {});
                i = token_end(content, i + 1);
            } else if (is_symbol_char(c) && (i == 0 || !is_symbol_char(content[i - 1]))) {
                i = starts_voc_prefix(content.substr(i)) ? replace_voc(i) : replace_word(i);
            } else {
                ++i;
            }
        }
        if (result.changed) text.append(content.substr(kept));
    }
};

// Letters, digits and "_" as in the C locale, and the bytes from 0xC0 on (the Latin-1 letters):
// a table, as it is asked of every byte of the structural sections.
constexpr std::array<bool, 256> symbol_chars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0;
    return table;
}();

}  // namespace

bool is_symbol_char(char c) { return symbol_chars[static_cast<unsigned char>(c)]; }

void feed_vocabulary_line(vocabulary_numbers& vocabulary, std::string_view content) {
    for (std::string& token : split_tokens(content)) vocabulary.pending.push_back(std::move(token));
    auto& pending = vocabulary.pending;
    size_t i = 0;
    while (pending.size() - i >= 3) {
        if (!all_digits(pending[i + 1])) {
            ++i;  // not an entry: the compiler reports it, the next token may start one
            continue;
        }
        vocabulary.numbers.emplace(compiler_vocabulary_key(pending[i]), number_modulo_256(pending[i + 1]));
        i += 3;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(i));
}

std::optional<int> find_vocabulary_number(const vocabulary_numbers& vocabulary, std::string_view word) {
    auto found = vocabulary.numbers.find(compiler_vocabulary_key(word));
    if (found == vocabulary.numbers.end()) return std::nullopt;
    return found->second;
}

substitution substitute_line(std::string_view content, const std::map<std::string, std::string>& symbols,
                             const vocabulary_numbers& vocabulary, std::string& text) {
    text.clear();
    line_scanner scanner{content, symbols, vocabulary, text, {}};
    scanner.scan();
    return std::move(scanner.result);
}
