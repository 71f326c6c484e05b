#pragma once
// "详情": the page of one event live. Under the white bar, the tabs "实况直播" (the host timeline,
// ZhiBoTimeVC) and "讨论空间" (the audience, DiscussSpaceVC) as two pages of one paged scroll
// view, and the comment bar: on the live tab its count badge, comment (to the discussion tab),
// share and favourite buttons; on the discussion tab the box "畅言一下" that opens the sheet
// posting into the discussion ("set.live.speak", guests too). Hosts and guests, and readers not
// signed in, see the write button, which opens "主播发言" for a signed-in member and the login
// prompt otherwise; it is re-evaluated each time the page appears.
//
// Route: registry "ZhiBoDetailVC" with {"zhiBoModel": a "get.live.online" row} (the square's
// live list, the interaction home's live column) or {"pushLiveID", "isSquare" "1"} (the typed
// jump "livedetail" of the older routers, the older news home, the message screens).
// Calls: "get.live.detial" {"liveid", "userid" ("0" for a guest)} once: the comment count and
// whether the live is a favourite. The favourite: "set.member.collection" or
// "set.delete.collection" (synchronous; the reply's "msg" as a toast). The share panel links
// "<url>?userid=<token>" (the member's id, "0" for a guest, encrypted as the request parameters).
// Failures: a failed detail changes nothing (the tabs load their own lists); a favourite reply that
// is missing or not verified shows nothing; a share before the detail came goes without a link.
#include <memory>
#include <string>

#include "comments/views/comment_view_hb.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "live/event/discuss_space_vc.hpp"
#include "live/event/event_speaks.hpp"
#include "live/event/zhi_bo_time_vc.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class ShareView;

class ZhiBoDetailVC : public UIViewController, public UIScrollViewDelegate, public CommentViewHBDelegate {
public:
    static constexpr const char* kClassName = "ZhiBoDetailVC";

    nw::live::EventLiveInputs inputs;
    Json zhiBoDetailDictionary;
    Json zhiBoModelDictionary;

    std::shared_ptr<ZhiBoTimeVC> zhiBoTimeVC;
    std::shared_ptr<DiscussSpaceVC> discussSpaceVC;
    std::shared_ptr<KWWhiteNavigationBarChange> navBar;
    std::shared_ptr<UIView> showTool;
    std::shared_ptr<UIButton> zhiBoButton, discussSpaceButton;
    std::shared_ptr<UIView> redColorView;
    std::shared_ptr<UIScrollView> myScrollView;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<UIButton> coverReplyViewButton;
    std::shared_ptr<CommentViewHB> commentViewHB;
    std::shared_ptr<UIButton> editButton;
    std::shared_ptr<UIAlertView> loginAlert;
    std::shared_ptr<ShareView> shareView;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- CommentViewHBDelegate
    void commentViewHBDidCommentFinishSuccess(CommentViewHB& sender) override;

    // ---- actions
    void requestZhiBoDetailData();
    void selectLiveTab();
    void selectDiscussionTab();
    void openCommentSheet();
    void editButtonClick();
    void toggleFavourite();
    void showShareView();

    // The live's name and picture, from the record or, by id, from the detail.
    std::string liveName() const;
    std::string livePicture() const;
    // The link the share panel gets: the detail's "url" with the sharer's token; "" before the detail.
    std::string shareLink() const;
    // Shown to hosts and guests and to readers not signed in.
    static bool writeButtonShown();

private:
    void makeBar();
    void makeTabs();
    void makeReplyView();
    void makePages();
    void makeEditButton();
    void showTab(bool discussion);
};

namespace nw::live {
// "ZhiBoDetailVC" and the screens it opens.
void registerEventLiveScreens();
}  // namespace nw::live
