/*
 * Checks that colouring a text bit by bit, through edits, typing and jumps, ends in the same
 * ranges as colouring it whole. FreshColours supplies the reference: a new highlighter on a new
 * document with the same text. Each entry of the edit table runs with five different amounts of
 * text coloured beforehand, and the last test repeats the comparison in an open editor for the
 * lines its viewport shows. Both sides are read from the block layouts through RangesOf, so equal
 * text with unequal colours fails.
 */
#include <gtest/gtest.h>

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <ostream>
#include <vector>

#include "editor/programedit.h"
#include "editor/programhighlighter.h"
#include "tests/editor/editortestsupport.h"

namespace {

// One coloured word as the layout holds it.
struct Range {
    int block;
    int start;
    int length;
    QRgb colour;
    int weight;
    // Compares all the fields, so whole vectors of ranges can go straight into EXPECT_EQ.
    bool operator==(const Range&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages. The stream goes back
// to decimal after the colour, or the weight would print in hex.
void PrintTo(const Range& range, std::ostream* os) {
    *os << "block " << range.block << " " << range.start << "+" << range.length << " #" << std::hex
        << range.colour << std::dec << " weight " << range.weight;
}

std::vector<Range> RangesOf(const QTextBlock& block) {
    std::vector<Range> ranges;
    // A syntax highlighter leaves its formats in the block's layout and not in the document's own
    // character formats, so a cursor's charFormat would not show them.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        ranges.push_back({block.blockNumber(), range.start, range.length,
                          range.format.foreground().color().rgb(), range.format.fontWeight()});
    }
    return ranges;
}

std::vector<Range> Colours(const QTextDocument& document) {
    std::vector<Range> all;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const std::vector<Range> ranges = RangesOf(block);
        // Joined in block order, so two documents compare equal only if the same words are
        // coloured on the same lines.
        all.insert(all.end(), ranges.begin(), ranges.end());
    }
    return all;
}

std::array<QString, kKeywordCount> Spellings() {
    return ShownSpellings(BuiltinKeywordTable());
}

// A document laid out as the editor lays out its own.
struct PlainDocument {
    explicit PlainDocument(const QString& text) {
        // Set before the text goes in, so the blocks are laid out by the layout class that
        // QPlainTextEdit requires. The document takes ownership of it.
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
    }
    QTextDocument document;
};

// What a highlighter that sees the whole text at once makes of it.
std::vector<Range> FreshColours(const QString& text) {
    PlainDocument fresh(text);
    // No event loop runs between this and the reading of the colours, so the constructor must have
    // coloured the text by the time it returns. The highlighter stays alive until the ranges have
    // been copied out.
    const ProgramHighlighter highlighter(Spellings(), &fresh.document);
    return Colours(fresh.document);
}

struct Edit {
    const char* name;
    QString before;
    QString at;  // the edit starts where this first occurs, after `skip` characters of it
    // With "BEGIN", a skip of 2, nothing removed and "x" inserted, the word becomes "BExGIN".
    int skip;
    int removed;
    QString inserted;
    bool undone = false;  // then taken back with the document's undo
};

void PrintTo(const Edit& edit, std::ostream* os) {
    *os << edit.name;
}

QString Repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const QString kProgram = QStringLiteral(
    "PROCEDURE Walk\nBEGIN\n  REPEAT 12 TIMES STEP *REPEAT\n  IF IS WALL THEN LEFT ELSE STEP "
    "*IF\nEND\n\nFUNCTION Free\nBEGIN\n  TRUE\nEND\n");

