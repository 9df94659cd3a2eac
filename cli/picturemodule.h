#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

#include "world/roomdata.h"

struct AppSettings;
class QCoreApplication;

// RobikRun's pictures are painted by a module of their own beside the program, so that a run
// without pictures never loads Qt Gui. Its one C entry point gives its table to a caller of the
// same interface version, and nothing to any other.
inline constexpr int kPictureModuleVersion = 2;
inline constexpr char kPictureModuleFile[] = "robik-pictures.so";
inline constexpr char kPictureModuleEntry[] = "RobikPicturesTable";

// Messages of a module that cannot be used.
inline constexpr int kPictureModuleMissingText = 840;
inline constexpr int kPictureModuleVersionText = 841;

// One picture of a failed case: the expected room (an index into the expected rooms) on the left,
// the room after the run on the right, the cells (x, y from 0) outlined on both, and the case's
// name above them.
struct CasePicture {
    std::size_t expected = 0;
    const RoomData* actual = nullptr;
    std::vector<QPoint> marked;
    QString caseName;
};

// The words over the two rooms, in the interface's language.
struct CasePictureLabels {
    QString expected;
    QString actual;
};

struct PictureModuleTable {
    // The room as the room view paints it with the colours of `settings`: a PNG of the scene's
    // pixels, or an SVG document when `svg`; empty when none could be made.
    QByteArray (*roomPicture)(const RoomData& room, const AppSettings& settings, bool svg);
    // A PNG for every request, handed to `take` in their order with the request's index (empty
    // when none could be made); each expected room is painted once.
    void (*casePictures)(const std::vector<RoomData>& expected,
                         const std::vector<CasePicture>& requests, const CasePictureLabels& labels,
                         const AppSettings& settings,
                         const std::function<void(std::size_t, const QByteArray&)>& take);
    // The application a process needs for the labels' fonts, made with the program's arguments in
    // place of the one without a platform; it shows nothing and tells nothing of the desktop.
    QCoreApplication* (*startApplication)(int& argc, char** argv);
};

using PictureModuleEntry = const PictureModuleTable* (*)(int version);

// The module of `folder`, or the message that says why it cannot be used (the module's path,
// the text and the platform's reason). A loaded module stays loaded for the process.
struct LoadedPictureModule {
    const PictureModuleTable* table = nullptr;
    QString message;
};
LoadedPictureModule LoadPictureModule(const QString& folder);
