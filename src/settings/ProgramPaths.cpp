#include "settings/ProgramPaths.h"

#include "platform/Files.h"

std::string GetProgramFolder() {
    return ExecutableFolder();
}

std::string ResolveSoundPath(std::string_view folder, std::string_view file) {
#ifdef _WIN32
    return ResolveSoundPathWindows(folder, file);
#else
    return ResolveSoundPathPosix(folder, file);
#endif
}

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos)) {
        s.replace(pos, from.size(), to);
    }
}

bool HasDrive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::string ResolveSoundPathWindows(std::string_view folder, std::string_view file) {
    if (HasDrive(file)) return std::string(file);

    std::string dir(folder);
    ReplaceAll(dir, "/", "\\");
    dir += '\\';
    // Collapsing one pair at a time leaves runs of any length as a single separator.
    while (dir.find("\\\\") != std::string::npos) ReplaceAll(dir, "\\\\", "\\");

    std::size_t lastSep = file.find_last_of("/\\");
    std::string_view fileDir = lastSep == std::string_view::npos ? std::string_view() : file.substr(0, lastSep + 1);
    std::string_view nameExt = lastSep == std::string_view::npos ? file : file.substr(lastSep + 1);

    std::string out = dir;
    out.append(fileDir);
    out.append(nameExt);
    return out;
}

std::string ResolveSoundPathPosix(std::string_view folder, std::string_view file) {
    if (folder.empty() || (!file.empty() && file.front() == '/')) return std::string(file);
    std::string out(folder);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    if (out.back() != '/') out += '/';
    out.append(file);
    return out;
}
