/*
 * Shows one of two pages, chosen by TQtype: 1 is the paged list of score records, any other value
 * the level page with its header and three text sections. `viewDidLoad` reads the member record,
 * starts the level texts' request and builds the table with the parts for that mode.
 * `loadLevelInfo` and `loadScores` fill the fields and reload the table, whose data source methods
 * read TQtype and those fields afresh each time. TQtype therefore has to be set before the view
 * loads and stay as it is. The rules text lives in a single web view that reports its height after
 * loading and so sets the last row's height.
 */
#include "gold/levels/my_level_view_controller.hpp"

#include <algorithm>
#include <string>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "gold/levels/level_progress.hpp"
#include "gold/mall/gold_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr CGFloat kBar = 64;
constexpr const char* kLevelTitle = "我的等级";
constexpr const char* kScoresTitle = "金币记录";
// In section order: entry 0 heads `memberupgrade`, 1 `different` and 2 the rules page.
constexpr const char* kRowTitles[3] = {"会员如何升级？", "积分和金币有何不同", "积分和等级说明"};
constexpr const char* kRed = "#E60006";
constexpr const char* kGrey = "#8C8C8C";
constexpr const char* kLevelLineColour = "#EEEEEE";
constexpr const char* kOrange = "#F5A623";
// The rules page sits under its title; its row is as high as the page's content once loaded.
constexpr CGFloat kHtmlTop = 50, kScoreRowHeight = 60;
constexpr const char* kScoresFailed = "获取数据失败";

CGSize screenSize() { return UIScreen::mainScreen()->bounds().size; }

bool largeMode() { return nw::isLargePhoneScreen(); }

std::shared_ptr<UIView> line(CGRect frame)
{
    auto view = UIView::make<UIView>(frame);
    view->setBackgroundColor(UIColor::colorWithHexString(kLevelLineColour));
    return view;
}

std::string textOf(const Json& record, const char* key) { return nw::description(nw::objectForKey(record, key)); }

}  // namespace

// ---- UIViewController

void MyLevelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // Read before `makeHeader`, which takes the points and the level's end from it. The header is
    // built once, so a later change of the stored record does not show here.
    infoDic = RQUser::userInfo().value_or(Json::object());
    // The request starts before the table is made, which is why its reply block tests `tableView`
    // before using it.
    loadLevelInfo();
    pageIndex = 1;
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = screenSize();
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screen.width, kBar));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setImage(UIImage::imageNamed("fanhui_new"), UIControlStateNormal);
    navBar->titleLable->textColor = UIColor::colorWithHexString("#999999");
    navBar->titleLable->setText(TQtype == 1 ? kScoresTitle : kLevelTitle);
    std::weak_ptr<MyLevelViewController> weak = sharedAs<MyLevelViewController>();
    navBar->leftBtn->addTarget(
        nullptr, "back",
        [weak](const std::shared_ptr<UIControl>&) {
            auto me = weak.lock();
            if (me && me->navigationController()) me->navigationController()->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    view()->addSubview(navBar);
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));

    tableView = UITableView::withStyle(CGRectMake(0, kBar, screen.width, screen.height - kBar), UITableViewStylePlain);
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);
    if (TQtype == 1) makeScoreList();
    else makeHeader();
}

