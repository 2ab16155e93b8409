#include <cstddef>

#include "engine/BoardState.h"
#include "screen/GameScreen.h"
#include "screen/Input.h"
#include "screen/PlayFlags.h"
#include "settings/Settings.h"

namespace {

constexpr uint32_t kShotRestoreDelayMs = 100;
constexpr uint32_t kParkDelayMs = 100;
constexpr uint32_t kButtonRestoreDelayMs = 20;
constexpr uint32_t kAfterSpaceMs = 50;

// Which launch point (C, B or A) the aim point is; -1 for none.
int LaunchPointIndex(BoardPoint aim) {
    const BoardState& board = Board();
    for (const int index : {2, 1, 0}) {
        if (board.launchPoints[index].Load() == aim) {
            return index;
        }
    }
    return -1;
}

// Space swaps the launcher with the next piece; aiming at a launch point asks for that swap. Twice
// when the current piece already sits at the point named, once otherwise.
int SpacePresses(BoardPoint aim) {
    const BoardState& board = Board();
    const BoardPoint a = board.launchPoints[0].Load();
    const BoardPoint b = board.launchPoints[1].Load();
    const BoardPoint c = board.launchPoints[2].Load();
    const BoardPoint centre = board.currentPiece.Centre();
    const bool twice = (centre == c && aim == a) || (centre == b && aim == c) || (centre == a && aim == b);
    return twice ? 2 : 1;
}

}  // namespace

void GameScreen::PressSpace() {
    Platform& platform = CurrentPlatform();
    if (platform.ForegroundWindow() != m_hGame) {
        return;
    }
    // Down and up in one call, so the key can never stay pressed.
    platform.SendInput(
        {InputRecord::Key(VirtualKey::kSpace), InputRecord::Key(VirtualKey::kSpace, InputFlags::kKeyUp)});
    WaitPumping(kAfterSpaceMs);
}

bool GameScreen::PlayActions(const std::vector<int32_t>& actions) {
    if (!IsReady() || IsPrimaryButtonDown()) {
        return true;
    }
    const std::size_t n = actions.size();
    if (n == 0) {
        return true;
    }
    bool noPause = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!AutoPlayOn) {
            break;
        }
        const int32_t e = actions[i];
        const bool permitted =
            (!AlwaysPlayAgain && (e == 3 || e == 4)) ? SingleShot : (SingleShot || IsGameForeground());
        if (!permitted) {
            break;
        }
        if (n == 2) {
            const BoardPoint aim{actions[0], actions[1]};
            const bool launchPoint = LaunchPointIndex(aim) >= 0;
            if (i == 0) {
                noPause = launchPoint;
            } else if (launchPoint) {
                for (int press = SpacePresses(aim); press > 0; --press) {
                    PressSpace();
                }
            } else {
                const Point at = ToWindow({aim.x, aim.y});
                const Point park = ToWindow(ParkPoint);
                ClickAt(m_hGame, at.x, at.y, 0, true, false, kShotRestoreDelayMs, 0);
                MoveCursorTo(m_hGame, park.x, park.y, true, kParkDelayMs);
            }
        } else if (e >= 0 && e < kMarkerRegionCount) {
            // The unset region (7) is empty, and ClickInRect sends nothing for it.
            const RegionRect& r = m_rcMarkerRegion[static_cast<std::size_t>(e)];
            const Point from = ToWindow({r.x1, r.y1});
            const Point to = ToWindow({r.x2, r.y2});
            ClickInRect(m_hGame, from.x, from.y, to.x, to.y, 0, true, false, kButtonRestoreDelayMs, 0);
        }
        if (i + 1 < n && !noPause) {
            WaitPumping(static_cast<uint32_t>(PlaySpeed) * kPauseUnitMs);
        }
    }
    return true;
}
