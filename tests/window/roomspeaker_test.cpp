/*
 * Drives the main window with keys, loads and runs, and compares the Hungarian sentences offered
 * to a screen reader with exact expected text. The fixture swaps the speaker's announcer for one
 * that records name-change events, so a test can check the words and also how often the room view
 * was announced. Tests that only read words open the window without that recorder. The last test
 * needs no main window: it gives a room straight to a goal view and reads its accessible name and
 * description.
 */
#include <QAccessible>
#include <QPlainTextEdit>
#include <algorithm>
#include <vector>

#include "commands/roomcommands.h"
#include "mainwindowfixture.h"
#include "views/goalview.h"
#include "views/roomwordsdlg.h"
#include "window/roomspeaker.h"

// The room view tells a screen reader in words where Robik is, after each direct move, after a
// load and at the end of a run, and the whole room on a key of its own.
namespace {

class RoomSpeakerTest : public MainWindowTest {
  protected:
    // Open must run first, because the announcer is set on the window's own speaker. Only name
    // changes are recorded; other accessibility events are dropped.
    CMainDlg& OpenListening() {
        Open();
        window->Speaker().SetAnnouncer([this](QAccessibleEvent* event) {
            if (event->type() == QAccessible::NameChanged) {
                nameChanges.push_back(event->object());
            }
        });
        return *window;
    }

    // What a screen reader reads as the room view's name.
    std::string Words() {
        // With no accessible interface the result is an empty string, so a comparison fails
        // instead of a null pointer being used.
        QAccessibleInterface* room =
            QAccessible::queryAccessibleInterface(&window->Client().RoomView());
        return room != nullptr ? room->text(QAccessible::Name).toStdString() : std::string();
    }
    // Counts only events whose object is the room view, so name changes of other widgets do not
    // disturb the totals.
    int ToldTimes() {
        return static_cast<int>(
            std::count(nameChanges.begin(), nameChanges.end(), &window->Client().RoomView()));
    }

