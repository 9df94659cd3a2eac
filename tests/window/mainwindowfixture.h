#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/appsettings.h"
#include "base/settingsstore.h"
#include "commands/helpcommands.h"
#include "lang/keywords.h"
#include "run/runstate.h"
#include "tests/scopedsettings.h"
#include "uitestsupport.h"
#include "window/clientarea.h"
#include "window/commandbar.h"
#include "window/maindlg.h"
#include "window/positionbar.h"
#include "window/roomview.h"
#include "window/runsession.h"
#include "world/graphics.h"

// The real main window, shown on the offscreen platform, with scripted prompts and a counting
// clock; the settings and keywords start from their defaults, and the whole settings store is
// emptied before each test.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // What an earlier window of the same process remembered (an open run view, a text size)
        // must not reach this one.
        QSettings(QString::fromLatin1(SettingsStore::kOrganization),
                  QString::fromLatin1(SettingsStore::kApplication))
            .clear();
        SetPrompts(std::make_unique<ScriptedPrompts>(script));
    }

    void TearDown() override {
        window.reset();
        SetPrompts(nullptr);
    }

    CMainDlg& Open(const QString& document = {}) {
        window = std::make_unique<CMainDlg>(document);
        window->Session().SetClock(std::make_unique<CountingClock>(sleeps, [this](int count) {
            if (onSleep) {
                onSleep(count);
            }
        }));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Settle();
        return *window;
    }

    QWidget* Focus() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : window.get();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focus(), key, modifiers);
        Settle();
    }

    // A left click at a point of the client area, delivered to the window as the platform would.
    void ClickAt(const QPoint& clientPoint) {
        const QPoint point = window->Client().mapTo(window.get(), clientPoint);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        Settle();
    }

    void ClickCommandFrame() { ClickAt(window->Client().CommandFrame().topLeft() + QPoint(3, 3)); }

    // Types a line into the command line and confirms it with Return.
    void Type(const QString& line) {
        if (window->Mode() != kModeCommandLine) {
            ClickCommandFrame();
        }
        QLineEdit* edit = window->Bar().Line()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, line);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A run of tens of thousands of operations goes through the window thread for each of them:
    // on a machine that every core of is busy it may take minutes, where it takes a fraction of
    // a second alone.
    static constexpr int kLongRunMs = 180000;

    bool WaitForRunEnd(int timeoutMs = 20000) {
        const bool ended = WaitUntil([this] { return !window->Session().Active(); }, timeoutMs);
        Settle();
        return ended;
    }

    void RunLine(const QString& line, int timeoutMs = 20000) {
        Type(line);
        ASSERT_TRUE(WaitForRunEnd(timeoutMs)) << line.toStdString();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void SetProgram(const QByteArray& text) {
        window->Document().Reset();
        ASSERT_TRUE(window->LoadProgramFile(WriteFile("program.rpr", text), "program.rpr"));
    }

    // From (1, 1) facing +x every direction is free: WHILE IS FREE DO LEFT *WHILE never ends.
    void MoveToTheMiddle() {
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
            Key(key);
        }
        ASSERT_EQ(World().robotX, 1);
        ASSERT_EQ(World().robotY, 1);
        ASSERT_EQ(World().direction, 0);
    }

    QString Label(int id) const { return window->Positions().Label(id)->text(); }
    CSceneGraphics& World() { return window->Client().RoomView().Graphics(); }

    // Outlive the window, which reads them until it is gone.
    ScopedAppSettings settings;
    ScopedKeywordTable keywords;
    PromptScript script;
    std::vector<int> sleeps;
    std::function<void(int)> onSleep;
    QTemporaryDir folder;
    std::unique_ptr<CMainDlg> window;
};
