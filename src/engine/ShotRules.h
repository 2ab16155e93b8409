#pragma once

#include <cstdint>

// The rules of the shot search, shared by the reference search and the fast one: they must choose
// the same shot.
namespace ShotRules {

// The special piece goes straight up, this far above the launcher.
inline constexpr int32_t kSpecialKind = 9;
inline constexpr int32_t kSpecialAimHeight = 300;
// Passes over the board; each one looks again with the best group found so far.
inline constexpr int kPasses = 3;
// How far left and right of a target's centre aim points are tried: a direct shot's aim must lie
// nearer than kDirectLimit, a banked one's (on the mirrored board) nearer than kBankLimit.
inline constexpr int32_t kDirectReach = 12;
inline constexpr float kDirectLimit = kDirectReach + 1;
inline constexpr int32_t kBankReach = 21;
inline constexpr float kBankLimit = kBankReach + 1;
// Room a shot's path needs around every other piece.
inline constexpr float kClearance = 25.5f;
// With the lowest piece this close to the launcher, an equal group higher up wins a tie...
inline constexpr int32_t kCloseToLauncher = 100;
// ...if it has at least this many pieces.
inline constexpr float kTieMinimumGroup = 2.0f;
// The fallback shot: the highest piece reachable with this clearance, searched from this height.
inline constexpr float kFallbackClearance = 28.5f;
inline constexpr int32_t kFallbackStartY = 1000;

}  // namespace ShotRules
