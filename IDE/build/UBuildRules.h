// The rules of a build that need no window: build file names, where the programs are, which
// files the clean-up removes, and how a build list line names a line of the source. The rules
// themselves are the tools' contract (brx/toolchain.h); these are its Qt adapters.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "brx/toolchain.h"

// NAME.x: the document's path with its extension replaced by ext (appended when it has none).
// Both "/" and "\" end a directory, as for the compiler, which names its outputs the same way.
QString BuildFileName(const QString& documentPath, const QString& ext);
// An extension of the contract as a QString: BuildFileName(path, BuildExtension(build_ext::story)).
QString BuildExtension(std::string_view extension);

// A setting that holds a directory separator ("/" or "\") is a path; a bare name is a file in
// the editor's own directory.
QString ResolveProgram(const QString& setting, const QString& programDir);

// The files the clean-up after a build removes, in the order it removes them: never the story
// file handed to the interpreter, never a control file the author wrote (only one that starts
// with prexol's marker line), and NAME.sce only when the preprocessor wrote it and the document
// is not itself a .sce.
QStringList CleanupFiles(const QString& documentPath, const QString& gameFile, bool usePreprocessor);

// True when the document itself bears the name of a file that a build writes or deletes
// (NAME.TMP, the listing, the story files, the compiler's .txt and .cfg, ...): building it would
// overwrite or remove the author's source. A document that is NAME.sce is put back instead.
bool DocumentIsBuildFile(const QString& documentPath);

// The index of prexol's status line among the lines it printed; none without its nine-line summary.
std::optional<qsizetype> PrexolStatusIndex(qsizetype lineCount);

// A line a tool printed: whether it reports an error, the file and the line number text it names
// (empty when none). compiledPath is the path given to brxc; the other tools ignore it.
struct TToolLine {
    bool error = false;
    QString file;
    QString numberText;
};
TToolLine ParseToolLine(brx_tool tool, const QString& line, const QString& compiledPath = QString());

bool MentionsError(const QString& line);
// The text of the number a preprocessor status line starts with (before its first comma).
QString PreprocessorNumberText(const QString& line);
// The digits of the line number in a compiler line. A line that starts with the path given to the
// compiler and a colon is read right after them, so that dots in directory names cannot mislead.
QString CompilerNumberText(const QString& line, const QString& compiledPath);
