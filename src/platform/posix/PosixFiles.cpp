/*
 * Implements the file helpers with POSIX calls. Reads open without blocking and check type and
 * size before and during the read. Replacement resolves links to the real file, writes a uniquely
 * named temporary beside it with the old mode, syncs it, renames it over the target and then syncs
 * the folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Files.h"

namespace {

// A write may take only part of the data or be interrupted by a signal, so it loops until
// everything is written or a real error occurs.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string DirName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write must replace: symbolic links are followed so that the link itself survives.
std::string ResolveLinks(std::string path) {
    // At most 40 hops, so a loop of links ends at the last path reached; a relative target is
    // taken from the link's folder, so /a/b pointing to c/d gives /a/c/d.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buf(PATH_MAX + 1);
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) return path;
        std::string target(buf.data(), static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : DirName(path) + "/" + target;
    }
    return path;
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    if (path.empty()) return FileReadResult::Missing;
    // Non-blocking open: a FIFO in the file's place must not hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file or a path through a non-folder counts as Missing; every other open error is
    // Failed.
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? FileReadResult::Missing : FileReadResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileReadResult::Failed;
    }
    // Read in chunks up to one byte past the limit: the size seen by fstat may change meanwhile.
    char chunk[65536];
    // The loop stops once more than maxBytes are held, so a file that grew is caught below without
    // reading all of it.
    while (text.size() <= maxBytes) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            text.clear();
            return FileReadResult::Failed;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (text.size() > maxBytes) {
        text.clear();
        return FileReadResult::Failed;
    }
    return FileReadResult::Ok;
}

bool ReplaceFileContent(const std::string& path, std::string_view content) {
    if (path.empty()) return false;
    std::string target = ResolveLinks(path);
    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;

    static std::atomic<unsigned> counter{0};
    std::string dir = DirName(target);
    std::string temp;
    int fd = -1;
    // The temporary sits in the target's folder so rename stays on one filesystem; pid and counter
    // make the name unique, O_EXCL refuses an existing one, and up to 100 names are tried.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "/." + BaseName(target) + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    if (exists) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        // Without privileges another owner cannot be kept; the mode above still is.
        [[maybe_unused]] int owned = ::fchown(fd, old.st_uid, old.st_gid);
    }
    ok = ok && WriteAll(fd, content) && ::fsync(fd) == 0;
    // A failed close can report a lost write, so it counts too, and close runs even after an
    // earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable; its failure is ignored because the new
    // content is already in place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string ExecutableFolder() {
    std::error_code ec;
    // /proc/self/exe exists on Linux; where it does not, the error yields an empty result.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return {};
    return exe.parent_path().string();
}
