/*
 * Plays one local sound file on a screen of its own and keeps the button, the level animation and
 * the audio player in step. The path is read once, while the view loads, so it has to be handed
 * over before that; the registered factory does it in this order. The button's selected flag is
 * the screen's own record of whether sound is running: a tap flips it and then starts or pauses,
 * and the player's finish callback clears it.
 */
#include "news/article/recorder/tq_audio_player_view_controller.hpp"

#include <cstdio>

#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace {

// The parts hang below one another, so a change here moves everything under it: the icon runs from
// 64 + 40 = 104 to 224, the level picture from 234 to 288, the button from 318 to 358. Each is
// centred by width; on a screen 320 wide the button starts at (320 - 300) / 2 = 10.
constexpr CGFloat kPlayerBarHeight = 64;
constexpr CGFloat kPlayerTitleWidth = 120, kPlayerTitleTop = 32, kPlayerTitleHeight = 20;
constexpr CGSize kPlayerIconSize{100, 120};
constexpr CGSize kPlayerLevelSize{200, 54};
constexpr CGSize kPlayerButtonSize{300, 40};
constexpr CGFloat kPlayerIconGap = 40, kPlayerLevelGap = 10, kPlayerButtonGap = 30;
constexpr const char* kPlayerBackground = "#F4F4F4";
constexpr const char* kPlayerTitle = "播放录音";

}  // namespace

// Only stores the path; viewDidLoad opens the file. With no path the screen still appears, but no
// player is made.
void TQAudioPlayerViewController::initWithFilePathString(const std::optional<std::string>& path)
{
    init();
    filePathString = path;
}

// The player is shared, so it is stopped here rather than left to its last owner: the sound must
// not outlast the screen. It is null when the view never loaded or the file did not open.
TQAudioPlayerViewController::~TQAudioPlayerViewController()
{
    if (player) player->stop();
}

void TQAudioPlayerViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString(kPlayerBackground));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    bar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, W, kPlayerBarHeight));
    bar->backButton->setBackgroundImage(nullptr, UIControlStateHighlighted);
    bar->backButton->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    bar->backButton->setBackgroundImage(nullptr, UIControlStateNormal);
    // The screen holds the bar and the buttons, and they hold these handlers. A strong pointer in
    // a handler would close that ring, and the destructor that stops the sound would not run.
    std::weak_ptr<TQAudioPlayerViewController> weak = sharedAs<TQAudioPlayerViewController>();
    bar->backButton->addTarget(nullptr, "backLastViewController",
                               nw::weakCall(weak, &TQAudioPlayerViewController::backLastViewController),
                               UIControlEventTouchUpInside);
    bar->rightButton->setHidden(true);
    auto title = Unit::createLable(
        CGRectMake((W - kPlayerTitleWidth) / 2, kPlayerTitleTop, kPlayerTitleWidth, kPlayerTitleHeight), kPlayerTitle, 17);
    title->textAlignment = NSTextAlignmentCenter;
    bar->addSubview(title);
    root->addSubview(bar);

    iconView = UIView::make<UIImageView>(CGRectMake((W - kPlayerIconSize.width) / 2, kPlayerBarHeight + kPlayerIconGap,
                                                    kPlayerIconSize.width, kPlayerIconSize.height));
    iconView->setImage(UIImage::imageNamed("file_content_record"));
    root->addSubview(iconView);
    animationView = UIView::make<UIImageView>(CGRectMake((W - kPlayerLevelSize.width) / 2,
                                                         CGRectGetMaxY(iconView->frame()) + kPlayerLevelGap,
                                                         kPlayerLevelSize.width, kPlayerLevelSize.height));
    // Gives "file_radio01" to "file_radio05". A picture that is not found is skipped, so the
    // animation may have fewer than five frames.
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "file_radio%.2d", i);
        if (auto image = UIImage::imageNamed(name)) animationView->animationImages.push_back(image);
    }
    // The first frame is the still picture while the animation rests. The test matters because
    // front() on an empty vector is undefined.
    if (!animationView->animationImages.empty()) animationView->setImage(animationView->animationImages.front());
    root->addSubview(animationView);
    playButton = UIButton::buttonWithType(UIButtonTypeCustom);
    playButton->setFrame(CGRectMake((W - kPlayerButtonSize.width) / 2, CGRectGetMaxY(animationView->frame()) + kPlayerButtonGap,
                                    kPlayerButtonSize.width, kPlayerButtonSize.height));
    playButton->setBackgroundImage(UIImage::imageNamed("bofang_btn"), UIControlStateNormal);
    playButton->setBackgroundImage(UIImage::imageNamed("zanting_btn"), UIControlStateSelected);
    playButton->addTarget(nullptr, "clickPlayerButton",
                          nw::weakCall(weak, &TQAudioPlayerViewController::clickPlayerButton),
                          UIControlEventTouchUpInside);
    root->addSubview(playButton);

    if (filePathString) {
        std::string error;
        player = AVAudioPlayer::initWithContentsOfURL(*filePathString, &error);
        if (player) {
            // The delegate is set before any tap can start the sound, so the end of the first
            // playing already reaches audioPlayerDidFinishPlaying.
            player->delegate = sharedAs<AVAudioPlayerDelegate>();
            player->prepareToPlay();
            player->pause();
        } else {
            NSLog("ERror creating player: %s", error.c_str());
        }
    }
}

void TQAudioPlayerViewController::clickPlayerButton()
{
    // The flag flips first and the branch reads the new value: the first tap turns false into true
    // and plays, the second turns it back and pauses.
    playButton->setSelected(!playButton->selected());
    if (playButton->selected()) {
        animationView->startAnimating();
        playerAudio();
    } else {
        animationView->stopAnimating();
        pauseAudio();
    }
}

void TQAudioPlayerViewController::playerAudio()
{
    if (!player) return;
    player->prepareToPlay();
    player->play();
}

void TQAudioPlayerViewController::pauseAudio()
{
    if (player) player->pause();
}

void TQAudioPlayerViewController::backLastViewController()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Both arguments are ignored, so a playing that ended badly resets the screen as well. Without
// clearing the flag the next tap would flip it to false and pause instead of starting again.
void TQAudioPlayerViewController::audioPlayerDidFinishPlaying(AVAudioPlayer&, bool)
{
    playButton->setSelected(false);
    animationView->stopAnimating();
}

namespace nw::news {

void registerRecordingScreens()
{
    // Takes the path only when the argument is present and is a string; anything else opens the
    // page with no file. The bottom bar flag has to be set before the caller pushes the page.
    ScreenRegistry::registerScreen("TQAudioPlayerViewController", [](const Json& arguments) {
        auto page = UIViewController::make<TQAudioPlayerViewController>();
        std::optional<std::string> path;
        if (auto found = arguments.find("filePathString"); found != arguments.end() && found->is_string())
            path = found->get<std::string>();
        page->initWithFilePathString(path);
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
