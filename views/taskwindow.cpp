/*
 * Shows an opened task and the outcome of checking it. ShowTask keeps a pointer to the caller's
 * task and lists its visible cases; ShowChecking drops old results; ShowResults stores new ones
 * and fills the table. All views of a case go through ShowCase, which sets the rooms, the marks
 * and the hint from the task and the stored results. Table rows and case indexes differ once a
 * case is hidden: listed_ maps a row to its index, while results_ and caseInView_ use indexes
 * among all cases. The task must outlive its use here.
 */
#include "views/taskwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "base/textcodec.h"
#include "check/roomcompare.h"
#include "editor/textzoom.h"
#include "lang/runerrors.h"
#include "views/goalview.h"

namespace {

// The values are the ids by which strings are looked up in the resources, so they must agree with
// the string table. The notes give the arguments each text expects, in order.
enum TaskText : int {
    kTaskCaptionText = 360,
    kTaskTitleText = 361,    // %1 the title
    kGoalCaptionText = 362,  // %1 the case
    kCaseColumnText = 367,
    kResultColumnText = 368,
    kPassedText = 369,
    kRoomDiffersText = 370,   // %1 the differences
    kRunErrorText = 371,      // %1 the message
    kRunErrorAtText = 372,    // %1 line, %2 column, %3 the message
    kTooManyStepsText = 373,  // %1 the limit
    kTooLongText = 374,       // %1 the time limit in ms
    kNotRunnableText = 375,   // %1 why
    kCheckingText = 376,
    kScoreText = 377,          // %1 points passed, %2 all points
    kTooManyWordsText = 455,   // %1 the word limit
    kCommandOfAllText = 380,   // %1 the command
    kCommandOfCaseText = 381,  // %1 the case, %2 its command
    kStartCaptionText = 382,   // %1 the case
    kLoadStartText = 383,
    kLoadStartAboutText = 384,
    kUndefinedText = 386,    // %1 the word
    kUndefinedAtText = 387,  // %1 line, %2 column, %3 the word
    kCaseTableName = 630,
    kHintText = 777,          // %1 the teacher's hint
    kHiddenPassedText = 778,  // %1 hidden cases passed, %2 all hidden cases
    kWithinParText = 779,     // %1 the word of a pass, %2 operations used, %3 the par
    kHintName = 780,
};

QString Text(int id) {
    return resources().String(id);
}

// A room of the case in view under its caption.
QVBoxLayout* RoomColumn(QLabel* caption, GoalView* view) {
    // The view has stretch 1 and the caption none, so spare height goes to the room.
    auto* column = new QVBoxLayout;
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addWidget(view, 1);
    return column;
}

}  // namespace

// No task is held yet: task_ is null and caseInView_ is -1 until ShowTask, and the methods that
// need a task test for that.
TaskWindow::TaskWindow(QWidget* parent, std::function<void(int caseIndex)> loadStartRoom)
    : QWidget(parent, Qt::Tool), loadStartRoom_(std::move(loadStartRoom)) {
    setWindowTitle(Text(kTaskCaptionText));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setWordWrap(true);
    // The label's font is copied, changed and set again, which keeps its family and size.
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    command_ = new QLabel(this);
    command_->setWordWrap(true);
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    startCaption_ = new QLabel(this);
    start_ = new GoalView(this);
    goalCaption_ = new QLabel(this);
    goal_ = new GoalView(this);
    auto* rooms = new QHBoxLayout;
    rooms->addLayout(RoomColumn(startCaption_, start_), 1);
    rooms->addLayout(RoomColumn(goalCaption_, goal_), 1);
    loadStart_ = new QPushButton(Text(kLoadStartText), this);
    loadStart_->setObjectName(QStringLiteral("loadStartRoom"));
    // The ampersand marks the shortcut key in the button's text and has no place in a spoken name.
    loadStart_->setAccessibleName(QString(Text(kLoadStartText)).remove(u'&'));
    loadStart_->setAccessibleDescription(Text(kLoadStartAboutText));
    loadStart_->setToolTip(Text(kLoadStartAboutText));
    connect(loadStart_, &QPushButton::clicked, this, [this] {
        // The callback gets the case's index among all cases, not the table row. Nothing is loaded
        // when no case is in view, as in a task with hidden cases only.
        if (task_ != nullptr && caseInView_ >= 0 && loadStartRoom_) {
            loadStartRoom_(caseInView_);
        }
    });
    table_ = new QTableWidget(0, 2, this);
    table_->setHorizontalHeaderLabels({Text(kCaseColumnText), Text(kResultColumnText)});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(true);
    table_->setAccessibleName(Text(kCaseTableName));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("caseHint"));
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    hint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hint_->setAccessibleName(Text(kHintName));
    hint_->hide();
    hidden_ = new QLabel(this);
    hidden_->setObjectName(QStringLiteral("hiddenCases"));
    hidden_->hide();
    status_ = new QLabel(this);
    layout->addWidget(title_);
    layout->addWidget(command_);
    layout->addLayout(rooms, 1);
    // Below the case list it acts on, so that Tab reaches them in the order they are read.
    layout->addWidget(table_);
    layout->addWidget(hint_);
    layout->addWidget(hidden_);
    layout->addWidget(loadStart_, 0, Qt::AlignLeft);
    layout->addWidget(status_);
    // Mouse and keyboard both arrive here, as does setCurrentCell in ShowResults. The signal also
    // carries the column and the previous cell, of which the slot takes none. A row of -1, sent
    // when no cell is current, is turned away by ShowCase.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowCase(row); });
    setTabOrder(table_, loadStart_);
    resize(440, 560);
    new TextZoom(*this, {title_, command_, table_, hint_, hidden_, status_});
}

