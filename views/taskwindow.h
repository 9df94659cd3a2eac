#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "check/caserun.h"
#include "check/taskfile.h"

class GoalView;
class QLabel;
class QTableWidget;

// The open task beside the main window: its title, the goal room of the case in view, and the
// results of the last check in the learner's words. A tool window of its own, so the main
// window's pixel layout stays as it is.
class TaskWindow : public QWidget {
  public:
    explicit TaskWindow(QWidget* parent);

    // Shows a newly opened task: its title and the goal of its first case; no results.
    void ShowTask(const Task& task);
    void ShowChecking();
    // The run errors are told with the keywords the program ran with.
    void ShowResults(const std::vector<CaseResult>& results, const KeywordTable& keywords);

    // The result text of each case, in case order; empty before a check.
    QStringList ResultTexts() const;
    QString TitleText() const;
    GoalView& Goal() { return *goal_; }
    // The case whose goal is in view.
    int CaseInView() const { return caseInView_; }
    void ShowCase(int index);

  private:
    QString ResultText(const CaseResult& result, const TaskCase& taskCase) const;

    const Task* task_ = nullptr;
    std::vector<CaseResult> results_;
    KeywordTable keywords_;
    int caseInView_ = -1;
    QLabel* title_ = nullptr;
    QLabel* goalCaption_ = nullptr;
    GoalView* goal_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* status_ = nullptr;
};
