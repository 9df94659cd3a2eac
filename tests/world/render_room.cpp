// Renders a room file's scene to PNG, once for each of Robik's directions side by side,
// optionally enlarged pixel for pixel, seen with the view turned and with the floor grid:
//   world_render_room ROOM.rrm OUT.png [SCALE [TURN [grid]]]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/appsettings.h"
#include "world/files/roomfile.h"
#include "world/scenegraphics.h"

// Returns 2 for wrong arguments and 1 when the room cannot be loaded or built or the picture
// cannot be saved.
int main(int argc, char** argv) {
    // Qt picks its platform while the application object is built, so this must come first; the
    // tool then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi() gives 0 for text that is not a number, which the range check below refuses as a
    // scale.
    const int scale = argc >= 4 ? std::atoi(argv[3]) : 1;
    const int turn = argc >= 5 ? std::atoi(argv[4]) : 0;
    const bool grid = argc == 6 && std::string(argv[5]) == "grid";
    if (argc < 3 || argc > 6 || scale < 1 || scale > 8 || turn < 0 || turn > 3 ||
        (argc == 6 && !grid)) {
        std::fprintf(stderr, "usage: %s ROOM.rrm OUT.png [SCALE 1..8 [TURN 0..3 [grid]]]\n",
                     argv[0]);
        return 2;
    }
    const FileResult<RoomData> loaded = LoadRoomFile(QString::fromLocal8Bit(argv[1]));
    if (!loaded) {
        // An empty detail means there is no reason to pass on from reading the file, so the
        // contents are blamed.
        const QString why = loaded.error().detail.isEmpty()
                                ? QStringLiteral("not a room file of a known version")
                                : loaded.error().detail;
        std::fprintf(stderr, "%s: %s\n", argv[1], why.toLocal8Bit().constData());
        return 1;
    }
    CSceneGraphics g{appSettings()};
    if (!ApplyRoom(g, *loaded, appSettings())) {
        std::fprintf(stderr, "%s: the room cannot be built\n", argv[1]);
        return 1;
    }
    // Set before the sizes are asked and anything is drawn, so all four pictures share the same
    // view.
    g.SetViewRotation(turn);
    g.SetFloorGrid(grid);
    const int w = g.GetSceneWidth();
    const int h = g.GetSceneHeight();
    QImage sheet(4 * w, h, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int i = 0; i < 4; ++i) {
        g.direction = i;
        g.RedrawAll();
        // Direction i fills the strip from i * w to (i + 1) * w.
        g.PaintAt(painter, i * w, 0);
    }
    // The painter must let go of the sheet before the image is replaced below.
    painter.end();
    if (scale > 1) {
        // The fast transformation does not blend: at scale 3 each pixel becomes a plain 3 x 3
        // block.
        sheet = sheet.scaled(sheet.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    if (!sheet.save(argv[2])) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
