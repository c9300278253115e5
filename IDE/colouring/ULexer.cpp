/*
 * Connects a colouring to QScintilla: the constructor turns each look into a numbered style, and
 * styleText applies the spans of ColourLine to the lines the editor asks for. The TTokenStyle
 * values serve directly as style numbers, so both sides must keep the same numbering.
 */
#include "ULexer.h"

#include <Qsci/qsciscintilla.h>

TColouringLexer::TColouringLexer(const TColouring& colouring, const QFont& font, QObject* parent)
    : QsciLexerCustom(parent), colouring_(colouring) {
    setDefaultFont(font);
    setDefaultPaper(Qt::white);
    for (int style = 0; style < StyleCount; ++style) {
        const TStyleLook& look = colouring_.looks[style];
        QFont styled = font;
        styled.setBold(look.bold);
        styled.setItalic(look.italic);
        styled.setUnderline(look.underline);
        setFont(styled, style);
        setColor(look.color, style);
        setPaper(Qt::white, style);
    }
}

const char* TColouringLexer::language() const {
    return "Brelandix";
}

QString TColouringLexer::description(int style) const {
    return style >= 0 && style < StyleCount ? StyleName(TTokenStyle(style)) : QString();
}

// Restyles whole lines: no token crosses a line end, so a line never depends on the one before.
void TColouringLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed) return;
    const long first = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start);
    const long last = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end);
    // Styling starts at the beginning of the first line, since start may lie inside a token.
    startStyling(int(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, first)));
    for (long line = first; line <= last; ++line) {
        const QString text = ed->text(int(line));
        // setStyling advances by bytes while spans count characters, so ñ adds 2 in UTF-8. The
        // spans include the line end, which keeps the next line aligned.
        for (const TSpan& span : ColourLine(colouring_, text))
            setStyling(int(text.mid(span.start, span.length).toUtf8().size()), span.style);
    }
}
