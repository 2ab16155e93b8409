#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"

struct ShotChoice {
    float score = 0.0f;
    BoardPoint aim = kNoPoint;
};

// The search passes and the fallback, before the aim is pulled towards the launcher: the group size
// scored (0 for a fallback) and the raw aim point (next to the target, or on a wall for a bank shot).
ShotChoice SearchBestShot(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                          int32_t rightWallX, int32_t bankLimitY);

// The shot search written step by step as described; it is kept as the reference any faster
// search must agree with bit for bit.
BoardPoint FindBestShotReference(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                                 int32_t rightWallX, int32_t bankLimitY);

// The final step: the aim point moved along its line towards the launcher by the row's fraction.
BoardPoint PullTowardsLauncher(BoardPoint aim, BoardPoint launch);

using ShotSearchFunction = ShotChoice (*)(const std::vector<Ball>& pieces, const Ball& currentPiece,
                                          int32_t leftWallX, int32_t rightWallX, int32_t bankLimitY);
// The aim point of a search: straight up for the special piece without searching, else the chosen
// point pulled towards the launcher; kNoPoint when the search found nothing.
BoardPoint AimPoint(ShotSearchFunction search, const std::vector<Ball>& pieces, const Ball& currentPiece,
                    int32_t leftWallX, int32_t rightWallX, int32_t bankLimitY);
