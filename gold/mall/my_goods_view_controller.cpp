/*
 * Shows the member's gold account: one table whose rows are earning rules, a gold log or past
 * exchanges depending on the chosen segment, plus two screens of explanatory text. In
 * MyGoodsViewController a segment change, a pull and a load-more lead to request, which fetches
 * off the main thread and hands tab, page and reply to answeredPage on the main thread. The table
 * callbacks read selectedSegmentIndex and dataArray together, so both change only on the main
 * thread. GoldRuleVC fills titles and contents from a service reply, while GetGoldViewController
 * fills the same two fields with fixed text and inherits the cell drawing.
 */
#include "gold/mall/my_goods_view_controller.hpp"

#include "gold/mall/gold_balance.hpp"
#include "gold/mall/gold_look.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr const char* kAccountRed = "#E60006";
constexpr const char* kAccountGrey = "#8C8C8C";
constexpr const char* kAccountEmpty = "此地空空\n快去商城兑换更多好礼吧！";
constexpr const char* kRulesLink = "了解更多《金币规则》";
constexpr const char* kRuleNotice = "*金币相关活动的最终解释权归Nearwell客户端所有";
// Height taken by the bar at the top. The segment is placed inside it and the reloader of
// GoldRuleVC starts right under it, so both move when this changes.
constexpr CGFloat kAccountBar = 64;
// These are segment positions, so their order must match the titles given to the segmented control
// in initViews. GoldDetailChangeCell compares with a plain 2 for the exchanges tab and has to be
// changed along with them.
constexpr long kRulesTab = 0, kRecordsTab = 1, kExchangesTab = 2;

CGFloat accountWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// A design width of a 375-point screen on this one.
CGFloat designWidth(CGFloat x)
{
    const CGFloat W = accountWidth();
    // There are just three factors: up to 320 points the width shrinks by 320/375, at exactly 375
    // it stays, and at any other width it grows by 414/375. A width of 116 becomes about 99, 116
    // or 128.
    return W <= 320 ? x * 320 / 375 : (W == 375 ? x : x * 414 / 375);
}

// Common look of the cells' labels: grey, centred, 14 points. GoldDetailChangeCell measures its
// text with the same 14 points, so a new font size here must be repeated there.
std::shared_ptr<UILabel> accountLabel(CGRect frame)
{
    auto label = UIView::make<UILabel>(frame);
    label->textColor = UIColor::grayColor();
    label->textAlignment = NSTextAlignmentCenter;
    label->font = UIFont::systemFontOfSize(14);
    return label;
}

// Gives the first entry of "OrderItem", or an empty object when the key is absent, is not an array
// or has no entries, so callers can read fields without checking. The result is a reference into
// the record and must not outlive it; the fallback is static so that its reference stays valid
// after the return.
const Json& firstItem(const Json& record)
{
    static const Json none = Json::object();
    const Json* items = nw::objectForKey(record, "OrderItem");
    return items && items->is_array() && !items->empty() ? (*items)[0] : none;
}

}  // namespace

namespace nw::gold {

std::string ruleProgress(const Json& rule)
{
    // A limit of -1 means no upper bound and is shown in words. With Count 3, a limit of 5 gives
    // "3/5" and a limit of -1 gives "3/不限制".
    const std::int64_t limit = integerValue(objectForKey(rule, "limit"));
    return std::to_string(integerValue(objectForKey(rule, "Count"))) + "/" +
           (limit == -1 ? std::string("不限制") : nw::gold::recordText(rule, "limit"));
}

std::string scoreText(const Json& record)
{
    const std::string score = nw::gold::recordText(record, "Score");
    // Cuts the fraction off without rounding: "12.80" becomes "12" and "-3.7" becomes "-3".
    // Without a dot, find returns npos and substr keeps the whole text.
    return score.substr(0, score.find('.'));
}

}  // namespace nw::gold

// ---- GoldRuleCell

std::shared_ptr<GoldRuleCell> GoldRuleCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<GoldRuleCell>(kIdentifier);
}

void GoldRuleCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Three columns in a 50-point row: the rule's title from the left, the progress against the
    // right edge, and the gold amount in what remains. On a 375-point screen they span 30 to 146,
    // 285 to 365 and 146 to 285.
    const CGFloat W = accountWidth();
    getGoldWayLabel = accountLabel(CGRectMake(30, 0, designWidth(116), 50));
    getGoldWayLabel->textAlignment = NSTextAlignmentLeft;
    contentView()->addSubview(getGoldWayLabel);
    useNumber = accountLabel(CGRectMake(W - 10 - designWidth(80), 0, designWidth(80), 50));
    contentView()->addSubview(useNumber);
    const CGFloat left = 30 + designWidth(116);
    getGoldNumButton = UIButton::buttonWithType(UIButtonTypeCustom);
    getGoldNumButton->setFrame(CGRectMake(left, 0, W - 10 - designWidth(80) - left, 50));
    getGoldNumButton->setImage(UIImage::imageNamed("wo_icon04"), UIControlStateNormal);
    getGoldNumButton->setTitleColor(UIColor::colorWithRed(240 / 255.0, 170 / 255.0, 66 / 255.0, 1),
                                    UIControlStateNormal);
    getGoldNumButton->titleLabel()->font = UIFont::systemFontOfSize(15);
    // The button serves only to set an icon beside a text. With its interaction off, a touch on it
    // goes to the row instead of being swallowed here.
    getGoldNumButton->userInteractionEnabled = false;
    contentView()->addSubview(getGoldNumButton);
}

void GoldRuleCell::setRuleDataDic(const Json& record)
{
    getGoldWayLabel->setText(nw::gold::recordText(record, "Title"));
    getGoldNumButton->setTitle(nw::gold::recordText(record, "money"), UIControlStateNormal);
    useNumber->setText(nw::gold::ruleProgress(record));
}

// ---- GoldDetailChangeCell

std::shared_ptr<GoldDetailChangeCell> GoldDetailChangeCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<GoldDetailChangeCell>(kIdentifier);
}

void GoldDetailChangeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = accountWidth();
    timeLabel = accountLabel(CGRectMake(0, 0, W / 3, 50));
    operateLabel = accountLabel(CGRectMake(W / 3, 0, W / 3, 50));
    goldLabel = accountLabel(CGRectMake(2 * W / 3, 0, W / 3, 50));
    // Only the exchanges layout shows this coin. Its x of 0 is a placeholder, since
    // setDetailChangeDataDic moves it behind the amount once the text's width is known.
    goldChooseImageview = UIView::make<UIImageView>(CGRectMake(0, 18, 15, 15));
    for (const auto& part : {timeLabel, operateLabel, goldLabel}) contentView()->addSubview(part);
    contentView()->addSubview(goldChooseImageview);
}

// Fills the row for either the log or the exchanges tab, which use different keys for the date,
// the middle text and the amount. selectedSegmentIndex must be set before this call, because it
// picks the keys and the layout.
void GoldDetailChangeCell::setDetailChangeDataDic(const Json& record)
{
    const CGFloat W = accountWidth();
    const bool exchange = selectedSegmentIndex == 2;
    // Keeps the first ten bytes, so "2020-01-31 08:15:00" is shown as "2020-01-31". A shorter or
    // empty text passes through whole, as substr from position 0 does not throw.
    timeLabel->setText(nw::gold::recordText(record, exchange ? "createtime" : "usetime").substr(0, 10));
    const Json& item = firstItem(record);
    operateLabel->setText(exchange ? nw::gold::recordText(item, "ProductName")
                                   : nw::gold::recordText(record, "Source"));
    goldChooseImageview->setHidden(!exchange);
    if (!exchange) {
        // Cells are shared by both tabs, so one that last showed an exchange still has the narrow,
        // shifted label. The full third of the width has to be put back here, just as the coin's
        // visibility is set on each fill.
        goldLabel->setFrame(CGRectMake(2 * W / 3, 0, W / 3, 50));
        goldLabel->setText(nw::gold::scoreText(record));
        return;
    }
    const std::string gold = "-" + nw::gold::recordText(item, "actualprice");
    // Measured with the label's own font size, since the label's width and the coin's position
    // both depend on it.
    const CGFloat weight = nw::measureText(gold, UIFont::systemFontOfSize(14)).width;
    // On a 375-point screen an amount 30 points wide puts the label at 297.5 to 337.5 and the coin
    // at 342.5. The gap of 5 stays the same for any amount, because both frames grow with the
    // measured width.
    goldLabel->setFrame(CGRectMake(2 * W / 3 + W / 6 - 15, 0, weight + 10, 50));
    goldLabel->setText(gold);
    goldChooseImageview->setFrame(CGRectMake(2 * W / 3 + W / 6 + weight, 18, 15, 15));
    // A non-zero "isHomeGoldChange" on the order's first item selects the family coin picture;
    // zero selects the same coin that the rules tab uses.
    goldChooseImageview->setImage(UIImage::imageNamed(
        nw::integerValue(nw::objectForKey(item, "isHomeGoldChange")) != 0 ? "family_jinbi" : "wo_icon04"));
}

