/*
 * Runs a hold-to-record panel whose one box shows two layouts in turn: first the record button,
 * then the file's name with two choices. Pressing starts a WAV file named after the time;
 * releasing inside the button stops it and swaps the layout, while releasing outside stops it and
 * removes the panel unreported. The choices, and a tap on the panel, end in a single step that
 * reports the path with a yes or no and removes the panel. The recorder, the path and the failure
 * flag are set at the press and read by the later steps.
 */
#include "news/article/recorder/tq_recoder_view.hpp"

#include <cstdio>
#include <filesystem>

#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr CGFloat kRecoderBoxWidth = 200, kRecoderBoxHeight = 130, kRecoderBoxTop = 150;
// These frames are relative to the 200 by 130 box and have to change with it. The icon is centred
// by 75 + 50 + 75 = 200, the record button by 55 + 90 + 55 = 200. In the second layout the choices
// start at 90 and, 40 high, end exactly at the box's bottom edge.
constexpr CGRect kRecoderIconFrame{{75, 10}, {50, 50}};
constexpr CGRect kRecoderLevelFrame{{75, 70}, {50, 13}};
constexpr CGRect kRecoderButtonFrame{{55, 88}, {90, 32}};
constexpr CGRect kRecoderFileIconFrame{{10, 30}, {40, 40}};
constexpr CGRect kRecoderNameFrame{{60, 30}, {130, 40}};
constexpr CGRect kRecoderRuleAcross{{0, 90}, {200, 1}};
constexpr CGRect kRecoderRuleDown{{100, 90}, {1, 40}};
constexpr CGRect kRecoderCancelFrame{{0, 90}, {100, 40}};
constexpr CGRect kRecoderSureFrame{{100, 90}, {100, 40}};
constexpr const char* kRecoderRuleColour = "#b5b5b5";
constexpr const char* kRecoderFolder = "TQCaches/Aduio";
constexpr const char* kRecoderTimeFormat = "yyyy-MM-dd-HH-mm-ss";

// The format goes straight to snprintf and must hold exactly one int conversion: "bofang%.02d"
// gives "bofang01" to "bofang05". Pictures that are not found are left out of the list.
std::vector<std::shared_ptr<UIImage>> recoderFrames(const char* format)
{
    std::vector<std::shared_ptr<UIImage>> frames;
    for (int i = 1; i <= 5; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        if (auto image = UIImage::imageNamed(name)) frames.push_back(image);
    }
    return frames;
}

std::shared_ptr<UIButton> recoderBoxButton(const char* title, const std::optional<UIColor>& colour, CGRect frame)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(colour, UIControlStateNormal);
    return button;
}

}  // namespace

// The delegate is set before the panel joins the window, so no touch is handled without it. It is
// held weakly: if it goes first, the panel still closes but reports to nobody.
std::shared_ptr<TQRecoderView> TQRecoderView::showInKeyWindow(const std::shared_ptr<TQRecoderViewDelegate>& delegate)
{
    auto window = UIWindow::keyWindow();
    if (!window) return nullptr;
    auto recorder = UIView::make<TQRecoderView>(window->bounds());
    recorder->delegate = delegate;
    window->addSubview(recorder);
    return recorder;
}

