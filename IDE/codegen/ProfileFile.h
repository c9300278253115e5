// A profile (INI) file kept as its lines, with the rules of the platform's profile functions:
// writing a key replaces its line in place and leaves every other line alone; reading trims
// blanks around a value, drops a pair of enclosing quotes and cuts the value at 2047 characters.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using ProfilePairs = QList<QPair<QString, QString>>;

class ProfileFile {
public:
    static constexpr int max_value = 2047;

    // A missing or unreadable file gives an empty profile.
    void load(const QString& path);
    bool save(const QString& path, QString* error) const;

    // The key=value pairs of a section in file order; empty when the section is absent.
    ProfilePairs section(const QString& name) const;
    // False when the value has characters the 8-bit file cannot hold.
    bool write(const QString& section, const QString& key, const QString& value);

private:
    int find_section(const QString& name) const;  // index of the header line, -1 if absent
    int section_end(int header) const;            // one past the last line of the section

    QList<QByteArray> lines_;
    QByteArray eol_ = "\r\n";
};
