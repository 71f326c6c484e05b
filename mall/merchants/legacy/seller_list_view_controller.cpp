/*
 * Fills one screen with merchants, group-buy goods or a merchant's branches, in a layout that
 * mode() works out from what the opener set. viewDidLoad builds the bar, the filter panel and the
 * tables; pulls, menu choices and the switch then lead to refershData or refershData1. Both send
 * through postListPage, and merchantReply and groupReply file the rows and reload their table. The
 * two lists share pageIndex and moreDataFlag, which must be set before a request goes out, while
 * each has its own turn counter so that an overtaken reply changes no rows.
 */
#include "mall/merchants/legacy/seller_list_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

// Used above and below each group, so two neighbouring groups stand 5 + 5 = 10 apart.
constexpr CGFloat kDirectoryGroupGap = 5;
// The two tags must stay consecutive: makeSwitch numbers its buttons 100 + 0 and 100 + 1, in the
// order of the titles below, and channelDetail compares against both.
constexpr long kDirectoryMerchantTag = 100, kDirectoryGroupTag = 101;
constexpr const char* kDirectoryNoData = "暂无数据";
constexpr const char* kDirectoryMerchantRow = "cell3";
constexpr const char* kDirectoryGoodsRow = "goodCell";
const char* const kDirectorySwitchTitles[] = {"商户", "团购"};

bool directoryValidReply(const Json& reply, bool failed) { return !failed && TQTool::checkData(reply); }

// Called only once directoryValidReply has accepted the reply, since it reads "data" without a
// check of its own.
std::vector<Json> directoryRowsOf(const Json& reply) { return reply["data"].get<std::vector<Json>>(); }

}  // namespace

// Worked out afresh on each call, so otherArr and dataDic must be in place before the view loads
// and keep their kind afterwards: the tables are built once, but rows, taps and replies ask again.
// An array wins even when empty: otherArr [] with "showinshop" 1 is still branch. Without an
// array, 1 gives switcher and anything else groupBuy.
SellerListViewController::Mode SellerListViewController::mode() const
{
    if (otherArr.is_array()) return Mode::branch;
    return integerValue(valueOf(dataDic, "showinshop")) == 1 ? Mode::switcher : Mode::groupBuy;
}

// ---- UIViewController

void SellerListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(merchantColour(kMerchantPageGrey));
    const Mode shown = mode();
    navBar = makeMerchantBar(sharedAs<UIViewController>(), shown == Mode::branch);
    if (shown == Mode::branch) {
        navBar->rightBtn->setHidden(true);
    } else {
        navBar->rightBtn->setHidden(false);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
        std::weak_ptr<SellerListViewController> weak = sharedAs<SellerListViewController>();
        navBar->rightBtn->addTarget(nullptr, "searchGoods", nw::weakCall(weak, &SellerListViewController::searchGoods),
                                    UIControlEventTouchUpInside);
    }
    view()->addSubview(navBar);

    std::weak_ptr<SellerListViewController> weak = sharedAs<SellerListViewController>();
    location_ = fixThenReload(weak, &SellerListViewController::refershData);
    pageIndex = 1;
    // Has to come before makeTable, which reads the height of the panel's bar to place the table.
    makeFilterPanel();
    merchantTable = makeTable(UITableViewStylePlain);
    emptyLabel =
        UIView::make<UILabel>(CGRectMake(0, merchantTable->frame().size.height / 2, merchantScreenWidth(), 20));
    emptyLabel->font = UIFont::systemFontOfSize(16);
    emptyLabel->textColor = merchantColour(kMerchantRed);
    emptyLabel->textAlignment = NSTextAlignmentCenter;
    emptyLabel->setText(kDirectoryNoData);
    // The label is a child of the merchant table, so it scrolls with it and is covered along with
    // it when the group table is in front.
    merchantTable->addSubview(emptyLabel);
    // Runs in each mode, and after the table and label exist, because merchantReply uses both
    // without a null check.
    refershData();
    if (shown == Mode::switcher) {
        makeSwitch();
        groupTable = makeTable(UITableViewStyleGrouped);
        // Both tables fill the same frame and the later one lies on top; this brings the merchants
        // forward to match the half that makeSwitch selected. The group list is not requested
        // here: a tap on its half or a pull does that.
        view()->bringSubviewToFront(merchantTable);
    } else if (shown == Mode::groupBuy) {
        auto title = UIView::make<UILabel>(CGRectMake((merchantScreenWidth() - 160) / 2, 27, 160, 32));
        title->setText("团购");
        title->textColor = UIColor::whiteColor();
        title->textAlignment = NSTextAlignmentCenter;
        navBar->addSubview(title);
        groupTable = makeTable(UITableViewStyleGrouped);
        refershData1();
    }
}

