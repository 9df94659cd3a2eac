#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "base/textcodec.h"
#include "lang/keywords.h"
#include "lang/names.h"
#include "lang/scanner.h"
#include "lang/structurematcher.h"

// The closing word of the structure whose opening word holds the caret, found by the
// interpreter's own structure matcher over the text as a run reads it, so the editor and a run
// never disagree.
class StructurePartner {
  public:
    struct Word {
        int start = 0;
        int length = 0;
    };
    struct Match {
        Word opening;
        std::optional<Word> closing;  // none: the structure is never closed
        std::optional<Word> elseWord;
    };

    StructurePartner(const std::array<QString, kKeywordCount>& spellings, TextEncoding encoding);

    // The text changed: the next Find matches it again.
    void Forget() { matchedRevision_ = -1; }

    // text is the editor's whole text at revision `revision`; caret an editor position.
    std::optional<Match> Find(const QString& text, int revision, int caret);

  private:
    std::size_t ByteOffset(const QString& text, int position) const;
    int Position(const QString& text, std::size_t byteOffset) const;

    TextEncoding encoding_;
    NameTable names_;
    SeparatorSet separators_{kSeparators};
    StructureMatcher matcher_;
    std::string bytes_;
    int matchedRevision_ = -1;
};
