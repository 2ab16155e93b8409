/*
 * Implements the file helpers on Win32: reading a size-limited regular file, replacing a file's
 * content through a temporary file in the same folder that is then renamed over the target, and
 * locating the executable's folder. UTF-8 paths are widened first; a path that is not valid UTF-8
 * widens to nothing and fails. FileHandle closes each handle when it leaves scope.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/Files.h"
#include "platform/win32/Win32Text.h"

namespace {

// FileHandle owns one HANDLE and cannot be copied. Code that closes the handle by hand sets h back
// to INVALID_HANDLE_VALUE so the destructor does not close it a second time.
struct FileHandle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit FileHandle(HANDLE handle) : h(handle) {}
    ~FileHandle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return h != INVALID_HANDLE_VALUE; }
};

// Every kind of sharing: our own reads and writes never stand in the way of another program's.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// WriteFile takes a DWORD count, so the data goes out in chunks of at most 1 MiB, and a short
// write resumes where it stopped. For example, 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB. A
// write of zero bytes counts as failure, so the loop cannot spin forever.
bool WriteAll(HANDLE h, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, data.data(), chunk, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

// The file a write must replace: a symbolic link is followed so that the link itself survives.
std::wstring FinalPath(const std::wstring& path) {
    // Access 0 only queries the file, and backup semantics lets a directory open as well. If the
    // path does not exist yet, it is returned unchanged.
    FileHandle file(
        CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) return path;
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(file.h, buffer, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    // A result of zero or of at least the buffer size means failure or a buffer that is too small,
    // and the unresolved path is used instead.
    if (n == 0 || n >= MAX_PATH * 4) return path;
    return std::wstring(buffer, n);
}

bool IsSharingError(DWORD error) {
    // All three errors are treated as the file being held by someone else, so they are worth a
    // retry or an in-place rewrite.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// When another program holds the file open without letting it be deleted, nothing can be renamed
// over it; its content is rewritten in place instead, from the copy already safe on disk.
bool RewriteInPlace(const std::wstring& target, std::string_view content) {
    FileHandle file(
        CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    // SetEndOfFile cuts off the old tail when the new content is shorter, and the flush comes
    // before success is reported.
    return WriteAll(file.h, content) && SetEndOfFile(file.h) && FlushFileBuffers(file.h);
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    const std::wstring wide = Widen(path);
    // Only an empty path widens to empty legitimately; any other empty result means the text was
    // not UTF-8, which is a failure rather than a missing file.
    if (wide.empty()) return path.empty() ? FileReadResult::Missing : FileReadResult::Failed;
    FileHandle file(
        CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FileReadResult::Missing
                                                                                : FileReadResult::Failed;
    }
    LARGE_INTEGER size{};
    // Pipes, consoles and devices are refused, as is any file already larger than maxBytes before
    // reading starts.
    if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileSizeEx(file.h, &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        return FileReadResult::Failed;
    }
    // Read up to one byte past the limit: the size seen above may change meanwhile.
    char chunk[65536];
    // The loop keeps reading while the text is at or under the limit. For example, with maxBytes
    // 100 and a file that grew to 200 bytes, the first read returns 200 and the check below fails
    // the read.
    while (text.size() <= maxBytes) {
        DWORD got = 0;
        if (!ReadFile(file.h, chunk, sizeof chunk, &got, nullptr)) {
            text.clear();
            return FileReadResult::Failed;
        }
        if (got == 0) break;
        text.append(chunk, got);
    }
    if (text.size() > maxBytes) {
        text.clear();
        return FileReadResult::Failed;
    }
    return FileReadResult::Ok;
}

bool ReplaceFileContent(const std::string& path, std::string_view content) {
    const std::wstring wide = Widen(path);
    if (wide.empty()) return false;
    const std::wstring target = FinalPath(wide);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Directories, devices and read-only files are refused before anything is written.
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) return false;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return false;

    // The temporary file goes in the target's own folder, so the rename stays on one volume.
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring dir = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    // The counter is shared by every call and thread in the process, and the process id separates
    // processes. Two concurrent replacements therefore pick different names.
    static std::atomic<unsigned> counter{0};
    std::wstring temp;
    bool created = false;
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        // For example, C:\a\b.txt in process 42 with the counter at 0 gives C:\a\.b.txt.tmp42-0.
        temp = dir + L"." + name + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        FileHandle file(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            // Only a name collision moves on to the next name; any other error, such as a missing
            // folder, ends at once.
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
            continue;
        }
        created = true;
        if (!WriteAll(file.h, content) || !FlushFileBuffers(file.h)) {
            // The handle is closed by hand before DeleteFileW, because a handle opened without
            // delete sharing blocks the delete.
            CloseHandle(file.h);
            file.h = INVALID_HANDLE_VALUE;
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    if (!created) return false;
    // The old file's attributes are copied onto the new one, so the replacement keeps them.
    if (exists) SetFileAttributesW(temp.c_str(), attributes & ~FILE_ATTRIBUTE_TEMPORARY);

    // A virus scanner or indexer may hold the file for a moment: a few short retries.
    bool moved = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        if (attempt > 0) Sleep(20);
        // With write-through, the call returns only after the move has been written to disk.
        moved = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        error = moved ? 0 : GetLastError();
        if (!moved && !IsSharingError(error)) break;
    }
    // The in-place rewrite runs only when the target already existed and the last error was a
    // sharing error.
    if (!moved && exists && IsSharingError(error)) moved = RewriteInPlace(target, content);
    // After a successful rename the temporary name no longer exists and this does nothing;
    // otherwise it removes the leftover file.
    DeleteFileW(temp.c_str());
    return moved;
}

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is truncated, and the full buffer size is returned. The buffer
        // is then doubled (260, 520 and so on) up to 32768 characters.
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    // The folder is returned without a trailing separator; a path with no separator gives an empty
    // string.
    return slash == std::wstring::npos ? std::string() : Narrow(path.substr(0, slash));
}
