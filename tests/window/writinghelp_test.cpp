/*
 * Drives the main window with key presses and menu commands, and checks what the aids for writing
 * programs put into the command line or the program text. The parameterised recording cases press
 * keys in the room view, compare the recorded line, and for an empty starting line undo the moves
 * and run the line to reach the same end state. Later tests cover recording around the learner's
 * own edits, word completion, and rewriting a program with the keywords of a language file. File
 * dialogs take their answers from script.files, which must be filled before the command is sent,
 * and messages are read back from script.messages.
 */
#include <QAbstractItemView>
#include <QCompleter>
#include <vector>

#include <QMenuBar>
#include "base/textcodec.h"
#include "commands/commands.h"

#include "commands/mainmenus.h"
#include "editor/completionpopup.h"
#include "mainwindowfixture.h"
#include "window/recorder.h"

namespace {

const QString kHungarianFile = QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld");

KeywordTable Hungarian() {
    return ReadKeywordTable(kHungarianFile);
}

QString LineText(CMainDlg& window) {
    return window.Bar().Line()->currentText();
}

// Presses on the keypad carry Qt::KeypadModifier, which is how Qt tells the keypad's 8 from the
// one in the digit row.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct RecordingCase {
    const char* name;
    bool hungarian;
    // Text in the command line before recording starts. When it is empty, the test also undoes the
    // moves and runs the recorded line.
    QString lineBefore;
    std::vector<Press> keys;
    QString line;  // the command line afterwards
};

class Recording : public MainWindowTest, public testing::WithParamInterface<RecordingCase> {};

TEST_P(Recording, WritesEachDirectMoveAsItsCommand) {
    const RecordingCase& c = GetParam();
    Open();
    if (c.hungarian) {
        // The table is replaced before recording starts, so the same words are in force while the
        // line is written and while it is run again below.
        keywordTable() = Hungarian();
    }
    // Set before recording is switched on: the moves must go after this text and leave it as it
    // is.
    window->Bar().Line()->setEditText(c.lineBefore);
    window->OnCommand(command::kRecording);
    EXPECT_TRUE(window->Recording().On());
    EXPECT_TRUE(window->Menus().Action(command::kRecording)->isChecked());
    window->Client().RoomView().setFocus();
    Settle();
    for (const Press& press : c.keys) {
        Key(press.key, press.modifiers);
    }
    EXPECT_EQ(LineText(*window), c.line);

    // The line does the same moves again from the room the moves started in.
    const int x = World().robotX;
    const int y = World().robotY;
    const int direction = World().direction;
    const int counter = World().counter;
    // Only a line made of nothing but recorded moves can be compared. With LEFT in front, the run
    // would make a turn that the keys never made.
    if (c.lineBefore.isEmpty()) {
        // Undo() itself is the loop condition: it takes back one step at a time until it reports
        // that none is left.
        while (window->Client().RoomView().Undo()) {
        }
        // The counter is set by hand, so the run counts from zero and its total can be compared
        // with that of the keys.
        World().counter = 0;
        // Do it runs the recorded line.
        ClickCommandFrame();
        QTest::keyClick(window->Bar().Line()->lineEdit(), Qt::Key_Return);
        // The state may be compared only after the run has ended; if it does not end, the checks
        // below would say nothing useful.
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(World().robotX, x);
        EXPECT_EQ(World().robotY, y);
        EXPECT_EQ(World().direction, direction);
        EXPECT_EQ(World().counter, counter);
    }
}

