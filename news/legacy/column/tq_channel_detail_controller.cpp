/*
 * Runs the detail page of one news column. registerColumnPage makes the screen by name and hands
 * it dataDic and typeStr; viewDidLoad then builds the bar and strip, asks for the position and
 * sends three requests. Their replies fill subColumns, goodsList and newsList, which the table
 * shows as a tile grid, a slot row, a news block and a list of goods. The table itself is created
 * by the first good goods reply, so the other replies may arrive before it exists. isCompact picks
 * between two layouts throughout, and taps leave the page through push.
 */
#include "news/legacy/column/tq_channel_detail_controller.hpp"

#include <cstdio>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/cells/three_news_cell.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

using nw::description;
using nw::integerValue;
using nw::objectAtIndex;
using nw::objectForKey;
using nw::news::screenHeight;
using nw::news::screenWidth;

constexpr const char* kColumnPageBackground = "#F4F4F4";
constexpr const char* kColumnPageLine = "#EEEEEE";
constexpr const char* kColumnPageGridLine = "#E4E4E4";
constexpr const char* kColumnPageFooter = "#F7F7F7";
constexpr const char* kColumnPageHot = "热门推荐";
constexpr const char* kColumnPageLoading = "正在请求数据";
constexpr CGFloat kColumnPageBar = 64;
constexpr CGFloat kColumnPageStrip = 36;
// Height of the footer bands between sections; viewForFooterInSection draws its lower line at 11,
// the last point inside it.
constexpr CGFloat kColumnPageBand = 12;
// Strip buttons carry the tags 1314 to 1317, and channelDetail subtracts this base to get the
// button's position back.
constexpr long kColumnPageStripTag = 1314;
constexpr long kColumnPageTileTag = 100;
// Tile limits of the two layouts: two rows of three when compact, two rows of four otherwise. When
// there are more sub-columns than this, the last tile stands for the whole list.
constexpr std::size_t kColumnPageCompactTiles = 6;
constexpr std::size_t kColumnPageStandardTiles = 8;

// Layout numbers are written for a 320 by 568 screen and multiplied by these two factors. On a
// tall screen 667 points high Fh is 667 / 568, about 1.174, so a 62 point row becomes about 72.8.
// On other screens both factors stay 1.
CGFloat columnPageFh() { return nw::news::isTallScreen() ? screenHeight() / 568 : 1; }
CGFloat columnPageFw() { return nw::news::isTallScreen() ? screenWidth() / 320 : 1; }

using nw::news::recordText;

// A reply counts as good only when there was no error, checkData accepts it and "data" is an
// array. An empty array passes, so callers must cope with zero records; after this test they can
// read reply["data"] without checking its type.
bool columnPageGood(const Json& reply, const std::optional<nw::HttpError>& error)
{
    if (error || !TQTool::checkData(reply)) return false;
    const Json* data = objectForKey(reply, "data");
    return data && data->is_array();
}

std::shared_ptr<UIView> columnPageLine(CGRect frame, const char* colour)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(colour));
    return line;
}

std::shared_ptr<UILabel> columnPageLabel(CGRect frame, const std::string& text, const UIFont& font)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->font = font;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// Six decimals, as text: 39.9 becomes "39.900000". snprintf cuts off what does not fit the buffer
// and still ends the string.
std::string columnPageCoordinate(double degrees)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", degrees);
    return text;
}

// In no-picture mode the placeholder is set directly and the address is never used, so showPicture
// is not called at all.
void columnPagePicture(const std::shared_ptr<UIImageView>& view, const std::string& url, const std::string& placeholder)
{
    if (nw::news::legacy::isNoPictureMode()) {
        view->setImage(UIImage::imageNamed(placeholder));
        return;
    }
    nw::news::showPicture(view, url, placeholder);
}

}  // namespace

// ---- UIViewController

void TQChannelDetailController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::colorWithHexString(kColumnPageBackground));
    // The slots must be read before the table exists, because makeSlotRow takes its titles and
    // icons from here and its cell is not filled again later.
    slots = nw::news::legacy::readColumnSlots(dataDic);
    const CGFloat W = screenWidth();
    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, W, kColumnPageBar});
    // The buttons belong to this screen's view, so a strong pointer inside their handlers would
    // close an ownership cycle. Handlers get the weak one and do nothing once the screen is gone.
    // sharedAs needs the screen to be owned by a shared pointer already.
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    if (navBar->leftBtn) {
        navBar->leftBtn->setHidden(false);
        navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
        navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateHighlighted);
        navBar->leftBtn->addTarget(shared_from_this(), "back", nw::weakCall(weak, &TQChannelDetailController::back),
                                   UIControlEventTouchUpInside);
    }
    // The member's button (the older member centre), with search to its left.
    if (navBar->rightBtn) {
        navBar->rightBtn->setHidden(false);
        navBar->rightBtn->setFrame(CGRect{W - 35, 26, 32, 32});
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("user_default_btn"), UIControlStateNormal);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("user_default_btn_after"), UIControlStateHighlighted);
        navBar->rightBtn->addTarget(shared_from_this(), "openMemberCentre",
                                    nw::weakCall(weak, &TQChannelDetailController::openMemberCentre),
                                    UIControlEventTouchUpInside);
    }
    auto search = UIButton::buttonWithType(UIButtonTypeCustom);
    // Ends at W - 40, which leaves 5 points before the member's button at W - 35.
    search->setFrame(CGRect{W - 72, 26, 32, 32});
    search->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
    search->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
    search->addTarget(shared_from_this(), "searchChannel",
                      nw::weakCall(weak, &TQChannelDetailController::searchChannel), UIControlEventTouchUpInside);
    navBar->addSubview(search);
    view()->addSubview(navBar);
    creatTopMainUI();
    // The first goods request below does not wait for a position. When one arrives,
    // didUpdateLocations sends the goods request again with the new coordinates.
    startDingWei();
    pageIndex = 1;
    postDataFromServer();
}

