/*
 * Finds, for an opening keyword in the program or command text, where its structure ends and where
 * its ELSE stands, without scanning the text each time. The Set methods only note a text; the
 * first Find in it has Match walk it once and record its openings, and later calls search that
 * list. The texts are held by pointer, not copied, so they must stay in place and unchanged until
 * they are set anew or cleared. An empty result means there is no recorded answer for that
 * position.
 */
#include "lang/structurematcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <new>

#include "lang/keywords.h"

void StructureMatcher::Clear() {
    program_ = Text{};
    command_ = Text{};
}

// Drops the matches but keeps the texts, so that the next Find scans again. This is needed when
// the names or separators change, as Match does not look at them once a text is matched.
void StructureMatcher::Forget() {
    for (Text* text : {&program_, &command_}) {
        text->matched = false;
        text->openings = {};
    }
}

void StructureMatcher::SetProgramText(const char* text) {
    Set(program_, text);
}

void StructureMatcher::SetCommandText(const char* text) {
    Set(command_, text);
}

void StructureMatcher::Set(Text& text, const char* begin) {
    text = Text{};
    text.begin = begin;
    text.length = begin ? std::strlen(begin) : 0;
    // Offsets are kept in 32 bits; a larger text is scanned by the caller.
    text.usable = begin != nullptr && text.length < kNone;
}

std::optional<StructureMatch> StructureMatcher::Find(const char* opening, const NameTable& names,
                                                     const SeparatorSet& separators) {
    Text* text = nullptr;
    for (Text* candidate : {&program_, &command_}) {
        const std::less_equal<const char*> notAfter;
        if (candidate->usable && notAfter(candidate->begin, opening) &&
            notAfter(opening, candidate->begin + candidate->length)) {
            text = candidate;
            break;
        }
    }
    if (text == nullptr || !Match(*text, names, separators)) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint32_t>(opening - text->begin);
    // Openings are appended in scan order, so they are sorted by position. The hit must be exact:
    // an offset inside a word would land on the next opening and is turned down.
    const auto it = std::lower_bound(
        text->openings.begin(), text->openings.end(), offset,
        [](const Opening& o, std::uint32_t position) { return o.position < position; });
    if (it == text->openings.end() || it->position != offset) {
        return std::nullopt;
    }
    StructureMatch match;
    // An opening that is never closed still gives a match, only without an end set, which tells it
    // apart from an empty result.
    if (it->end != kNone) {
        match.end = text->begin + it->end;
    }
    if (it->elsePosition != kNone) {
        match.elsePosition = text->begin + it->elsePosition;
    }
    return match;
}

bool StructureMatcher::Match(Text& text, const NameTable& names, const SeparatorSet& separators) {
    if (text.matched) {
        return true;
    }
    // One open stack per structure kind: BEGIN, IF, WHILE, REPEAT.
    std::array<std::vector<std::uint32_t>, 4> open;
    try {
        for (const char* p = separators.SkipSeparators(text.begin); *p != '\0';
             p = separators.SkipSeparators(separators.SkipWord(p))) {
            const NameEntry* entry = names.Find(separators.WordAt(p));
            if (entry == nullptr) {
                continue;
            }
            const auto offset = static_cast<std::uint32_t>(p - text.begin);
            int kind = -1;
            bool closing = false;
            switch (entry->index) {
                case kBegin:
                    kind = 0;
                    break;
                case kIf:
                    kind = 1;
                    break;
                case kWhile:
                    kind = 2;
                    break;
                case kRepeat:
                    kind = 3;
                    break;
                case kEnd:
                    kind = 0;
                    closing = true;
                    break;
                case kEndIf:
                    kind = 1;
                    closing = true;
                    break;
                case kEndWhile:
                    kind = 2;
                    closing = true;
                    break;
                case kEndRepeat:
                    kind = 3;
                    closing = true;
                    break;
                case kElse:
                    // ELSE goes to the innermost IF still open; a second one replaces the first,
                    // and one outside an IF is ignored.
                    if (!open[1].empty()) {
                        text.openings[open[1].back()].elsePosition = offset;
                    }
                    continue;
                default:
                    continue;
            }
            if (!closing) {
                // The stack holds the index the opening is about to get. In "IF A IF B" the
                // openings at offsets 0 and 5 get indices 0 and 1, and the first end of an IF
                // closes index 1.
                open[kind].push_back(static_cast<std::uint32_t>(text.openings.size()));
                text.openings.push_back({offset, kNone, kNone});
            } else if (!open[kind].empty()) {
                text.openings[open[kind].back()].end = offset;
                open[kind].pop_back();
            }
        }
    } catch (const std::bad_alloc&) {
        // The half-built list is dropped and the text stays unusable until it is set again, so
        // Find does not repeat the failed scan on each call.
        text.usable = false;
        text.openings = {};
        return false;
    }
    text.matched = true;
    return true;
}
