#include "recog/GlyphTable.h"

// clang-format off
const int32_t GlyphTable[] = {
    2001, 8, 4,
    3,5,3,0,2,1,5,1,2,0,8,2,1,0,9,1,1,0,9,1,1,0,8,1,2,0,8,1,2,0,7,1,3,0,6,1,4,0,5,1,5,0,4,1,6,0,3,1,7,0,1,1,9,0,1,9,1,0,-2,
    2000,
    2002, 2, 0,
    2000,
    2003, 2, 0,
    2000,
};
// clang-format on

const std::size_t GlyphTableLength = sizeof(GlyphTable) / sizeof(GlyphTable[0]);
