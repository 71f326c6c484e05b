/*
 * Shows one merchant's page as a table of eight sections, with a bar for favourites and sharing. A
 * reload resolves the merchant's id and starts three background jobs: the detail, four lists, and
 * the goods nearby. Their replies come back on the main queue with the turn they were started
 * under, and a reply from a superseded turn is dropped. The detail is the gate: without a record
 * in detailRecords the table has no sections, which is what lets the row code take its first
 * element. The description is a single web view placed in a section footer, loaded as HTML, then
 * measured, after which the table reloads with the real height. Taps and buttons pass the resolved
 * id or the loaded records on to other screens.
 */
#include "mall/merchants/legacy/seller_detail_view_controller.hpp"

#include <cstdio>

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/page_height.hpp"
#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"
#include "mall/merchants/legacy/cells/merchant_page_cells.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "platform/core/date.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

// kPageTitledHeader is the 10-point strip plus the 30-point band that pageTitledHeader lays out,
// so these sizes have to change together.
constexpr CGFloat kPageSpacer = 10, kPageTitledHeader = 40, kPageTitleRow = 30, kPageOfferRow = 40, kPageTileRow = 102;
constexpr const char* kPageContactGrey = "#8C8C8C";
constexpr const char* kPageLoading = "正在加载数据";
constexpr const char* kPageDetailFailed = "数据请求失败";
constexpr const char* kPageNoAnswer = "服务器无响应，请稍后重试";
// This array and the keys below are both indexed by row - 1 in contactCell, so their order must
// match: row 1 is the address, row 2 the working hours, row 3 the telephone.
const char* const kPageContactIcons[] = {"location_pic", "time_pic", "phone_pic"};
const char* const kPageContactKeys[] = {"address", "worktime", "tel"};

// Lengths pageScaled by the screen's height on screens taller than 480 points.
CGFloat pageScaled(CGFloat x) { return merchantScreenHeight() > 480 ? x * merchantScreenHeight() / 568 : x; }
// Only the 60 grows with the screen; the 20 stays fixed. A 568-point screen gives 60 + 20 = 80,
// the same as the short-screen value, and a 667-point one gives about 90.
CGFloat pageGoodsHeight() { return merchantScreenHeight() > 480 ? 60 * merchantScreenHeight() / 568 + 20 : 80; }

// Callers pass the last point of the row they draw in, so the rule sits on its lower edge: 39 in a
// 40-point row, 29 in a 30-point title row, 101 in the 102-point tile row. When a row's height
// changes, its y has to follow.
std::shared_ptr<UIView> pageLine(CGFloat y)
{
    auto view = UIView::make(CGRectMake(0, y, merchantScreenWidth(), 1));
    view->setBackgroundColor(merchantColour(kMerchantLine));
    return view;
}

// The check comes before the conversion, so a refused reply turns into an empty list without its
// "data" being read as one.
std::vector<Json> pageListOf(const Json& reply)
{
    return TQTool::checkData(reply) ? reply["data"].get<std::vector<Json>>() : std::vector<Json>{};
}

// Gives a null Json unless "data" is a non-empty array. The emptiness test has to come before
// front(), which needs an element.
Json pageFirstOf(const Json& reply)
{
    const Json data = valueOf(reply, "data");
    return data.is_array() && !data.empty() ? data.front() : Json();
}

// A guest gets an empty string, and reload1 still sends it as "userid" when otherID is empty.
std::string pageMemberUserId()
{
    if (!TQUser::isLogin()) return {};
    return textOf(NSUserDefaults::standardUserDefaults().objectForKey("infoDic"), "userid");
}

// The headers of sections 6 and 7: a grey strip, a white band with the title.
std::shared_ptr<UIView> pageTitledHeader(const std::string& title, bool withImageLine)
{
    auto header = UIView::make(CGRectMake(0, 0, merchantScreenWidth(), kPageTitledHeader));
    header->setBackgroundColor(merchantColour(kMerchantLine));
    auto band = UIView::make(CGRectMake(0, 10, merchantScreenWidth(), 30));
    band->setBackgroundColor(UIColor::whiteColor());
    auto label = UIView::make<UILabel>(CGRectMake(15, 5, 100, 20));
    label->font = UIFont::systemFontOfSize(15);
    label->setText(title);
    band->addSubview(label);
    header->addSubview(band);
    // The rule takes the header's last point, y 39. The optional picture below has the same frame
    // and is added later, so it covers the rule.
    header->addSubview(pageLine(kPageTitledHeader - 1));
    if (withImageLine) {
        auto image = UIView::make<UIImageView>(CGRectMake(0, 39, merchantScreenWidth(), 1));
        image->setImage(UIImage::imageNamed("tg_line_long"));
        header->addSubview(image);
    }
    return header;
}

}  // namespace

