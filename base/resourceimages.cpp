/*
 * Loads bitmaps and icons by number through ImagePath; an empty path gives a null image or icon.
 */
#include <QIcon>
#include <QImage>

#include "base/resources.h"

QImage ResourceSource::Bitmap(int id) const {
    const QString path = ImagePath("bitmaps", id);
    return path.isEmpty() ? QImage() : QImage(path);
}

QIcon ResourceSource::Icon(int id) const {
    const QString path = ImagePath("icons", id);
    return path.isEmpty() ? QIcon() : QIcon(path);
}
