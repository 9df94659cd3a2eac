#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "run/recordedrun.h"

class ProgramHighlighter;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

// A text as the run view shows it, one '\n' for each line end, with the character at which each
// of its bytes starts (one entry more for the end).
struct FollowedText {
    std::string_view bytes;
    QString text;
    std::vector<int> charAt;
};
FollowedText FollowText(std::string_view bytes);

// The run view: the program and the command line of the current run, read-only, with the word
// Robik carries out highlighted, and the speed choices. It follows every word while the run
// waits after each one and at most kMaxUpdatesPerSecond times a second otherwise.
class CRunView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxUpdatesPerSecond = 30;

    struct Hooks {
        // The index of the choice in kSpeedChoices.
        std::function<void(int choice)> chooseSpeed;
        std::function<void()> step;
        // The view was closed by its own close box.
        std::function<void()> closed;
    };

    CRunView(QWidget* parent, Hooks hooks);

    // A run begins on these texts, which stay unchanged until EndRun.
    void StartRun(std::string_view programText, std::string_view commandText);
    // The word the run has reached; immediate shows it now, otherwise within a frame.
    void Follow(const char* word, bool immediate);
    // The run has ended: no word is marked and the texts are no longer read.
    void EndRun();

    // The radio mark of the choice in force (its index in kSpeedChoices); none for nullopt.
    void ShowSpeed(std::optional<int> choice);

    // The timeline of the last run under the texts: its positions from first to last, the one
    // the room shows, whether the room shows a past state (open) and whether that may be kept.
    struct Timeline {
        bool enabled = false;   // there is a run to replay, and none goes on
        bool runGoing = false;  // a run goes on and does not wait in step mode
        int first = 0;
        int last = 0;
        int position = 0;
        bool open = false;
        bool canKeep = false;
    };
    void ShowTimeline(const Timeline& timeline);
    // A replay shows these texts (the recorded run's, which stay unchanged until EndReplay or the
    // next StartRun) and marks the word at `offset` of the program or of the command line; no
    // word clears the mark.
    void ShowReplay(std::string_view programText, std::string_view commandText);
    void MarkReplayWord(std::optional<RecordedRun::Word> word);
    void EndReplay();

    // The highlighted word (empty when none) and where: true in the program text, false in the
    // command line.
    QString HighlightedWord() const { return highlightedWord_; }
    bool HighlightInProgram() const { return highlightInProgram_; }

  signals:
    // Every highlight the view shows, in order.
    void highlighted(const QString& word, bool inProgram);
    // The learner moved the timeline to `position`, asked to keep the shown room, or to leave.
    void timelineMoved(int position);
    void keepAsked();
    void leaveAsked();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowPending();
    void Highlight(QPlainTextEdit& edit, const FollowedText& text, std::size_t offset);
    void SetTexts(std::string_view programText, std::string_view commandText);
    void ClearMarks();

    Hooks hooks_;
    QPlainTextEdit* program_;
    QPlainTextEdit* command_;
    QButtonGroup* speeds_;
    QPushButton* stepButton_;
    QSlider* timeline_;
    QLabel* timelinePlace_;
    QLabel* timelineNote_;
    QPushButton* keepButton_;
    QPushButton* leaveButton_;
    bool replaying_ = false;
    ProgramHighlighter* programColours_ = nullptr;
    ProgramHighlighter* commandColours_ = nullptr;
    FollowedText programText_;
    FollowedText commandText_;
    bool running_ = false;
    const char* pending_ = nullptr;
    QElapsedTimer sinceShown_;
    QTimer frame_;
    QString highlightedWord_;
    bool highlightInProgram_ = false;
};
