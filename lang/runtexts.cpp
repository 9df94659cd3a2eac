/*
 * Settles on one encoding for a run and brings the keywords and the command line to it, leaving
 * the program's bytes alone.
 */
#include "lang/runtexts.h"

namespace {

bool AllAscii(const KeywordTable& keywords) {
    for (const std::string& spelling : keywords) {
        if (!IsAscii(spelling)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextEncoding RunEncoding(std::string_view program, const KeywordTable& keywords) {
    if (!IsAscii(program)) {
        // Validity decides: a lone byte E9 between ASCII letters is not valid UTF-8, so such a
        // program counts as Windows-1250.
        return IsValidUtf8(program) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    }
    if (!AllAscii(keywords)) {
        // One language file has one encoding: judged over all its spellings together.
        return EncodingOfAll(keywords);
    }
    return TextEncoding::Utf8;
}

RunTexts PrepareRunTexts(std::string_view program, const KeywordTable& keywords) {
    RunTexts texts;
    texts.encoding = RunEncoding(program, keywords);
    texts.programStart = ByteOrderMarkLength(program);
    const TextEncoding fileEncoding = EncodingOfAll(keywords);
    // ASCII spellings are the same bytes in both encodings, so they are copied unconverted, like a
    // table already in the run's encoding.
    if (AllAscii(keywords) || fileEncoding == texts.encoding) {
        texts.keywords = keywords;
        return texts;
    }
    for (int i = 0; i < kKeywordCount; ++i) {
        texts.keywords[i] =
            EncodeKeepingEveryCharacter(DecodeAs(keywords[i], fileEncoding), texts.encoding);
    }
    return texts;
}

std::string CommandForRun(const QString& command, TextEncoding encoding) {
    return EncodeKeepingEveryCharacter(command, encoding);
}

std::string CommandBytesForRun(std::string_view command, TextEncoding encoding) {
    if (IsAscii(command)) {
        return std::string(command);
    }
    return CommandForRun(DecodeForWidget(command).text, encoding);
}