std::shared_ptr<UITableView> SellerListViewController::makeTable(UITableViewStyle style)
{
    const CGFloat top = kMerchantBar + filterPanel->bar->frame().size.height;
    std::weak_ptr<SellerListViewController> weak = sharedAs<SellerListViewController>();
    auto table = makeMerchantTable(*this, CGRectMake(0, top, merchantScreenWidth(), view()->frame().size.height - top),
                                   style, nw::weakCall(weak, &SellerListViewController::pullDown),
                                   nw::weakCall(weak, &SellerListViewController::pullUp));
    // A zero-size footer keeps a plain table from drawing empty separator lines below its last
    // row.
    table->setTableFooterView(UIView::make(CGRectZero));
    return table;
}

void SellerListViewController::makeSwitch()
{
    // Centred by half the remaining width: on a screen 320 wide, x is (320 - 160) / 2 = 80, and
    // the two 80-wide halves start at 0 and 80 inside the frame.
    auto frame = UIView::make<UIImageView>(CGRectMake((merchantScreenWidth() - 160) / 2, 27, 160, 32));
    frame->setImage(UIImage::imageNamed("top_xuanze_bg"));
    // Image views ignore touches by default, and the buttons inside would get none without this.
    frame->userInteractionEnabled = true;
    std::weak_ptr<SellerListViewController> weak = sharedAs<SellerListViewController>();
    for (long i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(80 * i, 0, 80, 32));
        button->tag = kDirectoryMerchantTag + i;
        button->setTitle(kDirectorySwitchTitles[i], UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(14);
        button->setTitleColor(merchantColour("#333333"), UIControlStateNormal);
        // The selected half is white: its title shows in the paper's red there.
        button->setTitleColor(merchantColour(kMerchantRed), UIControlStateSelected);
        button->setBackgroundImage(UIImage::imageNamed("top_xuanze_btn"), UIControlStateHighlighted);
        button->setBackgroundImage(UIImage::imageNamed("top_xuanze_btn"), UIControlStateSelected);
        // The tag is bound into the callback at this moment, so it must be set on the button
        // first.
        button->addTarget(nullptr,
                          "channelDetail:", nw::weakCall(weak, &SellerListViewController::channelDetail, button->tag),
                          UIControlEventTouchUpInside);
        frame->addSubview(button);
        (i == 0 ? merchantButton : groupButton) = button;
    }
    // Selected directly rather than through channelDetail, which would send the merchant request a
    // second time.
    merchantButton->setSelected(true);
    navBar->addSubview(frame);
}

void SellerListViewController::makeFilterPanel()
{
    // The panel and the requests work on the same filters: what is chosen there is read when
    // refershData and postListPage build their parameters.
    filterPanel = DirectoryFilterPanel::install(*view(), kMerchantBar, filters);
    std::weak_ptr<SellerListViewController> weak = sharedAs<SellerListViewController>();
    // A menu choice asks the first page again: its rows replace the list.
    filterPanel->onChoice = [weak] {
        // The controller holds the panel and the panel holds this callback, so a strong reference
        // here would keep both alive for good.
        auto self = weak.lock();
        if (!self) return;
        self->pageIndex = 1;
        self->moreDataFlag = false;
        self->refershData();
    };
}

// ---- UITableViewDataSource / UITableViewDelegate

long SellerListViewController::numberOfSectionsInTableView(UITableView& tableView)
{
    return &tableView == groupTable.get() ? static_cast<long>(groups.size()) : 1;
}

// For goods, a section is one group and its rows are that group's products; a section past the end
// of groups counts as empty.
long SellerListViewController::numberOfRowsInSection(UITableView& tableView, long section)
{
    if (&tableView == groupTable.get())
        return section < static_cast<long>(groups.size()) ? static_cast<long>(groups[section].size()) : 0;
    return static_cast<long>(merchants.size());
}

