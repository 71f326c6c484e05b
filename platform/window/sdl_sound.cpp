/*
 * Plays voices of 16-bit samples by mixing them in software for one SDL audio device. Starting a
 * voice converts it whole to the device's rate and channels and stores it in a map; SDL's audio
 * thread then calls back for each buffer, sums the stored voices and drops those that have run
 * out. The map is shared between the callers and that thread, so a mutex guards it.
 */
#include "platform/window/sdl_sound.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/device/ffmpeg_library.hpp"
#include "platform/window/sdl_library.hpp"

namespace nw {
namespace {

constexpr int kSpeakerRate = 44100;
constexpr int kSpeakerChannels = 2;

// Converts a voice's samples to the speaker's rate and channels with libswresample.
std::vector<std::int16_t> toSpeaker(const std::vector<std::int16_t>& samples, int rate, int channels)
{
    if (rate == kSpeakerRate && channels == kSpeakerChannels) return samples;
    const FFmpegLibrary* library = ffmpegLibrary();
    // An empty result is not an error to the caller: the voice is stored without samples and the
    // next callback drops it.
    if (!library) return {};
    const FFmpegLibrary& ff = *library;
    AVChannelLayout in, out;
    ff.av_channel_layout_default(&in, channels);
    ff.av_channel_layout_default(&out, kSpeakerChannels);
    SwrContext* swr = nullptr;
    if (ff.swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kSpeakerRate, &in, AV_SAMPLE_FMT_S16, rate, 0, nullptr) <
            0 ||
        ff.swr_init(swr) < 0) {
        ff.swr_free(&swr);
        return {};
    }
    // A frame is one sample per channel: 4410 stereo samples are 2205 frames.
    const int inFrames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    const int room = ff.swr_get_out_samples(swr, inFrames) + 32;
    std::vector<std::int16_t> converted(static_cast<std::size_t>(room) * kSpeakerChannels);
    auto* dst = reinterpret_cast<std::uint8_t*>(converted.data());
    const auto* src = reinterpret_cast<const std::uint8_t*>(samples.data());
    int made = ff.swr_convert(swr, &dst, room, &src, inFrames);
    if (made < 0) made = 0;
    auto* tail = reinterpret_cast<std::uint8_t*>(converted.data() + static_cast<std::size_t>(made) * kSpeakerChannels);
    // A call without input drains what the resampler still holds back; without it the end of the
    // voice would be cut off.
    const int flushed = ff.swr_convert(swr, &tail, room - made, nullptr, 0);
    if (flushed > 0) made += flushed;
    converted.resize(static_cast<std::size_t>(made) * kSpeakerChannels);
    ff.swr_free(&swr);
    return converted;
}

class Speaker final : public SoundSink {
public:
    ~Speaker() override
    {
        // The device closes before the members go, since the callback uses the mutex and the map.
        if (device) sdl().SDL_CloseAudioDevice(device);  // waits for a callback under way
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_AudioDeviceID device = 0;

    void start(int voice, const std::vector<std::int16_t>& samples, int rate, int channels) override
    {
        // Converted before the lock is taken, so the audio thread does not wait for the resampler.
        auto converted = toSpeaker(samples, rate, channels);
        std::lock_guard lock(mutex_);
        // A voice already playing under this number is replaced and starts from its first sample.
        voices_[voice] = {std::move(converted), 0};
    }
    void stop(int voice) override
    {
        std::lock_guard lock(mutex_);
        voices_.erase(voice);
    }

    static void callback(void* self, Uint8* stream, int length) { static_cast<Speaker*>(self)->mix(stream, length); }

private:
    void mix(Uint8* stream, int length)
    {
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
        // Sums are kept in int so that loud voices do not wrap: 30000 + 10000 gives 40000, clamped
        // to 32767 below. The zeros are also the silence written where no voice has samples.
        std::vector<int> sum(count, 0);
        std::lock_guard lock(mutex_);
        for (auto it = voices_.begin(); it != voices_.end();) {
            auto& [samples, at] = it->second;
            // A voice with 500 samples left adds just these to a buffer of 2048; the position
            // counts samples, not frames.
            const std::size_t n = std::min(count, samples.size() - at);
            for (std::size_t i = 0; i < n; ++i) sum[i] += samples[at + i];
            at += n;
            it = at >= samples.size() ? voices_.erase(it) : std::next(it);
        }
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }

    std::mutex mutex_;
    std::map<int, std::pair<std::vector<std::int16_t>, std::size_t>> voices_;
};

}  // namespace

std::shared_ptr<SoundSink> openSpeaker(std::string* error)
{
    if (!sdlLibrary(error)) return nullptr;
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = sdl().SDL_GetError();
        return nullptr;
    }
    auto speaker = std::make_shared<Speaker>();
    SDL_AudioSpec want{};
    want.freq = kSpeakerRate;
    want.format = AUDIO_S16SYS;
    want.channels = kSpeakerChannels;
    // Frames per callback: 1024 at 44100 Hz is about 23 ms of sound.
    want.samples = 1024;
    want.callback = &Speaker::callback;
    // A raw pointer, valid for as long as the device is open because the destructor closes it.
    want.userdata = speaker.get();
    // The device opens paused and takes exactly this format (SDL converts if it must).
    const SDL_AudioDeviceID device = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        if (error) *error = sdl().SDL_GetError();
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    speaker->device = device;
    sdl().SDL_PauseAudioDevice(device, 0);
    return speaker;
}

void useSpeakerIfAny()
{
    std::string error;
    if (auto speaker = openSpeaker(&error)) {
        SoundOutput::shared().setSink(std::move(speaker));
    } else {
        NSLog("sound: no sound device (%s); the sound is not heard", error.c_str());
    }
}

}  // namespace nw
