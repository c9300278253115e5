// The spelling judge: Debian's Spanish Hunspell dictionary, the game's own vocabulary and the
// author's word list ("Añadir al diccionario"), kept in a file beside the settings.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

class TSpeller {
public:
    // dictionary: the path without ".aff"/".dic"; wordList: the author's list (may not exist yet).
    TSpeller(const QString& dictionary, const QString& wordList);
    ~TSpeller();

    static QString DefaultDictionary();  // /usr/share/hunspell/es_ES
    // The dictionary loads on first use, so that opening a document does not wait for it.
    bool HasDictionary();
    bool IsCorrect(const QString& word);
    QStringList Suggestions(const QString& word, int most = 8);
    void SetVocabulary(const QSet<QString>& upperCaseWords);
    // Adds the word to the author's list and saves the list; false with the reason in *error.
    bool AddWord(const QString& word, QString* error);
    const QString& WordListPath() const { return word_list_path_; }

private:
    bool load();
    QStringList slips(const QString& word);
    QByteArray encoded(const QString& word) const;
    QString decoded(const std::string& bytes) const;

    QString dictionary_;
    bool loaded_ = false;
    std::unique_ptr<Hunspell> hunspell_;
    QByteArray encoding_;
    QString word_list_path_;
    QSet<QString> user_words_;  // lower case
    QSet<QString> vocabulary_;  // upper case
    QHash<QString, bool> verdicts_;
};

// The author's word list beside the settings file: "BrelandixED.ini" -> "BrelandixED.palabras".
QString WordListBeside(const QString& settingsPath);
