/*
 * Fills and drives a tool window with read-only copies of a program and a command line, in which
 * one word at a time is marked. SetTexts turns the caller's bytes into FollowedText; a word then
 * arrives as a pointer through Follow or as an offset through MarkReplayWord, and both end in
 * Highlight, which maps bytes to shown characters. Follow keeps the newest pointer in pending_,
 * and frame_ limits how often ShowPending shows it. The bytes are borrowed: StartRun or ShowReplay
 * must come before any marking, and EndRun or EndReplay lets them go.
 */
#include "views/runview.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "base/textcodec.h"
#include "editor/editordlg.h"
#include "editor/programhighlighter.h"
#include "editor/textzoom.h"
#include "lang/keywords.h"
#include "views/speedchoices.h"

namespace {

constexpr int kFrameMs = 1000 / CRunView::kMaxUpdatesPerSecond;
constexpr int kTitle = 300;
constexpr int kProgramCaption = 301;
constexpr int kCommandCaption = 302;
constexpr int kSpeedCaption = 309;
constexpr int kStepButton = 315;
constexpr int kTimelineCaption = 660;
constexpr int kTimelinePlace = 661;
constexpr int kKeepButton = 662;
constexpr int kLeaveButton = 663;
constexpr int kNothingToReplay = 664;
constexpr int kTimelineDescription = 665;
constexpr int kReplayAfterTheRun = 666;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// True when `position` lies in `text` from its first byte up to and including its end.
bool PointsInto(const char* position, std::string_view text) {
    if (position == nullptr || text.data() == nullptr) {
        return false;
    }
    // The built-in <= is unspecified for pointers into different arrays, and command words are
    // tested against the program text first; std::less_equal gives a total order.
    const std::less_equal<const char*> notAfter;
    return notAfter(text.data(), position) && notAfter(position, text.data() + text.size());
}

QPlainTextEdit* MakeTextBox(QWidget* parent, const QString& name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The program editor's font, so the learner sees the program as it was written.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    font.setStyleStrategy(QFont::PreferNoShaping);
    edit->setFont(font);
    // The distance is in pixels, so it is measured from the font just chosen: a space 9 pixels
    // wide puts a tab stop every 72.
    edit->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * 8);
    return edit;
}

}  // namespace

// One encoding is chosen for the whole text, so charAt and the decoded lines agree. With "a\r\nb",
// where the line end counts 2 bytes, i = 1 adds "a" and '\n', i moves on to 3, and i = 4 adds "b"
// and returns: the text is "a\nb".
FollowedText FollowText(std::string_view bytes) {
    const TextEncoding encoding =
        IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    FollowedText shown;
    shown.bytes = bytes;
    shown.charAt = ShownPositions(bytes, encoding);
    std::size_t lineStart = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t lineEnd = LineEndLength(bytes, i);
        if (lineEnd == 0 && i < bytes.size()) {
            continue;
        }
        const std::string_view line = bytes.substr(lineStart, i - lineStart);
        shown.text += DecodeAs(line, encoding);
        if (lineEnd == 0) {
            return shown;
        }
        shown.text += u'\n';
        // Stops on the line end's last byte; the loop's own ++i then reaches the next line.
        i += lineEnd - 1;
        lineStart = i + 1;
    }
}

