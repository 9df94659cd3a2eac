#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "base/appsettings.h"
#include "cli/picturemodule.h"
#include "world/roomdata.h"
#include "world/scenegraphics.h"
#include "world/scenepicture.h"

// robik-pictures.so: RobikRun's pictures, painted by the same scene as the room view's.

namespace {

constexpr int kGap = 16;  // pixels between the two rooms of a case's picture

// A room rebuilt from its snapshot, painted as the room view paints it.
class PaintedRoom {
  public:
    PaintedRoom(const RoomData& room, const AppSettings& settings) : settings_(settings) {
        settings_.MaxX = room.width;
        settings_.MaxY = room.depth;
        settings_.MaxZ = room.MaxZ();
        built_ = graphics_.Init() == 0 && RestoreSnapshot(graphics_, room);
    }

    // Null when the room could not be built.
    QImage Image() { return built_ ? graphics_.SceneImage() : QImage(); }
    QByteArray Svg() { return built_ ? SceneSvg(graphics_) : QByteArray(); }

  private:
    AppSettings settings_;
    CSceneGraphics graphics_{settings_};
    bool built_ = false;
};

QByteArray Png(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return {};
    }
    return png;
}

QImage SideBySide(const QImage& left, const QImage& right) {
    QImage picture(left.width() + kGap + right.width(), std::max(left.height(), right.height()),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + kGap, 0, right);
    return picture;
}

QByteArray RoomPicture(const RoomData& room, const AppSettings& settings, bool svg) {
    PaintedRoom painted(room, settings);
    return svg ? painted.Svg() : Png(painted.Image());
}

void CasePictures(const std::vector<RoomData>& expected, const std::vector<CasePicture>& requests,
                  const AppSettings& settings,
                  const std::function<void(std::size_t, const QByteArray&)>& take) {
    std::vector<std::optional<QImage>> expectedPictures(expected.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const CasePicture& request = requests[i];
        if (request.expected >= expected.size() || request.actual == nullptr) {
            take(i, {});
            continue;
        }
        std::optional<QImage>& left = expectedPictures[request.expected];
        if (!left) {
            left = PaintedRoom(expected[request.expected], settings).Image();
        }
        take(i, Png(SideBySide(*left, PaintedRoom(*request.actual, settings).Image())));
    }
}

constexpr PictureModuleTable kTable{RoomPicture, CasePictures};

}  // namespace

extern "C" Q_DECL_EXPORT const PictureModuleTable* RobikPicturesTable(int version) {
    return version == kPictureModuleVersion ? &kTable : nullptr;
}
