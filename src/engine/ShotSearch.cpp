/*
 * Computes the reference aim for the current piece. SearchBestShot runs kPasses rounds of direct
 * shots, then bank shots off the left and right walls, all updating the one best score and aim in
 * Search, and falls back to the highest reachable piece when none was found. AimPoint wraps any
 * search function: the special kind aims straight up, and a found aim is moved along its line
 * toward the launcher.
 */
#include "engine/ShotSearch.h"

#include "engine/Engine.h"
#include "engine/ShotRules.h"

namespace {

using namespace ShotRules;

struct Search {
    const std::vector<Ball>& pieces;
    const Ball& launcher;
    BoardPoint launch;
    int32_t bankLimitY;
    float bestScore = 0.0f;
    BoardPoint bestAim = kNoPoint;

    // A bigger group always qualifies; an equal one (within NearlyEqual) of at least
    // kTieMinimumGroup pieces only while the lowest piece is within kCloseToLauncher of the launch
    // point and the target's y exceeds the best aim's.
    bool IsCandidate(float n, int32_t targetY) const {
        if (bestScore < n) {
            return true;
        }
        return launch.y - Engine::LowestPiece(pieces).y < kCloseToLauncher && GreaterOrNear(n, kTieMinimumGroup) &&
               NearlyEqual(n, bestScore) && targetY > bestAim.y;
    }

    void DirectShots(int32_t kind) {
        for (const Ball& p : pieces) {
            if (p.kind != kind) {
                continue;
            }
            const float n = static_cast<float>(Engine::GroupSize(p, pieces));
            if (!IsCandidate(n, p.y)) {
                continue;
            }
            // The distance is |x - p.x|, so aims run from p.x - 12 to p.x + 12. A clear aim makes
            // x jump 13: a hit at p.x - 12 resumes at p.x + 1, a hit at p.x or right of it ends
            // the scan, and each hit overwrites the best.
            for (int32_t x = p.x - kDirectReach; DefinitelyLess(Distance({x, p.y}, p.Centre()), kDirectLimit); ++x) {
                const float clearance = kClearance + (x < launch.x ? 1.0f : 0.5f);
                if (Engine::IsPathClear({x, p.y}, launcher, pieces, clearance, p)) {
                    bestScore = n;
                    bestAim = {x, p.y};
                    x += kDirectReach;
                }
            }
        }
    }

    void BankShots(int32_t kind, int32_t wallX) {
        // The mirrored board is rebuilt on every call; target, group size and aims come from it,
        // but the path must clear both the real and the mirrored pieces.
        const std::vector<Ball> mirrored = Engine::MirrorBoard(pieces, wallX);
        for (const Ball& m : mirrored) {
            if (m.kind != kind) {
                continue;
            }
            const float n = static_cast<float>(Engine::GroupSize(m, mirrored));
            if (!IsCandidate(n, m.y)) {
                continue;
            }
            for (int32_t x = m.x - kBankReach; DefinitelyLess(Distance({x, m.y}, m.Centre()), kBankLimit); ++x) {
                const BoardPoint aim{x, m.y};
                if (!Engine::IsPathClear(aim, launcher, pieces, kClearance, m) ||
                    !Engine::IsPathClear(aim, launcher, mirrored, kClearance, m)) {
                    continue;
                }
                const float wallY = LineYAtX(aim, launch, wallX);
                // Written negated so a NaN wall height is rejected too; the stored aim is the wall
                // point, its y truncated toward zero.
                if (!(static_cast<double>(wallY) < static_cast<double>(bankLimitY))) {
                    continue;
                }
                bestScore = n;
                bestAim = {wallX, TruncateToInt(wallY)};
                x += kBankReach;
            }
        }
    }

