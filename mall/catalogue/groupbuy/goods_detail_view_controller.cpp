/*
 * Shows one group-buy goods page: it loads the record, lays it out as a table of sections and
 * leads on to buying, sharing, calling the shop and favouriting. A load first fetches goods nearby
 * on a background queue, then asks for the record and for the same merchant's other group buys.
 * The record's reply fills dataArray, row heights and sale phase, which the table callbacks read
 * until the next reload. The page loads once at opening and once more when the first location
 * arrives, so reply handling has to bear repeating. Helpers at the end handle dialling,
 * favourites, the share picture and screen registration.
 */
#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/categories/image_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/page_height.hpp"
#include "mall/catalogue/groupbuy/group_buy_bar.hpp"
#include "mall/catalogue/groupbuy/time_cell.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "mall/orders/groupbuy/group_buy_order_rows.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::mall;

namespace {

// These heights depend on the frames drawn below. A title row is 33 because its separator sits at
// y 32 and is 1 thick; the branch footer is 40 because a 30-point button leaves a 10-point gap
// under it.
constexpr CGFloat kTitleRow = 33, kLineWidth = 1, kFooter = 10, kBranchFooter = 40, kSeenHeader = 30;
constexpr double kFavouriteToast = 0.6;
constexpr const char* kDetailRowLine = "#EEEEEE";
constexpr const char* kDetailGrey = "#8C8C8C";
constexpr const char* kLoading = "正在加载数据";
constexpr CGFloat kEndedWidth = 90, kEndedHeight = 30;
constexpr const char* kEndedImage = "end_btn";
constexpr const char* kEndedTitle = "已结束";
constexpr const char* kNoAnswer = "服务器无响应，请稍后重试";
constexpr const char* kRemoved = "删除成功";
constexpr const char* kNeedLogin = "您还未登陆，请先登录";
constexpr const char* kNeedPhone = "您还未绑定手机,请先绑定手机号";
constexpr const char* kSeenTitle = "其他人还看了";

// The values are the table's section indexes, so their order is the order on screen. kSeen has to
// stay last: numberOfSectionsInTableView drops it by returning 6 instead of 7.
enum Section : long { kPicture, kPrice, kMerchant, kNotes, kDescription, kReviews, kSeen };

std::shared_ptr<UIView> line(CGFloat y, CGFloat height)
{
    auto view = UIView::make(CGRectMake(0, y, screenW(), height));
    view->setBackgroundColor(hex(kDetailRowLine));
    return view;
}

// A title row ("商家信息", ...): a 14-point label and a line at its bottom.
std::shared_ptr<UITableViewCell> titleCell(UITableView& table, const std::string& title, bool disclosure)
{
    // Every title row shares the "title" identifier, so a reused cell may carry another row's
    // text, arrow and hidden state. That is why these are set again after the creation block,
    // outside it.
    auto cell = table.dequeueReusableCellWithIdentifier("title");
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "title");
        auto label = Unit::createLable(CGRectMake(15, 9, screenW() - 30, 15), "", 14);
        // The tag is how a reused cell finds its label again, since a plain cell has no field for
        // it.
        label->tag = 1;
        cell->contentView()->addSubview(label);
        cell->contentView()->addSubview(line(32, kLineWidth));
    }
    if (auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1))) label->setText(title);
    cell->accessoryType = disclosure ? UITableViewCellAccessoryDisclosureIndicator : UITableViewCellAccessoryNone;
    // The reviews row hides its cell when there are no reviews. Without this reset, a section
    // title that reuses that cell would stay invisible.
    cell->setHidden(false);
    return cell;
}

// A text row (name or intro) with a line along its bottom.
std::shared_ptr<UITableViewCell> textCell(UITableView& table, const char* identifier, const std::string& text,
                                          CGFloat fontSize, CGFloat height, const char* colour)
{
    // The font size is applied just once, when the cell is made. Texts of different sizes
    // therefore need different identifiers, as "name" (16) and "intro" (13) have.
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, identifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        auto label = Unit::createLable(CGRectZero, "", fontSize);
        label->numberOfLines = 0;
        label->tag = 1;
        cell->contentView()->addSubview(label);
        auto bottom = line(0, kLineWidth);
        bottom->tag = 2;
        cell->contentView()->addSubview(bottom);
    }
    if (auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1))) {
        // Frame, colour and text are set on every use because the measured height can change
        // between loads.
        label->setFrame(CGRectMake(15, 5, screenW() - 30, height));
        label->textColor = hex(colour);
        label->setText(text);
    }
    // The separator fills the last point of the row. A name measured at 40 gets a row of 50 from
    // heightForRowAtIndexPath, and the line lies at y 49. The two formulas must change together.
    if (auto bottom = cell->contentView()->viewWithTag(2)) bottom->setFrame(CGRectMake(0, height + 9, screenW(), 1));
    return cell;
}

// The measured height of a name or intro: 16 points, two lines at most, within 40.
CGFloat twoLineHeight(const std::string& text)
{
    // An empty text takes no height, so its row shrinks to the padding.
    if (text.empty()) return 0;
    return std::min<CGFloat>(Unit::heightWithString(text, UIFont::systemFontOfSize(16), screenW() - 30), 40);
}

