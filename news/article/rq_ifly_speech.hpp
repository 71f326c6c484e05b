#pragma once
// Read-aloud of the article page. RQIFlySpeech reads a plain text through the speech kit's one
// synthesizer with the speed, volume, pitch and sample rate of TTSConfig and the member's voice
// ("RQSOUNDSTYPE" in the user defaults, read when the reader is set up), and shows "正在缓冲..."
// in the key window until speaking begins (or stops, fails or ends before it began). A page keeps
// one reader; the synthesizer reports to the reader set up last, and a reader leaving stops the
// speech and clears the delegate only while it is still the one reported to, so closing a page
// stacked on another leaves the other's reading alone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/speech.hpp"

class AlertView;

class TTSConfig {
public:
    static TTSConfig& sharedInstance();
    void defaultSetting();

    std::string speed, volume, pitch, sampleRate, vcnName, engineType;
    std::vector<std::string> vcnNickNameArray, vcnIdentiferArray;

private:
    TTSConfig() { defaultSetting(); }
};

namespace nw::news {
// The voice identifier of a stored "RQSOUNDSTYPE" (none stored: "xiaoyu"); nothing for a number
// outside 1 to 6.
std::optional<std::string> speechVoiceFor(const std::optional<std::string>& storedType);
}  // namespace nw::news

class RQIFlySpeech : public SpeechSynthesizerDelegate, public std::enable_shared_from_this<RQIFlySpeech> {
public:
    static constexpr const char* kBuffering = "正在缓冲...";

    ~RQIFlySpeech() override;
    // Sets the synthesizer's parameters, becomes its delegate and puts the indicator in the key window.
    void initSynthesizer();
    void play(const std::string& text);
    void stop();

    std::shared_ptr<AlertView> inidicateView();

    // ---- SpeechSynthesizerDelegate
    void onSpeakBegin() override;
    void onBufferProgress(int percent, const std::string& message) override;
    void onSpeakProgress(int percent, int beginPos, int endPos) override;
    void onCompleted(const std::optional<SpeechError>& error) override;

private:
    std::shared_ptr<SpeechSynthesizer> synthesizer_;
    std::shared_ptr<AlertView> indicator_;
    bool speaking_ = false;
};