    void Fallback() {
        int32_t highestY = kFallbackStartY;
        for (const Ball& q : pieces) {
            // Any kind qualifies, each piece being its own target; only a strictly smaller y
            // replaces the pick, so of equal heights the first in list order stays.
            if (Engine::IsPathClear(launch, q, pieces, kFallbackClearance, q) && q.y < highestY) {
                bestAim = q.Centre();
                highestY = q.y;
            }
        }
    }
};

// Integer division truncates toward zero, so a small dx can give 0 and defer to the next rule; dy
// 93 with dx 45 gives 19 * 2 = 38.
int32_t PullByExactHeight(int32_t dy, int32_t dx, bool aimRightOfLaunch) {
    switch (dy) {
        case 93:
        case 125:
            return 19 * (dx / 20);
        case 157:
            return 18 * (dx / 20);
        case 189:
            return 13 * (dx / 20);
        case 221:
        case 253:
            return 11 * (dx / 20);
        case 285:
            return (aimRightOfLaunch ? 10 : 9) * (dx / 20);
        case 307:
            return 5 * (dx / 10);
        case 317:
        case 349:
            return 4 * (dx / 10);
        case 381:
            return 3 * (dx / 10);
        default:
            return 0;
    }
}

// The height in whole units of 32 picks the factor: dy 70 gives case 2, and dx 100 then 17 * 5 =
// 85.
int32_t PullByRows(int32_t rows, int32_t dx) {
    switch (rows) {
        case 1:
            return 18 * (dx / 20);
        case 2:
            return 17 * (dx / 20);
        case 3:
            return 16 * (dx / 20);
        case 4:
            return 14 * (dx / 20);
        case 5:
            return 13 * (dx / 20);
        case 6:
            return 11 * (dx / 20);
        case 7:
            return 10 * (dx / 20);
        case 8:
            return 9 * (dx / 20);
        case 9:
            return 4 * (dx / 10);
        case 10:
        case 11:
            return 3 * (dx / 10);
        case 12:
            return 2 * (dx / 10);
        default:
            return 0;
    }
}

}  // namespace

// Each rule giving 0 hands over to the next, and f is nonzero only when dx is, so the line is
// never vertical. Launch (200, 600), aim (100, 507): dy 93, dx 100, f = 95, x = 105, y about
// 511.65, truncated to 511.
BoardPoint PullTowardsLauncher(BoardPoint aim, BoardPoint launch) {
    const int32_t dy = WrappingSub(launch.y, aim.y);
    const int32_t dx = WrappingSub(launch.x, aim.x);
    int32_t f = PullByExactHeight(dy, dx, aim.x > launch.x);
    if (f == 0) {
        f = PullByRows(dy / 32, dx);
    }
    if (f == 0) {
        f = dx / 2;
    }
    if (f == 0) {
        return aim;
    }
    const int32_t x = WrappingSub(launch.x, f);
    return {x, TruncateToInt(LineYAtX(launch, aim, x))};
}

ShotChoice SearchBestShot(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                          int32_t rightWallX, int32_t bankLimitY) {
    Search search{pieces, currentPiece, currentPiece.Centre(), bankLimitY};
    // Order matters: each scan measures candidates against the best left by every scan before it,
    // in this pass and earlier ones.
    for (int pass = 0; pass < kPasses; ++pass) {
        search.DirectShots(currentPiece.kind);
        search.BankShots(currentPiece.kind, leftWallX);
        search.BankShots(currentPiece.kind, rightWallX);
    }
    if (search.bestAim == kNoPoint) {
        search.Fallback();
    }
    return {search.bestScore, search.bestAim};
}

BoardPoint AimPoint(ShotSearchFunction search, const std::vector<Ball>& pieces, const Ball& currentPiece,
                    int32_t leftWallX, int32_t rightWallX, int32_t bankLimitY) {
    const BoardPoint launch = currentPiece.Centre();
    if (currentPiece.kind == kSpecialKind) {
        return {launch.x, launch.y - kSpecialAimHeight};
    }
    const ShotChoice choice = search(pieces, currentPiece, leftWallX, rightWallX, bankLimitY);
    if (choice.aim == kNoPoint) {
        return kNoPoint;
    }
    return PullTowardsLauncher(choice.aim, launch);
}

BoardPoint FindBestShotReference(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                                 int32_t rightWallX, int32_t bankLimitY) {
    return AimPoint(SearchBestShot, pieces, currentPiece, leftWallX, rightWallX, bankLimitY);
}
