/*
 * Turns text into speech with espeak-ng, writes it to a WAV file and plays it while reporting word
 * progress to a delegate. startSpeaking() synthesises on a background executor and posts progress
 * and the result to the main run loop, where deliverReady() begins playback. schedulePlayback()
 * hands the audio to SoundOutput and sets a timer for each remaining word and one for the end, so
 * progress follows the clock, not the sound device. Each start or stop raises session_, and
 * callbacks carrying an older number are ignored.
 */
#include "platform/device/speech.hpp"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/library_names.hpp"
#include "platform/core/log.hpp"
#include "platform/core/shared_library.hpp"
#include "platform/device/sound_output.hpp"
#include "platform/device/wav_file.hpp"

namespace {

// espeak-ng, opened when the first text is spoken (platform/core/shared_library.hpp).
// clang-format off
#define NW_ESPEAK_ENTRIES(X)                                                                                  \
    X(espeak_Initialize) X(espeak_SetSynthCallback) X(espeak_SetParameter) X(espeak_SetVoiceByName) X(espeak_Synth) \
    X(espeak_Synchronize)
// clang-format on

struct EspeakLibrary {
    NW_ESPEAK_ENTRIES(NW_LIBRARY_ENTRY)
};

// Null when espeak-ng cannot be opened.
const EspeakLibrary* espeakLibrary()
{
    // Runs once; a failure is kept as null, so it is logged a single time.
    static const auto loaded = []() -> std::unique_ptr<EspeakLibrary> {
        auto table = std::make_unique<EspeakLibrary>();
        nw::SharedLibrary library;
        std::string error;
        // After the first failed step `ok &&` skips the others, so the log line tells of that one.
        bool ok = library.open(NW_SONAME_ESPEAK_NG, &error);
#define NW_BIND_ESPEAK(name) ok = ok && library.bind(table->name, #name, &error);
        NW_ESPEAK_ENTRIES(NW_BIND_ESPEAK)
#undef NW_BIND_ESPEAK
        if (!ok) NSLog("speech: %s", error.c_str());
        return ok ? std::move(table) : nullptr;
    }();
    return loaded.get();
}

// The table where espeak-ng is known to be open.
const EspeakLibrary& espeak() { return *espeakLibrary(); }

// Held from setting the parameters to the end of synthesis: voice and parameters are global to the
// engine, so two readings at once would mix them.
std::mutex espeakMutex;
std::once_flag espeakOnce;
// Stays -1 when the library cannot be opened; callers use the engine only when this is positive.
int espeakSampleRate = -1;

// What one synthesis gathers. It lives on the worker's stack and reaches the callback as the
// events' user_data.
struct SynthContext {
    std::vector<std::int16_t> samples;
    std::vector<espeak_EVENT> words;
    std::function<void(int)> onProgress;  // percent of the text made into audio
    // A divisor in synthCallback(), so it has to be at least 1.
    int characters = 1;
    int lastPercent = -1;
};

// espeak-ng calls this repeatedly with a piece of audio and the events belonging to it. Returning
// 0 tells it to go on.
int synthCallback(short* wav, int count, espeak_EVENT* events)
{
    if (!events) return 0;
    auto* ctx = static_cast<SynthContext*>(events->user_data);
    if (!ctx) return 0;
    // At the end of synthesis `wav` is null and only the events are left to handle.
    if (wav && count > 0) ctx->samples.insert(ctx->samples.end(), wav, wav + count);
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD) continue;
        ctx->words.push_back(*e);
        // text_position counts characters from 1: a word at 51 in a text of 200 gives 50 * 100 /
        // 200 = 25. The cap is 99 because deliverReady() reports 100.
        const int percent = std::clamp((e->text_position - 1) * 100 / ctx->characters, 0, 99);
        // Strictly greater, so words sharing a percent in a long text cause one report.
        if (percent > ctx->lastPercent && ctx->onProgress) {
            ctx->lastPercent = percent;
            ctx->onProgress(percent);
        }
    }
    return 0;
}

int initialisedRate()
{
    std::call_once(espeakOnce, [] {
        if (!espeakLibrary()) return;
        // Synchronous mode gives the audio to the callback, not to a sound device. DONT_EXIT makes
        // missing engine data an error return instead of ending the process.
        espeakSampleRate = espeak().espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (espeakSampleRate > 0) espeak().espeak_SetSynthCallback(synthCallback);
    });
    return espeakSampleRate;
}

