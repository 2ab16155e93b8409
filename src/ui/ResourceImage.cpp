/*
 * Decodes a program resource's bytes with Qt in a fixed format, BMP for bitmaps and PNG for icons.
 * Missing, empty or undecodable data gives a null image, and ResourceIcon then returns a null
 * icon.
 */
#include "ui/ResourceImage.h"

#include <QPixmap>

#include "resources/Resources.h"

namespace {

QImage Decode(ResourceKind kind, int id, const char* format) {
    const auto bytes = FindResource(kind, id);
    if (bytes.empty()) {
        return {};
    }
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), format);
}

}  // namespace

QImage ResourceImage(int id) {
    return Decode(ResourceKind::bitmap, id, "BMP");
}

QIcon ResourceIcon(int id) {
    const QImage image = Decode(ResourceKind::icon, id, "PNG");
    if (image.isNull()) {
        return {};
    }
    return QIcon(QPixmap::fromImage(image));
}
