/*
 * Completes a prefix from cached keyword spellings and definition names, rebuilding both together
 * when the program or the keyword table differs from the last call.
 */
#include "window/commandlinewords.h"

#include <functional>
#include <string_view>

#include "base/textcodec.h"
#include "editor/editordlg.h"
#include "editor/wordcompletion.h"
#include "editor/words.h"

QStringList CommandLineWords::Candidates(QStringView prefix, const std::string& program,
                                         const KeywordTable& keywords) {
    const std::size_t hash = std::hash<std::string_view>{}(program);
    // The stored size starts at the largest size_t, which no program has, so the first call fills
    // the cache even for an empty program.
    if (hash != programHash_ || program.size() != programSize_ || keywords != keywords_) {
        programHash_ = hash;
        programSize_ = program.size();
        keywords_ = keywords;
        spellings_ = ShownSpellings(keywords);
        const QString text = DecodeForWidget(program).text;
        names_.clear();
        for (const editorwords::FoundDefinition& found :
             editorwords::FindDefinitions(text, spellings_[kProcedure], spellings_[kFunction])) {
            // Copied into a string of its own, as the decoded text is gone after this block.
            names_.append(found.name.toString());
        }
    }
    return wordcompletion::Candidates(prefix, spellings_, names_);
}
