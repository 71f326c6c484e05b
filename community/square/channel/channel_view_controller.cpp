/*
 * Shows the local channel page: a picture header with a sideways column strip, then one table with
 * sections for four slots, an ad strip and the goods, under a bar that fades in with scrolling.
 * viewDidLoad builds the views and starts four independent requests; their replies may come in any
 * order, store their part in the page's fields and reload the table, which reads just those
 * fields. A position fix or a pull changes the paging state and asks for goods again. Taps become
 * a SquareTarget in the free functions, and `open` turns that into a pushed screen.
 */
#include "community/square/channel/channel_view_controller.hpp"

#include "community/square/ad_banner_row.hpp"
#include "community/square/column_icon.hpp"
#include "community/square/square_values.hpp"
#include <algorithm>
#include <cmath>

#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kChannelRequesting = "正在请求数据";
constexpr const char* kChannelCity = "Tarnbury";
constexpr const char* kChannelCityName = "tarnbury";
constexpr const char* kChannelRed = "#E60006";
constexpr const char* kChannelLineColour = "#EEEEEE";
constexpr const char* kChannelHotColour = "#8C8C8C";
constexpr const char* kChannelGoodsRow = "GoodsCell";
constexpr const char* kChannelReadingPath = "/read/";
// The bar's height doubles as the scroll distance over which channelBarAlpha takes the bar from
// clear to opaque.
constexpr CGFloat kChannelBar = 64, kChannelSlotHeight = 64;
// Slots and their titles add the slot index to their base, so slot 2 has tag 2016 and its title
// 52, while its picture has tag 3. viewWithTag searches nested views as well, so these ranges must
// not meet inside one cell.
constexpr long kChannelColumnTag = 100, kChannelSlotTag = 2014, kChannelSlotTitleTag = 50, kChannelBannerTag = 1213;
// Links with fewer characters than this count as no link, so a tap on them opens nothing.
constexpr std::size_t kChannelShortestAddress = 4;

bool channelMode(CGFloat w, CGFloat h) { return nw::isScreenMode(w, h); }

std::shared_ptr<UIView> channelLine(CGRect frame)
{
    auto view = UIView::make<UIView>(frame);
    view->setBackgroundColor(UIColor::colorWithHexString(kChannelLineColour));
    return view;
}

const UIColor kChannelBandColour = UIColor::colorWithRed(244 / 255.0, 245 / 255.0, 246 / 255.0, 1);

// Slots run from 0 to 3; the last one takes its colour from the default branch.
UIColor channelSlotColour(long k)
{
    switch (k) {
    case 0: return UIColor::colorWithRed(239 / 255.0, 141 / 255.0, 19 / 255.0, 1);
    case 1: return UIColor::colorWithRed(69 / 255.0, 169 / 255.0, 60 / 255.0, 1);
    case 2: return UIColor::colorWithRed(220 / 255.0, 0, 117 / 255.0, 1);
    default: return UIColor::colorWithRed(56 / 255.0, 157 / 255.0, 220 / 255.0, 1);
    }
}

// The first slot's key has no number and the others count from 2: "positionname" gives
// "positionname" for slot 0, "positionname2" for slot 1 and "positionname4" for slot 3.
std::string channelSlotKey(const char* base, long k)
{
    return k == 0 ? base : std::string(base) + std::to_string(k + 1);
}

}  // namespace

