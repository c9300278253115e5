/*
 * Finds and replaces text in an editor by matching on a decoded copy of the document and
 * translating each match back to byte positions. search_replace picks the range, converts its ends
 * to character indexes and then either selects one match or hands over to replace_matches. Indexes
 * always refer to the copy as first read, while byte positions refer to the editor as it is now;
 * mixing the two would hit the wrong text.
 */
#include "SearchEngine.h"

#include <Qsci/qsciscintilla.h>

namespace {

long send(QsciScintilla* editor, unsigned int message, unsigned long w = 0, long l = 0) {
    return editor->SendScintilla(message, w, l);
}

// The document as text, with the mapping between its characters and the editor's byte positions.
// Letter case is compared on the text, so that Ñ matches ñ as in any Spanish text.
class Document {
public:
    explicit Document(QsciScintilla* editor) : editor_(editor) {
        const long length = send(editor, QsciScintilla::SCI_GETLENGTH);
        raw_ = editor->bytes(0, length);
        raw_.truncate(length);  // bytes() adds a terminating NUL
        text_ = decode(raw_);
    }
    const QString& text() const { return text_; }
    // Counts the characters before a byte position by decoding that prefix, so the position must
    // not fall inside a multi-byte character.
    int index_of_position(long position) const { return decode(raw_.left(position)).size(); }
    long bytes_of(int from, int count) const { return encode(QStringView(text_).mid(from, count)); }

private:
    QString decode(const QByteArray& bytes) const {
        return editor_->isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }
    long encode(QStringView text) const { return editor_->isUtf8() ? text.toUtf8().size() : text.size(); }

    QsciScintilla* editor_;
    QByteArray raw_;
    QString text_;
};

bool word_char(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Holds references only, so the document and the search text must outlive it.
struct Finder {
    const QString& text;
    const QString& needle;
    const SearchOptions& o;

    // The first match at or after from that ends by end, or -1.
    int next(int from, int end) const {
        const Qt::CaseSensitivity cs = o.match_case ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // A match that fails the whole-word test moves the search on by one character, not by the
        // needle's length, so overlapping candidates are still tried.
        for (int at = text.indexOf(needle, from, cs); at >= 0 && at + needle.size() <= end;
             at = text.indexOf(needle, at + 1, cs))
            if (!o.whole_word || whole_word(at)) return at;
        return -1;
    }
    bool whole_word(int at) const {
        const int after = at + needle.size();
        // Both ends of the text count as word boundaries, and the bounds tests come first to keep
        // the indexing valid.
        return (at == 0 || !word_char(text[at - 1])) && (after >= text.size() || !word_char(text[after]));
    }
};

struct Range {
    long start;
    long end;
};

// A selection takes precedence over the entire scope; with neither, the range runs from the caret
// to the end of the text.
Range search_range(QsciScintilla* editor, const SearchOptions& o) {
    const long length = send(editor, QsciScintilla::SCI_GETLENGTH);
    if (o.selected_only)
        return {send(editor, QsciScintilla::SCI_GETSELECTIONSTART),
                send(editor, QsciScintilla::SCI_GETSELECTIONEND)};
    if (o.entire_scope) return {0, length};
    return {send(editor, QsciScintilla::SCI_GETCURRENTPOS), length};
}

void select(QsciScintilla* editor, long start, long end) {
    // The second position becomes the caret, so a later search from the caret starts after this
    // match.
    send(editor, QsciScintilla::SCI_SETSEL, start, end);
    send(editor, QsciScintilla::SCI_SCROLLCARET);
}

// Walks the matches in text order; byte positions are kept up to date as replacements change
// the lengths before them, so the whole replace reads the document once.
int replace_matches(QsciScintilla* editor, const Document& doc, const Finder& find, int from, int end,
                    const QByteArray& replacement, const ReplacePrompt& prompt) {
    const SearchOptions& o = find.o;
    // Without a prompt function, replacements go ahead unasked even if the options want a prompt.
    bool ask = o.prompt && prompt;
    int handled = 0;
    long position = doc.bytes_of(0, from);  // editor position of text index from
    // The group makes all replacements a single undo step; Cancel leaves the loop by break, so the
    // group is still closed.
    send(editor, QsciScintilla::SCI_BEGINUNDOACTION);
    for (int at = find.next(from, end); at >= 0 && (o.replace_all || handled == 0);
         at = find.next(from, end)) {
        // Matches the user declines or cancels at are counted too, so the result means matches
        // found, not changes made.
        ++handled;
        const long start = position + doc.bytes_of(from, at - from);
        const long length = doc.bytes_of(at, find.needle.size());
        // Both values move past the match before the prompt, so answering No simply goes on to the
        // next one.
        from = at + find.needle.size();
        position = start + length;
        if (ask) {
            select(editor, start, start + length);
            const ReplaceAnswer answer = prompt();
            if (answer == ReplaceAnswer::Cancel) break;
            if (answer == ReplaceAnswer::No) continue;
            ask = answer != ReplaceAnswer::YesToAll;
        }
        send(editor, QsciScintilla::SCI_SETTARGETRANGE, start, start + length);
        // The position follows the new length. Replacing ñ by n in "ñ ñ" in UTF-8, the first match
        // covers bytes 0 to 2 and position becomes 1; the space adds 1, so the second match is
        // found at byte 2 of the changed text. Inserted text is not searched, since the copy stays
        // as it was.
        position = start + editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, replacement.size(),
                                                 replacement.constData());
        send(editor, QsciScintilla::SCI_GOTOPOS, position);
    }
    send(editor, QsciScintilla::SCI_ENDUNDOACTION);
    return handled;
}

}  // namespace

int search_replace(QsciScintilla* editor, const QString& search, const QString& replacement,
                   const SearchOptions& o, const ReplacePrompt& prompt) {
    // An empty search text would match without moving from, so a replace of all matches would not
    // advance.
    if (search.isEmpty()) return 0;
    const Document doc(editor);
    const Finder find{doc.text(), search, o};
    const Range range = search_range(editor, o);
    const int from = doc.index_of_position(range.start);
    const int end = doc.index_of_position(range.end);
    if (o.replace) {
        const QByteArray bytes = editor->isUtf8() ? replacement.toUtf8() : replacement.toLatin1();
        return replace_matches(editor, doc, find, from, end, bytes, prompt);
    }
    const int at = find.next(from, end);
    if (at < 0) return 0;
    // Nothing has changed the text yet, so the original range start is still the right base for
    // the offset.
    const long start = range.start + doc.bytes_of(from, at - from);
    select(editor, start, start + doc.bytes_of(at, search.size()));
    return 1;
}
