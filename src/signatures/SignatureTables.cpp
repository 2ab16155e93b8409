/*
 * Holds the two built-in signature tables and classifies a signature by a binary search in a
 * sorted list built once from them. Scan and ScanBoth define the answer: in the first table a
 * later match wins, and the second table is consulted only when the first has none. MakeLookup
 * runs ScanBoth on every non-zero slot, so the list gives the same kind the full scan would
 * without scanning per call.
 */
#include "signatures/SignatureTables.h"

#include <algorithm>
#include <utility>
#include <vector>

const PieceSignatureTable kFirstSignatureTable = {{
    {0, 0, 0xA6ACAC3D, 0x0A0589EA, 0x242E3274, 0x7E7AC78D, 0x23DA7C95, 0x3D1E8A87, 0x7D89957E, 0xFDE6873D, 0xB9152629,
     0x42874D83, 0xB54ED0E8},
    {0, 0, 0xDE600217, 0xFC4D7764, 0xCBCB74D8, 0x76736C88, 0xDDA56541, 0xDFFA550A, 0x38D7E2AD, 0x31352BD5, 0xA4D20DFB,
     0xB3EC1F0B, 0x7D38B826},
    {0, 0, 0, 0, 0x3E6C06A3, 0xCE61A964, 0xB4DC9230, 0xBF3B18AD, 0xBF72B75E, 0x7BD39553, 0xF28DE250, 0x77BA0A4B,
     0x67305899},
    {0, 0x96C203F4, 0x6B3ABFCE, 0x419806EF, 0xABDDA562, 0x4D967750, 0xE95AFE08, 0x50820851, 0x6B91F56C, 0xBD99F359,
     0x652744EC, 0x6E4C888A, 0x6D9C1CF8},
    {0, 0, 0x2A87E087, 0xB76D435A, 0x110FA1C1, 0x41D54F20, 0x2DA9BDCB, 0xF95BC0C0, 0x93C5EA31, 0x0679B8A6, 0x1F042988,
     0xAD54EC29, 0x0B3E3C7D},
    {0, 0, 0x5414D51E, 0xF47484EA, 0xF2D83525, 0xBC5E426B, 0xE497B024, 0x73296C6F, 0x54B8C1F3, 0x6D9AA07A, 0x66CC98ED,
     0x0353BCE6, 0x7DFE69C0},
    {0, 0x473B7B57, 0xCECD8721, 0x8A54A35C, 0xB5C75E4D, 0, 0x5A4454E8, 0x897B8658, 0x4AD17E95, 0x22D30AEB, 0xD3A08C5A,
     0x75DB5760, 0xDBC88292},
    {0, 0, 0xFB337A85, 0x3845C4B1, 0xC57191D7, 0x756C6678, 0xD7452F11, 0x6939D67C, 0xD53ADCFC, 0x8D64DA72, 0x8F524069,
     0x8FA1BA72, 0x1FAE8280},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xCE73E273, 0x3CBD90E7, 0x9E3D82DE},
}};

