#pragma once
// WAV files of linear PCM with integer samples (RIFF "WAVE", "fmt " chunk of format 1, "data"
// chunk), the only audio container the recorder writes and the player reads.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw {

struct WavFormat {
    std::uint32_t sampleRate = 44100;
    std::uint16_t channels = 2;
    std::uint16_t bitsPerSample = 16;  // 8, 16, 24 or 32

    std::uint32_t bytesPerFrame() const { return std::uint32_t(channels) * (bitsPerSample / 8u); }
    std::uint32_t byteRate() const { return sampleRate * bytesPerFrame(); }
    bool valid() const;
    bool operator==(const WavFormat&) const = default;
};

struct WavInfo {
    WavFormat format;
    std::uint64_t dataBytes = 0;
    std::uint64_t dataOffset = 0;

    std::uint64_t frames() const { return format.bytesPerFrame() ? dataBytes / format.bytesPerFrame() : 0; }
    double duration() const { return format.sampleRate ? double(frames()) / format.sampleRate : 0.0; }
};

// Reads the header of a WAV file. An unreadable, truncated or non-PCM file gives nothing and
// `error` (when given) says why.
std::optional<WavInfo> readWavInfo(const std::filesystem::path& path, std::string* error = nullptr);

// Reads the samples of a 16-bit file, interleaved. Empty for any other file.
std::vector<std::int16_t> readWavSamples16(const std::filesystem::path& path);

// Writes a file in one go: `pcm` holds interleaved little-endian samples in the format's depth.
bool writeWav(const std::filesystem::path& path, const WavFormat& format, const std::vector<std::uint8_t>& pcm);

// Writes a file as samples arrive; the header's sizes are fixed when it is closed.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::filesystem::path& path, const WavFormat& format);
    bool isOpen() const { return file_ != nullptr; }
    // Interleaved little-endian samples in the file's depth; a partial frame waits for the next call.
    void appendBytes(const std::uint8_t* data, std::size_t size);
    // 16-bit samples, interleaved; converted when the file has another depth.
    void appendSamples16(const std::int16_t* samples, std::size_t count);
    void appendSilence(std::uint64_t frames);
    std::uint64_t dataBytes() const { return dataBytes_; }
    const WavFormat& format() const { return format_; }
    bool close();

private:
    std::FILE* file_ = nullptr;
    WavFormat format_;
    std::vector<std::uint8_t> pending_;
    std::uint64_t dataBytes_ = 0;
};

}  // namespace nw