// Stores the address of the task, not a copy. Its cases must stay alive and in the same order
// while the window shows them, since listed_ and results_ refer to them by index.
void TaskWindow::ShowTask(const Task& task) {
    task_ = &task;
    results_.clear();
    listed_.clear();
    // With cases 0 and 2 visible and case 1 hidden, listed_ becomes {0, 2}: row 1 of the table is
    // case 2.
    for (std::size_t c = 0; c < task.cases.size(); ++c) {
        if (!task.cases[c].hidden) {
            listed_.push_back(static_cast<int>(c));
        }
    }
    title_->setText(Text(kTaskTitleText).arg(task.title));
    // listed_ is complete before this, because removing rows can move the current cell and so call
    // ShowCase, which reads it.
    table_->setRowCount(static_cast<int>(listed_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const TaskCase& taskCase = task.cases[static_cast<std::size_t>(listed_[row])];
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(taskCase.name)));
        // The result cell gets an item at once, so that ShowChecking, ShowResults and ResultTexts
        // can use it without testing for null.
        table_->setItem(row, 1, new QTableWidgetItem());
    }
    status_->clear();
    hint_->hide();
    hidden_->hide();
    // A task of hidden cases only has no room to show, and an earlier task's must not stay.
    for (QWidget* part :
         std::initializer_list<QWidget*>{startCaption_, start_, goalCaption_, goal_, loadStart_}) {
        part->setVisible(!listed_.empty());
    }
    // ShowCase returns early for the case already in view, and the new task's first case may have
    // the same index as the old task's. Resetting to -1 forces the redraw. When no case is listed,
    // ShowCase(0) does nothing and the value stays -1.
    caseInView_ = -1;
    ShowCase(0);
}

void TaskWindow::ShowChecking() {
    // With the stored results gone, choosing another case during the check shows its rooms without
    // marks or hint. The case in view stays the same.
    results_.clear();
    for (int row = 0; row < table_->rowCount(); ++row) {
        table_->item(row, 1)->setText({});
        table_->item(row, 1)->setToolTip({});
    }
    // The marks came from the results just dropped.
    goal_->MarkCells({});
    hint_->hide();
    hidden_->hide();
    status_->setText(Text(kCheckingText));
}

