#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// Creates a new folder under the system's temporary folder, named prefix plus a random suffix that
// no other process has taken; empty when none could be made.
inline std::filesystem::path MakeUniqueTempDir(const std::string& prefix) {
    std::random_device random;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / (prefix + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, ec) && !ec) return candidate;
    }
    return {};
}