// typeStr is set when the screen is made, before viewDidLoad. It must not change afterwards: the
// strip, the grid, the row heights and the tile limits each ask again, and would disagree with
// views already built.
bool TQChannelDetailController::isCompact() const { return nw::integerValue(std::string_view(typeStr)) == 1; }

// Top edge of the table: 64 in the compact layout, 64 + 36 = 100 when the strip is shown.
CGFloat TQChannelDetailController::stripBottom() const
{
    return kColumnPageBar + (isCompact() ? 0 : kColumnPageStrip);
}

// Builds the four-button strip under the bar. The compact layout gets a strip of zero height with
// touches off and no buttons; the column's name then goes into the bar, in creatBottomMainUI.
void TQChannelDetailController::creatTopMainUI()
{
    const CGFloat W = screenWidth();
    stripView = UIView::make<UIView>(CGRect{0, kColumnPageBar, W, isCompact() ? 0 : kColumnPageStrip});
    stripView->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(stripView);
    if (isCompact()) {
        stripView->userInteractionEnabled = false;
        return;
    }
    const std::string titles[] = {recordText(dataDic, "mobilecolumnname"), "商户",
                                  recordText(dataDic, "bbscolumnname"), "资讯"};
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    // Four equal buttons, 80 points wide on a 320 point screen. They are 35 high, which leaves the
    // last point of the 36 point strip for the line underneath.
    for (long i = 0; i < 4; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{static_cast<CGFloat>(i) * W / 4, 0, W / 4, 35});
        button->setTitle(titles[i], UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(14);
        button->tag = kColumnPageStripTag + i;
        // The first button stands for this page itself, so it is drawn as selected, and
        // channelDetail does nothing for its tag.
        if (i == 0) {
            button->setBackgroundImage(UIImage::imageNamed("channel-selecte@2x"), UIControlStateNormal);
            button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        } else {
            button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        }
        button->addTarget(shared_from_this(), "channelDetail:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->channelDetail(sender->tag);
        }, UIControlEventTouchUpInside);
        stripView->addSubview(button);
    }
    stripView->addSubview(columnPageLine(CGRect{W / 2, 0, 1, 35}, kColumnPageLine));
    stripView->addSubview(columnPageLine(CGRect{3 * W / 4, 0, 1, 35}, kColumnPageLine));
    stripView->addSubview(columnPageLine(CGRect{0, 35, W, 1}, kColumnPageLine));
}

// Without location services no manager is made, and the goods are simply listed with the
// coordinates the screen already has.
void TQChannelDetailController::startDingWei()
{
    if (!CLLocationManager::locationServicesEnabled()) return;
    // Kept in a member because the manager has to outlive this call to deliver its updates.
    locationManager = CLLocationManager::make();
    locationManager->delegate = std::dynamic_pointer_cast<CLLocationManagerDelegate>(shared_from_this());
    locationManager->desiredAccuracy = kCLLocationAccuracyBest;
    locationManager->distanceFilter = 10;
    // Permission has to be asked for before updates can be delivered; a refusal or failure ends in
    // didFailWithError, which only logs.
    locationManager->requestWhenInUseAuthorization();
    locationManager->startUpdatingLocation();
}

// ---- requests

void TQChannelDetailController::postDataFromServer()
{
    TQTool::showHud(view(), kColumnPageLoading, true);
    getNextColumnList();
    getMerchantList(moreDataFlag ? pageIndex + 1 : 1, moreDataFlag);
    getNewsList();
    TQTool::hideHud(view(), true);
}

void TQChannelDetailController::getNextColumnList()
{
    // A reply may come after the user has left the page. The weak pointer lets the screen be freed
    // meanwhile, and the handler then returns early.
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    TQHTTPRequest::post({{"mobilecolumnid", recordText(dataDic, "mobilecolumnid")}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // A failed reply keeps the sub-columns already held.
        if (columnPageGood(reply, error)) self->subColumns = reply["data"];
        // There is no table until a good goods reply has come. Sub-columns that arrive earlier
        // just wait in the member and are shown when the table is created.
        if (self->myTableView) self->myTableView->reloadData();
    });
}

