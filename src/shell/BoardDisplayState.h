#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "shell/Geometry.h"

// What the board picture (control 1009) shows and how its hint mark blinks, whatever draws it:
// the last playfield capture as a 210 × 160 thumbnail at (1, 6), or the picture of the first
// visible screen marker (snapshot positions 0–4), with the hint mark where the solver wants to
// shoot or press. A shell's WenzoDisplay derives from it and paints what PlanPaint says.
class BoardDisplayState {
public:
    static constexpr int kHintCount = 5;
    static constexpr int kMarkerCount = 8;
    // Where the display sits on the main window's client area; its background is the skin from there.
    static constexpr Point kSkinOrigin{8, 11};
    static constexpr Rect kThumbnail = RectAt(1, 6, 210, 160);
    static constexpr Point kNoHint{-1, -1};
    // The hint mark (resource 158) is drawn with its centre on the hint point.
    static constexpr int kHintMarkHalf = 12;

    enum class Picture { None, Marker, Board };
    // One paint: what goes over the background, and the hint marks' top-left corners.
    struct PaintPlan {
        Picture picture = Picture::None;
        int marker = -1;
        std::vector<Point> marks;
    };

    virtual ~BoardDisplayState() = default;

    // Where marker picture i (and a hint to press marker i) goes; kNoHint outside 0 … 7.
    static Point AnchorOf(int index);

    // The board snapshot text ("X" or "." per screen marker).
    void SetBoardText(std::string_view text) { m_snapshotText.assign(text); }
    const std::string& Board() const { return m_snapshotText; }
    // An action list: {x, y} aims at a point in game-window coordinates, {i} presses marker i,
    // empty clears the mark. A changed hint starts its blinking afresh.
    void ChooseHintPoints(std::span<const std::int32_t> actions);
    // Inclusive playfield rectangle (left, top, right, bottom) in game-window coordinates.
    void SetPlayfield(int left, int top, int right, int bottom);
    // With "Always hint" the mark blinks and lasts six paints; without, it shows on one paint.
    void SetAlwaysHint(bool on) { m_bAlwaysHint = on; }

    // What the next paint draws; it moves the blinking on. An empty snapshot text paints the
    // background only and changes nothing.
    PaintPlan PlanPaint();
    // What the next paint will draw, without moving anything on.
    PaintPlan NextPlan() const;

    Point HintAt(int index) const;
    bool BlinkPhase() const { return m_bBlinkPhase; }
    int PaintCount() const { return m_nPaintCount; }

private:
    std::string m_snapshotText;
    std::array<Point, kHintCount> m_hintPoints{kNoHint, kNoHint, kNoHint, kNoHint, kNoHint};
    std::array<Point, kHintCount> m_previousHintPoints{};
    int m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
    bool m_bAlwaysHint = false;
    bool m_bBlinkPhase = false;
    std::int32_t m_nPaintCount = 0;
};
