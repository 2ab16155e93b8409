#pragma once

#include <QImage>
#include <QSize>

class QPainter;

// A picture whose pure white pixels are transparent when drawn. The keyed picture (and its last
// stretch) is made on the first draw after the picture is set and kept until it is replaced, so a
// display repainted to blink its hint mark does not key and scale the same picture again.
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
    const QImage& Keyed() const;
    void Forget();

    QImage m_image;
    mutable QImage m_keyed;
    mutable QImage m_stretched;
};