// Fetches one page of goods, with the last known position. With more set the records are appended,
// otherwise they replace the list. The page and the flag are captured by the handler, so a pull
// made while the request is under way cannot change how its reply is used.
void TQChannelDetailController::getMerchantList(std::int64_t page, bool more)
{
    const Json parameters = {{"coulmntype", recordText(dataDic, "mobilecolumnid")},
                             {"area", ""},
                             {"searchkey", ""},
                             {"pageSize", 10},
                             {"lng", columnPageCoordinate(longitude)},
                             {"lat", columnPageCoordinate(latitude)},
                             {"place", "5"},
                             {"pageIndex", page},
                             {"picwidth", "160"},
                             {"picheight", "120"}};
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    TQHTTPRequest::post(parameters, "get.goods.list", "Method",
                        [weak, page, more](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // On failure the list and pageIndex stay as they were, so the next attempt to load more
        // asks for the same page again.
        if (!columnPageGood(reply, error)) {
            TQTool::showMessage(self->view());
            return;
        }
        const Json& records = reply["data"];
        // A fresh first page replaces the list even when it is empty, and paging starts over from
        // 1.
        if (!more) {
            self->goodsList = records;
            self->pageIndex = 1;
        } else if (!records.empty()) {
            for (const auto& record : records) self->goodsList.push_back(record);
            self->pageIndex = page;
        }
        // The first good reply creates the table, even if it holds no goods. The flag is raised
        // together with the creation, so the table is built once and is certain to exist for the
        // reload below.
        if (!self->createUiFlag) {
            self->createUiFlag = true;
            self->creatBottomMainUI();
        }
        self->myTableView->reloadData();
    });
}

void TQChannelDetailController::getNewsList()
{
    const Json parameters = {{"gallery", "2"},   {"coulmntype", recordText(dataDic, "mobilecolumnid")},
                             {"istop", "0"},     {"iscommend", "0"},
                             {"pageSize", "3"},  {"pageIndex", "1"},
                             {"picwidth", "150"}, {"picheight", "150"}};
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    TQHTTPRequest::post(parameters, "get.news.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        // A failed reply leaves the earlier news on display, without a message.
        if (!self || !columnPageGood(reply, error)) return;
        self->newsList = reply["data"];
        if (self->myTableView) self->myTableView->reloadData();
    });
}

// ---- PullTableViewDelegate

void TQChannelDetailController::pullTableViewDidTriggerRefresh(PullTableView&)
{
    pullTriggered(false, &PullTableView::setPullTableIsRefreshing);
}

void TQChannelDetailController::pullTableViewDidTriggerLoadMore(PullTableView&)
{
    pullTriggered(true, &PullTableView::setPullTableIsLoadingMore);
}

// Shared by both pull gestures; setRunning is the table's setter for the matching busy state.
// moreDataFlag has to be set before postDataFromServer, which reads it to choose the goods page.
void TQChannelDetailController::pullTriggered(bool more, void (PullTableView::*setRunning)(bool))
{
    moreDataFlag = more;
    postDataFromServer();
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    // Clearing the busy state is queued on the main queue, so it runs after this delegate call has
    // returned. It does not wait for the replies, which reload the table themselves.
    dispatch_async(dispatch_get_main_queue(), [weak, setRunning] {
        if (auto self = weak.lock(); self && self->myTableView) ((*self->myTableView).*setRunning)(false);
    });
}

// ---- CLLocationManagerDelegate

bool TQChannelDetailController::didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
{
    if (locations.empty()) return true;
    // Core Location puts the newest position last. One position is enough for the goods query, so
    // updates are stopped straight after it.
    latitude = locations.back().coordinate.latitude;
    longitude = locations.back().coordinate.longitude;
    manager.stopUpdatingLocation();
    // The goods again, now with the position.
    getMerchantList(pageIndex, moreDataFlag);
    return true;
}

void TQChannelDetailController::didFailWithError(CLLocationManager&, const CLError& error)
{
    NSLog("column page: no position (%d)", error.code);
}

// ---- the table

void TQChannelDetailController::creatBottomMainUI()
{
    const CGFloat W = screenWidth(), top = stripBottom();
    myTableView = UITableView::withStyle<PullTableView>(CGRect{0, top, W, view()->frame().size.height - top},
                                                        UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(kColumnPageBackground));
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    myTableView->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    myTableView->setTableFooterView(UIView::make<UIView>(CGRect{0, 0, W, 0}));
    myTableView->setPullLastRefreshDate(NSDate::date());
    view()->addSubview(myTableView);
    // The compact layout has no strip button to show the column's name, so the bar shows it.
    if (isCompact() && navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText(recordText(dataDic, "mobilecolumnname"));
    }
}

