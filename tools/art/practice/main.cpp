#include <cstdio>
#include <string>

#include "ImageFiles.h"
#include "PracticeArtSet.h"

// Writes the practice game's art under a source root: wenzo-practice-art [ROOT] (default ".").
int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : ".";
    int failures = 0;
    for (const auto& [path, bytes] : GeneratePracticeArt()) {
        if (!WriteFileBytes(root + "/" + path, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", root.c_str(), path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