void TQRecoderView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    boxView = UIView::make<UIImageView>(
        CGRectMake((W - kRecoderBoxWidth) / 2, kRecoderBoxTop, kRecoderBoxWidth, kRecoderBoxHeight));
    boxView->setBackgroundColor(UIColor::colorWithHexString("#ffffff"));
    boxView->layer()->cornerRadius = 5;
    boxView->layer()->borderWidth = 1;
    boxView->layer()->borderColor = UIColor::lightGrayColor();
    // An image view ignores touches by default, and so would the buttons inside it; without this
    // line the box could not be used.
    boxView->userInteractionEnabled = true;
    addSubview(boxView);
    auto icon = UIView::make<UIImageView>(kRecoderIconFrame);
    icon->setImage(UIImage::imageNamed("luyin_pic"));
    boxView->addSubview(icon);
    animationView = UIView::make<UIImageView>(kRecoderLevelFrame);
    animationView->animationImages = recoderFrames("bofang%.02d");
    boxView->addSubview(animationView);
    recoderButton = UIButton::buttonWithType(UIButtonTypeCustom);
    recoderButton->setFrame(kRecoderButtonFrame);
    recoderButton->setBackgroundImage(UIImage::imageNamed("btn_short"), UIControlStateNormal);
    recoderButton->setBackgroundImage(UIImage::imageNamed("btn_short_after"), UIControlStateHighlighted);
    recoderButton->setBackgroundImage(UIImage::imageNamed("btn_short_after"), UIControlStateSelected);
    recoderButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    recoderButton->setTitle("长按录音", UIControlStateNormal);
    recoderButton->setTitle("正在录音", UIControlStateHighlighted);
    recoderButton->setTitle("取消录音", UIControlStateSelected);
    // The panel owns the button and the recognizer that hold these handlers, so a strong pointer
    // would keep the panel alive after it leaves the window.
    std::weak_ptr<TQRecoderView> weak = sharedAs<TQRecoderView>();
    auto action = [weak](void (TQRecoderView::*method)()) { return nw::weakCall(weak, method); };
    recoderButton->addTarget(nullptr, "beginRecoder", action(&TQRecoderView::beginRecoder), UIControlEventTouchDown);
    recoderButton->addTarget(nullptr, "endRecoder", action(&TQRecoderView::endRecoder), UIControlEventTouchUpInside);
    recoderButton->addTarget(nullptr, "regestRecoder", action(&TQRecoderView::regestRecoder),
                             UIControlEventTouchUpOutside);
    boxView->addSubview(recoderButton);
    // The recognizer sits on the panel and not in the box, so it stays in force after
    // showFinishView has emptied the box: a tap there is a cancel too.
    addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &TQRecoderView::cancelRecoder)));
}

// The fields run from year to second in fixed widths, so file names sort in the order of
// recording.
std::string TQRecoderView::creatTimeData()
{
    NSDateFormatter formatter;
    formatter.dateFormat = kRecoderTimeFormat;
    return formatter.stringFromDate(NSDate::date());
}

// Only puts the path together; beginRecoder creates the folder when it is missing.
std::string TQRecoderView::recordingFolder()
{
    return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).at(0) + "/" + kRecoderFolder;
}

void TQRecoderView::beginRecoder()
{
    // A recorder made earlier is kept even after it stops, so a later press cannot start a second
    // recording or replace filePathString.
    if (recorder) return;
    auto& session = AVAudioSession::sharedInstance();
    // The session must permit recording before the recorder starts, so the category is set and the
    // session activated first.
    session.setCategory("AVAudioSessionCategoryPlayAndRecord");
    session.setActive(true);
    const std::string stamp = creatTimeData();
    const std::string folder = recordingFolder();
    auto& files = NSFileManager::defaultManager();
    if (!files.fileExistsAtPath(folder)) files.createDirectoryAtPath(folder, true);
    // A second recording within the same second gets a name of its own rather than overwriting.
    std::string path = folder + "/" + stamp + ".wav";
    // If "X.wav" is taken, "X-2.wav" is tried, then "X-3.wav", until a name is free.
    for (int n = 2; files.fileExistsAtPath(path); ++n) path = folder + "/" + stamp + "-" + std::to_string(n) + ".wav";
    filePathString = path;
    std::string error;
    recorder = AVAudioRecorder::initWithURL(path, AudioRecorderSettings{}, &error);
    // The order of the tests matters: a missing recorder is never dereferenced, and recording is
    // tried only after the preparation succeeded.
    recordingFailed_ = !recorder || !recorder->prepareToRecord() || !recorder->record();
    if (recordingFailed_) NSLog("Recording to %s could not start: %s", path.c_str(), error.c_str());
    // The panel looks the same after a failed start; recordingFailed_ carries the failure on to
    // sureSaveAudio, which then answers with a cancel.
    animationView->startAnimating();
    recoderButton->setHighlighted(true);
}