void TaskWindow::ShowResults(const std::vector<CaseResult>& results, const RunTexts& texts) {
    // Results are matched to cases by position, hidden ones included, so a list of another length
    // cannot belong to this task.
    if (task_ == nullptr || results.size() != task_->cases.size()) {
        return;
    }
    // Both are kept as copies: ShowCase reads the results again whenever another case is chosen,
    // and ResultText needs the texts in the loop below.
    results_ = results;
    texts_ = texts;
    // Up to a million a case: an int would overflow after a few thousand cases.
    // The score counts the hidden cases too, as the teacher's table does.
    std::int64_t passed = 0;
    // For weights 3, 2 and 5, where the 2 is hidden and the 5 fails, passed is 5 and total is 10,
    // and the hidden line counts 1 of 1.
    std::int64_t total = 0;
    int hiddenCases = 0;
    int hiddenPassed = 0;
    for (std::size_t c = 0; c < results.size(); ++c) {
        const TaskCase& taskCase = task_->cases[c];
        const bool pass = results[c].outcome == CaseOutcome::Passed;
        total += taskCase.weight;
        passed += pass ? taskCase.weight : 0;
        // The flags are added as 0 or 1.
        hiddenCases += taskCase.hidden;
        hiddenPassed += taskCase.hidden && pass;
    }
    // Holds a table row, not a case index. With listed_ {0, 2} and case 2 failing, it becomes 1. A
    // hidden case that fails is not in the list and cannot be chosen.
    int firstFailed = -1;
    for (int row = 0; row < static_cast<int>(listed_.size()); ++row) {
        const std::size_t c = static_cast<std::size_t>(listed_[static_cast<std::size_t>(row)]);
        QTableWidgetItem* item = table_->item(row, 1);
        item->setText(ResultText(results[c], task_->cases[c]));
        item->setToolTip(item->text());
        if (results[c].outcome != CaseOutcome::Passed && firstFailed < 0) {
            firstFailed = row;
        }
    }
    // Row heights depend on the wrapped result texts, so this follows the loop that sets them.
    table_->resizeRowsToContents();
    hidden_->setText(Text(kHiddenPassedText).arg(hiddenPassed).arg(hiddenCases));
    hidden_->setVisible(hiddenCases > 0);
    status_->setText(Text(kScoreText).arg(passed).arg(total));
    // The case may be in view already, from before the check; clearing the index makes ShowCase
    // draw it again with its marks and hint.
    caseInView_ = -1;
    const int row = firstFailed >= 0 ? firstFailed : 0;
    // If this moves the current cell, the signal has already called ShowCase and the direct call
    // returns early. If the row was current before, no signal comes and the direct call does the
    // work.
    table_->setCurrentCell(row, 0);
    ShowCase(row);
}

// Ignores a row outside the list and the case already in view. A caller that needs the same case
// drawn again, because its results changed, has to set caseInView_ to -1 first.
void TaskWindow::ShowCase(int row) {
    if (task_ == nullptr || row < 0 || row >= static_cast<int>(listed_.size()) ||
        listed_[static_cast<std::size_t>(row)] == caseInView_) {
        return;
    }
    const int index = listed_[static_cast<std::size_t>(row)];
    caseInView_ = index;
    const TaskCase& taskCase = task_->cases[static_cast<std::size_t>(index)];
    const QString name = QString::fromUtf8(taskCase.name);
    const QString command = DecodeForWidget(taskCase.command).text;
    // A hidden case's command is as much its own as its room.
    const bool oneCommand = std::all_of(listed_.begin(), listed_.end(), [&](int other) {
        return task_->cases[static_cast<std::size_t>(other)].command == taskCase.command;
    });
    // If the listed cases share one command, the text is the same whichever is in view. If one of
    // them differs, the text names the case beside its command.
    command_->setText(oneCommand ? Text(kCommandOfAllText).arg(command)
                                 : Text(kCommandOfCaseText).arg(name, command));
    startCaption_->setText(Text(kStartCaptionText).arg(name));
    start_->setAccessibleName(startCaption_->text());
    start_->SetRoom(taskCase.room);
    goalCaption_->setText(Text(kGoalCaptionText).arg(name));
    goal_->setAccessibleName(goalCaption_->text());
    goal_->SetRoom(taskCase.expected);
    // Before a check results_ is empty, so the index test fails and no marks are set. Marks are
    // made for a room that differs and for no other outcome, comparing the final room with the
    // goal by the case's own compare setting. They follow SetRoom because they belong to the goal
    // now shown.
    if (static_cast<std::size_t>(index) < results_.size() &&
        results_[static_cast<std::size_t>(index)].outcome == CaseOutcome::RoomDiffers) {
        goal_->MarkCells(DifferingCells(results_[static_cast<std::size_t>(index)].finalRoom,
                                        goal_->Graphics(), taskCase.compare));
    }
    // Comes last because it reads caseInView_, set above.
    ShowHint();
}

