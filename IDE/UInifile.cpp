#include "UInifile.h"

#include "UFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString config = QStringLiteral("CONFIG");
const QString recent = QStringLiteral("RecentFiles");
const QString written = QStringLiteral("PREPROCESADO");

bool is_section_line(const QString& line) {
    return line.trimmed().startsWith('[');
}

QString section_name(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.indexOf(']') - 1).trimmed();
}

QString key_of(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QString recent_key(int slot) {
    return QStringLiteral("File%1").arg(slot);
}

// A place where the file can be written: the file itself, or its directory when it is missing.
bool writable_place(const QString& path) {
    const QFileInfo file(path);
    if (file.exists()) return file.isWritable();
    return QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

TIniFile::TIniFile(const QString& path) : path_(path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) lines_ = QString::fromUtf8(file.readAll()).split('\n');
    for (QString& line : lines_)
        if (line.endsWith('\r')) line.chop(1);
    if (!lines_.isEmpty() && lines_.back().isEmpty()) lines_.removeLast();
}

qsizetype TIniFile::find_section(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (is_section_line(lines_[i]) && section_name(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype TIniFile::section_end(qsizetype header) const {
    qsizetype end = header + 1;
    while (end < lines_.size() && !is_section_line(lines_[end])) ++end;
    return end;
}

qsizetype TIniFile::find_key(qsizetype header, const QString& key) const {
    if (header < 0) return -1;
    for (qsizetype i = header + 1; i < section_end(header); ++i)
        if (key_of(lines_[i]).compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const qsizetype line = find_key(find_section(section), key);
    if (line < 0) return fallback;
    return lines_[line].mid(lines_[line].indexOf('=') + 1).trimmed();
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    bool ok = false;
    const int value = ReadString(section, key, QString()).toInt(&ok);
    return ok ? value != 0 : fallback;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + '=' + value;
    qsizetype header = find_section(section);
    if (header < 0) {
        lines_ << '[' + section + ']';
        header = lines_.size() - 1;
    }
    if (qsizetype line = find_key(header, key); line >= 0) {
        lines_[line] = entry;
    } else {
        qsizetype end = section_end(header);
        while (end > header + 1 && lines_[end - 1].trimmed().isEmpty()) --end;  // keep blank separators after
        lines_.insert(end, entry);
    }
    return save();
}

bool TIniFile::save() const {
    QByteArray bytes;
    for (const QString& line : lines_) bytes += (line + '\n').toUtf8();
    return ReplaceFileBytes(path_, bytes, nullptr);
}

QString SettingsFilePath(const QString& programPath) {
    const QString beside = QFileInfo(programPath).absolutePath() + '/' + QFileInfo(programPath).completeBaseName() + ".ini";
    if (writable_place(beside)) return beside;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return dir + '/' + QFileInfo(beside).fileName();
}

TSettings ReadSettingsFile(const QString& path, const QString& programDir) {
    const TIniFile ini(path);
    TSettings s;
    s.Interpreter = ini.ReadString(config, "Interpreter", "brxplay");
    s.Compiler = ini.ReadString(config, "Compiler", "brxc");
    s.Library = ini.ReadString(config, "Library", "init.lib");
    s.Assembler = ini.ReadString(config, "Assembler", "brxasm");
    s.Preprocessor = ini.ReadString(config, "Preprocessor", "prexol");
    s.Help = ini.ReadString(config, "Help", programDir + "/help/");
    s.UsePreprocessor = ini.ReadBool(config, "UsePreprocessor", true);
    s.DelTempFiles = ini.ReadBool(config, "DelTempFiles", true);
    s.ExternalResources = ini.ReadBool(config, "ExternalResources", false);
    s.Packer = ini.ReadString(config, "Packer", "blc");
    for (int slot = 0; slot < RecentFileSlots; ++slot) s.RecentFiles[slot] = ini.ReadString(recent, recent_key(slot), QString());
    return s;
}

bool WriteSettingsFile(const QString& path, const TSettings& s, const QFont& editorFont) {
    TIniFile ini(path);
    const auto flag = [](bool b) { return QString(b ? "1" : "0"); };
    const std::pair<const char*, QString> values[] = {
        {"Interpreter", s.Interpreter},   {"Compiler", s.Compiler},
        {"Library", s.Library},           {"Assembler", s.Assembler},
        {"Preprocessor", s.Preprocessor}, {"UsePreprocessor", flag(s.UsePreprocessor)},
        {"DelTempFiles", flag(s.DelTempFiles)}, {"Packer", s.Packer},
        {"ExternalResources", flag(s.ExternalResources)},
        {"Help", s.Help},
    };
    bool ok = true;
    for (const auto& [key, value] : values) ok = ini.WriteString(config, key, value) && ok;
    ok = ini.WriteString("EDITOR", "FontName", editorFont.family()) && ok;
    ok = ini.WriteString("EDITOR", "FontSize", QString::number(editorFont.pointSize())) && ok;
    for (int slot = 0; slot < RecentFileSlots; ++slot)
        ok = ini.WriteString(recent, recent_key(slot), s.RecentFiles[slot]) && ok;
    return ok;
}

bool AddRecentFile(TRecentFiles& files, const QString& path) {
    if (std::find(files.begin(), files.end(), path) != files.end()) return false;
    std::move_backward(files.begin(), files.end() - 1, files.end());
    files[0] = path;
    return true;
}

void RenameRecentFile(TRecentFiles& files, const QString& oldPath, const QString& newPath) {
    std::replace(files.begin(), files.end(), oldPath, newPath);
}

bool RemoveRecentFile(TRecentFiles& files, const QString& path) {
    const auto gone = std::remove(files.begin(), files.end(), path);
    if (gone == files.end()) return false;
    std::fill(gone, files.end(), QString());
    return true;
}

QStringList ReadWrittenSources(const QString& path) {
    return TIniFile(path).ReadString(written, "Fuentes", QString()).split('\t', Qt::SkipEmptyParts);
}

bool WriteWrittenSources(const QString& path, const QStringList& sources) {
    return TIniFile(path).WriteString(written, "Fuentes", sources.join('\t'));
}
