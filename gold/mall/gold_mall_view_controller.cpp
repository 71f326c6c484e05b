/*
 * Runs the gold mall home: an outer table with the member row and the banner, whose footer holds a
 * column strip above a sideways pager with two goods tables. One controller serves all three
 * tables and tells them apart by address. Goods and banner requests run on a background queue and
 * hand their replies to the main queue, where the state changes and the tables reload. That state
 * is the two goods lists, the column on view, the banner reply, and the member with the family
 * gold. Scrolling passes between the outer table and the goods tables by switching the latter on
 * and off.
 */
#include "gold/mall/gold_mall_view_controller.hpp"

#include <cmath>
#include <optional>

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "gold/mall/gold_balance.hpp"
#include "gold/mall/older_gold_views.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kMallTitle = "金币商城";
constexpr const char* kEarnTitle = "赚金币";
constexpr const char* kMallLoading = "加载中";
constexpr const char* kOwnColumn = "个人金币兑换";
constexpr const char* kFamilyColumn = "家庭金币兑换";
constexpr const char* kForeground = "applicationWillEnterForeground";
// kMallBar is the strip at the top that the outer list leaves free, and every height below is
// reduced by it. kMallGap is the space under the member row and under the banner.
constexpr CGFloat kMallBar = 64, kMallGap = 10;
constexpr long kGoodsPageSize = 20;

// rfind with position 0 can match at the very start alone, so this is a prefix test; it is
// case-sensitive.
bool isWebAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

}  // namespace

namespace nw::gold {

// Takes one page of goods into the list and tells whether the reply was usable. A refused reply
// changes nothing, so pageIndex still names the last page held and the same page is asked for next
// time. Page 1 replaces the list, even with an empty one, while later pages are appended.
bool GoldGoodsList::apply(long page, const Json& reply)
{
    const Json* data = objectForKey(reply, "data");
    if (!data || !data->is_array() || integerValue(objectForKey(reply, "verification")) != 1) return false;
    if (page <= 1) {
        records = *data;
        pageIndex = 1;
        return true;
    }
    // An empty page counts as a good answer but does not move pageIndex. With pages 1 and 2 held
    // and page 3 empty, the next pull asks for page 3 again, so goods added meanwhile can still
    // arrive.
    if (data->empty()) return true;
    for (const Json& record : *data) records.push_back(record);
    pageIndex = page;
    return true;
}

// Sorts a banner's link into a web page, a jump inside the app, or a default target on which the
// caller does nothing. Web links are picked out first, so the jump parser sees other text only.
BannerTarget bannerTarget(const std::string& clickLink)
{
    if (clickLink.empty()) return {};
    if (clickLink.rfind("http", 0) == 0) return {BannerTarget::Web, clickLink, nullptr};
    Json jump = app::parseJump(clickLink);
    // A link that does not parse to a type in text form leads nowhere; the check also has to come
    // before get<std::string>().
    const Json* type = objectForKey(jump, "type");
    if (!type || !type->is_string()) return {};
    const auto& words = app::jumpWords();
    if (std::find(words.begin(), words.end(), type->get<std::string>()) != words.end())
        return {BannerTarget::Jump, {}, jump};
    // A word of its own: the id as a web page, when it is one.
    const std::string id = app::jumpIdText(jump);
    if (isWebAddress(id)) return {BannerTarget::Web, id, nullptr};
    return {};
}

// Decides from the outer list's offset whether the goods lists may scroll. Apart from the end
// test, the offset is measured in goods rows: it is divided by rowHeight, and the result counts as
// a row only within rowCount rows.
bool goodsListsScrollAfterOuter(CGFloat offsetY, CGFloat rowHeight, long rowCount, bool hasBanner,
                                CGFloat maxOffsetY)
{
    // The end is taken with half a point of slack for rounding. When the content is no taller than
    // the view, maxOffsetY is not positive and the row test below decides alone.
    if (maxOffsetY > 0 && offsetY >= maxOffsetY - 0.5) return true;
    std::optional<long> row;
    if (rowHeight > 0 && offsetY >= 0 && offsetY < rowHeight * static_cast<CGFloat>(rowCount))
        row = static_cast<long>(std::floor(offsetY / rowHeight));
    // Take a row height of 178 and 3 rows. With a banner, offset 100 is row 0 and gives false, 200
    // is row 1 and gives true, and 400 is row 2 and gives false. Without one, 100 gives true and
    // 200 gives false, and an offset outside the rows, such as a pull above the top, gives true.
    // An empty optional does not equal 1, so the banner case needs no check of its own.
    return hasBanner ? row == 1L : (!row || *row == 0);
}

}  // namespace nw::gold

