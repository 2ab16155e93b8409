#pragma once

#include <array>
#include <cstdint>

// The two tables of piece signatures (kinds 1..9, 13 slots each, 0 = empty slot).
using SignatureTable = std::array<std::array<uint32_t, 13>, 9>;

const SignatureTable& FirstSignatureTable();
const SignatureTable& SecondSignatureTable();

// Kind 1..9 of a centre-patch signature, 0 when unknown: the first table, then the second; within a
// table a later slot wins.
int ClassifySignature(uint32_t signature);
