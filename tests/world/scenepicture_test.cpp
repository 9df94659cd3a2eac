/*
 * Checks that a room looks the same whichever way its picture is made: the stored scene, outlines
 * painted through a scaled QPainter, or copied sprites; the SVG form is parsed as well. All tests
 * start from one room of 5 by 4 cells with random stacks and Robik on (2, 1), whose scene is 289
 * by 385 pixels. Areas are given in scene coordinates and the painter's scale turns them into
 * pixels. After changing the room or Robik directly, a test calls RedrawAll before it compares
 * pictures.
 */
#include <gtest/gtest.h>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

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
    // The settings are global and outlive the fixture, so the small room is undone for tests that
    // run later in the same process.
    void TearDown() override { appSettings() = AppSettings{}; }

    CSceneGraphics world{appSettings()};
};

TEST_F(ScenePictureTest, PaintedOutlinesAtScaleOneAreTheScenesPixels) {
    for (int direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(direction);
        world.direction = direction;
        world.RedrawAll();
        // The image is not filled first, so PaintScene has to cover every pixel, background
        // included, for the comparison to hold.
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
    // At scale 2 the area becomes 180 by 140 pixels from (80, 120). Inside it the part must equal
    // the whole picture, and the pixel at (79, 120), just left of it, must still be magenta.
    const QRect scaled(area.topLeft() * 2, area.size() * 2);
    EXPECT_EQ(part.copy(scaled), whole.copy(scaled));
    EXPECT_EQ(part.pixel(scaled.left() - 1, scaled.top()), QColor(Qt::magenta).rgb());
}

// At 125 % the scene ends a quarter into the picture's last column and row: those pixels are
// the room's background, not whatever the picture's memory held.
TEST_F(ScenePictureTest, APictureWhoseSceneEndsInsideItsLastPixelsShowsTheBackgroundThere) {
    for (const double scale : {1.25, 2.25}) {
        SCOPED_TRACE(scale);
        const QImage picture = ScenePicture(world, scale);
        // At 1.25 the scene is 361.25 pixels wide, so the picture needs 362 columns and the middle
        // of the last one lies outside the scene. The two asserts keep the scales suited to this:
        // 1.5 would give 433.5 and fail them.
        ASSERT_LT(world.GetSceneWidth() * scale, picture.width() - 0.5);
        ASSERT_LT(world.GetSceneHeight() * scale, picture.height() - 0.5);
        const QRgb background = world.SceneBackground().rgb();
        for (int y = 0; y < picture.height(); ++y) {
            ASSERT_EQ(picture.pixel(picture.width() - 1, y), background) << y;
        }
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_EQ(picture.pixel(x, picture.height() - 1), background) << x;
        }
    }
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
    // The fast transformation repeats pixels without blending, so thick lines keep the exact pen
    // colour and can be counted.
    const QImage enlarged =
        scene.scaled(scene.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double ratio =
        static_cast<double>(penPixels(sharp)) / static_cast<double>(penPixels(enlarged));
    // The bounds lie loosely around a third; a picture that was merely enlarged would give a ratio
    // of 1.
    EXPECT_GT(ratio, 0.2);
    EXPECT_LT(ratio, 0.5);
}

TEST_F(ScenePictureTest, CopiedPicturesGiveThePixelsOfThePaintedOutlines) {
    // A wall with bricks on it, a mark on it and Robik on top, besides the random stacks.
    world.AddWall(2, 1);
    world.AddBrick(2, 1);
    world.AddBrick(2, 1);
    world.SetMark(2, 1, 1);
    world.SetMark(0, 0, 1);
    world.RedrawAll();
    struct Case {
        double scale;
        QRect area;
    };
    const QRect whole(0, 0, world.GetSceneWidth(), world.GetSceneHeight());
    // Zoom steps, a device ratio of 1.5 times 125 %, a scale that takes the painted fallback,
    // and parts whose edges cut through blocks and Robik.
    const Case cases[] = {
        {0.5, whole},
        {0.75, whole},
        {1.25, whole},
        {1.875, whole},
        {2.0, whole},
        {3.0, whole},
        {4.0, whole},
        {1.1, whole},
        {4.0, QRect(93, 37, 71, 90)},
        {1.25, QRect(61, 15, 67, 101)},
        {3.0, QRect(0, 50, 200, 3)},
    };
    // Some areas have edges inside a pixel: at 1.25 the area from (61, 15) starts at (76.25,
    // 18.75), and both ways of painting must settle such edges alike.
    for (const Case& c : cases) {
        for (int direction = 0; direction < 4; ++direction) {
            SCOPED_TRACE(testing::Message()
                         << c.scale << " " << direction << " " << c.area.x() << "," << c.area.y());
            world.direction = direction;
            world.RedrawAll();
            // Rounded up, so that a scene ending inside a pixel still has that pixel.
            const QSize size(static_cast<int>(std::ceil(whole.width() * c.scale)),
                             static_cast<int>(std::ceil(whole.height() * c.scale)));
            QImage painted(size, QImage::Format_RGB32);
            painted.fill(Qt::magenta);
            // Both images start with the same magenta, so the comparison also covers pixels
            // outside the area: neither way may touch one that the other leaves.
            QImage copied = painted;
            {
                QPainter painter(&painted);
                painter.scale(c.scale, c.scale);
                world.PaintScene(painter, c.area);
            }
            {
                QPainter painter(&copied);
                painter.scale(c.scale, c.scale);
                world.PaintSceneFromSprites(painter, c.area);
            }
            ASSERT_EQ(copied, painted);
        }
    }
}

TEST_F(ScenePictureTest, SvgParsesAndHoldsThePolygons) {
    const QByteArray svg = SceneSvg(world);
    ASSERT_FALSE(svg.isEmpty());
    QXmlStreamReader reader(svg);
    int polygons = 0;
    // The reader is also at its end after a parse error, so a malformed document leaves the loop
    // and is caught by hasError.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            (reader.name() == u"polygon" || reader.name() == u"path" ||
             reader.name() == u"polyline")) {
            ++polygons;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The room has 20 cells, so an SVG holding little more than the floor and back walls would
    // fail.
    EXPECT_GT(polygons, world.Width() * world.Depth());
    EXPECT_TRUE(svg.contains(QByteArray("viewBox=\"0 0 ") +
                             QByteArray::number(world.GetSceneWidth()) + ' ' +
                             QByteArray::number(world.GetSceneHeight())));
}

}  // namespace
