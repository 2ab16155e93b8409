#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GlyphFixtures.h"
#include "PracticeArt.h"
#include "PracticeRenderer.h"

namespace {

using practice::DigitFace;

struct Face {
    const char* name;
    DigitFace face;
    int set;
    int height;  // the rectangle read; the large score face needs two rows more than the counters' 17
};

constexpr Face kFaces[] = {
    {"tokens", DigitFace::Tokens, 2001, 17},
    {"small score", DigitFace::ScoreSmall, 2002, 17},
    {"large score", DigitFace::ScoreLarge, 2002, 19},
    {"captions", DigitFace::Caption, 2003, 17},
};

// Where the rectangle sits in the picture, as on the counters' card: 69 columns, numbers starting at
// its fourth column and ending on its last row but one.
constexpr int kLeft = 20;
constexpr int kTop = 12;
constexpr int kWidth = 69;
constexpr int kNumberLeft = 3;

// Columns a number takes when drawn at the counters' place, blank column after it not included.
int InkEnd(int value, DigitFace face) {
    int x = kNumberLeft;
    for (char c : std::to_string(value)) x += practice::DigitGlyph(face, c - '0').width + 2;
    return x - 2;
}

bool Fits(int value, DigitFace face) {
    return InkEnd(value, face) < kWidth - 1;
}

// Every value up to 20, values of every length that fits, and for each digit the longest run of it
// that fits (among them the widest number and the one with the most digits).
std::vector<int> ValuesThatFit(DigitFace face) {
    std::vector<int> values;
    for (int v = 0; v <= 20; ++v) values.push_back(v);
    uint32_t seed = 12345;
    for (int digits = 3; digits <= 10; ++digits) {
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            int64_t v = 1 + seed % 9;
            for (int d = 1; d < digits; ++d) {
                seed = seed * 1103515245u + 12345u;
                v = v * 10 + (seed >> 8) % 10;
            }
            if (v <= INT32_MAX && Fits(static_cast<int>(v), face)) values.push_back(static_cast<int>(v));
        }
    }
    for (int digit = 0; digit <= 9; ++digit) {
        int64_t v = digit;
        while (digit > 0 && v * 10 + digit <= INT32_MAX && Fits(static_cast<int>(v * 10 + digit), face)) {
            v = v * 10 + digit;
        }
        values.push_back(static_cast<int>(v));
    }
    return values;
}

class PracticeDigits : public RecogTest {
protected:
    void ShowNumber(int value, const Face& f) {
        Bitmap picture = Paper(kLeft + kWidth + 20, kTop + f.height + 12);
        const practice::Canvas canvas{picture.Data(), picture.Width(), picture.Height(), picture.Width(), kLeft, kTop};
        practice::PracticeRenderer::DrawNumber(canvas, kNumberLeft, f.height - 2, value, f.face, kInkRgb);
        Show(picture);
    }
    std::string Read(int set, int height) {
        recog.Init(kGameWindow, set);
        return recog.ReadText(kLeft, kTop, kLeft + kWidth - 1, kTop + height - 1, kInk, kPaper, false, 25, 1, true);
    }
};

TEST_F(PracticeDigits, NumbersReadBackWithTheirOwnSetAndAsZeroWithTheOthers) {
    for (const Face& f : kFaces) {
        for (int value : ValuesThatFit(f.face)) {
            ShowNumber(value, f);
            const std::string text = Read(f.set, f.height);
            EXPECT_EQ(text, std::to_string(value)) << f.name;
            EXPECT_EQ(TextRecog::ToNumber(text), value) << f.name;
            for (int other : {2001, 2002, 2003}) {
                if (other == f.set) continue;
                const std::string unknown = Read(other, f.height);
                EXPECT_EQ(unknown, std::string(std::to_string(value).size(), '.')) << f.name << " with set " << other;
                EXPECT_EQ(TextRecog::ToNumber(unknown), 0);
            }
        }
    }
}

}  // namespace