// Turns a missing, null or otherwise non-array value into an empty vector, so callers can loop or
// test the size without checking the type first.
std::vector<Json> arrayOf(const Json& value)
{
    return value.is_array() ? value.get<std::vector<Json>>() : std::vector<Json>{};
}

// Gives the first entry of the reply's "data", or a null Json when that is absent, empty or not an
// array. Callers test for null to tell "no answer" from a rejected one.
Json firstRecord(const Json& reply)
{
    const Json data = fieldOf(reply, "data");
    return data.is_array() && !data.empty() ? data.front() : Json();
}

// Reads the id from the member record kept in the user defaults under "infoDic", at the moment of
// the call, so a login made while the page is open is picked up.
std::string memberId()
{
    const Json member = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    return recordText(member, "userid");
}

}  // namespace

// ---- UIViewController

void GoodsDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(hex(kPageGrey));
    tableView = UITableView::withStyle(CGRectMake(0, kBar, screenW(), screenH() - kBar), UITableViewStylePlain);
    tableView->setBackgroundColor(hex(kPageGrey));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    view()->addSubview(tableView);
    // The bar and the measuring web view have to exist before loading starts, because detailReply
    // selects the bar's star and sends the description to that web view.
    setUp();
    refershData();
    // Loading does not wait for a position: the first request uses the coordinates the page holds
    // now, and the first fix triggers a second load.
    startDingWei();
}

void GoodsDetailViewController::setUp()
{
    const CGFloat w = screenW();
    navBar = makeGroupBuyBar(sharedAs<UIViewController>());
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("like_btn"), UIControlStateNormal);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("like_btn_h"), UIControlStateHighlighted);
    // The selected state stands for "is a favourite". It is also where collection() reads whether
    // a tap adds or removes, so it must change only with the server's answer.
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("like_btn_h"), UIControlStateSelected);
    onTouchUp(navBar->rightBtn, sharedAs<GoodsDetailViewController>(), "collection",
              [](GoodsDetailViewController& self, auto) { self.collection(); });
    auto share = UIButton::buttonWithType(UIButtonTypeCustom);
    share->setFrame(CGRectMake(w - 84, 26, 32, 32));
    share->setBackgroundImage(UIImage::imageNamed("share_btn"), UIControlStateNormal);
    share->setBackgroundImage(UIImage::imageNamed("share_btn_h"), UIControlStateHighlighted);
    onTouchUp(share, sharedAs<GoodsDetailViewController>(), "shareGoods",
              [](GoodsDetailViewController& self, auto) { self.shareGoods(); });
    navBar->addSubview(share);
    view()->addSubview(navBar);

    // A hidden web view that lays out the description to learn its height. It starts 1 point high
    // and as wide as the screen less 20, since the width decides how the text wraps and so the
    // result.
    measureView = UIView::make<UIWebView>(CGRectMake(10, 5, w - 20, 1));
    // The description is HTML from the server; it is measured without running scripts of its own.
    measureView->pageScriptsEnabled = false;
    measureView->setHidden(true);
    measureView->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(measureView);
}

// ---- loading

void GoodsDetailViewController::refershData()
{
    const std::string goodsId = groupBuyGoodsId(dataDic);
    if (goodsId.empty()) {
        TQTool::showMessage(view());
        return;
    }
    // The merchant comes from the first entry of divDataArray. A page opened without that list,
    // such as one from the "others viewed" rows, has a null merchant here.
    const Json merchant =
        divDataArray.is_array() && !divDataArray.empty() ? fieldOf(divDataArray.front(), "msid") : Json();
    char lng[32], lat[32];
    // The coordinates go out as text with six decimals, so 31.2 becomes "31.200000".
    std::snprintf(lng, sizeof lng, "%f", longitude);
    std::snprintf(lat, sizeof lat, "%f", latitude);
    const Json nearby = {{"lng", lng}, {"lat", lat}, {"place", "5"}, {"picwidth", "160"}, {"picheight", "120"}};
    // A guest sends an empty userid, so the request has the same fields for guests and members.
    const Json detail = {{"userid", TQUser::isLogin() ? memberId() : std::string()},
                         {"goodid", goodsId},
                         {"picwidth", "640"},
                         {"picheight", "300"}};
    // With no merchant the parameters are an empty object, but the call further down is still
    // made.
    const Json tuan = merchant.is_null()
                          ? Json::object()
                          : Json{{"merchantid", merchant}, {"topnum", 0}, {"picwidth", "160"}, {"picheight", "120"}};
    // The goods nearby come first, as they did when the page waited for them; the page stays
    // responsive meanwhile.
    std::weak_ptr<GoodsDetailViewController> weak = sharedAs<GoodsDetailViewController>();
    // getGoodsList hands back its result directly, so it is called off the main thread. The weak
    // pointer lets the page be closed meanwhile: the later steps then find it gone and stop.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, nearby, detail, tuan] {
        const Json seen = TQHTTPRequset::getGoodsList(nearby);
        dispatch_async(dispatch_get_main_queue(), [weak, seen, detail, tuan] {
            auto self = weak.lock();
            if (!self) return;
            // A failed answer leaves the rows from an earlier load in place instead of emptying
            // them.
            if (TQTool::checkData(seen)) self->otherSeeArr = arrayOf(seen["data"]);
            TQTool::showHud(self->view(), kLoading, true);
            TQHTTPRequest::post(detail, "get.goods.detial", "Method",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    if (auto page = weak.lock()) page->detailReply(reply, error.has_value());
                                });
            TQTool::hideHud(self->view(), true);
            // This answer and the goods record's are handled separately. If this one comes first,
            // dataArray is still empty and no reload is made here; detailReply then reloads with
            // both.
            TQHTTPRequest::post(tuan, "get.merchanttuan.list", "Method",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto page = weak.lock();
                                    if (!page || error || !TQTool::checkData(reply)) return;
                                    if (integerOf(fieldOf(reply, "verification")) != 1) return;
                                    // The value is stored as received, whatever its type. Code
                                    // that reads it has to test is_array or go through arrayOf.
                                    page->othorTuanDataArray = reply["data"];
                                    // Rows that arrive after the goods are shown show at once.
                                    if (!page->dataArray.empty()) page->tableView->reloadData();
                                });
        });
    });
}

