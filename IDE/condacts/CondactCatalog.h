// The condacts as the editor's tools see them: name, condition or action, argument kinds and a
// one-line meaning for call tips. Built from the one condact table; the meaning comes from the
// help source of each condact.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "brx/condacts.h"

struct TCondactInfo {
    QString name;  // upper case
    bool condition = false;
    QVector<arg_kind> args;
    QString helpKey;  // the condact's help page; its heading in the help source
    QString meaning;  // one line; empty when the help has none
};

class TCondactCatalog {
public:
    TCondactCatalog(QVector<TCondactInfo> rows, const QString& helpSource);
    // The built-in condacts with the meanings of the help source shipped in the program.
    static const TCondactCatalog& BuiltIn();

    const TCondactInfo* Find(const QString& name) const;  // letter case aside
    // Names that begin with prefix, letter case aside, in alphabetical order.
    QStringList NamesStartingWith(const QString& prefix) const;
    const QVector<TCondactInfo>& Rows() const { return rows_; }

private:
    QVector<TCondactInfo> rows_;
    QHash<QString, int> by_name_;
};

// The argument kind as the help names it ("objeto", "localidad+", "mensaje sistema").
QString ArgKindName(arg_kind kind);
// "MESSAGE mensaje — Escribe el mensaje de usuario indicado."
QString CallTip(const TCondactInfo& condact);
// help key (the heading, lower case) -> first sentence of its description, read from the help
// source of the condacts.
QHash<QString, QString> ReadMeanings(const QString& helpSource);
