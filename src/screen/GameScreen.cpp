#include "screen/GameScreen.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/BoardState.h"
#include "engine/Geometry.h"
#include "engine/SnapshotText.h"
#include "engine/SolverRun.h"
#include "layout/GameLayout.h"
#include "pixels/Capture.h"
#include "pixels/ColourSearch.h"
#include "pixels/Rgb.h"
#include "pixels/Signature.h"
#include "signatures/SignatureTables.h"
#include "pixels/TemplateSearch.h"
#include "screen/GameAreaFit.h"
#include "pixels/BmpFile.h"

bool AreaLocked = false;
bool ZoomResetPending = false;
bool MarkerInLeftThird = false;
RegionRect PlayfieldRect;
Point ParkPoint;
std::array<BitmapPtr, 8> MarkerPictures;
GameAreaSearchState GameAreaSearch;

namespace {

constexpr int kRestingTolerance = 2;
constexpr uint32_t kZoomResetDelayMs = 3000;
constexpr RegionRect kUnsetRegion{0, 10, 0, 10};
// Around a known game area only the parts of the window a cycle reads are captured, from the last
// marker, each with room for the marker to move inside its 51 x 51 search window: the round-over
// region (which also holds the marker's surroundings, the launcher and the printed counters), the
// side button, the arrow button, the in-play region and the playfield. A read beyond them is
// captured on its own.
constexpr int kMarkerSlack = 25;
constexpr RegionRect kAreaPieces[] = {
    {-164, -140, 210, 83},     // round over; a found marker widens it to 78 right of its centre
    {68, -15, 265, 56},        // side button
    {553, 429, 592, 467},      // arrow button
    {-352, -212, -286, -142},  // in play
    {-270, -449, 49, -55},     // playfield, pieces and board picture
};

// Puts the template tolerance back to its resting value however the caller leaves.
class ToleranceGuard {
public:
    ToleranceGuard() = default;
    ToleranceGuard(const ToleranceGuard&) = delete;
    ToleranceGuard& operator=(const ToleranceGuard&) = delete;
    ~ToleranceGuard() { ColourTolerance = kRestingTolerance; }
};

// Search rectangle of a region for a window of w x h (regions 1-4 the quarters, 5 and 6 the strips
// across the middle, 7 the window around the last marker).
RegionRect SearchRectangle(int region, int w, int h, Point marker) {
    switch (region) {
        case 1:
            return {0, 0, w / 2, h / 2};
        case 2:
            return {w / 2, 0, w, h / 2};
        case 3:
            return {0, h / 2, w / 2, h};
        case 4:
            return {w / 2, h / 2, w, h};
        case 5:
            return {w / 2 - 30, 0, w / 2 + 30, h};
        case 6:
            return {0, h / 2 - 30, w, h / 2 + 30};
        default:
            return {marker.x - 25, marker.y - 25, marker.x + 25, marker.y + 25};
    }
}

// The browsers' zoom reset, Ctrl+0, as four separate key events. A game window behind another
// one is brought to the front for it and gives the front back after.
void SendZoomReset(WindowHandle game) {
    PageZoom::SendToWindow(game, PageZoom::CtrlChord(VirtualKey::kDigit0, 1));
}

bool FindTemplateIn(WindowHandle game, int id, const RegionRect& r, Point& point) {
    return FindResourceTemplate(game, id, r.x1, r.y1, r.x2, r.y2, point);
}

int CountIn(WindowHandle game, uint32_t colour, int x1, int y1, int x2, int y2, int tolerance) {
    return CountColourInRect(game, colour, x1, y1, x2, y2, tolerance);
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (const int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) {
            return false;
        }
    }
    return true;
}

