#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Platform.h"
#include "platform/KeyMapping.h"

TEST(AbsoluteToPixel, EveryPixelSurvivesTheNormalisationRoundTrip) {
    for (int extent : {2, 640, 768, 1024, 1080, 1920, 2160, 3840, 7680}) {
        for (int x = 0; x < extent; ++x) {
            const auto normalized = static_cast<int32_t>(65535.0 / (extent - 1) * x);
            ASSERT_EQ(AbsoluteToPixel(normalized, extent), x) << "extent " << extent;
        }
    }
}

TEST(AbsoluteToPixel, OutOfRangeValuesStayOnScreen) {
    EXPECT_EQ(AbsoluteToPixel(-500, 1024), 0);
    EXPECT_EQ(AbsoluteToPixel(70000, 1024), 1023);
    EXPECT_EQ(AbsoluteToPixel(65535, 1), 0);
}

TEST(KeysymsForVirtualKey, KeysTheProgramSendsMapToLayoutIndependentKeysyms) {
    struct Row {
        const char* name;
        int vk;
        unsigned long keysym;
        unsigned long alternate;
    };
    const Row rows[] = {
        {"control", VirtualKey::kControl, XK_Control_L, XK_Control_R},
        {"digit zero", VirtualKey::kDigit0, XK_0, 0},
        {"digit nine", '9', XK_9, 0},
        {"space", VirtualKey::kSpace, XK_space, 0},
        {"escape", VirtualKey::kEscape, XK_Escape, 0},
        {"letter", 'Q', XK_q, 0},
        {"function key", 0x7B, XK_F12, 0},
        {"unknown", 0xFF, 0, 0},
    };
    for (const Row& row : rows) {
        const auto keysyms = KeysymsForVirtualKey(row.vk);
        EXPECT_EQ(keysyms[0], row.keysym) << row.name;
        EXPECT_EQ(keysyms[1], row.alternate) << row.name;
    }
}
