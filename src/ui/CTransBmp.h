#pragma once

#include <QImage>
#include <QSize>

class QPainter;

// A picture whose pure white pixels are transparent when drawn. The mask is made anew on every
// draw, so replacing the picture never leaves a stale one behind.
class CTransBmp {
public:
    CTransBmp() = default;
    explicit CTransBmp(QImage image);
    virtual ~CTransBmp() = default;

    bool LoadResource(int id);
    void SetImage(QImage image);
    void Clear();
    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }

    QSize GetSize() const;
    // One bit per pixel: 1 where the picture is white (transparent), 0 elsewhere.
    QImage CreateMask() const;
    void Draw(QPainter& painter, int x, int y) const;
    // Smooth stretch into (x, y, width, height); transparent areas stay transparent at the edges.
    void StretchDraw(QPainter& painter, int x, int y, int width, int height) const;

private:
    QImage Keyed() const;

    QImage m_image;
};
