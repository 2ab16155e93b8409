#pragma once

#include <array>
#include <string>

#include "platform/Platform.h"
#include "shell/CommandIds.h"

// What a skinned dialog keeps and decides, whatever draws it: the five text slots and their
// rectangles, the expanded / collapsed state, and which faces and enablings the four bitmap
// buttons get. A shell's CSkinDialog derives from it and does the drawing.
//   button 0 — command 1003, AutoPlay / Stop;  button 1 — command 1005, Play Hint;
//   button 2 — command 1004, Show Hint;        button 3 — command 1006, Collapse / Expand.
// Text slots: 0 status line and 1 elapsed time (white, on the bottom bar); 2 "Rounds", 3 "HiScore"
// and 4 "Tokens" (black, on the stats bars).
class SkinDialogState {
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kButtonCount = 4;
    static constexpr std::array<int, kButtonCount> kButtonIds = {Cmd::kAutoPlay, Cmd::kPlayHint, Cmd::kShowHint,
                                                                 Cmd::kCollapse};
    // The label font: Arial, 10 points at 96 pixels per inch whatever the screen's density.
    static constexpr const char* kLabelFontFace = "Arial";
    static constexpr int kLabelFontPixels = 13;

    // Bitmap resource ids of a button's four faces.
    struct FaceIds {
        int normal, hover, pressed, disabled;
        friend bool operator==(const FaceIds&, const FaceIds&) = default;
    };
    static constexpr FaceIds kAutoPlayFaces{150, 151, 152, 164};
    static constexpr FaceIds kStopFaces{153, 154, 155, 159};
    static constexpr FaceIds kPlayHintFaces{144, 145, 146, 162};
    static constexpr FaceIds kShowHintFaces{147, 148, 149, 163};
    static constexpr FaceIds kCollapseFaces{138, 139, 140, 160};
    static constexpr FaceIds kExpandFaces{141, 142, 143, 161};

    // What SetAutoPlayButton gives the buttons.
    struct AutoPlayButtons {
        FaceIds autoPlayFaces;  // button 0
        bool showHintEnabled;   // button 2
        bool playHintEnabled;   // button 1
        friend bool operator==(const AutoPlayButtons&, const AutoPlayButtons&) = default;
    };

    // A bitmap button's four faces, in the order LoadBitmaps takes them.
    enum class Face { normal, hover, pressed, disabled };
    // The face a button shows: pressed while held down (even when lit), else lit while the pointer is
    // over it (even when disabled), else disabled, else normal.
    static Face FaceToShow(bool pressed, bool hover, bool enabled) {
        if (pressed) return Face::pressed;
        if (hover) return Face::hover;
        if (!enabled) return Face::disabled;
        return Face::normal;
    }

    virtual ~SkinDialogState() = default;

    // The faces each button starts with (button index 0 … 3).
    static FaceIds InitialFaces(int button);
    static FaceIds CollapseButtonFaces(bool expanded) { return expanded ? kCollapseFaces : kExpandFaces; }
    // White on the bottom bar for slots 0 and 1, black on the stats bars for the others.
    static bool IsWhiteSlot(int slot) { return slot < 2; }
    // The slot rectangles of a client area of this size, in client coordinates.
    static std::array<Rect, kSlotCount> SlotRectsFor(Size client);

    // Start-up: expanded.
    void StartSkinState() { m_bExpanded = true; }
    // Stores a slot's text; false (nothing stored) for a slot outside 0 … 4.
    bool StoreLabelText(int slot, std::string text);
    const std::string& SlotText(int slot) const;
    Rect SlotRectangle(int slot) const;
    // A resize of the client area; a minimise (height 0) keeps the old rectangles.
    void ResizeClient(Size client);
    // The first skin row shown at the top of the client area.
    int SkinSourceTop() const { return m_bExpanded ? 0 : m_nCollapseOffset; }
    // Auto-play on: the STOP faces, Show Hint and Play Hint disabled. Off: the AUTOPLAY faces, Play
    // Hint enabled and Show Hint enabled only while expanded. Remembers which face is up.
    AutoPlayButtons AutoPlayButtonStates(bool on);
    // The STOP face is up, exactly while auto-play runs.
    bool IsAutoPlayFaceUp() const { return m_bAutoPlayFace; }

    bool m_bExpanded = false;
    int m_nCollapseOffset = 0;

private:
    std::array<std::string, kSlotCount> m_texts;
    std::array<Rect, kSlotCount> m_slotRects{};
    bool m_bAutoPlayFace = false;
};