namespace nw::square {

// A slot's value is either a JSON object naming a native page by its "type" or a plain address. An
// empty value has no target; whatever matches none of the known types goes unchanged to the web
// page.
std::optional<SquareTarget> channelSlotTarget(const std::string& value, const Json& channel)
{
    if (value.empty()) return std::nullopt;
    // Text that does not parse becomes a null Json, and a parsed number or array is no object
    // either. In both cases `type` and `id` stay empty and the value falls through to the last
    // return.
    const Json parsed = NSJSONSerialization::JSONObjectWithData(value).value_or(Json());
    const std::string type = parsed.is_object() ? nw::square::recordText(parsed, "type") : std::string();
    const std::string id = parsed.is_object() ? nw::square::recordText(parsed, "id") : std::string();
    // The last member, false, becomes hidesBottomBarWhenPushed in `open`, so the tab bar stays on
    // screen. Targets that leave it out take the default of SquareTarget.
    if (type == "goodsdetail") return SquareTarget{"GoodsDetailViewController", {{"dataDic", parsed}}, false};
    if (type == "shopdetail")
        return SquareTarget{"SellerDetailViewController", {{"goodID", id}, {"strType", "1"}}, false};
    // Besides the id, the goods list gets the whole channel record, which is why the caller has to
    // pass `channel` in.
    if (type == "goodslist")
        return SquareTarget{"GoodsListViewController", {{"place", id}, {"dataDic", channel}, {"strType", "1"}}, false};
    if (type == "shoplist")
        return SquareTarget{"SellerListViewController", {{"dataDic", {{"mobilecolumnid", id}}}}, false};
    if (type == "newsdetail") return SquareTarget{"NVRNewsDetailViewController", {{"dataDictionary", parsed}}};
    return SquareTarget{"WebViewController", {{"URL", value}}};
}

// An ad keeps its target in "url", again as a JSON object or an address, but the rules are
// narrower than for a slot: two native types are known, and there is a least length for addresses.
std::optional<SquareTarget> channelAdTarget(const Json& ad)
{
    const std::string url = nw::square::recordText(ad, "url");
    const Json parsed = NSJSONSerialization::JSONObjectWithData(url).value_or(Json());
    if (parsed.is_object()) {
        const std::string type = nw::square::recordText(parsed, "type");
        if (type == "goodsdetail") return SquareTarget{"GoodsDetailViewController", {{"dataDic", parsed}}, false};
        if (type == "shopdetail") return SquareTarget{"SellerDetailViewController", {{"dataDic", parsed}}, false};
        // An object of another type opens nothing. Without this return its JSON text would go on
        // to the address branch below and be opened as a URL.
        return std::nullopt;
    }
    if (length(url) < kChannelShortestAddress) return std::nullopt;
    return SquareTarget{"KWAdViewController", {{"URL", url}}};
}

// Columns not marked as an outside link open the native channel page with their record. Marked
// ones need a usable "outlink" and open either the book page or the general web page.
std::optional<SquareTarget> channelColumnTarget(const Json& column)
{
    if (integerValue(objectForKey(column, "isoutlink")) != 1)
        return SquareTarget{"TQChannelDetailController",
                            {{"dataDic", column}, {"typeStr", nw::square::recordText(column, "modeltype")}},
                            false};
    const std::string link = nw::square::recordText(column, "outlink");
    if (length(link) < kChannelShortestAddress) return std::nullopt;
    // The member token is added for the app's own hosts alone, so that links to other sites do not
    // carry it.
    const std::string address = api::isOwnHost(link) ? addressWithMemberToken(link) : link;
    // The comparison uses the link as the server sent it. `address` may already have the token in
    // it and would then no longer equal the reading page's address.
    if (link == api::mobileSiteRoot() + kChannelReadingPath)
        return SquareTarget{"HHBookViewController", {{"strUrl", address}}};
    return SquareTarget{"WebViewController", {{"URL", address}}};
}

// Coordinates travel as text with six decimals, so a latitude of 31.25 is sent as "31.250000". The
// page index goes as a number and counts from 1, the value set by viewDidLoad and by a refresh.
Json channelGoodsParameters(double latitude, double longitude, long pageIndex)
{
    return {{"pageSize", 10},    {"lng", format("%.6f", longitude)}, {"lat", format("%.6f", latitude)},
            {"place", "5"},      {"pageIndex", pageIndex},           {"picwidth", "160"},
            {"picheight", "120"}};
}

// Turns the table's offset into the bar's opacity: 0 gives 0, 16 gives 0.25, 32 gives 0.5, and 64
// or more gives 1. A negative offset, the table pulled down past its top, gives no value, which
// the caller takes as "hide the bar".
std::optional<CGFloat> channelBarAlpha(CGFloat offset)
{
    if (offset < 0) return std::nullopt;
    return std::min<CGFloat>(offset / kChannelBar, 1);
}

}  // namespace nw::square

// ---- UIViewController

void ChannelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    pageIndex = 1;
    // Both lists need their four entries before the table asks for cells: fillSlots indexes them
    // from 0 to 3 without a check, and the server's texts come later.
    slotTitles.assign(4, std::string());
    slotPictures.assign(4, std::string());
    startDingWei();
    initMainUI();
    // The bar is added after the table, because later subviews lie in front; the other way round
    // the table would cover it.
    setUpNavBar();
    // The requests start once the views exist, since the replies write into the header picture and
    // hang the column strip in the header.
    postDataFromServer();
    // A key that was never set reads as false, so a second manager runs then too. Both managers
    // report to didUpdateLocations, and the goods are asked for again for each of them that gets a
    // fix.
    if (!NSUserDefaults::standardUserDefaults().boolForKey("dingwei")) {
        secondManager = CLLocationManager::make();
        secondManager->requestWhenInUseAuthorization();
        secondManager->delegate = sharedAs<ChannelViewController>();
        secondManager->startUpdatingLocation();
        if (CLLocationManager::locationServicesEnabled()) {
            secondManager->desiredAccuracy = kCLLocationAccuracyBest;
            secondManager->distanceFilter = 1000;
            secondManager->startUpdatingLocation();
        }
    }
}

void ChannelViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void ChannelViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    // Leaving the page clears the HUD and the refresh sign at once, but cancels no request: a late
    // reply still fills the fields if the page is alive.
    TQTool::hideHud(view(), true);
    if (tableView) tableView->setPullTableIsRefreshing(false);
}

// With location services off no manager is made here, and the goods request goes out with the
// coordinates the page already holds.
void ChannelViewController::startDingWei()
{
    if (!CLLocationManager::locationServicesEnabled()) return;
    firstManager = CLLocationManager::make();
    firstManager->desiredAccuracy = kCLLocationAccuracyBest;
    firstManager->distanceFilter = 10;
    // The delegate is set before updates start, so that the first fix has somewhere to go. The
    // manager sits in a field because it has to outlive this call to deliver anything.
    firstManager->delegate = sharedAs<ChannelViewController>();
    firstManager->requestWhenInUseAuthorization();
    firstManager->startUpdatingLocation();
}

void ChannelViewController::initMainUI()
{
    // Extra table height by screen mode: 10 for the two 640-wide modes, 20 for 750 by 1334 and 30
    // for the rest. It gives back part of the scaled 60 points taken off the view's height below.
    const CGFloat a = channelMode(640, 960) || channelMode(640, 1136) ? 10 : channelMode(750, 1334) ? 20 : 30;
    tableView = UITableView::withStyle<PullTableView>(
        CGRect{0, 0, nw::square::screenW(), view()->bounds().size.height - nw::square::widthScaled(60) + a},
        UITableViewStylePlain);
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(sharedAs<ChannelViewController>());
    tableView->setDelegate(sharedAs<ChannelViewController>());
    tableView->setPullDelegate(sharedAs<ChannelViewController>());

    headView = UIView::make<UIScrollView>(CGRect{0, 0, nw::square::screenW(), nw::square::screenH() / 2});
    headView->setBackgroundColor(UIColor::clearColor());
    headImageView = UIView::make<UIImageView>(CGRect{0, 0, nw::square::screenW(), nw::square::screenH() / 2});
    headImageView->setImage(UIImage::imageNamed("fx_bg01"));
    headView->addSubview(headImageView);
    // This strip covers the last 10 points of the header as a divider above the first section: on
    // a screen 568 high the header is 284 high and the strip starts at 274.
    auto bottom = UIView::make<UIView>(CGRect{0, nw::square::screenH() / 2 - 10, nw::square::screenW(), 10});
    bottom->setBackgroundColor(UIColor::colorWithHexString(kChannelLineColour));
    headView->addSubview(bottom);

    const bool narrow = channelMode(640, 960) || channelMode(640, 1136), middle = channelMode(750, 1334);
    // The city's name is wider than the picture's two characters were: the label keeps its centre.
    auto city = UIView::make<UILabel>(CGRect{nw::square::screenW() / 2 - 90, nw::square::screenH() / 4 - 25, 180, 30});
    city->setText(kChannelCity);
    city->textColor = UIColor::whiteColor();
    city->textAlignment = NSTextAlignmentCenter;
    city->font = UIFont::systemFontOfSize(narrow ? 26 : middle ? 28 : 30);
    headView->addSubview(city);
    auto cityName = UIView::make<UILabel>(
        narrow   ? CGRect{nw::square::screenW() / 2 - 30, nw::square::screenH() / 4, 90, 20}
        : middle ? CGRect{nw::square::screenW() / 2 - 35, nw::square::screenH() / 4, 90, 20}
                 : CGRect{nw::square::screenW() / 2 - 35, nw::square::screenH() / 4 - 5, 120, 40});
    cityName->setText(kChannelCityName);
    cityName->textColor = UIColor::whiteColor();
    cityName->font = UIFont::systemFontOfSize(narrow ? 12 : 14);
    headView->addSubview(cityName);
    tableView->setTableHeaderView(headView);
    view()->addSubview(tableView);
    tableView->setPullLastRefreshDate(NSDate::date());
    // The page opens with the refresh sign on. The call that ends it is in getImages, which
    // viewDidLoad reaches through postDataFromServer.
    tableView->setPullTableIsRefreshing(true);
}

