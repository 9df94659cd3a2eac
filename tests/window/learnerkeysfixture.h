#pragma once

#include <QSettings>
#include <QString>

#include "base/settingsstore.h"
#include "mainwindowfixture.h"

// A main-window test whose learner's keys start absent, as in a store written before they existed.
class LearnerKeysTest : public MainWindowTest {
  protected:
    static void ForgetLearnerKeys() {
        QSettings(QString::fromLatin1(SettingsStore::kOrganization),
                  QString::fromLatin1(SettingsStore::kApplication))
            .remove(QStringLiteral("Learner"));
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        ForgetLearnerKeys();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ForgetLearnerKeys();
    }
};
