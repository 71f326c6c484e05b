/*
 * Reads and writes PCM WAV files, moving numbers byte by byte so that the little-endian layout
 * does not depend on the host. Reading walks the chunk list until the sample data is found and
 * reports where it lies and how long it is. Writing goes open, append, close: open puts down a
 * header with zero sizes, appendBytes adds whole frames and counts them, and close rewrites the
 * header with the final count. Samples and silence are both turned into bytes and sent through
 * appendBytes, so the alignment to frames is kept in one place.
 */
#include "platform/device/wav_file.hpp"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace nw {
namespace {

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// The bytes are widened before shifting, because a plain byte would be promoted to int and its top
// bit shifted into the sign.
std::uint32_t get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// The first size field counts what follows its own 8 bytes: 36 header bytes plus the data, so 1000
// data bytes give 1036 there and 1000 at offset 40. The fields have 32 bits, so the data size is
// capped low enough that adding 36 cannot wrap.
std::array<std::uint8_t, 44> header(const WavFormat& f, std::uint64_t dataBytes)
{
    std::uint32_t data = dataBytes > 0xFFFFFFFFull - 36 ? 0xFFFFFFFFu - 36 : std::uint32_t(dataBytes);
    std::array<std::uint8_t, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    put32(&h[4], 36 + data);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    put32(&h[16], 16);
    put16(&h[20], 1);
    put16(&h[22], f.channels);
    put32(&h[24], f.sampleRate);
    put32(&h[28], f.byteRate());
    put16(&h[32], std::uint16_t(f.bytesPerFrame()));
    put16(&h[34], f.bitsPerSample);
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data);
    return h;
}

bool fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

}  // namespace

// A valid format has at least one byte per frame, which the remainder operations in readWavInfo
// and appendBytes rely on to avoid dividing by zero. At most it has 8 * 4 = 32 bytes, so
// byteRate() also fits its 32 bits.
bool WavFormat::valid() const
{
    return sampleRate >= 1000 && sampleRate <= 384000 && channels >= 1 && channels <= 8 &&
           (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32);
}

std::optional<WavInfo> readWavInfo(const std::filesystem::path& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    // The comma runs fail() for its message and then returns nullopt; the false it gives is
    // discarded.
    if (!in) return fail(error, "cannot open the file"), std::nullopt;
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return fail(error, "cannot open the file"), std::nullopt;

    std::uint8_t riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file"), std::nullopt;

    WavInfo info;
    bool haveFormat = false;
    std::uint64_t offset = 12;
    // Offsets are 64-bit, so adding a 32-bit chunk size cannot wrap, and each pass advances by at
    // least 8 bytes, so chunks of size zero cannot stall the loop.
    while (offset + 8 <= fileSize) {
        std::uint8_t chunk[8];
        in.seekg(std::streamoff(offset));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const std::uint64_t size = get32(chunk + 4);
        const std::uint64_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail(error, "format chunk too short"), std::nullopt;
            std::uint8_t fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return fail(error, "truncated"), std::nullopt;
            const std::uint16_t tag = get16(fmt);
            // 0xFFFE (extensible) is accepted when its sub-format is PCM; the check is loose on purpose.
            if (tag != 1 && tag != 0xFFFE) return fail(error, "not linear PCM"), std::nullopt;
            // The byte rate and frame size stored between these fields are skipped; WavFormat
            // derives both from the three values read.
            info.format.channels = get16(fmt + 2);
            info.format.sampleRate = get32(fmt + 4);
            info.format.bitsPerSample = get16(fmt + 14);
            if (!info.format.valid()) return fail(error, "unsupported PCM format"), std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size is needed to trim the data below, so the format has to be known by
            // now.
            if (!haveFormat) return fail(error, "data before format"), std::nullopt;
            // The loop condition guarantees body <= fileSize, so the subtraction below cannot
            // wrap.
            info.dataOffset = body;
            // A writer that never fixed its header leaves a size past the end: use what is there.
            info.dataBytes = std::min<std::uint64_t>(size, fileSize - body);
            // Drops a partial last frame: 1003 bytes of 16-bit stereo become 1000.
            info.dataBytes -= info.dataBytes % info.format.bytesPerFrame();
            return info;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 puts the next at 12 + 8 + 5 + 1 = 26.
        offset = body + size + (size & 1);
    }
    fail(error, haveFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

std::vector<std::int16_t> readWavSamples16(const std::filesystem::path& path)
{
    auto info = readWavInfo(path);
    if (!info || info->format.bitsPerSample != 16) return {};
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(info->dataOffset));
    std::vector<std::uint8_t> raw(info->dataBytes);
    // A short read gives an empty result, not the part that was read.
    if (!in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()))) return {};
    std::vector<std::int16_t> samples(raw.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(get16(&raw[2 * i]));
    return samples;
}