void MyLevelViewController::makeHeader()
{
    const CGFloat W = screenSize().width;
    // Screens under 736 points high keep the design size; taller ones scale by width. At 414 x 736
    // the factor is 1.104 and the avatar's side 99.36, at 375 x 667 it stays 90.
    const CGFloat k = screenSize().height < 736 ? 1 : W / 375;
    auto user = TQUser::sharedUser();
    headerView = UIView::make<UIView>(CGRectMake(0, 0, W, kHeaderHeight));
    headerView->setBackgroundColor(UIColor::whiteColor());

    const CGFloat side = 90 * k;
    avatar = UIView::make<UIImageView>(CGRectMake(90, 20, side, side));
    avatar->layer()->cornerRadius = side / 2;
    avatar->setClipsToBounds(true);
    nw::showWebPicture(avatar, user->portrait, "user_touxiang");
    headerView->addSubview(avatar);

    // From here on the frames hang on one another: nickname and tag on the avatar, the badge on
    // the tag, the track on the avatar's lower edge. Moving or resizing the avatar moves them all,
    // so its frame has to be final first.
    const CGFloat nickX = CGRectGetMaxX(avatar->frame()) + 15;
    nickname = nw::gold::goldLabel(CGRectMake(nickX, CGRectGetMidY(avatar->frame()) - 5 - 21, W - 25 - nickX, 21),
                                   largeMode() ? 20 : 18, "#999999");
    nickname->setText(user->Nolvet);
    headerView->addSubview(nickname);

    const long level = TQLevelView::levelOf(Json(user->userlevel));
    const CGFloat tagSide = 35 * k;
    levelTag = UIButton::buttonWithType(UIButtonTypeCustom);
    // The tag overlaps the avatar's lower right and sticks out 7 points. Unscaled, the avatar ends
    // at 180 x 110, so the 35-point tag sits at 152 x 70. It is added after the avatar and is
    // drawn over it.
    levelTag->setFrame(CGRectMake(CGRectGetMaxX(avatar->frame()) - (tagSide - 7),
                                  CGRectGetMaxY(avatar->frame()) - 5 - tagSide, tagSide, tagSide));
    levelTag->layer()->cornerRadius = tagSide / 2;
    levelTag->layer()->borderWidth = 1;
    levelTag->layer()->borderColor = UIColor::whiteColor();
    levelTag->setBackgroundColor(UIColor::colorWithHexString(nw::gold::levelTagColour(level)));
    levelTag->setTitle("Lv" + user->userlevel, UIControlStateNormal);
    levelTag->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    levelTag->titleLabel()->font = UIFont::systemFontOfSize(largeMode() ? 14 : 12);
    headerView->addSubview(levelTag);

    badge = UIView::make<TQLevelView>(
        CGRectMake(CGRectGetMaxX(levelTag->frame()) + 7, CGRectGetMidY(levelTag->frame()) - 8, 120, 16));
    badge->levelImage(Json(user->userlevel));
    headerView->addSubview(badge);

    const CGFloat trackX = 40, trackY = CGRectGetMaxY(avatar->frame()) + 40, trackWidth = W - 80;
    auto track = UIView::make<UIView>(CGRectMake(trackX, trackY, trackWidth, 6));
    track->setBackgroundColor(UIColor::colorWithHexString(kGrey));
    headerView->addSubview(track);

    const Json* points = nw::objectForKey(infoDic, "itegral");
    const Json* levelEnd = nw::objectForKey(infoDic, "maxintegral");
    missingLabel = nw::gold::goldLabel(CGRectZero, 14, kGrey);
    // Placing the text needs its width, its width needs the wording, and the wording needs the
    // missing points. This first pass is for `missing` alone, which does not depend on the text
    // width, so 0 will do; the second pass has the measured width and gives the positions. An
    // absent field is passed as null and counts as 0.
    const auto preview = nw::gold::levelProgress(points ? *points : Json(), levelEnd ? *levelEnd : Json(), trackX,
                                                 trackWidth, 0, W);
    missingLabel->setText(nw::gold::missingPointsText(preview.missing));
    const CGFloat textWidth = nw::measureText(missingLabel->text(), missingLabel->font).width;
    const auto progress = nw::gold::levelProgress(points ? *points : Json(), levelEnd ? *levelEnd : Json(), trackX,
                                                  trackWidth, textWidth, W);
    fill = UIView::make<UIImageView>(CGRectMake(trackX, trackY, progress.fillWidth, 6));
    fill->setImage(UIImage::imageNamed("dengji_cover"));
    // The picture keeps its size at the left edge and is cut off at the fill's width; with a
    // scaling mode it would be squeezed to fit a short fill.
    fill->contentMode = UIViewContentModeLeft;
    fill->setClipsToBounds(true);
    headerView->addSubview(fill);

    currentLabel = nw::gold::goldLabel(CGRectMake(10, trackY + 6 + 10, 50, 14), 14, kOrange);
    currentLabel->setText("LV" + std::to_string(level));
    headerView->addSubview(currentLabel);
    nextLabel = nw::gold::goldLabel(CGRectMake(W - 60, trackY + 6 + 10, 50, 14), 14, kOrange);
    nextLabel->textAlignment = NSTextAlignmentRight;
    nextLabel->setText("LV" + std::to_string(level + 1));
    headerView->addSubview(nextLabel);

    const CGFloat textHeight = 17;
    // Text, marker and track stack without gaps: with the track at 150, the text covers 125 to 142
    // and the 8-point marker 142 to 150. `trackY - 8` here and in the marker's frame must change
    // together.
    missingLabel->setFrame(CGRectMake(progress.textX, trackY - 8 - textHeight, textWidth, textHeight));
    headerView->addSubview(missingLabel);
    marker = UIView::make<UIImageView>(CGRectMake(progress.markerX - 4, trackY - 8, 8, 8));
    marker->setImage(UIImage::imageNamed("dengji_icon01"));
    headerView->addSubview(marker);
    headerView->addSubview(line(CGRectMake(0, kHeaderHeight - 1, W, 1)));
    tableView->setTableHeaderView(headerView);
}

