#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "world/files/rumfile.h"

// The project files (.pro) of the older robot program: height, depth and width as in a .rum
// file, four bytes skipped, Robik's x and y counted from 1, his direction code, the cells as in
// a .rum file, and after them the program section to the end of the file.

// What the learner chose to take from a project (the two boxes of dialog 175).
struct ProjectParts {
    bool room = true;
    bool program = false;
};

// The parts read from a project.
struct ProjectData {
    std::optional<RoomData> room;        // when the room was chosen
    std::optional<std::string> program;  // when chosen and the file holds a program section
};

struct ProjectResult {
    ForeignReadStatus status = ForeignReadStatus::Refused;
    int refusedText = kForeignNotThisKind;  // 154 or 176 when Refused
    std::string error;                      // when CannotOpen
    ProjectData project;                    // meaningful only when Read
};

// The checks of the chosen parts over a project's bytes; the room is refused only when chosen.
ProjectResult ParseProject(std::string_view bytes, ProjectParts parts);
// Reads the whole file (a regular file of sane size) and parses it.
ProjectResult LoadProjectFile(const QString& path, ProjectParts parts);

// The program text of a program section: each block's lines ended by "\r\n", two empty lines
// between blocks, a line cut at its first zero byte. A block that the end of the data cuts off
// before its lines gives nothing; a line it cuts off gives the bytes that are there.
std::string ConvertProgramSection(std::string_view section);

// The direction (0 faces +x) of a project's direction code: only its two lowest bits count.
int DirectionFromCode(int code);