void ChannelViewController::setUpNavBar()
{
    navBarView = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), kChannelBar});
    // The bar starts fully clear so that the header picture shows through; scrollViewDidScroll
    // gives it its red.
    navBarView->setBackgroundColor(UIColor::colorWithHexString(kChannelRed).colorWithAlphaComponent(0));
    auto title = UIView::make<UILabel>(CGRect{20, 30, 60, 20});
    title->setText(kTitle);
    title->textColor = UIColor::whiteColor();
    title->font = UIFont::systemFontOfSize(18);
    navBarView->addSubview(title);
    const CGRect box =
        channelMode(640, 960)    ? CGRect{(nw::square::screenW() - 180) / 2, 27, nw::square::widthScaled(240), 25}
        : channelMode(640, 1136) ? CGRect{(nw::square::screenW() - 180) / 2, 27, nw::square::widthScaled(240), 30}
                                 : CGRect{(nw::square::screenW() - 180) / 2 - nw::square::widthScaled(30), 27,
                                          nw::square::widthScaled(240), 30};
    searchImgNew = UIView::make<UIView>(box);
    searchImgNew->layer()->cornerRadius = 15;
    searchImgNew->setBackgroundColor(UIColor::whiteColor().colorWithAlphaComponent(0.8));
    // The buttons hold their handlers and the page holds the buttons, so a strong pointer here
    // would be a cycle that keeps the page from being freed.
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    auto searchBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    searchBtn->setFrame(CGRect{5, 5, 20, 20});
    searchBtn->setImage(UIImage::imageNamed("search"), UIControlStateNormal);
    searchBtn->addTarget(nullptr, "search:", nw::weakCall(weak, &ChannelViewController::search),
                         UIControlEventTouchUpInside);
    searchImgNew->addSubview(searchBtn);
    // The hint is a button made to look like a field's placeholder: it starts at 30, just right of
    // the picture that ends at 25, runs to the box's edge and opens the same search screen.
    auto hint = UIButton::buttonWithType(UIButtonTypeCustom);
    hint->setFrame(CGRect{30, 5, box.size.width - 30, 20});
    hint->setTitle(kSearchHint, UIControlStateNormal);
    hint->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    hint->titleLabel()->font = UIFont::systemFontOfSize(14);
    hint->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    hint->addTarget(nullptr, "search:", nw::weakCall(weak, &ChannelViewController::search),
                    UIControlEventTouchUpInside);
    searchImgNew->addSubview(hint);
    navBarView->addSubview(searchImgNew);
    view()->addSubview(navBarView);
}

// ---- the calls

void ChannelViewController::postDataFromServer()
{
    TQTool::showHud(view(), kChannelRequesting, true);
    // The four calls do not wait for one another, so no reply handler may count on another's data
    // being there.
    getNextColumnList();
    getMerchantList();
    getImages();
    getColumList();
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    // The hide is queued here and not in a reply handler, so the HUD's end does not depend on the
    // replies. The weak pointer covers a page that is gone by the time the block runs.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock()) TQTool::hideHud(self->view(), true);
    });
}

void ChannelViewController::getNextColumnList()
{
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    TQHTTPRequest::post({{"mobilecolumnid", 2}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>&) {
                            auto self = weak.lock();
                            if (!self) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            // A failed call, or a reply whose "data" is missing or no list, leaves
                            // an empty array here, so the code below can rely on an array.
                            self->columns = data && data->is_array() ? *data : Json::array();
                            // creatScrollView adds a new strip to the header on each call, so the
                            // flag lets it run once; without it a refresh would lay a second strip
                            // over the first. After that, a refresh replaces `columns` but not the
                            // strip on screen.
                            if (!self->columns.empty() && !self->stripBuilt_) {
                                // The strip waits for a reply that comes while a network is up.
                                if (CheckNetwork::checkCurrentNetWorkStatus() != 0) {
                                    self->creatScrollView(self->columns);
                                    self->stripBuilt_ = true;
                                } else {
                                    TQTool::showMessage(self->view());
                                }
                            }
                            if (self->tableView) self->tableView->reloadData();
                        });
}

void ChannelViewController::getMerchantList()
{
    // The flag is copied when the request is made, because a refresh or a fix may change it before
    // the reply comes. The reply then appends or replaces according to what was asked.
    const bool more = moreDataFlag;
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    TQHTTPRequest::post(nw::square::channelGoodsParameters(latitude, longitude, pageIndex), "get.goods.list", "Method",
                        [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // reply["data"] is read further down only once this check has passed.
                            // A failed request leaves the goods on screen as they were.
                            if (error || !TQTool::checkData(reply)) {
                                TQTool::showMessage(self->view());
                                // The page that failed is asked for again on the next pull up.
                                if (more && self->pageIndex > 1) --self->pageIndex;
                                return;
                            }
                            if (more) {
                                // A further page goes behind the rows already there; a first page,
                                // in the other branch, replaces the whole list.
                                for (const auto& record : reply["data"]) self->goods.push_back(record);
                            } else {
                                self->goods = reply["data"];
                            }
                            if (self->tableView) self->tableView->reloadData();
                        });
}

