/*
 * Fills the keyword spellings into the reference text one keyword at a time, keeping the first
 * place of each up to date as later replacements shift the text.
 */
#include "editor/referencetext.h"

#include <optional>

ReferenceText BuildReferenceText(QString source,
                                 const std::array<QString, kKeywordCount>& spellings) {
    std::array<std::optional<qsizetype>, kKeywordCount> place;
    for (int i = 0; i < kKeywordCount; ++i) {
        const QString placeholder = QStringLiteral("#%1%2#").arg(i / 10).arg(i % 10);
        const qsizetype first = source.indexOf(placeholder);
        if (first < 0) {
            continue;
        }
        place[static_cast<std::size_t>(i)] = first;
        // Negative when the spelling is shorter than the four-character placeholder, so places can
        // also move left.
        const qsizetype growth = spellings[static_cast<std::size_t>(i)].size() - placeholder.size();
        // Every replacement before an earlier keyword's place moves that place.
        for (qsizetype at = first; at >= 0;
             at = source.indexOf(placeholder, at + spellings[static_cast<std::size_t>(i)].size())) {
            for (int j = 0; j < i; ++j) {
                auto& earlier = place[static_cast<std::size_t>(j)];
                // In "#01# #00#" with "IF" for 0 and "END" for 1, keyword 0 is first placed at 5;
                // replacing "#01#" then moves it to 4.
                if (earlier && *earlier > at) {
                    *earlier += growth;
                }
            }
            source.replace(at, placeholder.size(), spellings[static_cast<std::size_t>(i)]);
        }
    }
    ReferenceText reference;
    for (int i = 0; i < kKeywordCount; ++i) {
        if (const auto& at = place[static_cast<std::size_t>(i)]) {
            reference.bold.push_back(
                {static_cast<int>(*at),
                 static_cast<int>(spellings[static_cast<std::size_t>(i)].size())});
        }
    }
    reference.text = std::move(source);
    return reference;
}