const PieceSignatureTable kSecondSignatureTable = {{
    {0, 0, 0xB4EC45A6, 0xF5516E0B, 0xD78EA5A8, 0x838667FA, 0x97692446, 0xCE0A1428, 0x2E2466B2, 0x53889309, 0x33854F84,
     0xCA6EBB3B, 0x3CB28F16},
    {0, 0, 0xB5A82904, 0x88956C63, 0x41030842, 0xC3FB5E8A, 0x549B9B5B, 0x05E06B9F, 0x74CF34D4, 0x5B9EBCBE, 0x6D4588D2,
     0x824EAA3D, 0xF342A386},
    {0, 0, 0, 0xD6AC52B4, 0x2157CA9E, 0x6B64352A, 0x6FE5E5D2, 0xB43D28AE, 0x656D3040, 0x2AAF8CD7, 0x6242D66A,
     0x8E0D7C0A, 0x41BC727E},
    {0, 0, 0xF8CF9D11, 0x2F3A7D5D, 0xFD5E9C6C, 0x1D7900F5, 0xFD13982C, 0xDB2788B9, 0x2B458954, 0xA145F01B, 0x47198D17,
     0x1E862B8C, 0x49122465},
    {0, 0, 0x2C0F68F8, 0x465B0C71, 0x5934F3FD, 0x90D5C45B, 0x5726D075, 0xF68238D3, 0x9D600BE2, 0x5FEAD2ED, 0x8CF227BC,
     0x85FF4E1E, 0xD4FF07C3},
    {0, 0, 0x52D5EA09, 0xABDF0FAF, 0xAD74A2BA, 0x2740F53D, 0xCA781611, 0x48B6A327, 0x073CB77B, 0x114CB299, 0x84704119,
     0xF7D45B1E, 0xC063B8EE},
    {0, 0, 0xC9E060F6, 0x0C7AD2EE, 0xB020B374, 0x6CA5F63E, 0x76DDF674, 0x75F628C2, 0x39B7F71D, 0x6603A4A9, 0x0E11A6E2,
     0xFC7C3610, 0x2BAA2649},
    {0, 0, 0, 0, 0x15DF898E, 0xE860CACA, 0x2D905A65, 0x636DCB2A, 0x35C8C3E3, 0xCC789B7C, 0x904531DD, 0x2C89E529,
     0xDAECDD6D},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xDB2B0873, 0xD86C0DE0, 0x289AB4CB},
}};

namespace {

// Visits every row and slot without stopping at a match, so the result is row + 1 of the last row
// holding the signature: one held in rows 1 and 4 gives 5, and one held nowhere gives 0.
int Scan(const PieceSignatureTable& table, uint32_t signature) {
    int kind = 0;
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        for (const uint32_t slot : table[row]) {
            if (slot == signature) {
                kind = row + 1;
            }
        }
    }
    return kind;
}

int ScanBoth(uint32_t signature) {
    const int kind = Scan(kFirstSignatureTable, signature);
    // The second table counts only when the first has no match at all, even if the second holds
    // the signature in a later row.
    return kind != 0 ? kind : Scan(kSecondSignatureTable, signature);
}

// Every signature the tables hold with the kind the scan gives it, sorted: a board reading classifies
// over two hundred patches, and a binary search answers each in a few steps.
std::vector<std::pair<uint32_t, int>> MakeLookup() {
    std::vector<std::pair<uint32_t, int>> lookup;
    for (const PieceSignatureTable* table : {&kFirstSignatureTable, &kSecondSignatureTable}) {
        for (const auto& row : *table) {
            for (const uint32_t slot : row) {
                if (slot != 0) {
                    // Each entry already carries the kind the complete two-table scan gives, so a
                    // signature found in several rows or in both tables keeps the scan's answer.
                    lookup.emplace_back(slot, ScanBoth(slot));
                }
            }
        }
    }
    std::sort(lookup.begin(), lookup.end());
    // A signature held in several slots produces an identical pair each time, so after sorting its
    // copies sit together and one entry per signature remains, which the search below relies on.
    lookup.erase(std::unique(lookup.begin(), lookup.end()), lookup.end());
    return lookup;
}

}  // namespace

int ClassifySignature(uint32_t signature) {
    // An empty slot holds 0; a patch that happens to sign as 0 is not every kind at once.
    if (signature == 0) {
        return 0;
    }
    // Built on the first non-zero call and kept for the rest of the program.
    static const std::vector<std::pair<uint32_t, int>> lookup = MakeLookup();
    // Probing with kind 0 places the probe before any pair of that signature, since found kinds
    // run 1..9, so it lands on the signature's entry when there is one.
    const auto it = std::lower_bound(lookup.begin(), lookup.end(), std::pair<uint32_t, int>(signature, 0));
    return it != lookup.end() && it->first == signature ? it->second : 0;
}
