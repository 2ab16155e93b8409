#pragma once

#include <string>

// Where the play control appends its round statistics (wenzo --stats-log PATH); empty for none.
const std::string& StatsLogPath();
void SetStatsLogPath(std::string path);
