#pragma once

#include <array>
#include <cstdint>

// The built-in piece signatures: for each kind 1..9 (row 0..8) thirteen centre-patch signatures;
// a slot holding 0 is empty.
using PieceSignatureTable = std::array<std::array<uint32_t, 13>, 9>;

extern const PieceSignatureTable kFirstSignatureTable;
extern const PieceSignatureTable kSecondSignatureTable;

// Kind of a centre-patch signature, 0 when it is not recognised. The first table is scanned row by
// row, each row slot by slot, and every equal slot sets the result (a later match wins); only when
// that leaves 0 is the second table scanned the same way.
int ClassifySignature(uint32_t signature);
