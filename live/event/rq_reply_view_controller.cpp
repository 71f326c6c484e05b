/*
 * Builds the composer in code and keeps what is to be sent in two places: photos as subviews of
 * photoView, a recording as the paths vedioStr and imageStr. Whether either is held is read from
 * there each time, and choosePic, chooseVideo and send decide by it. A speak with photos or text
 * alone goes straight to a background run, while a video first passes through two chained upload
 * callbacks. Both ways meet in sendInBackground, and submissionEnded closes the run.
 */
#include "live/event/rq_reply_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/request_support.hpp"
#include "live/event/composer_photos.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/vendor/short_video.hpp"

namespace {

constexpr const char* kRoomAccepted = "上传成功";
constexpr const char* kRoomExclusive = "视频和图片只能选择一个哦～";
constexpr const char* kRoomOneVideo = "只能拍摄一个视频哦～";
constexpr const char* kRoomPlaceholder = "说点什么吧~";
constexpr double kRoomFaceDuration = 0.3;
// The opened emoji panel and the bar above it take 142 + 50 = 192 points, the number toggleFace
// subtracts from the screen height; they have to change together.
constexpr CGFloat kRoomBar = 64, kRoomBottom = 50, kRoomFaceHeight = 142;

UIColor roomLine() { return UIColor::colorWithRed(215 / 255.0, 215 / 255.0, 215 / 255.0, 1); }

}  // namespace

// ---- UIViewController

void RQReplyViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, H = screen.height;
    // Targets are kept by views that the controller itself owns, so a strong pointer in them would
    // form a cycle and the controller would not be freed.
    std::weak_ptr<RQReplyViewController> weak = sharedAs<RQReplyViewController>();

    auto bar = UIView::make<UIImageView>(CGRectMake(0, 0, W, kRoomBar));
    bar->setImage(UIImage::imageNamed("top"));
    bar->userInteractionEnabled = true;
    auto title = UIView::make<UILabel>(CGRectMake(W / 2 - 65, 28, 130, 28));
    title->setText(kTitle);
    title->font = UIFont::systemFontOfSize(18);
    title->textColor = UIColor::colorWithHexString("#333333");
    title->textAlignment = NSTextAlignmentCenter;
    title->setBackgroundColor(UIColor::clearColor());
    bar->addSubview(title);
    backButton = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton->setFrame(CGRectMake(5, 20, 44, 44));
    backButton->setImage(UIImage::imageNamed("fanhui"), UIControlStateNormal);
    backButton->addTarget(nullptr, "back", nw::weakCall(weak, &RQReplyViewController::back),
                          UIControlEventTouchUpInside);
    bar->addSubview(backButton);
    sendButton = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton->setFrame(CGRectMake(W - 100, 20, 100, 50));
    sendButton->setTitle("发送", UIControlStateNormal);
    sendButton->setTitleColor(UIColor::lightGrayColor(), UIControlStateNormal);
    sendButton->addTarget(nullptr, "send", nw::weakCall(weak, &RQReplyViewController::send),
                          UIControlEventTouchUpInside);
    bar->addSubview(sendButton);
    auto hairline = UIView::make<UIView>(CGRectMake(0, 63, W, 1));
    hairline->setBackgroundColor(UIColor::colorWithHexString("#e6e6e6"));
    hairline->setHidden(true);
    bar->addSubview(hairline);
    root->addSubview(bar);

    // The content area: the text, the photo strip under it, the video area under the strip.
    contentVIew = UIView::make<RichInputTextView>(CGRectMake(10, kRoomBar + 10, W - 20, 120));
    // No nib loads this view, so awakeFromNib is called by hand, before the placeholder and the
    // font are set.
    contentVIew->awakeFromNib();
    contentVIew->setPlacehoder(kRoomPlaceholder);
    contentVIew->setFont(UIFont::systemFontOfSize(14));
    auto accessory = UIView::make<UIToolbar>(CGRectMake(0, 0, W, 30));
    accessory->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, nullptr),
                        UIBarButtonItem::withTitle("完成", UIBarButtonItemStylePlain, [weak](const auto&) {
                            if (auto self = weak.lock()) self->contentVIew->resignFirstResponder();
                        })};
    contentVIew->inputAccessoryView = accessory;
    root->addSubview(contentVIew);
    // The strip starts with no height. The text ends at 74 + 120 = 194, so the strip lies at 204
    // and the video area at 214 until the layout callback moves it.
    photoView = UIView::make<ReportPhotosView>(CGRectMake(10, CGRectGetMaxY(contentVIew->frame()) + 10, W - 20, 0));
    photoView->delegate = sharedAs<ReportPhotosViewDelegate>();
    root->addSubview(photoView);
    videoView = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(photoView->frame()) + 10, W, 1));
    videoView->setHidden(true);
    root->addSubview(videoView);

    bottomView = UIView::make<RQBottomView>(CGRectMake(0, H - kRoomBottom, W, kRoomBottom));
    bottomView->setBackgroundColor(UIColor::whiteColor());
    bottomView->imageButton()->addTarget(nullptr, "choosePic", nw::weakCall(weak, &RQReplyViewController::choosePic),
                                         UIControlEventTouchUpInside);
    bottomView->videoButton()->addTarget(
        nullptr, "chooseVideo", nw::weakCall(weak, &RQReplyViewController::chooseVideo), UIControlEventTouchUpInside);
    bottomView->faceButton()->addTarget(nullptr, "biaoQing", nw::weakCall(weak, &RQReplyViewController::toggleFace),
                                        UIControlEventTouchUpInside);
    root->addSubview(bottomView);
    // Added after the bar, so the line is drawn over its top edge. It is a sibling and does not
    // move with the bar, which is why toggleFace hides and shows it.
    separator = UIView::make<UIView>(CGRectMake(0, H - kRoomBottom, W, 0.5));
    separator->setBackgroundColor(roomLine());
    root->addSubview(separator);
}

void RQReplyViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(false);
}

// ---- ReportPhotosViewDelegate

void RQReplyViewController::ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame)
{
    // Only the height of the reported frame is used; the strip keeps its origin and width. A
    // reported height of 80 gives a strip of 90, from 204 to 294, and the video area moves to 304.
    CGRect strip = photoView->frame();
    strip.size.height = frame.size.height + 10;
    photoView->setFrame(strip);
    CGRect area = videoView->frame();
    area.origin.y = CGRectGetMaxY(strip) + 10;
    videoView->setFrame(area);
}

// ---- photos

void RQReplyViewController::choosePic()
{
    // Only a held recording blocks the photo source; photos already in the strip are not looked at
    // here.
    if (holdsVideo()) {
        showAlert(kRoomExclusive);
        return;
    }
    showPhotoSource();
}

// ---- the video

void RQReplyViewController::chooseVideo()
{
    // Both checks have to come before the recorder opens, because videoRecorded replaces the
    // stored paths without asking.
    if (holdsPhotos()) {
        showAlert(kRoomExclusive);
        return;
    }
    if (holdsVideo()) {
        showAlert(kRoomOneVideo);
        return;
    }
    std::weak_ptr<RQReplyViewController> weak = sharedAs<RQReplyViewController>();
    ShortVideoKit::presentRecorder(ShortVideoRecorderConfig{2.0, 8.0, 2000000, 640, 360},
                                   nw::weakForward(weak, &RQReplyViewController::videoRecorded), [] {});
}