// Takes the goods record in and derives what the table needs. Heights, phase and remaining time
// are set before the price view is built and the table reloaded, because both read them.
void GoodsDetailViewController::detailReply(const Json& reply, bool failed)
{
    // A failed load shows a message and keeps what the page already displays, including the record
    // from an earlier load.
    if (failed || !TQTool::checkData(reply)) {
        TQTool::showMessage(view());
        return;
    }
    const Json data = reply["data"];
    if (integerOf(fieldOf(reply, "verification")) == 1 && !data.empty()) {
        // The star is turned on here but not off, so a reload with another value leaves a selected
        // star selected.
        if (integerOf(fieldOf(data.front(), "iscollection")) == 1) navBar->rightBtn->setSelected(true);
        dataArray = arrayOf(data);
        // Each record overwrites the list, so the branches of the last record remain.
        for (const auto& record : dataArray) otherArr1 = arrayOf(fieldOf(record, "othershop"));
        measureDescription(dataArray.front());
        // The two field names are crossed: introLabelHeight holds the height of the name,
        // nameLabelHeight that of the intro. The cell and height callbacks follow the same
        // crossing, so change them together.
        introLabelHeight = twoLineHeight(recordText(dataArray.front(), "name"));
        nameLabelHeight = twoLineHeight(recordText(dataArray.front(), "intro"));
        // Phase and remaining time come from the last record, while goodsRecord() returns the
        // first. With a single record, both describe the same goods.
        for (const auto& record : dataArray) {
            const SaleTimes times = saleTimesOf(record);
            phase = times.phase;
            time2 = times.toEnd;
        }
        // The second load would otherwise lay another price bar over the first one, which would
        // stay there with old data.
        if (SuspensionView) SuspensionView->removeFromSuperview();
        // priceView() reads phase to choose between the buy and the ended button, so it has to
        // come after the loop above.
        SuspensionView = priceView();
        SuspensionView->setFrame(CGRectMake(0, kBar, screenW(), PriceCell::kHeight));
        // The user may have scrolled while the request ran, so visibility is taken from the
        // present offset, by the same rule as in scrollViewDidScroll.
        SuspensionView->setHidden(tableView->contentOffset().y < kFloatFrom);
        view()->addSubview(SuspensionView);
    }
    tableView->reloadData();
}

// Starts the measurement; the result arrives later in webViewDidFinishLoad. Until then the
// description row uses the height the page already has.
void GoodsDetailViewController::measureDescription(const Json& record)
{
    const std::string html = OrderDetailCell::styledDescription(recordText(record, "description"));
    // The load after the location fix usually brings the same description. Comparing with the last
    // HTML avoids loading and measuring it again, and cellHeigh stays valid.
    if (html == measuring_) return;
    measuring_ = html;
    measureView->loadHTMLString(html, std::nullopt);
}

void GoodsDetailViewController::webViewDidFinishLoad(UIWebView& webView)
{
    // Other web views are ignored, since their height would be stored as the description's.
    if (&webView != measureView.get()) return;
    cellHeigh = nw::fitWebViewToPage(webView, 5);
    // The table asks for row heights on a reload, so the new cellHeigh has no effect without it.
    tableView->reloadData();
}

