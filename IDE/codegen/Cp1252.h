// Windows-1252, the 8-bit code page of sources and puzzle files.
#pragma once

#include <QByteArray>
#include <QString>

QString from_cp1252(const QByteArray& bytes);
// ok is cleared when a character has no byte in the code page (it is written as "?").
QByteArray to_cp1252(const QString& text, bool* ok = nullptr);
bool fits_cp1252(QChar c);