// The detail is nested: a record holds "files", "preferential", "iscollection" and "url" itself,
// while the merchant's own fields (name, tel, pics, bewrite) sit one level down under its "data".
// Before the first detail has arrived this is a null Json.
Json SellerDetailViewController::merchant() const
{
    return detailRecords.empty() ? Json() : valueOf(detailRecords.front(), "data");
}

// The order decides which id wins. A non-empty otherID beats everything; with strType "1" goodID
// is returned even when it is empty, without a look at dataDic; otherwise "id" is taken, then
// "connectid". The result can be empty, and reload1 and collection then leave the parameter out.
std::string SellerDetailViewController::resolveMerchantId() const
{
    if (!otherID.empty()) return otherID;
    if (strType == "1") return goodID;
    const std::string id = textOf(dataDic, "id");
    return id.empty() ? textOf(dataDic, "connectid") : id;
}

// Puts two style rules ahead of the merchant's HTML. The first keeps wide pictures within the
// page's width, the second sets the text size; %f prints 14.0 as "14.000000". The finished font
// rule takes 58 characters, which fits the 96-byte buffer, and snprintf would cut a longer one
// short.
std::string SellerDetailViewController::descriptionHtml(const std::string& bewrite)
{
    char fontStyle[96];
    std::snprintf(fontStyle, sizeof fontStyle, "<style type=\"text/css\">*{font-size:%fpx; } </style>", 14.0);
    return std::string("<style type=\"text/css\">img{max-width:100%;height:auto;} </style>") + fontStyle + bewrite;
}

// ---- UIViewController

void SellerDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(merchantColour(kMerchantPageGrey));
    // The map screen gets its title from the opener's dictionary. The coordinates are added to the
    // same dictionary later, when contactCell builds the phone row.
    if (Json name = valueOf(dataDic, "name"); !name.is_null()) mapDictionary["name"] = name;
    makeBar();
    // The table and the buttons belong to this controller, so their callbacks hold it weakly. A
    // strong pointer here would make a cycle and keep the page alive after it is closed.
    std::weak_ptr<SellerDetailViewController> weak = sharedAs<SellerDetailViewController>();
    // The page has no paging: a pull-up only stops its indicator half a second later.
    tableView = makeMerchantTable(
        *this, CGRectMake(0, kMerchantBar, merchantScreenWidth(), view()->frame().size.height - kMerchantBar),
        UITableViewStylePlain, nw::weakCall(weak, &SellerDetailViewController::reload1), [weak] {
            dispatch_after(0.5, dispatch_get_main_queue(), [weak] {
                if (auto self = weak.lock(); self && self->tableView->refreshFooter())
                    self->tableView->refreshFooter()->endRefreshing();
            });
        });

    // One web view is made here and kept, because the table asks for a new footer at its reloads
    // and the loaded page must survive them. Its own scrolling is off, so the footer has to be as
    // tall as the content, and webViewDidFinishLoad measures that.
    descriptionView = UIView::make<UIWebView>(CGRectMake(0, 0, merchantScreenWidth(), descriptionHeight));
    descriptionView->pageScriptsEnabled = false;
    descriptionView->scrollView()->setScrollEnabled(false);
    descriptionView->scrollView()->showsVerticalScrollIndicator = false;
    descriptionView->scrollView()->showsHorizontalScrollIndicator = false;
    descriptionView->setDelegate(sharedAs<UIWebViewDelegate>());

    // The first load goes out at once and does not wait for a position. fixThenReload is given
    // reload1 as well, and a second run supersedes the first through turns_.
    reload1();
    location_ = fixThenReload(weak, &SellerDetailViewController::reload1);
}

