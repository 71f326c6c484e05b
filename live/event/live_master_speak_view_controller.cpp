/*
 * Builds the host's composer screen and submits its text, photos and recording. The text is held
 * by contentTextView, the photos by photosView and the recording by mediaArray;
 * commitInformation() copies all three before a background run starts, so the run itself reads no
 * view. The result returns to submissionEnded() on the main queue, which closes the screen or
 * reports what failed. The voice strip mirrors mediaArray, so the two have to change together.
 * Choosing a photo is left to SpeakComposer.
 */
#include "live/event/live_master_speak_view_controller.hpp"

#include <filesystem>

#include "api/requests/request_support.hpp"
#include "live/event/composer_photos.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "live/event/pop_target.hpp"
#include "news/article/recorder/tq_audio_player_view_controller.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr const char* kMasterAudioFailed = "上传音频失败";
constexpr const char* kMasterAlertTitle = "温馨提示";
constexpr const char* kMasterAlertButton = "知道了";
// Serves both as the bar's height and as the top of the scroll area, which keeps the two flush.
constexpr CGFloat kMasterBar = 64;

}  // namespace

// ---- UIViewController

void LiveMasterSpeakViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // The handlers below sit in controls that the screen itself holds, so they take the screen
    // weakly; a strong pointer would keep it alive through its own buttons.
    std::weak_ptr<LiveMasterSpeakViewController> weak = sharedAs<LiveMasterSpeakViewController>();

    navBar = UIView::make<KWWhiteNavigationBarChange>(CGRectMake(0, 0, W, kMasterBar));
    navBar->navTitle->setText(kTitle);
    navBar->backButton->setFrame(CGRectMake(5, 20, 44, 44));
    navBar->backButton->setBackgroundImage(UIImage::imageNamed("back_btn_yellow"), UIControlStateNormal);
    navBar->backButton->setBackgroundImage(UIImage::imageNamed("back_btn_yellow_h"), UIControlStateHighlighted);
    navBar->backButton->addTarget(nullptr, "back", nw::live::popsScreen(weak), UIControlEventTouchUpInside);
    navBar->rightButton->addTarget(nullptr, "commitInformation",
                                   nw::weakCall(weak, &LiveMasterSpeakViewController::commitInformation),
                                   UIControlEventTouchUpInside);
    root->addSubview(navBar);

    scrollView = UIView::make<UIScrollView>(CGRectMake(0, kMasterBar, W, root->bounds().size.height - kMasterBar));
    scrollView->setBackgroundColor(UIColor::clearColor());
    // Lets the page be dragged even while its content is shorter than the view.
    scrollView->alwaysBounceVertical = true;
    scrollView->showsVerticalScrollIndicator = false;
    root->addSubview(scrollView);

    auto box = UIView::make<UIImageView>(CGRectMake(10, 10, W - 20, 177));
    box->setImage(UIImage::imageNamed("feedback_box"));
    // An image view ignores touches by default, which would also cut off the text view and the
    // buttons placed inside it.
    box->userInteractionEnabled = true;
    scrollView->addSubview(box);
    // Inset by 7 on both sides, as the box is W - 20 wide and the text view ends at W - 27. It
    // runs from 1 to 129 in height, and the button row starts at 129.
    contentTextView = UIView::make<CustomTextView>(CGRectMake(7, 1, W - 34, 128));
    contentTextView->setPlacehoder(nw::live::kComposerEmpty);
    contentTextView->setFont(UIFont::systemFontOfSize(14));
    contentTextView->inputAccessoryView = makeAccessory();
    box->addSubview(contentTextView);

    bottomView = UIView::make<KWBottomView>(CGRectMake(box->frame().size.width - 110, 129, 110, 49));
    bottomView->imgView->setImage(nullptr);
    bottomView->imgBtn->setFrame(CGRectMake(65, 7, 35, 35));
    bottomView->audioBtn->setFrame(CGRectMake(20, 7, 35, 35));
    bottomView->imgBtn->addTarget(nullptr, "choosePic", nw::weakCall(weak, &LiveMasterSpeakViewController::choosePic),
                                  UIControlEventTouchUpInside);
    bottomView->audioBtn->addTarget(nullptr, "chooseAudio",
                                    nw::weakCall(weak, &LiveMasterSpeakViewController::chooseAudio),
                                    UIControlEventTouchUpInside);
    box->addSubview(bottomView);

    // Starts with no height, 20 below the box: the box ends at 10 + 177 = 187, so the strip sits
    // at 207. The layout callback gives it its height later.
    photosView =
        UIView::make<ReportPhotosView>(CGRectMake(10, CGRectGetMaxY(box->frame()) + 20, box->frame().size.width, 0));
    photosView->delegate = sharedAs<ReportPhotosViewDelegate>();
    scrollView->addSubview(photosView);
    // Needs photosView for its position and scrollView as its parent, so it comes after both. The
    // layout callback in turn needs the voice strip made here.
    makeVoiceStrip();
}

void LiveMasterSpeakViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Runs on each appearance, so the style is also set again on the way back from the audio
    // player.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

std::shared_ptr<UIView> LiveMasterSpeakViewController::makeAccessory()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto bar = UIView::make<UIToolbar>(CGRectMake(0, 0, W, 30));
    std::weak_ptr<LiveMasterSpeakViewController> weak = sharedAs<LiveMasterSpeakViewController>();
    // The screen holds the text view, which holds this bar and its button, so the block keeps the
    // screen weakly to avoid a cycle.
    auto done =
        UIBarButtonItem::withTitle("完成", UIBarButtonItemStylePlain, [weak](const std::shared_ptr<UIBarButtonItem>&) {
            auto self = weak.lock();
            if (!self) return;
            self->scrollView->setContentOffset(CGPointMake(0, 0), true);
            self->view()->endEditing(true);
        });
    // The flexible space takes up the free width and pushes the button to the right end.
    bar->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, nullptr), done};
    return bar;
}

void LiveMasterSpeakViewController::makeVoiceStrip()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    voiceStrip = UIView::make<UIView>(CGRectMake(10, CGRectGetMaxY(photosView->frame()), W - 20, 40));
    voiceStrip->layer()->borderWidth = 0.5;
    voiceStrip->layer()->borderColor = UIColor::grayColor();
    // Hidden until finishedRecoderFilePath() stores a recording, as mediaArray has nothing to show
    // before that.
    voiceStrip->setHidden(true);
    auto icon = UIView::make<UIImageView>(CGRectMake(10, 5, 30, 30));
    icon->setImage(UIImage::imageNamed("voice_pic@2x"));
    voiceStrip->addSubview(icon);
    // Screens taller than 480 scale the width of 200 from a base of 320, so a width of 375 gives
    // 234.375. Shorter ones keep 200.
    const CGFloat nameWidth = screen.height > 480 ? 200 * W / 320 : 200;
    voiceNameLabel = UIView::make<UILabel>(CGRectMake(60, 5, nameWidth, 30));
    voiceStrip->addSubview(voiceNameLabel);
    voiceDeleteButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // The strip is W - 20 wide and the button ends at W - 30, which leaves 10 points at the right
    // edge.
    voiceDeleteButton->setFrame(CGRectMake(W - 60, 5, 30, 30));
    voiceDeleteButton->setBackgroundImage(UIImage::imageNamed("del_btn@2x"), UIControlStateNormal);
    voiceDeleteButton->setBackgroundImage(UIImage::imageNamed("del_btn_after@2x"), UIControlStateHighlighted);
    std::weak_ptr<LiveMasterSpeakViewController> weak = sharedAs<LiveMasterSpeakViewController>();
    voiceDeleteButton->addTarget(nullptr,
                                 "deleteOneMedia:", nw::weakCall(weak, &LiveMasterSpeakViewController::deleteOneMedia),
                                 UIControlEventTouchUpInside);
    voiceStrip->addSubview(voiceDeleteButton);
    voiceStrip->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &LiveMasterSpeakViewController::audioDetail)));
    scrollView->addSubview(voiceStrip);
}

// ---- ReportPhotosViewDelegate

void LiveMasterSpeakViewController::ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame)
{
    CGRect strip = photosView->frame();
    // Takes just the height from the reported frame; the strip keeps its own origin and width.
    strip.size.height = frame.size.height;
    photosView->setFrame(strip);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    scrollView->setContentSize(CGSizeMake(W, strip.origin.y + strip.size.height + 10));
    CGRect voice = voiceStrip->frame();
    // Keeps the voice strip 10 points under the photos. With the photos at 207 and 100 high it
    // moves to 317. This happens while it is hidden too, so it is in place when a recording
    // reveals it.
    voice.origin.y = CGRectGetMaxY(strip) + 10;
    voiceStrip->setFrame(voice);
}

// ---- adding photos

void LiveMasterSpeakViewController::choosePic() { showPhotoSource(); }

// ---- the recording

void LiveMasterSpeakViewController::chooseAudio()
{
    // One recording at a time: while one is held the recorder does not open, and deleteOneMedia()
    // has to clear it first. The readers of mediaArray rely on this by taking its front element.
    if (!mediaArray.empty()) return;
    TQRecoderView::showInKeyWindow(sharedAs<TQRecoderViewDelegate>());
}

