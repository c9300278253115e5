#include "Cp1252.h"

namespace {

// 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 control of the same value.
const char16_t high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byte_of(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (high_block[i] == u) return 0x80 + i;
    return -1;
}

}  // namespace

QString from_cp1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(high_block[b - 0x80]) : QChar(b));
    }
    return text;
}

QByteArray to_cp1252(const QString& text, bool* ok) {
    QByteArray bytes;
    bytes.reserve(text.size());
    if (ok) *ok = true;
    for (QChar c : text) {
        const int b = byte_of(c);
        if (b < 0 && ok) *ok = false;
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

bool fits_cp1252(QChar c) { return byte_of(c) >= 0; }
