/*
 * Provides the audio session, microphone, recorder and players, all timed by the main run loop's
 * clock. The recorder has no thread of its own: when it is paused, stopped or asked for its time
 * or levels, it works out how many frames the clock owes, takes them from the queue of injected
 * samples and writes them to a WAV file. Players end by a run loop timer set from the sound's
 * duration, and the sound output merely accompanies it. The streamer probes and decodes on the
 * background executor and hands the samples to the main thread. Microphone state and the logs are
 * shared by the whole process, each behind a mutex.
 */
#include "platform/core/weak_call.hpp"
#include "platform/device/audio.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/device/media_decoder.hpp"
#include "platform/device/sound_output.hpp"

namespace {

// Guards the queue, the permission and the prepared answer below.
std::mutex micMutex;
std::deque<std::int16_t> micSamples;
AVAudioSessionRecordPermission micPermission = AVAudioSessionRecordPermission::Undetermined;
// The answer given when permission is asked for while still undetermined; it has no effect once
// that is settled.
bool micAnswer = true;

std::mutex playsMutex;
std::vector<nw::AudioPlayRecord> playLog;

std::mutex soundsMutex;
std::vector<SystemSoundID> soundLog;

double clockNow() { return nw::RunLoop::main().now(); }

// Turns a level from 0 to 1 into decibels: 1.0 gives 0 and 0.5 about -6.02. Zero has no logarithm,
// so silence gives the floor of -160, and smaller results are raised to it.
float toDb(double level)
{
    if (level <= 0) return -160.0f;
    return std::max(-160.0f, float(20.0 * std::log10(level)));
}

}  // namespace

// ---- session

AVAudioSession& AVAudioSession::sharedInstance()
{
    static AVAudioSession session;
    return session;
}

bool AVAudioSession::setCategory(const std::string& category, std::string* error)
{
    if (category.empty()) {
        if (error) *error = "empty category";
        return false;
    }
    category_ = category;
    return true;
}

bool AVAudioSession::setActive(bool active, std::string*)
{
    active_ = active;
    // Activating a category with "Record" in its name settles an undetermined permission, just as
    // asking for it does. A denial does not fail the activation; it shows when a recorder is
    // started.
    if (active && category_.find("Record") != std::string::npos) {
        std::lock_guard lock(micMutex);
        if (micPermission == AVAudioSessionRecordPermission::Undetermined)
            micPermission = micAnswer ? AVAudioSessionRecordPermission::Granted : AVAudioSessionRecordPermission::Denied;
    }
    return true;
}

AVAudioSessionRecordPermission AVAudioSession::recordPermission() const
{
    std::lock_guard lock(micMutex);
    return micPermission;
}

void AVAudioSession::requestRecordPermission(std::function<void(bool)> response)
{
    bool granted;
    {
        std::lock_guard lock(micMutex);
        if (micPermission == AVAudioSessionRecordPermission::Undetermined)
            micPermission = micAnswer ? AVAudioSessionRecordPermission::Granted : AVAudioSessionRecordPermission::Denied;
        // Read under the lock and carried into the callback, so the response gets the answer as it
        // was at the time of asking.
        granted = micPermission == AVAudioSessionRecordPermission::Granted;
    }
    // The response is posted, not called from inside this method, and runs without the lock, so it
    // may ask for the permission or start a recorder.
    if (response) nw::RunLoop::main().post([response = std::move(response), granted] { response(granted); });
}

void AVAudioSession::reset()
{
    // The microphone permission is left alone; Microphone::reset() sets that.
    category_.clear();
    active_ = false;
}

namespace nw {

void Microphone::inject(const std::vector<std::int16_t>& samples)
{
    std::lock_guard lock(micMutex);
    micSamples.insert(micSamples.end(), samples.begin(), samples.end());
}

std::size_t Microphone::queued()
{
    std::lock_guard lock(micMutex);
    return micSamples.size();
}

void Microphone::setPermission(AVAudioSessionRecordPermission permission)
{
    std::lock_guard lock(micMutex);
    micPermission = permission;
}

void Microphone::setPermissionAnswer(bool grant)
{
    std::lock_guard lock(micMutex);
    micAnswer = grant;
}

void Microphone::reset()
{
    std::lock_guard lock(micMutex);
    micSamples.clear();
    // A device where the member once allowed the microphone, the common case for tests.
    micPermission = AVAudioSessionRecordPermission::Granted;
    micAnswer = true;
}

std::vector<std::int16_t> Microphone::take(std::size_t count)
{
    std::lock_guard lock(micMutex);
    // Gives fewer samples than asked for when the queue runs short; the recorder fills the gap
    // with silence. What is taken leaves the queue, so two recorders running together would share
    // the samples out between them.
    const std::size_t n = std::min(count, micSamples.size());
    std::vector<std::int16_t> out(micSamples.begin(), micSamples.begin() + std::ptrdiff_t(n));
    micSamples.erase(micSamples.begin(), micSamples.begin() + std::ptrdiff_t(n));
    return out;
}

}  // namespace nw

