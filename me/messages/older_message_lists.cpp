/*
 * Fills three table screens from paged requests and opens the item behind a tapped row. A pull
 * asks the screen's PagedList for an Ask, the request carries that Ask along, and the reply goes
 * through acceptedRecords and PagedList::take before models reach the row list and the table
 * reloads. Table callbacks then read that list, with one placeholder row standing in while it is
 * empty. The stored member record must be loaded before the first pull starts, because each list
 * request takes its user id from there. The comment screen keeps a PagedList and a row list per
 * tab but shares one table between them.
 */
#include "me/messages/older_message_lists.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/favourites/two_list_area.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using nw::me::MessageEmptyCell;
using nw::me::PagedList;

namespace {

// MessageEmptyCell::setPair looks these pairs up by the keys "imageName" and "desLabStr"; under
// any other key the picture or the words would come out blank.
const Json kNotifyEmpty = {{"imageName", "tongzhi_kong"}, {"desLabStr", "还没有收到任何通知的赞哦~"}};
const Json kZanEmpty = {{"imageName", "zan_kong"}, {"desLabStr", "还没有收到别人的赞哦~"}};
const Json kReceivedEmpty = {{"imageName", "shoupinglun_kong"}, {"desLabStr", "还没有收到别人的评论哦~"}};
const Json kSentEmpty = {{"imageName", "xiepinglun_kong"}, {"desLabStr", "您还没有发表任何评论哦~"}};

// An absent or null "userid" gives an empty string, so the list request still goes out, with an
// empty user id.
std::string memberIdOf(const Json& record)
{
    const Json* id = nw::objectForKey(record, "userid");
    return id && !id->is_null() ? nw::description(*id) : std::string();
}

// A plain table under the bar with the kit's pull-down header and pull-up footer.
std::shared_ptr<UITableView> makeMessageTable(UIViewController& screen, CGFloat top, std::function<void()> loadNew,
                                              std::function<void()> loadMore)
{
    // The table runs from top to the bottom of the screen: with top 64 on a 667-point screen it is
    // 603 high.
    const CGSize size = UIScreen::mainScreen()->bounds().size;
    auto table = UITableView::withStyle(CGRectMake(0, top, size.width, size.height - top), UITableViewStylePlain);
    // In a plain UIKit table an empty footer view keeps separator lines from being drawn for the
    // blank space under the last row.
    table->setTableFooterView(UIView::make<UIView>());
    table->separatorInset = UIEdgeInsetsZero;
    table->layoutMargins = UIEdgeInsetsZero;
    // The parameter is a plain UIViewController, so the table protocols are reached by a cross
    // cast at run time. A screen whose class lacks the protocol would hand the table a null
    // pointer and show no rows. shared_from_this also needs the screen to be owned by a shared_ptr
    // already.
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(screen.shared_from_this()));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(screen.shared_from_this()));
    auto& provider = QJRefreshProvider::sharedInstance();
    table->setRefreshHeader(provider.headerGifWithTarget(screen.shared_from_this(), "refresh", std::move(loadNew)));
    table->setRefreshFooter(provider.footerGifWithTarget(screen.shared_from_this(), "loadMore", std::move(loadMore)));
    screen.view()->addSubview(table);
    return table;
}

// A message list shows one empty-state row (the picture and words of `emptyPair`) while it has no
// rows; otherwise `fill` makes the row of an element.
template <class List> long messageRowCount(const List& list)
{
    // The height callbacks repeat this empty test. Count, cell and height have to agree, or the
    // table would index a list that has no elements.
    return list.empty() ? 1 : static_cast<long>(list.size());
}

template <class List, class Fill>
std::shared_ptr<UITableViewCell> messageRow(UITableView& tableView, const List& list, long row, const Json& emptyPair,
                                            Fill fill)
{
    // Tested before indexing, since row 0 of an empty list is the placeholder and has no element
    // behind it.
    if (list.empty()) {
        auto cell = MessageEmptyCell::cellWithTableView(tableView);
        cell->setPair(emptyPair);
        return cell;
    }
    // The row number is used as an index without a range check, so a change to the list has to be
    // followed by reloadData before the table asks for rows again.
    return fill(list[static_cast<std::size_t>(row)]);
}

// The article page is made by its registered name and takes the id nested, as "newsid" inside
// "newsDictionary".
void openOlderArticle(UIViewController& from, const std::string& itemid)
{
    nw::me::pushHidingTabBar(
        from, nw::ScreenRegistry::make("NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", itemid}}}}));
}

}  // namespace

