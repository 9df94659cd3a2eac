#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Tells whether a text meant to be English still holds Hungarian: the English module's
// resources and the English window are checked with it.
namespace hungarian_text {

// Names and examples that stay as they are in an English text.
struct Allowed {
    const char* phrase;
    const char* reason;
};
inline constexpr Allowed kAllowed[] = {
    {"Magyar", "the display name of the Hungarian keyword file Magyar.rld, a name of a file"},
};

// Letters English never uses but Hungarian does at every turn, and the Hungarian quote mark.
inline const QString kLetters = QString::fromUtf8("áéíóöőúüűÁÉÍÓÖŐÚÜŰ„");

// Common Hungarian words without an accent that are no English words.
inline const QStringList kWords = {
    QStringLiteral("nem"),
    QStringLiteral("egy"),
    QStringLiteral("vagy"),
    QStringLiteral("hogy"),
    QStringLiteral("nincs"),
    QStringLiteral("van"),
    QStringLiteral("ha"),
    QStringLiteral("akkor"),
    QStringLiteral("mert"),
    QStringLiteral("csak"),
    QStringLiteral("amit"),
    QStringLiteral("ami"),
    QStringLiteral("ezt"),
    QStringLiteral("az"),
    QStringLiteral("parancs"),
    QStringLiteral("parancsok"),
    QStringLiteral("parancsot"),
    QStringLiteral("parancssor"),
    QStringLiteral("hiba"),
    QStringLiteral("igen"),
    QStringLiteral("mappa"),
    QStringLiteral("ablak"),
    QStringLiteral("sor"),
    QStringLiteral("magyar"),
    QStringLiteral("jel"),
    QStringLiteral("hely"),
    QStringLiteral("gyors"),
    QStringLiteral("lista"),
    QStringLiteral("grafika"),
    QStringLiteral("vonala"),
    QStringLiteral("vonalai"),
    QStringLiteral("programozta"),
    QStringLiteral("ismeretlen"),
    QStringLiteral("kulcs"),
    QStringLiteral("feladat"),
    QStringLiteral("azonnal"),
    QStringLiteral("kelet"),
    QStringLiteral("nyugat"),
    QStringLiteral("fal"),
    QStringLiteral("eset"),
    QStringLiteral("sikeres"),
    QStringLiteral("kapott"),
    QStringLiteral("tipp"),
    // The locale the Hungarian set sorts names in.
    QStringLiteral("hu_hu"),
};

// What makes the text Hungarian ("ő", the word "nem", …), or empty when nothing does.
inline QString HungarianSign(QString text) {
    // A mnemonic's ampersand splits a word: "Jel vo&nala".
    text.remove(u'&');
    for (const Allowed& allowed : kAllowed) {
        text.replace(QString::fromUtf8(allowed.phrase), QStringLiteral(" "));
    }
    for (const QChar letter : text) {
        if (kLetters.contains(letter)) {
            return QString(letter);
        }
    }
    static const QRegularExpression word(QStringLiteral("\\w+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    for (const auto& match : word.globalMatch(text)) {
        const QString found = match.captured().toLower();
        // "sz" stands in countless Hungarian words and hardly in an English one.
        if (kWords.contains(found) || found.contains(QStringLiteral("sz"))) {
            return match.captured();
        }
    }
    return {};
}

}  // namespace hungarian_text
