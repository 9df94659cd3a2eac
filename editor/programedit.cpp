#include "editor/programedit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>

#include "base/resources.h"
#include "editor/editorcommands.h"
#include "editor/editormenus.h"

CProgramEdit::CProgramEdit(const ResourceSource& resources, QWidget* parent)
    : QPlainTextEdit(parent), resources_(resources) {
    setObjectName(QStringLiteral("programEdit"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShadow(QFrame::Sunken);
}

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

void CProgramEdit::UpdateEditingItems(QMenu& menu) const {
    for (const int command : {kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdSelectAll}) {
        if (QAction* action = editormenus::FindCommand(menu, command)) {
            action->setEnabled(IsCommandEnabled(command));
        }
    }
}

void CProgramEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F8:
            emit command(kCmdDiscard);
            break;
        case Qt::Key_F9:
            emit command(kCmdKeep);
            event->accept();
            return;
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CProgramEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    editormenus::AddItems(menu, editormenus::Popup(resources_, kEditorMenu, 2), {});
    UpdateEditingItems(menu);
    // The keyboard's request opens the menu at the caret, wherever it says it is.
    const QPoint position = event->reason() == QContextMenuEvent::Keyboard
                                ? viewport()->mapToGlobal(cursorRect().bottomLeft())
                                : event->globalPos();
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
