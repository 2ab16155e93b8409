#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "winui/CTransBmp.h"

class Bitmap;

// The board picture in the main window's upper panel (static control 1009, subclassed): the last
// playfield capture as a 210 × 160 thumbnail at (1, 6), or the picture of the first visible screen
// marker (snapshot positions 0–4), over the skin, with a red hint mark where the solver wants to
// shoot or press.
class WenzoDisplay {
public:
    static constexpr int kHintCount = 5;
    static constexpr int kMarkerCount = 8;
    // Where the control sits on the main window's client area; its background is the skin from there.
    static constexpr POINT kSkinOrigin{8, 11};
    static constexpr RECT kThumbnail{1, 6, 211, 166};

    WenzoDisplay();
    ~WenzoDisplay();
    WenzoDisplay(const WenzoDisplay&) = delete;
    WenzoDisplay& operator=(const WenzoDisplay&) = delete;

    bool SubclassDlgItem(int id, HWND dialog);
    HWND GetSafeHwnd() const { return m_hWnd; }

    void SetBoard(std::string_view text);
    void SetHint(std::span<const std::int32_t> actions);
    // Inclusive playfield rectangle (left, top, right, bottom) in game-window coordinates.
    void SetPlayfieldRect(int left, int top, int right, int bottom);
    void SetBoardPicture(const Bitmap& picture);
    void SetMarkerPicture(int index, const Bitmap& picture);
    void SetAlwaysHint(bool on) { m_bAlwaysHint = on; }

    const std::string& Board() const { return m_snapshotText; }
    POINT HintPoint(int index) const;
    static POINT PictureAnchor(int index);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    void OnPaint();

    HWND m_hWnd = nullptr;
    std::string m_snapshotText;
    HBITMAP m_hBackground = nullptr;
    CTransBmp m_hintMark;
    CTransBmp m_boardPicture;
    std::array<CTransBmp, kMarkerCount> m_markerPictures;
    std::array<POINT, kHintCount> m_hintPoints{};
    std::array<POINT, kHintCount> m_previousHintPoints{};
    RECT m_playfield{};
    bool m_bAlwaysHint = false;
    bool m_bBlinkPhase = false;
    std::int32_t m_nPaintCount = 0;
};