// The right button's selected state is more than a look: collection reads it to choose between
// adding and removing, applyDetail sets it from "iscollection", and applyCollection sets it once
// an addition has succeeded.
void SellerDetailViewController::makeBar()
{
    navBar = makeMerchantBar(sharedAs<UIViewController>(), true);
    navBar->rightBtn->setHidden(false);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("like_btn"), UIControlStateNormal);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("like_btn_h"), UIControlStateHighlighted);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("like_btn_h"), UIControlStateSelected);
    std::weak_ptr<SellerDetailViewController> weak = sharedAs<SellerDetailViewController>();
    navBar->rightBtn->addTarget(nullptr, "collection", nw::weakCall(weak, &SellerDetailViewController::collection),
                                UIControlEventTouchUpInside);
    shareButton = UIButton::buttonWithType(UIButtonTypeCustom);
    shareButton->setFrame(CGRectMake(merchantScreenWidth() - 84, 26, 32, 32));
    shareButton->setBackgroundImage(UIImage::imageNamed("share_btn"), UIControlStateNormal);
    shareButton->setBackgroundImage(UIImage::imageNamed("share_btn_h"), UIControlStateHighlighted);
    shareButton->addTarget(nullptr, "shareGoods", nw::weakCall(weak, &SellerDetailViewController::shareGoods),
                           UIControlEventTouchUpInside);
    navBar->addSubview(shareButton);
    view()->addSubview(navBar);
}

// ---- loading

void SellerDetailViewController::reload1()
{
    // The HUD raised here is taken down by applyLists, not by applyDetail, so it stays up until
    // the four lists are back.
    TQTool::showHud(view(), kPageLoading, true);
    merchantId = resolveMerchantId();
    // A new turn makes the replies of earlier loads stale. It must be taken before the jobs start,
    // since they carry it back for the check on the main queue.
    const auto turn = turns_.next();
    Json detail = Json::object();
    if (!merchantId.empty()) detail["merchantid"] = merchantId;
    // The member's id goes out only when the page was not opened through otherID.
    if (otherID.empty()) detail["userid"] = pageMemberUserId();
    detail["picwidth"] = "160";
    detail["picheight"] = "120";
    Json lists = Json::object();
    if (!merchantId.empty()) lists["merchantid"] = merchantId;
    lists["picwidth"] = "160";
    lists["picheight"] = "120";
    lists["topnum"] = "3";
    const Json nearby = {
        {"coulmntype", "0"}, {"place", "5"},      {"lng", coordinateText(longitude)}, {"lat", coordinateText(latitude)},
        {"picwidth", "160"}, {"picheight", "120"}};
    std::weak_ptr<SellerDetailViewController> weak = sharedAs<SellerDetailViewController>();
    auto background = dispatch_get_global_queue(0, 0);
    // The parameters are captured by value, so the background jobs work on their own copies and
    // touch the controller only after the hop back to the main queue. The jobs run side by side,
    // so the detail may arrive before or after the lists.
    dispatch_async(background, [weak, turn, detail] {
        const Json reply = TQHTTPRequset::getMerchantDetial(detail);
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &SellerDetailViewController::applyDetail, turn, reply));
    });
    dispatch_async(background, [weak, turn, lists, nearby] {
        // Elements in a braced list are evaluated from left to right, so the four requests run one
        // after another. Their order is a contract with applyLists, which assigns the replies by
        // position: group buys, recommendations, reviews, user recommendations.
        std::vector<Json> replies{
            TQHTTPRequset::getMerchantTuanLsit(lists), TQHTTPRequset::getMerchantCommendList(lists),
            TQHTTPRequset::getMerchantReplyList(lists), TQHTTPRequset::getUserRecommendList(lists)};
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &SellerDetailViewController::applyLists, turn, replies));
    });
    // The goods nearby carry no merchant: every page at one position shows the same two.
    dispatch_async(background, [weak, turn, nearby] {
        const Json reply = TQHTTPRequset::getGoodsList(nearby);
        dispatch_async(dispatch_get_main_queue(), [weak, turn, reply] {
            auto self = weak.lock();
            if (!self || !self->turns_.isCurrent(turn) || !TQTool::checkData(reply)) return;
            self->nearbyGoods = pageListOf(reply);
        });
    });
}