namespace nw::me {

// The lookup is asynchronous and the page is pushed from the reply. The screen is held weakly
// meanwhile, so one that has gone away by then is neither kept alive nor pushed onto.
void openShowPost(UIViewController& from, const std::string& sourceID, std::function<void(const Json&)> keep)
{
    std::weak_ptr<UIViewController> weak = from.sharedAs<UIViewController>();
    HHTTPRequest::postParameters({{"sourcetype", "0"}, {"sourceid", sourceID}}, "get.interact.list",
                                 [weak, keep](const Json& reply, const std::optional<HttpError>& error) {
                                     auto screen = weak.lock();
                                     // The tests run left to right: the first element is looked at
                                     // only after the reply has passed checkData and "data" is
                                     // known to hold something. A failure at any point ends
                                     // quietly, without calling keep.
                                     if (!screen || error || !TQTool::checkData(reply) || reply["data"].empty() ||
                                         !reply["data"][0].is_object())
                                         return;
                                     // Takes its own copy of the first record; any further records
                                     // are ignored.
                                     const Json post = reply["data"][0];
                                     // The caller stores the post before the detail page is
                                     // pushed. An empty function is allowed and skipped.
                                     if (keep) keep(post);
                                     nw::me::pushHidingTabBar(
                                         *screen, ScreenRegistry::make("HudongDetailController",
                                                                       {{"dataModelHD", post}, {"ishuDongVC", false}}));
                                 });
}

void messageRowInsets(UITableViewCell& cell)
{
    // In UIKit the cell's layout margins also limit how far a separator reaches, so both values
    // are cleared to get lines from edge to edge.
    cell.layoutMargins = UIEdgeInsetsZero;
    // The cell's run-time type decides. A left inset of the full width, 375 on a 375-point screen,
    // leaves the placeholder's line nothing to draw on.
    cell.separatorInset = dynamic_cast<MessageEmptyCell*>(&cell) ? UIEdgeInsetsMake(0, screenWidth(), 0, 0.1)
                                                                 : UIEdgeInsetsZero;
}

}  // namespace nw::me

// ---- RQMyNewsNotifyVC

void RQMyNewsNotifyVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("通知");
    // Read once per screen, ahead of beginRefreshing, because request takes the user id from it.
    infoDic = nw::me::storedMemberRecord();
    std::weak_ptr<RQMyNewsNotifyVC> weak = sharedAs<RQMyNewsNotifyVC>();
    myTableView = makeMessageTable(*this, 64, nw::weakCall(weak, &RQMyNewsNotifyVC::refreshData),
                                   nw::weakCall(weak, &RQMyNewsNotifyVC::loadMoreData));
    // The first page is loaded through the same path as a pull by hand, so the screen has no
    // separate initial load.
    myTableView->refreshHeader()->beginRefreshing();
}

void RQMyNewsNotifyVC::refreshData() { request(pages.refresh()); }
void RQMyNewsNotifyVC::loadMoreData() { request(pages.more()); }

// The Ask is captured by value, so a reply is judged by the page it was asked for and not by
// whatever the pager has moved on to. The weak pointer lets the screen go while a request is
// running.
void RQMyNewsNotifyVC::request(const PagedList::Ask& ask)
{
    std::weak_ptr<RQMyNewsNotifyVC> weak = sharedAs<RQMyNewsNotifyVC>();
    HHTTPRequest::getCacheParameters(
        {{"userid", memberIdOf(infoDic)}, {"pageIndex", ask.page}, {"pageSize", "10"}}, "get.member.notify",
        [weak, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto me = weak.lock();
            if (!me) return;
            // Set before the reply is judged, so that a failed first load still has words for the
            // placeholder. Until a reply comes, the pair is an empty object and the placeholder is
            // blank.
            me->nullCellDic = kNotifyEmpty;
            const auto records = nw::me::acceptedRecords(reply, error.has_value());
            // The pager is told about failures too, as an empty optional. When it returns false
            // the reply changes neither rows, footer nor the running pulls.
            if (!me->pages.take(ask, records)) return;
            if (!records) {
                // The pulls keep running until a good reply; the rows stay.
                me->myTableView->reloadData();
                return;
            }
            nw::me::endPulls(*me->myTableView);
            // Old rows are dropped only once a good first page is in hand, so they stay visible
            // during a refresh. Later pages append: ten rows from page 1 and seven from page 2
            // make seventeen.
            if (ask.page == 1) me->dataArray.clear();
            for (const Json& record : *records) {
                // Entries that are not objects get no row but still count in records->size()
                // below. Ten entries with one bad one add nine rows and are still judged as a page
                // of ten.
                if (!record.is_object()) continue;
                auto model = nw::modelOfDictionary<RQMNNotifyModel>(record);
                // Has to run before the model is listed: the row height and the label frames are
                // read from the model later and are not computed on demand.
                model->caculateFrames();
                me->dataArray.push_back(model);
            }
            // A null footer takes away a "no more" view left by an earlier, shorter load.
            me->myTableView->setTableFooterView(nw::me::footerAfterPage(records->size()) ? nw::me::noMoreFooter()
                                                                                         : nullptr);
            me->myTableView->reloadData();
        });
}

