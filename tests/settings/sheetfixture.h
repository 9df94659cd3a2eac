/*
 * Opens a settings sheet in a test and works it with simulated mouse and keyboard input. The
 * fixture installs scripted prompts before the test body runs, and OpenSheet then builds the
 * sheet, wraps it in a driver and shows it. Settings that a sheet should start from are therefore
 * written before OpenSheet. Each driver action ends in Settle, so a test can check the result
 * straight after it.
 */
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <utility>

#include "base/appsettings.h"
#include "settings/settingssheet.h"
#include "tests/eventloop.h"
#include "tests/scopedsettings.h"
#include "tests/window/uitestsupport.h"

// Drives a sheet the way a learner does: shown and active, with real clicks and keys.
class SheetDriver {
  public:
    explicit SheetDriver(CSettingsSheet& sheet) : sheet_(sheet) {}

    void Show() {
        sheet_.show();
        sheet_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet_));
        Settle();
    }
    // Pages count from 0, in tab order.
    void Turn(int page) {
        QTabBar* tabs = sheet_.Tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        Settle();
    }
    void Ok() {
        QTest::mouseClick(sheet_.OkButton(), Qt::LeftButton);
        Settle();
    }
    void Cancel() {
        QTest::mouseClick(sheet_.CancelButton(), Qt::LeftButton);
        Settle();
    }
    // Replaces the edit's text by typing, as the learner would after Ctrl+A.
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // keyClicks with no characters would leave the selected old text standing, so an empty
        // text needs Delete.
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, text);
        }
        Settle();
    }

  private:
    CSettingsSheet& sheet_;
};

// A sheet of its own over default settings and scripted prompts.
class SheetTest : public testing::Test {
  protected:
    void SetUp() override { SetPrompts(std::make_unique<ScriptedPrompts>(script)); }
    void TearDown() override {
        // The sheet is destroyed while the scripted prompts are still installed, and the driver
        // may not be used after it.
        sheet.reset();
        SetPrompts(nullptr);
    }

    CSettingsSheet& OpenSheet() {
        sheet = std::make_unique<CSettingsSheet>();
        driver = std::make_unique<SheetDriver>(*sheet);
        driver->Show();
        return *sheet;
    }

    ScopedAppSettings settings;
    ScopedKeywordTable keywords;
    PromptScript script;
    std::unique_ptr<CSettingsSheet> sheet;
    std::unique_ptr<SheetDriver> driver;
};