// A single move is written as its bare word, and equal neighbours are folded into REPEAT n TIMES
// ... *REPEAT. In EveryMove, Up Up Left Up gives a group of two, then LEFT, then a lone STEP,
// because the turn breaks the row. Insert is written by its effect on the cell: the first press
// marks it (CHECK), the second clears it (UNCHECK), and keypad 5 marks it again.
INSTANTIATE_TEST_SUITE_P(
    KeySequences, Recording,
    ::testing::Values(
        RecordingCase{"OneStep", false, "", {{Qt::Key_Up}}, "STEP"},
        RecordingCase{"RepeatedStep",
                      false,
                      "",
                      {{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}},
                      "REPEAT 3 TIMES STEP *REPEAT"},
        RecordingCase{"EveryMove",
                      false,
                      "",
                      {{Qt::Key_Up},
                       {Qt::Key_Up},
                       {Qt::Key_Left},
                       {Qt::Key_Up},
                       {Qt::Key_Home},
                       {Qt::Key_End},
                       {Qt::Key_Right},
                       {Qt::Key_Right}},
                      "REPEAT 2 TIMES STEP *REPEAT LEFT STEP PUT GET REPEAT 2 TIMES RIGHT *REPEAT"},
        RecordingCase{"KeypadKeys",
                      false,
                      "",
                      {{Qt::Key_8, Qt::KeypadModifier},
                       {Qt::Key_6, Qt::KeypadModifier},
                       {Qt::Key_7, Qt::KeypadModifier}},
                      "STEP RIGHT PUT"},
        RecordingCase{"MarkOnAndOff",
                      false,
                      "",
                      {{Qt::Key_Insert}, {Qt::Key_Insert}, {Qt::Key_5, Qt::KeypadModifier}},
                      "CHECK UNCHECK CHECK"},
        // Only direct control builds walls: they have no command to be written as.
        RecordingCase{"WallsAreNotRecorded",
                      false,
                      "",
                      {{Qt::Key_PageUp}, {Qt::Key_Right}, {Qt::Key_PageDown}},
                      "RIGHT"},
        RecordingCase{"KeysThatMoveNothingAreNotRecorded",
                      false,
                      "",
                      {{Qt::Key_Down}, {Qt::Key_Escape}, {Qt::Key_Up}},
                      "STEP"},
        RecordingCase{"AfterTheLinesOwnText",
                      false,
                      "LEFT",
                      {{Qt::Key_Up}, {Qt::Key_Up}},
                      "LEFT REPEAT 2 TIMES STEP *REPEAT"},
        RecordingCase{"HungarianSpellings",
                      true,
                      "",
                      {{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Right}, {Qt::Key_Home}},
                      "ISMÉTELD 2 ALKALOMMAL LÉPJ *ISMÉTELD JOBBRA RAKJ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, RecordingFollowsTheLearnersOwnChangesAndStopsWhenOff) {
    Open();
    SetProgram("PROCEDURE _A_ BEGIN RIGHT END");
    window->OnCommand(command::kRecording);
    window->Client().RoomView().setFocus();
    Settle();
    Key(Qt::Key_Up);
    EXPECT_EQ(LineText(*window), QStringLiteral("STEP"));
    // A key command is written as the word it runs.
    Key(Qt::Key_A);
    // The A key starts the procedure _A_, so the next key has to wait until that run is over.
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(LineText(*window), QStringLiteral("STEP _A_"));
    // The learner wrote a line of their own: the moves go on after it.
    window->Bar().Line()->setEditText(QStringLiteral("RIGHT "));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(LineText(*window), QStringLiteral("RIGHT REPEAT 2 TIMES STEP *REPEAT"));
    window->OnCommand(command::kRecording);
    EXPECT_FALSE(window->Menus().Action(command::kRecording)->isChecked());
    window->Client().RoomView().setFocus();
    Key(Qt::Key_Up);
    EXPECT_EQ(LineText(*window), QStringLiteral("RIGHT REPEAT 2 TIMES STEP *REPEAT"));
    // The first Up goes to x = 1, _A_ turns right, and the three later Ups go to y = 3. The last
    // of them came after recording was switched off: it still moves Robik but leaves the line
    // alone.
    EXPECT_EQ(World().robotX, 1);
    EXPECT_EQ(World().robotY, 3);
}

TEST_F(MainWindowTest, CommandLineCompletesKeywordsAndTheProgramsNames) {
    Open();
    // The procedure's name begins like the keyword STEP, so "Ste" has to offer both, whatever the
    // case of the letters.
    SetProgram("PROCEDURE Stepper BEGIN STEP STEP END");
    ClickCommandFrame();
    QLineEdit* edit = window->Bar().Line()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("LEFT Ste"));
    CompletionPopup* completion = window->Bar().Completion();
    ASSERT_TRUE(completion->Shown());
    EXPECT_EQ(completion->Words(), (QStringList{"STEP", "Stepper"}));
    QAbstractItemView* list = completion->Completer().popup();
    // Nothing is selected when the list opens: the first Down goes to STEP, the second to Stepper.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    // Return took the word and ran nothing.
    EXPECT_EQ(LineText(*window), QStringLiteral("LEFT Stepper"));
    EXPECT_FALSE(window->Session().Active());
    QTest::keyClicks(edit, QStringLiteral(" *RE"));
    // Ctrl+Space has to complete "*RE" at once, with no choice made in the list.
    QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(LineText(*window), QStringLiteral("LEFT Stepper *REPEAT"));
    // With nothing chosen, Return runs the line as ever.
    window->Bar().Line()->setEditText(QString());
    QTest::keyClicks(edit, QStringLiteral("STEP"));
    // Even the fully typed STEP shows the list. Return is sent to that list with no row selected,
    // and must still reach the line and run it.
    ASSERT_TRUE(completion->Shown());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().robotX, 1);
}

