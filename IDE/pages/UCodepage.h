// Sources are Windows-1252 bytes; the editors hold Unicode. These two keep every byte: the five
// bytes that Windows-1252 leaves undefined stand for the C1 characters of the same code.
#pragma once

#include <QByteArray>
#include <QString>

QString DecodeCp1252(const QByteArray& bytes);
// Characters that Windows-1252 cannot hold become "?"; lost, when given, counts them.
QByteArray EncodeCp1252(const QString& text, qsizetype* lost = nullptr);
