#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

struct Line {
    std::size_t begin;  // offset of the first character
    std::size_t end;    // offset just past the content, before any line end
    std::size_t next;   // offset of the following line
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > pos && text[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
    std::size_t valueOffset = 0;  // offset in the line just past the '='
};

Parsed ParseLine(std::string_view line) {
    Parsed p;
    std::string_view t = Trim(line);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        std::size_t close = t.find(']');
        p.kind = Kind::Section;
        p.name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
        return p;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = Kind::Entry;
    p.name = Trim(line.substr(0, eq));
    p.value = Trim(line.substr(eq + 1));
    p.valueOffset = eq + 1;
    return p;
}

std::string_view LineText(std::string_view text, const Line& l) {
    return text.substr(l.begin, l.end - l.begin);
}

// Index of the first line of the first matching section's header, or lines.size().
std::size_t FindSection(std::string_view text, const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Parsed p = ParseLine(LineText(text, lines[i]));
        if (p.kind == Kind::Section && SameName(p.name, section)) return i;
    }
    return lines.size();
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// A value that would not read back as written (outer blanks, outer quotes) is written in quotes.
std::string QuoteIfNeeded(std::string_view value) {
    bool needs = !value.empty() && (Trim(value).size() != value.size() || Unquote(value).size() != value.size());
    if (!needs) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

bool ValidName(std::string_view name, std::string_view forbidden) {
    if (Trim(name).empty()) return false;
    for (char c : name) {
        if (c == '\n' || c == '\r' || c == '\0' || forbidden.find(c) != std::string_view::npos) return false;
    }
    return true;
}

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

std::optional<std::string> IniFile::FindValue(std::string_view text, std::string_view section, std::string_view key) {
    std::vector<Line> lines = SplitLines(text);
    for (std::size_t i = FindSection(text, lines, section) + 1; i < lines.size(); ++i) {
        Parsed p = ParseLine(LineText(text, lines[i]));
        if (p.kind == Kind::Section) break;
        if (p.kind == Kind::Entry && SameName(p.name, key)) {
            std::string_view v = Unquote(p.value);
            v = v.substr(0, v.find('\0'));
            return std::string(v.substr(0, kMaxValueLength));
        }
    }
    return std::nullopt;
}

std::string IniFile::SetValue(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value) {
    std::vector<Line> lines = SplitLines(text);
    std::size_t firstLf = text.find('\n');
    std::string eol = (firstLf != std::string_view::npos && firstLf > 0 && text[firstLf - 1] == '\r') ? "\r\n" : "\n";
    std::string entry = std::string(key) + "=" + QuoteIfNeeded(value);
    std::string out;
    out.reserve(text.size() + entry.size() + section.size() + 8);

    std::size_t s = FindSection(text, lines, section);
    if (s == lines.size()) {
        out.append(text);
        if (!out.empty() && out.back() != '\n') out += eol;
        if (!lines.empty() && !Trim(LineText(text, lines.back())).empty()) out += eol;
        out += "[" + std::string(section) + "]" + eol + entry + eol;
        return out;
    }

    std::size_t lastContent = s;
    for (std::size_t i = s + 1; i < lines.size(); ++i) {
        std::string_view line = LineText(text, lines[i]);
        Parsed p = ParseLine(line);
        if (p.kind == Kind::Section) break;
        if (p.kind == Kind::Entry && SameName(p.name, key)) {
            out.append(text.substr(0, lines[i].begin + p.valueOffset));
            out += QuoteIfNeeded(value);
            out.append(text.substr(lines[i].end));
            return out;
        }
        if (!Trim(line).empty()) lastContent = i;
    }

    const Line& after = lines[lastContent];
    out.append(text.substr(0, after.next));
    if (after.next == after.end) out += eol;
    out += entry + eol;
    out.append(text.substr(after.next));
    return out;
}

int IniFile::ParseInt(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (IsBlank(value[i]) || value[i] == '\n')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-n);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

IniFile::LoadResult IniFile::LoadFile(const std::string& path, std::string& text) {
    text.clear();
    if (path.empty()) return LoadResult::Missing;
    // Non-blocking open: a FIFO in the file's place must not hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? LoadResult::Missing : LoadResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
        ::close(fd);
        return LoadResult::Failed;
    }
    // Read in chunks up to one byte past the limit: the size seen by fstat may change meanwhile.
    char chunk[65536];
    while (text.size() <= kMaxFileSize) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            text.clear();
            return LoadResult::Failed;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (text.size() > kMaxFileSize) {
        text.clear();
        return LoadResult::Failed;
    }
    return LoadResult::Ok;
}

bool IniFile::ReplaceFileAtomically(const std::string& path, std::string_view content) {
    if (path.empty()) return false;
    std::string target = ResolveLinks(path);
    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;

    static std::atomic<unsigned> counter{0};
    std::string dir = DirName(target);
    std::string temp;
    int fd = -1;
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
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    std::string text;
    if (LoadFile(m_path, text) != LoadResult::Ok) return std::nullopt;
    return FindValue(text, section, key);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) const {
    if (!ValidName(section, "]") || !ValidName(key, "=")) return false;
    for (char c : value) {
        if (c == '\n' || c == '\r' || c == '\0') return false;
    }
    std::string text;
    // A file we could not read completely is never rewritten: that would lose what we missed.
    if (LoadFile(m_path, text) == LoadResult::Failed) return false;
    return ReplaceFileAtomically(m_path, SetValue(text, section, key, value));
}