// Sections 0, 1 and 2 are the tile grid, the slot row and the news block, one row each. Section 3
// has one row for each goods record.
long TQChannelDetailController::numberOfRowsInSection(UITableView&, long section)
{
    return section == 3 ? static_cast<long>(goodsList.size()) : 1;
}

std::shared_ptr<UITableViewCell> TQChannelDetailController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto cell = tableView.dequeueOrMakeCell<UITableViewCell>("cell1");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // The table may appear before the sub-columns do, so the grid is built by the first pass
        // that has some. gridBuilt stops later reloads from laying a second set of tiles over the
        // first.
        if (!gridBuilt && !subColumns.empty()) creatTopView(cell->contentView());
        return cell;
    }
    if (indexPath.section == 1) {
        // The slot row depends only on slots and typeStr, which are fixed before the table exists.
        // It is therefore filled when the cell is made, and a reused cell comes back as it is.
        auto cell = tableView.dequeueReusableCellWithIdentifier("cell2");
        if (!cell) {
            cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cell2");
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            // The optional can be opened without a test because every branch of
            // heightForRowAtIndexPath returns a value.
            cell->contentView()->addSubview(makeSlotRow(*heightForRowAtIndexPath(tableView, indexPath)));
        }
        return cell;
    }
    if (indexPath.section == 2) {
        auto cell = std::dynamic_pointer_cast<ThreeNewsCell>(tableView.dequeueReusableCellWithIdentifier("ThreeNewsCell"));
        // Gestures and the button's target are attached only when the cell is loaded. Doing it for
        // a reused cell as well would add further recognizers to the same pictures.
        if (!cell) {
            auto objects = nw::loadNibNamed("ThreeNewsCell", shared_from_this());
            cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<ThreeNewsCell>(objects.back());
            // If the nib gives no usable cell, a plain one is returned, since the table must
            // always be given a cell.
            if (!cell) return UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "ThreeNewsCell");
            cell->setReuseIdentifier("ThreeNewsCell");
            std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
            // Pane 1 shows news 0, pane 2 news 2, pane 3 news 1.
            const std::pair<std::shared_ptr<UIImageView>, std::size_t> panes[] = {
                {cell->backImage1, 0}, {cell->backImage2, 2}, {cell->backImage3, 1}};
            // Each recognizer remembers only a position in newsList. The record is looked up at
            // the time of the tap, so the recognizers stay valid when newer news replaces the
            // list.
            for (const auto& pane : panes) {
                const auto& picture = pane.first;
                // Image views ignore touches by default, so the recognizer would never fire
                // without this.
                picture->userInteractionEnabled = true;
                picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
                    nw::weakCall(weak, &TQChannelDetailController::openNews, pane.second)));
            }
            cell->newsListButton->addTarget(shared_from_this(),
                                            "btnClick:", nw::weakCall(weak, &TQChannelDetailController::btnClick),
                                            UIControlEventTouchUpInside);
        }
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // Outside the compact layout this row has height 0; hiding the cell also keeps its
        // contents from being drawn past that height.
        cell->setHidden(!isCompact());
        // Done on every pass, for new and reused cells alike, because the news can arrive or
        // change after the cell was made.
        fillNewsBlock(*cell);
        return cell;
    }
    // A row without a record gets an empty object, so the registry is still given something to
    // fill the cell from.
    const Json* goods = objectAtIndex(goodsList, static_cast<std::size_t>(indexPath.row));
    nw::RowRequest request{"cell3", goods ? *goods : Json::object(), {{"fill", "refershCell1"}}, {}};
    return nw::RowRegistry::row("GoodsCell", tableView, request);
}

// Row heights for the two layouts. The grid takes no room until sub-columns are there. Compact
// tiles stand three to a row, so 3 sub-columns need 62 and 4 need 124, times Fh; otherwise four
// fit in a row, so 4 need 100 and 5 need 200. More sub-columns never add a third row, as tileCount
// caps the tiles.
std::optional<CGFloat> TQChannelDetailController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const CGFloat Fh = columnPageFh();
    switch (indexPath.section) {
    case 0:
        if (subColumns.empty()) return 0;
        if (isCompact()) return (subColumns.size() <= 3 ? 62 : 124) * Fh;
        return subColumns.size() < 5 ? 100 : 200;
    case 1:
        return (isCompact() ? 103 : 88) * Fh;
    case 2:
        return isCompact() ? 216 * Fh : 0;
    default:
        // A goods row scales only its 60 point part and adds a fixed 20: on a tall screen 667
        // points high this gives about 90.5.
        return nw::news::isTallScreen() ? screenHeight() / 568 * 60 + 20 : 80;
    }
}

std::optional<CGFloat> TQChannelDetailController::heightForHeaderInSection(UITableView&, long section)
{
    return section == 3 ? 30 : 0;
}

