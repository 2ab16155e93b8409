/*
 * Holds the process-wide statistics log path; the getter returns a reference to the stored string.
 */
#include "control/StatsLogPath.h"

namespace {
std::string g_statsLogPath;
}  // namespace

const std::string& StatsLogPath() {
    return g_statsLogPath;
}

void SetStatsLogPath(std::string path) {
    g_statsLogPath = std::move(path);
}
