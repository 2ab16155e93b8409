#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Every generated file of the practice game's art, by path relative to the source root:
// practice/core/Sprites.inc (the ball sprites with forged centre patches) and
// resources/bitmaps/<id>.bmp (the templates; 157, 170, 173, 174, 185, 186 and 187 cut from the
// renderer's own frames). Deterministic.
std::map<std::string, std::vector<uint8_t>> GeneratePracticeArt();

// The ball sprite of a kind before forging: 31 x 31 pixels 0xAARRGGBB.
std::vector<uint32_t> ShadeBall(int kind);

// The signatures the sprite variants of a kind carry, one per variant.
std::vector<uint32_t> VariantSignatures(int kind);