void ChannelViewController::getImages()
{
    // Ads are asked for while there are none. Once loaded they stay through later refreshes, and
    // an empty or failed answer means the next refresh tries again.
    if (ads.empty()) {
        std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
        TQHTTPRequest::post({{"adtype", "appfaxianad"}}, "get.ad.list", "Method",
                            [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                auto self = weak.lock();
                                if (!self) return;
                                const Json* data = nw::objectForKey(reply, "data");
                                self->ads = !error && data && data->is_array() ? *data : Json::array();
                                if (self->tableView) self->tableView->reloadData();
                                if (error) TQTool::showMessage(self->view());
                            });
    }
    // From here on the code runs whether or not ads were asked for, because a refresh counts on
    // this method to end the HUD and the refresh sign. Moved inside the branch above, the sign
    // would stay on whenever ads are already loaded.
    TQTool::hideHud(view(), true);
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (self && self->tableView) self->tableView->setPullTableIsRefreshing(false);
    });
}

void ChannelViewController::getColumList()
{
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    TQHTTPRequest::post({{"mobilecolumnid", "0"}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The page's channel is the second record of the reply, so a list with
                            // fewer than two records is passed over, and the channel from an
                            // earlier reply, if there is one, stays.
                            if (!error && TQTool::checkData(reply) && reply["data"].size() >= 2) {
                                const Json channel = reply["data"][1];
                                // Setting this opens up the slots: until then their row has height
                                // 0 and selectType ignores taps.
                                self->columtDict = channel;
                                for (long k = 0; k < 4; ++k) {
                                    // Titles and picture addresses are copied out by slot, so that
                                    // fillSlots needs no lookup in the record; the tap targets are
                                    // still read from `columtDict` when a slot is tapped.
                                    self->slotTitles[static_cast<std::size_t>(k)] =
                                        nw::square::recordText(channel, channelSlotKey("positionname", k).c_str());
                                    self->slotPictures[static_cast<std::size_t>(k)] =
                                        nw::square::recordText(channel, channelSlotKey("positionicon", k).c_str());
                                }
                                if (nw::news::legacy::isNoPictureMode())
                                    self->headImageView->setImage(UIImage::imageNamed("fx_bg01"));
                                else
                                    nw::showWebPicture(self->headImageView, nw::square::recordText(channel, "navlogo"),
                                                       "fx_bg01");
                            }
                            if (self->tableView) self->tableView->reloadData();
                        });
}

// ---- the column strip

void ChannelViewController::creatScrollView(const Json& records)
{
    const std::size_t n = records.size();
    // Four columns fill one page: 4 records need one page, 5 need two and 9 need three. The count
    // stops at three pages, which is room for twelve columns.
    const long pages = n <= 4 ? 1 : n <= 8 ? 2 : 3;
    headScrollView = UIView::make<UIScrollView>(CGRect{0, nw::square::screenH() / 4 + nw::square::heightScaled(20),
                                                       nw::square::screenW(), nw::square::heightScaled(100)});
    headScrollView->pagingEnabled = true;
    headScrollView->showsHorizontalScrollIndicator = false;
    headScrollView->setContentSize(
        CGSize{nw::square::screenW() * static_cast<CGFloat>(pages), nw::square::heightScaled(100)});
    auto holder = UIView::make<UIImageView>(
        CGRect{0, 0, nw::square::screenW() * static_cast<CGFloat>(pages), nw::square::heightScaled(150)});
    // Image views ignore touches by default, and touches on their subviews with them; without this
    // line the column icons could not be tapped.
    holder->userInteractionEnabled = true;
    headScrollView->addSubview(holder);
    // The rounded-down quarter is used for widths and centring, while the columns' left edges use
    // the exact quarter. At a width of 375, q is 93 and the columns start 93.75 apart.
    const CGFloat q = std::trunc(nw::square::screenW() / 4);
    const bool noPictures = nw::news::legacy::isNoPictureMode();
    // Offsets grow with the screen's height against 568 points: 568 gives 1 and 736 about 1.3.
    // Screens of 480 or less keep 1 and are not shrunk.
    const CGFloat scale = nw::square::screenH() > 480 ? nw::square::screenH() / 568 : 1;
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    for (std::size_t k = 0; k < n; ++k) {
        const Json column = records[k];
        const CGFloat x = nw::square::screenW() / 4 * static_cast<CGFloat>(k);
        // The icon is centred by eye in its quarter. On a 320 by 568 screen in the 640 by 1136
        // mode, q is 80 and the scale 1, so it starts (40 - 21) * 1 = 19 points in.
        CGRect iconFrame{x + (channelMode(640, 1136) ? q / 2 - 21 : q / 2 - 26) * scale, nw::square::heightScaled(40),
                         nw::square::heightScaled(40), nw::square::heightScaled(40)};
        if (channelMode(640, 960)) iconFrame = CGRect{x + q / 2 - 21, 30, 34, 34};
        // Half the width as corner radius makes the icon round. The tap handler holds its own copy
        // of the column, because `records` is a reference that need not outlive this call.
        holder->addSubview(nw::square::columnIcon(
            column, iconFrame, iconFrame.size.width / 2, kChannelColumnTag + static_cast<long>(k), noPictures,
            [weak, column] {
                if (auto self = weak.lock()) self->open(nw::square::channelColumnTarget(column));
            }));
        // The name's vertical place is derived from the quarter's width: with q at 80 it starts at
        // 80, and the modes below shift it by a few points.
        CGPoint at{x, q};
        if (channelMode(640, 960))
            at = CGPoint{x - 2, q - 10};
        else if (nw::isLargePhoneScreen())
            at = CGPoint{x + 5, q + 10};
        else if (channelMode(750, 1334))
            at = CGPoint{x, q + 5};
        auto name = UIView::make<UILabel>(CGRect{at.x, at.y, q, 17});
        name->setText(nw::square::recordText(column, "mobilecolumnname"));
        name->textColor = UIColor::whiteColor();
        name->textAlignment = NSTextAlignmentCenter;
        name->font = UIFont::systemFontOfSize(14);
        holder->addSubview(name);
    }
    // The strip hangs in the table's header, so it scrolls away with it. initMainUI must have made
    // `headView` before this runs.
    headView->addSubview(headScrollView);
}