std::shared_ptr<UIView> TQChannelDetailController::viewForHeaderInSection(UITableView&, long section)
{
    if (section != 3) return nullptr;
    const CGFloat W = screenWidth();
    // Without goods the heading would stand over nothing, so only a thin line on a clear view is
    // returned.
    if (goodsList.empty()) {
        auto header = UIView::make<UIView>(CGRect{0, 0, W, kColumnPageBand});
        header->setBackgroundColor(UIColor::clearColor());
        header->addSubview(columnPageLine(CGRect{0, 0, W, 1}, kColumnPageLine));
        return header;
    }
    auto header = UIView::make<UIView>(CGRect{0, 0, W, 30});
    header->setBackgroundColor(UIColor::whiteColor());
    auto label = columnPageLabel(CGRect{5, 5, 100, 20}, kColumnPageHot, UIFont::systemFontOfSize(15));
    label->textColor = UIColor::colorWithHexString("#8C8C8C");
    header->addSubview(label);
    header->addSubview(columnPageLine(CGRect{0, 30, W, 1}, kColumnPageLine));
    return header;
}

// A band follows a section only where something is shown on both sides of it. In the standard
// layout the news block is hidden, so the slot row gets its band only when goods follow; in the
// compact layout the news block always follows it, and that block's own band depends on the goods.
std::optional<CGFloat> TQChannelDetailController::heightForFooterInSection(UITableView&, long section)
{
    switch (section) {
    case 0:
        return kColumnPageBand;
    case 1:
        return isCompact() || !goodsList.empty() ? kColumnPageBand : 0;
    case 2:
        return isCompact() && !goodsList.empty() ? kColumnPageBand : 0;
    default:
        return 0;
    }
}

std::shared_ptr<UIView> TQChannelDetailController::viewForFooterInSection(UITableView& tableView, long section)
{
    // Asking the height method keeps the two in step: a section with no footer height gets no view
    // either.
    if (heightForFooterInSection(tableView, section).value_or(0) == 0) return nullptr;
    const CGFloat W = screenWidth();
    auto footer = UIView::make<UIView>(CGRect{0, 0, W, kColumnPageBand});
    footer->setBackgroundColor(UIColor::colorWithHexString(kColumnPageFooter));
    footer->addSubview(columnPageLine(CGRect{0, 0, W, 1}, kColumnPageLine));
    footer->addSubview(columnPageLine(CGRect{0, 11, W, 1}, kColumnPageLine));
    return footer;
}

void TQChannelDetailController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Tiles, slots and news panes in the other sections handle their own taps, so only goods rows
    // are opened from here.
    if (indexPath.section != 3) return;
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* goods = objectAtIndex(goodsList, static_cast<std::size_t>(indexPath.row));
    if (goods) push("GoodsDetailViewController", {{"dataDic", *goods}});
}

// ---- the sub-column grid

std::size_t TQChannelDetailController::tileCount() const
{
    return std::min(subColumns.size(), isCompact() ? kColumnPageCompactTiles : kColumnPageStandardTiles);
}

// Tells whether a tile stands for the whole list instead of one sub-column. That is the last
// place, and only when the sub-columns do not all fit: compact with exactly 6 shows all six, while
// with 7 tile 5 opens the list and sub-columns 5 and 6 are reached through it.
bool TQChannelDetailController::isAllTile(std::size_t index) const
{
    const std::size_t most = isCompact() ? kColumnPageCompactTiles : kColumnPageStandardTiles;
    return subColumns.size() > most && index == most - 1;
}

