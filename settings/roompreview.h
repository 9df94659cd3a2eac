#pragma once

#include <QWidget>

#include "base/appsettings.h"
#include "settings/swatchtable.h"
#include "world/scenegraphics.h"

// A corner of a small room with a wall, a brick, a mark and Robik, painted by the world's own
// painter with the colours of the swatches, so the learner sees a choice before storing it.
class RoomPreview : public QWidget {
    Q_OBJECT
  public:
    explicit RoomPreview(QWidget* parent = nullptr);

    void SetColors(const SwatchColors& colors);
    // The colour table the picture is painted with.
    const AppSettings& PaintedWith() const { return settings_; }
    QImage Picture() { return graphics_.SceneImage(); }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AppSettings settings_;
    CSceneGraphics graphics_;
};
