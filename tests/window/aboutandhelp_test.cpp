/*
 * Works the about box and the help window through named commands and F1, and holds the shipped
 * help documents against the program: its keywords, its greyed commands and the words learners
 * search by. The about box is read inside script.dialog, which is set before the command and
 * copies label texts into locals for the checks after OnCommand. HelpTest points the main window's
 * help at the Hungarian document, while tests over both languages read the files or build a
 * CHelpWindow on them directly.
 */
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <set>

#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/utsname.h>
#endif

#include <QMenuBar>
#include "base/appsettings.h"
#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "lang/keywords.h"
#include "mainwindowfixture.h"
#include "views/aboutdlg.h"
#include "views/helpwindow.h"

namespace {

TEST_F(MainWindowTest, TheAboutBoxShowsTheProgramAndBothComponentVersions) {
    Open();
    std::map<int, QString> fields;
    QString caption;
    script.dialog = [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        for (int id : {1023, 1024, 1025, 1026, 1027, 1028}) {
            // Object names carry the control numbers, so 1023 gives field1023. The texts are
            // copied here because the checks run after the dialog has been answered.
            fields[id] = dialog.findChild<QLabel*>(QStringLiteral("field%1").arg(id))->text();
        }
        return QDialog::Accepted;
    };
    window->OnCommand(command::kAbout);
    EXPECT_EQ(caption, QStringLiteral("Információk a programról"));
    EXPECT_EQ(fields[1027], QStringLiteral("Robik 3D for Win32 (1.0.1.15/first)"));
    EXPECT_EQ(fields[1028], QStringLiteral("2004 apr. 12"));
    EXPECT_EQ(fields[1024], QStringLiteral("1.0.0.8"));
    EXPECT_EQ(fields[1023], QStringLiteral("1.0.1.0"));
    EXPECT_FALSE(fields[1025].isEmpty());
}

// The licence is named beside the versions, in the interface's language.
TEST_F(MainWindowTest, TheAboutBoxNamesTheFreeSoftwareLicence) {
    Open();
    QString licence;
    script.dialog = [&](QDialog& dialog) {
        // A dialog without the label leaves licence empty, and the checks below then fail instead
        // of the test crashing on a null pointer.
        if (const auto* label = dialog.findChild<QLabel*>(QStringLiteral("licence"))) {
            licence = label->text();
        }
        return QDialog::Accepted;
    };
    window->OnCommand(command::kAbout);
    EXPECT_TRUE(licence.contains(QStringLiteral("GNU General Public License")))
        << licence.toStdString();
    EXPECT_TRUE(licence.contains(QStringLiteral("GPL-3.0-or-later"))) << licence.toStdString();
    // Hungarian for free software: the sentence follows the interface's language while the
    // licence's name stays English.
    EXPECT_TRUE(licence.contains(QStringLiteral("szabad szoftver"))) << licence.toStdString();
}

#ifdef Q_OS_LINUX
// The system as the system itself names it, read here apart from Qt: the distribution's own
// name from os-release and the machine from uname, as Qt spells the machines it renames.
QString SystemNameFromTheSystem() {
    QString prettyName;
    // The copy under /etc comes first and the one under /usr/lib is the fallback. The first file
    // that opens ends the search, even if it holds no PRETTY_NAME.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("PRETTY_NAME=")) {
                // PRETTY_NAME= is 12 characters long, so mid(12) keeps the value, and its quotes
                // are dropped: PRETTY_NAME="Some Linux" gives Some Linux.
                prettyName = QString::fromUtf8(line.mid(12)).remove(u'"');
            }
        }
        break;
    }
    utsname names{};
    EXPECT_EQ(uname(&names), 0);
    QString machine = QString::fromLatin1(names.machine);
    // Qt says arm64 where the kernel says aarch64, and i386 for the whole range i386 to i686, so
    // i686 becomes i386. Other names, such as x86_64, pass unchanged.
    if (machine == QStringLiteral("aarch64")) {
        machine = QStringLiteral("arm64");
    } else if (QRegularExpression(QStringLiteral("^i[3-6]86$")).match(machine).hasMatch()) {
        machine = QStringLiteral("i386");
    }
    return prettyName + QStringLiteral(", ") + machine;
}
#endif

TEST_F(MainWindowTest, TheAboutBoxNamesTheSystemItRunsOn) {
    Open();
    QString platform;
    script.dialog = [&](QDialog& dialog) {
        platform = dialog.findChild<QLabel*>(QStringLiteral("field1026"))->text();
        return QDialog::Accepted;
    };
    window->OnCommand(command::kAbout);
#ifdef Q_OS_LINUX
    // The whole text has to match, name, comma and machine; the other systems have no second
    // source here, so only an empty text fails.
    EXPECT_EQ(platform, SystemNameFromTheSystem());
#else
    EXPECT_FALSE(platform.isEmpty());
#endif
#ifndef Q_OS_WIN
    EXPECT_FALSE(platform.contains(QStringLiteral("Windows"))) << platform.toStdString();
#endif
}

