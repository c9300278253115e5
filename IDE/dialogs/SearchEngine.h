// Search and replace inside one QScintilla editor, without wrapping at the end of the range.
#pragma once

#include <QString>
#include <functional>

#include "dlgConfirmReplace.h"

class QsciScintilla;

struct SearchOptions {
    bool match_case = false;
    bool whole_word = false;
    bool entire_scope = false;  // the whole text instead of caret to end
    bool selected_only = false;
    bool replace = false;
    bool replace_all = false;
    bool prompt = false;
};

// Asked with the match selected; only used when the options ask for prompting.
using ReplacePrompt = std::function<ReplaceAnswer()>;

// A search selects the first match of the range and leaves the caret at its end; a replace
// changes the matches of the range. Returns the number of matches found and handled.
int search_replace(QsciScintilla* editor, const QString& search, const QString& replacement,
                   const SearchOptions& options, const ReplacePrompt& prompt = {});
