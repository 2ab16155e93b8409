/*
 * Builds, once per piece list, an open-addressed hash table of distinct (centre, kind) nodes from
 * pieces of flag 0, then joins nodes one neighbour step apart with a union-find over parent_.
 * Roots are then renumbered into dense group ids with node counts, and each piece's group is
 * cached. Root rewrites parent_ and is used only while constructing; GroupAt and ReachFrom
 * afterwards read only the table, nodeGroup_ and groupSize_.
 */
#include "engine/PieceGroups.h"

#include <algorithm>
#include <bit>

namespace {

uint64_t Hash(BoardPoint centre, int32_t kind) {
    uint64_t h = static_cast<uint32_t>(centre.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(centre.y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint32_t>(kind) * 0x165667B19E3779F9ull;
    return h ^ (h >> 29);
}

}  // namespace

PieceGroups::PieceGroups(const std::vector<Ball>& list) {
    // At most half full, so a probe ends quickly at an empty slot.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, list.size() * 2));
    table_.resize(capacity);
    mask_ = capacity - 1;
    pieceGroup_.assign(list.size(), -1);

    std::vector<BoardPoint> nodeCentre;
    std::vector<int32_t> nodeKind;
    nodeCentre.reserve(list.size());
    nodeKind.reserve(list.size());
    for (const Ball& q : list) {
        if (q.flag != 0) {
            continue;
        }
        Slot& slot = table_[SlotOf(q.Centre(), q.kind)];
        // A repeated (centre, kind) finds its own filled slot and adds no node.
        if (slot.node < 0) {
            slot = {q.x, q.y, q.kind, static_cast<int32_t>(nodeCentre.size())};
            nodeCentre.push_back(q.Centre());
            nodeKind.push_back(q.kind);
        }
    }

    const auto nodes = static_cast<int32_t>(nodeCentre.size());
    parent_.resize(static_cast<std::size_t>(nodes));
    for (int32_t i = 0; i < nodes; ++i) {
        parent_[static_cast<std::size_t>(i)] = i;
    }
    for (int32_t i = 0; i < nodes; ++i) {
        const BoardPoint c = nodeCentre[static_cast<std::size_t>(i)];
        // The last five steps are the first five negated, so the forward ones alone still link
        // each neighbouring pair once.
        for (std::size_t k = 0; k < kForwardSteps; ++k) {
            const BoardPoint step = kNeighbourSteps[k];
            const Slot& other = table_[SlotOf({c.x + step.x, c.y + step.y}, nodeKind[static_cast<std::size_t>(i)])];
            if (other.node >= 0) {
                const int32_t a = Root(i);
                const int32_t b = Root(other.node);
                if (a != b) {
                    parent_[static_cast<std::size_t>(a)] = b;
                }
            }
        }
    }

    nodeGroup_.assign(static_cast<std::size_t>(nodes), -1);
    std::vector<int32_t> rootGroup(static_cast<std::size_t>(nodes), -1);
    // Group ids follow the order in which nodes first reach each root, so they run densely from 0;
    // groupSize_ counts nodes, not pieces.
    for (int32_t i = 0; i < nodes; ++i) {
        int32_t& group = rootGroup[static_cast<std::size_t>(Root(i))];
        if (group < 0) {
            group = static_cast<int32_t>(groupSize_.size());
            groupSize_.push_back(0);
        }
        nodeGroup_[static_cast<std::size_t>(i)] = group;
        ++groupSize_[static_cast<std::size_t>(group)];
    }

    // A piece of nonzero flag still gets a group when a flag-0 piece of its kind holds the same
    // centre, and -1 otherwise.
    for (std::size_t i = 0; i < list.size(); ++i) {
        pieceGroup_[i] = GroupAt(list[i].Centre(), list[i].kind);
    }
}

std::size_t PieceGroups::SlotOf(BoardPoint centre, int32_t kind) const {
    std::size_t i = Hash(centre, kind) & mask_;
    // Linear probing stops at the matching slot or at the first empty one, whose node of -1 tells
    // callers the key is absent.
    while (table_[i].node >= 0 && (table_[i].x != centre.x || table_[i].y != centre.y || table_[i].kind != kind)) {
        i = (i + 1) & mask_;
    }
    return i;
}

int32_t PieceGroups::Root(int32_t node) {
    // Path halving: each step points the node at its grandparent, shortening later searches.
    while (parent_[static_cast<std::size_t>(node)] != node) {
        int32_t& up = parent_[static_cast<std::size_t>(node)];
        up = parent_[static_cast<std::size_t>(up)];
        node = up;
    }
    return node;
}

int32_t PieceGroups::GroupAt(BoardPoint centre, int32_t kind) const {
    const int32_t node = table_[SlotOf(centre, kind)].node;
    return node < 0 ? -1 : nodeGroup_[static_cast<std::size_t>(node)];
}

PieceGroups::Reach PieceGroups::ReachFrom(BoardPoint centre, int32_t kind) const {
    Reach reach;
    const int32_t own = GroupAt(centre, kind);
    if (own >= 0) {
        reach.groups[0] = own;
        reach.groupCount = 1;
        reach.size = groupSize_[static_cast<std::size_t>(own)];
        return reach;
    }
    // An empty spot joins the groups around it, each counted once.
    reach.size = 1;
    // With neighbours in groups of sizes 3 and 4, size is 1 + 3 + 4 = 8 however many neighbours
    // each group has.
    for (const BoardPoint step : kNeighbourSteps) {
        const int32_t group = GroupAt({centre.x + step.x, centre.y + step.y}, kind);
        if (group >= 0 && !reach.Contains(group)) {
            reach.groups[static_cast<std::size_t>(reach.groupCount++)] = group;
            reach.size += groupSize_[static_cast<std::size_t>(group)];
        }
    }
    return reach;
}