// The Hungarian help and the English module's.
constexpr const char* kHelpDocuments[] = {"Robik3D.html", "Robik3D-en.html"};

class HelpTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetHelpFilePath(ROBIK_DIST_DIR "/Robik3D.html");
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // The path is kept outside the fixture, so it is cleared for the tests that follow.
        SetHelpFilePath({});
    }
};

TEST_F(HelpTest, ContentsOpenAtTheStartOfTheDocument) {
    Open();
    window->OnCommand(command::kHelp);
    CHelpWindow* help = window->Help().HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Robik 3D súgó")));
    EXPECT_FALSE(help->findChild<QLineEdit*>(QStringLiteral("topicSearch"))->isVisible());
}

TEST_F(HelpTest, F1OpensTheContentsInEitherModeWithoutMovingRobik) {
    Open();
    for (const int mode : {kModeDirect, kModeCommandLine}) {
        window->SetMode(mode);
        Key(Qt::Key_F1);
        CHelpWindow* help = window->Help().HelpWindow();
        ASSERT_NE(help, nullptr) << mode;
        EXPECT_TRUE(help->isVisible()) << mode;
        // The second round has to start like the first, with the help closed and the main window
        // active, so that F1 must show the help anew.
        help->close();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Settle();
    }
    // The key must have gone to the help alone: no step counted, no text in the command line, and
    // the mode still the last one set.
    EXPECT_EQ(World().counter, 0);
    EXPECT_EQ(window->Mode(), kModeCommandLine);
    EXPECT_TRUE(window->Session().CommandText().empty());
}

TEST_F(HelpTest, TheTopicFinderSearchesHeadingsFirstThenTheTextOfEachTopic) {
    Open();
    window->OnCommand(command::kHelpTopics);
    CHelpWindow* help = window->Help().HelpWindow();
    ASSERT_NE(help, nullptr);
    auto* search = help->findChild<QLineEdit*>(QStringLiteral("topicSearch"));
    auto* list = help->findChild<QListWidget*>(QStringLiteral("topicList"));
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    ASSERT_TRUE(search->isVisible());
    const int all = list->count();
    EXPECT_GE(all, 10);

    // "hib" heads one topic and stands in the text of others ("hibaüzenetet kapsz").
    QTest::keyClicks(search, QStringLiteral("HIB"));
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Futási hibák, és mit tegyél ellenük"));
    // This title does not hold hib, so it can only be found by the topic's text.
    EXPECT_TRUE(help->MatchingTitles(QStringLiteral("hib"))
                    .contains(QStringLiteral("Betűbillentyűk saját parancsokhoz")));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);

    // A word only the text holds: the topics holding it, and the first place it stands chosen.
    search->clear();
    EXPECT_EQ(list->count(), all);
    search->setText(QStringLiteral("hátraarc"));  // typed at once: keyClicks takes ASCII only
    QStringList titles;
    for (int row = 0; row < list->count(); ++row) {
        titles << list->item(row)->text();
    }
    // Neither title holds the word, so both are found by their text; the list is compared whole,
    // so an extra topic or another order fails.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Robik parancsai"),
                                   QStringLiteral("1. példa: menj a falig, és fordulj meg")}));
    QTest::keyClick(search, Qt::Key_Return);
    // Return selects the hit itself, not just the start of the topic.
    EXPECT_EQ(browser->textCursor().selectedText(), QStringLiteral("hátraarc"));
    EXPECT_TRUE(help->MatchingTitles(QStringLiteral("nincs ilyen szöveg")).isEmpty());
}

// The learner's words for what the program does lead to its chapter, in both documents.
TEST(HelpTopics, TheTopicFinderFindsTheLearnersCommandsByTheirWords) {
    // Some words stand in the title itself, such as zoom in Zooming the room, and others must come
    // from the chapter's text, such as Medium for Step by step: slowing Robik down.
    const struct {
        const char* document;
        const char* word;
        const char* title;
    } cases[] = {
        {"Robik3D.html", "visszavonás", "Visszavonás, újra és a futás előtti szoba"},
        {"Robik3D.html", "nagyítás", "A szoba nagyítása"},
        {"Robik3D.html", "nyomtatás", "A szoba képe: PNG, SVG és nyomtatás"},
        {"Robik3D.html", "futásnézet", "Lépésenként és a futásnézet"},
        {"Robik3D.html", "Közepes", "Lépésről lépésre: a lassítás"},
        {"Robik3D.html", "Feladat ellenőrzése", "Feladat a tanártól"},
        {"Robik3D.html", "Információk a programról", "A menük összes parancsa"},
        {"Robik3D-en.html", "undo", "Undo, redo and the room before the run"},
        {"Robik3D-en.html", "zoom", "Zooming the room"},
        {"Robik3D-en.html", "print", "The picture of the room: PNG, SVG and printing"},
        {"Robik3D-en.html", "run view", "Step by step and the run view"},
        {"Robik3D-en.html", "Medium", "Step by step: slowing Robik down"},
        {"Robik3D-en.html", "Check the task", "A task from your teacher"},
        {"Robik3D-en.html", "About the program", "Every command of the menus"},
    };
    for (const auto& c : cases) {
        // Each case has its own window on its own document, so no main window or help path is
        // needed.
        CHelpWindow help(QStringLiteral(ROBIK_DIST_DIR "/") + QString::fromLatin1(c.document));
        help.ShowTopicFinder();
        EXPECT_TRUE(
            help.MatchingTitles(QString::fromUtf8(c.word)).contains(QString::fromUtf8(c.title)))
            << c.document << ": " << c.word;
    }
}

