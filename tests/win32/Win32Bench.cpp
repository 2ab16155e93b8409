// Speed under Wine, by hand (not a test): screen capture of 1920 x 1080 through BitBlt from the
// screen into a DIB section, beside a memcpy of the same bytes, and one locked monitoring read.
//   scripts/wine-session.sh scripts/wine-run.sh build/win64/tests/win32/bench-win32.exe
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ReadingSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median and fastest microseconds of one call, over rounds of `batch` calls each.
void Measure(const char* name, int rounds, int batch, const std::function<void()>& once) {
    std::vector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) once();
        perCall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / batch);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("%-44s median %9.1f us   fastest %9.1f us   (%d x %d calls)\n", name, perCall[perCall.size() / 2],
                perCall.front(), rounds, batch);
}

void LockedMonitoringRead() {
    ReadingSession session(true);
    if (!session.LockOnBoard()) {
        std::printf("locked monitoring read: the practice game was not read\n");
        return;
    }
    // The capture is prepared outside the timed part, as in the native benchmark: a copy of the
    // picture costs about what the memcpy above does.
    std::vector<double> perCall;
    for (int i = 0; i < 200; ++i) {
        session.PrepareCapture();
        const auto start = Clock::now();
        session.screen.BuildSnapshot();
        perCall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("%-44s median %9.1f us   fastest %9.1f us   (200 reads)\n", "locked monitoring read, capture excluded",
                perCall[perCall.size() / 2], perCall.front());
}

}  // namespace

int main() {
    std::unique_ptr<Platform> platform = CreatePlatform("win32");
    const Size screen = platform->ScreenSize();
    std::printf("screen %d x %d\n", screen.width, screen.height);
    const Rect full{0, 0, 1920, 1080};
    Measure("capture 1920 x 1080 (BitBlt + DIB section)", 15, 4, [&] { platform->CaptureScreen(full); });
    std::vector<uint32_t> from(1920 * 1080, 0x123456), to(1920 * 1080);
    Measure("memcpy of the same 8 MB", 15, 20, [&] {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        from[to[7] & 1023] ^= 1;
    });
    LockedMonitoringRead();
    return 0;
}
