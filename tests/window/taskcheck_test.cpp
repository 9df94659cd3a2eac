#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "base/appsettings.h"
#include "commands/commands.h"
#include "commands/roomcommands.h"
#include "commands/taskcommands.h"
#include "mainwindowfixture.h"
#include "tests/eventloop.h"
#include "tests/scopedsettings.h"
#include "views/goalview.h"
#include "views/taskwindow.h"
#include "world/files/roomfile.h"

namespace {

const QString kSample = QStringLiteral(ROBIK_TEST_DATA_DIR "/task");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The learner's world as a check must leave it: every cell, Robik, the counter, the sizes.
struct WorldState {
    std::vector<int> values;
    bool operator==(const WorldState&) const = default;
};

class TaskCheckTest : public MainWindowTest {
  protected:
    void Command(int id) {
        window->OnCommand(id);
        Settle();
    }

    WorldState State() {
        const CGraphics& world = World();
        WorldState state;
        state.values = {world.Width(),      world.Depth(),        world.MaxHeight(),
                        world.robotX,       world.robotY,         world.direction,
                        world.counter,      appSettings().MaxX,   appSettings().MaxY,
                        appSettings().MaxZ, appSettings().MaxJump};
        for (int y = 0; y < world.Depth(); ++y) {
            for (int x = 0; x < world.Width(); ++x) {
                state.values.insert(
                    state.values.end(),
                    {world.GetWalls(x, y), world.GetBricks(x, y), world.GetMark(x, y)});
            }
        }
        return state;
    }

    void OpenTask(const QString& path) {
        script.files.push_back(path);
        Command(command::kOpenTask);
    }

    // Checks the program against the open task and waits for the table.
    QStringList Check() {
        Command(command::kCheckTask);
        EXPECT_TRUE(WaitUntil([this] { return !window->Tasks().Checking(); }));
        Settle();
        return window->Tasks().Window()->ResultTexts();
    }

    // A task beside the sample rooms, with the given text.
    QString WriteTask(const QByteArray& text) {
        WriteFile("corridor.rrm", ReadAll(kSample + "/corridor.rrm"));
        WriteFile("corridor-marked.rrm", ReadAll(kSample + "/corridor-marked.rrm"));
        return WriteFile("task.ini", text);
    }
};

TEST_F(TaskCheckTest, OpeningATaskShowsItsTitleAndTheGoalBesideTheWindow) {
    Open();
    const QRect roomView = window->Client().RoomView().geometry();
    const QSize windowSize = window->size();
    const WorldState before = State();
    OpenTask(kSample + "/task.ini");

    ASSERT_TRUE(script.messages.empty());
    TaskWindow* shown = window->Tasks().Window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isWindow());
    EXPECT_EQ(shown->TitleText(), QStringLiteral("Feladat: Jelöld meg a folyosót!"));
    EXPECT_EQ(script.fileDialogs.back().caption, QStringLiteral("Feladat megnyitása"));

    // The goal is the expected room of the first case, painted by a component of its own.
    const FileResult<RoomData> goal = LoadRoomFile(kSample + "/corridor-marked.rrm");
    ASSERT_TRUE(goal);
    const CGraphics& painted = shown->Goal().Graphics();
    ASSERT_EQ(painted.Width(), goal->width);
    ASSERT_EQ(painted.Depth(), goal->depth);
    for (int x = 0; x < goal->width; ++x) {
        EXPECT_EQ(painted.GetMark(x, 0), goal->cells[static_cast<std::size_t>(x)].mark) << x;
        EXPECT_EQ(painted.GetWalls(x, 0), goal->cells[static_cast<std::size_t>(x)].walls) << x;
    }
    const QImage picture = shown->Goal().Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(painted.GetSceneWidth(), painted.GetSceneHeight()));

    // The main window keeps its layout and its room.
    EXPECT_EQ(window->Client().RoomView().geometry(), roomView);
    EXPECT_EQ(window->size(), windowSize);
    EXPECT_EQ(State(), before);
}

