#pragma once
// The hold-to-record panel that posting screens lay over the key window: the member holds
// "长按录音" and speaks ("正在录音"); on release a box shows the recording's file name with "取消"
// and "确定". The panel hands the file back once through its delegate and removes itself:
// `finishedRecoderFilePath(path, YES)` after "确定" (a closed WAV file, 44.1 kHz, 16 bit, stereo,
// under the caches folder's "TQCaches/Aduio"), NO after a cancel (with the path when something was
// recorded). A release outside the button stops the recorder and calls nothing; a cancel stops it
// too. A recording that could not start or be written is never offered as kept: the panel closes
// as a cancel. Recordings stay on disk; two in the same second get names of their own.
#include <memory>
#include <optional>
#include <string>

#include "platform/device/audio.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class TQRecoderViewDelegate {
public:
    virtual ~TQRecoderViewDelegate() = default;
    virtual void finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed) = 0;
};

class TQRecoderView : public UIView {
public:
    // The panel over the whole key window, reporting to `delegate`; none without a key window.
    static std::shared_ptr<TQRecoderView> showInKeyWindow(const std::shared_ptr<TQRecoderViewDelegate>& delegate);
    void initWithFrame(CGRect frame) override;

    std::weak_ptr<TQRecoderViewDelegate> delegate;
    std::optional<std::string> filePathString;
    std::shared_ptr<UIButton> recoderButton;
    std::shared_ptr<UIImageView> boxView;
    std::shared_ptr<UIImageView> animationView;
    std::shared_ptr<UILabel> nameLabel;
    std::shared_ptr<AVAudioRecorder> recorder;

    void beginRecoder();
    void endRecoder();
    void regestRecoder();
    void cancelRecoder();
    void sureSaveAudio();
    void showFinishView();
    // The current local time as "yyyy-MM-dd-HH-mm-ss".
    static std::string creatTimeData();
    // The folder recordings go to: the caches folder's "TQCaches/Aduio".
    static std::string recordingFolder();

private:
    void stopRecording();
    void finish(bool choosed);
    bool recordingFailed_ = false;
};
