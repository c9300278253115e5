#include "TSpeller.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include "brx/files.h"

namespace {

// Text in the dictionary's encoding through iconv, so any encoding of an .aff file works.
QByteArray convert(const QByteArray& bytes, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return {};
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in_p = const_cast<char*>(bytes.constData());
    size_t in_left = bytes.size();
    char* out_p = out.data();
    size_t out_left = out.size();
    const size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    if (done == size_t(-1)) return {};
    out.truncate(out.size() - qsizetype(out_left));
    return out;
}

bool is_utf8(const QByteArray& encoding) {
    return encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
}

QSet<QString> read_word_list(const QString& path) {
    QSet<QString> words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty()) words.insert(word.toLower());
    }
    return words;
}

}  // namespace

QString WordListBeside(const QString& settingsPath) {
    const QFileInfo settings(settingsPath);
    return settings.dir().filePath(settings.completeBaseName() + ".palabras");
}

QString TSpeller::DefaultDictionary() {
    return QStringLiteral("/usr/share/hunspell/es_ES");
}

TSpeller::TSpeller(const QString& dictionary, const QString& wordList)
    : dictionary_(dictionary), word_list_path_(wordList), user_words_(read_word_list(wordList)) {}

bool TSpeller::load() {
    if (loaded_) return bool(hunspell_);
    loaded_ = true;
    const QString aff = dictionary_ + ".aff", dic = dictionary_ + ".dic";
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) return false;
    hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    encoding_ = QByteArray::fromStdString(hunspell_->get_dict_encoding());
    return true;
}

bool TSpeller::HasDictionary() {
    return load();
}

TSpeller::~TSpeller() = default;

QByteArray TSpeller::encoded(const QString& word) const {
    return is_utf8(encoding_) ? word.toUtf8() : convert(word.toUtf8(), encoding_.constData(), "UTF-8");
}

QString TSpeller::decoded(const std::string& bytes) const {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(is_utf8(encoding_) ? raw : convert(raw, "UTF-8", encoding_.constData()));
}

void TSpeller::SetVocabulary(const QSet<QString>& upperCaseWords) {
    if (upperCaseWords == vocabulary_) return;
    vocabulary_ = upperCaseWords;
    verdicts_.clear();
}

bool TSpeller::IsCorrect(const QString& word) {
    if (!load()) return true;
    auto it = verdicts_.constFind(word);
    if (it != verdicts_.constEnd()) return *it;
    const QByteArray bytes = encoded(word);
    // A word the dictionary's encoding cannot hold is none of its words.
    const bool correct = vocabulary_.contains(word.toUpper()) || user_words_.contains(word.toLower()) ||
                         (!bytes.isEmpty() && hunspell_->spell(bytes.toStdString()));
    verdicts_.insert(word, correct);
    return correct;
}

// The slips of Spanish typing that the dictionary's own suggestions rank low or miss: a missing
// accent, a silent h left out, ñ typed as n, each alone or an h with one of the others.
QStringList TSpeller::slips(const QString& word) {
    static const QString plain = QStringLiteral("aeiouun");
    static const QString marked = QString::fromUtf8("áéíóúüñ");
    QStringList found;
    const QString lower = word.toLower();
    for (const QString& base : {lower, "h" + lower}) {
        if (base != lower && IsCorrect(base)) found << base;
        for (int i = 0; i < base.size(); ++i)
            for (int m = 0; m < plain.size(); ++m) {
                if (base[i] != plain[m]) continue;
                QString candidate = base;
                candidate[i] = marked[m];
                if (IsCorrect(candidate)) found << candidate;
            }
    }
    for (QString& f : found)  // in the case the word was typed in
        if (word == word.toUpper()) f = f.toUpper();
        else if (word[0].isUpper()) f[0] = f[0].toUpper();
    return found;
}

QStringList TSpeller::Suggestions(const QString& word, int most) {
    QStringList out;
    if (!load()) return out;
    const QByteArray bytes = encoded(word);
    if (bytes.isEmpty()) return out;
    out = slips(word);
    for (const std::string& s : hunspell_->suggest(bytes.toStdString())) out << decoded(s);
    out.removeDuplicates();
    return out.mid(0, most);
}

bool TSpeller::AddWord(const QString& word, QString* error) {
    QSet<QString> words = user_words_;
    words.insert(word.toLower());
    QStringList sorted(words.begin(), words.end());
    sorted.sort();
    std::string reason;
    if (!replace_file(QFile::encodeName(word_list_path_).toStdString(), (sorted.join('\n') + '\n').toUtf8().toStdString(),
                      &reason)) {
        *error = QString::fromUtf8("No se pudo guardar la lista de palabras %1: %2")
                     .arg(word_list_path_, QString::fromStdString(reason));
        return false;
    }
    user_words_ = words;
    verdicts_.clear();
    return true;
}
