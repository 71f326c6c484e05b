// The live room's comment bar and sheet (a plain speak to the discussion, or a reply to a timeline
// row), the dark covers and the share pop.
#include "api/requests/tq_http_request.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "live/room/live_replies.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"

namespace {

constexpr const char* kSpeakCall = "set.live.speak";
constexpr const char* kSpeakLoading = "加载中";
constexpr const char* kSpeakEmptyReply = "回复不能为空，请填写回复";
constexpr const char* kSpeakReplied = "回复成功";
constexpr const char* kSpeakSent = "评论成功";
constexpr double kSpeakToast = 0.6;
constexpr double kSpeakUnobserveDelay = 0.3;
constexpr double kShareFade = 0.25;
constexpr CGFloat kShareCoverAlpha = 0.3;
constexpr CGFloat kShareStartScale = 1.2;
constexpr CGFloat kShareHeight = 170;
constexpr CGFloat kShareInset = 12;
constexpr int kShareMediaType = 2;

void centreToast(const std::shared_ptr<UIView>& view, const std::string& text)
{
    // A missing view is skipped, so callers can pass view() as it is.
    if (view) nw::makeToast(view, text, kSpeakToast, nw::ToastPosition::center());
}

}  // namespace

// ---- the bar and the sheet

void RQLiveListDetailController::observeKeyboard()
{
    auto& center = NSNotificationCenter::defaultCenter();
    // Removing first keeps a single registration. The bar can be tapped many times, and without
    // this line commentKeyboardWillChange would run once per registration for a single keyboard
    // move.
    center.removeObserver(this, UIKeyboardWillChangeFrameNotification);
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    // The forward goes through a weak pointer, so the registration does not keep the controller
    // alive.
    center.addObserver(this, nw::weakForward(weak, &RQLiveListDetailController::commentKeyboardWillChange),
                       UIKeyboardWillChangeFrameNotification);
}

void RQLiveListDetailController::backBarDidClicked(QJBackBar&, long index)
{
    if (index != 0) return;
    // commentViewButtonDidClicked() reads this flag to choose between sendSpeak() and sendReply(),
    // so it must be cleared before a plain speak is typed.
    isSpeakToOther_ = false;
    // Observing starts before the sheet takes the focus below, so that the frame change of the
    // rising keyboard is already received.
    observeKeyboard();
    auto sheet = commentView();
    if (!sheet) return;
    sheet->setPlaceHolder(std::nullopt);
    sheet->becomeFirstResponder(nullptr);
}

// Index 0 closes the sheet without sending, and any other index sends. A reply goes to the speak
// in lists.speakListModel, a plain speak through `content`. Empty text is never sent: a reply
// answers it with a toast, a plain speak drops it silently.
void RQLiveListDetailController::commentViewButtonDidClicked(long index, const std::string& text,
                                                             const std::shared_ptr<void>& object)
{
    if (index == 0) {
        view()->endEditing(true);
        std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
        // The observer stays for 0.3 seconds after editing ends, so the closing keyboard's frame
        // changes still arrive. The block holds the controller weakly, because the screen may be
        // gone by then.
        dispatch_after(kSpeakUnobserveDelay, dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                NSNotificationCenter::defaultCenter().removeObserver(self.get(), UIKeyboardWillChangeFrameNotification);
        });
        return;
    }
    if (isSpeakToOther_) {
        // The cast is not checked at run time, so on a reply `object` must really be an
        // RQLiveSpeakModel. A null object leaves the speak chosen earlier as the target.
        if (auto speak = std::static_pointer_cast<RQLiveSpeakModel>(object)) lists.speakListModel = speak;
        if (text.empty()) {
            centreToast(view(), kSpeakEmptyReply);
            return;
        }
        if (lists.speakListModel) sendReply(lists.speakListModel, text);
        return;
    }
    content = text;
    if (!content.empty()) sendSpeak();
}

void RQLiveListDetailController::sendReply(const std::shared_ptr<RQLiveSpeakModel>& speak, const std::string& text)
{
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    // The weak pointer serves twice: as `screen` it lets answerSpeak() drop a late answer, and in
    // the callback its lock holds the controller while the lists reload. The callback runs only
    // for state 1, so a refused or failed reply does not end editing.
    nw::live::answerSpeak(weak, kSpeakCall, liveID, speak->speakid, text, [weak] {
        auto self = weak.lock();
        if (!self) return;
        centreToast(self->view(), kSpeakReplied);
        self->reloadTable();
        if (self->speakTableView_ && self->speakTableView_->refreshHeader()) self->speakTableView_->refreshHeader()->beginRefreshing();
        if (self->discussView_) self->discussView_->againRequestData();
        self->view()->endEditing(true);
    });
}

// Posts the text in `content` as a speak without a "headid", which is what sets it apart from the
// reply that answerSpeak() sends by the same call. `content` must be filled first.
void RQLiveListDetailController::sendSpeak()
{
    lists.isSocket = false;
    TQTool::showHud(view(), kSpeakLoading, true);
    const Json parameters = {{"content", content}, {"liveid", liveID}, {"userid", nw::live::memberIdOrZero()}};
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(parameters, kSpeakCall, "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // The loading sign goes before the reply is judged, because both checks below can return
        // early and would leave it on the screen.
        TQTool::hideHud(self->view(), true);
        if (!nw::live::accepted(reply, error)) {
            NSLog("Live room: a speak was not sent");
            return;
        }
        if (nw::live::stateOf(reply) != 1) {
            Unit::showAlert(nw::live::messageOf(reply));
            return;
        }
        // Reached only with state 1. After a refusal or a failure the method has already returned,
        // and editing goes on.
        centreToast(self->view(), kSpeakSent);
        if (self->discussView_) self->discussView_->againRequestData();
        self->view()->endEditing(true);
    });
}