// Both observers from initData were registered under this pointer, so one call takes them out
// together.
GoldMallViewController::~GoldMallViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void GoldMallViewController::viewDidLoad()
{
    // The base runs first; the lines below only adjust the title and the right button.
    BaseMallViewController::viewDidLoad();
    labelTitle->setText(kMallTitle);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    btnRight->setImage(nullptr, UIControlStateNormal);
    btnRight->setTitle(kEarnTitle, UIControlStateNormal);
    btnRight->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    btnRight->titleLabel()->font = UIFont::systemFontOfSize(14);
    // 20 + 44 = 64, so the button ends where the outer list begins, with 10 points left at the
    // right edge.
    btnRight->setFrame(CGRectMake(W - 70, 20, 60, 44));
    btnRight->setHidden(false);
}

// Brings the screen up to date each time it is shown. Gold and own goods are requested afresh, and
// since page 1 replaces the list, the own goods go back to their first page once the answer is
// accepted. The family goods are not asked for here.
void GoldMallViewController::viewWillAppear(bool animated)
{
    BaseMallViewController::viewWillAppear(animated);
    initDataForMoney();
    if (CheckNetwork::checkCurrentNetWorkStatus() != 0)
        refreshOwnData();
    else
        TQTool::showMessage(view());
    // Login, logout or a sign-in may have changed the member while another screen was on top. The
    // reload shows what is held now; the answers to the requests above reload again later.
    user = TQUser::sharedUser();
    tableView->reloadData();
}

// ---- BaseMallViewController

void GoldMallViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView =
        UITableView::withStyle(CGRectMake(0, kMallBar, screen.width, screen.height - kMallBar), UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    // The screen holds the table and the table holds the header, so the refresh call must hold the
    // screen weakly.
    tableView->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "refreshData", nw::weakCall(weak, &GoldMallViewController::refreshData)));
    view()->addSubview(tableView);
    // Comes last because the pager is hung onto tableView as its footer.
    makeGoodsPager();
}

void GoldMallViewController::makeGoodsPager()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // As tall as the visible part of the outer list. Scrolled to its end, that list therefore
    // shows exactly the column strip and the goods, with the member row and the banner pushed out
    // above.
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, screen.width, screen.height - kMallBar));
    columnView = UIView::make<TitleColumnView>(CGRectMake(0, 0, screen.width, TitleColumnView::kHeight));
    columnView->setColumnArray({kOwnColumn, kFamilyColumn});
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    columnView->TitleSelected = nw::weakForward(weak, &GoldMallViewController::TitleSelected);
    footer->addSubview(columnView);
    const CGFloat listHeight = screen.height - kMallBar - TitleColumnView::kHeight;
    // On a screen of 390 by 844 points this is 844 - 64 - 45 = 735 high, and the content is 780
    // wide for two pages.
    pager = UIView::make<UIScrollView>(CGRectMake(0, TitleColumnView::kHeight, screen.width, listHeight));
    pager->pagingEnabled = true;
    pager->bounces = false;
    pager->showsHorizontalScrollIndicator = false;
    pager->setContentSize(CGSizeMake(screen.width * 2, listHeight));
    pager->setDelegate(sharedAs<UIScrollViewDelegate>());
    footer->addSubview(pager);
    // The pager needs its frame by now, because makeGoodsTable takes the page size from its
    // bounds.
    ownTable = makeGoodsTable(kPersonal);
    familyTable = makeGoodsTable(kFamily);
    tableView->setTableFooterView(footer);
}