// A marker drawn larger than 1:1 holds a 1:1 sized match inside it; at 1:1 its colours end at its
// edges. True when none of them goes on past the template's rectangle (in a window of the size given).
bool MarkerHasItsSize(WindowHandle game, Size window, int id, Point m) {
    static const BitmapPtr templates[] = {LoadResourceBitmap(996), LoadResourceBitmap(997), LoadResourceBitmap(998)};
    const Bitmap* t = id >= 996 && id <= 998 ? templates[id - 996].get() : nullptr;
    if (t == nullptr || WindowSnapshot == nullptr) {
        return true;
    }
    const int w = t->Width();
    const int h = t->Height();
    const int left = m.x - w / 2;
    const int top = m.y - h / 2;
    // Window coordinates: read through the snapshot, which may hold only parts of the window.
    const auto goesOn = [&](int x, int y, int tx, int ty) {
        if (x < 0 || y < 0 || x >= window.width || y >= window.height) {
            return false;
        }
        const BitmapPtr pixel = CaptureRect(game, x, y, x, y);
        return pixel && Near(pixel->ColourAt(0, 0), t->ColourAt(tx, ty), ColourTolerance);
    };
    return !goesOn(left + w - 1, top - 1, w - 1, 0) && !goesOn(left + w - 1, top + h, w - 1, h - 1) &&
           !goesOn(left - 1, top + h / 2, 0, h / 2) && !goesOn(left + w, top + h / 2, w - 1, h / 2);
}

// The primary marker's surroundings: a dark panel to its right, and the orange of the game's frame
// above or below it.
bool PrimaryMarkerConfirmed(WindowHandle game, Point m) {
    constexpr uint32_t kPanelGrey = 0x212121;
    constexpr uint32_t kBlack = 0x000000;
    constexpr uint32_t kOrange = 0x0096FF;
    if (CountIn(game, kPanelGrey, m.x + 35, m.y - 8, m.x + 140, m.y + 10, 5) < 50 &&
        CountIn(game, kBlack, m.x + 35, m.y - 8, m.x + 140, m.y + 10, 5) < 50) {
        return false;
    }
    return CountIn(game, kOrange, m.x + 20, m.y + 12, m.x + 30, m.y + 28, ColourTolerance) >= 10 ||
           CountIn(game, kOrange, m.x + 20, m.y - 23, m.x + 30, m.y - 7, ColourTolerance) >= 10;
}

uint32_t PatchSignature(WindowHandle game, BoardPoint centre) {
    return RegionSignatureInRect(game, centre.x - 3, centre.y - 3, centre.x + 3, centre.y + 3);
}

}  // namespace

bool RefreshWindowSnapshot(WindowHandle game) {
    Rect rect;
    if (!CurrentPlatform().WindowRect(game, rect)) {
        WindowSnapshot.reset();
        return false;
    }
    return RefreshWindowSnapshot(rect, {0, 0, rect.Width() - 1, rect.Height() - 1});
}

bool RefreshWindowSnapshot(const Rect& rect, const RegionRect& part, const std::vector<RegionRect>& pieces) {
    WindowSnapshot.reset();
    WindowSnapshotOrigin = {};
    WindowSnapshotPartial = false;
    WindowSnapshotParts.clear();
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return false;
    }
    // Exactly the window's pixels: its rectangle's right and bottom edges lie outside it.
    const int x1 = std::max(part.x1, 0);
    const int y1 = std::max(part.y1, 0);
    const int x2 = std::min(part.x2, rect.Width() - 1);
    const int y2 = std::min(part.y2, rect.Height() - 1);
    if (x1 > x2 || y1 > y2) {
        return false;
    }
    std::vector<Rect> parts;
    for (const RegionRect& piece : pieces) {
        const Rect inside{std::max(piece.x1, x1) - x1, std::max(piece.y1, y1) - y1, std::min(piece.x2, x2) + 1 - x1,
                          std::min(piece.y2, y2) + 1 - y1};
        if (inside.Width() > 0 && inside.Height() > 0) {
            parts.push_back(inside);
        }
    }
    if (!pieces.empty() && parts.empty()) {
        return false;
    }
    WindowSnapshotOrigin = {x1, y1};
    WindowSnapshotPartial = x1 > 0 || y1 > 0 || x2 < rect.Width() - 1 || y2 < rect.Height() - 1 || !parts.empty();
    if (parts.empty()) {
        WindowSnapshot = CaptureRect(CurrentPlatform().DesktopWindow(), rect.left + x1, rect.top + y1, rect.left + x2,
                                     rect.top + y2);
        return WindowSnapshot != nullptr;
    }
    const Rect screen{rect.left + x1, rect.top + y1, rect.left + x2 + 1, rect.top + y2 + 1};
    WindowSnapshot = std::make_unique<Bitmap>(CurrentPlatform().CaptureScreenParts(screen, parts));
    if (WindowSnapshot->Width() != screen.Width() || WindowSnapshot->Height() != screen.Height()) {
        WindowSnapshot = std::make_unique<Bitmap>(screen.Width(), screen.Height(), 32);
    } else {
        WindowSnapshotParts = std::move(parts);
    }
    return true;
}

