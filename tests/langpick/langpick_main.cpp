#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "langpick/selectordlg.h"
#include "tests/langpick/programfolder.h"
#include "tests/privatehome.h"

namespace {

// Child mode for the tests that limit what a process may write: open the selector in the
// folder, choose the entry, save, and print every message shown. Exit 0 when the save was
// refused with exactly one error message, 1 otherwise.
int SaveChoiceIn(const QString& folder, const QString& entry) {
    SelectorScript script;
    ScriptedSelectorPrompts prompts(script);
    CSelectorDlg dialog(
        prompts, [](const QString&) { return std::optional<QString>(); }, folder);
    QComboBox* combo = dialog.findChild<QComboBox*>(QStringLiteral("languages"));
    combo->setCurrentIndex(combo->findText(entry, Qt::MatchExactly));
    const bool saved = dialog.SaveChoice();
    for (const SelectorScript::Shown& shown : script.messages) {
        std::printf("%s\n", shown.text.toLocal8Bit().constData());
    }
    const bool refusedWithOneError =
        !saved && script.messages.size() == 1 && !script.messages.front().retryBox;
    return refusedWithOneError ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateHome home;
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--save-choice-in") == 0) {
        return SaveChoiceIn(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