// Lays the tiles into the grid cell. It must run once only: it adds views without removing old
// ones and appends to outsideAddresses, whose positions have to match the tile numbers.
void TQChannelDetailController::creatTopView(const std::shared_ptr<UIView>& content)
{
    gridBuilt = true;
    const CGFloat W = screenWidth(), Fh = columnPageFh(), Fw = columnPageFw();
    const bool compact = isCompact();
    const std::size_t count = subColumns.size();
    CGFloat height;
    if (compact) height = (count <= 2 ? 62 : 124) * Fh;
    else height = (count <= 3 ? 100 : 200) * Fh;
    gridView = UIView::make<UIView>(CGRect{0, 0, W, height});
    gridView->setBackgroundColor(compact ? UIColor::whiteColor() : UIColor::clearColor());
    content->addSubview(gridView);
    if (compact) {
        gridView->addSubview(columnPageLine(CGRect{0, 62 * Fw, W, 1}, kColumnPageGridLine));
        gridView->addSubview(columnPageLine(CGRect{W / 3, 0, 1, 124 * Fw}, kColumnPageGridLine));
        gridView->addSubview(columnPageLine(CGRect{2 * W / 3, 0, 1, 124 * Fw}, kColumnPageGridLine));
    }
    const bool smallPhone = nw::isScreenMode(640, 960) || nw::isScreenMode(640, 1136);
    const CGFloat x0 = (W / 6 - 12) * Fw;
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    for (std::size_t index = 0; index < tileCount(); ++index) {
        const Json& record = subColumns[index];
        const bool all = isAllTile(index);
        CGRect icon, labelFrame;
        UIFont font = UIFont::systemFontOfSize(14);
        if (compact) {
            // Three tiles to a row: index 4 is row 1, column 1. On a 320 point wide small phone
            // with both factors 1, x0 is about 41.3, so its icon starts at x 148, y 70 and is
            // about 29 wide. The label starts 26 further left and is 80 wide, which puts both
            // centres near x 162.
            const CGFloat row = static_cast<CGFloat>(index / 3), column = static_cast<CGFloat>(index % 3);
            const CGFloat side = W / 11 * Fw, labelY = (60 * row + 40) * Fh;
            if (smallPhone) {
                icon = {x0 + column * W / 3, (60 * row + 10) * Fw, side, side};
                labelFrame = {x0 + column * W / 3 - 26, labelY, 80 * Fw, 20 * Fh};
                font = UIFont::systemFontOfSize(12);
            } else {
                icon = {x0 + column * W / 3 - 15, (60 * row + 10) * Fw - 5, side, side};
                labelFrame = {x0 + column * W / 3 - 43, labelY, 80 * Fw, 20 * Fh};
                font = UIFont::systemFontOfSize(nw::isScreenMode(750, 1334) ? 14 : 16);
            }
        } else {
            // Four tiles to a row: index 5 is row 1, column 1. With W 320 and Fw 1 its icon starts
            // at x 97.5, y 105 and its label at x 85, y 165, so both are centred near x 123.
            const CGFloat row = static_cast<CGFloat>(index / 4), column = static_cast<CGFloat>(index % 4);
            icon = {22.5 * Fw + column * (W - 20) / 4, 90 * row + 15, 52, 52};
            labelFrame = {10 * Fw + column * (W - 20) / 4, 90 * row + 75, 76, 20};
        }
        auto image = UIView::make<UIImageView>(icon);
        image->tag = kColumnPageTileTag + static_cast<long>(index);
        image->userInteractionEnabled = true;
        auto label = columnPageLabel(labelFrame, all ? (compact ? "全部" : "更多") : recordText(record, "mobilecolumnname"), font);
        label->textAlignment = NSTextAlignmentCenter;
        label->textColor = UIColor::blackColor();
        label->userInteractionEnabled = false;
        if (all) {
            image->setImage(UIImage::imageNamed(nw::news::legacy::isNoPictureMode() ? "default_icon" : "food_btn_08"));
        } else {
            const std::string pictureAddress = recordText(record, "mobilecolumnimage");
            columnPagePicture(image, pictureAddress, "default_icon");
            // One address is stored per ordinary tile, even an empty one, so that showDetailUrl
            // can use the tile's index directly. The whole-list tile adds none, which does no harm
            // because it comes last.
            outsideAddresses.push_back(recordText(record, "outlink"));
        }
        image->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            [weak, index](const std::shared_ptr<UIGestureRecognizer>&) {
            auto self = weak.lock();
            if (!self) return;
            const Json* tapped = objectAtIndex(self->subColumns, index);
            // The whole-list tile sits at the index of a real sub-column, so that record's own
            // outside link must be ignored. With 9 sub-columns in the standard layout, tile 7
            // opens the list whatever record 7 says.
            if (!self->isAllTile(index) && tapped && integerValue(objectForKey(*tapped, "isoutlink")) == 1)
                self->showDetailUrl(static_cast<long>(index));
            else
                self->showChannelDetail(static_cast<long>(index));
        }));
        gridView->addSubview(image);
        gridView->addSubview(label);
    }
}

void TQChannelDetailController::showChannelDetail(long index)
{
    // Has to come before the casts: a negative index would turn into a huge unsigned one.
    if (index < 0) return;
    if (isAllTile(static_cast<std::size_t>(index))) {
        push("MoreChannelViewController",
             {{"dataArray", subColumns}, {"title", recordText(dataDic, "mobilecolumnname")}});
        return;
    }
    const Json* record = objectAtIndex(subColumns, static_cast<std::size_t>(index));
    if (record) push("SellerListViewController", {{"dataDic", *record}});
}

// ---- slots and outside links

