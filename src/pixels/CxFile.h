#pragma once

#include <cstddef>
#include <cstdint>

// The byte stream the image encoder writes to.
class CxFile {
public:
    virtual ~CxFile() = default;
    virtual bool Close() = 0;
    // Item counts, as fread and fwrite count them.
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    virtual bool Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual long Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual long Error() = 0;
    // True when exactly one byte was written.
    virtual bool PutC(unsigned char c);
    virtual long GetC() = 0;
};