void GoodsDetailViewController::startDingWei()
{
    // With location services off, the page stays with its first load.
    if (!CLLocationManager::locationServicesEnabled()) return;
    locationManager_ = CLLocationManager::make();
    // The delegate is set before updates start, so the first fix has a receiver.
    locationManager_->delegate = sharedAs<CLLocationManagerDelegate>();
    locationManager_->desiredAccuracy = kCLLocationAccuracyBest;
    locationManager_->distanceFilter = 10;
    locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

// One fix is enough. Updates are stopped at once, and located_ catches deliveries already under
// way, which would otherwise start further loads.
bool GoodsDetailViewController::didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
{
    manager.stopUpdatingLocation();
    if (located_ || locations.empty()) return true;
    located_ = true;
    // The system lists locations oldest first, so the last entry is the most recent.
    latitude = locations.back().coordinate.latitude;
    longitude = locations.back().coordinate.longitude;
    refershData();
    return true;
}

// Gives a null Json before the first load. Callers read it through fieldOf and recordText.
Json GoodsDetailViewController::goodsRecord() const { return dataArray.empty() ? Json() : dataArray.front(); }

// Builds a new view per call. The table header and the floating bar each need their own, because a
// view can have just one parent.
std::shared_ptr<UIView> GoodsDetailViewController::priceView()
{
    auto cell = UITableViewCell::withStyle<PriceCell>(UITableViewCellStyleDefault, PriceCell::kIdentifier);
    cell->setFrame(CGRectMake(0, 0, screenW(), PriceCell::kHeight));
    cell->setBackgroundColor(UIColor::whiteColor());
    cell->refershCell(goodsRecord());
    onTouchUp(cell->buyBtn, sharedAs<GoodsDetailViewController>(), "goShoping",
              [](GoodsDetailViewController& self, auto) { self.goShoping(); });
    if (phase == nw::mall::SalePhase::ended) {
        // An ended sale: the buy button is off and the grey "已结束" button covers it.
        cell->buyBtn->setEnabled(false);
        cell->buyBtn->setHidden(true);
        auto ended = UIButton::buttonWithType(UIButtonTypeCustom);
        // The replacement takes the buy button's origin but its own size, 90 by 30.
        const CGRect buy = cell->buyBtn->frame();
        ended->setFrame(CGRectMake(buy.origin.x, buy.origin.y, kEndedWidth, kEndedHeight));
        // The button is disabled below, and a disabled button draws its disabled state. Giving the
        // states one look keeps image, title and colour the same in each.
        for (auto state : {UIControlStateNormal, UIControlStateSelected, UIControlStateDisabled}) {
            ended->setBackgroundImage(UIImage::imageNamed(kEndedImage), state);
            ended->setTitle(kEndedTitle, state);
            ended->setTitleColor(UIColor::whiteColor(), state);
        }
        ended->titleLabel()->font = UIFont::systemFontOfSize(15);
        ended->setEnabled(false);
        cell->addSubview(ended);
    }
    return cell;
}

// ---- the table

long GoodsDetailViewController::numberOfSectionsInTableView(UITableView&)
{
    // No record means no sections, so the row, header and footer callbacks are not asked before
    // there is something to show.
    if (dataArray.empty()) return 0;
    // Exactly one other group buy from the merchant leaves out kSeen, the last section; none, or
    // two and more, keep it.
    return othorTuanDataArray.is_array() && othorTuanDataArray.size() == 1 ? 6 : 7;
}

long GoodsDetailViewController::numberOfRowsInSection(UITableView&, long section)
{
    // The counts match the rows that cellForRowAtIndexPath builds. In the reviews section row 0 is
    // the review count and the merchant's other group buys follow, so 3 of them make 4 rows. The
    // last section shows two goods at most.
    switch (section) {
    case kPicture: return 2;
    case kPrice: return 3;
    case kMerchant: return 2;
    case kNotes: return 2;
    case kDescription: return 3;
    case kReviews: return 1 + (othorTuanDataArray.is_array() ? static_cast<long>(othorTuanDataArray.size()) : 0);
    case kSeen: return static_cast<long>(std::min<std::size_t>(otherSeeArr.size(), 2));
    default: return 0;
    }
}

// Tests the special rows first and returns from each; what falls through to the switch at the end
// is row 0 of a titled section.
std::shared_ptr<UITableViewCell> GoodsDetailViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath)
{
    const Json record = goodsRecord();
    const long section = indexPath.section, row = indexPath.row;
    auto timeCell = [&table] {
        return table.dequeueOrMakeCell<TimeCell>(TimeCell::kIdentifier);
    };
    if (section == kPicture && row == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("picture");
        if (!cell) {
            cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "picture");
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            // The image view is kept in a field as well as in the cell, because shareGoods() takes
            // its picture as a first image for the share panel.
            topImgView =
                UIView::make<UIImageView>(CGRectMake(0, 0, screenW(), AutoFitWidthHeight::autoFitHeightBase5S(150)));
            topImgView->contentMode = UIViewContentModeScaleAspectFill;
            topImgView->setClipsToBounds(true);
            cell->contentView()->addSubview(topImgView);
        }
        // Set on every use, since a later load may bring another picture address.
        UIImageView_EXT::setImageWithWifiURL(topImgView, recordText(record, "indexpic"),
                                             UIImage::imageNamed("gallery_default"));
        return cell;
    }
    // Two rows use the time cell, but just the one under the picture can count down, and then only
    // when "ismiaosha" is 1. The other has height 0 and is kept blank.
    if ((section == kPicture && row == 1) || (section == kPrice && row == 0)) {
        auto cell = timeCell();
        const bool counting = section == kPicture && integerOf(fieldOf(record, "ismiaosha")) == 1;
        // A reused cell may come from the other row, so the labels are shown or hidden on each
        // pass instead of once at creation.
        for (const auto& label : {cell->titleLab, cell->dayLab, cell->tianLab, cell->hourLab, cell->oneLab,
                                  cell->minLab, cell->twoLab, cell->secondLab})
            label->setHidden(!counting);
        cell->line->setHidden(!counting);
        if (counting)
            cell->refershDic(record);
        else
            cell->hidden();
        return cell;
    }
    // The intro gets 10 points more than its measured height, and its row is 20 higher than the
    // measurement, so the separator still lands on the last point: 30 gives a row of 50 and a line
    // at 49.
    if (section == kPrice)
        return row == 1 ? textCell(table, "name", recordText(record, "name"), 16, introLabelHeight, kBodyText)
                        : textCell(table, "intro", recordText(record, "intro"), 13, nameLabelHeight + 10, kDetailGrey);
    if (section == kMerchant && row == 1) {
        auto cell = std::dynamic_pointer_cast<SellerInfoCell>(
            table.dequeueReusableCellWithIdentifier(SellerInfoCell::kIdentifier));
        if (!cell) {
            cell = UITableViewCell::withStyle<SellerInfoCell>(UITableViewCellStyleDefault, SellerInfoCell::kIdentifier);
            // The handler is attached when the cell is made. Attaching it on reuse would repeat
            // the work at each display.
            onTouchUp(cell->CallBtn, sharedAs<GoodsDetailViewController>(),
                      "callPhone:", [](GoodsDetailViewController& self, auto) { self.callPhone(); });
        }
        cell->refersh(record);
        return cell;
    }
    if (section == kNotes && row == 1) {
        auto cell = table.dequeueOrMakeCell<TotalPriceCell>(TotalPriceCell::kIdentifier);
        cell->refershContentUI(record);
        return cell;
    }
    if (section == kDescription && row == 1) {
        auto cell = std::dynamic_pointer_cast<OrderDetailCell>(
            table.dequeueReusableCellWithIdentifier(OrderDetailCell::kIdentifier));
        if (!cell)
            cell =
                UITableViewCell::withStyle<OrderDetailCell>(UITableViewCellStyleDefault, OrderDetailCell::kIdentifier);
        // The measured height is handed over so that the visible description fills the row, which
        // heightForRowAtIndexPath makes 10 points higher.
        cell->setHeigh(cellHeigh);
        cell->refershUI(record);
        return cell;
    }
    if (section == kDescription && row == 2) {
        return table.dequeueOrMakeCell<UITableViewCell>("blank");
    }
    if ((section == kReviews && row >= 1) || section == kSeen) {
        auto cell = table.dequeueOrMakeCell<GoodsCell>(GoodsCell::kIdentifier);
        if (section == kReviews) {
            // Row 0 is the review count, so table row 1 shows entry 0. The bounds check leaves the
            // cell unfilled when the list is shorter than the row asks.
            const auto others = arrayOf(othorTuanDataArray);
            if (static_cast<std::size_t>(row - 1) < others.size()) cell->refershCell(others[row - 1]);
        } else if (static_cast<std::size_t>(row) < otherSeeArr.size()) {
            cell->refershCell1(otherSeeArr[row]);
        }
        return cell;
    }
    switch (section) {
    case kMerchant: return titleCell(table, "商家信息", false);
    case kNotes: return titleCell(table, "购买须知", false);
    case kDescription: return titleCell(table, "详情描述", true);
    default: {
        const std::string reviews = recordText(record, "totalcomment");
        auto cell = titleCell(table, (reviews.empty() ? "0" : reviews) + "人评价", true);
        // Without reviews the row has height 0. Hiding the cell too keeps its label from being
        // drawn over the neighbouring row.
        cell->setHidden(integerOf(fieldOf(record, "totalcomment")) == 0);
        return cell;
    }
    }
}

