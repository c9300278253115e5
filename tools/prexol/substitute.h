// Replacement inside the lines of the structural sections, and the vocabulary numbers that
// _voc_WORD stands for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The /VOC entries seen so far, keyed as the compiler compares words: the first 10 characters,
// case ignored. Entries may run over several lines, so tokens wait until an entry is whole.
struct vocabulary_numbers {
    std::map<std::string, int> numbers;
    std::vector<std::string> pending;
};

void feed_vocabulary_line(vocabulary_numbers& vocabulary, std::string_view content);
std::optional<int> find_vocabulary_number(const vocabulary_numbers& vocabulary, std::string_view word);

struct substitution {
    bool changed = false;  // when not, the line stays as it is and text is left empty
    int replacements = 0;
    std::optional<std::string> unknown_word;  // the first _voc_ word not in the vocabulary
};

// Replaces symbols, _voc_WORD and 'X in a line without its line break; quoted texts and the
// comment after ";" stay as they are. A changed line's new bytes go to text, which the caller
// keeps from line to line so that no line allocates.
substitution substitute_line(std::string_view content, const std::map<std::string, std::string>& symbols,
                             const vocabulary_numbers& vocabulary, std::string& text);

bool is_symbol_char(char c);
