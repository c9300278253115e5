#include "UBuildRules.h"

#include <QFile>

#include "brx/toolchain.h"

namespace {

QString from_bytes(const std::string& bytes) {
    return QString::fromUtf8(bytes);
}

bool is_generated_control_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && starts_with_prexol_marker(file.readLine().toStdString());
}

}  // namespace

QString BuildExtension(std::string_view extension) {
    return QString::fromLatin1(extension.data(), qsizetype(extension.size()));
}

QString BuildFileName(const QString& documentPath, const QString& ext) {
    return from_bytes(output_path(documentPath.toStdString(), ext.toStdString()));
}

QString ResolveProgram(const QString& setting, const QString& programDir) {
    if (setting.contains('/') || setting.contains('\\')) return QString(setting).replace('\\', '/');
    return programDir + '/' + setting;
}

QStringList CleanupFiles(const QString& documentPath, const QString& gameFile, bool usePreprocessor) {
    QStringList files;
    const QString control = BuildExtension(build_ext::control);
    for (const QString& extension : {BuildExtension(build_ext::listing), QStringLiteral(".txi"), QStringLiteral(".txi.log"), control,
                                     QStringLiteral(".tmp.log"), BuildExtension(build_ext::story), QStringLiteral(".blc.log")}) {
        const QString file = BuildFileName(documentPath, extension);
        if (file == gameFile || (extension == control && !is_generated_control_file(file))) continue;
        files << file;
    }
    if (usePreprocessor && !documentPath.toUpper().contains(BuildExtension(build_ext::preprocessed).toUpper()))
        files << BuildFileName(documentPath, BuildExtension(build_ext::preprocessed));
    return files;
}

bool DocumentIsBuildFile(const QString& documentPath) {
    for (std::string_view extension : {build_ext::temporary, build_ext::listing, build_ext::story, build_ext::control,
                                       build_ext::blorb, build_ext::spelling, build_ext::config, std::string_view(".txi")})
        if (BuildFileName(documentPath, BuildExtension(extension)) == documentPath) return true;
    return false;
}

std::optional<qsizetype> PrexolStatusIndex(qsizetype lineCount) {
    const std::optional<std::size_t> index = prexol_status_index(std::size_t(std::max<qsizetype>(lineCount, 0)));
    if (!index) return std::nullopt;
    return qsizetype(*index);
}

TToolLine ParseToolLine(brx_tool tool, const QString& line, const QString& compiledPath) {
    const tool_diagnostic d = parse_diagnostic(tool, line.toStdString(), compiledPath.toStdString());
    return {d.error, from_bytes(d.file), from_bytes(d.number_text)};
}

bool MentionsError(const QString& line) {
    return mentions_error(line.toStdString());
}

QString PreprocessorNumberText(const QString& line) {
    return ParseToolLine(brx_tool::prexol, line).numberText;
}

QString CompilerNumberText(const QString& line, const QString& compiledPath) {
    return ParseToolLine(brx_tool::brxc, line, compiledPath).numberText;
}