// Heights repeat the conditions of cellForRowAtIndexPath, so a change to a row's visibility has to
// be made in both.
std::optional<CGFloat> GoodsDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const Json record = goodsRecord();
    const long section = indexPath.section, row = indexPath.row;
    switch (section) {
    case kPicture:
        // The same call sizes the image view, so picture and row agree on every screen.
        if (row == 0) return AutoFitWidthHeight::autoFitHeightBase5S(150);
        // The countdown row opens to 30 when at least one whole unit of time2 is left: 0.4 rounds
        // down to 0 and leaves the row at 0.01.
        return integerOf(fieldOf(record, "ismiaosha")) == 1 && std::floor(time2) > 0 ? 30 : 0.01;
    case kPrice:
        if (row == 0) return 0;
        return row == 1 ? introLabelHeight + 10 : nameLabelHeight + 20;
    case kMerchant: return row == 0 ? kTitleRow : 80;
    case kNotes: {
        if (row == 0) return kTitleRow;
        // The notes' height depends on the record's content, so a throwaway cell is filled just to
        // be measured. It is not shown.
        auto measure =
            UITableViewCell::withStyle<TotalPriceCell>(UITableViewCellStyleDefault, TotalPriceCell::kIdentifier);
        measure->refershContentUI(record);
        return measure->cellHiegh();
    }
    case kDescription: return row == 0 ? kTitleRow : row == 1 ? cellHeigh + 10 : 0;
    case kReviews:
        if (row == 0) return integerOf(fieldOf(record, "totalcomment")) == 0 ? 0 : kTitleRow;
        return 80;
    // Screens higher than 480 scale the row against 568: a height of 568 gives 60 + 20 = 80, and
    // 667 gives about 90.5. Lower screens use 80.
    default: return screenH() > 480 ? 60 * screenH() / 568 + 20 : 80;
    }
}