// ---- recorder

std::shared_ptr<AVAudioRecorder> AVAudioRecorder::initWithURL(const std::string& path,
                                                              const AudioRecorderSettings& settings,
                                                              std::string* error)
{
    auto refuse = [error](const char* why) {
        if (error) *error = why;
        return std::shared_ptr<AVAudioRecorder>();
    };
    if (settings.formatID != "lpcm") return refuse("only linear PCM can be recorded");
    if (settings.bigEndian || settings.floatSamples) return refuse("only little-endian integer samples can be recorded");
    nw::WavFormat format;
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(settings.sampleRate >= 1000 && settings.sampleRate <= 384000)) return refuse("unsupported sample rate");
    format.sampleRate = std::uint32_t(std::lround(settings.sampleRate));
    // Clamped before narrowing, since a plain conversion would turn 65537 channels into 1 and let
    // it pass as mono. Negative counts become 0.
    format.channels = std::uint16_t(std::clamp(settings.numberOfChannels, 0, 0xFFFF));
    format.bitsPerSample = std::uint16_t(std::clamp(settings.bitDepth, 0, 0xFFFF));
    if (!format.valid()) return refuse("unsupported channels or bit depth");
    if (path.empty()) return refuse("no file");

    // The file is not touched yet; prepareToRecord() opens it.
    std::shared_ptr<AVAudioRecorder> r(new AVAudioRecorder());
    r->path_ = nw::localPathOf(path);
    r->settings_ = settings;
    r->format_ = format;
    return r;
}

// Stopping writes the frames still owed and closes the file, so dropping a running recorder keeps
// what it recorded.
AVAudioRecorder::~AVAudioRecorder() { stop(); }

bool AVAudioRecorder::prepareToRecord()
{
    if (recording_) return true;
    // A paused recorder is still prepared, so recording goes on in the same file with its counts
    // kept. After stop() the file is opened anew and the counts start from zero.
    if (prepared_) return true;
    if (!writer_.open(path_, format_)) return false;
    prepared_ = true;
    framesRecorded_ = 0;
    secondsBefore_ = 0;
    return true;
}

bool AVAudioRecorder::record()
{
    if (recording_) return true;
    if (AVAudioSession::sharedInstance().recordPermission() != AVAudioSessionRecordPermission::Granted) return false;
    if (!prepareToRecord()) return false;
    recording_ = true;
    // The clock is read afresh at each start, which keeps the time spent paused out of the
    // recording.
    lastCatchUp_ = clockNow();
    return true;
}

// Brings the file up to the clock. At 8000 Hz with 2.5 seconds recorded the target is 20000
// frames; if 19000 are written, 1000 are owed, and with 600 samples queued the last 400 are
// silence. The methods that report or end a recording call this first.
void AVAudioRecorder::catchUp()
{
    if (!recording_) return;
    const double now = clockNow();
    // Added before the early return below, so spans too short for a whole frame still add up.
    secondsBefore_ += now - lastCatchUp_;
    lastCatchUp_ = now;
    // Counted from the total so that rounding never loses a frame over many short spans.
    const auto target = std::uint64_t(std::llround(std::max(0.0, secondsBefore_) * format_.sampleRate));
    // Besides saving work, this keeps the unsigned subtraction that follows from wrapping.
    if (target <= framesRecorded_) return;
    const std::uint64_t whole = target - framesRecorded_;

    std::vector<std::int16_t> heard = nw::Microphone::take(std::size_t(whole));
    heard.resize(std::size_t(whole), 0);  // silence once the microphone has nothing more
    std::vector<std::int16_t> interleaved;
    interleaved.reserve(heard.size() * format_.channels);
    for (std::int16_t s : heard) {
        // The microphone is mono, so each sample is repeated for every channel.
        for (unsigned c = 0; c < format_.channels; ++c) interleaved.push_back(s);
        // Scaled so that -32768 gives exactly 1.0. The meters count each frame once, whatever the
        // number of channels.
        const double level = std::abs(double(s)) / 32768.0;
        sumSquares_ += level * level;
        peak_ = std::max(peak_, level);
    }
    meterFrames_ += whole;
    // The count is in samples, not frames: 1000 stereo frames are 2000.
    writer_.appendSamples16(interleaved.data(), interleaved.size());
    framesRecorded_ += whole;
}

