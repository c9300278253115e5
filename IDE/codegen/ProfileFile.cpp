#include "ProfileFile.h"

#include <QFile>
#include <QSaveFile>

#include "Cp1252.h"

namespace {

bool header_name(const QByteArray& line, QByteArray* name) {
    const QByteArray t = line.trimmed();
    const int close = t.indexOf(']');
    if (!t.startsWith('[') || close < 0) return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

QByteArray line_key(const QByteArray& line) {
    const int eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}

bool enclosed_in_quotes(const QByteArray& v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

QString profile_value(const QByteArray& raw) {
    QByteArray v = raw.trimmed();
    if (enclosed_in_quotes(v)) v = v.mid(1, v.size() - 2);
    return from_cp1252(v.left(ProfileFile::max_value));
}

// Reading drops the blanks around a value and one pair of enclosing quotes, so a value that
// reading would change is written inside quotes, which every profile reader takes off again.
QByteArray stored_value(const QByteArray& v) {
    return v.trimmed().size() != v.size() || enclosed_in_quotes(v) ? '"' + v + '"' : v;
}

}  // namespace

void ProfileFile::load(const QString& path) {
    lines_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    QByteArray data = file.readAll();
    eol_ = data.contains("\r\n") || !data.contains('\n') ? "\r\n" : "\n";
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    if (data.endsWith('\n')) data.chop(1);
    if (!data.isEmpty()) lines_ = data.split('\n');
}

bool ProfileFile::save(const QString& path, QString* error) const {
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QByteArray& line : lines_)
        ok = ok && file.write(line + eol_) >= 0;
    ok = ok && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

int ProfileFile::find_section(const QString& name) const {
    const QByteArray wanted = to_cp1252(name).toLower();
    QByteArray found;
    for (int i = 0; i < lines_.size(); ++i)
        if (header_name(lines_[i], &found) && found.toLower() == wanted) return i;
    return -1;
}

int ProfileFile::section_end(int header) const {
    QByteArray ignored;
    int end = header + 1;
    while (end < lines_.size() && !header_name(lines_[end], &ignored)) ++end;
    return end;
}

ProfilePairs ProfileFile::section(const QString& name) const {
    ProfilePairs pairs;
    const int header = find_section(name);
    if (header < 0) return pairs;
    for (int i = header + 1, end = section_end(header); i < end; ++i) {
        const QByteArray& line = lines_[i];
        const int eq = line.indexOf('=');
        if (eq < 0 || line.trimmed().startsWith(';')) continue;
        pairs.append({from_cp1252(line.left(eq).trimmed()), profile_value(line.mid(eq + 1))});
    }
    return pairs;
}

bool ProfileFile::write(const QString& section, const QString& key, const QString& value) {
    bool ok = true;
    const QByteArray line = to_cp1252(key) + '=' + stored_value(to_cp1252(value, &ok));
    if (!ok) return false;
    int header = find_section(section);
    if (header < 0) {
        lines_.append('[' + to_cp1252(section) + ']');
        lines_.append(line);
        return true;
    }
    const QByteArray wanted = to_cp1252(key).toLower();
    const int end = section_end(header);
    int last = header;
    for (int i = header + 1; i < end; ++i) {
        if (line_key(lines_[i]).toLower() == wanted) {
            lines_[i] = line;
            return true;
        }
        if (!lines_[i].trimmed().isEmpty()) last = i;
    }
    lines_.insert(last + 1, line);
    return true;
}