long RQMyNewsNotifyVC::numberOfRowsInSection(UITableView&, long) { return messageRowCount(dataArray); }

std::shared_ptr<UITableViewCell> RQMyNewsNotifyVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    return messageRow(tableView, dataArray, indexPath.row, nullCellDic, [&](const auto& model) {
        auto cell = RQMyNewsNotifyCell::creatNotifyCellWithTableView(tableView);
        cell->setNotifyModel(*model);
        return std::static_pointer_cast<UITableViewCell>(cell);
    });
}

std::optional<CGFloat> RQMyNewsNotifyVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The placeholder has a fixed height; without this test the lookup below would read from an
    // empty vector.
    if (dataArray.empty()) return MessageEmptyCell::kHeight;
    return dataArray[static_cast<std::size_t>(indexPath.row)]->cellHeight;
}

void RQMyNewsNotifyVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Notices lead nowhere, so a tap just clears the row's highlight.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void RQMyNewsNotifyVC::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&)
{
    if (cell) nw::me::messageRowInsets(*cell);
}

// ---- ZanViewController

void ZanViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    infoDic = nw::me::storedMemberRecord();
    // Must come before the table is made, since the table's top is the bottom edge of the bar
    // built here.
    setUp();
    std::weak_ptr<ZanViewController> weak = sharedAs<ZanViewController>();
    pullTableView =
        makeMessageTable(*this, CGRectGetMaxY(navBar->frame()), nw::weakCall(weak, &ZanViewController::refreshDate),
                         nw::weakCall(weak, &ZanViewController::loadData));
    pullTableView->refreshHeader()->beginRefreshing();
}

// This screen draws its own 64-point bar instead of using the navigation controller's.
void ZanViewController::setUp()
{
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, nw::screenWidth(), 64));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->titleLable->setHidden(false);
    navBar->titleLable->setText("赞");
    navBar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    std::weak_ptr<ZanViewController> weak = sharedAs<ZanViewController>();
    // The screen owns the bar and the bar owns the button, so the action goes through a weak
    // pointer; a strong one would close an ownership cycle and keep the screen alive.
    navBar->leftBtn->addTarget(nullptr, "back", nw::weakCall(weak, &ZanViewController::back),
                               UIControlEventTouchUpInside);
    navBar->rightBtn->setHidden(false);
    view()->addSubview(navBar);
    // Hidden without animation, as the bar added above already takes its place.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

// Does nothing when the screen is not inside a navigation controller.
void ZanViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZanViewController::refreshDate() { request(pages.refresh()); }
void ZanViewController::loadData() { request(pages.more()); }

void ZanViewController::request(const PagedList::Ask& ask)
{
    std::weak_ptr<ZanViewController> weak = sharedAs<ZanViewController>();
    HHTTPRequest::postParameters(
        {{"userid", memberIdOf(infoDic)}, {"pageIndex", ask.page}, {"pageSize", "10"}}, "get.member.praiselist",
        [weak, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto me = weak.lock();
            if (!me) return;
            me->nullCellDic = kZanEmpty;
            // Called before the reply is judged, so the pull indicators stop for failed and
            // rejected replies as well, unlike in the notice list.
            nw::me::endPulls(*me->pullTableView);
            const auto records = nw::me::acceptedRecords(reply, error.has_value());
            if (!me->pages.take(ask, records)) return;
            if (records) {
                if (ask.page == 1) me->dataArray.clear();
                for (const Json& record : *records) {
                    if (!record.is_object()) continue;
                    // Setting the model also computes the row's frames and height, so the element
                    // is complete before it joins the list.
                    MyNewsZanFrameModel frame;
                    frame.setMnZanModel(nw::modelOfDictionary<MyNewsZanModel>(record));
                    me->dataArray.push_back(std::move(frame));
                }
                me->pullTableView->setTableFooterView(
                    nw::me::footerAfterPage(records->size()) ? nw::me::noMoreFooter() : nullptr);
            }
            // The empty-state row stands alone, without the footer.
            if (me->dataArray.empty()) me->pullTableView->setTableFooterView(UIView::make<UIView>());
            // Also reached after a failed reply that the pager accepted, so that the placeholder
            // picks up its words.
            me->pullTableView->reloadData();
        });
}