void AVAudioRecorder::pause()
{
    // This must come before the flag is cleared, because catchUp() does nothing when not
    // recording. The file stays open for record() to go on.
    catchUp();
    recording_ = false;
}

void AVAudioRecorder::stop()
{
    catchUp();
    recording_ = false;
    // Closed after the last frames went in. The flag makes a second stop, such as the
    // destructor's, harmless.
    if (prepared_) writer_.close();
    prepared_ = false;
}

bool AVAudioRecorder::deleteRecording()
{
    // The file is closed before it is removed. The result is false when there was no file to
    // remove.
    stop();
    std::error_code ec;
    return std::filesystem::remove(path_, ec);
}

double AVAudioRecorder::currentTime()
{
    // Without an open file the time is 0, so ask before stop(). Otherwise asking also writes the
    // frames owed so far.
    if (!prepared_) return 0;
    catchUp();
    return double(framesRecorded_) / format_.sampleRate;
}

void AVAudioRecorder::updateMeters()
{
    if (!meteringEnabled) return;
    catchUp();
    // The average is the root of the mean square over the frames since the last update: a steady
    // 16384 is a level of 0.5 and gives about -6.02 dB. The sums then start again, so each update
    // covers its own span; one without new frames gives -160.
    average_ = meterFrames_ ? toDb(std::sqrt(sumSquares_ / double(meterFrames_))) : -160.0f;
    peakDb_ = toDb(peak_);
    sumSquares_ = 0;
    peak_ = 0;
    meterFrames_ = 0;
}

float AVAudioRecorder::averagePowerForChannel(int channel) const
{
    // The channels carry the same samples, so the number only decides whether there is an answer
    // at all.
    return channel >= 0 && channel < format_.channels && meteringEnabled ? average_ : -160.0f;
}

float AVAudioRecorder::peakPowerForChannel(int channel) const
{
    return channel >= 0 && channel < format_.channels && meteringEnabled ? peakDb_ : -160.0f;
}

// ---- player

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::initWithContentsOfURL(const std::string& url, std::string* error)
{
    const std::string path = nw::localPathOf(url);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no such file";
        return nullptr;
    }
    std::shared_ptr<AVAudioPlayer> p(new AVAudioPlayer());
    p->url_ = url;
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower-cased so that ".WAV" takes the same branch. The parameter is an unsigned char because
    // tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".wav") {
        std::string why;
        auto info = nw::readWavInfo(path, &why);
        if (!info) {
            if (error) *error = "unreadable WAV file: " + why;
            return nullptr;
        }
        p->duration_ = info->duration();
    } else {
        auto probed = nw::probeMedia(path);
        // The duration must be finite because the end of playback is a timer set from it.
        if (!probed.info || !probed.info->hasAudio || !std::isfinite(probed.info->duration)) {
            if (error) *error = "unreadable sound file: " + (probed.info ? std::string("no sound") : probed.error);
            return nullptr;
        }
        p->duration_ = probed.info->duration;
    }
    return p;
}

// The timer goes first, then the sound, so that neither outlives the player.
AVAudioPlayer::~AVAudioPlayer()
{
    cancelEnd();
    stopVoice();
}

bool AVAudioPlayer::prepareToPlay() { return true; }

bool AVAudioPlayer::play()
{
    if (playing_) return true;
    // A player standing at its end starts over; one paused half way goes on from there.
    if (position_ >= duration_) position_ = 0;
    nw::AudioPlayback::record({url_, volume, numberOfLoops, position_, clockNow()});
    // Counts the passes after the first: 0 plays once, 2 plays three times, and a negative number
    // repeats until stopped.
    passesLeft_ = numberOfLoops;
    playing_ = true;
    // The moment at which position 0 would have played: at clock time 100 and position 3 it is 97.
    // This and the playing flag must be set before the next two calls, which both ask for the
    // current time.
    startedAt_ = clockNow() - position_;
    scheduleEnd();
    startVoice();
    return true;
}

namespace {
constexpr int kOutputRate = 44100;
}  // namespace

