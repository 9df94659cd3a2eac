#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "base/appsettings.h"
#include "check/taskfile.h"

class QPainter;

// What a task card holds, where it was painted: the tests read it, and the printer gets the same.
struct TaskCardLayout {
    struct Text {
        QRect rect;
        QString text;
    };
    struct Case {
        int caseIndex = 0;  // among all the task's cases
        Text label;
        Text startCaption;
        QRect start;  // the start room's picture
        Text goalCaption;
        QRect goal;  // the expected room's picture
    };
    Text title;
    Text command;
    std::vector<Case> cases;     // the cases that are not hidden, in their order
    std::optional<Text> hidden;  // how many hidden cases there are, when there are any
};

// A page for the learner: the task's title, the command its cases run, and each case that is not
// hidden with its start room and goal side by side, as large as `page` allows, in the interface's
// language. Each room is painted by a component of its own reading a copy of `settings`.
TaskCardLayout PaintTaskCard(QPainter& painter, const QRect& page, const Task& task,
                             const AppSettings& settings);