// ---- MyGoodsViewController

void MyGoodsViewController::viewDidLoad() { BaseMallViewController::viewDidLoad(); }

void MyGoodsViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The position of each title is the tab number used throughout this screen, so a new or moved
    // title needs kRulesTab, kRecordsTab and kExchangesTab adjusted.
    segment = UISegmentedControl::withItems({"规则", "明细", "兑换"});
    segment->setFrame(CGRectMake(100, kAccountBar - 40, screen.width - 200, 30));
    segment->setTintColor(UIColor::colorWithHexString(kAccountRed));
    segment->setSelectedSegmentIndex(0);
    // The callbacks below are stored in controls that this screen owns. Capturing a strong pointer
    // would make the two keep each other alive, so they hold a weak one and do nothing once the
    // screen is gone.
    std::weak_ptr<MyGoodsViewController> weak = sharedAs<MyGoodsViewController>();
    segment->addTarget(
        nullptr, "selectedSegmentClick",
        [weak](const std::shared_ptr<UIControl>& sender) {
            auto me = weak.lock();
            auto control = std::dynamic_pointer_cast<UISegmentedControl>(sender);
            if (me && control) me->selectedSegmentClick(control->selectedSegmentIndex());
        },
        UIControlEventValueChanged);
    imgViewBg->addSubview(segment);
    // The segment is a subview of this view and gets no touches unless its parent accepts them.
    imgViewBg->userInteractionEnabled = true;

    tableView = nw::gold::tableBelowBar(view(), UIColor::colorWithHexString("#F4F4F4"),
                                        sharedAs<UITableViewDataSource>(), sharedAs<UITableViewDelegate>());

    emptyView = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 330));
    auto picture = UIView::make<UIImageView>(CGRectMake((screen.width - 136) / 2, 100, 136, 112));
    picture->setImage(UIImage::imageNamed("my-order_pic"));
    emptyView->addSubview(picture);
    auto words = UIView::make<UILabel>(CGRectMake(0, 232, screen.width, 40));
    words->numberOfLines = 2;
    words->font = UIFont::systemFontOfSize(16);
    words->textColor = UIColor::colorWithHexString(kAccountGrey);
    words->textAlignment = NSTextAlignmentCenter;
    words->setText(kAccountEmpty);
    emptyView->addSubview(words);
    auto back = UIButton::buttonWithType(UIButtonTypeCustom);
    back->setFrame(CGRectMake((screen.width - 220) / 2, 302, 220, 40));
    back->setTitle("前往商城首页", UIControlStateNormal);
    back->setBackgroundImage(UIImage::imageNamed("btn10"), UIControlStateNormal);
    back->setBackgroundImage(UIImage::imageNamed("btn10_h"), UIControlStateHighlighted);
    back->addTarget(nullptr, "goMall", nw::weakCall(weak, &MyGoodsViewController::leftBarClicked),
                    UIControlEventTouchUpInside);
    emptyView->addSubview(back);
    // Placed inside the table rather than over it, so it moves along with a pull. answeredPage
    // decides when it is hidden.
    tableView->addSubview(emptyView);

    // Each of these spinners runs until endRefreshing is called. answeredPage does that for
    // requested pages, and loadMoreData does it itself on the rules tab, where no request is sent.
    tableView->setRefreshHeader(nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>(
        nw::weakCall(weak, &MyGoodsViewController::refreshData)));
    tableView->setRefreshFooter(nw::RefreshComponent::withRefreshingBlock<nw::RefreshBackStateFooter>(
        nw::weakCall(weak, &MyGoodsViewController::loadMoreData)));
}

