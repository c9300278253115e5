#include "UCodepage.h"

QByteArray EncodeCp1252(const QString& text, qsizetype* lost) {
    if (lost) *lost = 0;
    for (QChar c : text)
        if (lost && !fits_cp1252(c)) ++*lost;
    return to_cp1252(text);
}
