/*
 * Adapts a C stdio stream to the CxFile interface, forwarding each call to the matching C library
 * function. Whether Close calls fclose depends on how the object was built. Once closed or never
 * opened, reads and writes return 0, Eof reports true and Error reports -1.
 */
#include "pixels/CxIOFile.h"

CxIOFile::CxIOFile(std::FILE* stream) : m_fp(stream), m_bCloseFile(stream == nullptr) {}

CxIOFile::~CxIOFile() {
    Close();
}

bool CxIOFile::Open(const char* path, const char* mode) {
    // Ownership is fixed at construction, so a wrapper built around a caller's stream refuses Open
    // even after Close.
    if (m_fp || !m_bCloseFile) {
        return false;
    }
    m_fp = std::fopen(path, mode);
    return m_fp != nullptr;
}

bool CxIOFile::Close() {
    if (!m_fp) {
        return true;
    }
    bool ok = true;
    if (m_bCloseFile) {
        ok = std::fclose(m_fp) == 0;
    }
    m_fp = nullptr;
    return ok;
}

size_t CxIOFile::Read(void* buffer, size_t size, size_t count) {
    return m_fp ? std::fread(buffer, size, count, m_fp) : 0;
}

size_t CxIOFile::Write(const void* buffer, size_t size, size_t count) {
    return m_fp ? std::fwrite(buffer, size, count, m_fp) : 0;
}

bool CxIOFile::Seek(long offset, int origin) {
    return m_fp && std::fseek(m_fp, offset, origin) == 0;
}

long CxIOFile::Tell() {
    return m_fp ? std::ftell(m_fp) : 0;
}

long CxIOFile::Size() {
    if (!m_fp) {
        return -1;
    }
    // Seeking to the end moves the stream, so the old position is restored before returning.
    const long position = std::ftell(m_fp);
    std::fseek(m_fp, 0, SEEK_END);
    const long size = std::ftell(m_fp);
    std::fseek(m_fp, position, SEEK_SET);
    return size;
}

bool CxIOFile::Flush() {
    return m_fp && std::fflush(m_fp) == 0;
}

bool CxIOFile::Eof() {
    return !m_fp || std::feof(m_fp) != 0;
}

long CxIOFile::Error() {
    return m_fp ? std::ferror(m_fp) : -1;
}

bool CxIOFile::PutC(unsigned char c) {
    return m_fp && CxFile::PutC(c);
}

long CxIOFile::GetC() {
    return m_fp ? std::getc(m_fp) : -1;
}
