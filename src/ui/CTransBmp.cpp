/*
 * Holds a source picture and builds, on demand, a keyed copy in which every pure white pixel is
 * fully transparent. It also keeps one stretched copy of that keyed image, for the last size asked
 * for. Every setter replaces the source and then empties both derived copies through Forget, so
 * the next Draw or StretchDraw rebuilds them. Both caches are mutable, so this rebuilding happens
 * behind const drawing calls.
 */
#include "ui/CTransBmp.h"

#include <QPainter>

#include "ui/ResourceImage.h"

CTransBmp::CTransBmp(QImage image) : m_image(std::move(image)) {}

// Emptying both caches is what makes the next Keyed call and the next StretchDraw rebuild from the
// new source; a setter that skipped this would keep drawing the old picture.
void CTransBmp::Forget() {
    m_keyed = QImage();
    m_stretched = QImage();
}

bool CTransBmp::LoadResource(int id) {
    m_image = ResourceImage(id);
    Forget();
    return !m_image.isNull();
}

void CTransBmp::SetImage(QImage image) {
    m_image = std::move(image);
    Forget();
}

void CTransBmp::Clear() {
    m_image = QImage();
    Forget();
}

QSize CTransBmp::GetSize() const {
    return m_image.size();
}

QImage CTransBmp::CreateMask() const {
    if (m_image.isNull()) {
        return {};
    }
    // RGB32 forces every pixel opaque, matching the opaque white that qRgb builds, so a pixel's
    // own alpha never keeps it out of the mask.
    return m_image.convertToFormat(QImage::Format_RGB32).createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor);
}

const QImage& CTransBmp::Keyed() const {
    if (!m_keyed.isNull()) {
        return m_keyed;
    }
    QImage keyed = m_image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // Only the colour bits are compared, so white with any alpha counts as transparent;
            // such a pixel becomes 0, which is transparent in both straight and premultiplied
            // form.
            if ((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu) {
                row[x] = 0;
            }
        }
    }
    // The result is kept premultiplied, the form the smooth scaling in StretchDraw relies on to
    // keep transparent edges transparent.
    m_keyed = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_keyed;
}

void CTransBmp::Draw(QPainter& painter, int x, int y) const {
    if (m_image.isNull()) {
        return;
    }
    painter.drawImage(x, y, Keyed());
}

void CTransBmp::StretchDraw(QPainter& painter, int x, int y, int width, int height) const {
    if (m_image.isNull() || width <= 0 || height <= 0) {
        return;
    }
    // Premultiplied scaling, so the smoothing never pulls the transparent white into the picture.
    if (m_stretched.width() != width || m_stretched.height() != height) {
        // The cache is checked by size only: a repaint at the same size reuses it, and a new
        // source empties it through Forget. A null image has size 0x0, which never equals a
        // positive request.
        m_stretched = Keyed().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawImage(x, y, m_stretched);
}
