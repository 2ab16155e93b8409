/*
 * Serialises 16-bit mono PCM samples into a WAV file with a 44-byte header, held in a std::string,
 * and writes it out. Put16 and Put32 append bytes low first, so the layout is little-endian on any
 * host.
 */
#include "WaveFile.h"

#include <fstream>

namespace {

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

std::string WaveFileBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::string out = "RIFF";
    // The RIFF size excludes the first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk header make 36, plus the sample bytes.
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    // The byte rate is the sample rate times the block alignment of 2 bytes (one 16-bit channel
    // per frame).
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    // The cast keeps the two's-complement bit pattern, so -1 is written as FF FF.
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WriteWaveFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::string bytes = WaveFileBytes(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the open failed, the write leaves the stream failed and this returns false.
    return static_cast<bool>(file.flush());
}
