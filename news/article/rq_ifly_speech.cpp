/*
 * Reads text aloud through a shared speech synthesizer and shows a buffering note until the voice
 * starts. Setting up comes before playing, since it fetches the synthesizer, copies the settings
 * into it and makes this reader its delegate. Callbacks then drive the note, with speaking_
 * telling whether the current reading has been heard yet. Readers compete for the one delegate
 * place: playing takes it back, and a reader that goes away gives it up only if no other holds it.
 */
#include "news/article/rq_ifly_speech.hpp"

#include <cstdlib>

#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/alerts/alert_view.hpp"

namespace {

constexpr const char* kSpeechVoiceKey = "RQSOUNDSTYPE";
constexpr const char* kSpeechDefaultVoice = "xiaoyu";
constexpr const char* kSpeechVoices[] = {"xiaoyu", "aisjying", "xiaokun", "aisxrong", "aisxying", "xiaomei"};

}  // namespace

// Built with the default settings on the first call. Readers copy the values during
// initSynthesizer, so a later change reaches only a reader set up after it.
TTSConfig& TTSConfig::sharedInstance()
{
    static TTSConfig config;
    return config;
}

void TTSConfig::defaultSetting()
{
    speed = "50";
    volume = "50";
    pitch = "50";
    sampleRate = "16000";
    vcnName = kSpeechDefaultVoice;
    engineType = "auto";
    // The two lists run in parallel, 13 entries each: position 1 pairs "小宇" with "xiaoyu". A voice
    // has to be added to both at the same position.
    vcnNickNameArray = {"小燕", "小宇", "小研", "小琪", "小峰", "小新", "小坤", "维语", "越南语", "印地语", "西班牙语", "俄语", "法语"};
    vcnIdentiferArray = {"xiaoyan", "xiaoyu", "vixy", "vixq", "vixf", "vixx", "vixk",
                         "Guli", "XiaoYun", "Abha", "Gabriela", "Allabent", "Mariane"};
}

namespace nw::news {

std::optional<std::string> speechVoiceFor(const std::optional<std::string>& storedType)
{
    if (!storedType) return std::string(kSpeechDefaultVoice);
    // Text that does not begin with a number parses as 0 and so yields no voice. "3" picks entry
    // 2, "xiaokun". The upper bound of 6 must match the length of kSpeechVoices.
    const long number = std::strtol(storedType->c_str(), nullptr, 10);
    if (number < 1 || number > 6) return std::nullopt;
    return std::string(kSpeechVoices[number - 1]);
}

}  // namespace nw::news

RQIFlySpeech::~RQIFlySpeech()
{
    // The note hangs in the window, not in the page, so it would stay on screen unless the reader
    // took it away.
    if (indicator_) {
        indicator_->hide();
        indicator_->removeFromSuperview();
    }
    if (!synthesizer_) return;
    // Another page's reader may have taken the synthesizer since: its reading goes on.
    if (synthesizer_->delegate.expired() || synthesizer_->delegate.lock().get() == this) {
        // A weak pointer to this reader has already expired while its destructor runs, which is
        // why an expired delegate counts as its own. A living delegate is another reader, and that
        // one keeps its speech.
        synthesizer_->stopSpeaking();
        synthesizer_->delegate.reset();
    }
}

void RQIFlySpeech::initSynthesizer()
{
    auto& config = TTSConfig::sharedInstance();
    synthesizer_ = SpeechSynthesizer::sharedInstance();
    synthesizer_->delegate = shared_from_this();
    synthesizer_->setParameter(config.speed, SpeechParameter::speed);
    synthesizer_->setParameter(config.volume, SpeechParameter::volume);
    synthesizer_->setParameter(config.pitch, SpeechParameter::pitch);
    synthesizer_->setParameter(config.sampleRate, SpeechParameter::sampleRate);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    std::optional<std::string> stored;
    // Keeps "nothing stored" apart from stored text: the former gets the default voice, while an
    // unusable number leaves the synthesizer's voice parameter untouched.
    if (!defaults.objectForKey(kSpeechVoiceKey).is_null()) stored = defaults.stringForKey(kSpeechVoiceKey);
    if (auto voice = nw::news::speechVoiceFor(stored)) synthesizer_->setParameter(*voice, SpeechParameter::voiceName);
    synthesizer_->setParameter("unicode", SpeechParameter::textEncoding);
    auto indicator = inidicateView();
    if (auto window = UIApplication::sharedApplication()->keyWindow()) {
        indicator->setParentView(window);
        window->addSubview(indicator);
    }
}

std::shared_ptr<AlertView> RQIFlySpeech::inidicateView()
{
    if (!indicator_) {
        const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
        indicator_ = UIView::make<AlertView>(CGRectMake(100, H / 2 - 20, 0, 0));
        indicator_->setParentView(UIApplication::sharedApplication()->keyWindow());
        indicator_->hide();
    }
    return indicator_;
}

void RQIFlySpeech::play(const std::string& text)
{
    auto indicator = inidicateView();
    indicator->setText(kBuffering);
    indicator->show();
    // Cleared before startSpeaking, so that a begin reported during that call is not overwritten.
    speaking_ = false;
    if (synthesizer_) {
        // A reader stacked over this page may have taken the synthesizer: take it back.
        synthesizer_->delegate = shared_from_this();
        synthesizer_->startSpeaking(text);
    }
}

void RQIFlySpeech::stop()
{
    // Hides the note directly instead of waiting for a callback, which may be going to another
    // reader by now.
    inidicateView()->hide();
    if (synthesizer_) synthesizer_->stopSpeaking();
}

void RQIFlySpeech::onSpeakBegin()
{
    speaking_ = true;
    inidicateView()->hide();
}

void RQIFlySpeech::onBufferProgress(int percent, const std::string& message)
{
    NSLog("buffer progress %2d%%. msg: %s.", percent, message.c_str());
}

void RQIFlySpeech::onSpeakProgress(int percent, int, int)
{
    NSLog("speak progress %2d%%.", percent);
}

void RQIFlySpeech::onCompleted(const std::optional<SpeechError>& error)
{
    // A reading that failed or ended before speaking began would leave "正在缓冲..." up for good.
    if (error || !speaking_) inidicateView()->hide();
    speaking_ = false;
}
