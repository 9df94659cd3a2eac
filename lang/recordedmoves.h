#pragma once

#include <QString>
#include <array>
#include <vector>

#include "lang/keywords.h"

// Moves of direct control recorded one after another, as the command text that does them again:
// each move is a keyword (STEP, LEFT, PUT, ...) or a key command's own word ("_A_"), and a move
// made several times in a row is written as REPEAT n TIMES move *REPEAT.
class RecordedMoves {
  public:
    struct Move {
        int keyword = -1;  // a KeywordIndex, or -1 for `word`
        QString word;
        friend bool operator==(const Move&, const Move&) = default;
    };

    void Add(const Move& move);
    void Clear() { runs_.clear(); }
    bool Empty() const { return runs_.empty(); }

    // The words separated by single blanks, in the spellings given.
    QString Text(const std::array<QString, kKeywordCount>& spellings) const;

  private:
    struct Run {
        Move move;
        int count = 0;
    };
    std::vector<Run> runs_;
};