// The help calls a command "not usable yet" exactly where the window greys it.
TEST_F(HelpTest, TheHelpNamesAsStillToComeExactlyTheGreyedCommands) {
    Open();
    std::set<int> greyed;
    // Every action below the window is visited, and its data is taken as a command number. The
    // menus are then asked for that number's action, which can be null, and its state decides. The
    // set keeps a command once even if several actions carry it.
    for (const QAction* action : window->findChildren<QAction*>()) {
        const int command = action->data().toInt();
        if (QAction* item = window->Menus().Action(command);
            item != nullptr && !item->isEnabled()) {
            greyed.insert(command);
        }
    }
    for (const char* document : kHelpDocuments) {
        QFile file(QStringLiteral(ROBIK_DIST_DIR "/") + QString::fromLatin1(document));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << document;
        const QString html = QString::fromUtf8(file.readAll());
        std::set<int> marked;
        // The title of a later span holds the command number, so title 123 puts 123 into marked.
        const QRegularExpression later(QStringLiteral("<span class=\"later\" title=\"(\\d+)\">"));
        for (const auto& match : later.globalMatch(html)) {
            marked.insert(match.captured(1).toInt());
        }
        // Equal sets catch both mistakes: a greyed command the help does not mark, and a marked
        // one that can already be used.
        EXPECT_EQ(marked, greyed) << document;
    }
}

TEST_F(HelpTest, EveryKeywordHasAnExampleInTheDocument) {
    for (const char* document : kHelpDocuments) {
        QFile file(QStringLiteral(ROBIK_DIST_DIR "/") + QString::fromLatin1(document));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << document;
        const QString html = QString::fromUtf8(file.readAll());
        for (std::string_view keyword : kBuiltinSpellings) {
            const QString word = QString::fromLatin1(keyword.data(), keyword.size());
            // The keyword has to fill the first cell of a table row alone, so a row for a longer
            // word beginning with it does not count.
            EXPECT_TRUE(html.contains(QStringLiteral("<tr><td><code>%1</code>").arg(word)))
                << document << ": " << keyword;
        }
    }
}

TEST(HelpWindow, OpensWhollyInsideTheScreensFreeArea) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // The main window at the corners and partly beyond the edges of the screen.
    const QPoint places[] = {area.topLeft(), area.bottomRight() - QPoint(150, 100),
                             area.bottomRight() + QPoint(-40, -30),
                             area.topLeft() - QPoint(80, 60)};
    // The owner is 300 by 200, so the second place puts about half of it each way beyond the edge,
    // and the third leaves only about 40 by 30 of it on the screen.
    for (const QPoint& place : places) {
        QWidget owner;
        owner.resize(300, 200);
        owner.move(place);
        owner.show();
        // Declared after the owner and so destroyed before it; a Qt parent going first would
        // delete this stack object as its child.
        CHelpWindow help(QStringLiteral("/nonexistent/Robik3D.html"), &owner);
        help.ShowContents();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        EXPECT_TRUE(area.contains(help.frameGeometry()))
            << place.x() << "," << place.y() << ": " << help.frameGeometry().x() << ","
            << help.frameGeometry().y() << " " << help.frameGeometry().width() << "x"
            << help.frameGeometry().height();
        // Keeps a window shrunk to almost nothing from passing.
        EXPECT_GT(help.width(), 200);
    }
}

// A missing document, and a pipe in its place that nobody writes to, are said without waiting.
TEST(HelpWindow, AMissingDocumentIsSaidInTheViewer) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("Robik3D.html"));
    // Opening a pipe for reading normally blocks until a writer opens it, so a viewer that simply
    // opened this path would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {QStringLiteral("/nonexistent/Robik3D.html"), pipe}) {
        SCOPED_TRACE(path.toStdString());
        CHelpWindow help(path);
        help.ShowContents();
        EXPECT_TRUE(help.findChild<QTextBrowser*>(QStringLiteral("helpText"))
                        ->toPlainText()
                        .startsWith(QStringLiteral("A súgó nem található")));
        // Without a document there are no headings to offer either.
        EXPECT_TRUE(help.Topics().empty());
    }
}

}  // namespace
