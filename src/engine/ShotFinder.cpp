#include "engine/ShotFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "engine/LineGauge.h"
#include "engine/PieceGroups.h"

namespace {

constexpr int32_t kSpecialKind = 9;
constexpr int32_t kSpecialAimHeight = 300;
constexpr int kPasses = 3;
constexpr int32_t kDirectReach = 12;
constexpr float kDirectLimit = 13.0f;
constexpr int32_t kBankReach = 21;
constexpr float kBankLimit = 22.0f;
constexpr float kClearance = 25.5f;
constexpr int32_t kCloseToLauncher = 100;
constexpr float kTieMinimumGroup = 2.0f;
constexpr float kFallbackClearance = 28.5f;
constexpr int32_t kFallbackStartY = 1000;

// Within this range no coordinate sum or mirror image leaves 32 bits, and the single-precision
// line distance stays within 0.05 of the exact one.
constexpr int32_t kSaneCoordinate = 1 << 16;
// A piece farther than clearance + this from the line (exactly measured) cannot pass the
// rounded "less or near" test: rounding errs by less than 0.05 and "near" adds 0.01.
constexpr double kStripMargin = 1.0;

bool IsSane(int32_t v) {
    return v >= -kSaneCoordinate && v <= kSaneCoordinate;
}

bool IsSaneBoard(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX, int32_t rightWallX) {
    if (!IsSane(currentPiece.x) || !IsSane(currentPiece.y) || !IsSane(leftWallX) || !IsSane(rightWallX)) {
        return false;
    }
    return std::all_of(pieces.begin(), pieces.end(), [](const Ball& q) { return IsSane(q.x) && IsSane(q.y); });
}

// The target's group as seen from one piece list.
struct Owner {
    BoardPoint centre;
    int32_t kind = 0;
    PieceGroups::Reach reach;

    bool Owns(int32_t pieceKind, BoardPoint c, int32_t group) const {
        if (pieceKind != kind) {
            return false;
        }
        return c == centre || (group >= 0 && reach.Contains(group));
    }
};

// One piece list laid out for path checks, lowest pieces first: the pieces that can be on the way
// of a line are those at or below its higher end, a prefix of this order.
struct PieceView {
    std::vector<int32_t> x;
    std::vector<int32_t> y;
    std::vector<int32_t> kind;
    std::vector<int32_t> group;
    // Neighbouring aim points are mostly blocked by the same piece.
    int32_t lastBlocker = -1;

    PieceView(const std::vector<Ball>& pieces, const std::vector<uint32_t>& order, const PieceGroups& groups,
              const int32_t* mirrorWall) {
        x.reserve(order.size());
        y.reserve(order.size());
        kind.reserve(order.size());
        group.reserve(order.size());
        for (const uint32_t i : order) {
            const Ball& q = pieces[i];
            x.push_back(mirrorWall != nullptr ? 2 * *mirrorWall - q.x : q.x);
            y.push_back(q.y);
            kind.push_back(q.kind);
            group.push_back(groups.GroupOfPiece(i));
        }
    }

