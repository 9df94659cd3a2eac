/*
 * Finds the words that belong to the structure opened at the caret by translating between editor
 * positions and the encoded bytes that the matcher works on. Find widens the caret to a whole
 * word, encodes the text again if its revision changed, asks the matcher at the word's byte
 * offset, and turns the pointers it returns back into editor positions. The encoded text is kept
 * between calls, so moving the caret alone costs no new encoding.
 */
#include "editor/structurepartner.h"

#include "editor/words.h"

#include <algorithm>

namespace {

std::size_t Utf8Length(char16_t unit) {
    if (unit < 0x80) {
        return 1;
    }
    if (unit < 0x800) {
        return 2;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return 0;  // counted with its high surrogate
    }
    return unit >= 0xD800 && unit <= 0xDBFF ? 4 : 3;
}

}  // namespace

StructurePartner::StructurePartner(const std::array<QString, kKeywordCount>& spellings,
                                   TextEncoding encoding)
    : encoding_(encoding) {
    // Registered in index order as a run does; a clashing spelling keeps the first one.
    for (int i = 0; i < kKeywordCount; ++i) {
        const std::string bytes =
            EncodeKeepingEveryCharacter(spellings[static_cast<std::size_t>(i)], encoding_);
        // Skips empty spellings and those already in the table, so the lowest keyword index wins a
        // clash.
        if (!bytes.empty() && names_.Find(bytes) == nullptr) {
            names_.Append(bytes, kKindKeyword, nullptr);
        }
    }
}

std::size_t StructurePartner::ByteOffset(const QString& text, int position) const {
    if (encoding_ == TextEncoding::Windows1250) {
        return static_cast<std::size_t>(position);
    }
    std::size_t bytes = 0;
    for (const QChar c : QStringView(text).first(position)) {
        bytes += Utf8Length(c.unicode());
    }
    return bytes;
}

int StructurePartner::Position(const QString& text, std::size_t byteOffset) const {
    if (encoding_ == TextEncoding::Windows1250) {
        return static_cast<int>(byteOffset);
    }
    std::size_t bytes = 0;
    int position = 0;
    // Counts whole characters until the offset is reached: for "é if" in UTF-8, byte 3 gives
    // position 2, as "é" takes two bytes.
    while (position < text.size() && bytes < byteOffset) {
        bytes += Utf8Length(text[position].unicode());
        ++position;
    }
    return position;
}

std::optional<StructurePartner::Match> StructurePartner::Find(const QString& text, int revision,
                                                              int caret) {
    // The word that holds the caret, or that ends just before it.
    const QStringView view(text);
    int start = std::clamp(caret, 0, static_cast<int>(text.size()));
    // A caret at the end of the text or on a separator still counts for the word just before it:
    // in "if x", caret 2 steps back to 1 and the word start becomes 0.
    if ((start == text.size() || editorwords::IsSeparator(text[start])) && start > 0 &&
        !editorwords::IsSeparator(text[start - 1])) {
        --start;
    }
    if (start >= text.size() || editorwords::IsSeparator(text[start])) {
        return std::nullopt;
    }
    while (start > 0 && !editorwords::IsSeparator(text[start - 1])) {
        --start;
    }
    // The revision stands for the text, so a changed text needs a new revision or a call to Forget
    // first. The value -1 means nothing is matched yet and must not be passed in.
    if (revision != matchedRevision_) {
        bytes_ = EncodeAs(text, encoding_);
        matcher_.Clear();
        matcher_.SetProgramText(bytes_.c_str());
        matchedRevision_ = revision;
    }
    const std::size_t offset = ByteOffset(text, start);
    if (offset >= bytes_.size()) {
        return std::nullopt;  // after a NUL byte the run sees no more text
    }
    const std::optional<StructureMatch> found =
        matcher_.Find(bytes_.c_str() + offset, names_, separators_);
    if (!found) {
        return std::nullopt;
    }
    const auto word = [&](const char* at) {
        // The matcher's pointers lie inside bytes_, so the subtraction holds only while bytes_ is
        // unchanged since SetProgramText.
        const int position = Position(text, static_cast<std::size_t>(at - bytes_.c_str()));
        return Word{position, static_cast<int>(editorwords::WordLength(view, position))};
    };
    Match match;
    match.opening = {start, static_cast<int>(editorwords::WordLength(view, start))};
    if (found->end != nullptr) {
        match.closing = word(found->end);
    }
    // An else word is reported only for a structure that is closed; an unclosed one returns its
    // opening word alone.
    if (found->elsePosition != nullptr && found->end != nullptr) {
        match.elseWord = word(found->elsePosition);
    }
    return match;
}