TEST_F(TaskCheckTest, TheCheckTellsARightAndAWrongProgramAndMarksTheCellsThatDiffer) {
    struct Case {
        const char* program;
        QString result;
        std::vector<QPoint> marked;
    };
    const std::vector<Case> cases = {
        {"anna.rpr", QStringLiteral("Sikerült"), {}},
        // Béla never marks the cell he starts on.
        {"bela.rpr",
         QStringLiteral("A szoba nem olyan, mint a cél (a célon pirossal jelölve): ") +
             QStringLiteral("mező 1,1: "),
         {QPoint(0, 0)}},
    };
    Open();
    OpenTask(kSample + "/task.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SetProgram(ReadAll(kSample + "/programs/" + c.program));
        RunLine(QStringLiteral("STEP"));  // the learner's room is not the task's
        const WorldState before = State();
        const QStringList results = Check();
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].startsWith(c.result)) << results[0].toStdString();
        EXPECT_EQ(window->Tasks().Window()->Goal().MarkedCells(), c.marked);
        EXPECT_EQ(State(), before);
    }
}

TEST_F(TaskCheckTest, EveryKindOfResultIsToldInTheLearnersWords) {
    const QString task = WriteTask(
        "[Task]\nTitle=Vegyes\nCommand=folyosó\nTimeLimitMs=100\n"
        "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nCommand=végtelen\n"
        "[Case2]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nMaxSteps=1\n"
        "[Case3]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nCommand=nincsilyen\n"
        "[Case4]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
        "[Case5]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nCommand=végtelen\n"
        "MaxWords=1000\n"
        "[Case6]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nCommand=hívó\n");
    Open();
    OpenTask(task);
    ASSERT_TRUE(script.messages.empty());
    SetProgram(ReadAll(kSample + "/programs/anna.rpr") +
               "PROCEDURE végtelen\nBEGIN\n  WHILE IS TRUE DO *WHILE\nEND\n"
               "PROCEDURE hívó\nBEGIN\n  hiányzó\nEND\n");
    const WorldState before = State();
    Command(command::kCheckTask);
    // The window goes on while the endless loop runs out its time.
    EXPECT_TRUE(window->Tasks().Checking());
    EXPECT_EQ(window->Tasks().Window()->ResultTexts(), QStringList({"", "", "", "", "", ""}));
    const QStringList results = Check();
    ASSERT_EQ(results.size(), 6);
    // The time limit is a safety net far below what the default word limit takes.
    EXPECT_EQ(results[0], QStringLiteral("Túl sokáig futott (100 ms)"));
    EXPECT_EQ(results[1], QStringLiteral("Túl sok lépés (legfeljebb 1)"));
    // A command not written is named, in the command line of the case or in the program.
    EXPECT_EQ(results[2],
              QStringLiteral("Futási hiba: a(z) „nincsilyen” parancs nincs megírva a programban."));
    EXPECT_EQ(results[3], QStringLiteral("Sikerült"));
    EXPECT_EQ(results[4], QStringLiteral("Túl sokáig futott (több mint 1000 szó)"));
    EXPECT_EQ(results[5], QStringLiteral("Futási hiba a(z) 12. sor 3. oszlopában: a(z) „hiányzó” "
                                         "parancs nincs megírva a programban."));
    EXPECT_EQ(State(), before);
}

// Every text the task window holds where a learner or a screen reader could find it.
QStringList WindowTexts(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        texts << label->text() << label->accessibleName() << label->accessibleDescription();
    }
    for (const QTableWidget* table : window.findChildren<QTableWidget*>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                texts << table->item(row, column)->text() << table->item(row, column)->toolTip();
            }
        }
    }
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        texts << child->accessibleName() << child->accessibleDescription() << child->toolTip();
    }
    return texts;
}