std::optional<CGFloat> GoodsDetailViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == kPrice) return PriceCell::kHeight;
    // An empty list also hides its heading; viewForHeaderInSection makes the same test.
    if (section == kSeen) return otherSeeArr.empty() ? 0 : kSeenHeader;
    return 0;
}

std::shared_ptr<UIView> GoodsDetailViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == kPrice) return priceView();
    if (section != kSeen || otherSeeArr.empty()) return nullptr;
    auto header = UIView::make(CGRectMake(0, 0, screenW(), kSeenHeader));
    header->setBackgroundColor(UIColor::whiteColor());
    auto label = Unit::createLable(CGRectMake(15, 5, 100, 20), kSeenTitle, 15);
    label->textColor = hex(kDetailGrey);
    header->addSubview(label);
    header->addSubview(line(kSeenHeader - 0.5, 0.5));
    return header;
}

std::optional<CGFloat> GoodsDetailViewController::heightForFooterInSection(UITableView&, long section)
{
    if (section == kPicture) return 0;
    // The list counts one shop that the footer text leaves out, so a single entry needs no link.
    // With 3 entries the footer reads "查看其它2家分店信息".
    if (section == kMerchant && otherArr1.size() >= 2) return kBranchFooter;
    // The gap goes with the review count, not with the group buys listed below it.
    if (section == kReviews) return integerOf(fieldOf(goodsRecord(), "totalcomment")) != 0 ? kFooter : 0;
    return kFooter;
}

std::shared_ptr<UIView> GoodsDetailViewController::viewForFooterInSection(UITableView&, long section)
{
    const CGFloat w = screenW();
    if (section == kMerchant && otherArr1.size() >= 2) {
        auto footer = UIView::make(CGRectMake(0, 0, w, kBranchFooter));
        footer->setBackgroundColor(hex(kDetailRowLine));
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // The button covers the upper 30 of the footer's 40 points; the grey rest separates it
        // from the next section.
        button->setFrame(CGRectMake(0, 0, w, 30));
        button->setBackgroundColor(UIColor::whiteColor());
        auto label = Unit::createLable(CGRectMake(15, 0, 200, 30),
                                       "查看其它" + std::to_string(otherArr1.size() - 1) + "家分店信息", 14);
        label->textColor = UIColor::redColor();
        button->addSubview(label);
        onTouchUp(button, sharedAs<GoodsDetailViewController>(),
                  "btnClick:", [](GoodsDetailViewController& self, auto) { self.btnClick(); });
        footer->addSubview(button);
        return footer;
    }
    auto footer = UIView::make(CGRectMake(0, 0, w, kFooter));
    footer->setBackgroundColor(UIColor::clearColor());
    footer->addSubview(line(9, 0.5));
    return footer;
}

// Row 0 of the reviews section is handled before the general case, so the index row - 1 further
// down cannot be negative.
void GoodsDetailViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const Json record = goodsRecord();
    const long section = indexPath.section, row = indexPath.row;
    if (section == kMerchant && row == 1) {
        push("SellerDetailViewController", {{"otherID", fieldOf(record, "sid")}});
    } else if (section == kReviews && row == 0) {
        push("GoodCommentViewController", {{"goodsID", recordText(record, "id")}, {"isSellerComment", false}}, false);
    } else if (section == kReviews) {
        const auto others = arrayOf(othorTuanDataArray);
        // The merchant list is passed on, so the next page can again ask for that merchant's group
        // buys. Goods from the "others viewed" rows are passed without one.
        if (static_cast<std::size_t>(row - 1) < others.size()) pushDetail(others[row - 1], divDataArray);
    } else if (section == kSeen && static_cast<std::size_t>(row) < otherSeeArr.size()) {
        pushDetail(otherSeeArr[row], Json());
    }
}

