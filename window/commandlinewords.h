#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>
#include <string>

#include "lang/keywords.h"

// The words the command line completes: the keywords in force and the names the program
// defines, read again only when the program or the spellings changed.
class CommandLineWords {
  public:
    QStringList Candidates(QStringView prefix, const std::string& program,
                           const KeywordTable& keywords);

  private:
    std::size_t programHash_ = 0;
    std::size_t programSize_ = static_cast<std::size_t>(-1);
    KeywordTable keywords_;
    std::array<QString, kKeywordCount> spellings_;
    QStringList names_;
};
