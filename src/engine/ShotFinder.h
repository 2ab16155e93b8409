#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"
#include "engine/ShotSearch.h"

// The shot search with the reference's answers bit for bit, in a fraction of its time: groups are
// found once per board, each aim scan runs once however many passes reach it, and a path check
// looks only at pieces low enough to be on the way and near the line, the last blocker first.
// Boards with coordinates beyond +-65536 go to the reference.
ShotChoice SearchBestShotFast(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                              int32_t rightWallX, int32_t bankLimitY);

BoardPoint FindBestShotFast(const std::vector<Ball>& pieces, const Ball& currentPiece, int32_t leftWallX,
                            int32_t rightWallX, int32_t bankLimitY);
