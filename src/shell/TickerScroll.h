#pragma once

// The news strip's scrolling, whatever draws it: which part of the text the next picture shows.
// A text wider than the strip moves left by one character each step; when its end comes into
// view, " ... " and the text's beginning follow it, and after its last character has scrolled out
// the cycle starts again. Positions count the characters the shell measures the text in.
class TickerScroll {
public:
    static constexpr const char* kSeparator = " ... ";

    // One picture: the text from start on, followed by the separator and the whole text again when
    // wrap is set.
    struct Frame {
        int start = 0;
        bool wrap = false;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // The next picture for a text of this length of which the first fits characters fit; a text
    // that fits is shown whole and does not move.
    Frame Step(int length, int fits);
    // A new text restarts nothing: a position beyond its end counts as its beginning at the next step.
    int Position() const { return m_nScroll; }
    void Reset() { m_nScroll = 0; }

private:
    int m_nScroll = 0;
};
