// The settings file of the editor: a profile file of [sections] and key=value lines, read and
// written key by key; a key that is written replaces its value and leaves the rest of the file
// as it was. Also the settings it holds and the list of recent files.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>

class TIniFile {
public:
    explicit TIniFile(const QString& path);  // a missing file reads as empty

    // Sections and keys are compared without regard to case; values lose their outer blanks.
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    // Any integer but 0 is true; a value that is not an integer reads as the fallback.
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    // Replaces the key in its section, or adds it (and the section) at the end, and saves the
    // file at once. False when the file cannot be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);

private:
    qsizetype find_section(const QString& section) const;
    qsizetype section_end(qsizetype header) const;
    qsizetype find_key(qsizetype header, const QString& key) const;
    bool save() const;

    QString path_;
    QStringList lines_;
};

inline constexpr int RecentFileSlots = 4;
using TRecentFiles = std::array<QString, RecentFileSlots>;  // slot 0 is the most recent

struct TSettings {
    QString Interpreter, Compiler, Library, Assembler, Preprocessor, Help, Packer;
    // The walkthrough tester and the web publisher: the tools beside the editor.
    QString Tester = QStringLiteral("brxtest"), Publisher = QStringLiteral("brxweb");
    bool UsePreprocessor = true;
    bool DelTempFiles = true;
    bool ExternalResources = false;  // the packer may take pictures and sounds from outside the game's folder
    TRecentFiles RecentFiles;
};

// The settings file: the program's path with ".ini" when that place can be written, else the
// same file name in the user's configuration directory.
QString SettingsFilePath(const QString& programPath);
TSettings ReadSettingsFile(const QString& path, const QString& programDir);
// False when the file cannot be written.
bool WriteSettingsFile(const QString& path, const TSettings& settings, const QFont& editorFont);

// A loaded file enters the list at the top unless it is already listed; true when the list changed.
bool AddRecentFile(TRecentFiles& files, const QString& path);
// After "save as": every slot holding the old path gets the new one.
void RenameRecentFile(TRecentFiles& files, const QString& oldPath, const QString& newPath);
// Removes a path, the later ones moving up; false when it was not listed.
bool RemoveRecentFile(TRecentFiles& files, const QString& path);

// The NAME.sce files the preprocessor wrote from the editor's builds and left behind, as the build
// pipeline records them: any other NAME.sce beside a document is the author's.
QStringList ReadWrittenSources(const QString& path);
bool WriteWrittenSources(const QString& path, const QStringList& sources);
