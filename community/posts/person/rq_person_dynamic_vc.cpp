/*
 * Shows one member's activities as a paged table under a header that a separate request fills.
 * initViews settles userID and the page number, so it has to run before initData, which sends
 * both. Replies go into arrData, and rowCell turns an entry into a cell for drawing and for
 * measuring alike. A tap or a notification records a row in selectIndex and selectModel, from
 * which initDataForRefresh fetches that row again; isRefresh decides whether the next appearance
 * does so. Reply and notification handlers hold the page weakly and do nothing once it is gone.
 */
#include "community/posts/person/rq_person_dynamic_vc.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/models/person_records.hpp"
#include "community/posts/person/person_calls.hpp"
#include "community/posts/person/person_rows.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kPersonTitle = "个人动态";
constexpr const char* kPersonLoading = "加载中";
constexpr const char* kPersonEmpty = "您还没有任何动态";
constexpr const char* kPersonPage = "#F4F4F4";
constexpr const char* kPersonHeadColor = "#3d4b5c";
// In points: the avatar and ring sizes are multiplied by s, the bar is not. At s = 1 the header is
// 20 + 90 + 20 = 130 high.
constexpr CGFloat kPersonBar = 64, kPersonAvatar = 90, kPersonRing = 35;

// s: W / 375 on screens at least 736 pt tall, else 1; t the same for H / 667.
CGFloat personScaleW() { return nw::posts::screenH() >= 736 ? nw::posts::screenW() / 375 : 1; }
// On 414 x 736 s is 1.104 and t about 1.103; on 375 x 812 s stays 1 while t is about 1.217. The
// avatar and ring take both sides from s, so they stay round.
CGFloat personScaleH() { return nw::posts::screenH() >= 736 ? nw::posts::screenH() / 667 : 1; }

}  // namespace

// Observers are registered under this pointer, so a page destroyed while still observing must not
// leave its address in the center.
RQPersonDynamicVC::~RQPersonDynamicVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

Json RQPersonDynamicVC::rowAt(std::size_t index) const { return nw::posts::person::jsonRowAt(arrData, index); }

// ---- UIViewController

void RQPersonDynamicVC::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText(kPersonTitle);
}

void RQPersonDynamicVC::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    std::weak_ptr<RQPersonDynamicVC> weak = sharedAs<RQPersonDynamicVC>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Clearing first keeps one handler per notification even if the page appears twice with no
    // disappearance between; otherwise one post would start several fetches.
    center.removeObserver(this);
    center.addObserver(this, nw::weakCall(weak, &RQPersonDynamicVC::refreshTableTop),
                       nw::posts::person::kRefreshTableTop);
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            if (auto self = weak.lock()) self->initDataForRefresh(notification.userInfo);
        },
        nw::posts::person::kRefreshTable);
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            if (auto self = weak.lock()) self->reportDynamic(notification.userInfo);
        },
        nw::posts::person::kReportDynamic);
    // Tested before it is set: initViews left it false, so the first appearance fetches no single
    // row. Later ones do, unless controlClicked cleared the flag, which skips one return. With no
    // row remembered, initDataForRefresh returns at its own guard.
    if (isRefresh) initDataForRefresh();
    isRefresh = true;
}