// The list number is used as the page number too, so it sets the table's x within the pager as
// well as the requests bound to its header and footer.
std::shared_ptr<UITableView> GoldMallViewController::makeGoodsTable(long list)
{
    const CGRect page = pager->bounds();
    auto table = UITableView::withStyle(
        CGRectMake(page.size.width * static_cast<CGFloat>(list), 0, page.size.width, page.size.height),
        UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->showsVerticalScrollIndicator = false;
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    // The lists take over from the outer list once it has moved (see scrollViewDidScroll).
    table->setScrollEnabled(false);
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    const bool family = list == kFamily;
    // Both calls hold the screen weakly, as the tables that keep them belong to the screen.
    // Whichever kind of header or footer is chosen below, goodsAnswered is what ends its spinning.
    const auto refresh = nw::weakCall(weak, family ? &GoldMallViewController::refreshFamilyData
                                                   : &GoldMallViewController::refreshOwnData);
    const auto more =
        nw::weakCall(weak, family ? &GoldMallViewController::loadMoreNewData : &GoldMallViewController::loadMoreData);
    if (list == kPersonal) {
        auto& provider = QJRefreshProvider::sharedInstance();
        table->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "refreshOwnData", refresh));
        table->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadMoreData", more));
    } else {
        table->setRefreshHeader(nw::RefreshStateHeader::withRefreshingBlock<nw::RefreshStateHeader>(refresh));
        table->setRefreshFooter(nw::RefreshBackStateFooter::withRefreshingBlock<nw::RefreshBackStateFooter>(more));
    }
    pager->addSubview(table);
    return table;
}

void GoldMallViewController::initData()
{
    // The own goods are left out here because viewWillAppear asks for them.
    refreshFamilyData();
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    auto& centre = NSNotificationCenter::defaultCenter();
    // The banner cell has no link to this screen, so its taps arrive as a notification carrying
    // the link and the header flag. The observer holds the screen weakly, so being registered does
    // not keep it alive.
    centre.addObserver(
        this,
        [weak](const NSNotification& note) {
            if (auto me = weak.lock()) me->goldMallScrollImageClick(note.userInfo);
        },
        ScrollImageTableViewCell::kClickNotification);
    centre.addObserver(this, nw::weakCall(weak, &GoldMallViewController::applicationWillEnterForeground), kForeground);
    strUserID = UserInfoToolHB::userLoginID();
    user = TQUser::sharedUser();
    loadBanner();
}

void GoldMallViewController::btnRightClicked()
{
    // My goods need a member, so a visitor gets the login screen instead and has to press the
    // button again after logging in.
    if (!TQUser::isLogin()) {
        auto login = nw::LoginScreen::make();
        if (login && navigationController()) navigationController()->pushViewController(login, true);
        return;
    }
    nw::app::pushJumpScreen(navigationController(), nw::ScreenRegistry::make("MyGoodsViewController"));
}

// ---- UITableViewDataSource

nw::gold::GoldGoodsList* GoldMallViewController::listOf(const UITableView& table)
{
    // Compares addresses, as the same controller answers for three tables. Null means the outer
    // table, and the data source and delegate methods below branch on that.
    if (&table == ownTable.get()) return &ownList;
    if (&table == familyTable.get()) return &familyList;
    return nullptr;
}

long GoldMallViewController::numberOfSectionsInTableView(UITableView& table) { return listOf(table) ? 1 : 2; }

long GoldMallViewController::numberOfRowsInSection(UITableView& table, long section)
{
    if (const auto* list = listOf(table)) return HHCell::rowCount(list->records.size());
    // The member row exists for a logged-in member and the banner row once there are records.
    // heightForFooterInSection repeats both conditions, so an empty section leaves no gap; change
    // them together.
    if (section == 0) return TQUser::isLogin() ? 1 : 0;
    return hasBanner() ? 1 : 0;
}

std::shared_ptr<UITableViewCell> GoldMallViewController::cellForRowAtIndexPath(UITableView& table,
                                                                               const NSIndexPath& indexPath)
{
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    if (const auto* list = listOf(table)) {
        auto cell = table.dequeueOrMakeCell<HHCell>(HHCell::kIdentifier);
        cell->dataArray(list->records, indexPath.row, list == &familyList);
        const long row = indexPath.row;
        // Set on each use, because a reused cell still carries the row it had before. The row is
        // bound here and the cell adds the tile, which makes up the two arguments of selectCell.
        cell->block = nw::weakForward(weak, &GoldMallViewController::selectCell, row);
        return cell;
    }
    if (indexPath.section == 0) {
        auto cell = table.dequeueOrMakeCell<GoldMallCell>("GoldMallCell");
        if (user) cell->refershCell(*user);
        const bool family = ISFamilyMainAcc == 1 || ISFamilyMainAcc == 2;
        // refershCell leaves the family parts alone, so their visibility is set both ways here.
        // States 1 and 2 show them, with a different badge for each, and any other value hides
        // them.
        cell->mainImageView->setHidden(!family);
        cell->mainMoneyImageView->setHidden(!family);
        cell->mainMoneyLabel->setHidden(!family);
        if (family) {
            cell->mainImageView->setImage(
                UIImage::imageNamed(ISFamilyMainAcc == 1 ? "family_zhu" : "family_chengyuan"));
            cell->mainMoneyImageView->setImage(UIImage::imageNamed("family_jinbi"));
            cell->mainMoneyLabel->setText(std::to_string(HomeGold) + "金币");
        }
        // The enabled check repeats what refershCell set on the button, so a member already signed
        // in today does not open the sign-in screen.
        cell->myBlock = [weak](const std::shared_ptr<UIButton>& button) {
            auto me = weak.lock();
            if (me && button && button->enabled()) me->openSignIn();
        };
        return cell;
    }
    auto cell = ScrollImageTableViewCell::cellWithTableView(table);
    cell->setAdReceiveDic(adReceiveDic);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> GoldMallViewController::heightForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    if (listOf(table)) return HHCell::cellHight();
    if (indexPath.section == 0) return GoldMallCell::kHeight;
    return ScrollImageTableViewCell::rowHeight();
}

