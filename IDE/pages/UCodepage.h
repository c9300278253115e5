// Sources are Windows-1252 bytes; the editors hold Unicode. The page editors' names for the one
// adapter of the shared rule (Cp1252.h), which keeps every byte.
#pragma once

#include "Cp1252.h"

inline QString DecodeCp1252(const QByteArray& bytes) {
    return from_cp1252(bytes);
}

// Characters that Windows-1252 cannot hold become "?"; lost, when given, counts them.
QByteArray EncodeCp1252(const QString& text, qsizetype* lost = nullptr);
