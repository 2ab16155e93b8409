#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Geometry.h"

// LineDistance and LineYAtX for many points of one line: slope and offset are taken once,
// and each point then goes through the very same single-precision steps, so every answer is bit
// for bit the one those functions give.
class LineGauge {
public:
    LineGauge(BoardPoint a, BoardPoint b) : ax_(static_cast<float>(a.x)) {
        vertical_ = static_cast<float>(a.x) == static_cast<float>(b.x);
        if (vertical_) {
            return;
        }
        const double x1 = static_cast<float>(a.x);
        const double y1 = static_cast<float>(a.y);
        const double x2 = static_cast<float>(b.x);
        const double y2 = static_cast<float>(b.y);
        m_ = static_cast<float>((y2 - y1) / (x2 - x1));
        k_ = static_cast<float>(y1 - static_cast<double>(m_) * x1);
    }

    bool IsVertical() const { return vertical_; }

    // LineYAtX of the line at x; only for lines that are not vertical.
    float YAt(int32_t x) const {
        return static_cast<float>(static_cast<double>(m_) * static_cast<double>(static_cast<float>(x)) +
                                  static_cast<double>(k_));
    }

    float DistanceTo(BoardPoint p) const {
        const double x0 = static_cast<float>(p.x);
        const double y0 = static_cast<float>(p.y);
        if (vertical_) {
            return static_cast<float>(std::fabs(x0 - static_cast<double>(ax_)));
        }
        const double m = m_;
        const float numerator = static_cast<float>(std::fabs(m * x0 - y0 + static_cast<double>(k_)));
        // Taken per point: most lines never ask for a distance.
        const float root = static_cast<float>(std::sqrt(m * m + 1.0));
        return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(root));
    }

private:
    // Single-precision members on purpose: GCC 12's SLP vectoriser drops the rounding of a pair of
    // float results stored into adjacent double members.
    bool vertical_ = false;
    float ax_ = 0.0f;
    float m_ = 0.0f;
    float k_ = 0.0f;
};