// ---- UITableViewDataSource

long ChannelViewController::numberOfSectionsInTableView(UITableView&) { return kSections; }

// The slots and the ads keep one row each even with nothing to show; heightForRowAtIndexPath then
// makes that row 0 high. The goods have one row per record.
long ChannelViewController::numberOfRowsInSection(UITableView&, long section)
{
    return section == kGoods ? static_cast<long>(goods.size()) : 1;
}

std::shared_ptr<UITableViewCell> ChannelViewController::cellForRowAtIndexPath(UITableView& table,
                                                                              const NSIndexPath& indexPath)
{
    if (indexPath.section == kSlots) {
        auto cell = table.dequeueReusableCellWithIdentifier("cell2");
        if (!cell) {
            cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cell2");
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            // Subviews are added just when the cell is new and filled on each pass, so a reused
            // cell does not gather a second set of slots.
            addSubviewsOnCell(cell);
        }
        fillSlots(cell);
        return cell;
    }
    if (indexPath.section == kAds) {
        // The same formula stands in heightForRowAtIndexPath, and the two must change together or
        // the strip no longer fits its row. At 320 by 568 it gives 80.
        const CGFloat height =
            nw::square::screenW() / 4 * (nw::square::screenH() > 480 ? nw::square::screenH() / 568 : 1);
        return nw::square::adBannerRow(table, "cell", kChannelBannerTag, height,
                                       sharedAs<TQShowNewsImageViewDelegate>(), ads);
    }
    // The lookup gives null for a row past the end of the list; the row is then built from an
    // empty object instead of reading through that null.
    const Json* record = nw::objectAtIndex(goods, static_cast<std::size_t>(indexPath.row));
    return nw::RowRegistry::row(
        kChannelGoodsRow, table,
        nw::RowRequest{"cell1", record ? *record : Json::object(), {{"fill", "refershCell1"}}, {}});
}

void ChannelViewController::addSubviewsOnCell(const std::shared_ptr<UITableViewCell>& cell)
{
    const bool large = nw::isLargePhoneScreen();
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    for (long k = 0; k < 4; ++k) {
        // The slots form two rows of two: k % 2 is the column and k / 2 the row, so slot 1 is at
        // the top right and slot 2 at the bottom left.
        const CGFloat c = static_cast<CGFloat>(k % 2), r = static_cast<CGFloat>(k / 2);
        auto slot = UIView::make<UIControl>(
            CGRect{c * nw::square::screenW() / 2, r * nw::square::widthScaled(kChannelSlotHeight),
                   nw::square::screenW() / 2, kChannelSlotHeight + nw::square::heightScaled(10)});
        slot->setBackgroundColor(UIColor::clearColor());
        slot->tag = kChannelSlotTag + k;
        // The slot's index is bound into the handler, so selectType learns from its argument, not
        // from the tag, which slot was tapped.
        slot->addTarget(nullptr, "selectType:", nw::weakCall(weak, &ChannelViewController::selectType, k),
                        UIControlEventTouchUpInside);
        auto picture = UIView::make<UIImageView>(
            CGRect{0, 0, nw::square::screenW() / 2, kChannelSlotHeight + nw::square::heightScaled(large ? 15 : 10)});
        // Counting from 1 avoids tag 0, which views have by default and which would make the
        // lookup in fillSlots ambiguous.
        picture->tag = k + 1;
        // The tap has to reach the slot control around the picture, so the picture takes no
        // touches itself.
        picture->userInteractionEnabled = false;
        slot->addSubview(picture);
        auto title = UIView::make<UILabel>(CGRect{nw::square::widthScaled(25), nw::square::heightScaled(25), 80, 20});
        title->font = UIFont::systemFontOfSize(large ? 18 : 16);
        title->setBackgroundColor(UIColor::clearColor());
        title->tag = kChannelSlotTitleTag + k;
        title->textColor = channelSlotColour(k);
        slot->addSubview(title);
        cell->contentView()->addSubview(slot);
    }
    // The dividers are added after the slots so that they lie on top of the slot pictures: one
    // between the two rows, one down the middle across both.
    cell->contentView()->addSubview(
        channelLine(CGRect{0, nw::square::widthScaled(kChannelSlotHeight), nw::square::screenW(), 1}));
    cell->contentView()->addSubview(channelLine(CGRect{nw::square::screenW() / 2, 0, 1, nw::square::widthScaled(128)}));
}

