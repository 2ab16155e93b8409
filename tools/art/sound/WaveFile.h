#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a 16-bit mono PCM WAV file, written byte by byte (little-endian whatever the host).
std::string WaveFileBytes(const std::vector<std::int16_t>& samples, int sampleRate);
bool WriteWaveFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