long ZanViewController::numberOfRowsInSection(UITableView&, long) { return messageRowCount(dataArray); }

std::shared_ptr<UITableViewCell> ZanViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    return messageRow(tableView, dataArray, indexPath.row, nullCellDic, [&](const MyNewsZanFrameModel& frame) {
        auto cell = MyNewsZanCell::creatCellWithTableView(tableView);
        cell->setMnZanFrameModel(frame);
        return std::static_pointer_cast<UITableViewCell>(cell);
    });
}

std::optional<CGFloat> ZanViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (dataArray.empty()) return MessageEmptyCell::kHeight;
    return dataArray[static_cast<std::size_t>(indexPath.row)].cellHeight;
}

// Types 1 and 3 open the article directly, type 2 first looks up the show post, and any other type
// does nothing beyond clearing the highlight.
void ZanViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap on the placeholder arrives as row 0 with a list of size 0, and is stopped here.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray.size())) return;
    const auto& model = dataArray[static_cast<std::size_t>(indexPath.row)].mnZanModel;
    if (!model || model->gone()) return;
    if (model->PraiseType == 1 || model->PraiseType == 3) return openOlderArticle(*this, model->itemid);
    if (model->PraiseType == 2) requestNetWorkWithType(model->itemid);
}

// The fetched post is also kept in huDongModel. The callback holds this screen weakly, separately
// from the weak pointer inside openShowPost.
void ZanViewController::requestNetWorkWithType(const std::string& sourceID)
{
    std::weak_ptr<ZanViewController> weak = sharedAs<ZanViewController>();
    nw::me::openShowPost(*this, sourceID, [weak](const Json& post) {
        if (auto me = weak.lock()) me->huDongModel = post;
    });
}

void ZanViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&)
{
    if (cell) nw::me::messageRowInsets(*cell);
}

// ---- RQMyNewsCommentVC

void RQMyNewsCommentVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    infoDic = nw::me::storedMemberRecord();
    setTitleString("评论");
    currentSelectedBtnType = 0;
    const CGFloat W = nw::screenWidth();
    std::weak_ptr<RQMyNewsCommentVC> weak = sharedAs<RQMyNewsCommentVC>();
    // Starts at 104 because the tab bar added below takes the 40 points from 64 on.
    myTableView = makeMessageTable(*this, 104, nw::weakCall(weak, &RQMyNewsCommentVC::refreshDate),
                                   nw::weakCall(weak, &RQMyNewsCommentVC::loadData));
    toolBar = UIView::make<RQCommentToolBar>(CGRectMake(0, 64, W, 40));
    view()->addSubview(toolBar);
    // Has to stay last. setDelegate selects the first tab at once and calls back into this screen,
    // where the empty tab 0 starts the first load; that needs the table and the member record to
    // be in place. This is why there is no beginRefreshing here.
    toolBar->setDelegate(std::dynamic_pointer_cast<RQCommentToolBarDelegate>(shared_from_this()));
}

void RQMyNewsCommentVC::RQCommentToolBar_andClickSubButton(RQCommentToolBar&, UIButton& button)
{
    // The tag doubles as the index into pages and commentModelDicAll, so buttons may only carry 0
    // or 1.
    currentSelectedBtnType = button.tag;
    if (!myTableView) return;
    // Only a tab without rows asks the server. Coming back to a filled tab shows what it had, and
    // a pull is needed to renew it.
    if (commentModelDicAll[static_cast<std::size_t>(currentSelectedBtnType)].empty()) {
        // The table is shared, so a footer left by the other tab is cleared before the load.
        myTableView->setTableFooterView(UIView::make<UIView>());
        myTableView->refreshHeader()->beginRefreshing();
    }
    // Needed on both paths, since the rows on screen still belong to the tab shown before.
    myTableView->reloadData();
}

void RQMyNewsCommentVC::refreshDate()
{
    // The tab is fixed when the pull starts and travels with the request. If the user switches
    // while waiting, the reply still lands in the list and pager of the tab that asked.
    const long tab = currentSelectedBtnType;
    requestNetWorkWithButtonType(tab, pages[static_cast<std::size_t>(tab)].refresh());
}