void MyLevelViewController::makeScoreList()
{
    std::weak_ptr<MyLevelViewController> weak = sharedAs<MyLevelViewController>();
    tableView->setRefreshHeader(nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>(
        nw::weakCall(weak, &MyLevelViewController::loadScores, 1)));
    // The header always asks for page 1 and can bind it now; the footer needs a block that reads
    // `pageIndex` at the moment of the pull, or it would keep asking for page 2.
    tableView->setRefreshFooter(nw::RefreshComponent::withRefreshingBlock<nw::RefreshBackStateFooter>([weak] {
        if (auto me = weak.lock()) me->loadScores(me->pageIndex + 1);
    }));
    loadScores(1);
}

// ---- UITableViewDataSource

long MyLevelViewController::numberOfSectionsInTableView(UITableView&) { return TQtype == 1 ? 1 : 3; }

long MyLevelViewController::numberOfRowsInSection(UITableView&, long)
{
    return TQtype == 1 ? static_cast<long>(scores.size()) : 1;
}

bool MyLevelViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&,
                                                       UIWebViewNavigationType type)
{
    // The helper answers whether to refuse, the delegate whether to load, hence the negation.
    return !nw::refusesNavigationStartedByPage(webView, type, "level rules");
}

void MyLevelViewController::webViewDidFinishLoad(UIWebView& webView)
{
    // The row takes the page's height: a fixed 1,300-point page under a few lines of rules was a
    // screenful of white after a drag up, and the list ended there.
    if (&webView != rulesPage.get()) return;
    const CGFloat height = webView.scrollView()->contentSize().height;
    // An unchanged height needs no reload. The reload below does not load the page again, because
    // the cell reuses `rulesPage`, so this cannot go round in circles.
    if (height == rulesPageHeight) return;
    rulesPageHeight = height;
    if (tableView) tableView->reloadData();
}

