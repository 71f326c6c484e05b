#pragma once
// "政务", the root of tab 1: its own bar (the "top_yiding" button opens the subscribed
// institutions), the column bar "人事大厅", "政务资讯", "机构列表" and a three-page pager under it.
//
//   page 0, officials (table 1110): one section per official, its header (photo, name, details
//     cut above "更多新闻动态 》") over the titles of its latest news; "get.institutions.governorlist"
//     ten a page. The link opens the official page on the related news, the rest of the header on
//     the résumé; a title opens the article page.
//   page 1, the hall (table 1111): recommended institution news ("get.institutions.infolist"), the
//     hot institutions' grid under "热门政务部门" ("get.institutions.list" "ishot" 1) and the answered
//     questions under "投诉建议" ("get.institutions.questionlist", 20 a page); floating ask and
//     progress buttons show while this page rests.
//   page 2, the directory: classes on the left (table 2220, "get.institutions.classlist"), the
//     chosen class's institutions on the right (table 2221, 20 a page) with "+订阅" / "-退订".
//
// Pulls refresh, pull-ups page: the officials and the questions keep their own page numbers; a
// failed next page is asked again by the next pull-up. Every reply stops its table's pull
// controls. A failed list toasts "数据请求失败" (centre, 0.6 s) and keeps its rows; a page left with
// nothing to show (offline at the first load) shows the kit's "网络不太顺畅喔~" with "重新加载",
// which fetches everything again. A guest who taps ask, progress, the strip or a subscribe button gets the login
// screen; after logging in, only the subscribed institutions are fetched.
//
// Opens through the screen registry: TopDetailTabViewController, DetailChannelViewController,
// OfficialReplyDetailViewController, RQAffairOrderVC, AskQuestionViewController (its "block"
// reloads the tab), ReplyProgressViewController, DOVuzaDetailViewController; its own
// RQGovernorDetailVC and DingYueViewController directly.
#include <memory>
#include <string>
#include <vector>

#include "government/hall/cells/official_rows.hpp"
#include "government/hall/hall_look.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class XTNetReloader;

class ChannelHomeViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public RQAffairColumnViewDelegate,
                                  public RQGoverOfficalHeaderDelegate,
                                  public TQSubscribeDelegate {
public:
    static constexpr const char* kClassName = "ChannelHomeViewController";
    static constexpr long kOfficialsTag = 1110, kHallTag = 1111, kClassTag = 2220, kInstitutionTag = 2221;
    static constexpr long kAskTag = 5552, kProgressTag = 5553;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- RQAffairColumnViewDelegate
    void clickSubButton(RQAffairColumnView& columnView, const std::shared_ptr<UIButton>& button) override;
    // ---- RQGoverOfficalHeaderDelegate
    void clickBtn(RQGoverOfficalHeader& header, const std::shared_ptr<UIButton>& button) override;
    void clickExceptMoreBtnHeader(RQGoverOfficalHeader& header) override;
    // ---- TQSubscribeDelegate
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override;

    // ---- the screen's own
    // Everything again: officials, recommended news, hot institutions, questions, classes, and the
    // subscribed institutions for a member.
    void refershData();
    void getInstitutionsInfolist();
    void getInstitutionsList();
    void getInstitutionsQuestionlist(bool loadMore);
    void getInstitutionsSubscibe();
    void getInstitutionsGovermentListLoadMore(bool loadMore);
    void instutionsClsaalist();
    void instutionsList(const Json& classRecord);
    void instutionsList(const Json& classRecord, long pageIndex);
    void refreshRightTable();
    void loadMoreRightTable();
    // The shared pull handlers of tables 1110, 1111 and 2220, by the control's tag.
    void refreshAction(long tag);
    void loadMoreAction(long tag);
    void askQuestion();
    void replyProgress();
    void login();
    void dingyue();
    void dingyueNew();

    // ---- lists
    Json tabTopArray = Json::array(), tabMidArray = Json::array(), tabbotArray = Json::array();
    Json DingArray = Json::array();
    std::vector<std::shared_ptr<RQGoverOfficalModel>> govermentArray;
    Json leftDatas = Json::array(), rightDatas = Json::array();
    long selectedCellIndex = 0;
    Json midDictionary = Json::object();
    nw::government::PageCounter questionPage, pageIndex, RightPageIndex;
    long currentPage = 0;

    // ---- views
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<RQAffairColumnView> columnView;
    std::shared_ptr<UIScrollView> bgScrollerView;
    std::shared_ptr<UITableView> officialsTable, hallTable, leftTabView, rightTabView;
    std::shared_ptr<UIButton> askButton, progressButton;
    // The kit's reload view over a pager page (0 officials, 1 hall, 2 directory) whose lists failed
    // with nothing to show; null while the page shows its lists.
    std::shared_ptr<XTNetReloader> reloaders[3];

private:
    // A failed hall list: a toast over rows shown, the reload view over an empty hall.
    void hallFailed();
    void offerReload(long page, bool shown);
    void setUpNavBar();
    void initMainUI();
    void CreatQuestion();
    std::shared_ptr<UITableView> makeTable(CGRect frame, UITableViewStyle style, long tag);
    void attachGifPulls(const std::shared_ptr<UITableView>& table, long tag);
    void showFloatingButtons(bool shown);
    bool needsMember();
    void open(const std::shared_ptr<UIViewController>& screen);
    void openOfficial(long section, long type);
    std::shared_ptr<UIView> spacer() const;
    std::shared_ptr<UIView> questionsHeader() const;
    // The chosen class, or null when the class list has none at that index.
    const Json* chosenClass() const;
    CGFloat pagerHeight() const;
};

namespace nw::government {
// Registers the tab's root and the government screens with the screen registry.
void registerGovernmentScreens();
}  // namespace nw::government