std::optional<CGFloat> GoldMallViewController::heightForHeaderInSection(UITableView&, long) { return 0; }

std::shared_ptr<UIView> GoldMallViewController::viewForHeaderInSection(UITableView&, long) { return nullptr; }

std::optional<CGFloat> GoldMallViewController::heightForFooterInSection(UITableView& table, long section)
{
    if (listOf(table)) return 0;
    if (section == 0) return TQUser::isLogin() ? kMallGap : 0;
    return hasBanner() ? kMallGap : 0;
}

std::shared_ptr<UIView> GoldMallViewController::viewForFooterInSection(UITableView& table, long)
{
    if (listOf(table)) return nullptr;
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kMallGap));
    gap->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    return gap;
}

// Does no more than clear the selection; goods open through the tiles' own taps and selectCell.
void GoldMallViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
}

// ---- UIScrollViewDelegate

void GoldMallViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The outer table gets its delegate before the goods tables are made, so a scroll event may
    // come while these are still null.
    if (!ownTable || !familyTable) return;
    if (&scrollView == tableView.get()) {
        // The largest offset the outer list can reach. On a screen of 320 by 568 points, with the
        // member row and the banner, it is 80 + 10 + 160 + 10 = 260, because the footer fills the
        // visible height by itself.
        const CGFloat end = scrollView.contentSize().height - scrollView.bounds().size.height;
        // The row count comes from the own goods, whichever column is on view.
        setGoodsScrolling(nw::gold::goodsListsScrollAfterOuter(scrollView.contentOffset().y, HHCell::cellHight(),
                                                               HHCell::rowCount(ownList.records.size()), hasBanner(),
                                                               end));
    } else if (&scrollView == pager.get() || &scrollView == ownTable.get() || &scrollView == familyTable.get()) {
        setGoodsScrolling(nw::gold::goodsListsScrollAfterInner(scrollView.contentOffset().y));
    }
}

void GoldMallViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != pager.get()) return;
    const CGFloat width = pager->bounds().size.width;
    if (width <= 0) return;
    // Adding 0.5 before the cut rounds to the nearest page: on a pager 390 wide, an offset of 390
    // gives 1.5 and so page 1. Anything other than kFamily falls back to the own goods.
    const long page = static_cast<long>(pager->contentOffset().x / width + 0.5) == kFamily ? kFamily : kPersonal;
    // selectTitle marks without reporting, so TitleSelected does not run and move the pager again;
    // showColumn has to be called here.
    columnView->selectTitle(page);
    showColumn(page);
}

// Both lists switch together, so a change of column keeps the same scrolling state.
void GoldMallViewController::setGoodsScrolling(bool enabled)
{
    ownTable->setScrollEnabled(enabled);
    familyTable->setScrollEnabled(enabled);
}

// ---- the screen's own actions

bool GoldMallViewController::hasBanner() const
{
    const Json* data = nw::objectForKey(adReceiveDic, "data");
    return data && data->is_array() && !data->empty();
}

void GoldMallViewController::TitleSelected(long index)
{
    const long page = index == kFamily ? kFamily : kPersonal;
    // A move made in code does not end in scrollViewDidEndDecelerating, so showColumn is called
    // directly. The strip has marked its column already.
    pager->setContentOffset(CGPointMake(pager->bounds().size.width * static_cast<CGFloat>(page), 0));
    showColumn(page);
}

