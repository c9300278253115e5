// Paints a page editor with one of the keyword colourings.
#pragma once

#include <Qsci/qscilexercustom.h>

#include "UColouring.h"

class TColouringLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    TColouringLexer(const TColouring& colouring, const QFont& font, QObject* parent);

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

private:
    TColouring colouring_;
};