// Starts the sound from the current position, replacing one that is running. The file is decoded
// on first use and the samples are kept for later starts.
void AVAudioPlayer::startVoice()
{
    stopVoice();
    if (!samples_) {
        const std::string path = nw::localPathOf(url_);
        auto decoded = nw::decodeAudio(path, kOutputRate, 1, duration_ + 1);
        // A file that cannot be decoded leaves an empty list. The player then runs its full
        // duration in silence and is not decoded again.
        samples_ = std::make_shared<std::vector<std::int16_t>>(decoded ? std::move(*decoded) : std::vector<std::int16_t>());
    }
    // At 1.5 seconds this is sample 66150. The bound matters when the decoded sound is shorter
    // than the duration says.
    const auto from = std::min(samples_->size(), static_cast<std::size_t>(std::max(0.0, currentTime()) * kOutputRate));
    std::vector<std::int16_t> rest(samples_->begin() + static_cast<std::ptrdiff_t>(from), samples_->end());
    // Applied to the copy, so the kept samples stay at full level. A changed volume is heard from
    // the next start of the voice; values above 1 do not amplify and negative ones give silence.
    if (volume < 1.0f)
        for (auto& s : rest) s = static_cast<std::int16_t>(s * std::max(0.0f, volume));
    voice_ = nw::SoundOutput::shared().start(std::move(rest), kOutputRate, 1);
}

void AVAudioPlayer::stopVoice()
{
    if (voice_) nw::SoundOutput::shared().stop(voice_);
    voice_ = 0;
}

void AVAudioPlayer::pause()
{
    if (!playing_) return;
    // Read while the flag is still set, because currentTime() otherwise returns the old position.
    position_ = currentTime();
    playing_ = false;
    cancelEnd();
    stopVoice();
}

// The position is kept, so play() goes on from where it stopped.
void AVAudioPlayer::stop() { pause(); }

double AVAudioPlayer::currentTime() const
{
    if (!playing_) return position_;
    return std::clamp(clockNow() - startedAt_, 0.0, duration_);
}

void AVAudioPlayer::setCurrentTime(double t)
{
    t = std::clamp(t, 0.0, duration_);
    if (playing_) {
        // The old timer must go before a new one is set, or it would end the sound at the former
        // time. Seeking to 4 in a sound of 10 seconds leaves 6 until the end.
        cancelEnd();
        startedAt_ = clockNow() - t;
        scheduleEnd();
        startVoice();
    } else {
        position_ = t;
    }
}

void AVAudioPlayer::scheduleEnd()
{
    // The timer holds a weak reference, so a pending end does not keep a dropped player alive.
    std::weak_ptr<AVAudioPlayer> weak = weak_from_this();
    end_ = nw::RunLoop::main().schedule(std::max(0.0, duration_ - currentTime()),
                                        nw::weakCall(weak, &AVAudioPlayer::reachEnd), nw::RunLoopMode::Common);
}

void AVAudioPlayer::cancelEnd()
{
    if (end_) nw::RunLoop::main().cancel(end_);
    end_ = 0;
}

void AVAudioPlayer::reachEnd()
{
    // The timer has fired, so its number must not be cancelled later.
    end_ = 0;
    if (!playing_) return;
    // A sound without length is not repeated, as its passes would follow each other with no time
    // between them. A negative count is never reduced.
    if (passesLeft_ != 0 && duration_ > 0) {
        if (passesLeft_ > 0) --passesLeft_;
        startedAt_ = clockNow();
        scheduleEnd();
        startVoice();
        return;
    }
    playing_ = false;
    position_ = 0;
    voice_ = 0;
    // Told last, with the state already back at the start, so the delegate may call play() again
    // from here.
    if (auto d = delegate.lock()) d->audioPlayerDidFinishPlaying(*this, true);
}

namespace nw {

std::vector<AudioPlayRecord> AudioPlayback::plays()
{
    std::lock_guard lock(playsMutex);
    return playLog;
}

void AudioPlayback::reset()
{
    std::lock_guard lock(playsMutex);
    playLog.clear();
}

void AudioPlayback::record(AudioPlayRecord r)
{
    std::lock_guard lock(playsMutex);
    playLog.push_back(std::move(r));
}

}  // namespace nw

// ---- stream player

std::shared_ptr<AudioStreamer> AudioStreamer::initWithURL(const std::string& url)
{
    std::shared_ptr<AudioStreamer> s(new AudioStreamer());
    s->url_ = url;
    return s;
}

AudioStreamer::~AudioStreamer()
{
    std::lock_guard lock(mutex_);
    if (end_) nw::RunLoop::main().cancel(end_);
    // The last reference may be let go on the background executor, where the sound output must not
    // be touched.
    if (voice_ && nw::RunLoop::main().isMainThread()) nw::SoundOutput::shared().stop(voice_);
}

