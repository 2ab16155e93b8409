/*
 * Keeps the skinned dialog's label texts, slot rectangles and face choices. The rectangles are
 * recomputed from the client size on each resize, and AutoPlayButtonStates tells the shell which
 * faces and enablings to apply.
 */
#include "shell/SkinDialogState.h"

SkinDialogState::FaceIds SkinDialogState::InitialFaces(int button) {
    switch (button) {
        case 0:
            return kAutoPlayFaces;
        case 1:
            return kPlayHintFaces;
        case 2:
            return kShowHintFaces;
        // Index 3 and any out-of-range index get the collapse faces.
        default:
            return kCollapseFaces;
    }
}

std::array<Rect, SkinDialogState::kSlotCount> SkinDialogState::SlotRectsFor(Size client) {
    const int w = client.width;
    const int h = client.height;
    // Every coordinate is an offset from the client's width or height, so the slots stay anchored
    // to the bottom and right. For a client 400 wide, slot 1 starts at x 341.
    return {{
        {9, h - 20, w - 75, h - 3},
        {w - 59, h - 19, w, h - 4},
        {w - 218, h - 137, w - 116, h - 124},
        {w - 115, h - 137, w - 5, h - 124},
        {w - 218, h - 119, w - 5, h - 104},
    }};
}

bool SkinDialogState::StoreLabelText(int slot, std::string text) {
    if (slot < 0 || slot >= kSlotCount) return false;
    m_texts[static_cast<std::size_t>(slot)] = std::move(text);
    return true;
}

const std::string& SkinDialogState::SlotText(int slot) const {
    // Out-of-range slots get this shared empty string, so the returned reference stays valid.
    static const std::string kNone;
    return slot >= 0 && slot < kSlotCount ? m_texts[static_cast<std::size_t>(slot)] : kNone;
}

Rect SkinDialogState::SlotRectangle(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slotRects[static_cast<std::size_t>(slot)] : Rect{};
}

void SkinDialogState::ResizeClient(Size client) {
    if (client.height > 0) m_slotRects = SlotRectsFor(client);
}

SkinDialogState::AutoPlayButtons SkinDialogState::AutoPlayButtonStates(bool on) {
    m_bAutoPlayFace = on;
    if (on) return {kStopFaces, false, false};
    return {kAutoPlayFaces, m_bExpanded, true};
}
