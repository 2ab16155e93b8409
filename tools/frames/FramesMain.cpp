// vexlo-frames SCRIPT FOLDER: plays a practice script (see PracticeScript.h) and writes each of its
// frames to FOLDER/NAME.bmp.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "PracticeScript.h"
#include "pixels/BmpFile.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: vexlo-frames SCRIPT FOLDER\n");
        return 2;
    }
    std::string text;
    // Asks for at most 1 << 20 bytes; any result other than Ok ends the run with status 1.
    if (ReadRegularFile(argv[1], 1 << 20, text) != FileReadResult::Ok) {
        std::fprintf(stderr, "vexlo-frames: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    // Usage and parse errors exit with 2, file errors with 1.
    const auto script = PracticeScript::Parse(text, &error);
    if (!script) {
        std::fprintf(stderr, "vexlo-frames: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    std::error_code ec;
    // Errors land in ec instead of being thrown; a folder that cannot be made shows up as failed
    // writes below.
    std::filesystem::create_directories(argv[2], ec);
    bool ok = true;
    script->Play([&](const std::string& name, const practice::PracticeGame& game) {
        const std::vector<uint32_t> frame = practice::PracticeRenderer::RenderFrame(game);
        Bitmap bitmap(practice::kFrameWidth, practice::kFrameHeight);
        // Relies on RenderFrame returning exactly kFrameWidth by kFrameHeight pixels.
        std::copy(frame.begin(), frame.end(), bitmap.Data());
        const std::string path = (std::filesystem::path(argv[2]) / (name + ".bmp")).string();
        if (!SaveBitmapAsBmp(&bitmap, path)) {
            std::fprintf(stderr, "vexlo-frames: cannot write %s\n", path.c_str());
            // Later frames are still written, and the exit status reports the failure.
            ok = false;
        }
    });
    return ok ? 0 : 1;
}