void AudioStreamer::start()
{
    std::uint64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        if (playing_) return;
        playing_ = true;
        failed_ = false;
        // Numbers this start. The tasks below carry the number and give up when it no longer
        // matches, which shows that a stop came in between.
        run = ++run_;
    }
    // The stream's header is read on the playback thread; one that cannot be opened fails there.
    std::weak_ptr<AudioStreamer> weak = weak_from_this();
    // Taken before the slow work so that the sound can join where the clock says it should be.
    const double startedAt = clockNow();
    nw::backgroundExecutor()->submit([weak, run, startedAt, url = url_] {
        // Probing may take long, so it runs without the lock; whether the start still counts is
        // checked afterwards.
        auto probed = nw::probeMedia(url);
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (!self->playing_ || self->run_ != run) return;
        }
        if (!probed.info || !probed.info->hasAudio) {
            self->finishOnPlaybackThread(true);
            return;
        }
        if (!std::isfinite(probed.info->duration)) return;  // a live stream plays until stopped
        {
            std::lock_guard lock(self->mutex_);
            if (!self->playing_ || self->run_ != run) return;
            // Set under the lock together with the check, so stop() either finds this timer to
            // cancel or has already changed the run number.
            self->end_ = nw::RunLoop::main().schedule(
                probed.info->duration,
                [weak] {
                    nw::backgroundExecutor()->submit(nw::weakCall(weak, &AudioStreamer::finishOnPlaybackThread, false));
                },
                nw::RunLoopMode::Common);
        }
        auto decoded = nw::decodeAudio(url, kOutputRate, 2, std::min(probed.info->duration, 600.0));
        // Failing to decode means silence only; the timer set above still ends the stream on time.
        if (!decoded || decoded->empty()) return;
        auto samples = std::make_shared<std::vector<std::int16_t>>(std::move(*decoded));
        nw::RunLoop::main().post([weak, run, startedAt, samples] {
            auto self = weak.lock();
            if (!self) return;
            {
                std::lock_guard lock(self->mutex_);
                if (!self->playing_ || self->run_ != run) return;
            }
            // Skips what would have been heard while probing and decoding. Half a second is 22050
            // frames, or 44100 stereo samples. Doubling comes after rounding to whole frames, so
            // the start falls on a left sample and the channels do not swap.
            const auto from =
                std::min(samples->size(), static_cast<std::size_t>(std::max(0.0, clockNow() - startedAt) * kOutputRate) * 2);
            if (self->voice_) nw::SoundOutput::shared().stop(self->voice_);
            self->voice_ = nw::SoundOutput::shared().start(
                std::vector<std::int16_t>(samples->begin() + static_cast<std::ptrdiff_t>(from), samples->end()), kOutputRate, 2);
        });
    });
}

void AudioStreamer::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (!playing_) return;
        if (end_) nw::RunLoop::main().cancel(end_);
        end_ = 0;
        // Makes start tasks still under way give up. The stream counts as playing until the task
        // below has run, and a start() before that does nothing.
        ++run_;
    }
    // A strong reference, so the stop notification is still sent when the caller drops the
    // streamer at once.
    auto self = shared_from_this();
    nw::backgroundExecutor()->submit([self] { self->finishOnPlaybackThread(false); });
}

void AudioStreamer::finishOnPlaybackThread(bool failed)
{
    {
        std::lock_guard lock(mutex_);
        // A stop and the natural end can both arrive here; the first clears the flag, so a start
        // is followed by one notification at most.
        if (!playing_) return;
        playing_ = false;
        failed_ = failed;
        end_ = 0;
    }
    // The sound output belongs to the main thread.
    std::weak_ptr<AudioStreamer> weak = weak_from_this();
    nw::RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self || !self->voice_) return;
        nw::SoundOutput::shared().stop(self->voice_);
        self->voice_ = 0;
    });
    // Posted after the lock is released, so an observer may ask isPlaying() or start the stream
    // again.
    NSNotificationCenter::defaultCenter().postNotificationName(kAudioStreamerStopNotification, this);
}

bool AudioStreamer::isPlaying() const
{
    std::lock_guard lock(mutex_);
    return playing_;
}

bool AudioStreamer::failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

// ---- system sounds

void AudioServicesPlaySystemSound(SystemSoundID sound)
{
    // The sound is only noted, for playedSystemSounds() to return.
    std::lock_guard lock(soundsMutex);
    soundLog.push_back(sound);
}

namespace nw {

std::vector<SystemSoundID> playedSystemSounds()
{
    std::lock_guard lock(soundsMutex);
    return soundLog;
}

void resetSystemSounds()
{
    std::lock_guard lock(soundsMutex);
    soundLog.clear();
}

}  // namespace nw
