/*
 * Runs a screen with two side-by-side lists, votes as tab 0 and surveys as tab 1. The tab number
 * is the shared key: it picks the button, table, empty view, rows, page counter and request
 * generation. A tap on a button or a sideways swipe ends in `selectTab`, which slides the
 * underline and then reloads that tab from page 1. Pulling down or up sets the page counter and
 * goes through `requeset`, whose reply updates the rows and the table. A tapped row is turned into
 * a screen name and arguments by `targetOf`.
 */
#include "activities/votes/cast_vote_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/votes/cells/vote_cards.hpp"
#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace cast_vote_view_controller_local {
constexpr const char* kCastVoteViewControllerFailed = "数据请求失败";
constexpr const char* kCastVoteViewControllerNoMore = "已无更多数据";
constexpr double kCastVoteViewControllerToastTime = 0.6;
constexpr double kCastVoteViewControllerSlide = 0.3;
// This array and the four below are indexed by tab, votes first and surveys second, so their order
// must stay the same in all of them.
constexpr const char* kCastVoteViewControllerCalls[2] = {"get.vote.list", "get.survey.list"};
constexpr const char* kCastVoteViewControllerTitles[2] = {"投票", "调查"};
constexpr const char* kCastVoteViewControllerEmptyPictures[2] = {"k@2_03", "k@2_01"};
constexpr const char* kCastVoteViewControllerEmptyTexts[2] = {"现在还没有发布投票呢～～～", "现在还没有发布调查呢～～～"};
constexpr CGFloat kCastVoteViewControllerEmptyWidths[2] = {180, 140};

UIColor tableGround() { return UIColor::colorWithRed(0.906, 0.902, 0.906, 1); }
}  // namespace cast_vote_view_controller_local
using namespace cast_vote_view_controller_local;
}  // namespace

// Leaves 10 points in each row beyond the card itself.
CGFloat CastVoteViewController::rowHeight() { return nw::votes::VoteCard::cardHeight() + 10; }

std::pair<std::string, Json> CastVoteViewController::targetOf(long tab, const Json& record)
{
    const Json* jump = nw::objectForKey(record, "jumpurl");
    // The type is tested before the text is read, because `get` throws on a value that is not a
    // string. A missing, non-string or empty "jumpurl" leads to the screens that take the whole
    // record; otherwise only the address is passed on.
    const bool web = jump && jump->is_string() && !jump->get<std::string>().empty();
    if (web)
        return {tab == 0 ? "NewCastVoteDetailViewController" : "NewSurveyDetailViewController", {{"jumpUrl", *jump}}};
    return {tab == 0 ? "VoteDetailsViewController" : "SurveyViewController", {{"dicContent", record}}};
}