void RQMyNewsCommentVC::loadData()
{
    const long tab = currentSelectedBtnType;
    requestNetWorkWithButtonType(tab, pages[static_cast<std::size_t>(tab)].more());
}

void RQMyNewsCommentVC::requestNetWorkWithButtonType(long tab, const PagedList::Ask& ask)
{
    // tab indexes two-element arrays in the reply handler, so other values are turned away before
    // a request is sent.
    if (tab != 0 && tab != 1) return;
    std::weak_ptr<RQMyNewsCommentVC> weak = sharedAs<RQMyNewsCommentVC>();
    HHTTPRequest::getCacheParameters(
        {{"userid", memberIdOf(infoDic)}, {"direction", tab == 0 ? "1" : "2"}, {"pageIndex", ask.page}, {"pageSize", "10"}},
        "get.member.commentlist", [weak, tab, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto me = weak.lock();
            if (!me) return;
            me->nullCellDic = tab == 0 ? kReceivedEmpty : kSentEmpty;
            nw::me::endPulls(*me->myTableView);
            const auto records = nw::me::acceptedRecords(reply, error.has_value());
            // take stands first in the test so that the pager hears of a failure even though no
            // records follow. A failed reply then leaves rows, footer and table as they are.
            if (!me->pages[static_cast<std::size_t>(tab)].take(ask, records) || !records) return;
            auto& list = me->commentModelDicAll[static_cast<std::size_t>(tab)];
            if (ask.page == 1) list.clear();
            for (const Json& record : *records) {
                if (!record.is_object()) continue;
                RQMNCommentFramModel frame;
                frame.setMnCommentModel(nw::modelOfDictionary<RQMNCommentModel>(record));
                list.push_back(std::move(frame));
            }
            me->myTableView->setTableFooterView(nw::me::footerAfterPage(records->size()) ? nw::me::noMoreFooter()
                                                                                         : nullptr);
            // An empty first page also counts as a short one, so this replaces the "no more" view
            // when the visible tab has nothing but its placeholder.
            if (tab == me->currentSelectedBtnType && list.empty())
                me->myTableView->setTableFooterView(UIView::make<UIView>());
            me->myTableView->reloadData();
        });
}

long RQMyNewsCommentVC::numberOfRowsInSection(UITableView&, long)
{
    return messageRowCount(commentModelDicAll[static_cast<std::size_t>(currentSelectedBtnType)]);
}

std::shared_ptr<UITableViewCell> RQMyNewsCommentVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    const auto& list = commentModelDicAll[static_cast<std::size_t>(currentSelectedBtnType)];
    return messageRow(tableView, list, indexPath.row, nullCellDic,
                      [&](const RQMNCommentFramModel& frame) -> std::shared_ptr<UITableViewCell> {
                          // Both tabs store the same frame model; the tab picks the cell class,
                          // and the cell for sent comments rearranges the head of the row itself.
                          if (currentSelectedBtnType == 0) {
                              auto cell = RQMyNewsCommentCell::creatCellWithTableView(tableView);
                              cell->setCommentFramModel(frame);
                              return cell;
                          }
                          auto cell = RQSendCommentCell::creatCellWithTableView(tableView);
                          cell->setCommentFramModel(frame);
                          return cell;
                      });
}

std::optional<CGFloat> RQMyNewsCommentVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto& list = commentModelDicAll[static_cast<std::size_t>(currentSelectedBtnType)];
    if (list.empty()) return MessageEmptyCell::kHeight;
    return list[static_cast<std::size_t>(indexPath.row)].cellHeight;
}

void RQMyNewsCommentVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& list = commentModelDicAll[static_cast<std::size_t>(currentSelectedBtnType)];
    // Stops the placeholder row, which has no model behind it.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size())) return;
    const auto& model = list[static_cast<std::size_t>(indexPath.row)].mnCommentModel;
    if (!model || model->gone()) return;
    // The kind chooses the target, and whatever is not on an article is looked up as a show post;
    // unlike in the likes list, no kind is left without a target.
    if (nw::me::commentOnArticle(model->CommentType)) return openOlderArticle(*this, model->itemid);
    requestNetWorkWithType(model->itemid);
}

void RQMyNewsCommentVC::requestNetWorkWithType(const std::string& sourceID)
{
    std::weak_ptr<RQMyNewsCommentVC> weak = sharedAs<RQMyNewsCommentVC>();
    nw::me::openShowPost(*this, sourceID, [weak](const Json& post) {
        if (auto me = weak.lock()) me->huDongModel = post;
    });
}

void RQMyNewsCommentVC::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&)
{
    if (cell) nw::me::messageRowInsets(*cell);
}
