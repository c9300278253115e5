#include "Cp1252.h"

namespace {

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

}  // namespace

QString from_cp1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(char16_t(cp1252_to_unicode(static_cast<unsigned char>(bytes[i]))));
    return text;
}

QByteArray to_cp1252(const QString& text, bool* ok) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<unsigned char> b = unicode_to_cp1252(text[i].unicode());
        all = all && b;
        bytes[i] = b ? char(*b) : '?';
    }
    if (ok) *ok = all;
    return bytes;
}

bool fits_cp1252(QChar c) {
    return unicode_to_cp1252(c.unicode()).has_value();
}

bool IsUtf8Text(const QByteArray& bytes) {
    return is_utf8_text(view(bytes));
}

TCp1252Conversion Utf8ToCp1252(const QByteArray& utf8) {
    cp1252_conversion converted = utf8_to_cp1252(view(utf8));
    TCp1252Conversion result{QByteArray::fromStdString(converted.bytes), {}};
    for (const unmappable_char& lost : converted.lost) result.lost << lost;
    return result;
}