void CastVoteViewController::initViews()
{
    labelTitle->setText("投票");
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat half = screen.width / 2;
    // The page owns the buttons, so a button callback holding the page strongly would form a cycle
    // and keep both alive.
    std::weak_ptr<CastVoteViewController> weak = sharedAs<CastVoteViewController>();

    topView = UIView::make<UIView>(CGRectMake(0, kStripTop, screen.width, kStripHeight));
    topView->setBackgroundColor(UIColor::whiteColor());
    auto line = UIView::make<UIView>(CGRectMake(0, 38, screen.width, 2));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    topView->addSubview(line);
    for (long tab = 0; tab < 2; ++tab) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(half * static_cast<CGFloat>(tab), 0, half, 37));
        button->setTitle(kCastVoteViewControllerTitles[tab], UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::redColor(), UIControlStateSelected);
        button->addTarget(nullptr, "midBtnClick:", nw::weakCall(weak, &CastVoteViewController::midBtnClick, tab),
                          UIControlEventTouchUpInside);
        topView->addSubview(button);
        tabButtons[static_cast<std::size_t>(tab)] = button;
    }
    tabButtons[0]->setSelected(true);
    // Covers 37 to 40 in the strip and is added after the grey line at 38 to 40, so the red part
    // is drawn over the grey one.
    underline = UIView::make<UIView>(CGRectMake(0, 37, half, 3));
    underline->setBackgroundColor(UIColor::redColor());
    topView->addSubview(underline);
    view()->addSubview(topView);

    const CGFloat top = kStripTop + kStripHeight;
    const CGFloat height = view()->bounds().size.height - top;
    bgScrollView = UIView::make<UIScrollView>(CGRectMake(0, top, screen.width, height));
    // Two screens wide and exactly as high as the view, so it pages sideways between the tables
    // and leaves vertical scrolling to them.
    bgScrollView->setContentSize(CGSize{screen.width * 2, height});
    bgScrollView->pagingEnabled = true;
    bgScrollView->bounces = false;
    bgScrollView->showsHorizontalScrollIndicator = false;
    bgScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(bgScrollView);

    auto& provider = QJRefreshProvider::sharedInstance();
    for (long tab = 0; tab < 2; ++tab) {
        const auto at = static_cast<std::size_t>(tab);
        // On a 375-point screen the vote table starts at 0 and the survey table at 375, each
        // filling one page of the scroll view.
        const CGFloat x = screen.width * static_cast<CGFloat>(tab);
        auto table = UITableView::withStyle(CGRectMake(x, 0, screen.width, height), UITableViewStylePlain);
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->setBackgroundColor(tableGround());
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        // The tab is bound into each callback, so a pull on one table reloads that table's list
        // whichever tab is selected.
        table->setRefreshHeader(provider.headerGifWithTarget(
            shared_from_this(), "refresh", nw::weakCall(weak, &CastVoteViewController::refresh, tab)));
        table->setRefreshFooter(provider.footerGifWithTarget(
            shared_from_this(), "loadMore", nw::weakCall(weak, &CastVoteViewController::loadMore, tab)));
        bgScrollView->addSubview(table);
        tables[at] = table;

        // Has the table's frame and is added after it, so it lies on top. With interaction off,
        // touches pass through to the table and pulling to refresh still works while the list is
        // empty. It stays hidden until a good reply shows that there are no rows.
        auto empty = UIView::make<UIView>(CGRectMake(x, 0, screen.width, height));
        empty->setHidden(true);
        empty->userInteractionEnabled = false;
        auto picture = UIView::make<UIImageView>(
            CGRectMake((screen.width - kCastVoteViewControllerEmptyWidths[at]) / 2, 70, kCastVoteViewControllerEmptyWidths[at], 150));
        picture->setImage(UIImage::imageNamed(kCastVoteViewControllerEmptyPictures[at]));
        empty->addSubview(picture);
        const UIFont font = UIFont::systemFontOfSize(14);
        // The label is made as wide as its measured text, so centring its frame centres the words.
        const CGFloat textWidth = Unit::widthWithString(kCastVoteViewControllerEmptyTexts[at], font);
        auto text = Unit::createLable(CGRectMake((screen.width - textWidth) / 2, 250, textWidth, 20), kCastVoteViewControllerEmptyTexts[at], 14);
        text->textColor = UIColor::lightGrayColor();
        empty->addSubview(text);
        bgScrollView->addSubview(empty);
        emptyViews[at] = empty;
    }
}

void CastVoteViewController::initData()
{
    // Only the votes load at the start; the surveys are first requested when their tab is
    // selected.
    requeset(0);
}

void CastVoteViewController::refresh(long tab)
{
    // The counter is set before the request because `requeset` reads the page from it. The old
    // rows stay on show until the reply replaces them.
    pageOf(tab) = 1;
    requeset(tab);
}

void CastVoteViewController::loadMore(long tab)
{
    pageOf(tab) += 1;
    requeset(tab);
}

void CastVoteViewController::requeset(long tab)
{
    const auto at = static_cast<std::size_t>(tab);
    const long page = pageOf(tab);
    // Each request takes a new number for its own tab, and a reply with an older number is
    // dropped. If page 2 is under way as request 4 and a refresh starts request 5, the late reply
    // to 4 can no longer add its rows to the refreshed list. Separate counters keep one tab from
    // cancelling the other's request.
    const unsigned generation = ++generation_[at];
    std::weak_ptr<CastVoteViewController> weak = sharedAs<CastVoteViewController>();
    TQHTTPRequest::post(
        Json{{"pageIndex", page}, {"pageSize", kPageSize}}, kCastVoteViewControllerCalls[at], "Method",
        [weak, tab, at, page, generation](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            // The page may be gone by the time the reply comes, so the weak pointer is checked
            // before any member is read.
            if (!self || generation != self->generation_[at]) return;
            auto table = self->tables[at];
            // Both indicators are stopped, since this one handler serves both pulls, and before
            // the error check, so that a failure does not leave them spinning.
            if (auto footer = table->refreshFooter()) footer->endRefreshing();
            if (auto header = table->refreshHeader()) header->endRefreshing();
            if (error || !TQTool::checkData(reply)) {
                // Hands over the live counter together with the page that failed. The rows and the
                // empty view stay as they were.
                nw::draws::keepFailedPage(self->pageOf(tab), page);
                nw::makeToast(self->view(), kCastVoteViewControllerFailed, kCastVoteViewControllerToastTime,
                              nw::ToastPosition::center());
                return;
            }
            const Json& records = reply["data"];
            auto& rows = self->rowsOf(tab);
            // Uses the page number captured when the request was sent. Page 1 replaces the rows,
            // even with an empty list; a later page is appended, and an empty later page leaves
            // the rows alone and only shows the notice.
            if (page == 1)
                rows.assign(records.begin(), records.end());
            else if (!records.empty())
                rows.insert(rows.end(), records.begin(), records.end());
            else
                GoldViewAlert::showInfo(kCastVoteViewControllerNoMore, UIColor::blackColor(), self->view(), 0.7);
            // Judged by all the rows held, not by the page just received, so an empty page 3 after
            // two full ones does not bring up the empty view.
            self->emptyViews[at]->setHidden(!rows.empty());
            table->reloadData();
        });
}

