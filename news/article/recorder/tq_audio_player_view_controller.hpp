#pragma once
// The recording player ("播放录音"), pushed by the posting screens when the member taps a recorded
// attachment: one local file with a play/pause button and a looping level animation. The file sits
// at its start until played; its end brings the play picture back and the next tap starts again.
// A file that cannot be played only logs "ERror creating player: ..." and the button then only
// changes its picture. Registered as "TQAudioPlayerViewController" with "filePathString".
#include <memory>
#include <optional>
#include <string>

#include "platform/device/audio.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class TQAudioPlayerViewController : public UIViewController, public AVAudioPlayerDelegate {
public:
    // `initWithFilePathString:`.
    void initWithFilePathString(const std::optional<std::string>& path);
    ~TQAudioPlayerViewController() override;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- AVAudioPlayerDelegate
    void audioPlayerDidFinishPlaying(AVAudioPlayer& player, bool successfully) override;

    // ---- the screen's own
    void clickPlayerButton();
    void playerAudio();
    void pauseAudio();
    void backLastViewController();

    std::optional<std::string> filePathString;
    std::shared_ptr<AVAudioPlayer> player;
    std::shared_ptr<KWWhiteNavigationBar> bar;
    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UIImageView> animationView;
    std::shared_ptr<UIButton> playButton;
};

namespace nw::news {
void registerRecordingScreens();
}  // namespace nw::news