// Does two things while the table moves: adjusts the top inset by up to 10 points and switches the
// floating price bar on from kFloatFrom.
void GoodsDetailViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != tableView.get()) return;
    const CGFloat y = scrollView.contentOffset().y;
    if (y >= 0) {
        UIEdgeInsets inset = scrollView.contentInset();
        // The inset follows the offset down to -10: an offset of 4 gives -4, and 50 gives -10. A
        // pull below zero leaves it as it is.
        inset.top = -std::min<CGFloat>(y, 10);
        // The inset is written only when it differs, which avoids needless layout and a further
        // scroll callback for the same value.
        if (inset.top != scrollView.contentInset().top) scrollView.setContentInset(inset);
    }
    if (SuspensionView) SuspensionView->setHidden(y < kFloatFrom);
}

// ---- the actions

void GoodsDetailViewController::push(const std::string& className, const Json& arguments, bool animated)
{
    auto screen = nw::ScreenRegistry::make(className, arguments);
    if (!screen) return;
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, animated);
}

void GoodsDetailViewController::pushDetail(const Json& record, const Json& merchants)
{
    Json arguments = {{"dataDic", record}};
    // The key is left out for a null list; the new page then keeps its own default.
    if (!merchants.is_null()) arguments["divDataArray"] = merchants;
    push(kClassName, arguments);
}

void GoodsDetailViewController::btnClick() { push("SellerListViewController", {{"otherArr", otherArr1}}); }

// Guests are sent to the login screen and nothing is requested. For members the star's present
// state decides between adding and removing, and it changes when the reply arrives.
void GoodsDetailViewController::collection()
{
    if (!TQUser::isLogin()) {
        if (auto login = nw::LoginScreen::make())
            if (auto navigation = navigationController()) navigation->pushViewController(login, true);
        return;
    }
    const bool removing = navBar->rightBtn->selected();
    Json parameters = {{"userid", memberId()}, {"connecttype", 2}};
    if (removing) {
        const Json connect = fieldOf(dataDic, "connectid");
        // Records name the goods in different fields: "connectid" is used if present, otherwise
        // "id".
        parameters["connectid"] = connect.is_null() ? fieldOf(dataDic, "id") : connect;
    } else {
        parameters["type"] = 2;
        const Json picture = fieldOf(dataDic, "pics").is_null() ? fieldOf(dataDic, "img") : fieldOf(dataDic, "pics");
        // Fields the record lacks are left out instead of being sent as null.
        for (const auto& [key, value] : {std::pair{"connectid", fieldOf(dataDic, "id")},
                                         {"connectname", fieldOf(dataDic, "name")},
                                         {"breviaryimges", picture}})
            if (!value.is_null()) parameters[key] = value;
    }
    std::weak_ptr<GoodsDetailViewController> weak = sharedAs<GoodsDetailViewController>();
    // The weak pointer keeps a slow request from holding the page after it is closed.
    sendFavourite(std::move(parameters), removing,
                  nw::weakForward(weak, &GoodsDetailViewController::applyCollectionReply));
}

// Adding reports its outcome in a toast, good or bad, while a failed removal needs an alert to be
// confirmed. The star changes just for state 1.
void GoodsDetailViewController::applyCollectionReply(bool removing, const Json& reply)
{
    const Json first = firstRecord(reply);
    std::string message = recordText(first, "msg");
    if (message.empty()) message = kNoAnswer;
    if (!removing) {
        if (first.is_null()) message = kNoAnswer;
        if (integerOf(fieldOf(first, "state")) == 1) navBar->rightBtn->setSelected(true);
        nw::makeToast(view(), message, kFavouriteToast, nw::ToastPosition::center());
        return;
    }
    if (!TQTool::checkData(reply) || integerOf(fieldOf(first, "state")) != 1) {
        // The server's own message is used if the reply passes the check, otherwise the general
        // "no answer" text.
        UIAlertView::make("", TQTool::checkData(reply) ? message : kNoAnswer, nullptr, "确定", {})->show();
        return;
    }
    showFavouriteRemoved(*this, *navBar->rightBtn);
}

// The panel is usable at once: it opens with the picture on the page, and loadSharePicture
// replaces that when the download is done.
void GoodsDetailViewController::shareGoods()
{
    auto navigation = navigationController();
    if (!navigation) return;
    auto panel = ShareView::makeOverScreen();
    panel->setFrame(navigation->view()->bounds());
    // The image view does not exist until the table has built its first row, so sharing earlier
    // starts without a picture.
    panel->image = topImgView ? topImgView->image() : nullptr;
    if (!dataArray.empty()) {
        const Json record = goodsRecord();
        panel->shareString = recordText(record, "sname") + "  " + recordText(record, "name") +
                             "：\n（来自：Tarnwick客户端" + nw::share::mobileSite() + "）";
        panel->URL = recordText(record, "url");
        loadSharePicture(panel, recordText(record, "indexpic"));
    }
    // Added to the navigation controller's view, not the page's, so that it covers the whole
    // screen.
    navigation->view()->addSubview(panel);
    panel->showHeadView();
}

void GoodsDetailViewController::callPhone()
{
    const std::string tel = recordText(goodsRecord(), "tel");
    // Text that is no phone number ends here without a prompt.
    if (!isDiallable(tel)) return;
    askToDial(tel);
}

