// Makes the companion's start-up sound. Usage: wenzo-art-sound RESOURCES_DIR (writes
// sounds/Zolvane.wav).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Chime.h"
#include "WaveFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    // A failure to create the folder is not reported here. It shows up as a write failure below,
    // which returns 1.
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<std::int16_t> samples = Chime::Render();
    int peak = 0;
    // The peak absolute sample is only reported. Render clamps each sample to ±32767, so the peak
    // stays within 0..32767.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    if (!WriteWaveFile((folder / "Zolvane.wav").string(), samples, Chime::kSampleRate)) {
        std::fprintf(stderr, "cannot write %s\n", (folder / "Zolvane.wav").string().c_str());
        return 1;
    }
    std::printf("Zolvane.wav: %zu samples at %d Hz, peak %d\n", samples.size(), Chime::kSampleRate, peak);
    return 0;
}
