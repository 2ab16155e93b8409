/*
 * Holds the process-wide platform and timer host as raw, non-owning pointers and builds a backend
 * by name from whichever backends the build enables.
 */
#include "platform/Platform.h"

#include <cassert>

#include "platform/PlatformOptions.h"
#include "platform/TimerHost.h"

#ifdef WENZO_HAVE_SIM
std::unique_ptr<Platform> CreateSimPlatform();
#endif
#ifdef WENZO_HAVE_X11
std::unique_ptr<Platform> CreateX11Platform(std::string* error);
#endif
#ifdef WENZO_HAVE_WAYLAND
std::unique_ptr<Platform> CreateWaylandPlatform(const PlatformOptions& options, std::string* error);
#endif
#ifdef WENZO_HAVE_WIN32
std::unique_ptr<Platform> CreateWin32Platform();
#endif

namespace {
// Whoever calls the setters keeps the objects alive; the getters assert in debug builds when
// nothing has been set yet.
Platform* g_platform = nullptr;
TimerHost* g_timerHost = nullptr;
}  // namespace

TimerHost& CurrentTimerHost() {
    assert(g_timerHost && "no timer host set");
    return *g_timerHost;
}

void SetCurrentTimerHost(TimerHost* host) {
    g_timerHost = host;
}

Platform& CurrentPlatform() {
    assert(g_platform && "no platform set");
    return *g_platform;
}

void SetCurrentPlatform(Platform* platform) {
    g_platform = platform;
}

// Passes default-constructed options, so a backend that reads a saved permission gets an empty
// one.
std::unique_ptr<Platform> CreatePlatform(std::string_view backend, std::string* error) {
    return CreatePlatform(backend, PlatformOptions{}, error);
}

// Names compare exactly and case-sensitively; a backend whose macro is not defined is not compiled
// here, so its name falls through to the error.
std::unique_ptr<Platform> CreatePlatform(std::string_view backend, const PlatformOptions& options, std::string* error) {
#ifdef WENZO_HAVE_SIM
    if (backend == "sim") {
        return CreateSimPlatform();
    }
#endif
#ifdef WENZO_HAVE_X11
    if (backend == "x11") {
        return CreateX11Platform(error);
    }
#endif
#ifdef WENZO_HAVE_WAYLAND
    if (backend == "wayland") {
        return CreateWaylandPlatform(options, error);
    }
#endif
#ifdef WENZO_HAVE_WIN32
    if (backend == "win32") {
        return CreateWin32Platform();
    }
#endif
    (void)options;
    if (error) {
        *error = "platform backend \"" + std::string(backend) + "\" is not available in this build";
    }
    return nullptr;
}
