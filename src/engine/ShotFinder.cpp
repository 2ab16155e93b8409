#include "engine/ShotFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>

#include "engine/LineGauge.h"
#include "engine/PieceGroups.h"
#include "engine/ShotRules.h"

namespace {

using namespace ShotRules;

// Within this range no coordinate sum or mirror image leaves 32 bits, and the single-precision
// line distance stays within 0.05 of the exact one.
constexpr int32_t kSaneCoordinate = 1 << 16;
// What "less or near" adds to the clearance.
constexpr double kNear = 0.01;
// Within the sane range the single-precision line distance errs from the exact one by less than
// 2^-24 times the sum of the coordinates' magnitudes, under 0.04; only pieces whose exact distance
// lies within this band of the limit need the rounded one.
constexpr double kRoundingBand = 0.25;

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

// One piece list laid out for path checks: rows from the lowest up, each from left to right. The
// pieces that can be on the way of a line are those at or below its higher end, and in each row
// only the few near the line need a look.
class PieceView {
public:
    // `order` lists the pieces by row from the lowest, each row from left to right; a mirror image
    // reverses every row.
    PieceView(const std::vector<Ball>& pieces, const std::vector<uint32_t>& order, const PieceGroups& groups,
              const int32_t* mirrorWall) {
        std::vector<uint32_t> viewOrder = order;
        for (std::size_t begin = 0; begin < viewOrder.size();) {
            std::size_t end = begin + 1;
            while (end < viewOrder.size() && pieces[viewOrder[end]].y == pieces[viewOrder[begin]].y) {
                ++end;
            }
            if (mirrorWall != nullptr) {
                std::reverse(viewOrder.begin() + static_cast<std::ptrdiff_t>(begin),
                             viewOrder.begin() + static_cast<std::ptrdiff_t>(end));
            }
            rows_.push_back({pieces[viewOrder[begin]].y, begin, end});
            begin = end;
        }
        x_.reserve(order.size());
        y_.reserve(order.size());
        kind_.reserve(order.size());
        group_.reserve(order.size());
        for (const uint32_t i : viewOrder) {
            const Ball& q = pieces[i];
            x_.push_back(mirrorWall != nullptr ? 2 * *mirrorWall - q.x : q.x);
            y_.push_back(q.y);
            kind_.push_back(q.kind);
            group_.push_back(groups.GroupOfPiece(i));
        }
    }

