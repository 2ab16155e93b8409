// settings-place: prints where a program in this program's folder keeps its settings file, as
// Wenzo decides it (the path, then "per-user" or "beside the program"). The installer test places
// it among the installed programs.
#include <cstdio>
#include <cstdlib>

#include "settings/ProgramPaths.h"

int main() {
    const SettingsLocation place =
        DefaultSettingsLocation(GetProgramFolder(), [](const char* name) { return std::getenv(name); });
    std::printf("%s\n%s\n", place.path.c_str(), place.perUser ? "per-user" : "beside the program");
    return place.path.empty() ? 1 : 0;
}