std::shared_ptr<UIView> TQChannelDetailController::makeSlotRow(CGFloat height)
{
    const CGFloat W = screenWidth(), Fh = columnPageFh(), Fw = columnPageFw();
    const bool large = nw::isLargePhoneScreen();
    auto row = UIView::make<UIView>(CGRect{0, 0, W, height});
    row->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<TQChannelDetailController> weak = sharedAs<TQChannelDetailController>();
    // This helper captures by reference, which is fine because it is used only while makeSlotRow
    // runs. The touch handler inside it lives longer and so captures nothing but the weak pointer.
    auto control = [&](CGRect frame, long index) {
        auto slot = UIView::make<UIControl>(frame);
        slot->setBackgroundColor(UIColor::clearColor());
        // The tag carries the slot's position to selectType, which passes it on unchanged to
        // slotLinkTarget. Both must count from the same base.
        slot->tag = nw::news::legacy::kFirstSlotTag + index;
        slot->addTarget(shared_from_this(), "selectType:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->selectType(sender->tag);
        }, UIControlEventTouchUpInside);
        row->addSubview(slot);
        return slot;
    };
    if (isCompact()) {
        row->addSubview(columnPageLine(CGRect{W / 3, 0, 1, 103 * Fh}, kColumnPageGridLine));
        row->addSubview(columnPageLine(CGRect{2 * W / 3, 0, 1, 103 * Fw}, kColumnPageGridLine));
        const auto colours = nw::news::legacy::compactSlotColours(slots.styles);
        for (long i = 0; i < 3; ++i) {
            auto slot = control(CGRect{static_cast<CGFloat>(i) * W / 3, 0, W / 3, 103 * Fh}, i);
            auto image = UIView::make<UIImageView>(CGRect{30 * Fh, 50 * Fh, 45 * Fw, 45 * Fw});
            // Picture and texts lie on top of the control; with their touches off, a tap on them
            // reaches the control itself.
            image->userInteractionEnabled = false;
            columnPagePicture(image, slots.icons[static_cast<std::size_t>(i)], "moren_001");
            slot->addSubview(image);
            auto title = columnPageLabel(CGRect{25 * Fw, 12 * Fh, 80, 20}, slots.titles[static_cast<std::size_t>(i)],
                                         UIFont::systemFontOfSize(large ? 15 : 14));
            title->tag = 100 + i;
            title->textColor = UIColor::colorWithHexString(colours[static_cast<std::size_t>(i)]);
            title->userInteractionEnabled = false;
            slot->addSubview(title);
            auto subtitle = columnPageLabel(CGRect{25 * Fw, 29 * Fw, 90, 20}, slots.subtitles[static_cast<std::size_t>(i)],
                                            UIFont::systemFontOfSize(large ? 13 : 12));
            subtitle->textColor = UIColor::colorWithHexString("#BCBCBC");
            subtitle->userInteractionEnabled = false;
            slot->addSubview(subtitle);
        }
        return row;
    }
    row->addSubview(columnPageLine(CGRect{10, 44 * Fw, W - 20, 1}, kColumnPageLine));
    row->addSubview(columnPageLine(CGRect{W / 2, 0, 1, 88 * Fw}, kColumnPageLine));
    for (long index = 0; index < 4; ++index) {
        const CGFloat column = static_cast<CGFloat>(index % 2), line = static_cast<CGFloat>(index / 2);
        auto slot = control(CGRect{column * W / 2, line * 44 * Fw, W / 2, 44 + 10 * Fh}, index);
        auto image = UIView::make<UIImageView>(CGRect{10 * Fh, 4 * Fh, 36 * Fw, 36 * Fw});
        image->userInteractionEnabled = false;
        columnPagePicture(image, slots.icons[static_cast<std::size_t>(index)], "moren_001");
        slot->addSubview(image);
        auto title = columnPageLabel(CGRect{60 * Fw, 12 * Fh, 80, 20}, slots.titles[static_cast<std::size_t>(index)],
                                     UIFont::systemFontOfSize(large ? 16 : 14));
        title->userInteractionEnabled = false;
        slot->addSubview(title);
    }
    return row;
}

void TQChannelDetailController::selectType(long tag)
{
    auto target = nw::news::legacy::slotLinkTarget(dataDic, tag);
    // A slot without a link target ignores the tap.
    if (!target) return;
    if (target->className == "KWAdViewController") target->arguments["navigationPush"] = true;
    push(target->className, target->arguments);
}

// Opens the outside link of a tile. outsideLinkStep decides from the address whether the user must
// first log in or bind a phone; in those cases an alert is shown and nothing is opened. The
// alert's tag tells clickedButtonAtIndex which of the two it was.
void TQChannelDetailController::showDetailUrl(long index)
{
    // The index is raised to 0 before the cast, and a position past the end gives an empty address
    // instead of reading outside the list.
    const std::size_t at = static_cast<std::size_t>(std::max<long>(index, 0));
    currentOutsideAddress = at < outsideAddresses.size() ? outsideAddresses[at] : std::string();
    const auto step = nw::news::legacy::outsideLinkStep(currentOutsideAddress);
    auto delegate = std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this());
    if (step.kind == nw::news::legacy::OutsideLinkStep::Kind::AskLogin) {
        auto alert = UIAlertView::make("温馨提示", "您还未登陆，请先登录", delegate, "取消", {"确定"});
        alert->tag = 101;
        alert->show();
        return;
    }
    if (step.kind == nw::news::legacy::OutsideLinkStep::Kind::AskPhone) {
        auto alert = UIAlertView::make("温馨提示", "您还未绑定手机,请先绑定手机号", delegate, "确定", {});
        alert->tag = 100;
        alert->show();
        return;
    }
    push("OutWebViewController", {{"OutUrl", step.address}});
}