void GoldMallViewController::showColumn(long page)
{
    // column tells selectCell which kind of goods was tapped, so it has to be set on both ways of
    // changing page, tap and swipe.
    column = page;
    if (column == kPersonal) {
        refreshOwnData();
        return;
    }
    // The family list shows the goods then held, from its top; no call.
    familyTable->setContentOffset(CGPointMake(0, 0));
    familyTable->reloadData();
}

void GoldMallViewController::selectCell(long row, long tile)
{
    const Json& records = shownList().records;
    // Row 2 with tile 1 is record 5. In a list of five that is out of range and the tap is
    // dropped, as it is when the list has shrunk since the row was drawn.
    const auto index = static_cast<std::size_t>(2 * row + tile);
    if (row < 0 || index >= records.size()) return;
    const bool family = column == kFamily;
    Json arguments = {{"dataDic", records[index]}, {"ISFamilyDetail", family}, {"intShare", 1}};
    // The two keys differ in kind: "ISFamilyMainAcc" carries a yes or no, while
    // "isHomeAccountMaster" carries the state number. For own goods the family state plays no
    // part, so they are fixed at true and 0.
    arguments["ISFamilyMainAcc"] = family ? ISFamilyMainAccount : true;
    arguments["isHomeAccountMaster"] = family ? ISFamilyMainAcc : 0;
    nw::app::pushJumpScreen(navigationController(), nw::ScreenRegistry::make("GoldDetailsViewController", arguments));
}

void GoldMallViewController::goldMallScrollImageClick(const Json& userInfo)
{
    // Targets that are neither Web nor Jump fall through both branches, and the tap does nothing.
    const nw::gold::BannerTarget target =
        nw::gold::bannerTarget(nw::description(nw::objectForKey(userInfo, "clickLink")));
    if (target.kind == nw::gold::BannerTarget::Web) {
        const bool head = nw::integerValue(nw::objectForKey(userInfo, "isshowhead")) != 0;
        nw::app::pushJumpScreen(navigationController(),
                                nw::ScreenRegistry::make("RQWebView", {{"type", head}, {"OutUrl", target.address}}));
    } else if (target.kind == nw::gold::BannerTarget::Jump) {
        nw::app::pushJumpScreen(navigationController(), nw::app::shellScreenForJump(target.jump));
    }
}

void GoldMallViewController::applicationWillEnterForeground()
{
    // Asks again for the sign-in state and the gold, which may have changed while the app was
    // away. Both answers come later and reload the table themselves; the reload below draws the
    // values held now.
    qindao();
    initDataForMoney();
    tableView->reloadData();
}

void GoldMallViewController::refreshData()
{
    refreshOwnData();
    refreshFamilyData();
}

void GoldMallViewController::refreshOwnData() { requestGoods(kPersonal, 1); }
// pageIndex moves on only when apply has added goods, so after a failed page this asks for the
// same one again. With page 2 held it asks for page 3.
void GoldMallViewController::loadMoreData() { requestGoods(kPersonal, ownList.pageIndex + 1); }
void GoldMallViewController::refreshFamilyData() { requestGoods(kFamily, 1); }
void GoldMallViewController::loadMoreNewData() { requestGoods(kFamily, familyList.pageIndex + 1); }

void GoldMallViewController::requestGoods(long list, long page)
{
    // Built before the work leaves this thread, so the background block works on its own copy and
    // does not read the lists.
    const Json parameters = {{"goodtype", list == kFamily ? familyList.goodtype : ownList.goodtype},
                             {"picwidth", "0"},
                             {"picheight", "0"},
                             {"pageSize", kGoodsPageSize},
                             {"pageIndex", page}};
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    // getGoodsList hands back its reply as a return value, so it runs off the main queue to keep
    // the screen responsive. The answer goes back to the main queue, as it changes the lists and
    // the tables; it is dropped if the screen is gone.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, list, page] {
        Json reply = TQHTTPRequset::getGoodsList(parameters);
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &GoldMallViewController::goodsAnswered, list, page, std::move(reply)));
    });
}

