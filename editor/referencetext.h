#pragma once

#include <QString>
#include <array>
#include <vector>

#include "lang/keywords.h"

// The built-in reference with the keyword spellings in force: each placeholder "#nn#" of the
// source becomes the spelling of keyword nn, and the first place of each keyword is emphasised
// over the whole spelling.
struct ReferenceText {
    struct Range {
        int start = 0;
        int length = 0;
    };
    QString text;
    std::vector<Range> bold;  // by keyword index, for those whose placeholder occurs
};

ReferenceText BuildReferenceText(QString source,
                                 const std::array<QString, kKeywordCount>& spellings);