    // The answer Engine::IsPathClear(aim, a piece at start, this list, clearance, target) gives.
    // `gauge`, when given, measures the line from aim to start; otherwise one is made if needed.
    bool PathClear(BoardPoint aim, BoardPoint start, float clearance, const Owner& target,
                   const LineGauge* gauge = nullptr) {
        std::optional<LineGauge> ownGauge;
        const auto rounded = [&](BoardPoint c) {
            if (gauge == nullptr) {
                gauge = &ownGauge.emplace(aim, start);
            }
            return gauge->DistanceTo(c);
        };
        const int64_t dx = int64_t{start.x} - aim.x;
        const int64_t dy = int64_t{start.y} - aim.y;
        const auto lengthSquared = static_cast<double>(dx * dx + dy * dy);
        // "Less or near" is "below clearance + 0.01"; a piece clearly on one side of that, by the
        // exact distance, is decided without the rounded one. Compared as squares, which double
        // precision holds far closer than the band.
        const double limit = static_cast<double>(clearance) + kNear;
        const double insideSquared = (limit - kRoundingBand) * (limit - kRoundingBand) * lengthSquared;
        const double outsideSquared = (limit + kRoundingBand) * (limit + kRoundingBand) * lengthSquared;
        float aimToStart = -1.0f;

        const auto blocks = [&](std::size_t i) {
            const BoardPoint c{x_[i], y_[i]};
            if (kind_[i] == 0 || c == aim || c == start) {
                return false;
            }
            // Twice the triangle's area: the exact distance from the line times its length.
            const auto area = static_cast<double>(dx * (int64_t{c.y} - aim.y) - dy * (int64_t{c.x} - aim.x));
            const double areaSquared = area * area;
            if (areaSquared > outsideSquared) {
                return false;
            }
            if (!(c.y > aim.y || c.y > start.y)) {
                if (c.y != aim.y && c.y != start.y) {
                    return false;
                }
                if (aimToStart < 0.0f) {
                    aimToStart = Distance(aim, start);
                }
                if (!((c.y == aim.y && aimToStart > Distance(c, start)) ||
                      (c.y == start.y && aimToStart > Distance(c, aim)))) {
                    return false;
                }
            }
            if (target.Owns(kind_[i], c, group_[i])) {
                return false;
            }
            return areaSquared < insideSquared || LessOrNear(rounded(c), clearance);
        };
        const auto blocked = [&](std::size_t i) {
            if (!blocks(i)) {
                return false;
            }
            lastBlocker_ = static_cast<int32_t>(i);
            return true;
        };

        if (lastBlocker_ >= 0 && blocks(static_cast<std::size_t>(lastBlocker_))) {
            return false;
        }
        // Nothing above both line ends is on the way.
        const int32_t highestY = std::min(aim.y, start.y);
        const double halfWidth = dy == 0 ? 0.0 : std::sqrt(outsideSquared) / std::fabs(static_cast<double>(dy)) + 1.0;
        for (const Row& row : rows_) {
            if (row.y < highestY) {
                break;
            }
            if (dy == 0) {
                // A level line meets whole rows.
                for (std::size_t i = row.begin; i < row.end; ++i) {
                    if (blocked(i)) {
                        return false;
                    }
                }
                continue;
            }
            // Where the row's pieces may be near the line, a pixel wider for rounding.
            const double across = static_cast<double>(aim.x) +
                                  static_cast<double>(dx * (int64_t{row.y} - aim.y)) / static_cast<double>(dy);
            for (std::size_t i = row.begin; i < row.end; ++i) {
                const auto px = static_cast<double>(x_[i]);
                if (px < across - halfWidth) {
                    continue;
                }
                if (px > across + halfWidth) {
                    break;
                }
                if (blocked(i)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    struct Row {
        int32_t y;
        std::size_t begin;
        std::size_t end;
    };

    std::vector<int32_t> x_;
    std::vector<int32_t> y_;
    std::vector<int32_t> kind_;
    std::vector<int32_t> group_;
    std::vector<Row> rows_;
    // Neighbouring aim points are mostly blocked by the same piece.
    int32_t lastBlocker_ = -1;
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
          real_(pieces, order_, groups_, nullptr) {
        const BoardPoint lowest = LowestPiece();
        closeToLauncher_ = launch_.y - lowest.y < kCloseToLauncher;
        const std::size_t n = pieces.size();
        reach_.assign(n, PieceGroups::Reach{});
        directScan_.assign(n, Scan{});
        for (int w = 0; w < 2; ++w) {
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
        std::sort(order.begin(), order.end(), [&pieces](uint32_t a, uint32_t b) {
            return pieces[a].y != pieces[b].y ? pieces[a].y > pieces[b].y : pieces[a].x < pieces[b].x;
        });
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

    // The flood from piece i; mirroring keeps distances, so it is also the mirrored piece's.
    const PieceGroups::Reach& ReachOf(std::size_t i) {
        PieceGroups::Reach& reach = reach_[i];
        if (reach.size == 0) {
            reach = groups_.ReachFrom(pieces_[i].Centre(), pieces_[i].kind);
        }
        return reach;
    }

    // Every piece of the launcher's kind that could beat the best so far, in list order, with the
    // scan of its aim points that scanOf gives.
    template <typename ScanOf>
    void TryTargets(ScanOf scanOf) {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Ball& p = pieces_[i];
            if (p.kind != kind_) {
                continue;
            }
            const auto n = static_cast<float>(ReachOf(i).size);
            if (!IsCandidate(n, p.y)) {
                continue;
            }
            const Scan& scan = scanOf(i);
            if (scan.found) {
                bestScore_ = n;
                bestAim_ = scan.aim;
            }
        }
    }

    void DirectShots() {
        TryTargets([this](std::size_t i) -> const Scan& { return DirectScan(i); });
    }

    const Scan& DirectScan(std::size_t i) {
        Scan& scan = directScan_[i];
        if (scan.done) {
            return scan;
        }
        scan.done = true;
        const Ball& p = pieces_[i];
        const Owner owner{p.Centre(), p.kind, ReachOf(i)};
        // The distance to the target is |x - p.x| exactly, so "definitely less than 13" is "at most 12".
        for (int32_t x = p.x - kDirectReach; x <= p.x + kDirectReach; ++x) {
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
        TryTargets([this, wall](std::size_t i) -> const Scan& { return BankScan(wall, i); });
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
        const Owner onReal{m, p.kind, groups_.ReachFrom(m, p.kind)};
        const Owner onMirrored{m, p.kind, ReachOf(i)};
        for (int32_t x = m.x - kBankReach; x <= m.x + kBankReach; ++x) {
            const BoardPoint aim{x, m.y};
            // The three conditions in the order that rejects most aims soonest: the real board
            // blocks nearly all of them, usually by the piece that blocked the aim before.
            if (!real_.PathClear(aim, launch_, kClearance, onReal)) {
                continue;
            }
            const LineGauge gauge(aim, launch_);
            const float wallY = gauge.IsVertical() ? LineYAtX(aim, launch_, wallX) : gauge.YAt(wallX);
            if (!(static_cast<double>(wallY) < static_cast<double>(bankLimitY_)) ||
                !Mirrored(wall).PathClear(aim, launch_, kClearance, onMirrored, &gauge)) {
                continue;
            }
            scan.found = true;
            scan.aim = {wallX, TruncateToInt(wallY)};
            x += kBankReach;
        }
        return scan;
    }

    PieceView& Mirrored(int wall) {
        if (!mirrored_[wall]) {
            mirrored_[wall].emplace(pieces_, order_, groups_, &walls_[wall]);
        }
        return *mirrored_[wall];
    }

    void Fallback() {
        int32_t highestY = kFallbackStartY;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Ball& q = pieces_[i];
            if (q.y < highestY &&
                real_.PathClear(launch_, q.Centre(), kFallbackClearance, Owner{q.Centre(), q.kind, ReachOf(i)})) {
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
    // Made on the first bank shot: a board without the launcher's kind never needs them.
    std::optional<PieceView> mirrored_[2];
    bool closeToLauncher_ = false;
    float bestScore_ = 0.0f;
    BoardPoint bestAim_ = kNoPoint;
    std::vector<PieceGroups::Reach> reach_;
    std::vector<Scan> directScan_;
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
    return AimPoint(SearchBestShotFast, pieces, currentPiece, leftWallX, rightWallX, bankLimitY);
}
