#pragma once
// Where the players' sound goes. A voice is a run of 16-bit samples that starts playing on the run
// loop's clock when it is started. The output holds a sink: the null sink (the default, headless
// and in tests) plays nothing and only keeps what was started, so that what would have been heard
// by a clock time can be read; the window installs a sink that feeds the speaker. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace nw {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void start(int voice, const std::vector<std::int16_t>& samples, int rate, int channels) = 0;
    virtual void stop(int voice) = 0;
};

class SoundOutput {
public:
    static SoundOutput& shared();

    // Plays interleaved samples from now on; returns the voice, which stop() ends.
    int start(std::vector<std::int16_t> samples, int rate, int channels);
    void stop(int voice);
    // The samples of the voice played by now on the clock (all of them once it has run out; what
    // had played when it was stopped).
    std::vector<std::int16_t> heard(int voice) const;
    bool isPlaying(int voice) const;
    // The voice started last; 0 before any.
    int latest() const { return next_ - 1; }

    // Null: back to the null sink.
    void setSink(std::shared_ptr<SoundSink> sink);
    void reset();

private:
    struct Voice {
        std::vector<std::int16_t> samples;
        int rate = 0, channels = 1;
        double startedAt = 0;
        double stoppedAt = -1;
    };
    std::size_t playedFrames(const Voice& v) const;
    std::map<int, Voice> voices_;
    int next_ = 1;
    std::shared_ptr<SoundSink> sink_;
};

}  // namespace nw
