#pragma once

#include <QHash>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

#include "lang/keywords.h"

// Colours the program with the spellings in force: keywords, the name after the command or
// condition word, and numbers. Only character formats change, never the text.
class ProgramHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    // Lines longer than this stay plain: colouring them would make typing slow.
    static constexpr int kLongestColouredLine = 20000;

    ProgramHighlighter(const std::array<QString, kKeywordCount>& spellings,
                       QTextDocument* document);

    // Light colours for a dark background (a dark system palette), the calm dark ones otherwise.
    void SetOnDarkBackground(bool dark);

    // The keyword index of a word, or -1.
    int KeywordOf(QStringView word) const;

  protected:
    void highlightBlock(const QString& text) override;

  private:
    void SetColours(bool dark);

    QHash<QString, int> keywords_;  // A-Z folded spelling, cut to 31 characters
    quint64 keywordLengths_ = 0;    // bit n: some spelling has n characters (at most 31)
    QTextCharFormat keywordFormat_;
    QTextCharFormat nameFormat_;
    QTextCharFormat numberFormat_;
    bool dark_ = false;
};