GameScreen::GameScreen() {
    m_rcMarkerRegion.fill(kUnsetRegion);
}

GameScreen::~GameScreen() {
    WindowSnapshot.reset();
}

void GameScreen::ResetProcessState() {
    AreaLocked = false;
    ZoomResetPending = false;
    MarkerInLeftThird = false;
    PlayfieldRect = {};
    ParkPoint = {};
    for (BitmapPtr& picture : MarkerPictures) {
        picture.reset();
    }
    GameAreaSearch = {};
    MainWindowHandle = 0;
    WindowSnapshot.reset();
    WindowSnapshotOrigin = {};
    WindowSnapshotPartial = false;
    WindowSnapshotParts.clear();
    ColourTolerance = kRestingTolerance;
    BoardState& board = Board();
    board.pieces.clear();
    board.currentPiece = Ball();
    board.SetGeometry(0, 0);
}

bool GameScreen::FindGameWindow() {
    m_lockedState.reset();
    return FindGameWindowAsRead();
}

bool GameScreen::FindGameWindowAsRead() {
    Platform& platform = CurrentPlatform();
    GameAreaSearchState& s = GameAreaSearch;
    const WindowHandle desktop = platform.DesktopWindow();
    m_hGame = 0;
    const WindowHandle locked = s.lockedGameWindow;
    // A visible window exists: no separate existence check. Its rectangle comes with the answer
    // (already read by LocateGameArea when it calls).
    if (locked != 0 && locked != desktop) {
        if (!m_lockedState) {
            m_lockedState = platform.ReadWindowState(locked);
        }
        if (m_lockedState->visible && !m_lockedState->minimized) {
            m_hGame = locked;
            return true;
        }
    }
    m_lockedState.reset();
    std::vector<WindowHandle> candidates;
    EnumCandidateWindows(candidates);
    const bool anchorSet = m_nAnchorX != 0 || m_nAnchorY != 0;
    for (const WindowHandle w : candidates) {
        if (w == MainWindowHandle || w == desktop || m_hGame != 0) {
            continue;
        }
        m_hGame = w;
        if (anchorSet && s.lockedGameWindow == 0) {
            // Confirm that the anchor is really seen in this window, not in one covering it.
            const std::optional<Point> screen = WindowToScreen(w, ToWindow({m_nAnchorX, m_nAnchorY}));
            if (screen && TopLevelAncestor(platform.WindowFromPoint(*screen)) == w) {
                s.lockedGameWindow = w;
            }
        }
        if (anchorSet && s.lockedGameWindow != w) {
            s.lockedGameWindow = 0;
            m_hGame = 0;
            return false;
        }
    }
    return m_hGame != 0;
}

void GameScreen::ClearAnchor() {
    m_nAnchorX = 0;
    m_nAnchorY = 0;
    AreaLocked = false;
}