    // The answer Engine::IsPathClear(aim, a piece at start, this list, clearance, target) gives.
    bool PathClear(BoardPoint aim, BoardPoint start, float clearance, const Owner& target) {
        const LineGauge gauge(aim, start);
        const float aimToStart = Distance(aim, start);
        const auto blocks = [&](std::size_t i) {
            const BoardPoint c{x[i], y[i]};
            if (kind[i] == 0 || c == aim || c == start) {
                return false;
            }
            const bool onTheWay = c.y > aim.y || c.y > start.y || (c.y == aim.y && aimToStart > Distance(c, start)) ||
                                  (c.y == start.y && aimToStart > Distance(c, aim));
            return onTheWay && LessOrNear(gauge.DistanceTo(c), clearance) && !target.Owns(kind[i], c, group[i]);
        };
        if (lastBlocker >= 0 && blocks(static_cast<std::size_t>(lastBlocker))) {
            return false;
        }

        const int32_t lowestY = std::min(aim.y, start.y);
        const int64_t dx = int64_t{start.x} - aim.x;
        const int64_t dy = int64_t{start.y} - aim.y;
        const double strip = (static_cast<double>(clearance) + kStripMargin) * std::sqrt(static_cast<double>(dx * dx + dy * dy));
        for (std::size_t i = 0; i < y.size() && y[i] >= lowestY; ++i) {
            // Twice the triangle's area over the line's length is the exact distance.
            const int64_t cross = dx * (int64_t{y[i]} - aim.y) - dy * (int64_t{x[i]} - aim.x);
            if (static_cast<double>(std::llabs(cross)) > strip) {
                continue;
            }
            if (blocks(i)) {
                lastBlocker = static_cast<int32_t>(i);
                return false;
            }
        }
        return true;
    }
};

// What one aim scan found: the last clear aim point of the scan, if any.
struct Scan {
    bool done = false;
    bool found = false;
    BoardPoint aim;
};

class ShotFinder {
public:
    ShotFinder(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX, int32_t rightWallX,
               int32_t bankLimitY)
        : pieces_(pieces),
          kind_(currentPiece.kind),
          launch_(currentPiece.Centre()),
          walls_{leftWallX, rightWallX},
          bankLimitY_(bankLimitY),
          groups_(pieces),
          order_(LowestFirst(pieces)),
          real_(pieces, order_, groups_, nullptr),
          mirrored_{PieceView(pieces, order_, groups_, &walls_[0]), PieceView(pieces, order_, groups_, &walls_[1])} {
        const BoardPoint lowest = LowestPiece();
        closeToLauncher_ = launch_.y - lowest.y < kCloseToLauncher;
        const std::size_t n = pieces.size();
        directSize_.assign(n, -1.0f);
        directScan_.assign(n, Scan{});
        for (int w = 0; w < 2; ++w) {
            bankSize_[w].assign(n, -1.0f);
            bankScan_[w].assign(n, Scan{});
        }
    }

    ShotChoice Search() {
        for (int pass = 0; pass < kPasses; ++pass) {
            DirectShots();
            BankShots(0);
            BankShots(1);
        }
        if (bestAim_ == kNoPoint) {
            Fallback();
        }
        return {bestScore_, bestAim_};
    }

private:
    static std::vector<uint32_t> LowestFirst(const std::vector<Ball>& pieces) {
        std::vector<uint32_t> order(pieces.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&pieces](uint32_t a, uint32_t b) { return pieces[a].y > pieces[b].y; });
        return order;
    }

    BoardPoint LowestPiece() const {
        BoardPoint lowest = kNoPoint;
        for (const Ball& q : pieces_) {
            if (q.kind != 0 && q.y > lowest.y) {
                lowest = q.Centre();
            }
        }
        return lowest;
    }

    bool IsCandidate(float n, int32_t targetY) const {
        if (bestScore_ < n) {
            return true;
        }
        return closeToLauncher_ && GreaterOrNear(n, kTieMinimumGroup) && NearlyEqual(n, bestScore_) &&
               targetY > bestAim_.y;
    }

    Owner OwnerIn(BoardPoint centre, BoardPoint lookupCentre, int32_t kind) const {
        return {centre, kind, groups_.ReachFrom(lookupCentre, kind)};
    }