void MyGoodsViewController::initData() { refreshData(); }

long MyGoodsViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> MyGoodsViewController::cellForRowAtIndexPath(UITableView& table,
                                                                              const NSIndexPath& indexPath)
{
    const Json& record = dataArray.at(static_cast<std::size_t>(indexPath.row));
    // The same dataArray holds records of different shapes, so the tab decides which cell class
    // can read them. Rules get their own cell; the log and the exchanges share one.
    if (selectedSegmentIndex == kRulesTab) {
        auto cell = GoldRuleCell::cellWithTableView(table);
        cell->setRuleDataDic(record);
        return cell;
    }
    auto cell = GoldDetailChangeCell::cellWithTableView(table);
    // Set on every use because a reused cell may come from the other tab. Only exchanges react to
    // a tap, so only they show a highlight.
    cell->selectionStyle =
        selectedSegmentIndex == kRecordsTab ? UITableViewCellSelectionStyleNone : UITableViewCellSelectionStyleDefault;
    // Has to come before setDetailChangeDataDic, which reads it to choose the keys and the layout.
    cell->selectedSegmentIndex = selectedSegmentIndex;
    cell->setDetailChangeDataDic(record);
    return cell;
}

std::optional<CGFloat> MyGoodsViewController::heightForHeaderInSection(UITableView&, long)
{
    // Without rows there is no header at all, neither height nor view; viewForHeaderInSection
    // tests the same condition and the two must stay in step.
    return dataArray.empty() ? 0 : 40;
}

std::shared_ptr<UIView> MyGoodsViewController::viewForHeaderInSection(UITableView&, long)
{
    if (dataArray.empty()) return nullptr;
    const CGFloat W = accountWidth();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(UIColor::whiteColor());
    static const char* const kRuleHeads[3] = {"选项", "金币", "完成/总"};
    static const char* const kLogHeads[3] = {"日期", "操作", "金币"};
    for (int i = 0; i < 3; ++i) {
        // Thirds of the screen, matching the columns of GoldDetailChangeCell: on a 375-point
        // screen they start at 0, 125 and 250.
        auto label = UIView::make<UILabel>(CGRectMake(W / 3 * i, 10, W / 3, 20));
        label->textColor = UIColor::colorWithHexString(kAccountRed);
        label->font = UIFont::systemFontOfSize(17);
        label->textAlignment = NSTextAlignmentCenter;
        label->setText(selectedSegmentIndex == kRulesTab ? kRuleHeads[i] : kLogHeads[i]);
        header->addSubview(label);
    }
    auto line = UIView::make<UIView>(CGRectMake(10, 39, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    header->addSubview(line);
    return header;
}

std::optional<CGFloat> MyGoodsViewController::heightForFooterInSection(UITableView&, long)
{
    // Only the rules tab has a footer, the link to the full rules text. The 30 points here equal
    // the height of the view built in viewForFooterInSection.
    return selectedSegmentIndex == kRulesTab ? 30 : 0;
}

std::shared_ptr<UIView> MyGoodsViewController::viewForFooterInSection(UITableView&, long)
{
    if (selectedSegmentIndex != kRulesTab) return nullptr;
    const CGFloat W = accountWidth();
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, W, 30));
    footer->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    auto link = UIButton::buttonWithType(UIButtonTypeCustom);
    link->setFrame(CGRectMake(0, 5, W, 20));
    link->setTitle(kRulesLink, UIControlStateNormal);
    link->setTitleColor(UIColor::colorWithHexString(kAccountRed), UIControlStateNormal);
    link->titleLabel()->font = UIFont::systemFontOfSize(15);
    std::weak_ptr<MyGoodsViewController> weak = sharedAs<MyGoodsViewController>();
    link->addTarget(nullptr, "doTap", nw::weakCall(weak, &MyGoodsViewController::doTap), UIControlEventTouchUpInside);
    footer->addSubview(link);
    return footer;
}

void MyGoodsViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Rules and log rows lead nowhere. The bounds check keeps a row number beyond the current
    // records from reading outside dataArray.
    if (selectedSegmentIndex != kExchangesTab || row >= dataArray.size()) return;
    const Json& record = dataArray[row];
    nw::app::pushJumpScreen(
        navigationController(),
        nw::ScreenRegistry::make(
            "GoldDetailsViewController",
            {{"strType", "1"}, {"dataDic", record}, {"strID", nw::gold::recordText(firstItem(record), "ProductID")}}));
}

void MyGoodsViewController::refreshData() { request(selectedSegmentIndex, 1); }

void MyGoodsViewController::loadMoreData()
{
    // The rules are fetched without a page number, so there is no next page to ask for. The footer
    // still has to be stopped, or it would keep spinning.
    if (selectedSegmentIndex == kRulesTab) {
        if (auto footer = tableView->refreshFooter()) footer->endRefreshing();
        return;
    }
    // pageIndex advances only when a non-empty page has been accepted. After a failure on page 3
    // it is still 2, and the next attempt asks for page 3 again.
    request(selectedSegmentIndex, pageIndex + 1);
}

void MyGoodsViewController::selectedSegmentClick(long index)
{
    // Must change before refreshData, which requests whatever tab is stored here. It also makes
    // answeredPage drop the records of replies still under way for the former tab.
    selectedSegmentIndex = index;
    if (auto header = tableView->refreshHeader()) header->endRefreshing();
    refreshData();
}

void MyGoodsViewController::doTap()
{
    nw::app::pushJumpScreen(navigationController(), nw::ScreenRegistry::make(GoldRuleVC::kClassName));
}

void MyGoodsViewController::request(long tab, long page)
{
    // The member id is read before the work leaves this thread and is carried along by value, so
    // the background block touches no state of the screen.
    const std::string member = UserInfoToolHB::userLoginID();
    std::weak_ptr<MyGoodsViewController> weak = sharedAs<MyGoodsViewController>();
    // The request functions return their reply directly, so they run on a global queue to keep the
    // interface responsive. Tab and page travel with the reply, because the screen may have moved
    // on by the time it arrives.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, tab, page, member] {
        Json reply;
        if (tab == kRulesTab)
            reply = TQHTTPRequset::getMemberIntegralrole({{"isgold", 1}, {"uid", member}});
        else if (tab == kRecordsTab)
            reply = TQHTTPRequset::getMemberScorelog(
                {{"userid", member}, {"pagesize", 20}, {"type", 1}, {"pageindex", page}});
        else
            reply = TQHTTPRequset::getOrderList({{"userid", member},
                                                 {"ordertype", "7"},
                                                 {"picwidth", "160"},
                                                 {"picheight", "120"},
                                                 {"pageSize", 20},
                                                 {"pageIndex", page}});
        // Table, spinners and dataArray may only be touched on the main thread. The weak call
        // drops the reply if the screen has been closed meanwhile.
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &MyGoodsViewController::answeredPage, tab, page, std::move(reply)));
    });
}

void MyGoodsViewController::answeredPage(long tab, long page, const Json& reply)
{
    // The spinner is stopped before any check on the reply, so a failure or a reply for another
    // tab ends it too. Page 1 belongs to the pull at the top, later pages to the footer.
    if (page <= 1) {
        if (auto header = tableView->refreshHeader()) header->endRefreshing();
    } else if (auto footer = tableView->refreshFooter()) {
        footer->endRefreshing();
    }
    // A reply for a tab left meanwhile is not this list's.
    if (tab != selectedSegmentIndex) return;
    const Json* data = nw::objectForKey(reply, "data");
    // A reply counts only with "verification" 1 and an array under "data". Otherwise the rows and
    // the page number stay as they were, and no message is shown.
    if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1 || !data || !data->is_array()) return;
    if (page <= 1) {
        // Page 1 replaces the list even when it is empty, which is how outdated rows disappear. An
        // empty list brings up the empty picture, except on the rules tab, where it stays hidden.
        dataArray = *data;
        pageIndex = 1;
        answered = true;
        emptyView->setHidden(tab == kRulesTab || !dataArray.empty());
    } else if (!data->empty()) {
        // Later pages are appended in reply order. An empty one marks the end of the list and
        // leaves pageIndex alone: with 2 pages loaded and an empty third, it remains 2.
        for (const Json& record : *data) dataArray.push_back(record);
        pageIndex = page;
    }
    tableView->reloadData();
}