void TaskWindow::ShowHint() {
    const std::size_t c = static_cast<std::size_t>(caseInView_);
    // The sign is tested first: -1 turned into std::size_t is a huge number, not an index. Before
    // a check c is not below the empty list's size, so the hint stays away until the case has
    // failed.
    const bool failed =
        caseInView_ >= 0 && c < results_.size() && results_[c].outcome != CaseOutcome::Passed;
    const QString hint = failed ? task_->cases[c].hint : QString();
    // The teacher's words as they wrote them: plain text, never markup.
    hint_->setText(hint.isEmpty() ? QString() : Text(kHintText).arg(hint));
    hint_->setVisible(!hint.isEmpty());
}

QString TaskWindow::HintText() const {
    return hint_->text();
}

QString TaskWindow::HiddenText() const {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the window is closed, and the text would then seem to be missing.
    return hidden_->isHidden() ? QString() : hidden_->text();
}

QStringList TaskWindow::ResultTexts() const {
    QStringList texts;
    for (int row = 0; row < table_->rowCount(); ++row) {
        // Each listed case gives one entry, which is an empty string until there is a result.
        texts << table_->item(row, 1)->text();
    }
    return texts;
}

QString TaskWindow::TitleText() const {
    return title_->text();
}

QString TaskWindow::CommandText() const {
    return command_->text();
}

// Turns one result into the learner's text, using the keywords and encoding stored by ShowResults;
// texts_ must therefore be set before this is called.
QString TaskWindow::ResultText(const CaseResult& result, const TaskCase& taskCase) const {
    switch (result.outcome) {
        case CaseOutcome::Passed:
            // The par is dereferenced below, which relies on WithinPar being true just for a case
            // that has one.
            if (WithinPar(taskCase, result)) {
                return Text(kWithinParText)
                    .arg(Text(kPassedText))
                    .arg(result.operations)
                    .arg(*taskCase.par);
            }
            return Text(kPassedText);
        case CaseOutcome::RoomDiffers:
            // Several differences are told in one line, as in "first; second".
            return Text(kRoomDiffersText).arg(result.details.join(QStringLiteral("; ")));
        case CaseOutcome::RunError: {
            // The word itself tells the learner which command is still to be written.
            if (result.errorCode == kErrorUndefinedWord && !result.undefinedWord.empty()) {
                // The word is held as bytes of the program, so it is decoded with the encoding of
                // that run.
                const QString word = DecodeAs(result.undefinedWord, texts_.encoding);
                // Line and column are told when the place is known and lies outside the command.
                // For an error in the command itself the text names the word alone.
                if (result.errorPlace && !result.errorInCommand) {
                    return Text(kUndefinedAtText)
                        .arg(result.errorPlace->line)
                        .arg(result.errorPlace->column)
                        .arg(word);
                }
                return Text(kUndefinedText).arg(word);
            }
            // Other errors, and an undefined word whose name is not known, are told by their code,
            // with the same rule for the place.
            const QString message = RunErrorMessage(result.errorCode, texts_.keywords);
            if (result.errorPlace && !result.errorInCommand) {
                return Text(kRunErrorAtText)
                    .arg(result.errorPlace->line)
                    .arg(result.errorPlace->column)
                    .arg(message);
            }
            return Text(kRunErrorText).arg(message);
        }
        case CaseOutcome::StoppedBySteps:
            // The limit is optional, so value_or keeps this from reading an absent one.
            return Text(kTooManyStepsText).arg(taskCase.maxSteps.value_or(0));
        case CaseOutcome::StoppedByWords:
            return Text(kTooManyWordsText).arg(taskCase.maxWords);
        case CaseOutcome::StoppedByTime:
            return Text(kTooLongText).arg(taskCase.timeLimitMs);
        case CaseOutcome::FileError:
            return Text(kNotRunnableText).arg(result.details.join(QStringLiteral("; ")));
    }
    // Reached when the outcome matches none of the cases above; the result cell is then empty.
    return {};
}

void TaskWindow::SetViewRotation(int quarterTurns) {
    // Both views get the same turn, so that start and goal can still be compared side by side.
    start_->SetViewRotation(quarterTurns);
    goal_->SetViewRotation(quarterTurns);
}
