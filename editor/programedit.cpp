/*
 * Edits the program text and decides which keys the plain text control gets to see. A key goes
 * first to the completion popup, then to the cases handled here, then to the base control, and
 * last to the popup again. Keep, discard and the context menu's choices leave through the command
 * signal instead of being carried out here. The completion, the line break maker and the paint
 * hook are optional and are tested before use.
 */
#include "editor/programedit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>

#include "base/resources.h"
#include "editor/editorcommands.h"
#include "editor/editormenus.h"
#include "editor/wordcompletion.h"
#include "editor/words.h"

CProgramEdit::CProgramEdit(const ResourceSource& resources, QWidget* parent)
    : QPlainTextEdit(parent), resources_(resources) {
    setObjectName(QStringLiteral("programEdit"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShadow(QFrame::Sunken);
}

// Commands without a rule of their own count as enabled.
bool CProgramEdit::IsCommandEnabled(int command) const {
    switch (command) {
        case kCmdCut:
        case kCmdCopy:
            return textCursor().hasSelection();
        case kCmdUndo:
            return document()->isUndoAvailable();
        case kCmdPaste:
            return canPaste();
        case kCmdSelectAll:
            return !document()->isEmpty();
        default:
            return true;
    }
}

// Items that the menu lacks are skipped, so a menu may hold just some of these commands.
void CProgramEdit::UpdateEditingItems(QMenu& menu) const {
    for (const int command : {kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdSelectAll}) {
        if (QAction* action = editormenus::FindCommand(menu, command)) {
            action->setEnabled(IsCommandEnabled(command));
        }
    }
}

void CProgramEdit::SetCompletionSource(CompletionPopup::Source source) {
    delete completion_;
    // The cursor rectangle is in viewport coordinates, so caretRect moves it by the viewport's
    // position to get the control's own.
    completion_ = new CompletionPopup(
        {.widget = this,
         .wordBeforeCaret = [this] { return WordBeforeCaret(); },
         .complete = [this](qsizetype length,
                            const QString& word) { ReplaceBeforeCaret(length, word); },
         .caretRect = [this] { return cursorRect().translated(viewport()->pos()); }},
        std::move(source), this);
}

QString CProgramEdit::WordBeforeCaret() const {
    const QTextCursor caret = textCursor();
    const QTextDocument& text = *document();
    const int position = caret.position();
    // Read character by character: the caret's line may be the whole megabyte.
    if (caret.hasSelection() || !editorwords::IsSeparator(text.characterAt(position))) {
        return {};
    }
    // The walk back may go one character past kLongestPrefix and then stops. A longer word
    // therefore comes back cut to that limit plus one character, and its length still shows that
    // it was over the limit.
    int start = position;
    while (start > 0 && position - start <= wordcompletion::kLongestPrefix &&
           !editorwords::IsSeparator(text.characterAt(start - 1))) {
        --start;
    }
    QString word;
    for (int at = start; at < position; ++at) {
        word += text.characterAt(at);
    }
    return word;
}

// Selects that many characters back from the caret, so the insertion replaces them. The length
// must not reach past the start of the text.
void CProgramEdit::ReplaceBeforeCaret(qsizetype length, const QString& word) {
    QTextCursor caret = textCursor();
    caret.setPosition(caret.position() - static_cast<int>(length), QTextCursor::KeepAnchor);
    caret.insertText(word);
    setTextCursor(caret);
}

void CProgramEdit::BreakLine() {
    QTextCursor caret = textCursor();
    // The edit block joins the removal and both insertions into one undo step. The selection goes
    // first, so the maker gets the line and caret as they are after the removal.
    caret.beginEditBlock();
    caret.removeSelectedText();
    const LineBreak lineBreak = lineBreakMaker_(caret.block(), caret.positionInBlock());
    caret.insertText(lineBreak.beforeCaret);
    // Inserting afterCaret carries the cursor along behind it, so the place is noted first and
    // restored afterwards. The caret then stands on the body line, before the closing word.
    const int place = caret.position();
    caret.insertText(lineBreak.afterCaret);
    caret.setPosition(place);
    caret.endEditBlock();
    setTextCursor(caret);
    ensureCursorVisible();
}

void CProgramEdit::keyPressEvent(QKeyEvent* event) {
    // The popup comes first because otherwise Return and Esc would be used up below before it
    // could see them.
    if (completion_ != nullptr && completion_->KeyBeforeWidget(*event)) {
        return;
    }
    switch (event->key()) {
        case Qt::Key_F8:
            emit command(kCmdDiscard);
            break;
        case Qt::Key_F9:
            emit command(kCmdKeep);
            event->accept();
            return;
        // Left unaccepted, Esc would travel on to the dialog, where it means reject.
        case Qt::Key_Escape:
            event->accept();
            return;
        // Enter on the numeric pad carries the keypad modifier, which is masked out so that it
        // counts as a plain Return. With another modifier, or without a line break maker, the key
        // goes on to the control.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift+Return stays the control's own; Return keeps the line's indentation.
            if (lineBreakMaker_ && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                BreakLine();
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QPlainTextEdit::keyPressEvent(event);
    // By now the control has handled the key, so the word before the caret includes a letter just
    // typed.
    if (completion_ != nullptr) {
        completion_->KeyAfterWidget(*event);
    }
}

void CProgramEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The items get an empty function because the choice is read from exec below; with a real one
    // the command would be issued twice.
    editormenus::AddItems(menu, editormenus::Popup(resources_, kEditorMenu, 2), {});
    UpdateEditingItems(menu);
    // The keyboard's request opens the menu at the caret, wherever it says it is.
    const QPoint position = event->reason() == QContextMenuEvent::Keyboard
                                ? viewport()->mapToGlobal(cursorRect().bottomLeft())
                                : event->globalPos();
    // exec gives null when the menu is dismissed, and an action without a number reads as 0;
    // neither issues a command.
    if (QAction* chosen = menu.exec(position); chosen != nullptr && chosen->data().toInt() != 0) {
        emit command(chosen->data().toInt());
    }
    event->accept();
}

void CProgramEdit::paintEvent(QPaintEvent* event) {
    if (beforePaint_) {
        // The blocks the paint goes through, found as the control's own paint finds them.
        const QTextBlock first = firstVisibleBlock();
        QTextBlock last = first;
        const qreal bottom = viewport()->rect().bottom();
        qreal top = contentOffset().y();
        // A block belongs to the range when its top is not below the viewport's bottom. With the
        // bottom at 99, a first top of 0 and blocks 20 high, the tops 0 to 80 pass and the fifth
        // block is the last.
        for (QTextBlock block = first; block.isValid() && top <= bottom; block = block.next()) {
            last = block;
            top += blockBoundingRect(block).height();
        }
        if (first.isValid()) {
            beforePaint_(first, last);
        }
    }
    QPlainTextEdit::paintEvent(event);
}
