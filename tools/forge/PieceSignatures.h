#pragma once

#include "signatures/SignatureTables.h"

// The reader's two tables of piece signatures (kinds 1..9, 13 slots each, 0 = empty slot) and its
// classification, which the sprites are forged to satisfy.
using SignatureTable = PieceSignatureTable;

inline const SignatureTable& FirstSignatureTable() { return kFirstSignatureTable; }
inline const SignatureTable& SecondSignatureTable() { return kSecondSignatureTable; }
