#include "editor/completionpopup.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "editor/wordcompletion.h"
#include "editor/words.h"

namespace {

constexpr int kPopupName = 740;
constexpr int kVisibleWords = 8;

bool IsCompletionKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Space &&
           (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
               Qt::ControlModifier;
}

}  // namespace

CompletionPopup::CompletionPopup(Target target, Source source, QObject* parent)
    : QObject(parent),
      target_(std::move(target)),
      source_(std::move(source)),
      completer_(new QCompleter(this)),
      model_(new QStringListModel(this)) {
    completer_->setModel(model_);
    completer_->setWidget(target_.widget);
    // The list holds only what completes the word; the completer has nothing to filter.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(kVisibleWords);
    completer_->popup()->setObjectName(QStringLiteral("completionList"));
    completer_->popup()->setAccessibleName(AccessibleText(resources().String(kPopupName)));
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            &CompletionPopup::Complete);
    completer_->popup()->installEventFilter(this);
}

bool CompletionPopup::eventFilter(QObject* watched, QEvent* event) {
    // However the list closed, the keys go back to the window the word is typed in: a platform
    // that makes the list a window of its own may still be about to activate it.
    if (watched == completer_->popup() && event->type() == QEvent::Hide &&
        target_.widget != nullptr && target_.widget->isVisible()) {
        target_.widget->window()->activateWindow();
    }
    return QObject::eventFilter(watched, event);
}

bool CompletionPopup::Shown() const {
    return completer_->popup()->isVisible();
}

QStringList CompletionPopup::Words() const {
    return model_->stringList();
}

void CompletionPopup::Hide() {
    completer_->popup()->hide();
}

bool CompletionPopup::KeyBeforeWidget(QKeyEvent& event) {
    if (IsCompletionKey(event)) {
        Offer(true);
        event.accept();
        return true;
    }
    if (!Shown()) {
        return false;
    }
    QAbstractItemView& list = *completer_->popup();
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Nothing chosen: Return is what it always was (a line break, or the dialog's
            // default button), so it goes to the widget again the ordinary way, parents included.
            if (!list.currentIndex().isValid()) {
                Hide();
                QKeyEvent again(event.type(), event.key(), event.modifiers(), event.text(),
                                event.isAutoRepeat(), static_cast<ushort>(event.count()));
                QCoreApplication::sendEvent(target_.widget, &again);
                event.accept();
                return true;
            }
            event.ignore();
            return true;
        case Qt::Key_Tab:
            if (!list.currentIndex().isValid()) {
                list.setCurrentIndex(model_->index(0));
            }
            event.ignore();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Backtab:
            event.ignore();
            return true;
        default:
            return false;
    }
}

void CompletionPopup::KeyAfterWidget(const QKeyEvent& event) {
    if (Shown()) {
        Offer(false);
        return;
    }
    const QString text = event.text();
    if (text.size() == 1 && text[0].isPrint() && !editorwords::IsSeparator(text[0])) {
        Offer(false);
    }
}

void CompletionPopup::Offer(bool asked) {
    const QString prefix = target_.wordBeforeCaret();
    if ((!asked && prefix.size() < wordcompletion::kAutomaticPrefixLength) ||
        prefix.size() > wordcompletion::kLongestPrefix) {
        Hide();
        return;
    }
    const QStringList words = source_(prefix);
    if (words.isEmpty()) {
        Hide();
        return;
    }
    if (asked && words.size() == 1) {
        Hide();
        target_.complete(prefix.size(), words.front());
        return;
    }
    const bool changed = words != model_->stringList();
    if (changed) {
        model_->setStringList(words);
    }
    QAbstractItemView& list = *completer_->popup();
    const bool wasShown = Shown();
    QRect rect = target_.caretRect();
    rect.setWidth(list.sizeHintForColumn(0) + list.verticalScrollBar()->sizeHint().width() +
                  2 * list.frameWidth());
    completer_->complete(rect);
    // Offered unasked, nothing is chosen, so Return and Tab go on meaning what they did; asked
    // for, the first word waits for Return.
    if (!wasShown || changed || asked) {
        list.setCurrentIndex(asked ? model_->index(0) : QModelIndex());
    }
}

void CompletionPopup::Complete(const QString& word) {
    target_.complete(target_.wordBeforeCaret().size(), word);
}
