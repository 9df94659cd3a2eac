/*
 * Adds word completion to a line edit by passing each key to a popup twice: before the edit
 * handles it, when the popup may keep it, and after the text has changed. The popup reads and
 * changes the text through the callbacks given to it here.
 */
#include "editor/completinglineedit.h"

#include <QKeyEvent>

#include "editor/wordcompletion.h"
#include "editor/words.h"

void CompletingLineEdit::SetCompletionSource(CompletionPopup::Source source) {
    // Replaces any earlier popup, so one source is in use at a time.
    delete completion_;
    completion_ = new CompletionPopup({.widget = this,
                                       .wordBeforeCaret = [this] { return WordBeforeCaret(); },
                                       .complete =
                                           [this](qsizetype length, const QString& word) {
                                               const int caret = cursorPosition();
                                               // Inserting replaces the selection: with the caret
                                               // at 5 and a length of 3, characters 2 to 4 give way
                                               // to the word.
                                               setSelection(caret - static_cast<int>(length),
                                                            static_cast<int>(length));
                                               insert(word);
                                           },
                                       .caretRect = [this] { return cursorRect(); }},
                                      std::move(source), this);
}

QString CompletingLineEdit::WordBeforeCaret() const {
    const QString line = text();
    const int caret = cursorPosition();
    // No word is offered for a selection or with the caret inside a word.
    if (hasSelectedText() || (caret < line.size() && !editorwords::IsSeparator(line[caret]))) {
        return {};
    }
    int start = caret;
    while (start > 0 && !editorwords::IsSeparator(line[start - 1])) {
        --start;
    }
    return line.mid(start, caret - start);
}

void CompletingLineEdit::keyPressEvent(QKeyEvent* event) {
    if (completion_ != nullptr && completion_->KeyBeforeWidget(*event)) {
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (completion_ != nullptr) {
        completion_->KeyAfterWidget(*event);
    }
}