int intParameter(const std::map<std::string, std::string>& params, const char* key, int fallback, int lo, int hi)
{
    auto it = params.find(key);
    if (it == params.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    // Trailing text is ignored and the number is clamped: with the range 0 to 100, "70abc" gives
    // 70 and "250" gives 100. Text with no leading number gives the fallback.
    const long v = std::strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str()) return fallback;
    return int(std::clamp<long>(v, lo, hi));
}

// UTF-16 offset of each code point of `text`, plus one past the end.
std::vector<int> utf16Offsets(const std::string& text)
{
    // A letter, a Chinese character and an emoji outside the basic plane give {0, 1, 2, 4}. The
    // size less one is the number of characters.
    std::vector<int> offsets{0};
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length. A stray continuation byte counts as one
        // character, so the loop still moves on.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A four-byte character needs a surrogate pair in UTF-16.
        units += len == 4 ? 2 : 1;
        i += len;
        offsets.push_back(units);
    }
    return offsets;
}

std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in, int from, int to)
{
    if (from == to || in.empty()) return in;
    const std::size_t outCount = std::size_t(double(in.size()) * to / from);
    std::vector<std::int16_t> out(outCount);
    for (std::size_t i = 0; i < outCount; ++i) {
        // Linear interpolation between neighbours: from 22050 to 16000 Hz, output 1 lies at input
        // position 1.378, so it takes about 62% of in[1] and 38% of in[2].
        const double pos = double(i) * from / to;
        const std::size_t a = std::min(std::size_t(pos), in.size() - 1);
        // At the last sample both neighbours are the same one, which keeps the index in range.
        const std::size_t b = std::min(a + 1, in.size() - 1);
        const double f = pos - double(a);
        out[i] = std::int16_t(std::lround(in[a] * (1 - f) + in[b] * f));
    }
    return out;
}

// Shared by SpeechUtility and SpeechSetting, which store and read back these values; the synthesis
// below does not consult them.
struct UtilityRecord {
    std::string appId;
    int logLevel = 0;
    bool logcat = true;
    std::string logPath;
};
UtilityRecord& utility()
{
    static UtilityRecord record;
    return record;
}

}  // namespace

// Filled by the worker and passed on whole to deliverReady(). When `error` is set, the other
// fields are not used.
struct SpeechSynthesizer::Result {
    std::optional<SpeechError> error;
    std::vector<Word> words;
    double duration = 0;
    std::filesystem::path file;
};

std::shared_ptr<SpeechSynthesizer> SpeechSynthesizer::sharedInstance()
{
    static std::shared_ptr<SpeechSynthesizer> shared(new SpeechSynthesizer());
    return shared;
}

bool SpeechSynthesizer::setParameter(const std::string& value, const std::string& key)
{
    if (key.empty()) return false;
    parameters_[key] = value;
    return true;
}

std::string SpeechSynthesizer::parameter(const std::string& key) const
{
    auto it = parameters_.find(key);
    return it == parameters_.end() ? std::string() : it->second;
}

std::string SpeechSynthesizer::voiceLanguage(const std::string& voiceName)
{
    static const std::map<std::string, std::string> table = {
        {"xiaomei", "yue"}, {"Guli", "ug"},    {"XiaoYun", "vi"}, {"Abha", "hi"},
        {"Gabriela", "es"}, {"Allabent", "ru"}, {"Mariane", "fr"},
    };
    auto it = table.find(voiceName);
    // A voice that is not listed speaks Mandarin.
    return it == table.end() ? "cmn" : it->second;
}

void SpeechSynthesizer::setAudioFolder(const std::filesystem::path& folder) { folder_ = folder; }

