#pragma once
// An institution's page: a picture header (back, the "+订阅" / "-退订" toggle, the icon that opens
// the profile, "name" and "订阅量：ordernum"), then the column bar "官方资讯", "官方回复" over two
// swipeable pages: the institution's news ("get.institutions.infolist", no paging: a pull-up asks
// the same list again) and its answered questions ("get.institutions.questionlist", 20 a page).
// The ask and progress buttons float over the questions page only.
//
// Registry "DetailChannelViewController": "dataDic" the institution record ("id", "name", "icon",
// "ordernum", "isorder" 1 when subscribed); block "block": run after each subscribe or unsubscribe
// the server accepted, so the opener reloads its list.
//
// The toggle sends "set.institutions.memberorder" ("type" "1" on "+订阅", else "0"); with "state"
// 1 the title flips, 订阅量 counts the member in or out (as the lists then show it, and the
// profile opened from the icon), the server's "msg" shows and the block runs; with 0 only the
// "msg" shows. A
// guest gets the login screen, also for ask and progress. News rows with a picture are
// IsAffairCell, the others NOPictureCell; they open TopDetailTabViewController; question rows open
// OfficialReplyDetailViewController; ask opens AskQuestionViewController (its "block" lists the
// questions again from page 1), progress ReplyProgressViewController, the icon
// RQInsititutionDetailVC, all through the screen registry.
//
// A failed question list toasts "数据请求失败" (centre, 0.6 s), keeps its rows and its page number;
// a failed news list keeps its rows quietly.
#include <functional>
#include <memory>
#include <string>

#include "government/hall/hall_look.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"

class DetailChannelViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public PullTableViewDelegate,
                                    public RQAffairColumnViewDelegate {
public:
    static constexpr const char* kClassName = "DetailChannelViewController";
    static constexpr const char* kSubscribeTitle = "+订阅";
    static constexpr const char* kUnsubscribeTitle = "-退订";

    Json dataDic = Json::object();
    std::function<void()> block;

    // ---- views
    std::shared_ptr<UIImageView> topImg;
    std::shared_ptr<UIButton> backBtn, dingyueBtn, iconBtn, KWTiWenBtn, KWHuiFuBtn;
    std::shared_ptr<UILabel> nameLab, countLab;
    std::shared_ptr<RQAffairColumnView> columnView;
    std::shared_ptr<UIScrollView> bgScrollView;
    std::shared_ptr<PullTableView> newsTable, questionTable;

    // ---- lists
    Json newsArray = Json::array(), questionArray = Json::array();
    nw::government::PageCounter questionPage;
    // A page of questions has come (until then a pull-up asks for page 1).
    bool questionsArrived = false;
    long currentPage = 0;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- RQAffairColumnViewDelegate
    void clickSubButton(RQAffairColumnView& columnView, const std::shared_ptr<UIButton>& button) override;

    // ---- the page's own
    void refershData();
    void getInstitutionsInfolist(bool loadMore);
    void getInstitutionsQuestionlist(bool loadMore);
    void dingyue();
    // The record's "ordernum" and its label with the member counted in (or out).
    void countSubscription(bool subscribed);
    void login();
    void askQuestion();
    void replyProgress();
    void topImgTap();
    void back();

private:
    void initTopImg();
    void initMiddleView();
    void CreatQuestion();
    void pageCameToRest();
    void open(const std::shared_ptr<UIViewController>& screen);
    bool needsMember();
};

namespace nw::government {
// Registers the institution page with the screen registry.
void registerInstitutionPage();
}  // namespace nw::government