    void DirectShots() {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Ball& p = pieces_[i];
            if (p.kind != kind_) {
                continue;
            }
            if (directSize_[i] < 0.0f) {
                directSize_[i] = static_cast<float>(groups_.ReachFrom(p.Centre(), p.kind).size);
            }
            const float n = directSize_[i];
            if (!IsCandidate(n, p.y)) {
                continue;
            }
            const Scan& scan = DirectScan(i);
            if (scan.found) {
                bestScore_ = n;
                bestAim_ = scan.aim;
            }
        }
    }

    const Scan& DirectScan(std::size_t i) {
        Scan& scan = directScan_[i];
        if (scan.done) {
            return scan;
        }
        scan.done = true;
        const Ball& p = pieces_[i];
        const Owner owner = OwnerIn(p.Centre(), p.Centre(), p.kind);
        for (int32_t x = p.x - kDirectReach; DefinitelyLess(Distance({x, p.y}, p.Centre()), kDirectLimit); ++x) {
            const float clearance = kClearance + (x < launch_.x ? 1.0f : 0.5f);
            if (real_.PathClear({x, p.y}, launch_, clearance, owner)) {
                scan.found = true;
                scan.aim = {x, p.y};
                x += kDirectReach;
            }
        }
        return scan;
    }

    void BankShots(int wall) {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Ball& p = pieces_[i];
            if (p.kind != kind_) {
                continue;
            }
            // Mirroring keeps distances, so the mirrored piece's group is the real piece's.
            if (bankSize_[wall][i] < 0.0f) {
                bankSize_[wall][i] = static_cast<float>(groups_.ReachFrom(p.Centre(), p.kind).size);
            }
            const float n = bankSize_[wall][i];
            if (!IsCandidate(n, p.y)) {
                continue;
            }
            const Scan& scan = BankScan(wall, i);
            if (scan.found) {
                bestScore_ = n;
                bestAim_ = scan.aim;
            }
        }
    }

    const Scan& BankScan(int wall, std::size_t i) {
        Scan& scan = bankScan_[wall][i];
        if (scan.done) {
            return scan;
        }
        scan.done = true;
        const int32_t wallX = walls_[wall];
        const Ball& p = pieces_[i];
        const BoardPoint m{2 * wallX - p.x, p.y};
        const Owner onReal = OwnerIn(m, m, p.kind);
        // On the mirrored board the flood from m is the real board's flood from p, mirrored.
        const Owner onMirrored = OwnerIn(m, p.Centre(), p.kind);
        for (int32_t x = m.x - kBankReach; DefinitelyLess(Distance({x, m.y}, m), kBankLimit); ++x) {
            const BoardPoint aim{x, m.y};
            const float wallY = LineYAtX(aim, launch_, wallX);
            if (!(static_cast<double>(wallY) < static_cast<double>(bankLimitY_))) {
                continue;
            }
            if (!real_.PathClear(aim, launch_, kClearance, onReal) ||
                !mirrored_[wall].PathClear(aim, launch_, kClearance, onMirrored)) {
                continue;
            }
            scan.found = true;
            scan.aim = {wallX, TruncateToInt(wallY)};
            x += kBankReach;
        }
        return scan;
    }

    void Fallback() {
        int32_t highestY = kFallbackStartY;
        for (const Ball& q : pieces_) {
            if (q.y < highestY &&
                real_.PathClear(launch_, q.Centre(), kFallbackClearance, OwnerIn(q.Centre(), q.Centre(), q.kind))) {
                bestAim_ = q.Centre();
                highestY = q.y;
            }
        }
    }

    const std::vector<Ball>& pieces_;
    int32_t kind_;
    BoardPoint launch_;
    int32_t walls_[2];
    int32_t bankLimitY_;
    PieceGroups groups_;
    std::vector<uint32_t> order_;
    PieceView real_;
    PieceView mirrored_[2];
    bool closeToLauncher_ = false;
    float bestScore_ = 0.0f;
    BoardPoint bestAim_ = kNoPoint;
    std::vector<float> directSize_;
    std::vector<Scan> directScan_;
    std::vector<float> bankSize_[2];
    std::vector<Scan> bankScan_[2];
};

}  // namespace

ShotChoice SearchBestShotFast(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                              int32_t rightWallX, int32_t bankLimitY) {
    if (!IsSaneBoard(pieces, currentPiece, leftWallX, rightWallX)) {
        return SearchBestShot(pieces, currentPiece, leftWallX, rightWallX, bankLimitY);
    }
    return ShotFinder(pieces, currentPiece, leftWallX, rightWallX, bankLimitY).Search();
}

BoardPoint FindBestShotFast(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                            int32_t rightWallX, int32_t bankLimitY) {
    const BoardPoint launch = currentPiece.Centre();
    if (currentPiece.kind == kSpecialKind) {
        return {launch.x, launch.y - kSpecialAimHeight};
    }
    const ShotChoice choice = SearchBestShotFast(pieces, currentPiece, leftWallX, rightWallX, bankLimitY);
    if (choice.aim == kNoPoint) {
        return kNoPoint;
    }
    return PullTowardsLauncher(choice.aim, launch);
}