void SpeechSynthesizer::startSpeaking(const std::string& text)
{
    // Has to come before the session number is read: it ends the previous reading and raises
    // session_, so this reading captures the new number.
    stopSpeaking();
    texts_.push_back(text);
    const std::uint64_t session = session_;
    auto self = shared_from_this();

    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        // Posted, so the delegate is not called from inside startSpeaking(). The state stays Idle
        // meanwhile.
        nw::RunLoop::main().post([self, session] {
            if (session != self->session_) return;
            if (auto d = self->liveDelegate()) d->onCompleted(SpeechError{kSpeechErrorEmptyText, "no text to speak"});
        });
        return;
    }

    state_ = State::Buffering;
    pauseWhenReady_ = false;
    std::filesystem::path folder =
        folder_.empty() ? nw::AppHome::caches() / "Speech" : folder_;
    // A file per reading, because the worker of an abandoned reading may still be writing its own.
    std::filesystem::path file = folder / ("speech-" + std::to_string(++fileCounter_) + ".wav");
    // A copy, so the worker does not read the map while the main thread changes it.
    auto params = parameters_;

    // The strong `self` keeps the synthesizer alive until the work is done. A reading stopped
    // meanwhile is still synthesised to the end; only its deliveries are dropped.
    nw::backgroundExecutor()->submit([self, session, text, params, folder, file] {
        auto result = std::make_shared<Result>();
        result->file = file;
        const std::vector<int> offsets = utf16Offsets(text);
        const int characters = int(offsets.size()) - 1;

        SynthContext ctx;
        ctx.characters = std::max(1, characters);
        ctx.onProgress = [self, session](int percent) {
            // This runs on the worker, while the state and the delegate are used on the main loop.
            nw::RunLoop::main().post([self, session, percent] { self->deliverBuffer(session, percent); });
        };
        int rate;
        {
            std::lock_guard lock(espeakMutex);
            rate = initialisedRate();
            if (rate > 0) {
                const int speed = intParameter(params, SpeechParameter::speed, 50, 0, 100);
                const int volume = intParameter(params, SpeechParameter::volume, 50, 0, 100);
                const int pitch = intParameter(params, SpeechParameter::pitch, 50, 0, 100);
                // Speed 50 is the normal rate, and 50 steps double or halve it: from 175 words a
                // minute, 100 gives 350 and 0 gives 88.
                const int wpm = int(std::lround(espeakRATE_NORMAL * std::pow(2.0, (speed - 50) / 50.0)));
                espeak().espeak_SetParameter(espeakRATE, std::clamp(wpm, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
                // The range 0 to 100 becomes espeak-ng's 0 to 200, so the default 50 gives its
                // normal volume of 100.
                espeak().espeak_SetParameter(espeakVOLUME, volume * 2, 0);
                espeak().espeak_SetParameter(espeakPITCH, pitch, 0);
                auto voice = params.find(SpeechParameter::voiceName);
                const std::string language = voiceLanguage(voice == params.end() ? "" : voice->second);
                // Mandarin is also the fallback when the engine has no voice for the language.
                if (espeak().espeak_SetVoiceByName(language.c_str()) != EE_OK) espeak().espeak_SetVoiceByName("cmn");
                // The size includes the terminating zero. Synchronize waits for the engine to
                // finish, so `ctx` is complete before it is read below.
                if (espeak().espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                                          &ctx) != EE_OK ||
                    espeak().espeak_Synchronize() != EE_OK)
                    rate = -1;
            }
        }
        if (rate <= 0) {
            result->error = SpeechError{kSpeechErrorEngine, "the speech engine failed"};
        } else {
            int outRate = intParameter(params, SpeechParameter::sampleRate, rate, 0, 1000000);
            // Other rates are not produced: asking for 11025 gives the engine's own rate, and
            // resample() then returns its input unchanged.
            if (outRate != 8000 && outRate != 16000 && outRate != 22050 && outRate != 44100) outRate = rate;
            std::vector<std::int16_t> samples = resample(ctx.samples, rate, outRate);
            nw::WavFormat format{std::uint32_t(outRate), 1, 16};
            std::error_code ec;
            // `ec` is not examined because a folder that could not be made shows up when the file
            // is opened.
            std::filesystem::create_directories(folder, ec);
            nw::WavWriter writer;
            if (!writer.open(file, format)) {
                result->error = SpeechError{kSpeechErrorFile, "cannot write the audio file"};
            } else {
                writer.appendSamples16(samples.data(), samples.size());
                if (!writer.close()) result->error = SpeechError{kSpeechErrorFile, "cannot write the audio file"};
            }
            result->duration = double(samples.size()) / outRate;
            for (const espeak_EVENT& e : ctx.words) {
                // After another voice has spoken in the process the engine can report an empty
                // word at the start of a sentence; it marks no text, so it is no word.
                if (e.length <= 0 || e.text_position < 1) continue;
                // Positions become zero-based and are clamped to index `offsets`, which has
                // characters + 1 entries. In "hello world" the word at position 7 with length 5
                // gives first 6, last 11 and 100 percent.
                const int first = std::clamp(e.text_position - 1, 0, characters);
                const int last = std::clamp(first + std::max(e.length, 0), first, characters);
                Word w;
                // The engine reports milliseconds. The limit keeps a word from being timed after
                // the end of the audio.
                w.time = std::min(e.audio_position / 1000.0, result->duration);
                w.percent = std::clamp(last * 100 / std::max(1, characters), 0, 100);
                w.begin = offsets[std::size_t(first)];
                w.end = offsets[std::size_t(last)];
                result->words.push_back(w);
            }
        }
        nw::RunLoop::main().post([self, session, result] { self->deliverReady(session, result); });
    });
}

