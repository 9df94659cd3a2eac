#pragma once

#include <functional>

class CSceneGraphics;
class CommandRouter;
class QWidget;

// The Room menu's picture commands: the scene saved as PNG or SVG, and printed.
class PictureCommands {
  public:
    PictureCommands(CSceneGraphics& graphics, QWidget* parent);

    // The three commands; the PNG is drawn at the scale scale() gives then (the room's zoom).
    void Register(CommandRouter& router, std::function<double()> scale);

    // 32901: a PNG at `scale` times the scene's size (the room view's zoom). True when saved.
    bool OnSavePng(double scale);
    // 32902: an SVG, the outlines as vectors. True when saved.
    bool OnSaveSvg();
    // 32903: through the system's print dialog, as large as the page allows. True when printed.
    bool OnPrint();

  private:
    bool Save(int filter, const char* extension, bool svg, double scale);

    CSceneGraphics& graphics_;
    QWidget* parent_;
};
