/*
 * Records the sounds that are started and works out from the run loop's clock how much of each has
 * been heard. start() passes the samples to the sink, if one is set, and then stores them. Nothing
 * advances in the background: heard() and isPlaying() derive progress from the start and stop
 * times through playedFrames().
 */
#include "platform/device/sound_output.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/run_loop.hpp"

namespace nw {
namespace {
// Voices the null sink keeps, oldest dropped first, so that memory stays bounded.
constexpr std::size_t kKeptVoices = 16;
}  // namespace

SoundOutput& SoundOutput::shared()
{
    // Never destroyed: players that the process's last objects hold stop their voices on exit.
    static SoundOutput* output = new SoundOutput();
    return *output;
}

int SoundOutput::start(std::vector<std::int16_t> samples, int rate, int channels)
{
    const int id = next_++;
    // The sink has to see the samples before they are moved into the voice below.
    if (sink_) sink_->start(id, samples, rate, channels);
    while (voices_.size() >= kKeptVoices) voices_.erase(voices_.begin());
    // At least one channel keeps playedFrames() from dividing by zero.
    voices_[id] = Voice{std::move(samples), std::max(rate, 1), std::max(channels, 1), RunLoop::main().now(), -1};
    return id;
}

void SoundOutput::stop(int voice)
{
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Only the first stop counts, so the heard length stays fixed.
    if (it->second.stoppedAt < 0) {
        it->second.stoppedAt = RunLoop::main().now();
        if (sink_) sink_->stop(voice);
    }
}

std::size_t SoundOutput::playedFrames(const Voice& v) const
{
    const double until = v.stoppedAt >= 0 ? v.stoppedAt : RunLoop::main().now();
    // The small addend absorbs rounding: 0.29 s at 100 Hz computes as 28.999999999999996 and would
    // floor to 28.
    const double frames = std::floor(std::max(0.0, until - v.startedAt) * v.rate + 1e-6);
    return std::min(static_cast<std::size_t>(frames), v.samples.size() / static_cast<std::size_t>(v.channels));
}

std::vector<std::int16_t> SoundOutput::heard(int voice) const
{
    auto it = voices_.find(voice);
    if (it == voices_.end()) return {};
    const std::size_t n = playedFrames(it->second) * static_cast<std::size_t>(it->second.channels);
    return std::vector<std::int16_t>(it->second.samples.begin(), it->second.samples.begin() + static_cast<std::ptrdiff_t>(n));
}

bool SoundOutput::isPlaying(int voice) const
{
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stoppedAt >= 0) return false;
    return playedFrames(it->second) * static_cast<std::size_t>(it->second.channels) < it->second.samples.size();
}

void SoundOutput::setSink(std::shared_ptr<SoundSink> sink) { sink_ = std::move(sink); }

void SoundOutput::reset()
{
    voices_.clear();
    // Numbering restarts, so an id kept from before may name a new voice.
    next_ = 1;
}

}  // namespace nw