void CastVoteViewController::selectTab(long tab)
{
    selectedTab = tab;
    for (long each = 0; each < 2; ++each) tabButtons[static_cast<std::size_t>(each)]->setSelected(each == tab);
    const CGFloat half = topView->bounds().size.width / 2;
    std::weak_ptr<CastVoteViewController> weak = sharedAs<CastVoteViewController>();
    // The animation block holds the underline itself and so does not need the page.
    auto line = underline;
    UIView::animateWithDuration(
        kCastVoteViewControllerSlide,
        [line, half, tab] {
            CGRect frame = line->frame();
            frame.origin.x = half * static_cast<CGFloat>(tab);
            // With a strip 375 wide, `half` is 187.5, so the underline goes to 0 for votes and
            // 187.5 for surveys.
            line->setFrame(frame);
        },
        nw::weakCall(weak, &CastVoteViewController::refresh, tab));
}

void CastVoteViewController::midBtnClick(long tab)
{
    // In UIKit an animated offset change made in code does not end in
    // `scrollViewDidEndDecelerating`, so the tab has to be selected here as well.
    bgScrollView->setContentOffset(CGPoint{bgScrollView->bounds().size.width * static_cast<CGFloat>(tab), 0}, true);
    selectTab(tab);
}

void CastVoteViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The page is also the delegate of both tables, and their vertical scrolling is reported here
    // too; without this test it would switch tabs and reload.
    if (&scrollView != bgScrollView.get()) return;
    const CGFloat width = scrollView.bounds().size.width;
    // The width test avoids dividing by zero before layout. At width 375, an offset of 375 gives
    // tab 1 and an offset of 0 gives tab 0.
    const long tab = width > 0 ? static_cast<long>(scrollView.contentOffset().x / width) : 0;
    // Held to 0 or 1, because the tab goes on to index arrays of two.
    selectTab(tab < 0 ? 0 : tab > 1 ? 1 : tab);
}

// Compares identity, not contents; a table other than the survey one counts as the vote table.
long CastVoteViewController::tabOf(const UITableView& tableView) const { return &tableView == tables[1].get() ? 1 : 0; }

long CastVoteViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    const long tab = tabOf(tableView);
    return static_cast<long>((tab == 0 ? castVoteArr : surveyArr).size());
}

std::optional<CGFloat> CastVoteViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return rowHeight();
}

// Must stay equal to the height of the view made in `viewForHeaderInSection`.
std::optional<CGFloat> CastVoteViewController::heightForHeaderInSection(UITableView&, long) { return 20; }

std::shared_ptr<UIView> CastVoteViewController::viewForHeaderInSection(UITableView& tableView, long)
{
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, 20));
    gap->setBackgroundColor(tableGround());
    return gap;
}

std::shared_ptr<UITableViewCell> CastVoteViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The two tables use different cell classes, each with its own reuse identifier. When there is
    // no cell to reuse, the cast gives null and a new one is made.
    if (tabOf(tableView) == 0) {
        auto cell = std::dynamic_pointer_cast<CastVoteTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(CastVoteTableViewCell::kIdentifier));
        if (!cell)
            cell = UITableViewCell::withStyle<CastVoteTableViewCell>(UITableViewCellStyleDefault,
                                                                    CastVoteTableViewCell::kIdentifier);
        // `at` throws if the row is out of range, so the table must be reloaded whenever the rows
        // change, as `requeset` does.
        cell->refershCell(castVoteArr.at(row));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SurveyTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(SurveyTableViewCell::kIdentifier));
    if (!cell)
        cell = UITableViewCell::withStyle<SurveyTableViewCell>(UITableViewCellStyleDefault,
                                                              SurveyTableViewCell::kIdentifier);
    cell->refershCell(surveyArr.at(row));
    return cell;
}

void CastVoteViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long tab = tabOf(tableView);
    const auto& rows = tab == 0 ? castVoteArr : surveyArr;
    const auto [className, arguments] = targetOf(tab, rows.at(static_cast<std::size_t>(indexPath.row)));
    auto navigation = navigationController();
    auto screen = nw::ScreenRegistry::make(className, arguments);
    // Nothing opens if the page is outside a navigation controller or the registry returns no
    // screen.
    if (navigation && screen) navigation->pushViewController(screen, true);
}