// Buying passes two gates in order, login and then a bound phone number. A failed gate ends the
// attempt, so the user has to tap buy again afterwards.
void GoodsDetailViewController::goShoping()
{
    std::weak_ptr<GoodsDetailViewController> weak = sharedAs<GoodsDetailViewController>();
    if (!TQUser::isLogin()) {
        auto alert = UIAlertView::make("温馨提示", kNeedLogin, nullptr, "取消", {"确定"});
        alert->onClick = [weak](UIAlertView& shown, long index) {
            auto self = weak.lock();
            if (!self || index == shown.cancelButtonIndex) return;
            if (auto login = nw::LoginScreen::make())
                if (auto navigation = self->navigationController()) navigation->pushViewController(login, true);
        };
        alert->show();
        return;
    }
    const Json member = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    if (recordText(member, "usermobile").empty()) {
        auto alert = UIAlertView::make("温馨提示", kNeedPhone, nullptr, "确定", {});
        // The alert has one button, so closing it leads to the phone binding page whichever index
        // is reported.
        alert->onClick = [weak](UIAlertView&, long) {
            if (auto self = weak.lock()) self->push("BindPhoneViewController", Json::object());
        };
        alert->show();
        return;
    }
    push("SubmitOrderViewController", {{"dataDic", goodsRecord()}});
}

namespace nw::mall {

void askToDial(const std::string& tel)
{
    auto alert = UIAlertView::make("提示", tel + "\n确定拨打电话?", nullptr, "取消", {"确定"});
    // The number is captured by value, because the tap comes after this function has returned.
    alert->onClick = [tel](UIAlertView& shown, long index) {
        if (index == shown.cancelButtonIndex) return;
        std::string number;
        for (char c : tel)
            if (c != ' ') number += c;
        UIApplication::sharedApplication()->openURL("tel://" + number);
    };
    alert->show();
}

// The request calls return their reply directly, so they run on a background queue, and apply is
// called on the main queue where views may be changed. The function holds apply until then, so a
// caller that may vanish should capture itself weakly.
void sendFavourite(Json parameters, bool removing, std::function<void(bool removing, const Json& reply)> apply)
{
    dispatch_async(dispatch_get_global_queue(0, 0),
                   [parameters = std::move(parameters), removing, apply = std::move(apply)] {
                       Json reply = removing ? TQHTTPRequset::updateMemberCollection(parameters)
                                             : TQHTTPRequset::setMemberCollection(parameters);
                       dispatch_async(dispatch_get_main_queue(),
                                      [apply, removing, reply = std::move(reply)] { apply(removing, reply); });
                   });
}

// Takes the page and star as arguments and touches no state of its own. The notification is sent
// before any pop, so a listening list hears of the removal while this page is still on top.
void showFavouriteRemoved(UIViewController& page, UIButton& star)
{
    star.setSelected(false);
    nw::makeToast(page.view(), kRemoved, kFavouriteToast, nw::ToastPosition::center());
    NSNotificationCenter::defaultCenter().postNotificationName(GoodsDetailViewController::kRemovedNotification);
    auto navigation = page.navigationController();
    if (!navigation) return;
    // The page returns to the favourites list when that is in the stack; opened from elsewhere, it
    // stays where it is.
    if (auto favourites = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "CollectionViewController"))
        navigation->popToViewController(favourites, true);
}

// The panel can be closed during the download, so it is held weakly. A failed download or
// undecodable data leaves the picture it already has.
void loadSharePicture(const std::shared_ptr<ShareView>& panel, const std::string& url)
{
    std::weak_ptr<ShareView> weakPanel = panel;
    nw::WebImageManager::shared().loadImage(
        nw::WebImageOwner{panel.get(), 0}, url,
        [weakPanel](const nw::WebImageRef& image, const auto&, nw::ImageCacheType, const std::string&) {
            auto shown = weakPanel.lock();
            if (shown && image)
                if (auto picture = UIImage::imageWithData(image->data)) shown->image = picture;
        });
}

// Accepts digits, "+", "-" and spaces, with at least one digit. "400-820 8820" passes; an empty
// text, "+ -" and "12a" do not.
bool isDiallable(const std::string& tel)
{
    bool digit = false;
    for (char c : tel) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '+' && c != '-' && c != ' ')
            return false;
    }
    return digit;
}

// Makes the page reachable by class name. The arguments are stored before the page is returned,
// because viewDidLoad starts loading from dataDic.
void registerGroupBuyScreens()
{
    ScreenRegistry::registerScreen(GoodsDetailViewController::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto page = UIViewController::make<GoodsDetailViewController>();
                                       page->hidesBottomBarWhenPushed = true;
                                       if (!arguments.is_object()) return page;
                                       const Json record = arguments.value("dataDic", Json());
                                       // An argument of the wrong type is ignored and the field
                                       // keeps its default. Without a usable record the page opens
                                       // and refershData shows its message.
                                       if (record.is_object()) page->dataDic = record;
                                       const Json merchants = arguments.value("divDataArray", Json());
                                       if (merchants.is_array()) page->divDataArray = merchants;
                                       return page;
                                   });
}

}  // namespace nw::mall
