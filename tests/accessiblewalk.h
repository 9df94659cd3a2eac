#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/eventloop.h"

// What a screen reader and a learner on the keyboard meet in a window: the name each control
// is read by, the order Tab visits the controls in, and whether the control with the focus shows
// it.

// The name a screen reader reads for a widget, as Qt's accessibility gives it.
inline QString AccessibleName(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

inline std::string Describe(const QWidget& widget) {
    return std::string(widget.metaObject()->className()) + " \"" +
           widget.objectName().toStdString() + "\"";
}

// A part of a control that the control itself names: the edit of an editable combo box, the
// buttons and edit of a spin box.
inline bool IsPartOfANamedControl(const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(up) != nullptr) {
            return true;
        }
        if (up->isWindow()) {
            break;
        }
    }
    return false;
}

// Every focusable control of root and its children, hidden pages included, that has no name.
inline std::vector<std::string> ControlsWithoutNames(QWidget& root) {
    std::vector<QWidget*> widgets{&root};
    for (QWidget* child : root.findChildren<QWidget*>()) {
        widgets.push_back(child);
    }
    std::vector<std::string> unnamed;
    for (QWidget* widget : widgets) {
        // Another window (a popup, a window of its own) is walked on its own.
        if (widget->focusPolicy() == Qt::NoFocus || IsPartOfANamedControl(*widget) ||
            widget->window() != root.window()) {
            continue;
        }
        if (AccessibleName(*widget).trimmed().isEmpty()) {
            unnamed.push_back(Describe(*widget));
        }
    }
    return unnamed;
}

// The controls Tab visits in the shown window, in the order of its focus chain, as Qt chooses
// the next one: shown, enabled, taking the focus by Tab, not handing it on to another widget.
inline std::vector<QWidget*> TabChain(QWidget& window) {
    std::vector<QWidget*> chain;
    for (QWidget* at = window.nextInFocusChain(); at != &window; at = at->nextInFocusChain()) {
        if (at->window() == &window && at->isVisibleTo(&window) && at->isEnabled() &&
            (at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && at->focusProxy() == nullptr) {
            chain.push_back(at);
        }
    }
    return chain;
}

inline QRect GlobalRect(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Two places stand in one row when they share at least half the height of the lower one, as
// a label, an edit and a button of different heights do.
inline bool InOneRow(const QRect& a, const QRect& b) {
    const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return shared * 2 >= std::min(a.height(), b.height());
}

// The places a widget is read in, from its window down to itself: each widget that holds it
// and, inside each, the layouts around the next one, with where they are on the screen.
struct ReadingPlace {
    const void* holder;
    QRect rect;
};

inline bool LayoutPath(QLayout& layout, const QWidget& target, std::vector<QLayout*>& path) {
    path.push_back(&layout);
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &target) {
            return true;
        }
        if (item->layout() != nullptr && LayoutPath(*item->layout(), target, path)) {
            return true;
        }
    }
    path.pop_back();
    return false;
}

inline std::vector<ReadingPlace> ReadingPlaces(const QWidget& widget) {
    std::vector<const QWidget*> holders;
    for (const QWidget* at = &widget; at != nullptr;
         at = at->isWindow() ? nullptr : at->parentWidget()) {
        holders.insert(holders.begin(), at);
    }
    std::vector<ReadingPlace> places;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        places.push_back({holders[i], GlobalRect(*holders[i])});
        std::vector<QLayout*> path;
        if (i + 1 < holders.size() && holders[i]->layout() != nullptr &&
            LayoutPath(*holders[i]->layout(), *holders[i + 1], path)) {
            for (QLayout* layout : path) {
                const QRect at = layout->geometry();
                places.push_back({layout, QRect(holders[i]->mapToGlobal(at.topLeft()), at.size())});
            }
        }
    }
    return places;
}

// Whether a is read before b: rows from the top, left to right in a row. Controls in different
// groups (group boxes, panes, the rows and columns of a layout) are read in the order of their
// groups, each group whole.
inline bool ReadBefore(const QWidget& a, const QWidget& b) {
    const std::vector<ReadingPlace> inA = ReadingPlaces(a);
    const std::vector<ReadingPlace> inB = ReadingPlaces(b);
    std::size_t i = 0;
    while (i + 1 < inA.size() && i + 1 < inB.size() && inA[i].holder == inB[i].holder) {
        ++i;
    }
    const QRect ra = inA[i].rect;
    const QRect rb = inB[i].rect;
    if (InOneRow(ra, rb)) {
        return ra.left() < rb.left() || (ra.left() == rb.left() && ra.top() < rb.top());
    }
    return ra.top() < rb.top();
}

// The steps of the Tab order that go against the reading order, starting from the control read
// first; Tab from the last control back to the first is the one step back expected.
inline std::vector<std::string> StepsAgainstReading(QWidget& window) {
    std::vector<QWidget*> chain = TabChain(window);
    std::vector<std::string> wrong;
    if (chain.size() < 2) {
        return wrong;
    }
    const auto first = std::min_element(chain.begin(), chain.end(),
                                        [](QWidget* a, QWidget* b) { return ReadBefore(*a, *b); });
    std::rotate(chain.begin(), first, chain.end());
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (!ReadBefore(*chain[i], *chain[i + 1])) {
            const QRect a = GlobalRect(*chain[i]);
            const QRect b = GlobalRect(*chain[i + 1]);
            wrong.push_back(Describe(*chain[i]) + " at " + std::to_string(a.x()) + "," +
                            std::to_string(a.y()) + " then " + Describe(*chain[i + 1]) + " at " +
                            std::to_string(b.x()) + "," + std::to_string(b.y()));
        }
    }
    return wrong;
}

// The widget and a margin around it, where a focus frame is drawn, as the window shows it.
inline QImage Surroundings(QWidget& widget) {
    QWidget& window = *widget.window();
    const QRect place =
        QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()).adjusted(-3, -3, 3, 3) &
        window.rect();
    return window.grab(place).toImage();
}

// Whether the widget looks different with the focus than with the focus on another control of
// its window (or on none, when it is the only one), in a window the learner has walked by keys:
// styles draw focus frames only then.
inline bool ShowsItsFocus(QWidget& widget, QWidget* elsewhere) {
    widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget.setFocus(Qt::TabFocusReason);
    Settle();
    if (!widget.hasFocus()) {
        return false;
    }
    const QImage focused = Surroundings(widget);
    if (elsewhere != nullptr) {
        elsewhere->setFocus(Qt::TabFocusReason);
    } else {
        widget.clearFocus();
    }
    Settle();
    const QImage unfocused = Surroundings(widget);
    return focused != unfocused;
}
