#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Platform.h"
#include "recog/TextRecog.h"
#include "screen/LatticeView.h"
#include "screen/PageZoom.h"
#include "screen/RegionRect.h"
#include "screen/WindowDiscovery.h"

// Process-wide state of the game-area search (one for the run, user-interface thread only).
// The anchor was confirmed: searches stay in a 51 x 51 window around the last marker.
extern bool AreaLocked;
// A new game window was seen and its zoom has not been reset yet.
extern bool ZoomResetPending;
// The marker last accepted by the primary test lies in the left third of the game window.
extern bool MarkerInLeftThird;
// Published geometry in window coordinates: (ax - 270, ay - 449, ax + 49, ay - 55), and where the
// pointer waits away from the playfield, (ax - 383, ay - 80). The walls, bank limit and launch
// points are published in the engine's board.
extern RegionRect PlayfieldRect;
extern Point ParkPoint;
// First-seen picture of each marker region (index = snapshot position); filled once, never replaced.
extern std::array<BitmapPtr, 8> MarkerPictures;

// The rest of the search's process-wide state.
struct GameAreaSearchState {
    WindowHandle lockedGameWindow = 0;  // confirmed to show the game; reused while it stays usable
    WindowHandle lastGameWindow = 0;    // game window of the previous call
    uint32_t zoomWaitStart = 0;         // tick count when the current game window was first seen
    Rect lastWindowRect;                // outer rectangle at the previous call
    Rect gameWindowRect;                // outer rectangle at this call
    int searchRegion = 0;               // 1..6 while searching the window in turn, 7 around the marker
    Point markerPosition;               // centre of the last marker found; kept when a search fails
};
extern GameAreaSearchState GameAreaSearch;

// Replaces WindowSnapshot with a capture of the game window's outer rectangle from the screen.
// False (and no snapshot) when the window has no rectangle.
bool RefreshWindowSnapshot(WindowHandle game);
// The same for a window whose outer rectangle is known, capturing only part of it (window
// coordinates, clipped to the window). With pieces (window coordinates, inside the part), only
// they are copied out of the capture, and only they are read from the snapshot.
bool RefreshWindowSnapshot(const Rect& windowRect, const RegionRect& part, const std::vector<RegionRect>& pieces = {});

// The game as the program sees it: which window shows it, where the game area is inside that
// window, and what the board shows. One instance for the run, owned by the main window.
// Every read of a cycle is cut from the one capture LocateGameArea takes (WindowSnapshot).
class GameScreen {
public:
    static constexpr int kMarkerRegionCount = 8;

    GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;
    virtual ~GameScreen();

    // Window discovery: sets the game window; true when one was chosen.
    bool FindGameWindow();

    // Finds or re-validates the game-area anchor in a fresh capture of the game window; true when
    // the area is known. While the primary button is held it does nothing and answers AreaLocked.
    bool LocateGameArea();
    // Marker regions and published geometry from the anchor.
    void ComputeAreaGeometry();

    bool HasGameWindow() const { return m_hGame != 0; }
    bool IsReady() const { return m_hGame != 0 && m_nAnchorX != 0 && m_nAnchorY != 0; }
    bool IsGameForeground() const;
    // The marker regions read, the playfield and the launcher all lie in the part of the game
    // window that shows on the screen (true while the area is not known).
    bool AreaFitsWindow() const;
    bool ActivateGame();
    // For each position of the text holding "X" whose marker picture is still empty, keeps a
    // capture of that marker region.
    void CaptureMarkerPictures(std::string text);

    // The board snapshot text: "........" when the area is not found, the last text unchanged while
    // the primary button is held, else freshly read markers. While the board is in play (no button
    // over it) and no search runs, also reads the pieces into the engine's board and captures the
    // board picture.
    std::string BuildSnapshot();
    // Fills the engine board's pieces and launcher piece; does nothing (false) while a search runs.
    bool ReadPieces();

    // Plays an action list: {i} presses marker region i, {x, y} aims at the point and fires, {} does
    // nothing. Paced by PlaySpeed; the play-control flags are read before every element, and while
    // auto-play runs nothing is sent unless the game window is in front. Always true.
    bool PlayActions(const std::vector<int32_t>& actions);
    // One press of the space bar, only while the game window is the foreground window.
    void PressSpace();

    // "X" when the marker is seen in its region, else ".".
    char ReadArrowButton();
    char ReadInPlay();
    char ReadSideButton();
    // Also narrows marker region 3 around the bar it finds.
    char ReadRoundOver();

    // The round-over screen's counter read as the tokens earned (glyph set 2001) or as the round's
    // score (set 2002); 0 when it does not read (GameScreenCounters.cpp).
    int32_t ReadRoundTokens();
    int32_t ReadRoundScore();

    WindowHandle GameWindow() const { return m_hGame; }
    // Whether the game is seen at another scale than 1:1, and what is done about it.
    const PageZoom& Zoom() const { return m_pageZoom; }
    // The game is read through a lattice fitted to a picture a little above 1:1: every point read
    // (anchor, regions, pieces) is a point of the 1:1 picture, and goes to the window through
    // ToWindow.
    bool ReadsThroughLattice() const { return m_view.Active(); }
    // The window pixel showing a point of the game as read.
    Point ToWindow(Point p) const { return m_view.Active() ? m_view.ToWindow(p) : p; }
    Point Anchor() const { return {m_nAnchorX, m_nAnchorY}; }
    const RegionRect& MarkerRegion(int index) const { return m_rcMarkerRegion[index & 7]; }
    const std::array<RegionRect, kMarkerRegionCount>& MarkerRegions() const { return m_rcMarkerRegion; }
    // The latest capture of PlayfieldRect (null before the first), and how many have been taken,
    // so that a display knows when there is a new one.
    const Bitmap* BoardPicture() const { return m_boardPicture.get(); }
    uint32_t BoardPictureCount() const { return m_nBoardPictureCount; }

    // Back to the start-up values of the process-wide state above (and of the engine board's
    // pieces): for tests and tools that run several sessions in one process.
    static void ResetProcessState();

private:
    // FindGameWindow with what m_lockedState holds, when it holds something.
    bool FindGameWindowAsRead();
    bool FindMarker(int region, int firstId, int secondId, int tolerance, Point& found);
    // In a cycle that did not find the game at 1:1: fits the lattice to the window's capture once
    // the page zoom has settled at a step just above 1:1, or gives that up.
    void FitLatticeWhenDue(const Rect& rect, uint32_t now);
    void ClearAnchor();

    WindowHandle m_hGame = 0;
    // What LocateGameArea read about the locked window, for the FindGameWindow and the rectangle
    // that follow at once; unset when nothing was read.
    std::optional<Platform::WindowState> m_lockedState;
    int32_t m_nAnchorX = 0;
    int32_t m_nAnchorY = 0;
    std::array<RegionRect, kMarkerRegionCount> m_rcMarkerRegion{};
    std::string m_sSnapshot;
    BitmapPtr m_boardPicture;
    uint32_t m_nBoardPictureCount = 0;
    TextRecog m_textRecog;
    PageZoom m_pageZoom;
    LatticeView m_view;
    Rect m_viewWindowRect;  // the game window's outer rectangle when the lattice was fitted
};
