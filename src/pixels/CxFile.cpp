/*
 * Gives every stream a single-byte write through its own Write.
 */
#include "pixels/CxFile.h"

bool CxFile::PutC(unsigned char c) {
    return Write(&c, 1, 1) == 1;
}
