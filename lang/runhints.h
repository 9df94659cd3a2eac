#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "lang/keywords.h"

// Where a run error was found, as the run-error dialog's hint needs it.
struct RunErrorScene {
    int code = 0;
    // Into programText (its terminator included) or commandText; null when the error has none.
    const char* position = nullptr;
    std::string_view programText;
    std::string_view commandText;
    // The command text is the own command of a letter key pressed in direct mode ("_Q_").
    bool letterKey = false;
};

// How to mend a run error, from the current resources with the keyword spellings in force; for
// an undefined word also the closest keyword or defined name, when one is close. Lines are
// separated by '\n'; empty for a code that is not a run error.
QString RunErrorHint(const RunErrorScene& scene, const KeywordTable& keywords);

// A name the learner probably meant instead of an undefined word.
struct NameSuggestion {
    QString name;
    // The two differ only in the case of letters beyond A-Z, which names do not fold.
    bool onlyAccentCase = false;
};

// The keyword in force or the name defined in the program closest to word, when it is a few
// edits away (A-Z without regard to case); an English keyword given while another language is in
// force suggests its spelling there. All bytes are in the run's encoding.
std::optional<NameSuggestion> SuggestName(std::string_view word, std::string_view programText,
                                          const KeywordTable& keywords);
