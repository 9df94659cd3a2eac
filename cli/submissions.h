#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "check/caserun.h"
#include "check/taskfile.h"

// Why an entry of a folder given was not checked.
enum class SkipReason {
    NotAProgram,           // its name does not end in .rpr
    Hidden,                // its name starts with "."
    FolderTooDeep,         // a folder inside a learner's folder
    FolderWithoutProgram,  // a learner's folder that holds no program
    GivenTwice,            // the same file as a program listed before it
};

struct SkippedEntry {
    QString name;  // spelled as a row of the table would be
    SkipReason reason;
};

// The programs of a class check, one row each, and what was left out.
struct CollectedPrograms {
    std::vector<ClassProgram> programs;
    std::vector<SkippedEntry> skipped;
};

// A path as a person reads it: its UTF-8 text, with each byte that is no part of a UTF-8
// character written as \xNN.
QString PathDisplayName(const std::filesystem::path& path);

// The programs named on the command line. A file is a program as it is given. A folder gives, in
// the byte order of their names, every entry whose name ends in .rpr (in any case) and the
// programs of each folder inside it, as an LMS lays out one folder per learner: a row is named
// after such a folder when it holds one program. An entry that cannot be read, a pipe or a
// folder named like a program included, is a program whose cases show the file error; a file
// reached twice is checked once. The programs are listed, not read: RunClass reads each on its
// threads.
CollectedPrograms CollectPrograms(const std::vector<std::filesystem::path>& arguments);
