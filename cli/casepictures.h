#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "base/fileresult.h"
#include "check/taskfile.h"
#include "cli/classrun.h"

// The file of a failed case's picture in the folder: the program's name with every character
// that is no letter, digit, "." or "-" made "_", a "-", the case's section, ".png".
QString CasePictureName(const ClassProgram& program, const TaskCase& taskCase);

// Writes a picture of every failed case into the folder (made when missing): the expected room
// on the left, the room after the run on the right, each as the room view paints it. Paints on
// the calling thread. The files that could not be written, each with its failure.
std::vector<std::pair<QString, FileError>> WriteCasePictures(const Task& task,
                                                             const ClassResults& results,
                                                             const QString& folder);