// Many entries change one line in a way that can alter the meaning of lines below it: a definition
// word takes its name from a later line, even across empty ones. In "many lines removed" a piece
// is 11 characters long, so 11 * 2 * 35 + 1 = 771 characters take 70 of the 80 pieces and the
// first letter of the next, which leaves "ROCEDURE" at the top.
const std::vector<Edit> kEdits = {
    {"a letter inside a keyword", kProgram, "BEGIN", 2, 0, "x"},
    {"a keyword's letter removed", kProgram, "REPEAT", 3, 1, ""},
    {"a number broken by a letter", kProgram, "12", 1, 0, "a"},
    {"a word made a number", kProgram, "STEP *REPEAT", 0, 4, "42"},
    {"a line split inside a keyword", kProgram, "REPEAT", 3, 0, "\n"},
    {"a line split after the command word", kProgram, "PROCEDURE Walk", 9, 1, "\n"},
    {"two lines joined into one word", QStringLiteral("PROCEDURE\nWalk\nSTEP\n"), "\nWalk", 0, 1,
     ""},
    {"a definition word gained at a line's end", QStringLiteral("STEP\n\n\nWalk 12\nLEFT\n"),
     "STEP", 0, 4, "PROCEDURE"},
    {"a definition word lost at a line's end", QStringLiteral("PROCEDURE\n\n\nWalk 12\nLEFT\n"),
     "PROCEDURE", 0, 9, "STEP"},
    {"a definition word before a chain of them",
     Repeated(QStringLiteral("FUNCTION\n"), 9) + QStringLiteral("Name\nSTEP\n"), "FUNCTION", 0, 0,
     "PROCEDURE "},
    {"a structure opener added", kProgram, "  IF", 0, 0, "  WHILE IS FREE DO STEP *WHILE\n"},
    {"a structure opener removed", kProgram, "IF IS", 0, 3, ""},
    {"a keyword typed after a definition word", QStringLiteral("FUNCTION\nX\n"), "X", 0, 1,
     "BEGIN"},
    {"many lines pasted", kProgram, "END\n\nFUNCTION", 4, 0,
     Repeated(QStringLiteral("PROCEDURE\n"), 101)},
    {"many lines removed",
     Repeated(QStringLiteral("PROCEDURE\n\n"), 80) + QStringLiteral("Tail 7\n"), "PROCEDURE", 0,
     11 * 2 * 35 + 1, ""},
    {"a line made too long to colour", QStringLiteral("STEP PROCEDURE\nName BEGIN\n"), "STEP", 0, 0,
     Repeated(QStringLiteral("x"), ProgramHighlighter::kLongestColouredLine)},
    {"a long line shortened",
     Repeated(QStringLiteral("x"), 20001) + QStringLiteral(" PROCEDURE\nName\n"), "x", 0, 20, ""},
    {"an edit taken back", kProgram, "Walk", 0, 4, "STEP", true},
    {"the whole text replaced", kProgram, "PROCEDURE", 0, static_cast<int>(kProgram.size()),
     QStringLiteral("FUNCTION F\n12 BEGIN\n")},
};

// How much of the text was coloured before the edit.
enum class Before { EveryBlock, AllShown, FirstLinesShown, LastLinesShown, NothingShown };

class ColouringAfterAnEdit : public ::testing::TestWithParam<Edit> {};

TEST_P(ColouringAfterAnEdit, EqualsAFreshColouringOfTheSameText) {
    const Edit& edit = GetParam();
    for (const Before before : {Before::EveryBlock, Before::AllShown, Before::FirstLinesShown,
                                Before::LastLinesShown, Before::NothingShown}) {
        // The trace prints the enumerator's number, 0 for EveryBlock up to 4 for NothingShown, to
        // tell which round failed.
        SCOPED_TRACE(static_cast<int>(before));
        PlainDocument shown(edit.before);
        QTextDocument& document = shown.document;
        const bool everyBlock = before == Before::EveryBlock;
        // With ShownBlocks the test stands in for the editor and says through ColourBlocks which
        // lines are on view; in the NothingShown round it says nothing until after the edit.
        ProgramHighlighter highlighter(Spellings(), &document,
                                       everyBlock ? ProgramHighlighter::Reach::EveryBlock
                                                  : ProgramHighlighter::Reach::ShownBlocks);
        if (before == Before::AllShown) {
            highlighter.ColourBlocks(document.begin(), document.lastBlock());
        } else if (before == Before::FirstLinesShown) {
            highlighter.ColourBlocks(document.begin(), document.findBlockByNumber(2));
        } else if (before == Before::LastLinesShown) {
            // A text such as "FUNCTION\nX\n" has only blocks 0 to 2, so for it the first block
            // passed here is an invalid one.
            highlighter.ColourBlocks(document.findBlockByNumber(3), document.lastBlock());
        }
        const qsizetype at = edit.before.indexOf(edit.at);
        // Without this stop, a fragment missing from the text would give -1 and the edit would
        // land in the wrong place.
        ASSERT_GE(at, 0) << edit.name;
        QTextCursor cursor(&document);
        // A line break takes one position in the document, as "\n" takes one character in the
        // string, so string indices serve as cursor positions.
        cursor.setPosition(static_cast<int>(at) + edit.skip);
        cursor.setPosition(static_cast<int>(at) + edit.skip + edit.removed,
                           QTextCursor::KeepAnchor);
        // Replaces the selected characters, so an empty insertion is a plain deletion. Removal and
        // insertion form one undo step, which is why a single undo below restores the text.
        cursor.insertText(edit.inserted);
        if (edit.undone) {
            document.undo();
        }
        // Whatever is shown afterwards is coloured then; the rest must already be right.
        if (!everyBlock) {
            highlighter.ColourBlocks(document.begin(), document.lastBlock());
        }
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Asked apart from the colours, because a line without coloured words has an empty
            // range list whether or not the highlighter has been over it.
            EXPECT_TRUE(ProgramHighlighter::IsColoured(block)) << block.blockNumber();
        }
        // The reference is made from the text as it now stands, so the table needs no expected
        // colours.
        EXPECT_EQ(Colours(document), FreshColours(document.toPlainText())) << edit.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, ColouringAfterAnEdit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             // GoogleTest accepts only letters, digits and underscores here. The
                             // apostrophe becomes a blank and each word gets a capital: "a
                             // keyword's letter removed" turns into "AKeywordSLetterRemoved".
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(u'\'', u' ');
                             QString out;
                             for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
                                 out += word.left(1).toUpper() + word.mid(1);
                             }
                             return out.toStdString();
                         });

