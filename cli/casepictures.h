#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "base/fileresult.h"
#include "check/taskfile.h"
#include "cli/classrun.h"
#include "cli/picturemodule.h"

// The files of the pictures of a run, [program][case]: the program's name with every character
// that is no letter, digit, "." or "-" made "_", a "-", the case's section, ".png". Names that
// would be the same (also when they differ only in the case of letters, which some file systems
// do not tell apart) get "-2", "-3", ... in the order of the table's rows, so that no picture of
// a run overwrites another.
std::vector<std::vector<QString>> CasePictureNames(const Task& task, const ClassResults& results);

// Writes a picture of every failed case into the folder (made when missing): the case's name,
// the expected room on the left and the room after the run on the right, each as the room view
// paints it under its label, with the cells that differ outlined as the task window outlines
// them. `pictures` paints on the calling thread, with the colours of `settings`; its labels need
// the application it started. The files that could not be written, each with its failure.
std::vector<std::pair<QString, FileError>> WriteCasePictures(const Task& task,
                                                             const ClassResults& results,
                                                             const QString& folder,
                                                             const AppSettings& settings,
                                                             const PictureModuleTable& pictures);