void RQReplyViewController::videoRecorded(const std::string& video, const std::string& thumbnail)
{
    // The album copies are extras: their callbacks are empty, so a failed save does not keep the
    // recording from being attached.
    if (!video.empty()) nw::PhotoAlbum::saveVideo(video, [](const auto&) {});
    // Without a thumbnail path or a readable file the still is null: its album save is skipped and
    // the strip is built with no picture in it.
    auto still = thumbnail.empty() ? nullptr : UIImage::imageWithContentsOfFile(thumbnail);
    if (still)
        nw::PhotoAlbum::saveImage(static_cast<int>(still->size().width), static_cast<int>(still->size().height),
                                  [](const auto&) {});
    // Once this path is set, holdsVideo() blocks the photo source and a second recording and makes
    // send() take the video way.
    vedioStr = video;
    imageStr = thumbnail;
    videoView->setHidden(false);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, H = screen.height;
    const CGFloat side = W / 4;
    // An earlier strip has to go first; it would otherwise stay on the screen with no pointer left
    // to remove it by.
    if (videoStrip) videoStrip->removeFromSuperview();
    // On a 320 x 568 screen the side is 80, so the strip runs from 428 to 508 and ends 10 above
    // the bottom bar at 518.
    videoStrip = UIView::make<UIView>(CGRectMake(0, H - 60 - side, W, side));
    videoStrip->setBackgroundColor(UIColor::whiteColor());
    auto picture = UIView::make<UIImageView>(CGRectMake(10, 0, side, side));
    picture->contentMode = UIViewContentModeScaleAspectFill;
    picture->setClipsToBounds(true);
    picture->setImage(still);
    videoStrip->addSubview(picture);
    const bool tall = H > 480;
    // The delete button scales with the screen above a height of 480 and keeps 15, 30 and 30
    // otherwise. At 320 x 568 it is 30 x 30 at x = 65, over the upper right corner of the picture,
    // which ends at x = 90.
    const CGFloat a = tall ? 15 * H / 568 : 15, b = tall ? 30 * W / 320 : 30, c = tall ? 30 * H / 568 : 30;
    auto remove = UIButton::buttonWithType(UIButtonTypeCustom);
    remove->setFrame(CGRectMake(side - a, -10, b, c));
    remove->setBackgroundImage(UIImage::imageNamed("wx_delete"), UIControlStateNormal);
    remove->setBackgroundImage(UIImage::imageNamed("wx_delete_h"), UIControlStateHighlighted);
    std::weak_ptr<RQReplyViewController> weak = sharedAs<RQReplyViewController>();
    remove->addTarget(nullptr, "deleteVideo", nw::weakCall(weak, &RQReplyViewController::deleteVideo),
                      UIControlEventTouchUpInside);
    videoStrip->addSubview(remove);
    view()->addSubview(videoStrip);
}

void RQReplyViewController::deleteVideo()
{
    // Clearing the paths lets photos or a new recording in again, as holdsVideo() looks only at
    // vedioStr. The recorded files themselves are not touched.
    vedioStr.clear();
    imageStr.clear();
    if (videoStrip) videoStrip->removeFromSuperview();
    videoStrip.reset();
}

// ---- emoji

void RQReplyViewController::toggleFace()
{
    biaoQing = !biaoQing;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, H = screen.height;
    if (biaoQing) {
        // The bar rises and the panel fills the rest down to the edge. At a height of 568 the bar
        // runs from 376 to 426 and the panel from 426 to 568.
        bottomView->setFrame(CGRectMake(0, H - 192, W, kRoomBottom));
        // The line keeps its place at H - 50, which now lies inside the panel.
        separator->setHidden(true);
        // Built on the first opening and kept, so later openings only add it again. Its block
        // holds the controller weakly because the controller owns the panel.
        if (!faceKeyboard) {
            faceKeyboard = UIView::make<FaceKeyboardView>(CGRectMake(0, H - 192 + kRoomBottom, W, kRoomFaceHeight));
            faceKeyboard->setBackgroundColor(UIColor::whiteColor());
            std::weak_ptr<RQReplyViewController> weak = sharedAs<RQReplyViewController>();
            faceKeyboard->setFaceBlock([weak](const std::string& code) {
                if (auto self = weak.lock()) self->contentVIew->appendRichText(code);
            });
        }
        view()->addSubview(faceKeyboard);
        view()->bringSubviewToFront(faceKeyboard);
        return;
    }
    if (faceKeyboard) faceKeyboard->removeFromSuperview();
    bottomView->setFrame(CGRectMake(0, H - kRoomBottom, W, kRoomBottom));
    separator->setHidden(false);
}

// ---- sending

void RQReplyViewController::showAlert(const std::string& message) { TQTool::showAlert(message); }

