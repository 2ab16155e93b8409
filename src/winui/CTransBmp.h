#pragma once

#include <windows.h>

class Bitmap;

// A bitmap drawn with white as its transparent colour: every draw builds a monochrome mask from
// the picture and combines picture and mask over the target, nothing is cached.
class CTransBmp {
public:
    CTransBmp() = default;
    ~CTransBmp();
    CTransBmp(const CTransBmp&) = delete;
    CTransBmp& operator=(const CTransBmp&) = delete;

    // The bitmap resource of that id; false when the program has none.
    bool LoadBitmap(int resourceId);
    // A copy of a captured picture.
    bool SetPicture(const Bitmap& picture);
    // Takes over a bitmap handle (null empties the picture).
    void Attach(HBITMAP bitmap);
    void DeleteObject();
    bool IsEmpty() const { return m_hBitmap == nullptr; }
    HBITMAP Handle() const { return m_hBitmap; }

    SIZE GetSize() const;
    // Monochrome: 1 where the picture is white. The caller deletes it.
    HBITMAP CreateMask(HDC dc) const;
    void Draw(HDC dc, int x, int y) const;
    void StretchDraw(HDC dc, int x, int y, int width, int height) const;

private:
    void Combine(HDC dc, int x, int y, int width, int height, bool stretch) const;

    HBITMAP m_hBitmap = nullptr;
};