void SpeechSynthesizer::deliverBuffer(std::uint64_t session, int percent)
{
    if (session != session_ || state_ == State::Idle) return;
    if (auto d = liveDelegate()) d->onBufferProgress(percent, "");
}

void SpeechSynthesizer::deliverReady(std::uint64_t session, std::shared_ptr<Result> result)
{
    // A result from an older session must not replace the file and words of the current one.
    if (session != session_ || state_ == State::Idle) return;
    if (result->error) {
        state_ = State::Idle;
        if (auto d = liveDelegate()) d->onCompleted(result->error);
        return;
    }
    lastFile_ = result->file;
    words_ = std::move(result->words);
    duration_ = result->duration;
    nextWord_ = 0;
    position_ = 0;
    if (auto d = liveDelegate()) d->onBufferProgress(100, "");
    // The delegate may have stopped or restarted speech inside the callback, so the session is
    // checked again after each call.
    if (session != session_) return;
    state_ = pauseWhenReady_ ? State::Paused : State::Speaking;
    if (auto d = liveDelegate()) d->onSpeakBegin();
    // A reading paused while buffering stops here with position_ at 0, and resumeSpeaking() then
    // plays it from the beginning.
    if (session != session_ || state_ != State::Speaking) return;
    startedAt_ = nw::RunLoop::main().now();
    schedulePlayback();
}

namespace {

// The voice the shared synthesizer speaks on (there is one synthesizer).
int speechVoice = 0;

void stopSpeechVoice()
{
    // SoundOutput numbers its voices from 1, so 0 stands for no voice.
    if (speechVoice) nw::SoundOutput::shared().stop(speechVoice);
    speechVoice = 0;
}

// Sends the reading's audio from `position` seconds on to the sound output.
void startSpeechVoice(const std::filesystem::path& file, double position)
{
    stopSpeechVoice();
    auto info = nw::readWavInfo(file);
    // Without usable audio no voice is started, but the caller's word and end timers still run.
    if (!info || info->format.bitsPerSample != 16 || !info->format.channels) return;
    auto samples = nw::readWavSamples16(file);
    const std::size_t channels = info->format.channels;
    // Whole frames are counted before multiplying by the channels, so no frame is split. At 16000
    // Hz mono, 1.5 s skips 24000 samples; a position past the end leaves none.
    const std::size_t from = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, position) * info->format.sampleRate) * channels);
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(from));
    speechVoice = nw::SoundOutput::shared().start(std::move(samples), static_cast<int>(info->format.sampleRate),
                                                  static_cast<int>(channels));
}

}  // namespace

void SpeechSynthesizer::schedulePlayback()
{
    auto& loop = nw::RunLoop::main();
    const double now = loop.now();
    // startedAt_ is the clock time at which the audio's beginning would have played, so the
    // difference is the position: 0 at first, the paused position after a resume.
    startSpeechVoice(lastFile_, now - startedAt_);
    std::weak_ptr<SpeechSynthesizer> weak = weak_from_this();
    const std::uint64_t session = session_;
    for (std::size_t i = nextWord_; i < words_.size(); ++i) {
        // Resumed at clock 10 from position 1.5, startedAt_ is 8.5, and a word at 2.0 s is due in
        // 0.5 s.
        const double delay = std::max(0.0, startedAt_ + words_[i].time - now);
        entries_.push_back(loop.schedule(
            delay,
            [weak, session, i] {
                auto self = weak.lock();
                if (!self || self->session_ != session) return;
                // Advanced before the delegate is called, so pausing inside the callback does not
                // repeat this word on resume.
                self->nextWord_ = i + 1;
                const Word w = self->words_[i];
                if (auto d = self->liveDelegate()) d->onSpeakProgress(w.percent, w.begin, w.end);
            },
            nw::RunLoopMode::Common));
    }
    entries_.push_back(loop.schedule(
        std::max(0.0, startedAt_ + duration_ - now),
        [weak, session] {
            auto self = weak.lock();
            if (!self || self->session_ != session) return;
            // The state and the timer list are settled before the delegate is told, so it can
            // start the next text from onCompleted() without having its entries cleared.
            self->state_ = State::Idle;
            self->entries_.clear();
            if (auto d = self->liveDelegate()) d->onCompleted(std::nullopt);
        },
        nw::RunLoopMode::Common));
}