// Rows are indexed without a bounds check, so each change to groups or merchants has to be
// followed by reloadData on its table.
std::shared_ptr<UITableViewCell> SellerListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    if (&tableView == groupTable.get()) {
        auto cell = tableView.dequeueOrMakeCell<GoodsCell>(kDirectoryGoodsRow);
        cell->refershCell(groups[indexPath.section][indexPath.row]);
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<ChannelDetailCell>(kDirectoryMerchantRow);
    if (mode() == Mode::branch)
        cell->refershCell1(merchants[indexPath.row]);
    else
        cell->refershCell(merchants[indexPath.row]);
    return cell;
}

std::optional<CGFloat> SellerListViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return ChannelDetailCell::rowHeight();
}

std::optional<CGFloat> SellerListViewController::heightForHeaderInSection(UITableView& tableView, long)
{
    // Only the group table gets gaps; nullopt gives no height for the merchant table.
    if (&tableView == groupTable.get()) return kDirectoryGroupGap;
    return std::nullopt;
}

std::optional<CGFloat> SellerListViewController::heightForFooterInSection(UITableView& tableView, long)
{
    if (&tableView == groupTable.get()) return kDirectoryGroupGap;
    return std::nullopt;
}

void SellerListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (&tableView == groupTable.get()) {
        tableView.deselectRowAtIndexPath(indexPath, true);
        pushScreen(*this, "GoodsDetailViewController", {{"dataDic", groups[indexPath.section][indexPath.row]}});
        return;
    }
    if (mode() == Mode::branch) {
        // A branch is opened by its "sid" alone, whereas a directory row below hands over the
        // whole record; "getDic" carries this screen's own dataDic in both cases.
        pushScreen(*this, "SellerDetailViewController",
                   {{"otherID", textOf(merchants[indexPath.row], "sid")}, {"getDic", dataDic}});
        return;
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
    pushScreen(*this, "SellerDetailViewController", {{"dataDic", merchants[indexPath.row]}, {"getDic", dataDic}});
}

// ---- the screen's own steps

void SellerListViewController::refershData()
{
    Json parameters = {{"area", filters->areaId}, {"bscircleid", filters->circleId},
                       {"iscommend", 0},          {"searchkey", filters->searchKey},
                       {"pageSize", 10},          {"searchlimit", filters->searchLimit}};
    postListPage(std::move(parameters), "get.merchant.list", merchantTurns_, &SellerListViewController::merchantReply);
}

void SellerListViewController::refershData1()
{
    postListPage(Json::object(), "get.goodsgroup.list", groupTurns_, &SellerListViewController::groupReply);
}

// Adds the parameters common to both lists and sends the call. The turn, page and more flag are
// copied at sending, so a later pull cannot change how this reply is filed. The counter and the
// handler must belong together, as the handler checks the turn against its own list's counter.
void SellerListViewController::postListPage(Json parameters, const char* call, nw::merchants::RequestTurns& turns,
                                            ListReply reply)
{
    TQTool::showHud(view(), kMerchantRequesting, true);
    // The column is sent only when the opener's record has one; otherwise the key is left out
    // instead of being sent as null.
    if (Json column = valueOf(dataDic, "mobilecolumnid"); !column.is_null()) parameters["coulmntype"] = column;
    parameters["pageIndex"] = pageIndex;
    parameters["picwidth"] = "160";
    parameters["picheight"] = "120";
    parameters["lat"] = coordinateText(latitude);
    parameters["lng"] = coordinateText(longitude);
    parameters["ordertype"] = filters->orderType;
    std::weak_ptr<SellerListViewController> weak = sharedAs<SellerListViewController>();
    const auto turn = turns.next();
    TQHTTPRequest::post(parameters, call, "Method",
                        [weak, reply, turn, page = pageIndex,
                         more = moreDataFlag](const Json& answer, const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) ((*self).*reply)(turn, page, more, answer, error.has_value());
                        });
    TQTool::hideHud(view(), true);
}

// Takes back the step of pullUp so that the next pull asks for the same page again. The comparison
// keeps it to one step when both lists fail: on page 3 the first failure sets 2, and the second
// finds 2 instead of 3 and leaves it. A reset to page 1 in the meantime is left alone too.
void SellerListViewController::stepBackAfterFailedPage(long page, bool more)
{
    if (more && pageIndex == page && page > 1) pageIndex = page - 1;
}