void RQPersonDynamicVC::viewWillDisappear(bool animated)
{
    BaseTableViewController::viewWillDisappear(animated);
    // A covered page hears no notifications; the refresh in viewWillAppear brings the remembered
    // row up to date instead.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- BaseTableViewController

void RQPersonDynamicVC::initViews()
{
    BaseTableViewController::initViews();
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH(), s = personScaleW(), t = personScaleH();
    view()->setBackgroundColor(UIColor::colorWithHexString(kPersonPage));
    TQTool::showHud(view(), kPersonLoading, true);
    tableViewDefault->setHidden(true);

    headView = UIView::make<UIView>(CGRectMake(0, 0, W, 20 + kPersonAvatar * s + 20));
    headView->setBackgroundColor(UIColor::colorWithHexString(kPersonHeadColor));
    imgHead = UIView::make<UIImageView>(CGRectMake(kPersonAvatar * s, 20, kPersonAvatar * s, kPersonAvatar * s));
    imgHead->layer()->cornerRadius = kPersonAvatar * s / 2;
    imgHead->setClipsToBounds(true);
    imgHead->setImage(nw::namedImage("user_touxiang"));
    headView->addSubview(imgHead);
    // At s = 1 this is 180, so on a 375 pt screen the name starts at 195, is 170 wide and ends 10
    // short of the edge.
    const CGFloat avatarRight = CGRectGetMaxX(imgHead->frame());
    labName = UIView::make<UILabel>(CGRectMake(avatarRight + 15, 0, W - avatarRight - 25, 21));
    labName->textColor = UIColor::whiteColor();
    labName->textAlignment = NSTextAlignmentLeft;
    labName->font = nw::posts::showFont(20, 18);
    CGRect name = labName->frame();
    // Centres the name 5 above the avatar's middle: at s = 1 the middle is 65, giving y = 65 - 5 -
    // 10.5 = 49.5.
    name.origin.y = CGRectGetMidY(imgHead->frame()) - 5 - name.size.height / 2;
    labName->setFrame(name);
    headView->addSubview(labName);
    btnLv = UIButton::buttonWithType(UIButtonTypeCustom);
    // The ring overlaps the avatar's lower right: at s = 1 it spans x 152 to 187, 7 past the
    // avatar's edge, and y 70 to 105, 5 above its bottom.
    btnLv->setFrame(CGRectMake(avatarRight - kPersonRing * s + 7, CGRectGetMaxY(imgHead->frame()) - 5 - kPersonRing * s,
                               kPersonRing * s, kPersonRing * s));
    btnLv->setClipsToBounds(true);
    btnLv->layer()->cornerRadius = kPersonRing * s / 2;
    btnLv->layer()->borderWidth = 1;
    btnLv->layer()->borderColor = UIColor::whiteColor();
    btnLv->titleLabel()->font = nw::posts::showFont(14, 12);
    btnLv->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // Stays hidden until fillHeader has a level to print, so a failed member request leaves no
    // empty ring.
    btnLv->setHidden(true);
    headView->addSubview(btnLv);
    // The y of 20 is provisional; the badge is centred on the ring just below, at 87.5 - 8 = 79.5
    // when s = 1.
    levelView = UIView::make<TQLevelView>(CGRectMake(CGRectGetMaxX(btnLv->frame()) + 7, 20, 120, 16));
    CGRect badge = levelView->frame();
    badge.origin.y = CGRectGetMidY(btnLv->frame()) - badge.size.height / 2;
    levelView->setFrame(badge);
    headView->addSubview(levelView);
    tableViewDefault->setTableHeaderView(headView);

    // Starts 30 below the header at s = 1. As a subview of the table it scrolls with the header
    // and leaves it visible.
    noView = RQNoDataView::make(CGRectMake(0, 160, W, H - 160 - kPersonBar), 190 * s, 105 * t, 50 * t);
    noView->imgView->setImage(nw::namedImage("dongtai_kong"));
    noView->labTitle->setText(kPersonEmpty);
    noView->setBackgroundColor(UIColor::colorWithHexString(kPersonPage));
    noView->setHidden(true);
    tableViewDefault->addSubview(noView);

    page = 1;
    isRefresh = false;
    std::weak_ptr<RQPersonDynamicVC> weak = sharedAs<RQPersonDynamicVC>();
    auto& provider = QJRefreshProvider::sharedInstance();
    tableViewDefault->setRefreshHeader(provider.headerGifWithTarget(
        shared_from_this(), "loadNewData", nw::weakCall(weak, &RQPersonDynamicVC::loadNewData)));
    tableViewDefault->setRefreshFooter(provider.footerGifWithTarget(
        shared_from_this(), "loadMoreData", nw::weakCall(weak, &RQPersonDynamicVC::loadMoreData)));

    // Only the exact text "others" selects otherID; an empty or different type means the signed-in
    // member. Both requests read userID, so it is set before loadMember.
    userID = type == "others" ? otherID : nw::posts::person::memberId();
    loadMember();
}

void RQPersonDynamicVC::loadMember()
{
    if (userID.empty()) return;
    std::weak_ptr<RQPersonDynamicVC> weak = sharedAs<RQPersonDynamicVC>();
    nw::posts::person::get("get.member.information", {{"userid", userID}}, [weak](std::optional<Json> rows) {
        auto self = weak.lock();
        // A failed or empty reply leaves the header as initViews built it: placeholder picture, no
        // name, no ring.
        if (self && rows && !rows->empty()) self->fillHeader(rows->front());
    });
}

void RQPersonDynamicVC::fillHeader(const Json& member)
{
    if (!member.is_object()) return;
    personDic = member;
    const std::string portrait = member.value("portrait", "");
    nw::showWebPicture(imgHead, portrait, "user_touxiang");
    // Read as Json and checked, so a null or numeric name shows as an empty label.
    const Json name = member.value("Nolvet", Json());
    labName->setText(name.is_string() ? name.get<std::string>() : std::string());
    const Json level = member.value("userlevel", Json());
    // The ring's text and colour use the integer, so 12 reads "Lv12"; the badge is given the raw
    // value.
    const std::int64_t L = nw::integerValue(level);
    btnLv->setTitle("Lv" + std::to_string(L), UIControlStateNormal);
    btnLv->setBackgroundColor(nw::posts::person::levelRingColor(L));
    btnLv->setHidden(false);
    levelView->levelImage(level);
}

void RQPersonDynamicVC::initData()
{
    BaseTableViewController::initData();
    // No request goes out without an id, so no reply would end the loading state; it is ended
    // here.
    if (userID.empty()) {
        noView->setHidden(false);
        return endLoading();
    }
    std::weak_ptr<RQPersonDynamicVC> weak = sharedAs<RQPersonDynamicVC>();
    // The number asked for is kept with the request because page may move before the reply comes.
    const std::int64_t asked = page;
    nw::posts::person::get("get.activestates.list", {{"userid", userID}, {"pageIndex", asked}, {"pageSize", kPageSize}},
                           [weak, asked](std::optional<Json> rows) {
                               auto self = weak.lock();
                               if (!self) return;
                               if (!rows) {
                                   // Steps back only if page still holds the failed number. If
                                   // page 2 fails, page returns to 1 and the next pull asks for 2
                                   // again; if a pull down has reset page to 1 meanwhile, a late
                                   // failure of page 3 changes nothing.
                                   if (self->page == asked && asked > 1) --self->page;
                               } else {
                                   // A first page replaces the rows shown; a failed one left them.
                                   if (asked == 1) self->arrData.clear();
                                   for (const auto& row : *rows) self->arrData.emplace_back(row);
                                   self->noView->setHidden(!self->arrData.empty());
                                   self->tableViewDefault->reloadData();
                               }
                               // Reached after success and failure alike, so a failed page also
                               // ends the loading state.
                               self->endLoading();
                           });
}

void RQPersonDynamicVC::endLoading() { nw::posts::person::endPageLoad(view(), *tableViewDefault); }

void RQPersonDynamicVC::loadNewData()
{
    // The rows stay until the first page's reply replaces them.
    page = 1;
    initData();
}

void RQPersonDynamicVC::loadMoreData()
{
    // Raised before the request, which reads it; initData takes the step back on failure.
    ++page;
    initData();
}

void RQPersonDynamicVC::refreshTableTop() { loadNewData(); }

void RQPersonDynamicVC::initDataForRefresh(const Json& row)
{
    if (row.is_object()) {
        selectIndex = -1;
        // Searches from the end, so the last of several equal rows wins. The test lowers i before
        // the body runs: three rows visit 2, 1, 0, and an empty list never enters the loop. Rows
        // match by their whole content, so one that has changed since the sender copied it is not
        // found.
        for (std::size_t i = arrData.size(); i-- > 0;)
            if (rowAt(i) == row) {
                selectIndex = static_cast<long>(i);
                break;
            }
        if (selectIndex < 0) return;
        selectModel = row;
    }
    // Without a row argument the remembered index may be stale: index 14 no longer fits after a
    // reload leaves 10 rows.
    if (selectIndex < 0 || selectIndex >= static_cast<long>(arrData.size()) || !selectModel.is_object()) return;
    const auto record = RQPersonModel::of(selectModel);
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQPersonDynamicVC> weak = sharedAs<RQPersonDynamicVC>();
    // Copied because another tap can change selectIndex before the reply arrives.
    const long index = selectIndex;
    nw::posts::person::get(
        "get.activestates.list",
        {{"userid", record->userid}, {"sourceid", record->sourceid}, {"mainclassid", record->mainclass}},
        [weak, index](std::optional<Json> rows) {
            auto self = weak.lock();
            if (!self) return;
            TQTool::hideHud(self->view(), true);
            // Checked again, as the list may have shrunk during the request. The hud is already
            // hidden by then, so this early return cannot leave it up.
            if (!rows || index >= static_cast<long>(self->arrData.size())) return;
            const auto at = self->arrData.begin() + index;
            if (!rows->empty()) {
                *at = rows->front();
                self->selectModel = rows->front();
            } else {
                self->arrData.erase(at);
                // After the erase the next row moves into this index; forgetting it keeps the next
                // appearance from fetching with the removed row's ids and overwriting that
                // neighbour.
                self->selectIndex = -1;
            }
            self->noView->setHidden(!self->arrData.empty());
            self->tableViewDefault->reloadData();
        });
}

void RQPersonDynamicVC::reportDynamic(const Json& report)
{
    if (!report.is_object()) return;
    auto form = nw::ScreenRegistry::make("QJReportUserViewController",
                                         {{"targetId", nw::integerValue(report.value("commentid", Json()))},
                                          {"reportType", nw::integerValue(report.value("type", Json()))}});
    if (form && navigationController()) navigationController()->pushViewController(form, true);
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> RQPersonDynamicVC::rowCell(UITableView& tableView, const Json& row)
{
    const auto kind = nw::integerValue(row.value("mainclass", Json()));
    std::shared_ptr<nw::posts::PersonRow> cell;
    // The null pointer argument only carries the type, from which Row is deduced; it is never
    // dereferenced.
    auto make = [&tableView]<class Row>(Row*) -> std::shared_ptr<nw::posts::PersonRow> {
        return tableView.dequeueOrMakeCell<Row>(Row::kIdentifier);
    };
    if (kind == 3)
        cell = make(static_cast<RQPersonShowCell*>(nullptr));
    else if (kind == 4)
        cell = make(static_cast<RQPersonActiveCell*>(nullptr));
    else {
        cell = make(static_cast<RQPersonNewsCell*>(nullptr));
        // Only these rows get the page as delegate here, so that their taps reach controlClicked.
        cell->delegate = sharedAs<CellDelegate>();
    }
    cell->refershCell(std::any(row));
    return cell;
}

std::shared_ptr<UITableViewCell> RQPersonDynamicVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    // With no rows there is nothing for rowCell to fill, so the base class supplies the cell.
    if (arrData.empty()) return BaseTableViewController::cellForRowAtIndexPath(tableView, indexPath);
    return rowCell(tableView, rowAt(static_cast<std::size_t>(indexPath.row)));
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQPersonDynamicVC::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (arrData.empty()) return 0;
    // The height comes from a cell built and filled just to be measured, so each height query
    // costs a full refershCell, and whatever changes that layout changes the height too.
    auto cell = std::dynamic_pointer_cast<nw::posts::PersonRow>(
        rowCell(tableView, rowAt(static_cast<std::size_t>(indexPath.row))));
    return cell ? cell->cellHeight() : 0;
}

void RQPersonDynamicVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= arrData.size()) return;
    // Remembered before the push, so that coming back fetches this row again through
    // viewWillAppear.
    selectIndex = static_cast<long>(index);
    selectModel = rowAt(index);
    const bool post = nw::integerValue(selectModel.value("mainclass", Json())) == 3;
    auto detail = nw::ScreenRegistry::make(post ? "RQPerDeShowVC" : "RQPersonDetailsVC", {{"conDic", selectModel}});
    if (detail && navigationController()) navigationController()->pushViewController(detail, true);
}

// ---- CellDelegate

void RQPersonDynamicVC::controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>& cell)
{
    auto row = std::dynamic_pointer_cast<nw::posts::PersonRow>(cell);
    if (!row || arrData.empty()) return;
    // This local is a view controller and hides the member page, the page number, for the rest of
    // the method.
    auto page = nw::posts::person::commentedItemPage(row->conDic);
    if (!page || !navigationController()) return;
    // Cleared only once the push is certain; clearing it earlier would make a tap that opens
    // nothing cancel a later refresh.
    isRefresh = false;
    navigationController()->pushViewController(page, true);
}

namespace nw::posts {

void registerPersonScreens()
{
    ScreenRegistry::registerScreen(RQPersonDynamicVC::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<RQPersonDynamicVC>();
        if (arguments.is_object()) {
            if (const auto type = arguments.value("type", Json()); type.is_string()) page->type = type;
            // The id may come as text or as an integer; 57 becomes "57", since userID is a string.
            // Any other type leaves otherID empty, and with "others" the page then asks for
            // nothing.
            if (const auto other = arguments.value("otherID", Json()); other.is_string())
                page->otherID = other;
            else if (other.is_number_integer())
                page->otherID = std::to_string(other.get<std::int64_t>());
        }
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::posts