void SellerDetailViewController::applyDetail(std::uint64_t turn, const Json& reply)
{
    // The pull-down indicator stops before the turn check, so a stale reply ends it too.
    if (auto header = tableView->refreshHeader()) header->endRefreshing();
    if (!turns_.isCurrent(turn)) return;
    // A refused reply only raises the alert. detailRecords keeps its former content, so a page
    // already shown stays in place after a failed refresh.
    if (!TQTool::checkData(reply)) {
        TQTool::showAlert(kPageDetailFailed);
        return;
    }
    detailRecords = pageListOf(reply);
    if (!detailRecords.empty() && integerValue(valueOf(detailRecords.front(), "iscollection")) == 1)
        navBar->rightBtn->setSelected(true);
    tableView->reloadData();
}

void SellerDetailViewController::applyLists(std::uint64_t turn, const std::vector<Json>& replies)
{
    // The HUD and the indicator are cleared ahead of the turn check, so they go even when the
    // replies are stale and dropped.
    TQTool::hideHud(view(), true);
    if (auto header = tableView->refreshHeader()) header->endRefreshing();
    if (!turns_.isCurrent(turn)) return;
    // Pairs the replies with the members by position, in the order reload1 requested them. A list
    // whose reply fails checkData keeps its former content: if the third fails, replyList stays as
    // it was while the other three are still replaced.
    std::vector<Json>* lists[] = {&tuanList, &commendList, &replyList, &userRecommendList};
    for (std::size_t i = 0; i < replies.size() && i < 4; ++i)
        if (TQTool::checkData(replies[i])) *lists[i] = pageListOf(replies[i]);
    reviewCount = std::to_string(replyList.size());
    tableView->reloadData();
}

// ---- UITableViewDataSource / UITableViewDelegate

long SellerDetailViewController::numberOfSectionsInTableView(UITableView&) { return detailRecords.empty() ? 0 : 8; }

// front() is valid because numberOfSectionsInTableView reports no sections while detailRecords is
// empty. Some rows exist without content and are closed by height instead: the group-buy title,
// the review row and the description row.
long SellerDetailViewController::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case kMerchant: return 4;
    case kOffer: {
        const Json offers = valueOf(detailRecords.front(), "preferential");
        return offers.is_array() && !offers.empty() ? 1 : 0;
    }
    // A title row plus at most two deals: no deals give 1 row, one gives 2, two or more give 3.
    // The lone title row gets height 0 from heightForRowAtIndexPath.
    case kGroupBuys: return tuanList.size() >= 2 ? 3 : static_cast<long>(tuanList.size()) + 1;
    case kRecommends: return commendList.empty() ? 0 : 2;
    case kReviews: return 1;
    case kUserRecommends: return userRecommendList.empty() ? 0 : 2;
    case kDescription: return 1;
    default: return nearbyGoods.size() >= 2 ? 2 : static_cast<long>(nearbyGoods.size());
    }
}

std::shared_ptr<UITableViewCell> SellerDetailViewController::titleCell(UITableView& table, const std::string& title,
                                                                       CGFloat lineY)
{
    // The cell is made anew rather than dequeued, because subviews are added on each call and
    // would pile up in a reused one.
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "title");
    auto label = UIView::make<UILabel>(CGRectMake(15, 5, 260, 20));
    label->font = UIFont::systemFontOfSize(16);
    label->setText(title);
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(pageLine(lineY));
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    (void)table;
    return cell;
}

// Serves rows 1 to 3 of the merchant section; row 0 is the head cell, hence row - 1 for both
// arrays.
std::shared_ptr<UITableViewCell> SellerDetailViewController::contactCell(UITableView&, long row)
{
    const Json record = merchant();
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "contact");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    auto icon = UIView::make<UIImageView>(CGRectMake(15, 7.5, 25, 25));
    icon->setImage(UIImage::imageNamed(kPageContactIcons[row - 1]));
    auto text = UIView::make<UILabel>(CGRectMake(45, 12, 255, 18));
    text->font = UIFont::systemFontOfSize(14);
    text->textColor = merchantColour(kPageContactGrey);
    text->setText(textOf(record, kPageContactKeys[row - 1]));
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(text);
    cell->contentView()->addSubview(pageLine(pageScaled(39)));
    if (row == 3) {
        // Building the phone row also completes mapDictionary, which a tap on the address row
        // hands to the map screen.
        mapDictionary["lat"] = valueOf(record, "lat");
        mapDictionary["lon"] = valueOf(record, "lon");
        auto book = UIButton::buttonWithType(UIButtonTypeCustom);
        book->setFrame(CGRectMake(merchantScreenWidth() - 82, 6.5, 62, 27));
        book->setImage(UIImage::imageNamed("book_btn"), UIControlStateNormal);
        book->setImage(UIImage::imageNamed("book_btn"), UIControlStateHighlighted);
        // The booking button depends on the merchant's "allowonlineorder": 0 hides it, 1 or more
        // shows it.
        book->setHidden(integerValue(valueOf(record, "allowonlineorder")) < 1);
        std::weak_ptr<SellerDetailViewController> weak = sharedAs<SellerDetailViewController>();
        book->addTarget(nullptr, "callPhone:", nw::weakCall(weak, &SellerDetailViewController::callPhone),
                        UIControlEventTouchUpInside);
        cell->contentView()->addSubview(book);
    }
    return cell;
}

