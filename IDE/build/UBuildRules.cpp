#include "UBuildRules.h"

#include <QFile>
#include <QFileInfo>

#include "UPages.h"

namespace {

const QString generated_marker = QStringLiteral("; generado por prexol");

QString leading_digits(const QString& s) {
    qsizetype end = 0;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    return s.left(end);
}

bool is_generated_control_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromLatin1(file.readLine()).trimmed() == generated_marker;
}

}  // namespace

QString BuildFileName(const QString& documentPath, const QString& ext) {
    const qsizetype slash = documentPath.lastIndexOf('/');
    const qsizetype dot = documentPath.lastIndexOf('.');
    const QString stem = dot > slash ? documentPath.left(dot) : documentPath;
    return stem + ext;
}

QString ResolveProgram(const QString& setting, const QString& programDir) {
    if (setting.contains('/') || setting.contains('\\')) return QString(setting).replace('\\', '/');
    return programDir + '/' + setting;
}

QStringList CleanupFiles(const QString& documentPath, const QString& gameFile, bool usePreprocessor) {
    QStringList files;
    for (const char* ext : {".ula", ".txi", ".txi.log", ".blc", ".tmp.log", ".ulx", ".blc.log"}) {
        const QString file = BuildFileName(documentPath, QLatin1String(ext));
        if (file == gameFile || (file.endsWith(QLatin1String(".blc")) && !is_generated_control_file(file))) continue;
        files << file;
    }
    if (usePreprocessor && !documentPath.toUpper().contains(QLatin1String(".SCE")))
        files << BuildFileName(documentPath, QStringLiteral(".sce"));
    return files;
}

bool DocumentIsBuildFile(const QString& documentPath) {
    for (const char* ext : {".TMP", ".ula", ".ulx", ".blc", ".blb", ".txt", ".cfg", ".txi"})
        if (BuildFileName(documentPath, QLatin1String(ext)) == documentPath) return true;
    return false;
}

bool MentionsError(const QString& line) {
    return line.toUpper().contains(QLatin1String("ERROR"));
}

QString PreprocessorNumberText(const QString& line) {
    const qsizetype comma = line.indexOf(',');
    return comma < 0 ? QString() : TrimBlanks(line.left(comma));
}

QString CompilerNumberText(const QString& line, const QString& compiledPath) {
    const QString prefix = compiledPath + ':';
    if (!compiledPath.isEmpty() && line.startsWith(prefix)) return leading_digits(line.mid(prefix.size()));
    const qsizetype dot = line.indexOf('.');
    QString rest = dot < 0 ? line.mid(3) : line.mid(dot + 4);
    qsizetype first_digit = 0;
    while (first_digit < rest.size() && !(rest[first_digit] >= '0' && rest[first_digit] <= '9')) ++first_digit;
    return leading_digits(rest.mid(first_digit));
}
