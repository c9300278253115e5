/*
 * Adapts Qt paths and byte arrays to replace_file() and turns its error text, in the local
 * encoding, into a QString.
 */
#include "UFiles.h"

#include <QFile>

bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* reason, const file_system_calls& calls) {
    std::string why;
    const bool ok = replace_file(QFile::encodeName(path).toStdString(), std::string_view(bytes.data(), size_t(bytes.size())),
                                 &why, calls);
    if (!ok && reason) *reason = QString::fromLocal8Bit(why);
    return ok;
}