// ---- covers and the share pop

void RQLiveListDetailController::commentCoverTap()
{
    // The full-screen cover made in showShareView() leads here too, so a tap beside the pop closes
    // it in both layouts.
    if (sharePop_.lock()) shareClose();
    view()->endEditing(true);
}

void RQLiveListDetailController::showShareView()
{
    // A live sharePop_ means that a pop is already up. shareClose() resets it, which allows the
    // next one.
    if (!zhiBoTopDetailModel || sharePop_.lock()) return;
    const auto& detail = *zhiBoTopDetailModel;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, H = screen.height;
    auto player = playView();
    std::shared_ptr<XXSharePop> pop;
    if (isFullView && player) {
        // In full view the pop becomes a child of the player and starts 25 points below the height
        // of its bar.
        pop = UIView::make<XXSharePop>(CGRectMake(player->bounds().size.width - 200, VideoPlayerView::kBarHeight + 25, W - 2 * kShareInset,
                                                  kShareHeight));
        std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
        // Width and height are swapped for the sideways player: a 320 x 568 screen gets a 568 x
        // 320 cover.
        auto full = nw::comments::makeDimmingCover(CGRectMake(0, 0, H, W),
                                                   nw::weakCall(weak, &RQLiveListDetailController::commentCoverTap));
        // The cover goes in before the pop, so the pop lies in front and gets its own touches,
        // while a tap elsewhere reaches the cover.
        player->addSubview(full);
        player->addSubview(pop);
        fullcommentCover_ = full;
    } else {
        // Centred in height: a 320 x 568 screen gives a pop 296 wide at y 199.
        pop = UIView::make<XXSharePop>(CGRectMake(kShareInset, (H - kShareHeight) / 2, W - 2 * kShareInset, kShareHeight));
        view()->addSubview(pop);
    }
    pop->mediaType = kShareMediaType;
    pop->shareTitle = detail.livename;
    pop->url = detail.url;
    pop->delegate = sharedAs<XXSharePopDelagate>();
    if (!detail.liveimgage.empty()) {
        // Off the main thread: a share chosen before the picture comes goes without it.
        std::weak_ptr<XXSharePop> weakPop = pop;
        nw::WebImageManager::shared().loadImage({pop.get(), 0}, detail.liveimgage,
                                                [weakPop](const nw::WebImageRef& image, const auto&, auto, const auto&) {
            auto shown = weakPop.lock();
            // The pop may be closed by now, or the load may have ended without a picture, so both
            // are tested.
            if (shown && image) shown->image = UIImage::imageWithData(image->data);
        });
    }
    // Only a weak pointer is kept; the superview owns the pop, and taking it out in shareClose()
    // ends that hold.
    sharePop_ = pop;
    auto cover = commentCover_.lock();
    auto full = fullcommentCover_.lock();
    if (cover) {
        // The cover comes to the front first and the pop after it, so the pop ends on top. In full
        // view the pop is a child of the player, not of view(), and keeps its place there.
        view()->bringSubviewToFront(cover);
        if (!isFullView) view()->bringSubviewToFront(pop);
        // Shown before the animation, since a hidden view would not be seen fading in.
        cover->setHidden(false);
    }
    if (full) full->setHidden(false);
    // These are the starting values and must be set before the animation: the pop fades from 0 to
    // 1 while it shrinks from 1.2 times its size to its normal size.
    pop->setAlpha(0);
    pop->setTransform(CGAffineTransformMakeScale(kShareStartScale, kShareStartScale));
    UIView::animateWithDuration(kShareFade, [pop, cover, full] {
        pop->setAlpha(1);
        pop->setTransform(CGAffineTransformMakeScale(1, 1));
        if (cover) cover->setAlpha(kShareCoverAlpha);
        if (full) full->setAlpha(kShareCoverAlpha);
    });
}

// Fades out the pop and the covers. The views are locked into locals first because two members are
// reset at once; the blocks then keep the views until the fade ends. From the reset on sharePop_
// is empty, so another tap on a cover does not start a second close.
bool RQLiveListDetailController::shareClose()
{
    auto pop = sharePop_.lock();
    auto cover = commentCover_.lock();
    auto full = fullcommentCover_.lock();
    sharePop_.reset();
    fullcommentCover_.reset();
    UIView::animateWithDuration(
        kShareFade,
        [pop, cover, full] {
            if (pop) pop->setAlpha(0);
            if (cover) cover->setAlpha(0);
            if (full) full->setAlpha(0);
        },
        [pop, cover, full](bool) {
            if (pop) pop->removeFromSuperview();
            // The comment cover is only hidden, as showShareView() shows the same view again. The
            // full-screen cover is made anew for each pop, so it is taken out.
            if (cover) cover->setHidden(true);
            if (full) {
                full->setHidden(true);
                full->removeFromSuperview();
            }
        });
    // The result is true even when there was no pop to close.
    return true;
}
