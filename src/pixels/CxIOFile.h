#pragma once

#include <cstdio>

#include "pixels/CxFile.h"

// A CxFile over a buffered C stream. Around a stream the caller opened it never closes that stream;
// constructed without one, it owns what Open opens and closes it when destroyed.
class CxIOFile : public CxFile {
public:
    explicit CxIOFile(std::FILE* stream = nullptr);
    ~CxIOFile() override;
    CxIOFile(const CxIOFile&) = delete;
    CxIOFile& operator=(const CxIOFile&) = delete;

    // Only for a file constructed without a stream; false when one is already open or fopen fails.
    bool Open(const char* path, const char* mode);

    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(long offset, int origin) override;
    long Tell() override;
    long Size() override;
    bool Flush() override;
    bool Eof() override;
    long Error() override;
    bool PutC(unsigned char c) override;
    long GetC() override;

private:
    std::FILE* m_fp;
    bool m_bCloseFile;
};