TEST(Colouring, KeywordsNamesAndNumbersGetTheirOwnFormats) {
    const std::vector<Range> colours =
        FreshColours(QStringLiteral("procedure Walk\nREPEAT 3 TIMES 3x *REPEAT\nFUNCTION\n\nF"));
    // In order: procedure, Walk, REPEAT, 3, TIMES, *REPEAT, FUNCTION and F. The lower-case first
    // word shows that keywords match in either case. The count is asserted because the indices
    // below depend on it.
    ASSERT_EQ(colours.size(), 8u);
    const Range& keyword = colours[0];
    const Range& name = colours[1];
    const Range& number = colours[3];
    EXPECT_EQ((std::pair{keyword.start, keyword.length}), (std::pair{0, 9}));
    EXPECT_EQ((std::pair{name.start, name.length}), (std::pair{10, 4}));
    EXPECT_EQ(name.weight, QFont::Bold);
    EXPECT_NE(name.colour, keyword.colour);
    EXPECT_EQ((std::pair{number.start, number.length}), (std::pair{7, 1}));
    EXPECT_NE(number.colour, keyword.colour);
    // "3x" is neither, so *REPEAT comes next; the name after FUNCTION waits over the empty line.
    EXPECT_EQ(colours[5].start, 18);
    EXPECT_EQ(colours[5].colour, keyword.colour);
    EXPECT_EQ(colours[7].block, 4);
    EXPECT_EQ(colours[7].colour, name.colour);
}

// Every line the editor shows, from its top to its bottom.
std::vector<QTextBlock> ShownBlocks(CProgramEdit& edit) {
    const QTextBlock top = edit.cursorForPosition(QPoint(0, 0)).block();
    // The last pixel row of the viewport. If the text ends above it, the cursor lands in the last
    // block, so the walk below still meets its end.
    const QTextBlock bottom =
        edit.cursorForPosition(QPoint(0, edit.viewport()->height() - 1)).block();
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = top; block.isValid(); block = block.next()) {
        blocks.push_back(block);
        if (block == bottom) {
            break;
        }
    }
    return blocks;
}

TEST(EditorColouring, TheShownLinesAreColouredAtOpeningAfterTypingAndAfterAJump) {
    std::string program;
    for (int i = 0; i < 400; ++i) {
        // Every second definition has its name on the line after FUNCTION, so the colour of a
        // shown line can depend on a line just above the view. A pair takes 4 + 5 lines, which
        // makes 1800 lines in all, far more than a window shows.
        program.append(i % 2 == 0 ? "PROCEDURE P" : "FUNCTION\r\nQ");
        program.append(std::to_string(i));
        program.append("\r\nBEGIN\r\n  REPEAT ");
        program.append(std::to_string(i));
        program.append(" TIMES STEP *REPEAT\r\nEND\r\n");
    }
    const int middle = static_cast<int>(program.size() / 2);
    OpenEditor editor(program, middle);
    CProgramEdit& edit = *editor.dialog->Editor();
    const auto expectShownLikeFresh = [&](const char* when) {
        // The whole text is coloured and the wanted line picked out by number, since a line
        // coloured alone would miss a definition word above it.
        const std::vector<Range> fresh = FreshColours(edit.document()->toPlainText());
        const std::vector<QTextBlock> blocks = ShownBlocks(edit);
        // Keeps the check from passing on a view with next to no lines. A failure here leaves only
        // the lambda, and the test goes on.
        ASSERT_GT(blocks.size(), 3u) << when;
        for (const QTextBlock& block : blocks) {
            std::vector<Range> expected;
            for (const Range& range : fresh) {
                if (range.block == block.blockNumber()) {
                    expected.push_back(range);
                }
            }
            EXPECT_EQ(RangesOf(block), expected) << when << ", line " << block.blockNumber();
        }
    };
    expectShownLikeFresh("opened");

    edit.setFocus();
    QTextCursor caret = edit.cursorForPosition(QPoint(0, 0));
    // A definition word typed at the end of the top line can turn the first word below into a
    // name, so the colouring has to reach past the line that was edited.
    caret.movePosition(QTextCursor::EndOfBlock);
    edit.setTextCursor(caret);
    QTest::keyClicks(&edit, QStringLiteral(" PROCEDURE"));
    QTest::keyClick(&edit, Qt::Key_Return);
    Settle();
    expectShownLikeFresh("typed");

    // Scrolls to lines that were not on view before, which must be coloured by the time events
    // have settled.
    edit.moveCursor(QTextCursor::End);
    Settle();
    expectShownLikeFresh("moved to the end");
}

}  // namespace
