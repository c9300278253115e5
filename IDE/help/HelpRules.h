// Context help rules: the word under the caret, the index lookup and help addresses.
#pragma once

#include <QStringList>
#include <QUrl>

// The run of non-space characters holding column (1-based) of line; only the space ends it.
QString context_word(const QString& line, int column);
// The first index line that contains word, letter case aside; -1 when none or word is empty.
int find_context_page(const QStringList& index, const QString& word);
// The Help setting, a "/" unless it ends in one (or a backslash), "condactos:" and the page.
QString help_address(const QString& home, const QString& page);
bool is_web_address(const QString& address);
// Local help: "DIR/condactos:PAGE" is the page file DIR/PAGE.html and a folder shows its
// index.html; anything else is taken as the file it names.
QString local_help_file(const QString& address);
// The search box: the first page of the help folder after current (in name order, coming round
// to it last) whose text holds words, letter case aside; empty when none does.
QString next_page_holding(const QString& folder, const QString& current, const QString& words);