// An overtaken reply changes no rows but still ends the refreshers and reloads the table. A failed
// one keeps the rows already shown.
void SellerListViewController::merchantReply(std::uint64_t turn, long page, bool more, const Json& reply, bool failed)
{
    if (merchantTurns_.isCurrent(turn) && !directoryValidReply(reply, failed)) {
        stepBackAfterFailedPage(page, more);
    } else if (merchantTurns_.isCurrent(turn)) {
        if (mode() == Mode::branch) {
            // In branch mode the rows come from otherArr and the reply only triggers the filling.
            // They are replaced, not appended, so further pages cannot duplicate them.
            merchants = otherArr.get<std::vector<Json>>();
            branchIds.clear();
            for (const auto& branch : merchants) branchIds.push_back(valueOf(branch, "sid"));
            emptyLabel->setHidden(!merchants.empty());
        } else if (more) {
            for (auto& row : directoryRowsOf(reply)) merchants.push_back(std::move(row));
        } else {
            merchants = directoryRowsOf(reply);
            emptyLabel->setHidden(!merchants.empty());
        }
    }
    nw::endRefreshers(*merchantTable);
    merchantTable->reloadData();
}

void SellerListViewController::groupReply(std::uint64_t turn, long page, bool more, const Json& reply, bool failed)
{
    // The group table exists only in two of the three modes and is dereferenced below.
    if (!groupTable) return;
    if (groupTurns_.isCurrent(turn) && !directoryValidReply(reply, failed)) {
        stepBackAfterFailedPage(page, more);
    } else if (groupTurns_.isCurrent(turn)) {
        if (!more) {
            groups.clear();
            groupIds.clear();
        }
        for (const auto& group : directoryRowsOf(reply)) {
            const Json products = valueOf(group, "products");
            // A group without a "products" array still takes an empty section, so groups and
            // groupIds keep the same length and order: of three groups with the second lacking
            // products, index 2 is still the third in both.
            groups.push_back(products.is_array() ? products.get<std::vector<Json>>() : std::vector<Json>{});
            groupIds.push_back(valueOf(group, "msid"));
        }
    }
    nw::endRefreshers(*groupTable);
    groupTable->reloadData();
}

// Without the switch there are no buttons, and the call does nothing.
void SellerListViewController::channelDetail(long tag)
{
    if (!merchantButton || !groupButton) return;
    merchantButton->setSelected(tag == kDirectoryMerchantTag);
    groupButton->setSelected(tag == kDirectoryGroupTag);
    if (tag == kDirectoryMerchantTag) {
        view()->bringSubviewToFront(merchantTable);
        refershData();
        merchantTable->reloadData();
    } else if (tag == kDirectoryGroupTag) {
        view()->bringSubviewToFront(groupTable);
        refershData1();
        // Both lists are emptied together and the table reloaded at once, since its rows index
        // straight into groups. The table stays empty until a valid reply refills it.
        groups.clear();
        groupIds.clear();
        groupTable->reloadData();
    }
}

// Reloads both lists from page 1, whichever table was pulled; the flag and page are set first
// because postListPage copies them.
void SellerListViewController::pullDown()
{
    refreshData = true;
    moreDataFlag = false;
    pageIndex = 1;
    refershData();
    if (groupTable) refershData1();
}

// One shared page moves both lists on: from page 1, a pull on either table asks for page 2 of each
// list. If a request fails, its reply handler takes the step back.
void SellerListViewController::pullUp()
{
    refreshData = false;
    moreDataFlag = true;
    ++pageIndex;
    refershData();
    if (groupTable) refershData1();
}

void SellerListViewController::searchGoods() { pushScreen(*this, "SearchViewController1", {{"mytype", 1}}); }

// This and the two calls below pass straight to the panel, so they may be used only after
// viewDidLoad has created it.
void SellerListViewController::selectType(long tag) { filterPanel->selectType(tag); }

void SellerListViewController::loadArea(const Json& reply) { filterPanel->loadArea(reply); }

void SellerListViewController::hiddenBlackView() { filterPanel->hiddenBlackView(); }
