#pragma once

#include <optional>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// The game-area marker found at whatever size the browser draws it: a column of orange with a
// taller column of yellow to its right, on the game's dark panel, with the orange lamp below it.
// Its measured height against the height it has at 1:1 gives the scale the game is shown at.
struct ScaledMarker {
    Point centre;          // in the picture's coordinates, where the 1:1 centre would map to
    int height = 0;        // measured rows of the marker
    int nominalHeight = 0; // its rows at 1:1 (23 for the gradient marker, 25 for the plain ones)

    double Scale() const { return nominalHeight > 0 ? static_cast<double>(height) / nominalHeight : 0.0; }
    // The scale in whole per cent (125 for 1.25).
    int Percent() const;
    // Drawn at exactly its 1:1 size.
    bool IsOneToOne() const { return height == nominalHeight; }

    // The first marker in the picture whose surroundings are the game's at the same scale; none
    // when there is none (markers smaller than 8 rows are not looked for).
    static std::optional<ScaledMarker> Find(const Bitmap& picture);
};
