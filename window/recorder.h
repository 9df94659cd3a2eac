#pragma once

#include <QString>
#include <array>
#include <functional>

#include "lang/keywords.h"
#include "lang/recordedmoves.h"

class QComboBox;

// The recording mode: while it is on, each move of direct control is written into the command
// line as its command, after what the line held when recording began or when the learner last
// changed it, so Do it makes the same moves again.
class Recorder {
  public:
    // spellings: the keyword spellings in force as the command line shows them.
    Recorder(QComboBox& line, std::function<std::array<QString, kKeywordCount>()> spellings)
        : line_(line), spellings_(std::move(spellings)) {}

    void SetOn(bool on);
    bool On() const { return on_; }

    // A move that direct control made (nothing happens while recording is off).
    void Record(const RecordedMoves::Move& move);

  private:
    QComboBox& line_;
    std::function<std::array<QString, kKeywordCount>()> spellings_;
    bool on_ = false;
    QString before_;   // the line's own text, the recorded words come after it
    QString written_;  // what the recorder last put into the line
    RecordedMoves moves_;
};