void GoldMallViewController::goodsAnswered(long list, long page, const Json& reply)
{
    auto& goods = list == kFamily ? familyList : ownList;
    const auto& table = list == kFamily ? familyTable : ownTable;
    // Reloads happen for an accepted reply alone, but the spinners below are stopped in either
    // case, or a failed request would leave them turning.
    if (goods.apply(page, reply)) {
        tableView->reloadData();
        table->reloadData();
    }
    if (page <= 1) {
        // The outer header starts both lists' requests, and the first answer for a page 1 ends it
        // without waiting for the other.
        if (auto header = tableView->refreshHeader()) header->endRefreshing();
        if (auto header = table->refreshHeader()) header->endRefreshing();
    } else if (auto footer = table->refreshFooter()) {
        footer->endRefreshing();
    }
}

void GoldMallViewController::loadBanner()
{
    TQTool::showHud(view(), kMallLoading, true);
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak] {
        Json reply = TQHTTPRequset::getAdList({{"adtype", "jbsclbt"}});
        dispatch_async(dispatch_get_main_queue(), [weak, reply = std::move(reply)] {
            auto me = weak.lock();
            if (!me) return;
            // Hidden before the reply is judged, so that a refused one does not leave the loading
            // sign up.
            TQTool::hideHud(me->view(), true);
            if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return;
            // The whole reply is kept, because the banner cell and hasBanner both read its "data".
            // The reload then lets the banner row and its gap appear.
            me->adReceiveDic = reply;
            me->tableView->reloadData();
        });
    });
}

void GoldMallViewController::initDataForMoney()
{
    if (!TQUser::isLogin()) return;
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    nw::gold::reloadMemberGold([weak](const Json* record) {
        auto me = weak.lock();
        // Without a record the earlier family state and gold stay as they are.
        if (!me || !record) return;
        // The state number is kept beside the yes or no derived from it: the member row needs to
        // tell 1 from 2, and selectCell passes on both.
        me->ISFamilyMainAcc = static_cast<long>(nw::integerValue(nw::objectForKey(*record, "isHomeAccountMaster")));
        me->HomeGold = nw::integerValue(nw::objectForKey(*record, "HomeGold"));
        // Only the family account's master spends its gold.
        me->ISFamilyMainAccount = me->ISFamilyMainAcc == 1;
        me->user = TQUser::sharedUser();
        me->tableView->reloadData();
    });
}

// Asks the server whether the member has signed in and carries the answer to the stored member
// record, the member held here and the sign-in button.
void GoldMallViewController::qindao()
{
    if (!TQUser::isLogin()) return;
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    const std::string memberId = NSUserDefaults::standardUserDefaults().stringForKey(nw::api::kMemberIdKey);
    TQHTTPRequest::post({{"UserID", memberId}}, "get.member.signrecord", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            // On an error, a refused reply or an empty one the stored state is
                            // left untouched and nothing is redrawn.
                            if (!me || error || !TQTool::checkData(reply)) return;
                            const Json* record = nw::gold::firstDataRecord(reply);
                            if (!record) return;
                            const auto state = nw::integerValue(nw::objectForKey(*record, "state"));
                            // Other values are not written, so the stored flag keeps its last
                            // known state.
                            if (state == 0 || state == 1) {
                                // The stored record is read, changed in one field and written
                                // back, so the member's other fields survive. With nothing stored
                                // it starts from an empty object.
                                Json stored = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
                                stored["isSigned"] = state;
                                nw::api::storeMemberRecord(stored);
                            }
                            // Fetched after the store, so the reload does not work with a member
                            // taken before the new state was saved.
                            me->user = TQUser::sharedUser();
                            me->tableView->reloadData();
                        });
}

void GoldMallViewController::openSignIn()
{
    std::weak_ptr<GoldMallViewController> weak = sharedAs<GoldMallViewController>();
    // The sign-in screen gets a block to call back. It asks the server for the state instead of
    // assuming success, and the reload beside it redraws at once with what is held until the
    // answer comes.
    auto screen = nw::ScreenBlocks::make("RQSignInViewController", Json::object(), {{"block", [weak](const Json&) {
                                                                                         auto me = weak.lock();
                                                                                         if (!me) return;
                                                                                         me->qindao();
                                                                                         me->tableView->reloadData();
                                                                                     }}});
    nw::app::pushJumpScreen(navigationController(), screen);
}

namespace nw::gold {

// Must run before the mall is opened by its class name through the screen registry; it brings in
// the older gold views along with it.
void registerGoldMallScreens()
{
    registerPushedScreen<GoldMallViewController>(GoldMallViewController::kClassName);
    registerOlderGoldViews();
}

}  // namespace nw::gold
