#pragma once
// The older text-and-photo live page: under a white bar whose comment button shows the
// discussion's count, the live's two lists side by side (swiped, no tab strip): the pinned speaks
// over the hosts' timeline (speak rows without picture or clip taps) and the audience (the older
// web rows). The first bar shares the live and keeps it as a favourite; its comment button opens
// the input bar, whose "发送" posts into the discussion and answers with the server's message.
//
// Route: none opens it yet; registry "LiveViewController" with {"dataDic": a live or favourite
// record} ("LiveID", else "connectid").
// Calls: the lists of LiveSpeakPage without the detail (timeline "orderby" "0", no picture size);
// "set.live.speak"; the favourite under "connecttype" 2 ("set.member.collection",
// "set.delete.collection" by "LiveID").
// Failures: a discussion that does not come shows "网络不给力呀" and keeps the count; a reply
// without "total" keeps the count shown.
#include <memory>
#include <string>

#include "live/event/live_speak_page.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class LiveViewController : public nw::live::LiveSpeakPage {
public:
    static constexpr const char* kClassName = "LiveViewController";
    LiveViewController();

    std::shared_ptr<KWWhiteNavigationBar> navBar;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource, UITableViewDelegate
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // ---- the input bar
    void openInputBar();
    void endEdit() override;
    void sendReply() override;
    void keyboardShow(const NSNotification& notification) override;
    void keyboardChange(const NSNotification& notification) override;
    void keyboardHide(const NSNotification& notification) override;

protected:
    void showDiscussionCount() override;
    std::string shareText() const override;

private:
    void moveInputBar(CGFloat covered, bool hideAtEnd);
};