void RQReplyViewController::back()
{
    NSNotificationCenter::defaultCenter().postNotificationName(kLeft);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RQReplyViewController::send()
{
    const std::string text = contentVIew->realText();
    // Empty text is accepted as long as photos or a recording are held. The check comes before
    // showUploading(), so this return leaves no progress view behind.
    if (text.empty() && !holdsPhotos() && !holdsVideo()) {
        showAlert(nw::live::kComposerEmpty);
        return;
    }
    // The member, the text and the photos are read on the main queue, before the run moves to a
    // thread that must not touch views.
    const std::string memberId = composerMemberId();
    showUploading();
    if (holdsVideo()) {
        sendVideo(memberId);
        return;
    }
    sendInBackground({{"userid", memberId}, {"liveid", liveId}, {"content", text}}, composerJpegs());
}

void RQReplyViewController::sendInBackground(Json fields, std::vector<std::string> photos)
{
    // The block copies the fields and photos, as this method returns while the uploads are still
    // going on. It needs the controller only for the outcome, so the speak is still sent when the
    // screen closes meanwhile.
    std::weak_ptr<RQReplyViewController> weak = sharedAs<RQReplyViewController>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, fields, photos] {
        const auto result = nw::live::runRoomSpeak(photos, fields, [] { return nw::api::uploadTimestamp(); });
        // Back to the main queue, since submissionEnded shows alerts and pops the screen.
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &RQReplyViewController::submissionEnded, result));
    });
}

void RQReplyViewController::sendVideo(const std::string& memberId)
{
    // Still, video and speak are chained, each started from the reply before it, so a failure
    // stops the later steps. Unlike the photo run, the chain also ends when the controller is gone
    // between two uploads, because each callback needs its members.
    std::weak_ptr<RQReplyViewController> weak = sharedAs<RQReplyViewController>();
    const std::string text = contentVIew->realText();
    // The error argument goes unused: confirmedUpload judges the reply alone.
    HHTTPRequest::postImageFileUrl(
        imageStr, [weak, memberId, text](const Json& still, const std::optional<nw::HttpError>&) {
            auto self = weak.lock();
            if (!self) return;
            const auto stillPath = nw::live::confirmedUpload(still, "spath");
            // Upload failures go through submissionEnded too, because that is where runEnded() is
            // called.
            if (!stillPath) return self->submissionEnded({nw::live::SpeakRunResult::Kind::VideoFailed, nullptr});
            self->uploadImageStr = *stillPath;
            // vedioStr is read only now, after the still's reply, so the recording must not be
            // deleted while a run is under way.
            HHTTPRequest::postVideoFileUrl(
                self->vedioStr, [weak, memberId, text](const Json& video, const std::optional<nw::HttpError>&) {
                    auto self = weak.lock();
                    if (!self) return;
                    const auto address = nw::live::confirmedUpload(video, "url");
                    if (!address) return self->submissionEnded({nw::live::SpeakRunResult::Kind::VideoFailed, nullptr});
                    self->uploadVedioStr = *address;
                    // The empty photo list makes runRoomSpeak skip the uploads and add no "images"
                    // field. Going through sendInBackground keeps the blocking request off the
                    // main queue.
                    self->sendInBackground({{"userid", memberId},
                                            {"liveid", self->liveId},
                                            {"content", text},
                                            {"video", self->uploadVedioStr},
                                            {"videoimg", self->uploadImageStr}},
                                           {});
                });
        });
}

void RQReplyViewController::submissionEnded(const nw::live::SpeakRunResult& result)
{
    // Comes before every early return, so that no outcome leaves the run open.
    runEnded(result);
    using Kind = nw::live::SpeakRunResult::Kind;
    // Refused has to be tested before the general failure, which would otherwise replace the
    // server's words with the fixed text. Neither branch pops, so another attempt starts from the
    // same content.
    if (result.kind == Kind::Refused) {
        TQTool::showAlert(result.message());
        return;
    }
    if (result.kind != Kind::Accepted) {
        showAlert(nw::live::kComposerFailed);
        return;
    }
    NSNotificationCenter::defaultCenter().postNotificationName(kPublished);
    showAlert(kRoomAccepted);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
