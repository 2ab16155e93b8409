#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shell/BoardDisplayState.h"
#include "winui/CTransBmp.h"

class Bitmap;

// The board picture in the main window's upper panel (static control 1009, subclassed): what
// BoardDisplayState plans, painted with GDI over the skin through a CBufferDC.
class WenzoDisplay : public BoardDisplayState {
public:
    WenzoDisplay();
    ~WenzoDisplay() override;
    WenzoDisplay(const WenzoDisplay&) = delete;
    WenzoDisplay& operator=(const WenzoDisplay&) = delete;

    bool SubclassDlgItem(int id, HWND dialog);
    HWND GetSafeHwnd() const { return m_hWnd; }

    void SetBoard(std::string_view text);
    void SetHint(std::span<const std::int32_t> actions);
    void SetBoardPicture(const Bitmap& picture) { m_boardPicture.SetPicture(picture); }
    void SetMarkerPicture(int index, const Bitmap& picture);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    void OnPaint();

    HWND m_hWnd = nullptr;
    HBITMAP m_hBackground = nullptr;
    CTransBmp m_hintMark;
    CTransBmp m_boardPicture;
    std::array<CTransBmp, kMarkerCount> m_markerPictures;
};