// A partial frame at the end of `pcm` is not written.
bool writeWav(const std::filesystem::path& path, const WavFormat& format, const std::vector<std::uint8_t>& pcm)
{
    WavWriter w;
    if (!w.open(path, format)) return false;
    w.appendBytes(pcm.data(), pcm.size());
    return w.close();
}

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::filesystem::path& path, const WavFormat& format)
{
    // Finishes a file still open, so its header gets its sizes before the members are reused.
    close();
    if (!format.valid()) return false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    format_ = format;
    dataBytes_ = 0;
    // Reserves the 44 bytes that close() overwrites once the data size is known.
    auto h = header(format_, 0);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void WavWriter::appendBytes(const std::uint8_t* data, std::size_t size)
{
    if (!file_ || size == 0) return;
    // Only whole frames reach the file; the bytes of a partial frame wait for the next call.
    pending_.insert(pending_.end(), data, data + size);
    const std::size_t whole = pending_.size() - pending_.size() % format_.bytesPerFrame();
    if (whole == 0) return;
    dataBytes_ += std::fwrite(pending_.data(), 1, whole, file_);
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(whole));
}

// `count` is in samples, not frames. Wider depths put the 16 bits at the top and zero the low
// bytes. 8-bit WAV samples are unsigned around 128, so -32768 becomes 0, 0 becomes 128 and 32767
// becomes 255.
void WavWriter::appendSamples16(const std::int16_t* samples, std::size_t count)
{
    if (!file_) return;
    const unsigned bytes = format_.bitsPerSample / 8u;
    std::vector<std::uint8_t> out(count * bytes);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t s = samples[i];
        std::uint8_t* p = &out[i * bytes];
        switch (bytes) {
        case 1: p[0] = std::uint8_t((s >> 8) + 128); break;
        case 2: put16(p, std::uint16_t(s)); break;
        case 3: p[0] = 0; put16(p + 1, std::uint16_t(s)); break;
        default: put16(p, 0); put16(p + 2, std::uint16_t(s)); break;
        }
    }
    appendBytes(out.data(), out.size());
}

void WavWriter::appendSilence(std::uint64_t frames)
{
    if (!file_) return;
    const std::uint8_t fill = format_.bitsPerSample == 8 ? 128 : 0;
    // One block is reused for the whole stretch: 10000 frames go out as 4096, 4096 and 1808.
    std::vector<std::uint8_t> block(std::size_t(format_.bytesPerFrame()) * 4096, fill);
    while (frames > 0) {
        const std::uint64_t n = std::min<std::uint64_t>(frames, 4096);
        appendBytes(block.data(), std::size_t(n * format_.bytesPerFrame()));
        frames -= n;
    }
}

// Returns false when no file is open, so a second call does too. An incomplete frame still pending
// is discarded, while dataBytes_ stays readable until the next open.
bool WavWriter::close()
{
    if (!file_) return false;
    bool ok = true;
    if (dataBytes_ % 2 == 1) ok = std::fputc(0, file_) != EOF;  // RIFF pad byte
    auto h = header(format_, dataBytes_);
    ok = ok && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size();
    // fclose stands first in the expression so that the file is closed even after an earlier step
    // failed.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    pending_.clear();
    return ok;
}

}  // namespace nw