std::shared_ptr<UITableViewCell> SellerDetailViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                   const NSIndexPath& indexPath)
{
    const long section = indexPath.section, row = indexPath.row;
    // The titles of the group-buy and the two recommendation sections come from the server, under
    // "ext12", "ext9" and "ext13" of this object.
    const Json files = valueOf(detailRecords.front(), "files");
    if (section == kMerchant && row == 0) {
        auto cell = UITableViewCell::withStyle<ChannelDetailCell>(UITableViewCellStyleDefault, "head");
        cell->refershDetailCell(merchant());
        return cell;
    }
    if (section == kMerchant) return contactCell(table, row);
    if (section == kOffer) {
        // front() relies on numberOfRowsInSection, which gives this section a row only when
        // "preferential" is a non-empty array.
        const Json offer = valueOf(detailRecords.front(), "preferential").front();
        auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "offer");
        const Json type = valueOf(offer, "type");
        const auto category = integerValue(type);
        // The icon's number is the type plus one, in two digits: type 0 loads "pic_01", type 7
        // "pic_08". A null type or one outside 0 to 7 gets no icon, and the note keeps its place
        // at x 48.
        if (!type.is_null() && category >= 0 && category <= 7) {
            char icon[32];
            std::snprintf(icon, sizeof icon, "pic_%02ld", static_cast<long>(category + 1));
            auto image = UIView::make<UIImageView>(CGRectMake(12, 5, 30, 30));
            image->setImage(UIImage::imageNamed(icon));
            cell->contentView()->addSubview(image);
        }
        auto note = UIView::make<UILabel>(CGRectMake(48, 10, 260, 20));
        note->font = UIFont::boldSystemFontOfSize(16);
        note->setBackgroundColor(UIColor::clearColor());
        note->setText(textOf(offer, "note"));
        cell->contentView()->addSubview(note);
        cell->contentView()->addSubview(pageLine(39));
        return cell;
    }
    if (section == kGroupBuys && row == 0) return titleCell(table, textOf(files, "ext12"), pageScaled(29));
    if (section == kGroupBuys || section == kNearby) {
        // The two goods sections fill their rows differently: each keeps rows of its own.
        const char* identifier = section == kGroupBuys ? "tuan" : "nearby";
        auto cell = table.dequeueOrMakeCell<GoodsCell>(identifier);
        // In the group buys row 0 is the title, so row 1 shows tuanList[0]. The nearby section
        // carries its title in the header, so there the row is the index itself.
        if (section == kGroupBuys)
            cell->refershCell(tuanList[row - 1]);
        else
            cell->refershCell1(nearbyGoods[row]);
        return cell;
    }
    if (section == kRecommends && row == 0) return titleCell(table, textOf(files, "ext9"), 29);
    if (section == kRecommends) {
        auto cell = UITableViewCell::withStyle<RecommendGoodsCell>(UITableViewCellStyleDefault, "recommend");
        cell->contentView()->addSubview(pageLine(101));
        cell->refershCellUI(commendList);
        return cell;
    }
    if (section == kReviews) {
        auto cell = titleCell(table, reviewCount + "人评价", 29);
        // The row exists even without reviews. It is hidden here and gets height 0 in
        // heightForRowAtIndexPath; both ask judgeIsHaveComment, so they have to keep the same
        // test.
        cell->setHidden(!judgeIsHaveComment());
        return cell;
    }
    if (section == kUserRecommends && row == 0) return titleCell(table, textOf(files, "ext13"), 29);
    if (section == kUserRecommends) {
        auto cell = UITableViewCell::withStyle<CommandCell>(UITableViewCellStyleDefault, "users");
        cell->refershUI(userRecommendList);
        return cell;
    }
    // Reached by the description section's single row, which has height 0; the description itself
    // is drawn in that section's footer.
    return UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "blank");
}