// A failed case shows the teacher's hint as written; a hidden case is run and counted but never
// named, shown or hinted at: one line tells how many hidden cases passed. A pass within par has
// its star.
TEST_F(TaskCheckTest, HintsHiddenCasesAndParAreShownAsTheTeacherMeantThem) {
    const QString task = WriteTask(
        "[Task]\nTitle=Tippek\nCommand=folyosó\nPar=2\n"
        "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
        "Hint=Az <b>első</b> mezőt is jelöld meg!\n"
        "[Case2]\nRoom=corridor-marked.rrm\nExpected=corridor-marked.rrm\nHidden=1\n"
        "Weight=3\nHint=Titkos tipp\n"
        "[Case3]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nCompare=cells\nPar=1\n");
    struct Case {
        const char* program;
        QStringList results;
        QString hint;
        QString hidden;
        QString score;
    };
    const std::vector<Case> cases = {
        {"anna.rpr",
         {QStringLiteral("Sikerült ★ (2 művelettel; a cél legfeljebb 2 volt)"),
          QStringLiteral("Sikerült")},
         QString(),
         QStringLiteral("Rejtett esetek: 1 / 1 sikerült"),
         QStringLiteral("Pontszám: 5 / 5")},
        // Béla's run leaves the hidden case's room as it found it, the first cell unmarked.
        {"bela.rpr",
         {QStringLiteral("A szoba nem olyan, mint a cél (a célon pirossal jelölve): mező 1,1: "
                         "fal 0 tégla 0 jel 0, várt fal 0 tégla 0 jel 1"),
          QStringLiteral("A szoba nem olyan, mint a cél (a célon pirossal jelölve): mező 1,1: "
                         "fal 0 tégla 0 jel 0, várt fal 0 tégla 0 jel 1")},
         QStringLiteral("Tipp: Az <b>első</b> mezőt is jelöld meg!"),
         QStringLiteral("Rejtett esetek: 1 / 1 sikerült"),
         QStringLiteral("Pontszám: 3 / 5")},
    };
    Open();
    OpenTask(task);
    ASSERT_TRUE(script.messages.empty());
    TaskWindow* shown = window->Tasks().Window();
    ASSERT_NE(shown, nullptr);
    QTableWidget* table = shown->findChild<QTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Case1"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("Case3"));
    EXPECT_TRUE(shown->HiddenText().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SetProgram(ReadAll(kSample + "/programs/" + c.program));
        EXPECT_EQ(Check(), c.results);
        EXPECT_EQ(shown->HintText(), c.hint);
        const QLabel* hint = shown->findChild<QLabel*>(QStringLiteral("caseHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->isVisible(), !c.hint.isEmpty());
        EXPECT_EQ(hint->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->HiddenText(), c.hidden);
        const QStringList texts = WindowTexts(*shown);
        EXPECT_TRUE(texts.contains(c.score)) << texts.join('|').toStdString();
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(QStringLiteral("Case2"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Titkos"))) << text.toStdString();
        }
        // Only the listed cases are ever in view; the hidden one's start room is marked.
        for (int row = 0; row < table->rowCount(); ++row) {
            shown->ShowCase(row);
            EXPECT_NE(shown->CaseInView(), 1);
            EXPECT_EQ(shown->Start().Graphics().GetMark(0, 0), 0);
        }
    }
    // A case compared by its cells alone marks no place of Robik's: Béla's Case3 differs in the
    // first cell only.
    shown->ShowCase(1);
    EXPECT_EQ(shown->Goal().MarkedCells(), (std::vector<QPoint>{QPoint(0, 0)}));
    EXPECT_EQ(shown->HintText(), QString());

    // A task of hidden cases alone shows no room at all, not the last task's.
    OpenTask(
        WriteTask("[Task]\nCommand=folyosó\n"
                  "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nHidden=1\n"
                  "[Case2]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\nHidden=1\n"));
    ASSERT_TRUE(script.messages.empty());
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(shown->Start().isVisible());
    EXPECT_FALSE(shown->Goal().isVisible());
    EXPECT_FALSE(shown->LoadStartButton()->isVisible());
    EXPECT_EQ(Check(), QStringList());
    EXPECT_EQ(shown->HiddenText(), QStringLiteral("Rejtett esetek: 0 / 2 sikerült"));
}

// The learner sees what the cases run and where they start: the command of the case in view (one
// line when every case runs the same), and its start room beside its goal.
TEST_F(TaskCheckTest, TheTaskWindowTellsTheCommandAndShowsTheStartRoomBesideTheGoal) {
    struct Case {
        const char* name;
        QByteArray secondCaseCommand;  // empty: the task's
        QString first;
        QString second;
    };
    const std::vector<Case> cases = {
        {"one command", "", QStringLiteral("A próbaesetek ezt a parancsot futtatják: folyosó"),
         QStringLiteral("A próbaesetek ezt a parancsot futtatják: folyosó")},
        {"a case of its own", "REPEAT 2 TIMES jelöl *REPEAT",
         QStringLiteral("A(z) Case1 próbaeset ezt a parancsot futtatja: folyosó"),
         QStringLiteral("A(z) Case2 próbaeset ezt a parancsot futtatja: REPEAT 2 TIMES jelöl "
                        "*REPEAT")},
    };
    Open();
    const FileResult<RoomData> start = LoadRoomFile(kSample + "/corridor.rrm");
    ASSERT_TRUE(start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text =
            "[Task]\nCommand=folyosó\n[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
            "[Case2]\nRoom=corridor-marked.rrm\nExpected=corridor-marked.rrm\n";
        if (!c.secondCaseCommand.isEmpty()) {
            text += "Command=" + c.secondCaseCommand + "\n";
        }
        OpenTask(WriteTask(text));
        TaskWindow* shown = window->Tasks().Window();
        EXPECT_EQ(shown->CommandText(), c.first);
        const CGraphics& startRoom = shown->Start().Graphics();
        ASSERT_EQ(startRoom.Width(), start->width);
        for (int x = 0; x < start->width; ++x) {
            EXPECT_EQ(startRoom.GetMark(x, 0), 0) << x;
            EXPECT_EQ(startRoom.GetWalls(x, 0), start->cells[static_cast<std::size_t>(x)].walls);
        }
        EXPECT_EQ(startRoom.robotX, start->robotX);
        EXPECT_NE(shown->Goal().Graphics().GetMark(0, 0), 0);
        EXPECT_FALSE(shown->Start().Picture().isNull());
        shown->ShowCase(1);
        EXPECT_EQ(shown->CommandText(), c.second);
        EXPECT_NE(shown->Start().Graphics().GetMark(0, 0), 0);
    }
}

// The button puts the start room of the case in view into the learner's room, asking first when
// the room has changed; it is reached from the keyboard by its access key.
TEST_F(TaskCheckTest, TheStartRoomButtonLoadsTheCaseRoomAfterTheQuestion) {
    struct Case {
        const char* name;
        bool changeFirst;
        Prompts::Answer answer;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"unchanged", false, Prompts::Answer::Cancel, true},
        {"changed, not saved", true, Prompts::Answer::No, true},
        {"changed, cancelled", true, Prompts::Answer::Cancel, false},
        {"changed, the save cancelled", true, Prompts::Answer::Yes, false},
    };
    const FileResult<RoomData> start = LoadRoomFile(kSample + "/corridor-marked.rrm");
    ASSERT_TRUE(start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        OpenTask(WriteTask(
            "[Task]\nCommand=folyosó\n[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
            "[Case2]\nRoom=corridor-marked.rrm\nExpected=corridor-marked.rrm\n"));
        TaskWindow* shown = window->Tasks().Window();
        shown->ShowCase(1);
        if (c.changeFirst) {
            World().PutBrick();
            ASSERT_TRUE(window->Rooms().IsChanged());
        }
        const WorldState before = State();
        script.messages.clear();
        script.answers = {c.answer};
        const std::size_t saveDialogs = script.fileDialogs.size();

        QPushButton* button = shown->LoadStartButton();
        EXPECT_FALSE(button->accessibleName().isEmpty());
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        shown->findChild<QTableWidget*>()->setFocus();
        Key(Qt::Key_B, Qt::AltModifier);
        // The access key presses the button for a moment before it clicks.
        ASSERT_TRUE(WaitUntil([button] { return !button->isDown(); }));
        Settle();

        ASSERT_EQ(script.messages.size(), c.changeFirst ? 1u : 0u);
        if (c.changeFirst) {
            EXPECT_EQ(script.messages[0].text,
                      QStringLiteral("A szoba megváltozott. Szeretnéd menteni a szobát, mielőtt "
                                     "a kiinduló szoba a helyére kerül?"));
        }
        EXPECT_EQ(script.fileDialogs.size(),
                  saveDialogs + (c.answer == Prompts::Answer::Yes ? 1u : 0u));
        if (c.loaded) {
            EXPECT_EQ(World().Width(), start->width);
            EXPECT_EQ(World().Depth(), start->depth);
            EXPECT_NE(World().GetMark(0, 0), 0);
            EXPECT_EQ(World().robotX, start->robotX);
            EXPECT_FALSE(window->Rooms().IsChanged());
        } else {
            EXPECT_EQ(State(), before);
        }
        window.reset();
    }
}

// A case weighs up to a million: thousands of them add up past what an int holds.
TEST_F(TaskCheckTest, TheScoreOfThousandsOfHeavyCasesDoesNotOverflow) {
    const FileResult<RoomData> room = LoadRoomFile(kSample + "/corridor.rrm");
    ASSERT_TRUE(room);
    Task task;
    task.cases.resize(3000);
    for (TaskCase& taskCase : task.cases) {
        taskCase.room = *room;
        taskCase.expected = *room;
        taskCase.weight = 1000000;
    }
    std::vector<CaseResult> results(task.cases.size());
    results.back().outcome = CaseOutcome::RoomDiffers;
    TaskWindow shown(nullptr, {});
    shown.ShowTask(task);
    RunTexts texts;
    texts.keywords = BuiltinKeywordTable();
    shown.ShowResults(results, texts);
    QStringList labels;
    for (const QLabel* label : shown.findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Pontszám: 2999000000 / 3000000000")))
        << labels.join(QLatin1Char('|')).toStdString();
}

TEST_F(TaskCheckTest, DuringARunTheTaskCommandsDoNothing) {
    Open();
    OpenTask(kSample + "/task.ini");
    const std::size_t dialogs = script.fileDialogs.size();
    appSettings().SlowDown = 1;  // the counting clock marks each step without waiting
    bool asked = false;
    bool checking = true;
    onSleep = [&](int) {
        if (!asked) {
            asked = true;
            window->OnCommand(command::kCheckTask);
            window->OnCommand(command::kOpenTask);
            checking = window->Tasks().Checking();
        }
    };
    RunLine(QStringLiteral("STEP STEP"));
    ASSERT_TRUE(asked);
    EXPECT_FALSE(checking);
    EXPECT_EQ(script.fileDialogs.size(), dialogs);
    EXPECT_EQ(window->Tasks().Window()->ResultTexts(), QStringList({""}));
}

TEST_F(TaskCheckTest, ClosingTheWindowDuringACheckStopsTheCaseInHandAtOnce) {
    // Each endless case would run for half a minute of processor time before its time limit
    // stopped it: its word limit lies far beyond.
    const QString task = WriteTask(
        "[Task]\nCommand=végtelen\nTimeLimitMs=30000\nMaxWords=1000000000000\n"
        "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
        "[Case2]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n");
    Open();
    OpenTask(task);
    SetProgram("PROCEDURE végtelen\nBEGIN\n  WHILE IS TRUE DO *WHILE\nEND\n");
    Command(command::kCheckTask);
    ASSERT_TRUE(window->Tasks().Checking());
    TaskWindow* shown = window->Tasks().Window();
    ASSERT_TRUE(shown->isVisible());

    window->close();
    EXPECT_TRUE(WaitUntil([this] { return !window->Tasks().Checking(); }, 10000));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(shown->isVisible());
    window.reset();
    Settle();
}

TEST_F(TaskCheckTest, ATaskFileThatCannotBeReadIsToldWithItsFileAndLine) {
    struct Case {
        QByteArray text;
        QString where;  // the part of the message after the file
    };
    const std::vector<Case> cases = {
        {"[Task]\nTitle=x\nCommand=folyosó\nColour=red\n"
         "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n",
         QStringLiteral(", 4. sor: ")},
        {"[Task]\nCommand=folyosó\nTimeLimitMs=soká\n"
         "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n",
         QStringLiteral(", 3. sor: ")},
        {"[Task]\nCommand=folyosó\n[Case1]\nRoom=nincs.rrm\nExpected=corridor-marked.rrm\n",
         QStringLiteral(", 4. sor: nincs.rrm")},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        script.messages.clear();
        const QString task = WriteTask(c.text);
        OpenTask(task);
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].text.contains(task + c.where))
            << script.messages[0].text.toStdString();
        EXPECT_FALSE(window->Tasks().CurrentTask());
    }
    // A task not at all there says so, and a check without a task asks for one.
    script.messages.clear();
    OpenTask(folder.filePath("nincs.ini"));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.contains(folder.filePath("nincs.ini")));
    Command(command::kCheckTask);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(window->Tasks().Window(), nullptr);
}

// A task that names a language not beside it finds it where the window finds its own.
TEST_F(TaskCheckTest, ALanguageNotBesideTheTaskIsTheProgramFolders) {
    const QString task = WriteTask(
        "[Task]\nCommand=folyosó\nLanguage=Magyar.rld\n"
        "[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n");
    Open();
    {
        const ScopedModuleDir built(QStringLiteral(ROBIK_DIST_DIR));
        OpenTask(task);
        EXPECT_TRUE(script.messages.empty());
        ASSERT_TRUE(window->Tasks().CurrentTask());
        EXPECT_EQ(window->Tasks().CurrentTask()->languageFile,
                  QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld"));
    }
    // Found in neither place, the message says where it was looked for.
    const ScopedModuleDir empty(folder.path());
    OpenTask(task);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.contains(folder.filePath("Magyar.rld") + "; " +
                                                 folder.filePath("Languages/Magyar.rld")))
        << script.messages[0].text.toStdString();
}

}  // namespace
