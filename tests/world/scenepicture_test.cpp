#include <gtest/gtest.h>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "tests/world/roomtestutil.h"
#include "world/graphics.h"
#include "world/scenepicture.h"

namespace {

class ScenePictureTest : public testing::Test {
  protected:
    void SetUp() override {
        UseRoomSettings(5, 4, 9);
        ASSERT_EQ(world.Init(), 0);
        FillRandomStacks(world, 3, 8);
        world.robotX = 2;
        world.robotY = 1;
        world.RedrawAll();
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    CGraphics world;
};

TEST_F(ScenePictureTest, PaintedOutlinesAtScaleOneAreTheScenesPixels) {
    for (int direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(direction);
        world.direction = direction;
        world.RedrawAll();
        QImage painted(world.GetSceneWidth(), world.GetSceneHeight(), QImage::Format_RGB32);
        QPainter painter(&painted);
        world.PaintScene(painter, QRect(0, 0, painted.width(), painted.height()));
        painter.end();
        EXPECT_EQ(painted, world.SceneImage());
    }
}

TEST_F(ScenePictureTest, PartOfTheSceneChangesOnlyItsOwnPixels) {
    const QImage whole = ScenePicture(world, 2.0);
    QImage part(whole.size(), QImage::Format_RGB32);
    part.fill(Qt::magenta);
    const QRect area(40, 60, 90, 70);
    QPainter painter(&part);
    painter.scale(2.0, 2.0);
    world.PaintScene(painter, area);
    painter.end();
    const QRect scaled(area.topLeft() * 2, area.size() * 2);
    EXPECT_EQ(part.copy(scaled), whole.copy(scaled));
    EXPECT_EQ(part.pixel(scaled.left() - 1, scaled.top()), QColor(Qt::magenta).rgb());
}

TEST_F(ScenePictureTest, ScaledPictureKeepsOnePixelLines) {
    // An enlarged copy of the scene has lines three pixels thick; the scene painted at scale 3
    // draws them one pixel thick, so it holds about a third of their pixels.
    const std::uint32_t border = appSettings().pens[0];
    const QRgb pen = qRgb(border & 0xFF, (border >> 8) & 0xFF, (border >> 16) & 0xFF);
    const auto penPixels = [pen](const QImage& image) {
        long count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixel(x, y) == pen ? 1 : 0;
            }
        }
        return count;
    };
    const QImage sharp = ScenePicture(world, 3.0);
    const QImage scene = world.SceneImage();
    ASSERT_EQ(sharp.size(), scene.size() * 3);
    const QImage enlarged =
        scene.scaled(scene.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double ratio =
        static_cast<double>(penPixels(sharp)) / static_cast<double>(penPixels(enlarged));
    EXPECT_GT(ratio, 0.2);
    EXPECT_LT(ratio, 0.5);
}

TEST_F(ScenePictureTest, SvgParsesAndHoldsThePolygons) {
    const QByteArray svg = SceneSvg(world);
    ASSERT_FALSE(svg.isEmpty());
    QXmlStreamReader reader(svg);
    int polygons = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            (reader.name() == u"polygon" || reader.name() == u"path" ||
             reader.name() == u"polyline")) {
            ++polygons;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_GT(polygons, world.Width() * world.Depth());
    EXPECT_TRUE(svg.contains(QByteArray("viewBox=\"0 0 ") +
                             QByteArray::number(world.GetSceneWidth()) + ' ' +
                             QByteArray::number(world.GetSceneHeight())));
}

}  // namespace
