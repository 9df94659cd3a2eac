#pragma once

#include <QString>

// A resource text as a screen reader should say it: a label's or menu item's text without its
// mnemonic ampersand ("&&" stays one "&") and without the keys written after a tab.
inline QString AccessibleText(const QString& text) {
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t') {
            break;
        }
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                spoken += u'&';
                ++i;
            }
            continue;
        }
        spoken += text[i];
    }
    return spoken.trimmed();
}
