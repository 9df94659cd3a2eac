/*
 * Opens the about box and the help window through the main window's numeric commands and F1, and
 * compares what they show with fixed texts, the running system and the shipped help document. The
 * about box is read through script.dialog, a callback set before the command, which copies label
 * texts into locals and answers Accepted. The help tests set the document's path first, then find
 * the viewer, search field and topic list by object name.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSysInfo>
#include <QTextBrowser>

#include "base/appsettings.h"
#include "lang/keywords.h"
#include "mainwindowfixture.h"
#include "ui/aboutdlg.h"
#include "ui/helpwindow.h"

namespace {

TEST_F(MainWindowTest, TheAboutBoxShowsTheProgramAndBothComponentVersions) {
    Open();
    std::map<int, QString> fields;
    QString caption;
    script.dialog = [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        for (int id : {1023, 1024, 1025, 1026, 1027, 1028}) {
            // Labels are found by object name, so control 1023 must be called field1023; a missing
            // one would be a null pointer here.
            fields[id] = dialog.findChild<QLabel*>(QStringLiteral("field%1").arg(id))->text();
        }
        return QDialog::Accepted;
    };
    window->OnCommand(32795);
    EXPECT_EQ(caption, QStringLiteral("Információk a programról"));
    EXPECT_EQ(fields[1027], QStringLiteral("Robik 3D for Win32 (1.0.1.15/first)"));
    EXPECT_EQ(fields[1028], QStringLiteral("2004 apr. 12"));
    EXPECT_EQ(fields[1024], QStringLiteral("1.0.0.8"));
    EXPECT_EQ(fields[1023], QStringLiteral("1.0.1.0"));
    // The text is not fixed, only its presence; an id that was never read also fails, as the map
    // then gives an empty string.
    EXPECT_FALSE(fields[1025].isEmpty());
}

TEST_F(MainWindowTest, TheAboutBoxNamesTheSystemItRunsOn) {
    Open();
    QString platform;
    script.dialog = [&](QDialog& dialog) {
        platform = dialog.findChild<QLabel*>(QStringLiteral("field1026"))->text();
        return QDialog::Accepted;
    };
    window->OnCommand(32795);
    EXPECT_TRUE(platform.contains(QSysInfo::prettyProductName())) << platform.toStdString();
    EXPECT_TRUE(platform.endsWith(QSysInfo::currentCpuArchitecture())) << platform.toStdString();
#ifndef Q_OS_WIN
    EXPECT_FALSE(platform.contains(QStringLiteral("Windows"))) << platform.toStdString();
#endif
}

class HelpTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetHelpFilePath(ROBIK_DIST_DIR "/Robik3D.html");
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // The path lives outside the fixture, so it is reset for the tests that follow.
        SetHelpFilePath({});
    }
};

TEST_F(HelpTest, ContentsOpenAtTheStartOfTheDocument) {
    Open();
    window->OnCommand(32808);
    CHelpWindow* help = window->HelpWindow();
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
        CHelpWindow* help = window->HelpWindow();
        ASSERT_NE(help, nullptr) << mode;
        EXPECT_TRUE(help->isVisible()) << mode;
        // Closed, and the main window made active again, so that the second round starts like the
        // first and F1 has to show the help anew.
        help->close();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Settle();
    }
    // F1 must neither step Robik nor leave text in the command line, and the mode stays the one
    // set last.
    EXPECT_EQ(World().counter, 0);
    EXPECT_EQ(window->Mode(), kModeCommandLine);
    EXPECT_TRUE(window->CommandText().empty());
}

TEST_F(HelpTest, TheTopicFinderNarrowsTheHeadingsAsYouType) {
    Open();
    window->OnCommand(32809);
    CHelpWindow* help = window->HelpWindow();
    ASSERT_NE(help, nullptr);
    auto* search = help->findChild<QLineEdit*>(QStringLiteral("topicSearch"));
    auto* list = help->findChild<QListWidget*>(QStringLiteral("topicList"));
    ASSERT_TRUE(search->isVisible());
    const int all = list->count();
    EXPECT_GE(all, 10);
    // Upper case finds the lower-case hib in the heading's hibák, so matching ignores case.
    QTest::keyClicks(search, QStringLiteral("HIB"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Futási hibák, és mit tegyél ellenük"));
    QTest::keyClick(search, Qt::Key_Return);
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    // Return was pressed in the search field without choosing a row, and the view has to scroll
    // away from the top to the topic.
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    search->clear();
    EXPECT_EQ(list->count(), all);
    EXPECT_TRUE(help->MatchingTitles(QStringLiteral("nincs ilyen cím")).isEmpty());
}

TEST_F(HelpTest, EveryKeywordHasAnExampleInTheDocument) {
    QFile file(ROBIK_DIST_DIR "/Robik3D.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (std::string_view keyword : kBuiltinSpellings) {
        const QString word = QString::fromLatin1(keyword.data(), keyword.size());
        // The closing tag follows the keyword directly, so a row for a longer word that begins
        // with it does not count.
        EXPECT_TRUE(html.contains(QStringLiteral("<tr><td><code>%1</code>").arg(word))) << keyword;
    }
}

TEST(HelpWindow, AMissingDocumentIsSaidInTheViewer) {
    CHelpWindow help(QStringLiteral("/nonexistent/Robik3D.html"));
    help.ShowContents();
    EXPECT_TRUE(help.findChild<QTextBrowser*>(QStringLiteral("helpText"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("A súgó nem található")));
    EXPECT_TRUE(help.Topics().empty());
}

}  // namespace
