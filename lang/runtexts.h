#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/textcodec.h"
#include "lang/keywords.h"

// The bytes of one run in one encoding, so that a spelling of the language file, the same word
// in the program and the same word typed in the command line are the same bytes.
struct RunTexts {
    TextEncoding encoding = TextEncoding::Utf8;
    // The interpreter starts here: a byte-order mark is no part of the first word.
    std::size_t programStart = 0;
    // The keyword table in `encoding`.
    KeywordTable keywords;
};

// The encoding of a run: the program's own when it holds any byte beyond ASCII (a byte-order
// mark included), otherwise the language file's, otherwise UTF-8. The program is never
// transcoded, so every error position stays a byte of the file as stored; the keywords and the
// command line are brought to it.
TextEncoding RunEncoding(std::string_view program, const KeywordTable& keywords);

// What a run needs besides the program's and the command line's bytes.
RunTexts PrepareRunTexts(std::string_view program, const KeywordTable& keywords);

// The command line typed in the window, in the run's encoding.
std::string CommandForRun(const QString& command, TextEncoding encoding);

// Command-line bytes of their own encoding (UTF-8 when valid, else Windows-1250), re-encoded.
std::string CommandBytesForRun(std::string_view command, TextEncoding encoding);
