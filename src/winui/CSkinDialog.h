#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "shell/SkinDialogState.h"
#include "winui/CBitmapBtn.h"
#include "winui/Win32Dialog.h"

// A dialog whose client area is painted from one skin bitmap, with the five text slots drawn on it
// and four owner-drawn bitmap buttons (SkinDialogState says which slot, face and enabling is where;
// this class draws them with GDI).
class CSkinDialog : public Win32Dialog, public SkinDialogState {
public:
    CSkinDialog(int dialogId, int skinId);
    ~CSkinDialog() override;

    bool SetLabelText(int slot, const std::string& text, bool invalidate);
    const std::string& LabelText(int slot) const { return SlotText(slot); }
    RECT SlotRect(int slot) const;

    virtual void SetAutoPlayButton(bool on);
    virtual void SetCollapseButton(bool expanded);

    CBitmapBtn& Button(int index) { return m_buttons[static_cast<size_t>(index)]; }
    CBitmapBtn* ButtonById(int controlId);
    HBITMAP Skin() const { return m_hSkin; }
    SIZE SkinBitmapSize() const;
    bool IsExpanded() const { return m_bExpanded; }
    int CollapseOffset() const { return m_nCollapseOffset; }

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    // The skinned paint of the whole client area.
    void OnPaint();
    void OnSize(int width, int height);

private:
    static void Load(CBitmapBtn& button, const FaceIds& faces);

    HBITMAP m_hSkin = nullptr;
    std::array<CBitmapBtn, kButtonCount> m_buttons;
    HFONT m_hLabelFont = nullptr;
    RECT m_rcClient{};
};