// Runs each time the slots' row is asked for and finds the views by the tags that
// addSubviewsOnCell set. Before the channel reply the titles are empty texts.
void ChannelViewController::fillSlots(const std::shared_ptr<UITableViewCell>& cell)
{
    const bool noPictures = nw::news::legacy::isNoPictureMode();
    for (long k = 0; k < 4; ++k) {
        auto slot = cell->contentView()->viewWithTag(kChannelSlotTag + k);
        if (!slot) continue;
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(slot->viewWithTag(k + 1))) {
            if (noPictures)
                picture->setImage(UIImage::imageNamed("kw"));
            else
                nw::showWebPicture(picture, slotPictures[static_cast<std::size_t>(k)], "kw");
        }
        if (auto title = std::dynamic_pointer_cast<UILabel>(slot->viewWithTag(kChannelSlotTitleTag + k)))
            title->setText(slotTitles[static_cast<std::size_t>(k)]);
    }
}

// ---- UITableViewDelegate

std::optional<CGFloat> ChannelViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Without a channel record the row has no height, which is how the slots stay out of sight
    // until getColumList succeeds. The 128 is two slot rows of 64.
    if (indexPath.section == kSlots) return columtDict ? nw::square::heightScaled(128) : 0;
    if (indexPath.section == kAds)
        return ads.empty()
                   ? 0
                   : nw::square::screenW() / 4 * (nw::square::screenH() > 480 ? nw::square::screenH() / 568 : 1);
    // Goods rows grow with the screen: 80 at heights of 480 or less, 60 + 20 = 80 at 568, and
    // about 90.5 at 667.
    return nw::square::screenH() <= 480 ? 80 : 60 * nw::square::screenH() / 568 + 20;
}

// These conditions mirror those in viewForHeaderInSection: a section that gets no view there must
// get height 0 here, or an empty gap would show. The goods header is there even with no goods.
std::optional<CGFloat> ChannelViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == kSlots) return columtDict && !columtDict->empty() ? nw::square::heightScaled(10) : 0;
    if (section == kAds) return ads.empty() ? 0 : nw::square::heightScaled(10);
    return nw::square::heightScaled(40);
}

// The grey gap above a section, with a thin line at its top and another near its foot. The lower
// line's place is fixed at a scaled 9, which fits the scaled 10 both callers pass.
std::shared_ptr<UIView> ChannelViewController::band(CGFloat height)
{
    auto view = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), height});
    view->setBackgroundColor(kChannelBandColour);
    view->addSubview(channelLine(CGRect{0, 0, nw::square::screenW(), 0.5}));
    view->addSubview(channelLine(CGRect{0, nw::square::heightScaled(9), nw::square::screenW(), 0.5}));
    return view;
}

std::shared_ptr<UIView> ChannelViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == kSlots) return columtDict && !columtDict->empty() ? band(nw::square::heightScaled(10)) : nullptr;
    if (section == kAds) return ads.empty() ? nullptr : band(nw::square::heightScaled(10));
    auto header = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), nw::square::heightScaled(40)});
    header->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(channelLine(CGRect{0, 0, nw::square::screenW(), 1}));
    header->addSubview(channelLine(CGRect{0, nw::square::heightScaled(10), nw::square::screenW(), 0.5}));
    header->addSubview(channelLine(CGRect{0, nw::square::heightScaled(40), nw::square::screenW(), 0.5}));
    // The goods header carries its own grey gap in its top 10 scaled points, so the heading below
    // it starts at 15 and ends at 35 of the 40.
    auto top = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), nw::square::heightScaled(10)});
    top->setBackgroundColor(kChannelBandColour);
    header->addSubview(top);
    auto hot = UIView::make<UILabel>(CGRect{nw::square::heightScaled(5), nw::square::heightScaled(15),
                                            nw::square::heightScaled(100), nw::square::heightScaled(20)});
    hot->setText(kHot);
    hot->textColor = UIColor::colorWithHexString(kChannelHotColour);
    hot->font = UIFont::systemFontOfSize(15);
    header->addSubview(hot);
    return header;
}

void ChannelViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // The slots are controls and the ad strip reports to its delegate, so their taps arrive in
    // selectType and tapDictionary and are ignored here.
    if (indexPath.section != kGoods) return;
    table.deselectRowAtIndexPath(indexPath, true);
    const Json* record = nw::objectAtIndex(goods, static_cast<std::size_t>(indexPath.row));
    if (record) open(nw::square::SquareTarget{"GoodsDetailViewController", {{"dataDic", *record}}, false});
}

void ChannelViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // `navBarView` is still unset while initMainUI sets up the table, so a scroll report at that
    // time is dropped.
    if (!tableView || &scrollView != tableView.get() || !navBarView) return;
    const CGFloat y = scrollView.contentOffset().y;
    const auto alpha = nw::square::channelBarAlpha(y);
    // No opacity value means the table is pulled down past its top; the bar is hidden then so that
    // it does not lie over the refresh area.
    navBarView->setHidden(!alpha);
    searchImgNew->setHidden(!alpha);
    if (!alpha) return;
    navBarView->setBackgroundColor(UIColor::colorWithHexString(kChannelRed).colorWithAlphaComponent(*alpha));
    // At rest the box is mostly opaque white. The dark red used while scrolling shares the bar's
    // opacity, which is 0 at the top and would leave the box invisible there.
    if (y == 0)
        searchImgNew->setBackgroundColor(UIColor::whiteColor().colorWithAlphaComponent(0.8));
    else
        searchImgNew->setBackgroundColor(UIColor::colorWithRed(124 / 255.0, 0, 17 / 255.0, *alpha));
}

// ---- PullTableViewDelegate

void ChannelViewController::pullTableViewDidTriggerRefresh(PullTableView&)
{
    // Both fields are reset before the calls go out, because getMerchantList reads them as it
    // builds its request; a flag left on would append the first page to the old goods.
    pageIndex = 1;
    moreDataFlag = false;
    postDataFromServer();
}

void ChannelViewController::pullTableViewDidTriggerLoadMore(PullTableView&)
{
    // The page moves on before the request; getMerchantList takes the step back if that request
    // fails.
    ++pageIndex;
    moreDataFlag = true;
    getMerchantList();
    std::weak_ptr<ChannelViewController> weak = sharedAs<ChannelViewController>();
    // The loading sign is ended from the main queue without waiting for the goods, which appear
    // when their reply reloads the table.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (self && self->tableView) self->tableView->setPullTableIsLoadingMore(false);
    });
}

// ---- CLLocationManagerDelegate

bool ChannelViewController::didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
{
    if (locations.empty()) return true;
    // Core Location puts the newest position last in the list.
    latitude = locations.back().coordinate.latitude;
    longitude = locations.back().coordinate.longitude;
    // A fix asks for the goods near it from the first page.
    pageIndex = 1;
    // With the flag off the reply replaces the goods, since those fetched for another position do
    // not belong in the same list.
    moreDataFlag = false;
    getMerchantList();
    // One fix is enough, so the manager that delivered it stops; if the second manager is running,
    // it goes on until its own fix.
    manager.stopUpdatingLocation();
    return true;
}

void ChannelViewController::didFailWithError(CLLocationManager&, const CLError&)
{
    // Coordinates and goods stay as they are; the list asked for in viewDidLoad does not depend on
    // a fix.
    NSLog("The local channel page got no position");
}

// ---- TQShowNewsImageViewDelegate

void ChannelViewController::tapDictionary(UIView&, const Json& item) { open(nw::square::channelAdTarget(item)); }

// ---- the page's own actions

void ChannelViewController::selectType(long slot)
{
    // There is no target to read before the channel record has come. After that the slot picks its
    // key, for example "positionurl2" for slot 1.
    if (!columtDict) return;
    open(nw::square::channelSlotTarget(nw::square::recordText(*columtDict, channelSlotKey("positionurl", slot).c_str()),
                                       *columtDict));
}

void ChannelViewController::search() { open(nw::square::SquareTarget{"SearchViewController1", {{"mytype", 1}}}); }

// The way out of this page for slots, columns, ads, goods and search. It does nothing without a
// target, such as for a link that is too short, without a navigation controller, or when the
// registry returns no screen.
void ChannelViewController::open(const std::optional<nw::square::SquareTarget>& target)
{
    auto navigation = navigationController();
    if (!target || !navigation) return;
    auto screen = nw::ScreenRegistry::make(target->className, target->arguments);
    if (!screen) return;
    // UIKit reads this flag during the push, so it has to be set before the next line.
    screen->hidesBottomBarWhenPushed = target->tabBarHidden;
    navigation->pushViewController(screen, true);
}

namespace nw::square {

// Has to run before the registry is asked for this page by name. The page takes no arguments, so
// the maker ignores the Json it is given.
void registerChannelScreen()
{
    ScreenRegistry::registerScreen(ChannelViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<ChannelViewController>());
    });
}

}  // namespace nw::square