// ---- GoldRuleVC

CGFloat GoldRuleVC::rowHeight(const std::string& text)
{
    // Font size and width must equal those of the text label in cellForRowAtIndexPath, or the row
    // would not fit its text. A measured height up to 14 gives the minimum of 80, and a height of
    // 100 gives 80 + 86 = 166.
    const CGFloat height =
        text.empty() ? 0 : nw::measureText(text, UIFont::systemFontOfSize(16), accountWidth() - 20).height;
    return height > 14 ? 80 + (height - 14) : 80;
}

void GoldRuleVC::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    // Set after the base call, and GetGoldViewController in turn replaces it after calling this
    // method.
    labelTitle->setText("金币规则");
}

void GoldRuleVC::initViews()
{
    MyTabView = nw::gold::tableBelowBar(view(), UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1),
                                        sharedAs<UITableViewDataSource>(), sharedAs<UITableViewDelegate>());
}

void GoldRuleVC::initData()
{
    // This method is also the retry action of the reloader, so the one left by a failed attempt is
    // taken away before the next request starts.
    if (reloader) reloader->removeFromSuperview();
    std::weak_ptr<GoldRuleVC> weak = sharedAs<GoldRuleVC>();
    TQHTTPRequest::post(
        Json::object(), "get.member.levelinfo", "Method",
        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto me = weak.lock();
            if (!me) return;
            // A transport error, a reply rejected by checkData and absent data are all folded into
            // a null pointer, so a single branch offers the retry.
            const Json* data = error || !TQTool::checkData(reply) ? nullptr : nw::objectForKey(reply, "data");
            if (!data || data->empty()) {
                const CGSize screen = UIScreen::mainScreen()->bounds().size;
                nw::showListReloader(me->reloader, me->view(),
                                     CGRectMake(0, kAccountBar, screen.width, screen.height - kAccountBar),
                                     nw::weakCall(weak, &GoldRuleVC::initData));
                return;
            }
            const Json& record = (*data)[0];
            // Titles and contents are set together with three entries each. The cell code checks
            // only the size of contents before it indexes both, so titles must never be the
            // shorter one.
            me->titles = {"关于金币商城", "如何快速获得金币？", "相关违规说明"};
            me->contents = {nw::gold::recordText(record, "aboutgoldshop"), nw::gold::recordText(record, "aboutgetgold"),
                            nw::gold::recordText(record, "violations")};
            me->MyTabView->reloadData();
        });
}

std::shared_ptr<UITableViewCell> GoldRuleVC::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    const CGFloat W = accountWidth();
    // A new cell is made each time instead of a reused one, because the labels are added below on
    // every call and would pile up on a recycled cell.
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
    const auto section = static_cast<std::size_t>(indexPath.section);
    // Until contents are filled, a section has no text to show and gets a blank cell;
    // heightForRowAtIndexPath returns the plain 80 for the same case.
    if (section >= contents.size()) return cell;
    (void)table;
    auto title = UIView::make<UILabel>(CGRectMake(10, 10, 200, 20));
    title->font = UIFont::systemFontOfSize(16);
    title->textColor = UIColor::colorWithHexString(kAccountRed);
    title->setText(titles[section]);
    cell->contentView()->addSubview(title);
    auto line = UIView::make<UIView>(CGRectMake(0, 39, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    cell->contentView()->addSubview(line);
    // Undoes the sum of rowHeight to get the text's own height back: a row of 166 gives 100. The
    // text starts at 50, so 16 points stay free beneath it.
    const CGFloat height = rowHeight(contents[section]) - 66;
    auto text = UIView::make<UILabel>(CGRectMake(10, 50, W - 20, std::max<CGFloat>(height, 14)));
    text->font = UIFont::systemFontOfSize(16);
    text->textColor = UIColor::colorWithHexString(kAccountGrey);
    text->numberOfLines = 0;
    text->setText(contents[section]);
    cell->contentView()->addSubview(text);
    if (showsArrow) {
        auto arrow = UIView::make<UIImageView>(CGRectMake(W - 20, 10, 10, 10));
        arrow->setImage(UIImage::imageNamed("arrow"));
        cell->contentView()->addSubview(arrow);
    }
    return cell;
}

std::optional<CGFloat> GoldRuleVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto section = static_cast<std::size_t>(indexPath.section);
    return section < contents.size() ? rowHeight(contents[section]) : 80;
}

