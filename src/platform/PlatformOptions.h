#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"

// What a backend may need from the program besides the desktop itself.
struct PlatformOptions {
    // A desktop that asks the user before sharing the screen may hand out a permission that skips the
    // question next time: the one kept from the last run, and where to keep a new one.
    std::string savedPermission;
    std::function<void(const std::string&)> savePermission;
};

// CreatePlatform with the program's options; "wayland" (when built) is chosen only here.
std::unique_ptr<Platform> CreatePlatform(std::string_view backend, const PlatformOptions& options,
                                         std::string* error = nullptr);
