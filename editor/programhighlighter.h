#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <array>

#include "lang/keywords.h"

class QPalette;

// A dark system palette: the text background is darker than the middle grey.
bool IsDarkTextBackground(const QPalette& palette);

// Colours the program with the spellings in force: keywords, the name after the command or
// condition word, and numbers. Only the blocks' layout formats change, never the text or its
// undo history. A block is coloured again when its text changes, and the blocks after it only
// while the name-follows state that runs into them changes.
class ProgramHighlighter : public QObject {
    Q_OBJECT
  public:
    // Lines longer than this stay plain: colouring them would make typing slow.
    static constexpr int kLongestColouredLine = 20000;

    enum class Reach {
        EveryBlock,   // every block is coloured as soon as it exists
        ShownBlocks,  // a block is coloured when ColourBlocks reaches it, typically before a paint
    };

    ProgramHighlighter(const std::array<QString, kKeywordCount>& spellings, QTextDocument* document,
                       Reach reach = Reach::EveryBlock);
    ~ProgramHighlighter() override;

    // Light colours for a dark background (a dark system palette), the calm dark ones otherwise.
    void SetOnDarkBackground(bool dark);

    // The keyword index of a word, or -1.
    int KeywordOf(QStringView word) const;

    // Colours the blocks from first to last that are not coloured yet.
    void ColourBlocks(QTextBlock first, const QTextBlock& last);
    // Whether the block holds the colouring of its current text.
    static bool IsColoured(const QTextBlock& block) { return block.userState() >= 0; }

    // The colour ranges of one line after the given name-follows state, and the state after it.
    struct Line {
        QList<QTextLayout::FormatRange> ranges;
        bool nameFollows = false;
    };
    Line ColourLine(QStringView text, bool nameFollows) const;

  private:
    void SetColours(bool dark);
    void OnContentsChange(int position, int removed, int added);
    // Whether the word after the end of `block` is a name: the definition words that end the
    // text before it, counted back to any other word, are odd in number.
    bool NameFollowsAfter(const QTextBlock& block) const;
    bool IsDefinitionWord(QStringView word) const;
    // Colours the block after `nameFollows` and returns the state after it.
    bool Colour(QTextBlock& block, bool nameFollows);

    QPointer<QTextDocument> document_;
    Reach reach_;
    QHash<QString, int> keywords_;  // A-Z folded spelling, cut to 31 characters
    quint64 keywordLengths_ = 0;    // bit n: some spelling has n characters (at most 31)
    QTextCharFormat keywordFormat_;
    QTextCharFormat nameFormat_;
    QTextCharFormat numberFormat_;
    bool dark_ = false;
    bool insideChange_ = false;
};