CRunView::CRunView(QWidget* parent, Hooks hooks)
    : QWidget(parent, Qt::Tool), hooks_(std::move(hooks)) {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("runView"));
    setWindowTitle(res.String(kTitle));
    resize(520, 420);

    // The choices in two rows, so the view can be narrow enough to stand beside a small room.
    auto* speedRow = new QGridLayout;
    speedRow->addWidget(new QLabel(res.String(kSpeedCaption), this), 0, 0);
    speeds_ = new QButtonGroup(this);
    constexpr int kColumns = 3;
    int place = 0;
    for (const SpeedChoice& choice : kSpeedChoices) {
        auto* button = new QRadioButton(res.String(choice.label), this);
        button->setObjectName(QStringLiteral("speed%1").arg(place));
        // The button's id is its index in kSpeedChoices; ShowSpeed and the chooseSpeed hook both
        // depend on that.
        speeds_->addButton(button, place);
        // Column 0 belongs to the caption. Five choices in three columns fill row 0 and columns 1
        // and 2 of row 1; place is then 5, which puts the step button at row 1, column 3.
        speedRow->addWidget(button, place / kColumns, 1 + place % kColumns);
        ++place;
    }
    stepButton_ = new QPushButton(res.String(kStepButton), this);
    stepButton_->setObjectName(QStringLiteral("stepButton"));
    stepButton_->setFocusPolicy(Qt::NoFocus);
    speedRow->addWidget(stepButton_, place / kColumns, 1 + place % kColumns, 1, kColumns,
                        Qt::AlignLeft);
    speedRow->setColumnStretch(kColumns + 1, 1);

    program_ = MakeTextBox(this, QStringLiteral("programText"));
    command_ = MakeTextBox(this, QStringLiteral("commandText"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* programPart = new QWidget(splitter);
    auto* programLayout = new QVBoxLayout(programPart);
    programLayout->setContentsMargins(0, 0, 0, 0);
    programLayout->addWidget(new QLabel(res.String(kProgramCaption), programPart));
    program_->setAccessibleName(AccessibleText(res.String(kProgramCaption)));
    programLayout->addWidget(program_, 1);
    auto* commandPart = new QWidget(splitter);
    auto* commandLayout = new QVBoxLayout(commandPart);
    commandLayout->setContentsMargins(0, 0, 0, 0);
    commandLayout->addWidget(new QLabel(res.String(kCommandCaption), commandPart));
    command_->setAccessibleName(AccessibleText(res.String(kCommandCaption)));
    commandLayout->addWidget(command_, 1);
    splitter->addWidget(programPart);
    splitter->addWidget(commandPart);
    splitter->setSizes({300, 90});

    // The last run's timeline: the room follows the slider, the buttons end the replay.
    auto* timelineRow = new QHBoxLayout;
    auto* timelineCaption = new QLabel(res.String(kTimelineCaption), this);
    timeline_ = new QSlider(Qt::Horizontal, this);
    timeline_->setObjectName(QStringLiteral("timeline"));
    timeline_->setAccessibleName(AccessibleText(res.String(kTimelineCaption)));
    timeline_->setAccessibleDescription(res.String(kTimelineDescription));
    timeline_->setSingleStep(1);
    timelineCaption->setBuddy(timeline_);
    timelinePlace_ = new QLabel(this);
    timelinePlace_->setObjectName(QStringLiteral("timelinePlace"));
    keepButton_ = new QPushButton(res.String(kKeepButton), this);
    keepButton_->setObjectName(QStringLiteral("keepButton"));
    leaveButton_ = new QPushButton(res.String(kLeaveButton), this);
    leaveButton_->setObjectName(QStringLiteral("leaveButton"));
    timelineRow->addWidget(timelineCaption);
    timelineRow->addWidget(timeline_, 1);
    timelineRow->addWidget(timelinePlace_);
    // Why the timeline cannot move now, wrapped beside the buttons so that the view stays as
    // narrow as its other rows let it be.
    timelineNote_ = new QLabel(this);
    timelineNote_->setObjectName(QStringLiteral("timelineNote"));
    timelineNote_->setWordWrap(true);
    auto* replayButtons = new QHBoxLayout;
    replayButtons->addWidget(timelineNote_, 1);
    replayButtons->addStretch();
    replayButtons->addWidget(keepButton_);
    replayButtons->addWidget(leaveButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(speedRow);
    layout->addWidget(splitter, 1);
    layout->addLayout(timelineRow);
    layout->addLayout(replayButtons);
    ShowTimeline({});

    // The radio marks follow the window's choice, never a click by themselves.
    connect(speeds_, &QButtonGroup::idClicked, this, [this](int choice) {
        if (hooks_.chooseSpeed) {
            hooks_.chooseSpeed(choice);
        }
    });
    connect(stepButton_, &QPushButton::clicked, this, [this] {
        if (hooks_.step) {
            hooks_.step();
        }
    });
    connect(timeline_, &QSlider::valueChanged, this, &CRunView::timelineMoved);
    connect(keepButton_, &QPushButton::clicked, this, &CRunView::keepAsked);
    connect(leaveButton_, &QPushButton::clicked, this, &CRunView::leaveAsked);
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, &CRunView::ShowPending);
    new TextZoom(*this, {program_, command_});
}

// A replay is over here too, without EndReplay, since its texts are replaced.
void CRunView::StartRun(std::string_view programText, std::string_view commandText) {
    frame_.stop();
    pending_ = nullptr;
    replaying_ = false;
    SetTexts(programText, commandText);
    running_ = true;
    // An invalid timer makes the first Follow show its word at once.
    sinceShown_.invalidate();
}

void CRunView::SetTexts(std::string_view programText, std::string_view commandText) {
    programText_ = FollowText(programText);
    commandText_ = FollowText(commandText);
    // The editor's colouring with the spellings of this run.
    delete programColours_;
    // Both old highlighters go before new ones are attached, otherwise two would colour the same
    // document. On the first call the pointers are null and delete does nothing.
    delete commandColours_;
    const std::array<QString, kKeywordCount> spellings = ShownSpellings(keywordTable());
    programColours_ = new ProgramHighlighter(spellings, program_->document());
    commandColours_ = new ProgramHighlighter(spellings, command_->document());
    programColours_->SetOnDarkBackground(IsDarkTextBackground(program_->palette()));
    commandColours_->SetOnDarkBackground(IsDarkTextBackground(command_->palette()));
    program_->setPlainText(programText_.text);
    command_->setPlainText(commandText_.text);
}

// Emits no highlighted signal and leaves highlightInProgram_ as it was, so that flag should be
// read together with highlightedWord_.
void CRunView::ClearMarks() {
    program_->setExtraSelections({});
    command_->setExtraSelections({});
    highlightedWord_.clear();
}

void CRunView::EndRun() {
    frame_.stop();
    pending_ = nullptr;
    running_ = false;
    // Nothing is carried out any more: a mark would point at a word that no longer waits.
    ClearMarks();
    // The texts may change once the run is over; only the shown copies remain.
    if (!replaying_) {
        // The text and charAt stay, so the boxes keep their content. During a replay the views
        // belong to the recorded run, and EndReplay empties them.
        programText_.bytes = {};
        commandText_.bytes = {};
    }
}

void CRunView::ShowReplay(std::string_view programText, std::string_view commandText) {
    frame_.stop();
    pending_ = nullptr;
    replaying_ = true;
    SetTexts(programText, commandText);
    ClearMarks();
    // The view's keys go to the timeline: its arrows, Home and End move through the run.
    timeline_->setFocus(Qt::OtherFocusReason);
}

void CRunView::MarkReplayWord(std::optional<RecordedRun::Word> word) {
    if (!replaying_) {
        return;
    }
    const FollowedText& text = word && word->inProgram ? programText_ : commandText_;
    // An offset equal to the size clears the mark here, whereas ShowPending accepts a pointer to
    // the end.
    if (!word || word->offset >= text.bytes.size()) {
        ClearMarks();
        return;
    }
    QPlainTextEdit& edit = word->inProgram ? *program_ : *command_;
    Highlight(edit, text, word->offset);
    (word->inProgram ? command_ : program_)->setExtraSelections({});
    highlightInProgram_ = word->inProgram;
    emit highlighted(highlightedWord_, highlightInProgram_);
}

void CRunView::EndReplay() {
    if (!replaying_) {
        return;
    }
    replaying_ = false;
    ClearMarks();
    if (!running_) {
        // With a run still going the views stay, and its EndRun empties them, since replaying_ is
        // false by then.
        programText_.bytes = {};
        commandText_.bytes = {};
    }
}

void CRunView::ShowTimeline(const Timeline& timeline) {
    const ResourceSource& res = resources();
    {
        // Only the learner's moves are told; the window's own are already done.
        const QSignalBlocker quiet(timeline_);
        // The range comes before the value, because a slider clamps its value to the range in
        // force: with 0 to 0 a position of 40 would become 0.
        timeline_->setRange(timeline.first, std::max(timeline.first, timeline.last));
        timeline_->setValue(timeline.position);
        // A twentieth of the run for each page: 0 to 200 gives 10, while 0 to 12 would give 0 and
        // is raised to 1.
        timeline_->setPageStep(std::max(1, (timeline.last - timeline.first) / 20));
    }
    timeline_->setEnabled(timeline.enabled);
    timelinePlace_->setText(
        timeline.enabled ? res.String(kTimelinePlace).arg(timeline.position).arg(timeline.last)
                         : QString());
    timelineNote_->setText(
        timeline.enabled ? QString()
                         : res.String(timeline.runGoing ? kReplayAfterTheRun : kNothingToReplay));
    timelineNote_->setVisible(!timeline.enabled);
    keepButton_->setEnabled(timeline.open && timeline.canKeep);
    leaveButton_->setEnabled(timeline.open);
}

void CRunView::Follow(const char* word, bool immediate) {
    if (!running_) {
        return;
    }
    // Overwrites a word that still waits, so words that come faster than the frames are skipped
    // and the newest is shown.
    pending_ = word;
    if (immediate || !sinceShown_.isValid() || sinceShown_.elapsed() >= kFrameMs) {
        frame_.stop();
        ShowPending();
    } else if (!frame_.isActive()) {
        // Waits for the rest of the 33 ms frame: a word 10 ms after the last shown one starts a
        // timer of 23 ms, and one at 20 ms only replaces pending_.
        frame_.start(static_cast<int>(kFrameMs - sinceShown_.elapsed()));
    }
}

void CRunView::ShowPending() {
    const char* word = pending_;
    pending_ = nullptr;
    if (word == nullptr || !running_) {
        return;
    }
    if (PointsInto(word, programText_.bytes)) {
        Highlight(*program_, programText_,
                  static_cast<std::size_t>(word - programText_.bytes.data()));
        command_->setExtraSelections({});
        highlightInProgram_ = true;
    } else if (PointsInto(word, commandText_.bytes)) {
        Highlight(*command_, commandText_,
                  static_cast<std::size_t>(word - commandText_.bytes.data()));
        program_->setExtraSelections({});
        highlightInProgram_ = false;
    } else {
        // A pointer into neither text changes nothing: the old mark stays, no signal is sent and
        // sinceShown_ is not restarted.
        return;
    }
    sinceShown_.restart();
    emit highlighted(highlightedWord_, highlightInProgram_);
}

// The word runs from offset to the next separator, so an offset inside a word marks its tail
// alone. offset may be at most the size of the bytes; at the size, charAt's extra entry is used
// and the selection is empty.
void CRunView::Highlight(QPlainTextEdit& edit, const FollowedText& text, std::size_t offset) {
    std::size_t end = offset;
    while (end < text.bytes.size() && !IsSeparator(text.bytes[end])) {
        ++end;
    }
    // Bytes and characters part ways after an accented letter: in UTF-8 the word after "é " starts
    // at byte 3 but at character 2.
    const int first = text.charAt[offset];
    const int last = text.charAt[end];
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(edit.document());
    selection.cursor.setPosition(first);
    selection.cursor.setPosition(last, QTextCursor::KeepAnchor);
    selection.format.setBackground(QColor(255, 214, 102));
    selection.format.setForeground(Qt::black);
    edit.setExtraSelections({selection});
    highlightedWord_ = selection.cursor.selectedText();
    // The box's own cursor gets a position and no selection, because its selection colours would
    // cover the mark; it is moved so that the view scrolls to the word.
    QTextCursor caret(edit.document());
    caret.setPosition(first);
    edit.setTextCursor(caret);
    edit.ensureCursorVisible();
}

void CRunView::ShowSpeed(std::optional<int> choice) {
    // With no choice in force no button may stay checked, which an exclusive group refuses.
    speeds_->setExclusive(false);
    // setChecked does not raise idClicked, so this cannot call chooseSpeed in turn.
    for (QAbstractButton* button : speeds_->buttons()) {
        button->setChecked(choice && speeds_->id(button) == *choice);
    }
    speeds_->setExclusive(true);
    // nullopt ends the test before at() is reached, and at() throws for an index outside the list.
    // Index 4 is the one choice with step set.
    stepButton_->setEnabled(choice && kSpeedChoices.at(static_cast<std::size_t>(*choice)).step);
}

// A close() from code leads here as well, while hide() sends no close event and leaves the hook
// silent.
void CRunView::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (hooks_.closed) {
        hooks_.closed();
    }
}
