/*
 * Opens an editor dialog for a test, with prompts and time under the test's control. OpenEditor
 * hands its own keyword table, scripted prompts and counting clock to the dialog, loads the
 * program and its name before calling Open, then shows the window and settles events, so a test
 * can send keys as soon as the constructor returns.
 */
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/resources.h"
#include "editor/editorclock.h"
#include "editor/editordlg.h"
#include "lang/keywords.h"
#include "tests/eventloop.h"
#include "tests/scriptedprompts.h"

// A tick counter that moves by a scripted step at every reading.
class CountingClock final : public EditorClock {
  public:
    std::int64_t step = 0;
    std::int64_t Ticks() override {
        // Moves before it returns: with a step of 50 the first readings are 1050 and 1100, with 0
        // time stands still.
        now_ += step;
        return now_;
    }

  private:
    std::int64_t now_ = 1000;
};

inline const ResourceSource& BuiltinResources() {
    static const ResourceSource source(kBuiltinResourceRoot);
    return source;
}

// The editor as the window's editing command opens it, shown on the offscreen screen.
struct OpenEditor {
    explicit OpenEditor(std::string program, int editPosition = 0,
                        KeywordTable table = BuiltinKeywordTable(), QString fileName = "a.rpr")
        : keywords(std::move(table)) {
        dialog =
            std::make_unique<CEditorDlg>(nullptr, keywords, BuiltinResources(), prompts, &clock);
        const auto spellings = ShownSpellings(keywords);
        dialog->SetKeywords(spellings[kProcedure], spellings[kFunction],
                            spellings[kBegin] + "\r\n\r\n" + spellings[kEnd] + "\r\n\r\n");
        dialog->SetProgramText(std::move(program));
        dialog->SetFileName(fileName);
        dialog->Open(editPosition);
        dialog->show();
        Settle();
    }

    KeywordTable keywords;
    ScriptedPrompts prompts;
    CountingClock clock;
    // Declared last, so it is destroyed first, while the prompts and clock it was given still
    // exist.
    std::unique_ptr<CEditorDlg> dialog;
};