void SpeechSynthesizer::cancelPlayback()
{
    for (auto id : entries_) nw::RunLoop::main().cancel(id);
    entries_.clear();
    stopSpeechVoice();
}

void SpeechSynthesizer::pauseSpeaking()
{
    if (state_ == State::Buffering) {
        // A repeated pause while buffering gives no second onSpeakPaused().
        if (pauseWhenReady_) return;
        // There is nothing to halt yet; deliverReady() reads this flag and goes to Paused.
        pauseWhenReady_ = true;
    } else if (state_ == State::Speaking) {
        // Taken before the timers are cancelled and kept as the offset for resuming.
        position_ = nw::RunLoop::main().now() - startedAt_;
        cancelPlayback();
        state_ = State::Paused;
    } else {
        return;
    }
    if (auto d = liveDelegate()) d->onSpeakPaused();
}

void SpeechSynthesizer::resumeSpeaking()
{
    if (state_ == State::Buffering) {
        if (!pauseWhenReady_) return;
        pauseWhenReady_ = false;
    } else if (state_ == State::Paused) {
        state_ = State::Speaking;
        // Moves the start back by what was already played: paused at 3 s and resumed at clock 20
        // gives 17, so the word times still hold.
        startedAt_ = nw::RunLoop::main().now() - position_;
        schedulePlayback();
    } else {
        return;
    }
    if (auto d = liveDelegate()) d->onSpeakResumed();
}

void SpeechSynthesizer::stopSpeaking()
{
    // Synthesis already running cannot be cancelled here; the new number makes its later
    // deliveries stale. The delegate gets no onCompleted() for a stop.
    ++session_;
    cancelPlayback();
    state_ = State::Idle;
    pauseWhenReady_ = false;
}

void SpeechSynthesizer::reset()
{
    // session_ is not set back, so work posted before the reset cannot match a later reading.
    stopSpeaking();
    parameters_.clear();
    texts_.clear();
    folder_.clear();
    lastFile_.clear();
    delegate.reset();
}

bool SpeechUtility::createUtility(const std::string& params)
{
    // "appid=xxxxxxxx" possibly followed by ",key=value" pairs.
    std::size_t start = 0;
    while (start <= params.size()) {
        std::size_t end = params.find(',', start);
        if (end == std::string::npos) end = params.size();
        const std::string pair = params.substr(start, end - start);
        // The length test refuses a bare key. In "lang=en,appid=1234" the first pair is skipped,
        // the next starts at 8, and "1234" is stored.
        if (pair.rfind("appid=", 0) == 0 && pair.size() > 6) {
            utility().appId = pair.substr(6);
            return true;
        }
        // After the last pair this passes the end of the string, which ends the loop.
        start = end + 1;
    }
    return false;
}

std::string SpeechUtility::appId() { return utility().appId; }

void SpeechUtility::reset() { utility() = UtilityRecord{}; }

std::string SpeechSetting::getVersion()
{
    // The version the build found: asking the engine would open it, which a start need not do.
    return std::string("espeak-ng ") + NW_ESPEAK_NG_VERSION;
}

void SpeechSetting::setLogFile(int level) { utility().logLevel = level; }
void SpeechSetting::showLogcat(bool show) { utility().logcat = show; }
void SpeechSetting::setLogFilePath(const std::string& path) { utility().logPath = path; }
int SpeechSetting::logLevel() { return utility().logLevel; }
bool SpeechSetting::logcatShown() { return utility().logcat; }
std::string SpeechSetting::logFilePath() { return utility().logPath; }