void LiveMasterSpeakViewController::finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed)
{
    // A recording that was not chosen, or came without a path, leaves the list and the strip
    // unchanged.
    if (!choosed || !path) return;
    // "fileName" is the key that audioDetail() and commitInformation() look up again, and its
    // value is the whole path.
    mediaArray.push_back({{"fileName", *path}});
    voiceStrip->setHidden(false);
    // Shows just the last part of the path, so "/tmp/a/voice.mp3" reads "voice.mp3".
    voiceNameLabel->setText(
        std::filesystem::path(nw::description(nw::objectForKey(mediaArray.front(), "fileName"))).filename().string());
}

void LiveMasterSpeakViewController::deleteOneMedia()
{
    // Emptying the list also lets chooseAudio() open the recorder again. The recorded file itself
    // is not deleted here.
    mediaArray.clear();
    voiceStrip->setHidden(true);
}

void LiveMasterSpeakViewController::audioDetail()
{
    // front() below needs an element.
    if (mediaArray.empty()) return;
    auto player = UIViewController::make<TQAudioPlayerViewController>();
    player->initWithFilePathString(nw::description(nw::objectForKey(mediaArray.front(), "fileName")));
    if (auto navigation = navigationController()) navigation->pushViewController(player, true);
}

// ---- submitting

void LiveMasterSpeakViewController::showAlert(const std::string& message)
{
    // No delegate is given, so closing the alert triggers nothing further on this screen.
    UIAlertView::make(kMasterAlertTitle, message, nullptr, kMasterAlertButton, {})->show();
}

// Reads the input on the main thread, where the views belong, then covers the screen and sends the
// copies to a background queue. Reading inside the background block would touch views from the
// wrong thread.
void LiveMasterSpeakViewController::commitInformation()
{
    scrollView->setContentOffset(CGPointMake(0, 0), true);
    view()->endEditing(true);
    const std::string text = contentTextView->text();
    // Stops when all three are empty, so a recording can go out without text. A text made of
    // spaces counts as text.
    if (text.empty() && photosView->subviews().empty() && mediaArray.empty()) {
        showAlert(nw::live::kComposerEmpty);
        return;
    }
    const std::string memberId = composerMemberId();
    const std::vector<std::string> photos = composerJpegs();
    // Stays without a value when nothing was recorded, which the run can tell apart from an empty
    // path.
    std::optional<std::string> recording;
    if (!mediaArray.empty()) recording = nw::description(nw::objectForKey(mediaArray.front(), "fileName"));
    const Json fields{{"userid", memberId}, {"liveid", liveId}, {"content", text}};
    // The bar's window covers the bar too: no edit, no back, no second submit until the run ends.
    showUploading();
    std::weak_ptr<LiveMasterSpeakViewController> weak = sharedAs<LiveMasterSpeakViewController>();
    // The block owns copies of the input, so later changes on the screen do not reach a run under
    // way. It holds the screen weakly, and if the screen is gone the result is dropped.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, photos, recording, fields] {
        // The run calls this from the background queue, and an alert has to be shown on the main
        // one.
        const auto refused = [weak](const std::string& message) {
            dispatch_async(dispatch_get_main_queue(),
                           nw::weakCall(weak, &LiveMasterSpeakViewController::showAlert, message));
        };
        // Returns when the run is over, so the wait falls on this background thread and the main
        // one stays free. The timestamp is passed as a function, which lets the run take one at
        // the moment it needs it.
        const auto result = nw::live::runHostSpeak(
            photos, recording, fields, [] { return nw::api::uploadTimestamp(); }, refused);
        // The main queue works in order, so alerts queued by `refused` during the run are handled
        // before the result.
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &LiveMasterSpeakViewController::submissionEnded, result));
    });
}

void LiveMasterSpeakViewController::submissionEnded(const nw::live::SpeakRunResult& result)
{
    // Comes before the switch so that each outcome, failures included, takes the progress view
    // down and is counted.
    runEnded(result);
    using Kind = nw::live::SpeakRunResult::Kind;
    // Just an accepted speak closes the screen. The other outcomes leave the text, photos and
    // recording in place, so the user can submit again.
    switch (result.kind) {
    case Kind::Accepted:
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    case Kind::AudioFailed: showAlert(kMasterAudioFailed); return;
    // Shows the message carried by the result, where the other failures use fixed texts.
    case Kind::Refused: TQTool::showAlert(result.message()); return;
    // Catches the remaining kinds, and also one added later, with the general failure text.
    default: showAlert(nw::live::kComposerFailed); return;
    }
}
