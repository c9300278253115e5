#include "HelpRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocumentFragment>

namespace {

bool page_holds(const QString& file, const QString& words) {
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly)) return false;
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll())).toPlainText().contains(words, Qt::CaseInsensitive);
}

const QString page_prefix = QStringLiteral("condactos:");

bool ends_word(const QString& line, int column) {
    return column < 1 || column > line.size() || line[column - 1] == QLatin1Char(' ');
}

}  // namespace

QString context_word(const QString& line, int column) {
    int first = column;
    while (!ends_word(line, first)) --first;
    int last = column + 1;
    while (!ends_word(line, last)) ++last;
    // first and last are the columns that stopped the two scans
    return line.mid(first, last - first - 1);
}

int find_context_page(const QStringList& index, const QString& word) {
    if (word.isEmpty()) return -1;
    const QString wanted = word.toUpper();
    for (int i = 0; i < index.size(); ++i)
        if (index[i].toUpper().contains(wanted)) return i;
    return -1;
}

QString help_address(const QString& home, const QString& page) {
    const bool separated = home.endsWith('/') || home.endsWith('\\');
    return home + (separated ? "" : "/") + page_prefix + page;
}

bool is_web_address(const QString& address) {
    return address.startsWith("http://", Qt::CaseInsensitive) ||
           address.startsWith("https://", Qt::CaseInsensitive);
}

QString local_help_file(const QString& address) {
    QString path = address.startsWith("file:", Qt::CaseInsensitive) ? QUrl(address).toLocalFile() : address;
    path.replace('\\', '/');
    const int slash = path.lastIndexOf('/');
    const QString last = path.mid(slash + 1);
    if (last.startsWith(page_prefix))
        return path.left(slash + 1) + last.mid(page_prefix.size()) + ".html";
    if (QFileInfo(path).isDir()) return (path.endsWith('/') ? path : path + '/') + "index.html";
    return path;
}

QString next_page_holding(const QString& folder, const QString& current, const QString& words) {
    if (words.trimmed().isEmpty()) return QString();
    const QStringList pages = QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name);
    const qsizetype here = pages.indexOf(QFileInfo(current).fileName());
    for (qsizetype k = 1; k <= pages.size(); ++k) {
        const QString file = QDir(folder).filePath(pages[(here + k) % pages.size()]);
        if (page_holds(file, words)) return file;
    }
    return QString();
}