bool GameScreen::LocateGameArea() {
    Platform& platform = CurrentPlatform();
    GameAreaSearchState& s = GameAreaSearch;
    // The locked window is followed with one question, which also says whether the button is held.
    m_lockedState.reset();
    const WindowHandle locked = s.lockedGameWindow;
    bool buttonDown = false;
    if (locked != 0 && locked != platform.DesktopWindow()) {
        m_lockedState = platform.ReadWindowState(locked);
        buttonDown = m_lockedState->primaryButtonDown;
    } else {
        buttonDown = IsPrimaryButtonDown();
    }
    if (buttonDown) {
        m_lockedState.reset();
        return AreaLocked;
    }
    if (!FindGameWindowAsRead()) {
        ClearAnchor();
        return false;
    }
    Rect rect;
    bool hasRect = false;
    if (m_lockedState) {
        hasRect = m_lockedState->hasRect;
        rect = m_lockedState->rect;
        m_lockedState.reset();
    } else {
        hasRect = platform.WindowRect(m_hGame, rect);
    }
    if (!hasRect) {
        // Gone between the window search and now.
        m_hGame = 0;
        ClearAnchor();
        return false;
    }
    s.gameWindowRect = rect;
    if (rect.Width() != s.lastWindowRect.Width() || rect.Height() != s.lastWindowRect.Height()) {
        AreaLocked = false;
    }
    if (m_view.Active() && rect != m_viewWindowRect) {
        // Moved or resized: the page may lie on other device pixels now.
        m_view.Drop();
        AreaLocked = false;
    }
    s.lastWindowRect = rect;

    const uint32_t now = platform.TickCount();
    if (m_hGame != s.lastGameWindow) {
        AreaLocked = false;
        ZoomResetPending = true;
        s.zoomWaitStart = now;
        m_pageZoom.Forget();
        m_view.Drop();
    }
    if (ZoomResetPending && now - s.zoomWaitStart >= kZoomResetDelayMs) {
        ZoomResetPending = false;
        if (IsBrowserWindow(m_hGame)) {
            SendZoomReset(m_hGame);
        }
    }
    s.lastGameWindow = m_hGame;

    s.searchRegion = s.searchRegion + 1 >= 7 ? 1 : s.searchRegion + 1;
    if (AreaLocked) {
        s.searchRegion = 7;
    }
    RegionRect area = SearchRectangle(s.searchRegion, rect.Width(), rect.Height(), s.markerPosition);

    if (m_view.Active()) {
        // The whole window each cycle, turned into the game's 1:1 picture.
        if (RefreshWindowSnapshot(rect, {0, 0, rect.Width() - 1, rect.Height() - 1}) && WindowSnapshot) {
            WindowSnapshot = std::make_unique<Bitmap>(m_view.Resample(*WindowSnapshot));
            area = SearchRectangle(s.searchRegion, WindowSnapshot->Width(), WindowSnapshot->Height(),
                                   s.markerPosition);
        }
    } else if (s.searchRegion == 7) {
        const Point m = s.markerPosition;
        std::vector<RegionRect> pieces;
        RegionRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const RegionRect& p : kAreaPieces) {
            const RegionRect piece{m.x + p.x1 - kMarkerSlack, m.y + p.y1 - kMarkerSlack, m.x + p.x2 + kMarkerSlack,
                                   m.y + p.y2 + kMarkerSlack};
            pieces.push_back(piece);
            bounds = {std::min(bounds.x1, piece.x1), std::min(bounds.y1, piece.y1), std::max(bounds.x2, piece.x2),
                      std::max(bounds.y2, piece.y2)};
        }
        RefreshWindowSnapshot(rect, bounds, pieces);
    } else {
        RefreshWindowSnapshot(rect, {0, 0, rect.Width() - 1, rect.Height() - 1});
    }

    const ToleranceGuard guard;
    ColourTolerance = 35;
    MarkerInLeftThird = false;
    bool primary = false;
    for (const int id : {998, 997, 996}) {
        if (FindTemplateIn(m_hGame, id, area, s.markerPosition)) {
            primary = MarkerHasItsSize(m_hGame, {rect.Width(), rect.Height()}, id, s.markerPosition) &&
                      PrimaryMarkerConfirmed(m_hGame, s.markerPosition);
            break;
        }
    }
    if (!primary) {
        ColourTolerance = 7;
        bool found = FindTemplateIn(m_hGame, 157, area, s.markerPosition);
        if (!found) {
            ColourTolerance = 25;
            found = FindTemplateIn(m_hGame, 183, area, s.markerPosition) ||
                    FindTemplateIn(m_hGame, 184, area, s.markerPosition);
        }
        if (!found) {
            ClearAnchor();
            // The zoom is judged on the whole window as captured, also when only the parts around
            // the lost marker were captured or the capture was read through the lattice.
            if (WindowSnapshotPartial || m_view.Active()) {
                m_view.Drop();
                RefreshWindowSnapshot(rect, {0, 0, rect.Width() - 1, rect.Height() - 1});
            }
            if (WindowSnapshot) {
                // Not at 1:1; the game may still be there, drawn larger or smaller.
                m_pageZoom.Observe(m_hGame, *WindowSnapshot, now);
                FitLatticeWhenDue(rect, now);
            }
            return false;
        }
    } else if (s.markerPosition.x < rect.Width() / 3) {
        MarkerInLeftThird = true;
    }
    m_nAnchorX = s.markerPosition.x;
    m_nAnchorY = s.markerPosition.y;
    ComputeAreaGeometry();
    AreaLocked = true;
    // Read through the lattice, the page stays at its step and the fit is made again when lost.
    if (!m_view.Active()) {
        m_pageZoom.Confirmed();
    }
    return true;
}

