// The editor's Qt adapter of the shared text rules (brx/text.h): Windows-1252, the 8-bit code page
// of sources and puzzle files, to and from QString, and telling a file saved as UTF-8.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "brx/text.h"

// Every byte is kept: the five bytes Windows-1252 leaves undefined stand for the C1 controls of
// the same code.
QString from_cp1252(const QByteArray& bytes);
// ok is cleared when a character has no byte in the code page (it is written as "?").
QByteArray to_cp1252(const QString& text, bool* ok = nullptr);
bool fits_cp1252(QChar c);

// Valid UTF-8 with at least one multi-byte sequence: a source saved as UTF-8.
bool IsUtf8Text(const QByteArray& bytes);
// The Windows-1252 bytes of a UTF-8 file, with every character it cannot hold and its line.
struct TCp1252Conversion {
    QByteArray bytes;
    QList<unmappable_char> lost;
};
TCp1252Conversion Utf8ToCp1252(const QByteArray& utf8);