    // Grows through the whole test, so tests compare counts before and after an action. The
    // pointers are compared, never dereferenced.
    std::vector<QObject*> nameChanges;
};

struct MoveCase {
    std::vector<Qt::Key> keys;
    const char* words;
};

TEST_F(RoomSpeakerTest, TheWordsFollowEveryDirectMoveAndEachChangeIsSent) {
    // The cases are cumulative: each starts from the room the previous one left. Robik faces south
    // after the second case, so two Left keys turn him through east to north, where row 1 meets
    // the room's edge.
    const MoveCase cases[] = {
        {{},
         "Robik helye: 1. oszlop, 1. sor. A padlón áll, kelet felé néz. "
         "Előtte üres a padló: tud lépni."},
        {{Qt::Key_Up, Qt::Key_Right},
         "Robik helye: 2. oszlop, 1. sor. A padlón áll, dél felé néz. "
         "Előtte üres a padló: tud lépni."},
        {{Qt::Key_Insert},
         "Robik helye: 2. oszlop, 1. sor. A padlón áll, dél felé néz. "
         "Előtte üres a padló: tud lépni. Alatta jel van."},
        {{Qt::Key_Home, Qt::Key_Home},
         "Robik helye: 2. oszlop, 1. sor. A padlón áll, dél felé néz. "
         "Előtte 2 tégla: túl magas, nem tud fellépni. Alatta jel van."},
        {{Qt::Key_Left, Qt::Key_Left},
         "Robik helye: 2. oszlop, 1. sor. A padlón áll, észak felé néz. "
         "Előtte a szoba széle van: nem tud lépni. Alatta jel van."},
        {{Qt::Key_PageUp, Qt::Key_Left},
         "Robik helye: 2. oszlop, 1. sor. A padlón áll, nyugat felé néz. "
         "Előtte üres a padló: tud lépni. Alatta jel van."},
    };
    OpenListening();
    window->SetMode(kModeDirect);
    Settle();
    for (const MoveCase& move : cases) {
        const int toldBefore = ToldTimes();
        for (Qt::Key key : move.keys) {
            Key(key);
        }
        EXPECT_EQ(Words(), move.words);
        if (!move.keys.empty()) {
            // More than one key may be pressed in a case, so only an increase is required, not an
            // exact number.
            EXPECT_GT(ToldTimes(), toldBefore) << move.words;
        }
    }
}

TEST_F(RoomSpeakerTest, ALoadedRoomIsToldAsItIs) {
    Open();
    // Cells take four values each, the second being bricks and the third the mark. The third
    // group, 0,1,1,0, puts Robik on one marked brick; the fourth, 0,2,0,0, is two bricks, just one
    // higher, so he can step up. File positions count from 0, the words from 1.
    const QString room =
        WriteFile(QStringLiteral("room.rrm"),
                  "[ROOM]\nFileVersion=1\nWidth=8\nDepth=8\nHeight=10\nRobikPosX=2\nRobikPosY=1\n"
                  "RobikDir=0\nYLine1=0,0,0,0,0,0,0,0,0,1,1,0,0,2,0,0\n");
    window->Rooms().LoadRoom(room);
    Settle();
    EXPECT_EQ(Words(),
              "Robik helye: 3. oszlop, 2. sor. 1 tégla magasan áll, kelet felé néz. "
              "Előtte 2 tégla: fel tud lépni. Alatta jel van.");
}

TEST_F(RoomSpeakerTest, ARunIsToldOnceAtItsEndNotStepByStep) {
    OpenListening();
    const int toldBefore = ToldTimes();
    RunLine(QStringLiteral("STEP STEP RIGHT"));
    EXPECT_EQ(Words(),
              "Robik helye: 3. oszlop, 1. sor. A padlón áll, dél felé néz. "
              "Előtte üres a padló: tud lépni.");
    // Exactly one more announcement, although the line makes two steps and a turn.
    EXPECT_EQ(ToldTimes(), toldBefore + 1);
}

TEST_F(RoomSpeakerTest, TheKeyOfItsOwnShowsTheWholeRoomRowByRow) {
    Open();
    window->SetMode(kModeDirect);
    Settle();
    Key(Qt::Key_Home);
    QString shown;
    // Set before the key is sent, since the text has to be read while the dialog is open;
    // returning Rejected then ends it.
    script.dialog = [&](QDialog& dialog) {
        if (auto* words = qobject_cast<CRoomWordsDlg*>(&dialog); words != nullptr) {
            shown = words->Text()->toPlainText();
            EXPECT_TRUE(words->Text()->isReadOnly());
            EXPECT_FALSE(words->Text()->accessibleName().isEmpty());
        }
        return QDialog::Rejected;
    };
    Key(Qt::Key_L, Qt::ControlModifier);
    const QStringList lines = shown.split(u'\n');
    // Two leading lines plus one for each of the 8 rows, so row 1 is lines[2] and row 8 is
    // lines[9]. If the dialog never appeared, the empty text splits into a single line and the
    // test stops here before indexing.
    ASSERT_EQ(lines.size(), 2 + 8) << shown.toStdString();
    EXPECT_EQ(lines[0].toStdString(), "A szoba 8 oszlop széles és 8 sor hosszú.");
    EXPECT_EQ(lines[2].toStdString(),
              "1. sor: 1. oszlop: Robik, kelet felé néz; 2. oszlop: 1 tégla.");
    EXPECT_EQ(lines[9].toStdString(), "8. sor: üres.");
}

}  // namespace

namespace {

TEST(GoalViewWords, TheGoalIsToldInWordsAndACheckAddsTheCellsThatDiffer) {
    RoomData room;
    room.width = 2;
    room.depth = 1;
    room.height = 10;
    // One cell for each column and row, 2 × 1; index 1 is column 2 of row 1.
    room.cells.assign(2, RoomCell{});
    room.cells[1].mark = 1;
    GoalView goal;
    ASSERT_TRUE(goal.SetRoom(room));
    EXPECT_EQ(goal.accessibleName(), QStringLiteral("A cél szoba"));
    const std::string goalWords =
        "A szoba 2 oszlop széles és 1 sor hosszú.\n"
        "Robik helye: 1. oszlop, 1. sor. A padlón áll, kelet felé néz. "
        "Előtte üres a padló: tud lépni.\n"
        "1. sor: 1. oszlop: Robik, kelet felé néz; 2. oszlop: jel.";
    EXPECT_EQ(goal.accessibleDescription().toStdString(), goalWords);
    // The point counts from 0, so (1, 0) is told as column 2, row 1. An empty list later takes the
    // added sentence away again.
    goal.MarkCells({QPoint(1, 0)});
    EXPECT_EQ(goal.accessibleDescription().toStdString(),
              goalWords + "\nA cél szobától eltérő mezők: 2. oszlop, 1. sor.");
    goal.MarkCells({});
    EXPECT_EQ(goal.accessibleDescription().toStdString(), goalWords);
}

}  // namespace
