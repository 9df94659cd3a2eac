/*
 * Runs Open() once, just before a page's first show event is passed on.
 */
#include "settings/settingspage.h"

void SettingsPage::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        Open();
    }
    QWidget::showEvent(event);
}