class TranslateKeywordsCommand : public MainWindowTest {};

TEST_F(TranslateKeywordsCommand, RewritesTheProgramIntoTheChosenLanguage) {
    Open();
    SetProgram("PROCEDURE go\r\nBEGIN\r\n  STEP LEFT\r\nEND\r\n");
    script.files = {kHungarianFile};
    window->OnCommand(command::kTranslateKeywords);
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].filter, resources().String(726));
    EXPECT_TRUE(script.fileDialogs[0].initialName.endsWith(QStringLiteral("/Languages/")));
    // Only the keywords change: the name go, the indentation and the CRLF line ends stay as they
    // were.
    EXPECT_EQ(window->Document().Text(), "PARANCS go\r\nKEZDET\r\n  LÉPJ BALRA\r\nVÉGE\r\n");
    EXPECT_TRUE(window->Document().IsChanged());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("„Magyar”")));
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Information);
    // Under the Hungarian words the program runs again.
    keywordTable() = Hungarian();
    Type(QStringLiteral("go"));
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().robotX, 1);
    // LEFT turns from direction 0 to 3, so the directions wrap around.
    EXPECT_EQ(World().direction, 3);
}

// A refusal is all or nothing: the first line could be rewritten, yet the text stays untouched and
// unchanged in the document's own view. The position counts from one: "PROCEDURE " takes ten
// characters, so HA on the second line starts at column 11.
TEST_F(TranslateKeywordsCommand, RefusesAtTheWordAndLeavesTheProgram) {
    Open();
    const std::string program = "PROCEDURE go BEGIN END\r\nPROCEDURE HA BEGIN STEP END\r\n";
    SetProgram(QByteArray::fromStdString(program));
    script.files = {kHungarianFile};
    window->OnCommand(command::kTranslateKeywords);
    EXPECT_EQ(window->Document().Text(), program);
    EXPECT_FALSE(window->Document().IsChanged());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith(QStringLiteral("2. sor, 11. oszlop: a(z) „HA”")))
        << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].caption, resources().String(727));
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Error);
}

TEST_F(TranslateKeywordsCommand, CancelAndAnUnreadableFileChangeNothing) {
    Open();
    SetProgram("STEP");
    // One answer for each of the two commands, in order: an empty name stands for a cancelled
    // dialog and must give no message, while a folder cannot be read as a file and must give one
    // error.
    script.files = {QString(), folder.path()};
    window->OnCommand(command::kTranslateKeywords);
    EXPECT_TRUE(script.messages.empty());
    window->OnCommand(command::kTranslateKeywords);
    EXPECT_EQ(window->Document().Text(), "STEP");
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Error);
}

}  // namespace
