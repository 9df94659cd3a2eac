/*
 * Holds three pages in a stack and turns them by a tab bar. A change of tab, by mouse or key, goes
 * through TurnTo(), which lets the stack follow only when the page being left is valid. The pages
 * keep their edits to themselves until accept() has checked them and calls their Store(); Cancel
 * calls none of them.
 */
#include "settings/settingssheet.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "base/resources.h"
#include "settings/graphicspage.h"
#include "settings/interpreterpage.h"
#include "settings/speedspage.h"

namespace {

constexpr int kOkText = 242;
constexpr int kCancelText = 243;

}  // namespace

CSettingsSheet::CSettingsSheet(QWidget* parent) : QDialog(parent) {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("settingsSheet"));
    setWindowTitle(res.String(kCaptionText));

    // Made first, so that Tab reaches the page tabs before the page, as they are read.
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    graphics_ = new CGraphicsPage(this);
    interpreter_ = new CInterpreterPage(this);
    speeds_ = new CSpeedsPage(this);
    // The pages, the dialog numbers, the tabs and the stack share one index, so a new page needs
    // the same place in all of them.
    pages_ = {graphics_, interpreter_, speeds_};
    const std::array<int, 3> dialogs = {CGraphicsPage::kDialog, CInterpreterPage::kDialog,
                                        CSpeedsPage::kDialog};
    stack_ = new QStackedWidget(this);
    stack_->setFrameShape(QFrame::StyledPanel);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        tabs_->addTab(res.DialogText(dialogs[i], 0));
        stack_->addWidget(pages_[i]);
    }
    tabs_->setCurrentIndex(0);
    stack_->setCurrentIndex(0);
    // Connected only after the tabs and the stack are filled: the first addTab() already signals a
    // current tab, when the empty stack has index -1 and CurrentPage() would read outside the
    // array.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { TurnTo(index); });

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(res.String(kOkText), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    cancel_ = buttons->addButton(res.String(kCancelText), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsSheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    layout->addSpacing(8);
    layout->addWidget(buttons);
}

SettingsPage* CSettingsSheet::CurrentPage() const {
    // The stack is asked, not the tab bar, which has already moved on when TurnTo() runs.
    return pages_[static_cast<std::size_t>(stack_->currentIndex())];
}

void CSettingsSheet::TurnTo(int index) {
    SettingsPage* leaving = CurrentPage();
    if (index == stack_->currentIndex()) {
        return;
    }
    if (!leaving->IsValid()) {
        {
            // The tab bar has changed before its signal came, so it is set back to the page still
            // showing, without a second signal.
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(stack_->currentIndex());
        }
        // Comes after the tab is back, so the report meets tab and page in agreement.
        leaving->ReportInvalid();
        return;
    }
    stack_->setCurrentIndex(index);
}

void CSettingsSheet::accept() {
    // All shown pages are checked before the first one stores, so an invalid page does not leave
    // the settings half changed.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        SettingsPage* page = pages_[i];
        if (page->WasShown() && !page->IsValid()) {
            tabs_->setCurrentIndex(static_cast<int>(i));
            page->ReportInvalid();
            return;
        }
    }
    for (SettingsPage* page : pages_) {
        // A page that was not shown has not run Open(); storing it would overwrite the settings
        // with the initial state of its controls.
        if (page->WasShown()) {
            page->Store();
        }
    }
    QDialog::accept();
}

void CSettingsSheet::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, as in every tabbed dialog.
    if (event->modifiers().testFlag(Qt::ControlModifier) &&
        (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const int count = tabs_->count();
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift counts as well.
        const bool back =
            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        // Going back adds count - 1 to avoid a negative remainder: with three tabs, from 0 it
        // gives (0 + 2) % 3 = 2. Setting the tab leads through TurnTo(), so an invalid page holds
        // here too.
        tabs_->setCurrentIndex((tabs_->currentIndex() + (back ? count - 1 : 1)) % count);
        return;
    }
    QDialog::keyPressEvent(event);
}
