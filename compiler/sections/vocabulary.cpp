#include <algorithm>
#include <iterator>

#include "diagnostics.h"
#include "reader.h"
#include "sections.h"
#include "source_marks.h"

namespace {

const struct {
    const char* keyword;
    word_type type;
} type_keywords[] = {
    {"VERB", VERB},           {"NOUN", NOUN},       {"ADJECTIVE", ADJECTIVE},
    {"ADVERB", ADVERB},       {"PRONOUN", PRONOUN}, {"CONJUGATION", CONJUNCTION},
    {"CONJUNCTION", CONJUNCTION}, {"PREPOSITION", PREPOSITION},
};

word_type read_word_type(compiler_run& run) {
    if (current_type(run) != TOKEN_WORD) report_error(run, ERROR_SYNTAX, TOKEN_WORD);
    const std::string& text = current_text(run);
    auto it = std::find_if(std::begin(type_keywords), std::end(type_keywords),
                           [&](const auto& k) { return text == k.keyword; });
    if (it == std::end(type_keywords)) report_error(run, ERROR_SEMANTIC, S_BAD_WORD_TYPE);
    return it->type;
}

// A word's number is one byte: a larger one is kept as its low byte, and said so.
void warn_of_big_number(compiler_run& run, const std::string& word, int32_t number) {
    if (number <= 255) return;
    report_warning(run, run.reader->line_number,
                   "A020: Aviso: el n\xFA" "mero " + std::to_string(number) + " de la palabra " + word +
                       " pasa de 255; se guarda como " + std::to_string(number & 0xFF) + ".\n");
}

void read_vocabulary_entry(compiler_run& run) {
    std::string word = current_text(run).substr(0, word_text_length);
    if (next_token(run) != TOKEN_NUMBER) report_error(run, ERROR_SYNTAX, TOKEN_NUMBER);
    int32_t number = token_number(run);
    warn_of_big_number(run, word, number);
    next_token(run);
    word_type type = read_word_type(run);
    mark_word(run, word, number, type);
    if (find_word(run.db, word)) report_error(run, ERROR_VOCABULARY, V_DUPLICATE_WORD);
    if (run.db.vocabulary.entries.size() >= max_vocabulary_words)
        report_error(run, ERROR_SEMANTIC, S_TOO_MANY_WORDS);
    add_word(run.db, word, type, number);
    next_token(run);
}

}  // namespace

void parse_vocabulary(compiler_run& run) {
    expect(run, TOKEN_VOC);
    while (names_word(run)) read_vocabulary_entry(run);
}

bool names_word(const compiler_run& run) {
    return current_type(run) == TOKEN_WORD || current_type(run) == TOKEN_NUMBER;
}

const word_entry& known_word(compiler_run& run) {
    const word_entry* word = find_word(run.db, current_text(run));
    if (!word) report_error(run, ERROR_SEMANTIC, S_NOT_IN_VOCABULARY);
    return *word;
}
