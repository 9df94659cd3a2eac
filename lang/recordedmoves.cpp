/*
 * Collapses equal neighbouring moves into counted runs and writes the runs out as command text.
 */
#include "lang/recordedmoves.h"

#include <QStringList>

void RecordedMoves::Add(const Move& move) {
    // Only the last run is compared, so the order of the moves is kept: A, A, B, A become runs of
    // 2, 1 and 1.
    if (!runs_.empty() && runs_.back().move == move) {
        ++runs_.back().count;
        return;
    }
    runs_.push_back({move, 1});
}

QString RecordedMoves::Text(const std::array<QString, kKeywordCount>& spellings) const {
    const auto spelling = [&](int keyword) { return spellings[static_cast<std::size_t>(keyword)]; };
    QStringList words;
    for (const Run& run : runs_) {
        const QString word = run.move.keyword >= 0 ? spelling(run.move.keyword) : run.move.word;
        if (run.count == 1) {
            words.append(word);
        } else {
            words.append({spelling(kRepeat), QString::number(run.count), spelling(kTimes), word,
                          spelling(kEndRepeat)});
        }
    }
    return words.join(u' ');
}
