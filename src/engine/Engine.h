#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"

// The solver's front: board questions, the shot search over the process-wide board, and the
// background run that hands its result to the user-interface thread. Holds no data of its own, so
// a worker never depends on the instance that started it.
class Engine {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    virtual ~Engine() = default;

    static int32_t GroupSize(Ball p, const std::vector<Ball>& list);
    static bool AreConnected(const Ball& target, const Ball& q, const std::vector<Ball>& list);
    static bool IsPathClear(BoardPoint aim, const Ball& launch, const std::vector<Ball>& list, float clearance,
                            const Ball& target);
    static BoardPoint LowestPiece(const std::vector<Ball>& list);
    static int32_t CountPieces(const std::vector<Ball>& list);
    // Pieces of the process-wide board.
    static int32_t CountPieces();
    // The list reflected about the vertical line x = wallX, order kept.
    static std::vector<Ball> MirrorBoard(const std::vector<Ball>& list, int32_t wallX);
    static bool AreNeighbours(BoardPoint a, BoardPoint b);

    // Best aim point for the process-wide board; (-1, -1) when nothing was found.
    static BoardPoint FindBestShot();

    // Action list for a board snapshot text: {i} press marker region i, {x, y} aim and fire, {} nothing yet.
    // Starts a background search when the board has changed and none runs.
    std::vector<int32_t> RequestShot(std::string text);
};

// Procedure of the search worker; always returns 0.
unsigned SolverThreadProc(Engine* engine);
