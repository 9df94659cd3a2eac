#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iostream>
#include <optional>

#include "base/appsettings.h"
#include "cli/picturemodule.h"
#include "world/roomdata.h"
#include "world/scenegraphics.h"
#include "world/scenepicture.h"

// robik-pictures.so: RobikRun's pictures, painted by the same scene as the room view's.

namespace {

constexpr int kGap = 16;         // pixels between the two rooms of a case's picture
constexpr int kLabelMargin = 4;  // pixels around each line of the labels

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
    // The picture with `cells` outlined as the task window outlines them.
    QImage MarkedImage(const std::vector<QPoint>& cells) {
        QImage picture = Image();
        if (!picture.isNull()) {
            MarkCells(picture, graphics_, cells);
        }
        return picture;
    }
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

// The two rooms side by side under a line with the case's name and a line that names each room.
QImage LabelledSideBySide(const QImage& left, const QImage& right, const QString& caseName,
                          const CasePictureLabels& labels) {
    const QFont font;
    const QFontMetrics metrics(font);
    const int leftWidth = std::max(left.width(), metrics.horizontalAdvance(labels.expected));
    const int rightWidth = std::max(right.width(), metrics.horizontalAdvance(labels.actual));
    const int width = std::max(leftWidth + kGap + rightWidth, metrics.horizontalAdvance(caseName));
    const int line = metrics.height() + 2 * kLabelMargin;
    QImage picture(width, 2 * line + std::max(left.height(), right.height()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = kLabelMargin + metrics.ascent();
    painter.drawText(0, baseline, caseName);
    painter.drawText(0, line + baseline, labels.expected);
    painter.drawText(leftWidth + kGap, line + baseline, labels.actual);
    painter.drawImage(0, 2 * line, left);
    painter.drawImage(leftWidth + kGap, 2 * line, right);
    return picture;
}

QByteArray RoomPicture(const RoomData& room, const AppSettings& settings, bool svg) {
    PaintedRoom painted(room, settings);
    return svg ? painted.Svg() : Png(painted.Image());
}

void CasePictures(const std::vector<RoomData>& expected, const std::vector<CasePicture>& requests,
                  const CasePictureLabels& labels, const AppSettings& settings,
                  const std::function<void(std::size_t, const QByteArray&)>& take) {
    std::vector<std::optional<QImage>> expectedPictures(expected.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const CasePicture& request = requests[i];
        if (request.expected >= expected.size() || request.actual == nullptr) {
            take(i, {});
            continue;
        }
        // A case's marks are its own; the goal without them is painted once.
        std::optional<QImage>& plain = expectedPictures[request.expected];
        if (!plain && request.marked.empty()) {
            plain = PaintedRoom(expected[request.expected], settings).Image();
        }
        const QImage left =
            request.marked.empty()
                ? *plain
                : PaintedRoom(expected[request.expected], settings).MarkedImage(request.marked);
        const QImage right = PaintedRoom(*request.actual, settings).MarkedImage(request.marked);
        take(i, Png(LabelledSideBySide(left, right, request.caseName, labels)));
    }
}

QCoreApplication* StartApplication(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "none");
    // The platform's remarks on the desktop session (no XDG_RUNTIME_DIR under cron) are no part
    // of a check's report; its critical errors still are.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::cerr << text.toStdString() << '\n';
        }
    });
    return new QGuiApplication(argc, argv);
}

constexpr PictureModuleTable kTable{RoomPicture, CasePictures, StartApplication};

}  // namespace

extern "C" Q_DECL_EXPORT const PictureModuleTable* RobikPicturesTable(int version) {
    return version == kPictureModuleVersion ? &kTable : nullptr;
}