std::optional<CGFloat> SellerDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    switch (indexPath.section) {
    case kMerchant: return indexPath.row == 0 ? pageGoodsHeight() : pageScaled(40);
    case kOffer: return kPageOfferRow;
    case kGroupBuys:
        if (tuanList.empty()) return 0;
        return indexPath.row == 0 ? pageScaled(30) : pageGoodsHeight();
    case kRecommends: return indexPath.row == 0 ? kPageTitleRow : kPageTileRow;
    case kReviews: return judgeIsHaveComment() ? kPageTitleRow : 0;
    case kUserRecommends: {
        if (indexPath.row == 0) return kPageTitleRow;
        // This row's height depends on its content, so a throwaway cell is filled with the same
        // list just to be measured. The work is repeated whenever the table asks for the height.
        auto cell = UITableViewCell::withStyle<CommandCell>(UITableViewCellStyleDefault, "measure");
        cell->refershUI(userRecommendList);
        return cell->cellHiegh();
    }
    case kDescription: return 0;
    default: return pageGoodsHeight();
    }
}

// A section without content gets no header, so empty sections leave no grey gaps. The tests here
// mirror those for rows and footers and must change with them.
std::optional<CGFloat> SellerDetailViewController::heightForHeaderInSection(UITableView&, long section)
{
    switch (section) {
    case kMerchant: return 0;
    case kOffer: return numberOfRowsInSection(*tableView, kOffer) ? kPageSpacer : 0;
    case kGroupBuys: return tuanList.empty() ? 0 : kPageSpacer;
    case kRecommends: return commendList.empty() ? 0 : kPageSpacer;
    case kReviews: return judgeIsHaveComment() ? kPageSpacer : 0;
    case kUserRecommends: return userRecommendList.empty() ? 0 : kPageSpacer;
    case kDescription: return textOf(merchant(), "bewrite").empty() ? 0 : kPageTitledHeader;
    default: return nearbyGoods.empty() ? 0 : kPageTitledHeader;
    }
}

std::optional<CGFloat> SellerDetailViewController::heightForFooterInSection(UITableView&, long section)
{
    // Two deals at most are shown as rows, so a third in the list is what brings the "查看更多"
    // footer: three deals give two rows and the button, two give no footer.
    if (section == kGroupBuys) return tuanList.size() >= 3 ? pageScaled(30) : 0;
    if (section == kDescription) return textOf(merchant(), "bewrite").empty() ? 0 : descriptionHeight;
    return 0;
}

std::shared_ptr<UIView> SellerDetailViewController::viewForHeaderInSection(UITableView& table, long section)
{
    // The height decides whether a titled header is due, so the two methods cannot disagree. In
    // the other cases the plain spacer is returned, even for a section whose header height is 0.
    const CGFloat height = heightForHeaderInSection(table, section).value_or(0);
    if (section == kDescription && height > 0) return pageTitledHeader("商家信息", true);
    if (section == kNearby && height > 0) return pageTitledHeader("其他人还看了", false);
    auto spacer = UIView::make(CGRectMake(0, 0, merchantScreenWidth(), kPageSpacer));
    spacer->setBackgroundColor(merchantColour(kMerchantPageGrey));
    spacer->addSubview(pageLine(9));
    return spacer;
}

