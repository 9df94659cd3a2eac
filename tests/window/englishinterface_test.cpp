/*
 * Walks through the interface with the English resource module loaded and fails on a collected
 * text that carries a sign of Hungarian. The fixture loads the module before a test opens the
 * window, and its dialog handler records the texts of the dialogs that would run. The tests add
 * those of menus, messages and the help window to the same `seen` list, which ExpectEnglish judges
 * at the end. An empty list would pass that judgement, so the tests also assert that the expected
 * texts, dialogs or prompts were really met.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <vector>

#include "base/resources.h"
#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "commands/toolbar.h"
#include "editor/editordlg.h"
#include "editor/newnamedlg.h"
#include "mainwindowfixture.h"
#include "tests/base/hungariantext.h"
#include "views/helpwindow.h"
#include "views/importchoicedlg.h"

// With the English module loaded, as LangPick installs it, the learner sees no Hungarian: the
// main window, its menus, toolbar, context menus, dialogs, messages and the help window.
namespace {

// A text the learner can read and where it stands.
struct SeenText {
    std::string where;
    QString text;
};

class SeenTexts {
  public:
    // Empty texts are left out, so the number of entries says how much was really seen.
    void Add(const std::string& where, const QString& text) {
        if (!text.isEmpty()) {
            texts_.push_back({where, text});
        }
    }

    void AddMenu(const std::string& where, const QMenu& menu) {
        Add(where + " title", menu.title());
        for (const QAction* action : menu.actions()) {
            AddAction(where, *action);
        }
    }

    void AddAction(const std::string& where, const QAction& action) {
        Add(where + " item", action.text());
        Add(where + " tooltip", action.toolTip());
        // AddMenu comes back here for each item, so submenus are followed to any depth, and
        // `where` grows into the path to the text.
        if (action.menu() != nullptr) {
            AddMenu(where + " > " + action.text().toStdString(), *action.menu());
        }
    }

    // Every text a widget and its children show; what the learner typed or loaded (the
    // command line, the program in the run-error dialog, the help document) is theirs.
    void AddWidget(const std::string& where, const QWidget& root) {
        if (root.isWindow()) {
            Add(where + " caption", root.windowTitle());
        }
        // findChildren goes through all levels but leaves out the root itself. Hidden widgets are
        // taken too.
        std::vector<const QWidget*> widgets{&root};
        for (const QWidget* child : root.findChildren<QWidget*>()) {
            widgets.push_back(child);
        }
        for (const QWidget* widget : widgets) {
            const std::string name =
                where + " " + widget->metaObject()->className() + " " +
                (widget->objectName().isEmpty() ? "" : widget->objectName().toStdString());
            Add(name + " tooltip", widget->toolTip());
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                Add(name, label->text());
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                Add(name, button->text());
            } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
                Add(name, group->title());
            } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
                Add(name + " placeholder", edit->placeholderText());
            } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
                for (int row = 0; row < list->count(); ++row) {
                    Add(name + " row", list->item(row)->text());
                }
            }
            // Menus and toolbars hold their items as actions, so they are covered here too; a text
            // reached by two ways is only checked twice.
            for (const QAction* action : widget->actions()) {
                AddAction(name, *action);
            }
        }
    }

    const std::vector<SeenText>& Texts() const { return texts_; }

  private:
    std::vector<SeenText> texts_;
};

// HungarianSign's result is empty when it finds nothing; otherwise it is printed as the reason.
// EXPECT keeps going, so one run lists every text that fails.
void ExpectEnglish(const SeenTexts& seen) {
    for (const SeenText& text : seen.Texts()) {
        const QString sign = hungarian_text::HungarianSign(text.text);
        EXPECT_TRUE(sign.isEmpty()) << text.where << ": \"" << text.text.toStdString()
                                    << "\" is Hungarian (" << sign.toStdString() << ")";
    }
}

class EnglishInterfaceTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Must come before string 180 is read below, which would otherwise be the built-in one. A
        // fatal failure in SetUp keeps the test body from running, so no test goes on without the
        // module.
        ASSERT_TRUE(LoadResourceModule(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs")));
        // The start-up builds the help path from the module's string 180 the same way.
        SetHelpFilePath(QStringLiteral(ROBIK_DIST_DIR "/") + resources().String(180));
        // Accepts each dialog after recording it. A test that needs another answer puts its own
        // handler here after SetUp.
        script.dialog = [this](QDialog& dialog) {
            seen.AddWidget("dialog " + dialog.windowTitle().toStdString(), dialog);
            return QDialog::Accepted;
        };
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // The help path and the module are not part of this object, so without these two calls
        // they would stay in force for later tests in the same process.
        SetHelpFilePath({});
        UnloadResourceModule();
    }

    // `point` is in the client area's coordinates. sendEvent returns after the event is handled,
    // so the menu can be looked at right away. The ASSERT leaves only this helper, not the calling
    // test. The menu is closed again so that the next click starts without one.
    void RightClickAt(const QPoint& point) {
        ClientArea& client = window->Client();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, client.mapToGlobal(point));
        QCoreApplication::sendEvent(&client, &event);
        ASSERT_NE(client.ContextMenu(), nullptr) << point.x() << "," << point.y();
        seen.AddMenu("context menu", *client.ContextMenu());
        client.ContextMenu()->close();
        Settle();
    }

    SeenTexts seen;
};

TEST_F(EnglishInterfaceTest, TheMainWindowItsMenusAndToolbarAreEnglish) {
    Open();
    seen.AddWidget("main window", *window);
    for (const QAction* action : window->Menus().MenuBar()->actions()) {
        seen.AddAction("menu bar", *action);
    }
    ASSERT_NE(window->ToolBar(), nullptr);
    for (const QAction* action : window->ToolBar()->actions()) {
        seen.Add("toolbar tooltip", action->toolTip());
    }
    RightClickAt(window->Client().RoomView().geometry().center());
    for (int label : {1075, 1077}) {
        RightClickAt(window->Positions().Label(label)->geometry().center());
    }
    // A run changes the button's caption to "Stop!" and back.
    seen.Add("do-it button", window->Bar().DoItButton()->text());
    ASSERT_GE(seen.Texts().size(), 40u);
    ExpectEnglish(seen);
    EXPECT_EQ(window->Bar().DoItButton()->text(), QStringLiteral("Do it!"));
    EXPECT_EQ(window->ToolBar()->Action(command::kSaveProgram)->toolTip(),
              QStringLiteral("Save the program (Ctrl+S)"));
}

TEST_F(EnglishInterfaceTest, TheAboutBoxAndTheRunErrorDialogAreEnglish) {
    Open();
    window->OnCommand(command::kAbout);
    RunLine(QStringLiteral("STPE"));
    // One for the about box, one for the run error that the misspelt STEP brings up.
    EXPECT_EQ(script.dialogsRun, 2);
    ExpectEnglish(seen);
    // Having no Hungarian sign would also be true of a dialog without the message, so the English
    // message itself is looked for.
    bool sawError = false;
    for (const SeenText& text : seen.Texts()) {
        sawError = sawError || text.text == QStringLiteral("This command is not defined!");
    }
    EXPECT_TRUE(sawError);
}

TEST_F(EnglishInterfaceTest, TheEditorItsReferenceAndTheNewNameDialogAreEnglish) {
    Open();
    SetProgram("PROCEDURE A BEGIN STEP END");
    bool sawEditor = false;
    // Runs inside the OnCommand below, while the editor is open; sawEditor then proves that it
    // ran.
    script.dialog = [&](QDialog& dialog) {
        auto* editor = qobject_cast<CEditorDlg*>(&dialog);
        if (editor == nullptr) {
            return QDialog::Rejected;
        }
        sawEditor = true;
        seen.AddWidget("editor", *editor);
        // Toggled and walked a second time, to take in the texts as they are with the reference
        // switched over.
        editor->ToggleReference();
        seen.AddWidget("editor with its reference", *editor);
        // AddWidget does not read the content of a QTextEdit, so the reference's text is added by
        // hand.
        seen.Add("reference",
                 editor->findChild<QTextEdit*>(QStringLiteral("reference"))->toPlainText());
        CNewNameDlg newName(resources(), editor);
        seen.AddWidget("new name dialog", newName);
        return QDialog::Rejected;
    };
    window->OnCommand(command::kEditProgram);
    ASSERT_TRUE(sawEditor);
    ExpectEnglish(seen);
}

TEST_F(EnglishInterfaceTest, TheQuestionsMessagesAndFileDialogsAreEnglish) {
    Open();
    SetProgram("PROCEDURE A BEGIN STEP END");
    // `files` holds the answers to the file dialogs to come, and an empty name stands for cancel.
    // It is set anew before each command that asks for a file, so a leftover answer cannot reach
    // the next one.
    script.files = {folder.filePath(QStringLiteral("missing.rpr"))};
    window->OnCommand(command::kLoadProgram);  // a program that is not there
    script.files = {WriteFile(QStringLiteral("garbage.rrm"), "no room at all")};
    window->OnCommand(command::kLoadRoom);  // a file that is no room
    script.files = {WriteFile(QStringLiteral("small.rrm"),
                              "[ROOM]\nFileVersion=1\nWidth=5\nDepth=5\nHeight=10\n")};
    script.answers = {Prompts::Answer::No};
    window->OnCommand(command::kLoadRoom);  // the sizes of the room will change? No
    script.files = {QString()};
    window->OnCommand(command::kSaveRoom);  // save the room: cancelled
    script.files = {QString()};
    window->OnCommand(command::kSaveProgramAs);  // save the program as: cancelled
    for (int id : {command::kImport, command::kExport, command::kImportProject}) {  // cancelled
        script.files = {QString()};
        window->OnCommand(id);
    }
    // The brick changes the room, which is what makes quitting ask about saving it further down.
    window->SetMode(kModeDirect);
    Key(Qt::Key_Home);  // a brick laid by hand
    script.answers = {Prompts::Answer::Cancel};
    window->reject();  // save the room before quitting? Cancel
    ASSERT_TRUE(window->isVisible());

    // The missing program, the file that is no room, the change of size and the question on
    // quitting.
    ASSERT_GE(script.messages.size(), 4u);
    for (const PromptScript::Shown& message : script.messages) {
        seen.Add("message", message.text);
        seen.Add("message caption", message.caption);
    }
    ASSERT_GE(script.fileDialogs.size(), 7u);
    for (const Prompts::FileDialog& dialog : script.fileDialogs) {
        seen.Add("file dialog caption", dialog.caption);
        seen.Add("file dialog filter", dialog.filter);
        seen.Add("file dialog name", dialog.initialName);
    }
    const CImportChoiceDlg choice(window.get());
    seen.AddWidget("import choice dialog", choice);
    ExpectEnglish(seen);
}

TEST_F(EnglishInterfaceTest, TheHelpOpensTheEnglishDocumentInAnEnglishWindow) {
    Open();
    window->OnCommand(command::kHelpTopics);
    CHelpWindow* help = window->Help().HelpWindow();
    ASSERT_NE(help, nullptr);
    seen.AddWidget("help window", *help);
    ASSERT_GE(help->Topics().size(), 10u);
    ExpectEnglish(seen);
    // AddWidget does not read the browser's document either, so its opening words show which one
    // was loaded.
    const auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Robik 3D help")))
        << browser->toPlainText().left(80).toStdString();
}

}  // namespace
