#include "window/recorder.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The line's text with one blank before the words that follow it.
QString Before(const QString& line) {
    const QString trimmed = line.trimmed().isEmpty() ? QString() : line;
    return trimmed.isEmpty() || trimmed.back().isSpace() ? trimmed : trimmed + u' ';
}

}  // namespace

void Recorder::SetOn(bool on) {
    on_ = on;
    moves_.Clear();
    written_ = line_.currentText();
    before_ = Before(written_);
}

void Recorder::Record(const RecordedMoves::Move& move) {
    if (!on_) {
        return;
    }
    // The learner changed the line (or Do it took it): the moves go on after the new text.
    if (line_.currentText() != written_) {
        moves_.Clear();
        before_ = Before(line_.currentText());
    }
    moves_.Add(move);
    written_ = before_ + moves_.Text(spellings_());
    line_.setEditText(written_);
    if (QLineEdit* edit = line_.lineEdit()) {
        edit->setCursorPosition(static_cast<int>(written_.size()));
    }
}
