// Renaming across the pages: a vocabulary word (in the vocabulary and wherever a process names
// it), a flag number or a user message number (wherever a condact takes one, and the message's
// own "/N" line). Plain functions over the pages' texts; the edits are shown before they are made.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "TextEdits.h"

class TCondactCatalog;

enum class TRenameKind { Word, Flag, Message };

struct TRenameTarget {
    TRenameKind kind;
    QString name;  // the word, or the number
};

// What a point of a line names: column in a line of a page of this kind ("VOC", "PRO", "MTX").
std::optional<TRenameTarget> RenameTargetAt(const QString& pageKind, const QString& line, int column,
                                            const TCondactCatalog& catalog);

// Every edit that renames the target to newName in the pages (their kinds and texts).
QVector<TTextEdit> RenameEdits(const QStringList& pageKinds, const QStringList& texts, const TRenameTarget& target,
                               const QString& newName, const TCondactCatalog& catalog);

// Why newName cannot replace the target; empty when it can.
QString RenameRefusal(const TRenameTarget& target, const QString& newName);