std::shared_ptr<UIView> SellerDetailViewController::viewForFooterInSection(UITableView& table, long section)
{
    if (section == kGroupBuys && tuanList.size() >= 3) {
        auto footer = UIView::make(CGRectMake(0, 0, merchantScreenWidth(), pageScaled(30)));
        footer->setBackgroundColor(UIColor::whiteColor());
        auto more = UIButton::buttonWithType(UIButtonTypeCustom);
        more->setFrame(CGRectMake(merchantScreenWidth() / 2 - 50, 0, 100, 30));
        more->setBackgroundColor(UIColor::whiteColor());
        more->setTitle("查看更多", UIControlStateNormal);
        more->setTitleColor(merchantColour(kMerchantLine), UIControlStateNormal);
        more->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 20 : 18);
        more->tag = 102;
        std::weak_ptr<SellerDetailViewController> weak = sharedAs<SellerDetailViewController>();
        more->addTarget(nullptr, "btnClick:", nw::weakCall(weak, &SellerDetailViewController::btnClick),
                        UIControlEventTouchUpInside);
        footer->addSubview(more);
        return footer;
    }
    if (section == kDescription && heightForFooterInSection(table, section).value_or(0) > 0) {
        auto container = UIView::make(CGRectMake(0, 0, merchantScreenWidth(), descriptionHeight));
        container->setBackgroundColor(UIColor::whiteColor());
        // The table can ask for this footer several times while the HTML is still loading, since
        // applyDetail and applyLists both reload it. pageIsLoading_ blocks a second load during
        // that time, and descriptionLoaded blocks it afterwards.
        if (!descriptionLoaded && !pageIsLoading_) {
            pageIsLoading_ = true;
            descriptionView->loadHTMLString(descriptionHtml(textOf(merchant(), "bewrite")), std::nullopt);
        }
        // A view has one parent at a time. The shared web view leaves the earlier container before
        // it joins the new one, and keeps its loaded page through the move.
        descriptionView->removeFromSuperview();
        container->addSubview(descriptionView);
        return container;
    }
    return nullptr;
}

void SellerDetailViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const long section = indexPath.section, row = indexPath.row;
    if (section == kMerchant && row == 0) {
        Json pictures = Json::array();
        const std::string joined = textOf(merchant(), "pics");
        // Splits the comma-separated pictures: "a.jpg,b.jpg" gives "a.jpg" from 0, then "b.jpg"
        // from 6, where no further comma ends the loop. An empty string gives an empty array. A
        // trailing comma adds an empty last entry, because start may equal the size.
        for (std::size_t start = 0; !joined.empty() && start <= joined.size();) {
            const std::size_t comma = joined.find(',', start);
            pictures.push_back(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        pushScreen(*this, "TQShowNewsImageViewController", {{"listArray", pictures}, {"currentIndex", 0}}, false);
    } else if (section == kMerchant && row == 1) {
        pushScreen(*this, "MapViewController", {{"receiveDictionary", mapDictionary}});
    } else if (section == kMerchant && row == 3) {
        callSellerPhone();
    } else if (section == kOffer) {
        const Json offer = valueOf(detailRecords.front(), "preferential").front();
        // The offer's keys are renamed for the next screen: its "sid" goes out as "merchantid" and
        // its "Id", with a capital, as "id".
        pushScreen(*this, "OVPreferentialDetailViewController",
                   {{"dataDic", {{"merchantid", valueOf(offer, "sid")}, {"id", valueOf(offer, "Id")}}}, {"myType", 1}});
    } else if (section == kGroupBuys && row >= 1) {
        pushScreen(*this, "GoodsDetailViewController", {{"dataDic", tuanList[row - 1]}});
    } else if (section == kReviews && judgeIsHaveComment()) {
        pushScreen(*this, "GoodCommentViewController", {{"sellerID", merchantId}, {"isSellerComment", true}});
    } else if (section == kNearby) {
        pushScreen(*this, "GoodsDetailViewController", {{"dataDic", nearbyGoods[row]}});
    }
}

// ---- UIWebViewDelegate

bool SellerDetailViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest&,
                                                            UIWebViewNavigationType type)
{
    // The merchant's HTML is shown, never followed: only the page's own load goes.
    return type == UIWebViewNavigationTypeOther && !descriptionLoaded;
}

// Runs its body once. The height is measured first and the flag set next, so that the reload finds
// the new footer height and does not start another load. The same flag makes
// shouldStartLoadWithRequest refuse further loads.
void SellerDetailViewController::webViewDidFinishLoad(UIWebView& webView)
{
    if (&webView != descriptionView.get() || descriptionLoaded) return;
    descriptionHeight = nw::fitWebViewToPage(webView, 15);
    descriptionLoaded = true;
    tableView->reloadData();
}

// ---- actions