// Every way out of the recording passes through here, so it must also work with no recorder, as
// when the panel is tapped before any press, and a second time, as when "取消" follows a release.
void TQRecoderView::stopRecording()
{
    if (recorder) recorder->stop();
    animationView->stopAnimating();
    recoderButton->setSelected(false);
}

void TQRecoderView::endRecoder()
{
    // The recorder stops first, so that the file is closed by the time the box offers it.
    stopRecording();
    showFinishView();
}

void TQRecoderView::regestRecoder()
{
    // Goes round finish on purpose of its contract: the delegate hears nothing, and the recorded
    // file is not deleted.
    stopRecording();
    removeFromSuperview();
}

void TQRecoderView::showFinishView()
{
    // Loops over a copy, because each removal changes the box's own list of subviews. The record
    // button and the level picture live on in their members, so stopRecording may still use them
    // when a cancel follows.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>(boxView->subviews())) view->removeFromSuperview();
    auto icon = UIView::make<UIImageView>(kRecoderFileIconFrame);
    icon->setImage(UIImage::imageNamed("file_record"));
    boxView->addSubview(icon);
    nameLabel = UIView::make<UILabel>(kRecoderNameFrame);
    nameLabel->setBackgroundColor(UIColor::clearColor());
    // Zero lines means no limit: the time stamp of 19 characters plus ".wav" can wrap within the
    // label's 130 points.
    nameLabel->numberOfLines = 0;
    nameLabel->font = UIFont::systemFontOfSize(15);
    nameLabel->textColor = UIColor::blackColor();
    if (filePathString) nameLabel->setText(std::filesystem::path(*filePathString).filename().string());
    boxView->addSubview(nameLabel);
    for (const CGRect rule : {kRecoderRuleAcross, kRecoderRuleDown}) {
        auto line = UIView::make<UIView>(rule);
        line->setBackgroundColor(UIColor::colorWithHexString(kRecoderRuleColour));
        boxView->addSubview(line);
    }
    std::weak_ptr<TQRecoderView> weak = sharedAs<TQRecoderView>();
    auto cancel = recoderBoxButton("取消", UIColor::grayColor(), kRecoderCancelFrame);
    cancel->addTarget(nullptr, "cancelRecoder", nw::weakCall(weak, &TQRecoderView::cancelRecoder),
                      UIControlEventTouchUpInside);
    boxView->addSubview(cancel);
    auto sure = recoderBoxButton("确定", UIColor::redColor(), kRecoderSureFrame);
    sure->addTarget(nullptr, "sureSaveAudio", nw::weakCall(weak, &TQRecoderView::sureSaveAudio),
                    UIControlEventTouchUpInside);
    boxView->addSubview(sure);
}

// Expects the recorder to be stopped already. The path is passed with a refusal too, and is empty
// only when no recording was ever begun; the flag, not the path, tells the listener whether to
// keep the file.
void TQRecoderView::finish(bool choosed)
{
    auto self = sharedAs<TQRecoderView>();  // the panel stays alive through the call
    if (auto listener = delegate.lock()) listener->finishedRecoderFilePath(filePathString, choosed);
    removeFromSuperview();
}

void TQRecoderView::cancelRecoder()
{
    stopRecording();
    finish(false);
}

void TQRecoderView::sureSaveAudio()
{
    // A recording that never started, or whose file is missing, is not offered as kept.
    if (recordingFailed_ || !filePathString || !NSFileManager::defaultManager().fileExistsAtPath(*filePathString)) {
        NSLog("The recording was not kept: it could not be written");
        finish(false);
        return;
    }
    finish(true);
}
