#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "check/caserun.h"
#include "check/taskfile.h"

class GoalView;
class QLabel;
class QPushButton;
class QTableWidget;

// The open task beside the main window: its title, the command its cases run, the start and the
// goal room of the case in view with a button that loads the start room into the main window, and
// the results of the last check in the learner's words, with the teacher's hint under a case that
// failed. Hidden cases are never listed or shown: after a check one line says how many of them
// passed. A tool window of its own, so the main window's pixel layout stays as it is.
class TaskWindow : public QWidget {
  public:
    // loadStartRoom: the learner asked for the start room of this case in the main window.
    TaskWindow(QWidget* parent, std::function<void(int caseIndex)> loadStartRoom);

    // Shows a newly opened task: its title and the rooms of its first case; no results.
    void ShowTask(const Task& task);
    void ShowChecking();
    // The run errors are told with the keywords and the words as the program ran with them.
    void ShowResults(const std::vector<CaseResult>& results, const RunTexts& texts);

    // The result text of each case listed, in case order; empty before a check.
    QStringList ResultTexts() const;
    // The teacher's hint for the case in view when it failed; empty otherwise.
    QString HintText() const;
    // How many hidden cases passed, after a check of a task that has any; empty otherwise.
    QString HiddenText() const;
    QString TitleText() const;
    // What the cases run, as the window tells it for the case in view.
    QString CommandText() const;
    // Both rooms are seen as the main window's view is turned.
    void SetViewRotation(int quarterTurns);
    GoalView& Start() { return *start_; }
    GoalView& Goal() { return *goal_; }
    QPushButton* LoadStartButton() const { return loadStart_; }
    // The case whose goal is in view, as its index among all the task's cases.
    int CaseInView() const { return caseInView_; }
    // Shows the case of a row of the table.
    void ShowCase(int row);

  private:
    QString ResultText(const CaseResult& result, const TaskCase& taskCase) const;

    void ShowHint();

    const Task* task_ = nullptr;
    std::vector<int> listed_;  // the index of each row's case: the cases that are not hidden
    std::function<void(int)> loadStartRoom_;
    std::vector<CaseResult> results_;
    RunTexts texts_;
    int caseInView_ = -1;
    QLabel* title_ = nullptr;
    QLabel* command_ = nullptr;
    QLabel* startCaption_ = nullptr;
    GoalView* start_ = nullptr;
    QLabel* goalCaption_ = nullptr;
    GoalView* goal_ = nullptr;
    QPushButton* loadStart_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* hidden_ = nullptr;
    QLabel* status_ = nullptr;
};
