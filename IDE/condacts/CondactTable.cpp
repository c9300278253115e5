// The one place that reads the condact table for the editor.
#include <QFile>

#include "CondactCatalog.h"
#include "condacts.h"

namespace {

QVector<TCondactInfo> table_rows() {
    QVector<TCondactInfo> rows;
    const std::vector<condact_def>& table = builtin_condacts();
    for (size_t row = 1; row < table.size(); ++row) {
        TCondactInfo info{QString::fromStdString(table[row].name), table[row].kind == 0, {}, {}};
        for (arg_kind arg : table[row].args)
            if (arg != ARG_NONE) info.args << TArgKind(int(arg));
        rows << info;
    }
    return rows;
}

QString shipped_help_source() {
    QFile file(QStringLiteral(":/help/condactos.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

const TCondactCatalog& TCondactCatalog::BuiltIn() {
    static const TCondactCatalog catalog(table_rows(), shipped_help_source());
    return catalog;
}