void SellerDetailViewController::collection()
{
    // A guest is sent to the login screen and the tap ends there; the favourite is not sent
    // afterwards, so the member has to tap again.
    if (!NSUserDefaults::standardUserDefaults().boolForKey("isLogin")) {
        if (auto login = nw::LoginScreen::make())
            if (auto navigation = navigationController()) navigation->pushViewController(login, true);
        return;
    }
    const std::string userid = textOf(NSUserDefaults::standardUserDefaults().objectForKey("infoDic"), "userid");
    // The request is chosen by what the button shows at the moment of the tap. An addition also
    // carries "type" and, where the opener supplied them, the name and picture; a removal carries
    // only the ids and "connecttype".
    const bool removing = navBar->rightBtn->selected();
    Json parameters = {{"userid", userid}};
    if (!removing) parameters["type"] = 2;
    parameters["connecttype"] = 3;
    // Both calls name the merchant shown, however the page was opened.
    const std::string id = merchantId.empty() ? resolveMerchantId() : merchantId;
    if (!id.empty()) parameters["connectid"] = id;
    if (!removing) {
        if (Json name = valueOf(dataDic, "name"); !name.is_null()) parameters["connectname"] = name;
        if (Json image = valueOf(dataDic, "img"); !image.is_null()) parameters["breviaryimges"] = image;
    }
    std::weak_ptr<SellerDetailViewController> weak = sharedAs<SellerDetailViewController>();
    nw::mall::sendFavourite(std::move(parameters), removing,
                            nw::weakForward(weak, &SellerDetailViewController::applyCollection));
}

// Only "state" 1 in the first record counts as success. The button is selected after that answer
// and not at the tap, so a failed addition leaves it unchanged. A reply without a message shows
// the no-answer text.
void SellerDetailViewController::applyCollection(bool removing, const Json& reply)
{
    const Json first = pageFirstOf(reply);
    std::string message = textOf(first, "msg");
    if (message.empty()) message = kPageNoAnswer;
    const bool done = integerValue(valueOf(first, "state")) == 1;
    if (!removing) {
        if (done) navBar->rightBtn->setSelected(true);
        UIAlertView::make("", message, nullptr, "确定", {})->show();
        return;
    }
    if (!done) {
        UIAlertView::make("", message, nullptr, "确定", {})->show();
        return;
    }
    nw::mall::showFavouriteRemoved(*this, *navBar->rightBtn);
}

// The panel is added to the navigation controller's view, so it covers the bar as well as the
// page. Before the detail has arrived it opens with empty text and address and no picture.
void SellerDetailViewController::shareGoods()
{
    auto navigation = navigationController();
    if (!navigation) return;
    auto panel = ShareView::makeOverScreen();
    panel->setFrame(navigation->view()->bounds());
    panel->shareString = "";
    panel->URL = "";
    panel->image = nullptr;
    if (!detailRecords.empty()) {
        panel->shareString = textOf(merchant(), "name");
        panel->URL = textOf(detailRecords.front(), "url");
        const std::string pictures = textOf(merchant(), "pics");
        // Only the first picture is shared: "a.jpg,b.jpg" gives "a.jpg". Without a comma find
        // returns npos, and substr then takes the whole string.
        nw::mall::loadSharePicture(panel, pictures.substr(0, pictures.find(',')));
    }
    panel->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    navigation->view()->addSubview(panel);
    panel->showHeadView();
}

// Called by a tap on the phone row, not by the button inside it.
void SellerDetailViewController::callSellerPhone()
{
    const std::string tel = textOf(merchant(), "tel");
    // A number of anything but digits, "+", "-" and blanks is shown, never dialled.
    if (!nw::mall::isDiallable(tel)) {
        UIAlertView::make("提示", tel, nullptr, "取消", {})->show();
        return;
    }
    nw::mall::askToDial(tel);
}

// Opens the booking form in spite of its name; it is the target of the button in the phone row.
// Dialling is done by callSellerPhone.
void SellerDetailViewController::callPhone()
{
    pushScreen(*this, "OnlineBookViewController", {{"sellerID", merchantId}});
}

// Target of the "查看更多" button; it passes the id resolved by the latest reload1.
void SellerDetailViewController::btnClick()
{
    pushScreen(*this, "GoodsListViewController", {{"stringID", merchantId}});
}