std::shared_ptr<UITableViewCell> MyLevelViewController::cellForRowAtIndexPath(UITableView& table,
                                                                              const NSIndexPath& indexPath)
{
    const CGFloat W = screenSize().width;
    if (TQtype == 1) {
        auto cell = table.dequeueOrMakeCell<UITableViewCell>("cell1");
        // A reused cell still holds the labels of its former row, which would show through the new
        // ones. The loop runs over a copy of the list, since removing a view changes the original.
        for (const auto& old : std::vector<std::shared_ptr<UIView>>(cell->contentView()->subviews()))
            old->removeFromSuperview();
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        const auto row = static_cast<std::size_t>(indexPath.row);
        // A row beyond the records gets an empty object instead of an index out of range.
        const Json& record = row < scores.size() ? scores[row] : Json::object();
        // 220 points on screens up to 480 high, otherwise in proportion to a 320-point width: at
        // 375 wide about 258. The note then ends near 268, left of the divider at 315.
        const CGFloat noteWidth = screenSize().height <= 480 ? 220 : 220 * W / 320;
        auto note = nw::gold::goldLabel(CGRectMake(10, 5, noteWidth, 0), 14, "#333333");
        note->numberOfLines = 2;
        note->setText(textOf(record, "Note"));
        note->setFrame(CGRectMake(10, 5, noteWidth, nw::measureText(note->text(), note->font, noteWidth, 2).height));
        cell->contentView()->addSubview(note);
        auto time = nw::gold::goldLabel(CGRectMake(10, 42, 220, 15), 14, kGrey);
        time->setText(textOf(record, "usetime"));
        cell->contentView()->addSubview(time);
        cell->contentView()->addSubview(line(CGRectMake(W - 60, 0, 1, kScoreRowHeight)));
        // The score's column is the last 60 points; 7.5 on either side of the 45-point label
        // centres it there.
        auto score = nw::gold::goldLabel(CGRectMake(W - 60 + 7.5, 20, 45, 16), 14, kRed);
        score->textAlignment = NSTextAlignmentCenter;
        score->setText(textOf(record, "Score"));
        cell->contentView()->addSubview(score);
        cell->contentView()->addSubview(line(CGRectMake(0, kScoreRowHeight - 1, W, 1)));
        return cell;
    }
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "cell0");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // Until the level texts arrive the three sections exist as bare cells; `titles` is filled
    // together with the texts and so tells whether they are here.
    if (titles.empty()) return cell;
    const auto section = static_cast<std::size_t>(std::clamp<long>(indexPath.section, 0, 2));
    auto title = nw::gold::goldLabel(CGRectMake(10, 10, 200, 20), 16, kRed);
    title->setText(titles[section]);
    cell->contentView()->addSubview(title);
    auto arrow = UIView::make<UIImageView>(CGRectMake(W - 20, 10, 10, 10));
    arrow->setImage(UIImage::imageNamed("arrow"));
    arrow->contentMode = UIViewContentModeCenter;
    cell->contentView()->addSubview(arrow);
    cell->contentView()->addSubview(line(CGRectMake(0, 39, W, 1)));
    if (section < 2) {
        const std::string& text = section == 0 ? memberupgrade : different;
        auto body = nw::gold::goldLabel(CGRectMake(10, 50, W - 20, 0), 16, kGrey);
        body->numberOfLines = 0;
        body->setText(text);
        // Measured at the same width and text size as in `textRowHeight`; if one changes without
        // the other, the body is cut off or leaves a gap.
        body->setFrame(CGRectMake(10, 50, W - 20, nw::measureText(text, body->font, W - 20).height));
        cell->contentView()->addSubview(body);
    } else {
        // One page for the rules, loaded once: a row made again (a reload, a drag) shows it as is.
        if (!rulesPage) {
            rulesPage = UIView::make<UIWebView>(CGRectMake(0, kHtmlTop, W, 1));
            rulesPage->scalesPageToFit = false;
            rulesPage->scrollView()->setScrollEnabled(false);
            rulesPage->scrollView()->showsVerticalScrollIndicator = false;
            rulesPage->scrollView()->showsHorizontalScrollIndicator = false;
            rulesPage->pageScriptsEnabled = false;
            // Delegate and script setting come before the load: the delegate has to be in place to
            // hear that the page finished, which is what gives the row its height.
            rulesPage->setDelegate(sharedAs<UIWebViewDelegate>());
            rulesPage->loadHTMLString(integrallevel, std::nullopt);
        }
        // Set for each cell made, not just when the page is created, because the height is known
        // only after loading. Until then the page is 1 point high.
        rulesPage->setFrame(CGRectMake(0, kHtmlTop, W, std::max<CGFloat>(rulesPageHeight, 1)));
        // The same web view moves from cell to cell, and a view can sit in just one parent, so it
        // leaves the former row's cell first.
        rulesPage->removeFromSuperview();
        cell->contentView()->addSubview(rulesPage);
    }
    return cell;
}

// ---- UITableViewDelegate

CGFloat MyLevelViewController::textRowHeight(const std::string& text)
{
    const CGFloat width = screenSize().width - 20;
    const CGFloat height = text.empty() ? 0 : nw::measureText(text, UIFont::systemFontOfSize(16), width).height;
    // 80 points hold the 50 above the body, 14 of text and 16 below. Text 54 high gives 120: it
    // ends at 104 and the 16 below remain. Empty or shorter text keeps 80.
    return height > 14 ? 80 + (height - 14) : 80;
}

std::optional<CGFloat> MyLevelViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (TQtype == 1) return kScoreRowHeight;
    // Before the page has reported its height this is 50, the title's part alone; a page 640 high
    // makes the row 690.
    if (indexPath.section == 2) return kHtmlTop + rulesPageHeight;
    return textRowHeight(indexPath.section == 0 ? memberupgrade : different);
}

std::optional<CGFloat> MyLevelViewController::heightForHeaderInSection(UITableView&, long)
{
    return TQtype == 1 ? 0 : 10;
}