void TQChannelDetailController::clickedButtonAtIndex(UIAlertView& alertView, long index)
{
    // In the login alert button 0 is cancel and 1 is confirm, so only 1 goes on. The phone alert
    // has a single button, so its index needs no test.
    if (alertView.tag == 101 && index == 1) push("LoginViewController", Json::object());
    else if (alertView.tag == 100) push("BindPhoneViewController", Json::object());
}

// ---- the news block

void TQChannelDetailController::fillNewsBlock(ThreeNewsCell& cell)
{
    const std::pair<std::shared_ptr<UIImageView>, std::shared_ptr<UILabel>> panes[] = {
        {cell.backImage1, cell.titleLabel1}, {cell.backImage2, cell.titleLabel2}, {cell.backImage3, cell.titleLabel3}};
    // Must stay the same order as the panes table in cellForRowAtIndexPath. If only one were
    // changed, a tap would open a different article from the one shown.
    const std::size_t shown[] = {0, 2, 1};
    for (std::size_t pane = 0; pane < 3; ++pane) {
        const auto& [picture, title] = panes[pane];
        const Json* news = objectAtIndex(newsList, shown[pane]);
        // Filling keeps the proportions and lets the picture run over its frame, so it has to be
        // clipped or it would cover its neighbours.
        picture->contentMode = UIViewContentModeScaleAspectFill;
        picture->setClipsToBounds(true);
        if (!news) {
            // A block of fewer than three news leaves the pane empty and deaf to taps.
            picture->setImage(nullptr);
            picture->userInteractionEnabled = false;
            title->setText("");
            continue;
        }
        // Needed because the same cell may have been filled earlier with too few news, which
        // switched this pane off.
        picture->userInteractionEnabled = true;
        const std::string pictureAddress = recordText(*news, "breviaryimges");
        nw::news::showPicture(picture, pictureAddress, "banner_default");
        title->setText(recordText(*news, "tlilte"));
    }
}

// Opens the screen that suits the article's type; a type without a case of its own goes to the
// ordinary news page. The argument's key differs from screen to screen, and since it is a plain
// string the compiler will not catch a mismatch. A tap with no matching record does nothing.
void TQChannelDetailController::openNews(std::size_t index)
{
    const Json* news = objectAtIndex(newsList, index);
    if (!news) return;
    switch (integerValue(objectForKey(*news, "articletype"))) {
    case 11:
        return push("TQNewsSpecialTopicViewController1", {{"dataDictionary", *news}});
    case 10:
        return push("TQAtlasDetailViewController", {{"dataDictionary", *news}});
    case 5:
        return push("TQInterviewViewController", {{"stuioDictionary", *news}});
    default:
        return push("NVRNewsDetailViewController", {{"newsDictionary", *news}});
    }
}

// Opens the column's news list, for both the button in the news block and the last button of the
// strip.
void TQChannelDetailController::btnClick()
{
    push("NewsListViewController", {{"newsId", recordText(dataDic, "mobilecolumnid")}});
}

// ---- strip and bar

void TQChannelDetailController::channelDetail(long tag)
{
    // Tag 1316 gives 2 and opens the forum page. Tag 1314 gives 0, this page itself, and falls to
    // the default.
    switch (tag - kColumnPageStripTag) {
    case 1:
        return push("SellerListViewController", {{"dataDic", dataDic}});
    case 2:
        return push("BBSDetialViewController", {{"bbsURL", recordText(dataDic, "bbsid")},
                                                {"BBSName", recordText(dataDic, "bbscolumnname")}});
    case 3:
        return btnClick();
    default:
        return;
    }
}

void TQChannelDetailController::openMemberCentre() { push("AdminViewController", Json::object()); }

void TQChannelDetailController::searchChannel() { push("SearchViewController1", {{"mytype", 0}}); }

void TQChannelDetailController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The way out to every other screen of the page. Targets are made by name through ScreenRegistry,
// so their classes need not be included here. If no screen is made, or this one is not inside a
// navigation controller, nothing happens.
void TQChannelDetailController::push(const std::string& className, const Json& arguments)
{
    auto screen = nw::ScreenRegistry::make(className, arguments);
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    // The navigation controller reads this at the push, so it has to be set beforehand.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

namespace nw::news::legacy {

// Makes the page available by name, and with it the nib that its news block loads. It has to run
// before anything asks ScreenRegistry for this name.
void registerColumnPage()
{
    registerThreeNewsCellNib();
    ScreenRegistry::registerScreen("TQChannelDetailController", [](const Json& arguments) {
        auto screen = UIViewController::make<TQChannelDetailController>();
        screen->hidesBottomBarWhenPushed = true;
        // Anything but an object is ignored, so later lookups in dataDic do not meet an array or a
        // bare value.
        if (const Json* column = objectForKey(arguments, "dataDic"); column && column->is_object()) screen->dataDic = *column;
        // Turned into text because isCompact parses typeStr as a string; callers can thus pass the
        // type as a number or as text.
        if (const Json* type = objectForKey(arguments, "typeStr"); type && !type->is_null()) screen->typeStr = description(type);
        return screen;
    });
}

}  // namespace nw::news::legacy