void GameScreen::FitLatticeWhenDue(const Rect& rect, uint32_t now) {
    const std::optional<ScaledMarker>& marker = m_pageZoom.LastMarker();
    if (!m_pageZoom.FitDue(now) || !marker || !WindowSnapshot) {
        return;
    }
    if (!m_view.Fit(*WindowSnapshot, *marker)) {
        m_pageZoom.FitRefused(m_hGame, now);
        return;
    }
    m_viewWindowRect = rect;
    // The next cycle looks for the marker where the fit saw it.
    GameAreaSearch.markerPosition = m_view.Anchor();
    AreaLocked = true;
}

void GameScreen::ComputeAreaGeometry() {
    const int32_t ax = m_nAnchorX;
    const int32_t ay = m_nAnchorY;
    const auto around = [ax, ay](const GameLayout::Box& b) {
        return RegionRect{ax + b.dx1, ay + b.dy1, ax + b.dx2, ay + b.dy2};
    };
    m_rcMarkerRegion.fill(kUnsetRegion);
    for (int i = 0; i < GameLayout::kMarkerRegionCount; ++i) {
        m_rcMarkerRegion[static_cast<std::size_t>(i)] = around(GameLayout::kMarkerRegions[i]);
    }
    PlayfieldRect = around(GameLayout::kPlayfield);
    ParkPoint = {ax + GameLayout::kPark.dx, ay + GameLayout::kPark.dy};
    Board().SetGeometry(ax, ay);
}

bool GameScreen::IsGameForeground() const {
    return IsReady() && CurrentPlatform().ForegroundWindow() == m_hGame;
}

bool GameScreen::AreaFitsWindow() const {
    if (!IsReady()) {
        return true;
    }
    const RegionRect launcher{m_nAnchorX - 115, m_nAnchorY - 19, m_nAnchorX - 115, m_nAnchorY - 19};
    RegionRect parts[] = {m_rcMarkerRegion[SideButton], m_rcMarkerRegion[ArrowButton],
                          m_rcMarkerRegion[RoundOver],  m_rcMarkerRegion[InPlay],
                          PlayfieldRect,                launcher};
    for (RegionRect& part : parts) {
        const Point from = ToWindow({part.x1, part.y1});
        const Point to = ToWindow({part.x2, part.y2});
        part = {from.x, from.y, to.x, to.y};
    }
    return GameAreaFit::Fits(
        parts, GameAreaFit::VisiblePart(GameAreaSearch.gameWindowRect, CurrentPlatform().ScreenSize()));
}

bool GameScreen::ActivateGame() {
    return m_hGame != 0 && CurrentPlatform().SetForegroundWindow(m_hGame);
}

void GameScreen::CaptureMarkerPictures(std::string text) {
    for (int i = 0; i < kMarkerRegionCount; ++i) {
        if (HasMarker(text, static_cast<std::size_t>(i)) && !MarkerPictures[i]) {
            const RegionRect& r = m_rcMarkerRegion[i];
            MarkerPictures[i] = CaptureRect(m_hGame, r.x1, r.y1, r.x2, r.y2);
        }
    }
}