std::optional<CGFloat> GoldRuleVC::heightForFooterInSection(UITableView&, long section)
{
    // The last section carries the 30-point notice and the others a 10-point gap.
    // viewForFooterInSection makes the same distinction and builds views of these heights.
    return section + 1 == static_cast<long>(contents.size()) ? 30 : 10;
}

std::shared_ptr<UIView> GoldRuleVC::viewForFooterInSection(UITableView&, long section)
{
    const CGFloat W = accountWidth();
    if (section + 1 == static_cast<long>(contents.size())) {
        auto notice = UIView::make<UILabel>(CGRectMake(0, 0, W, 30));
        notice->font = UIFont::systemFontOfSize(14);
        notice->textAlignment = NSTextAlignmentCenter;
        notice->setText(kRuleNotice);
        return notice;
    }
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, W, 10));
    auto line = UIView::make<UIView>(CGRectMake(0, 9, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    gap->addSubview(line);
    return gap;
}

void GoldRuleVC::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
}

// ---- GetGoldViewController

void GetGoldViewController::viewDidLoad()
{
    // Set before the base class loads the screen, so that the flag already holds when the first
    // cells are drawn.
    showsArrow = false;
    GoldRuleVC::viewDidLoad();
    labelTitle->setText("金币/积分说明");
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    // Relies on the base call having created the table. The background is set here because
    // GoldRuleVC gives the table a different grey.
    MyTabView->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
}

// Replaces the request of GoldRuleVC with fixed text, so this screen needs no network and never
// shows the reloader. Row heights and cells still come from the base class through titles and
// contents.
void GetGoldViewController::initData()
{
    titles = {"关于积分", "会员如何升级？", "积分和金币有何不同"};
    contents = {
        "每一个Tarnwick的客户端的用户，只要完成注册、登陆Tarnwick客户端，恭喜您，您已经成功加入Tarnwick客户端的积分系统。"
        "从此，您每天的阅读、跟帖或者是分享都会获得回报-——也就是积分金币。",
        "会员等级等闲了Tarnwick客户端用户不同的成长阶段，升级依靠积分的积累，获取积分的同时可能获得相应的金币，"
        "金币可在金币商城中兑换相应的物品。",
        "积分是用户完成一定的动作获取的用来升级经验值。金币是用户评价或者购买客户端商品后得到的等价财富值，可用来兑换奖品，"
        "用于消耗。"};
    MyTabView->reloadData();
}

std::optional<CGFloat> GetGoldViewController::heightForFooterInSection(UITableView&, long section)
{
    // The first two of the three sections get a gap of 15. The last gets almost none; 0.1 is used
    // because a grouped table in UIKit takes 0 as a wish for its default height.
    return section < 2 ? 15 : 0.1;
}

std::shared_ptr<UIView> GetGoldViewController::viewForFooterInSection(UITableView&, long) { return nullptr; }

namespace nw::gold {

// Makes the three screens available by class name. doTap opens GoldRuleVC through the registry in
// this way, so the name registered and the name requested come from the same constant.
void registerGoldAccountScreens()
{
    registerPushedScreen<GetGoldViewController>(GetGoldViewController::kClassName);
    registerPushedScreen<MyGoodsViewController>(MyGoodsViewController::kClassName);
    registerPushedScreen<GoldRuleVC>(GoldRuleVC::kClassName);
}

}  // namespace nw::gold
