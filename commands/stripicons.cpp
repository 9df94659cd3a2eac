/*
 * Turns one wide picture into a row of icons, drawn from an SVG where there is one to use and
 * otherwise cut from a bitmap.
 */
#include "stripicons.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

constexpr int kLargestScale = 4;

void AddPieces(std::vector<QIcon>& icons, const QImage& strip, QSize imageSize, int scale) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // For 16 x 16 icons at scale 2, the third piece starts at x = 2 * 16 * 2 = 64 and is 32 x
        // 32 pixels. The device pixel ratio then makes it count as 16 x 16, so QIcon takes it for
        // a sharper form of the same icon.
        QImage piece = strip.copy(static_cast<int>(i) * imageSize.width() * scale, 0,
                                  imageSize.width() * scale, imageSize.height() * scale);
        piece.setDevicePixelRatio(scale);
        icons[i].addPixmap(QPixmap::fromImage(piece));
    }
}

}  // namespace

std::vector<QIcon> StripIcons(const ResourceSource& source, int bitmapId, int count,
                              QSize imageSize) {
    // This also keeps the division by the icon height below from meeting zero.
    if (count <= 0 || imageSize.isEmpty()) {
        return {};
    }
    std::vector<QIcon> icons(static_cast<std::size_t>(count));
    const QString base = source.Root() + QStringLiteral("/bitmaps/") + QString::number(bitmapId);
    // A PNG wins over an SVG of the same number, as everywhere else resources are looked up.
    const QString svgPath = base + QStringLiteral(".svg");
    if (!QFile::exists(base + QStringLiteral(".png")) && QFile::exists(svgPath)) {
        QSvgRenderer renderer(svgPath);
        if (renderer.isValid()) {
            for (int scale = 1; scale <= kLargestScale; ++scale) {
                QImage strip(imageSize.width() * count * scale, imageSize.height() * scale,
                             QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds undefined pixels, which would show wherever the SVG paints
                // nothing.
                strip.fill(Qt::transparent);
                QPainter painter(&strip);
                renderer.render(&painter, QRectF(QPointF(0, 0), strip.size()));
                painter.end();
                AddPieces(icons, strip, imageSize, scale);
            }
            // An SVG that cannot be read does not get here: it falls through to the bitmap lookup.
            return icons;
        }
    }
    const QImage strip = source.Bitmap(bitmapId);
    if (strip.isNull()) {
        return {};
    }
    // The scale comes from the height: a strip 32 high for icons 16 high gives 2. A strip lower
    // than the icons would give 0, so 1 is the least.
    const int scale = std::max(1, strip.height() / imageSize.height());
    AddPieces(icons, strip, imageSize, scale);
    return icons;
}