std::shared_ptr<UIView> MyLevelViewController::viewForHeaderInSection(UITableView&, long)
{
    if (TQtype == 1) return nullptr;
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, screenSize().width, 10));
    gap->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    return gap;
}

void MyLevelViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
}

// ---- the screen's own

void MyLevelViewController::loadLevelInfo()
{
    // Also runs as the reloader's own action, so the old one is taken away before the new attempt.
    if (reloader) {
        reloader->removeFromSuperview();
        reloader = nullptr;
    }
    std::weak_ptr<MyLevelViewController> weak = sharedAs<MyLevelViewController>();
    TQHTTPRequest::post(Json::object(), "get.member.levelinfo", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            if (!me) return;
                            const Json* data =
                                error || !TQTool::checkData(reply) ? nullptr : nw::objectForKey(reply, "data");
                            if (!data || data->empty() || !(*data)[0].is_object()) {
                                // The score list shows none of these texts, so there a failure
                                // passes silently. On the level page the reloader covers only the
                                // area below the header, which stays visible because it comes from
                                // the stored record.
                                if (me->TQtype == 1 || !me->tableView) return;
                                const CGSize screen = screenSize();
                                const CGFloat top = kBar + kHeaderHeight;
                                nw::showListReloader(me->reloader, me->view(),
                                                     CGRectMake(0, top, screen.width, screen.height - top),
                                                     nw::weakCall(weak, &MyLevelViewController::loadLevelInfo));
                                return;
                            }
                            const Json& record = (*data)[0];
                            me->titles.assign(std::begin(kRowTitles), std::end(kRowTitles));
                            me->integrallevel = textOf(record, "integrallevel");
                            // Dropping the page makes the next section 2 cell build one from the
                            // new `integrallevel`; kept, it would go on showing the old text. The
                            // height goes back to 0 with it, as it belonged to the old page.
                            me->rulesPage = nullptr;
                            me->rulesPageHeight = 0;
                            me->memberupgrade = textOf(record, "memberupgrade");
                            me->different = textOf(record, "different");
                            if (me->TQtype != 1 && me->tableView) me->tableView->reloadData();
                        });
}

void MyLevelViewController::loadScores(long page)
{
    // One page at a time: two quick pulls of the footer would otherwise both ask for `pageIndex +
    // 1` and append the same records twice.
    if (loadingScores_) return;
    loadingScores_ = true;
    TQTool::showHud(view(), "正在加载数据", true);
    const std::string member = UserInfoToolHB::userLoginID();
    std::weak_ptr<MyLevelViewController> weak = sharedAs<MyLevelViewController>();
    TQHTTPRequest::post({{"userid", member}, {"pageindex", page}, {"pagesize", "20"}}, "get.member.scorelog", "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            if (!me) return;
                            // Released before any of the returns below, or a single failed call
                            // would block all later loading while the screen lives.
                            me->loadingScores_ = false;
                            TQTool::hideHud(me->view(), true);
                            // Both ends are stopped whichever one was pulled, so a pull turned
                            // away by the guard in `loadScores` while this call ran is stopped
                            // too.
                            if (auto header = me->tableView->refreshHeader()) header->endRefreshing();
                            if (auto footer = me->tableView->refreshFooter()) footer->endRefreshing();
                            if (error || !TQTool::checkData(reply)) {
                                // The records and `pageIndex` stay as they were, so the next
                                // footer pull asks for the same page again.
                                TQTool::showAlert(kScoresFailed);
                                return;
                            }
                            const Json& data = reply["data"];
                            // Page 1 replaces the list, so a refresh leaves no old records behind;
                            // later pages are appended.
                            if (page <= 1) {
                                me->scores = data;
                                me->pageIndex = 1;
                            } else if (!data.empty()) {
                                for (const Json& record : data) me->scores.push_back(record);
                                me->pageIndex = page;
                            }
                            me->tableView->reloadData();
                        });
}

namespace nw::gold {

void registerLevelScreens()
{
    registerPushedScreen<MyLevelViewController>(
        MyLevelViewController::kClassName, [](auto& page, const Json& arguments) {
            // Set while the screen is being made, ahead of `viewDidLoad`, which picks the title
            // and the page's parts by it.
            page.TQtype = static_cast<long>(nw::integerValue(nw::objectForKey(arguments, "TQtype")));
        });
}

}  // namespace nw::gold
