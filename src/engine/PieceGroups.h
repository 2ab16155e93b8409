#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"

// The same-kind groups of one piece list, found once instead of by a flood fill per question.
// A node is a distinct (centre, kind) held by at least one piece of flag 0; nodes of one kind one
// grid step apart share a group. A flood from any centre then reaches either the group of its own
// node or, when no node sits there, itself plus the groups of the nodes next to it.
//
// Coordinates must stay far inside the 32-bit range (the neighbour offsets are added unchecked).
class PieceGroups {
public:
    // Grid steps to the up to ten neighbours of a centre; the first five reach every pair once.
    static constexpr std::array<BoardPoint, 10> kNeighbourSteps{
        {{33, 0}, {16, 32}, {17, 32}, {-16, 32}, {-17, 32}, {-33, 0}, {16, -32}, {17, -32}, {-16, -32}, {-17, -32}}};
    static constexpr std::size_t kForwardSteps = 5;

    // What a flood from one centre reaches.
    struct Reach {
        std::array<int32_t, kNeighbourSteps.size()> groups{};
        int32_t groupCount = 0;
        int32_t size = 0;  // distinct centres, the start included

        bool Contains(int32_t group) const {
            for (int32_t i = 0; i < groupCount; ++i) {
                if (groups[i] == group) {
                    return true;
                }
            }
            return false;
        }
    };

    explicit PieceGroups(const std::vector<Ball>& list);

    // Group of the node at (centre, kind), -1 when no piece of flag 0 and that kind sits there.
    int32_t GroupAt(BoardPoint centre, int32_t kind) const;
    // The same for the centre and kind of the list's piece i.
    int32_t GroupOfPiece(std::size_t i) const { return pieceGroup_[i]; }
    // The flood from `centre` over pieces of `kind`.
    Reach ReachFrom(BoardPoint centre, int32_t kind) const;

private:
    struct Slot {
        int32_t x = 0;
        int32_t y = 0;
        int32_t kind = 0;
        int32_t node = -1;
    };

    std::size_t SlotOf(BoardPoint centre, int32_t kind) const;
    int32_t Root(int32_t node);

    std::vector<Slot> table_;
    std::size_t mask_ = 0;
    std::vector<int32_t> parent_;
    std::vector<int32_t> nodeGroup_;
    std::vector<int32_t> groupSize_;
    std::vector<int32_t> pieceGroup_;
};
