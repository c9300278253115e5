// The one place that reads the condact table for the editor.
#include <QFile>

#include "CondactCatalog.h"

namespace {

QVector<TCondactInfo> table_rows() {
    QVector<TCondactInfo> rows;
    for (const condact_info& row : condact_table()) {
        TCondactInfo info;
        info.name = QString::fromLatin1(row.name.data(), qsizetype(row.name.size()));
        info.condition = row.kind == CONDACT_CONDITION;
        info.helpKey = QString::fromStdString(condact_help_key(row));
        // Unused argument slots are dropped, so the size of args is the number of arguments a call
        // tip shows.
        for (arg_kind arg : row.args)
            if (arg != ARG_NONE) info.args << arg;
        rows << info;
    }
    return rows;
}

// If the resource cannot be opened, the empty text leaves the condacts usable, just without
// meanings.
QString shipped_help_source() {
    QFile file(QStringLiteral(":/help/condactos.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

const TCondactCatalog& TCondactCatalog::BuiltIn() {
    // Built on the first call and shared by later ones, so references to it can be kept.
    static const TCondactCatalog catalog(table_rows(), shipped_help_source());
    return catalog;
}
