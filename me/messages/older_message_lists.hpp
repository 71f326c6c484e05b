#pragma once
// The message lists of the older user centre's "我的消息", each for a signed-in member, ten a page:
//
// RQMyNewsNotifyVC   "通知": "get.member.notify" (offline: the cached page first), each notice's
//                    text with its date under it at the right. Empty: "tongzhi_kong" and
//                    "还没有收到任何通知的赞哦~", with the footer.
// ZanViewController  "赞": "get.member.praiselist"; who liked what ("赞了这条新闻", "赞了这条我秀",
//                    "赞了这条评论"), a guest as "游客", the member's own words after "我：", the
//                    liked item's box. Empty: "zan_kong", "还没有收到别人的赞哦~", no footer. A tap
//                    opens the older article (news and comment likes) or, after "get.interact.list",
//                    the show post.
// RQMyNewsCommentVC  "评论": "get.member.commentlist" in the tabs "我收到的" ("direction" 1) and
//                    "我发出的" (2); each tab keeps its own rows and page index; a tab with rows shows
//                    them without asking. Kinds 1 and 2 open the article, others the show post.
//
// A page of fewer than ten rows puts "没有更多了~" under the list. A failed or refused page keeps the
// rows; a later page that fails is asked for again by the next pull-up. Gone items take no taps.
#include <array>
#include <memory>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "me/favourites/paged_list.hpp"
#include "me/messages/older_message_rows.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class RQMyNewsNotifyVC : public RQBaseVC, public UITableViewDataSource {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) override;

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refreshData();
    void loadMoreData();

    Json infoDic = Json::object();
    nw::me::PagedList pages;
    std::vector<std::shared_ptr<RQMNNotifyModel>> dataArray;
    Json nullCellDic = Json::object();
    std::shared_ptr<UITableView> myTableView;

private:
    void request(const nw::me::PagedList::Ask& ask);
};

class ZanViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) override;

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void setUp();
    void back();
    void refreshDate();
    void loadData();
    void requestNetWorkWithType(const std::string& sourceID);

    std::shared_ptr<KWNavigationBar> navBar;
    Json infoDic = Json::object();
    nw::me::PagedList pages;
    std::vector<MyNewsZanFrameModel> dataArray;
    Json nullCellDic = Json::object();
    std::shared_ptr<UITableView> pullTableView;
    Json huDongModel;

private:
    void request(const nw::me::PagedList::Ask& ask);
};

class RQMyNewsCommentVC : public RQBaseVC, public UITableViewDataSource, public RQCommentToolBarDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) override;

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void RQCommentToolBar_andClickSubButton(RQCommentToolBar& bar, UIButton& button) override;

    void refreshDate();
    void loadData();
    void requestNetWorkWithButtonType(long tab, const nw::me::PagedList::Ask& ask);
    void requestNetWorkWithType(const std::string& sourceID);

    Json infoDic = Json::object();
    long currentSelectedBtnType = 0;
    std::array<nw::me::PagedList, 2> pages;
    std::array<std::vector<RQMNCommentFramModel>, 2> commentModelDicAll;
    Json nullCellDic = Json::object();
    std::shared_ptr<RQCommentToolBar> toolBar;
    std::shared_ptr<UITableView> myTableView;
    Json huDongModel;
};

namespace nw::me {
// "get.interact.list" for a show post, then its detail page; nothing when the lookup fails.
void openShowPost(UIViewController& from, const std::string& sourceID, std::function<void(const Json&)> keep);
// Zero separator inset and margins, except the empty-state row, whose line goes off the screen.
void messageRowInsets(UITableViewCell& cell);
}  // namespace nw::me
