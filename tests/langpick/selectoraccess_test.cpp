/*
 * Shows the language selector and then its about box, and puts the same check to both: names, Tab
 * order or visible focus. VisitBoth drives each test: it opens a window, waits until that window
 * is active and hands it to the test's callback. The callback collects what it finds as text with
 * the window's name in front, and the test expects an empty list, so a single run reports the
 * findings of both windows together.
 */
#include <gmock/gmock.h>
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "langpick/selectoraboutdlg.h"
#include "langpick/selectorstyle.h"
#include "tests/accessiblewalk.h"
#include "tests/langpick/programfolder.h"

// LangPick for a screen reader and the keyboard alone: its window and its about box name every
// control, Tab goes through them in the order they are read, and the focus shows.
namespace {

class SelectorAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The style LangPick draws with.
        plainStyle_ = QApplication::style()->name();
        // QApplication owns the style it is given and drops the one before, so only the name is
        // kept, and TearDown has the plain style made anew from it.
        QApplication::setStyle(new SelectorStyle(plainStyle_));
    }
    void TearDown() override { QApplication::setStyle(plainStyle_); }

    // The selector and its about box, each shown and active in turn.
    void VisitBoth(const std::function<void(const std::string&, QWidget&)>& visit) {
        folder.Offer(QStringLiteral("english"), EnglishName());
        std::unique_ptr<CSelectorDlg> selector = OpenSelector(folder, prompts, script);
        Show(*selector);
        visit("selector", *selector);
        // Built on the selector and declared after it, so it is destroyed first, while the
        // selector still exists.
        CSelectorAboutDlg about(selector.get());
        Show(about);
        visit("about box", about);
    }

    static void Show(QWidget& window) {
        // An ASSERT that fails here leaves only this function, and VisitBoth goes on to its visit.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(WaitUntil([&window] { return QApplication::activeWindow() == &window; }));
        Settle();
    }

    ProgramFolder folder;
    // Must stay above prompts, which is initialised from it: members are built in the order they
    // are declared.
    SelectorScript script;
    ScriptedSelectorPrompts prompts{script};

  private:
    QString plainStyle_;
};

TEST_F(SelectorAccessTest, EveryControlHasAName) {
    std::vector<std::string> unnamed;
    VisitBoth([&unnamed](const std::string& where, QWidget& shown) {
        for (const std::string& control : ControlsWithoutNames(shown)) {
            unnamed.push_back(where + ": " + control);
        }
    });
    EXPECT_THAT(unnamed, testing::IsEmpty());
}

TEST_F(SelectorAccessTest, TabFollowsTheReadingOrder) {
    std::vector<std::string> wrong;
    VisitBoth([&wrong](const std::string& where, QWidget& shown) {
        for (const std::string& step : StepsAgainstReading(shown)) {
            wrong.push_back(where + ": " + step);
        }
    });
    EXPECT_THAT(wrong, testing::IsEmpty());
}

TEST_F(SelectorAccessTest, TheControlWithTheFocusShowsIt) {
    std::vector<std::string> unseen;
    VisitBoth([&unseen](const std::string& where, QWidget& shown) {
        const std::vector<QWidget*> chain = TabChain(shown);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            // The focus needs somewhere else to go for comparison: the next control, wrapping at
            // the end, so in a chain of three the last one (i = 2) takes (2 + 1) % 3 = 0. A
            // control alone in its chain has no such neighbour and passes null.
            QWidget* elsewhere = chain.size() > 1 ? chain[(i + 1) % chain.size()] : nullptr;
            if (!ShowsItsFocus(*chain[i], elsewhere)) {
                unseen.push_back(where + ": " + Describe(*chain[i]));
            }
        }
    });
    EXPECT_THAT(unseen, testing::IsEmpty());
}

}  // namespace