std::string GameScreen::BuildSnapshot() {
    if (!LocateGameArea()) {
        return EmptySnapshot();
    }
    if (m_sSnapshot.size() != kSnapshotLength) {
        m_sSnapshot = EmptySnapshot();
    }
    if (IsPrimaryButtonDown()) {
        return m_sSnapshot;
    }
    m_sSnapshot[ArrowButton] = ReadArrowButton();
    m_sSnapshot[InPlay] = ReadInPlay();
    m_sSnapshot[SideButton] = ReadSideButton();
    m_sSnapshot[RoundOver] = ReadRoundOver();
    if (!Solver().Thinking.load(std::memory_order_acquire) && HasMarker(m_sSnapshot, InPlay) &&
        !HasMarker(m_sSnapshot, SideButton)) {
        ReadPieces();
        const BoardState& board = Board();
        if (!board.pieces.empty() && board.currentPiece.kind != 0) {
            m_boardPicture =
                CaptureRect(m_hGame, PlayfieldRect.x1, PlayfieldRect.y1, PlayfieldRect.x2, PlayfieldRect.y2);
            ++m_nBoardPictureCount;
        }
    }
    CaptureMarkerPictures(m_sSnapshot);
    return m_sSnapshot;
}

bool GameScreen::ReadPieces() {
    // The worker reads the pieces in place while it searches.
    if (Solver().Thinking.load(std::memory_order_acquire)) {
        return false;
    }
    BoardState& board = Board();
    board.pieces.clear();
    board.currentPiece.kind = 0;
    const int32_t ax = m_nAnchorX;
    const int32_t ay = m_nAnchorY;
    // Odd rows are the shifted ones unless that finds no piece at all; then even rows are.
    const auto centre = [ax, ay](int row, int column, bool flipped) {
        const GameLayout::Offset c = GameLayout::CellCentre(row, column, !flipped);
        return BoardPoint{ax + c.dx, ay + c.dy};
    };
    constexpr int kRows = GameLayout::kRows;
    constexpr int kColumns = GameLayout::kColumns;
    int counted = 0;
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            counted += ClassifySignature(PatchSignature(m_hGame, centre(i, j, false))) != 0 ? 1 : 0;
        }
    }
    const bool flipped = counted == 0;
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            const BoardPoint c = centre(i, j, flipped);
            const int kind = ClassifySignature(PatchSignature(m_hGame, c));
            if (kind != 0) {
                board.pieces.emplace_back(c.x, c.y, kind);
            }
        }
    }
    const BoardPoint launcher{ax + GameLayout::kLauncher.dx, ay + GameLayout::kLauncher.dy};
    board.currentPiece.kind = ClassifySignature(PatchSignature(m_hGame, launcher));
    board.currentPiece.x = launcher.x;
    board.currentPiece.y = launcher.y;
    return true;
}

bool GameScreen::FindMarker(int region, int firstId, int secondId, int tolerance, Point& found) {
    const ToleranceGuard guard;
    ColourTolerance = tolerance;
    const RegionRect& r = m_rcMarkerRegion[region];
    return FindTemplateIn(m_hGame, firstId, r, found) || FindTemplateIn(m_hGame, secondId, r, found);
}

char GameScreen::ReadArrowButton() {
    Point found;
    return FindMarker(ArrowButton, 185, 186, 25, found) ? 'X' : '.';
}

char GameScreen::ReadInPlay() {
    Point found;
    return FindMarker(InPlay, 170, 174, kRestingTolerance, found) ? 'X' : '.';
}

char GameScreen::ReadSideButton() {
    Point found;
    return FindMarker(SideButton, 173, 187, 25, found) ? 'X' : '.';
}

char GameScreen::ReadRoundOver() {
    Point found;
    if (!FindMarker(RoundOver, 183, 184, 25, found)) {
        return '.';
    }
    m_rcMarkerRegion[RoundOver] = {found.x - 5, found.y - 9, found.x + 78, found.y + 11};
    return 'X';
}
