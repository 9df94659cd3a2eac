#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "base/fileresult.h"
#include "world/files/roomfile.h"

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

// The chosen parts of a project's bytes; the room is checked only when chosen. Refused with 154
// when the room is chosen and the cells the header gives are not all there, with 176 when a
// size is 0 or above 20 or Robik stands outside the room. The program section, when chosen, is
// what follows the cells by the header's sizes, also when the room is not taken.
FileResult<ProjectData> ParseProject(std::string_view bytes, ProjectParts parts);
// Reads the whole file (ReadFileBytes's rules, 116 when it cannot) and parses it.
FileResult<ProjectData> LoadProjectFile(const QString& path, ProjectParts parts);

// The program text of a program section: each block's lines ended by "\r\n", two empty lines
// between blocks, a line cut at its first zero byte. A block that the end of the data cuts off
// before its lines gives nothing; a line it cuts off gives the bytes that are there.
std::string ConvertProgramSection(std::string_view section);

// The direction (0 faces +x) of a project's direction code: only its two lowest bits count.
int DirectionFromCode(int code);
