/*
 * Keeps every byte written to it in the public bytes vector. Reads return nothing, seeking fails
 * and end-of-file is always reported, while position and size both equal the number of bytes
 * collected so far.
 */
#pragma once

#include <cstring>
#include <vector>

#include "pixels/CxFile.h"

// A CxFile that collects what is written, to look at encoded bytes without touching the disk.
class MemoryFile : public CxFile {
public:
    bool Close() override { return true; }
    size_t Read(void*, size_t, size_t) override { return 0; }
    size_t Write(const void* buffer, size_t size, size_t count) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        // Appends size times count bytes and reports the whole count as written, so a zero size or
        // count adds nothing.
        bytes.insert(bytes.end(), p, p + size * count);
        return count;
    }
    bool Seek(long, int) override { return false; }
    long Tell() override { return static_cast<long>(bytes.size()); }
    long Size() override { return static_cast<long>(bytes.size()); }
    bool Flush() override { return true; }
    bool Eof() override { return true; }
    long Error() override { return 0; }
    long GetC() override { return -1; }

    std::vector<uint8_t> bytes;
};
