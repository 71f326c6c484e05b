/*
 * Runs the older square page: a title bar over a paged scroll view that holds one table with ads,
 * a column strip, tiles, a report row and a grid of services as its footer. Four independent
 * requests fill the page, and each stores its answer and reloads the table. The table itself is
 * made only when the service list arrives, so answers that come earlier just wait in their fields.
 * Taps become a SquareTarget in the router and end in open, which makes and pushes the screen. The
 * page is the delegate of several scroll views, so scroll callbacks check which one is calling.
 */
#include "community/square/older/rq_square_view_controller.hpp"

#include <algorithm>

#include "community/square/ad_banner_row.hpp"
#include "community/square/column_icon.hpp"
#include "community/square/square_values.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "community/square/channel/channel_view_controller.hpp"
#include "community/square/older/rq_type_cells.hpp"
#include "community/square/scan/scn_view_controller1.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kOlderLoading = "加载中";
constexpr const char* kOlderDiscover = "发现";
constexpr const char* kOlderBandColour = "#F4F5F6";
constexpr const char* kOlderLineColour = "#EEEEEE";
constexpr const char* kOlderServicesColour = "#8C8C8C";
constexpr const char* kOlderAdCell = "cell";
constexpr CGFloat kOlderNavH = 64, kOlderReportRow = 55, kOlderBadge = 73, kOlderHairline = 0.5;
constexpr long kOlderBannerTag = 1213, kOlderColumnTag = 100, kOlderButtonTag = 100;
constexpr double kOlderGlide = 0.5;

// Scale against a screen 568 points high, with 1 for heights up to 480. A height of 667 gives
// about 1.17, one of 736 about 1.3. Layout numbers that are not multiplied by it are plain points.
CGFloat olderS() { return nw::square::screenH() > 480 ? nw::square::screenH() / 568 : 1; }
bool olderIs640x960() { return nw::isScreenMode(640, 960); }
bool olderIs640x1136() { return nw::isScreenMode(640, 1136); }
bool olderIs750x1334() { return nw::isScreenMode(750, 1334); }

std::shared_ptr<UIView> olderHairline(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kOlderLineColour));
    return line;
}

// The column icon's frame and corner radius, by screen class.
CGRect olderIconFrame(std::size_t columns, CGFloat cw, CGFloat& radius)
{
    // Half the column width in whole points: a quarter of a 375-point screen is 93.75, cut to 93,
    // then 46.5, cut to 46. The offsets below move the icon left from there.
    const CGFloat h = std::trunc(std::trunc(cw) / 2), s = olderS();
    const bool three = columns == 3;
    if (olderIs640x960()) {
        radius = 17;
        return CGRect{h - 22, 15, 34, 34};
    }
    // Half the icon's side of 45 * s, which makes the icon round; the 17 above is likewise half of
    // 34. The caller receives it through the reference parameter.
    radius = 22.5 * s;
    if (olderIs640x1136()) return CGRect{(h - (three ? 22 : 21)) * s, 10 * s, 45 * s, 45 * s};
    if (olderIs750x1334()) return CGRect{(h - 26) * s, (three ? 15 : 12) * s, 45 * s, 45 * s};
    return CGRect{(h - (three ? 42 : 31)) * s, 20 * s, 45 * s, 45 * s};
}

// The label is as wide as its column and centres its text, so x is only a small nudge to line the
// name up with the icon. Only y follows the screen scale.
CGPoint olderNameOrigin(std::size_t columns)
{
    const CGFloat s = olderS();
    const bool three = columns == 3;
    if (olderIs640x960()) return CGPoint{-4, 56};
    if (nw::isLargePhoneScreen()) return CGPoint{three ? -4.0 : 4.0, 76 * s};
    if (olderIs750x1334()) return CGPoint{three ? 4.0 : 2.0, 66 * s};
    return CGPoint{three ? 2.0 : 0.0, 60 * s};
}

}  // namespace

namespace nw::square {

// Three or four items make one row, five or six make two. Any other count, even 10, makes none, so
// the tile cells are only built for 3 to 6 items.
long OlderSquareMetrics::typeRows(std::size_t items)
{
    if (items == 3 || items == 4) return 1;
    if (items == 5 || items == 6) return 2;
    return 0;
}

// The second row is half as high as the first: with five items at scale 1 the rows are 120 and 60
// points.
CGFloat OlderSquareMetrics::typeRowHeight(std::size_t items, long row)
{
    return (row == 1 && (items == 5 || items == 6) ? 60 : 120) * olderS();
}

// Pages of four columns: 4 need one page, 5 to 8 two, 9 or more three. An empty list still gives
// one page, so the content is never narrower than the screen.
long OlderSquareMetrics::stripPages(std::size_t columns) { return columns <= 4 ? 1 : columns <= 8 ? 2 : 3; }

// Three columns share the whole width; any other number gets quarters, which matches the four to a
// page in stripPages.
CGFloat OlderSquareMetrics::columnWidth(std::size_t columns)
{
    return columns == 3 ? nw::square::screenW() / 3 : nw::square::screenW() / 4;
}

// How far the table's top inset may go below zero, counted in service rows of 70 points. At scale
// 1 with two rows it is 2 * 70 + 40 = 180 while ads are held, and 70 + 20 = 90 without them. On
// the 640x960 screen the ads add a row instead, giving 250 with ads and 180 without.
CGFloat OlderSquareMetrics::insetLimit(bool adsHeld, double gridRows)
{
    const bool small = olderIs640x960();
    const CGFloat s = olderS();
    double rows = gridRows;
    CGFloat tail = 40 * s;
    if (adsHeld && small) rows = gridRows + 1;
    if (!adsHeld && !small) {
        rows = gridRows - 1;
        tail = 20 * s;
    }
    return 70 * s * static_cast<CGFloat>(rows) + tail;
}

// Four buttons to a row, starting 50 points down to clear the 40-point heading. On a 320x568
// screen the side is 70 and the gap 8, so four buttons and five gaps fill the width exactly; index
// 5 lands in column 1, row 1, at x 86 and y 128.
CGRect OlderSquareMetrics::gridButton(std::size_t index)
{
    const CGFloat g = 70 * olderS(), c = nw::square::screenH() > 480 ? 8 * nw::square::screenW() / 320 : 8;
    return CGRect{c + (g + c) * static_cast<CGFloat>(index % 4), (g + 8) * static_cast<CGFloat>(index / 4) + 50, g, g};
}

// Moves a centre to the nearer side edge so that the whole badge stays visible; y is kept. With a
// side of 73 on a 320-point screen, x 100 becomes 36.5, while the exact middle, 160, goes right to
// 283.5.
CGPoint OlderSquareMetrics::dockedCentre(CGPoint centre, CGFloat side)
{
    return CGPoint{centre.x < nw::square::screenW() / 2 ? side / 2 : nw::square::screenW() - side / 2, centre.y};
}

// An empty result means the badge may stay where it docked. On a 320x568 screen with a side of 73,
// a y below 36.5 or above 369.5 sends it to (293, 377), on the right whichever side it had docked
// at.
std::optional<CGPoint> OlderSquareMetrics::restCentre(CGPoint docked, CGFloat side)
{
    if (docked.y < side / 2 || docked.y > nw::square::screenH() - 49 - kOlderNavH - side / 2 - 49)
        return CGPoint{nw::square::screenW() - 27, nw::square::screenH() - 127 - kOlderNavH};
    return std::nullopt;
}

}  // namespace nw::square

using Metrics = nw::square::OlderSquareMetrics;

// ---- parts built on first use

std::shared_ptr<RQSquareTitleView> RQSquareViewController::topTitleView()
{
    if (!topTitleView_) {
        topTitleView_ = UIView::make<RQSquareTitleView>(CGRect{0, 0, nw::square::screenW(), kOlderNavH - 1});
        // The delegate is a weak pointer, so the page and its title view do not keep each other
        // alive. sharedAs needs the page to be held by a shared pointer already, which rules out
        // building this in a constructor.
        topTitleView_->delegete = sharedAs<RQSquareViewController>();
    }
    return topTitleView_;
}

std::shared_ptr<UIButton> RQSquareViewController::editButton()
{
    if (!editButton_) {
        editButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        // The frame is set only when the badge is first made, so a place the user dragged it to
        // survives later refreshes.
        editButton_->setFrame(
            CGRect{nw::square::screenW() - 83, nw::square::screenH() - 135, kOlderBadge, kOlderBadge});
        editButton_->setBackgroundImage(UIImage::imageNamed("gc_yaoyiyao"), UIControlStateNormal);
        // Both handlers hold the page weakly, because the page owns the badge that owns them.
        std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
        auto pan = UIGestureRecognizer::make<UIPanGestureRecognizer>(
            nullptr, "handlePanFrom:", nw::weakForward(weak, &RQSquareViewController::handlePanFrom));
        pan->maximumNumberOfTouches = 1;
        editButton_->addGestureRecognizer(pan);
        editButton_->addTarget(
            nullptr, "btnClick:",
            nw::weakCall(weak, &RQSquareViewController::open, nw::square::SquareTarget{"ShakeTableViewController"}),
            UIControlEventTouchUpInside);
    }
    return editButton_;
}

// ---- UIViewController

void RQSquareViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();

    auto scan = UIButton::buttonWithType(UIButtonTypeCustom);
    scan->setFrame(CGRect{nw::square::screenW() - 44, 20, 44, 40});
    scan->setImage(UIImage::imageNamed("btn_saoyisao"), UIControlStateNormal);
    scan->setImage(UIImage::imageNamed("afterbtn_saoyisao"), UIControlStateHighlighted);
    scan->setImage(UIImage::imageNamed("afterbtn_saoyisao"), UIControlStateSelected);
    scan->addTarget(
        nullptr, "btnClickedForScan:",
        nw::weakCall(weak, &RQSquareViewController::open, nw::square::SquareTarget{"ScanViewController"}),
        UIControlEventTouchUpInside);

    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, nw::square::screenW(), kOlderNavH});
    if (navBar->backgroudView) navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    if (navBar->titleLable) navBar->titleLable->setHidden(true);
    navBar->addSubview(topTitleView());
    // Added after the title view, which spans the whole bar, so that the scan button lies on top
    // and receives its own taps.
    navBar->addSubview(scan);
    view()->addSubview(navBar);

    // The four calls do not wait for each other, and their answers may arrive in any order.
    getImages();
    getColumList();
    initDataCollection();
    getTypeBase();
    // The first answer of the four takes this down again through acceptReply, even if it is a
    // failure.
    TQTool::showHud(view(), kOlderLoading, true);
}

void RQSquareViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Set on each appearance rather than once on load, so that coming back from a pushed screen
    // sets it again.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// ---- the four calls

void RQSquareViewController::getImages()
{
    // Once ads are held they are not asked for again, not even on a pull; an empty earlier answer
    // does not count as held. On such a pull the other three calls are the ones that end it.
    if (!showImageViewMutableArray.empty()) return;
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    TQHTTPRequest::post({{"adtype", "appfaxianad"}}, "get.ad.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || !self->acceptReply(reply, error)) return;
                            self->showImageViewMutableArray = reply["data"];
                            self->reloadList();
                        });
}

void RQSquareViewController::getColumList()
{
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    TQHTTPRequest::post({{"mobilecolumnid", 2}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Has to be read before acceptReply, which clears the flag through
                            // endPull; afterwards it would always be false.
                            const bool pulled = self->refreshing_;
                            if (!self->acceptReply(reply, error)) return;
                            self->channelMutableArray = reply["data"];
                            if (pulled) {
                                self->creatScrollView(self->channelMutableArray);
                            } else if (!self->channelMutableArray.empty()) {
                                // Outside a pull the strip is built only when there are columns
                                // and the network status is not 0. The columns are already stored
                                // by then, so the header methods must cope with columns that have
                                // no strip.
                                if (CheckNetwork::checkCurrentNetWorkStatus() != 0)
                                    self->creatScrollView(self->channelMutableArray);
                                else
                                    TQTool::showMessage(self->view());
                            }
                            self->reloadList();
                        });
}

void RQSquareViewController::initDataCollection()
{
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    TQHTTPRequest::post(Json::object(), "get.plug.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || !self->acceptReply(reply, error)) return;
                            self->arrBtn = reply["data"];
                            // Integer division rounds up to whole rows of four: 5 services give 2
                            // rows, 8 also give 2, and none give 0.
                            self->arrBtnRowCounts = static_cast<double>((self->arrBtn.size() + 3) / 4);
                            // The order matters: initTop uses the row count to make a new, empty
                            // footer, initViewsForButton fills that footer and hands it to the
                            // table, and only then is the table reloaded.
                            self->initTop();
                            self->initViewsForButton();
                            self->reloadList();
                        });
}

void RQSquareViewController::getTypeBase()
{
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    // Asks for the first page only. The number of items that come back decides the tile layout
    // through typeRows.
    HHTTPRequest::postParameters({{"pageIndex", "1"}, {"pageSize", "10"}}, "get.mobile.gclist",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self || !self->acceptReply(reply, error)) return;
                                     self->typeBaseArr = reply["data"];
                                     self->reloadList();
                                 });
}

void RQSquareViewController::refreshData()
{
    // Raised before the calls go out, because the column answer looks at it to decide how to
    // rebuild the strip.
    refreshing_ = true;
    getTypeBase();
    getImages();
    getColumList();
    initDataCollection();
}

bool RQSquareViewController::acceptReply(const Json& reply, const std::optional<nw::HttpError>& error)
{
    // Comes before the check so that a failed answer also removes the loading sign and ends the
    // pull. A caller that gets false must leave its stored data alone; the user has already been
    // shown a message.
    replyArrived();
    if (!error && TQTool::checkData(reply)) return true;
    TQTool::showMessage(view());
    return false;
}

void RQSquareViewController::replyArrived()
{
    TQTool::hideHud(view(), true);
    endPull();
}

void RQSquareViewController::endPull()
{
    // Every answer ends the pull, so that a pull whose calls all fail can be tried again.
    refreshing_ = false;
    // Answers may arrive before the service list has created the table, hence the null check here
    // and in reloadList.
    if (squareTableView && squareTableView->refreshHeader()) squareTableView->refreshHeader()->endRefreshing();
}

void RQSquareViewController::reloadList()
{
    if (squareTableView) squareTableView->reloadData();
}

// ---- the list body and the service grid

void RQSquareViewController::initTop()
{
    // Runs for every service answer, but titles, pager and table are made only once.
    // setColumnArray adds buttons without removing earlier ones, so this test keeps a refresh from
    // doubling them.
    if (topTitleView()->columnArray().empty()) topTitleView()->setColumnArray({kOlderDiscover});
    const CGFloat s = olderS();
    if (!scrolView) {
        scrolView = UIView::make<UIScrollView>(
            CGRect{0, kOlderNavH, nw::square::screenW(), nw::square::screenH() - kOlderNavH});
        // One screen width for each title, so page n of the pager belongs to title n.
        scrolView->setContentSize(
            CGSize{nw::square::screenW() * static_cast<CGFloat>(topTitleView()->columnArray().size()),
                   nw::square::screenH() - kOlderNavH});
        scrolView->pagingEnabled = true;
        scrolView->bounces = false;
        scrolView->showsHorizontalScrollIndicator = false;
        scrolView->setDelegate(sharedAs<RQSquareViewController>());
        view()->addSubview(scrolView);
    }
    if (!squareTableView) {
        squareTableView = UITableView::withStyle(CGRect{0, 0, nw::square::screenW(), scrolView->frame().size.height},
                                                 UITableViewStylePlain);
        squareTableView->setDataSource(sharedAs<RQSquareViewController>());
        squareTableView->setDelegate(sharedAs<RQSquareViewController>());
        squareTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
        std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
        squareTableView->setRefreshHeader(nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>(
            nw::weakCall(weak, &RQSquareViewController::refreshData)));
        scrolView->addSubview(squareTableView);
    }
    // The footer and its heading are made anew each time, which leaves the previous buttons behind
    // with the old view instead of stacking new ones on them.
    scrView =
        UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), 70 * s * static_cast<CGFloat>(arrBtnRowCounts) + 40});
    auto head = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), 40});
    head->addSubview(olderHairline(CGRect{0, 0, nw::square::screenW(), kOlderHairline}));
    head->addSubview(olderHairline(CGRect{0, 40, nw::square::screenW(), kOlderHairline}));
    // The label's middle stays at 20, the centre of the 40-point heading, at any scale: it starts
    // 10 * s above that line and is 20 * s high.
    buttonLabel = UIView::make<UILabel>(CGRect{15 * s, 20 - 10 * s, 100 * s, 20 * s});
    buttonLabel->setText(kServices);
    buttonLabel->textColor = UIColor::colorWithHexString(kOlderServicesColour);
    buttonLabel->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 17 : 15);
    head->addSubview(buttonLabel);
    scrView->addSubview(head);
}

void RQSquareViewController::initViewsForButton()
{
    const bool noPictures = nw::news::legacy::isNoPictureMode();
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    for (std::size_t i = 0; i < arrBtn.size(); ++i) {
        const CGRect frame = Metrics::gridButton(i);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->tag = kOlderButtonTag + static_cast<long>(i);
        auto picture = UIView::make<UIImageView>(CGRect{0, 0, frame.size.width, frame.size.height});
        // The picture covers the whole button, so it must not take touches itself or the button
        // would not get the tap.
        picture->userInteractionEnabled = false;
        if (noPictures)
            picture->setImage(UIImage::imageNamed("moren_icon"));
        else
            nw::showWebPicture(picture, nw::square::recordText(arrBtn[i], "icon"), "moren_icon");
        button->addSubview(picture);
        // The separators are children of the button but lie outside its bounds, in the gap to its
        // neighbours. At 320x568 the side is 70 and the next button starts at 78, so the upright
        // line stands at 77. These are fixed points for each screen class and have to be revisited
        // if gridButton changes.
        if (olderIs750x1334()) {
            button->addSubview(olderHairline(CGRect{90, -10, kOlderHairline, 100}));
            button->addSubview(olderHairline(CGRect{-10, 89, 100, kOlderHairline}));
        } else if (nw::isLargePhoneScreen()) {
            button->addSubview(olderHairline(CGRect{100, -10, 0.4, 109}));
            button->addSubview(olderHairline(CGRect{-10, 98, 110, 0.4}));
        } else {
            button->addSubview(olderHairline(CGRect{77, -10, kOlderHairline, 80}));
            button->addSubview(olderHairline(CGRect{-10, 69, 90, kOlderHairline}));
        }
        button->addTarget(
            nullptr, "btnClickedOnConvenienceForWebview:",
            [weak, i](const std::shared_ptr<UIControl>&) {
                auto self = weak.lock();
                // The handler keeps an index, not the record, so it reads the list as it is when
                // tapped. A newer answer may be shorter, hence the range check.
                if (self && i < self->arrBtn.size()) self->open(nw::square::pluginTarget(self->arrBtn[i]));
            },
            UIControlEventTouchUpInside);
        scrView->addSubview(button);
    }
    // Set only after all buttons are in, so the table receives a finished footer.
    if (squareTableView) squareTableView->setTableFooterView(scrView);
    // Added after the pager, so the badge floats above the list. Each later pass adds the same
    // badge, not a second one.
    view()->addSubview(editButton());
}

// Builds a whole new strip and header on each call and puts them into headView. They show once the
// table asks for its section header again, so the caller has to reload afterwards.
void RQSquareViewController::creatScrollView(const Json& columns)
{
    const CGFloat s = olderS(), stripHeight = nw::square::screenW() / 4 * s;
    const std::size_t n = columns.size();
    headScrollView = UIView::make<UIScrollView>(CGRect{0, 0, nw::square::screenW(), stripHeight});
    headScrollView->setBackgroundColor(UIColor::whiteColor());
    const CGFloat contentWidth = nw::square::screenW() * static_cast<CGFloat>(Metrics::stripPages(n));
    headScrollView->setContentSize(CGSize{contentWidth, stripHeight});
    headScrollView->pagingEnabled = true;
    headScrollView->showsHorizontalScrollIndicator = false;
    headScrollView->setDelegate(sharedAs<RQSquareViewController>());
    auto container = UIView::make<UIView>(CGRect{0, 0, contentWidth, 150 * s});
    headScrollView->addSubview(container);

    const CGFloat cw = Metrics::columnWidth(n);
    const bool noPictures = nw::news::legacy::isNoPictureMode();
    const CGPoint name = olderNameOrigin(n);
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, which the tap handler also captures: a tap opens the column that was drawn, even
        // after channelMutableArray has been replaced.
        const Json column = columns[i];
        auto holder = UIView::make<UIView>(CGRect{cw * static_cast<CGFloat>(i), 0, cw, stripHeight});
        CGFloat radius = 0;
        // Called in a statement of its own because it also fills radius, which must be set before
        // columnIcon receives it.
        const CGRect iconFrame = olderIconFrame(n, cw, radius);
        holder->addSubview(nw::square::columnIcon(column, iconFrame, radius, kOlderColumnTag + static_cast<long>(i),
                                                  noPictures, [weak, column] {
                                                      if (auto self = weak.lock())
                                                          self->open(nw::square::columnTargetOf(column));
                                                  }));
        auto label = UIView::make<UILabel>(CGRect{name.x, name.y, std::trunc(cw), 17});
        label->setText(nw::square::recordText(column, "mobilecolumnname"));
        label->textAlignment = NSTextAlignmentCenter;
        label->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 14);
        holder->addSubview(label);
        container->addSubview(holder);
    }

    // The height is the strip's width / 4 * s plus a gap of 10 * s. heightForHeaderInSection
    // repeats this formula, so a change here has to be made there as well.
    headView = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), (nw::square::screenW() / 4 + 10) * s});
    headView->addSubview(headScrollView);
    auto gap = band(10 * s);
    gap->setFrame(CGRect{0, stripHeight, nw::square::screenW(), 10 * s});
    headView->addSubview(gap);
}

std::shared_ptr<UIView> RQSquareViewController::band(CGFloat height)
{
    // The view is built at the origin; a caller that wants it elsewhere moves it, as
    // creatScrollView does for the gap below the strip. The table places the section footer
    // itself.
    auto view = UIView::make<UIView>(CGRect{0, 0, nw::square::screenW(), height});
    view->setBackgroundColor(UIColor::colorWithHexString(kOlderBandColour));
    view->addSubview(olderHairline(CGRect{0, 0, nw::square::screenW(), kOlderHairline}));
    view->addSubview(olderHairline(CGRect{0, height, nw::square::screenW(), kOlderHairline}));
    return view;
}

// ---- UITableViewDataSource

long RQSquareViewController::numberOfSectionsInTableView(UITableView&) { return kSections; }

long RQSquareViewController::numberOfRowsInSection(UITableView&, long section)
{
    // The other sections always have one row. The ad row is there even without ads and is hidden
    // by a height of 0.
    if (section == kTiles) return Metrics::typeRows(typeBaseArr.size());
    return 1;
}

std::shared_ptr<UITableViewCell> RQSquareViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    std::weak_ptr<RQSquareViewController> weak = sharedAs<RQSquareViewController>();
    if (indexPath.section == kAds) {
        const CGFloat height =
            nw::square::screenW() / 4 * (nw::square::screenH() > 480 ? nw::square::screenW() / 320 : 1);
        return nw::square::adBannerRow(tableView, kOlderAdCell, kOlderBannerTag, height,
                                       sharedAs<TQShowNewsImageViewDelegate>(), showImageViewMutableArray);
    }
    if (indexPath.section == kReport) {
        auto cell = RQBrokeCell::creatCellinTableView(tableView);
        cell->buttonClickBlock =
            nw::weakCall(weak, &RQSquareViewController::open, nw::square::SquareTarget{"RQRebellionViewController"});
        return cell;
    }
    // Picks one of three layouts: three tiles for the first row of 3 or 5 items, four for the
    // first row of 4 or 6, and two for a second row. With 6 items, row 0 shows items 0 to 3 and
    // row 1 starts at item 4. Tags and offsets must agree with tileItemIndex, which turns a tap
    // back into an item.
    const std::size_t count = typeBaseArr.size();
    const long row = indexPath.row;
    std::shared_ptr<nw::square::TypeCell> cell;
    std::vector<long> tags;
    std::size_t first = 0;
    if (row == 0 && (count == 3 || count == 5)) {
        cell = RQTypeBaseCell::creatCellinTableView(tableView);
        tags = {101, 102, 103};
    } else if (row == 0) {
        cell = RQTypeFoundationCell::creatCellinTableView(tableView);
        tags = {101, 102, 104, 105};
    } else {
        cell = RQTypeMoreCell::creatCellinTableView(tableView);
        tags = {101, 102};
        first = count == 5 ? 3 : 4;
    }
    // Bounded by both lists, so neither a layout with fewer blocks nor a shorter tag list is read
    // past its end.
    for (std::size_t slot = 0; slot < tags.size() && slot < cell->blocks().size(); ++slot) {
        const auto& block = cell->blocks()[slot];
        const Json* item = nw::objectAtIndex(typeBaseArr, first + slot);
        // A missing item is shown as an empty object, which puts blank texts in the tile instead
        // of leaving what it held before.
        const Json shown = item ? *item : Json::object();
        nw::showWebPicture(block.image, nw::square::recordText(shown, "icon"), "");
        block.title->setText(nw::square::recordText(shown, "title"));
        block.subtitle->setText(nw::square::recordText(shown, "subtitle"));
        block.button->tag = tags[slot];
    }
    cell->setBackgroundView(UIView::make<UIView>(CGRect{}));
    cell->setBackgroundColor(UIColor::clearColor());
    // The row is fixed here, while the tag comes from the tapped button. Both are needed, since
    // tags 101 and 102 occur in each row.
    cell->buttonClickBlock = nw::weakForward(weak, &RQSquareViewController::tileTapped, row);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQSquareViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == kAds) return showImageViewMutableArray.empty() ? 0 : nw::square::screenW() / 4 * olderS();
    if (indexPath.section == kTiles) return Metrics::typeRowHeight(typeBaseArr.size(), indexPath.row);
    return kOlderReportRow;
}

std::optional<CGFloat> RQSquareViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == kTiles)
        return channelMutableArray.empty() || !headView ? 0 : (nw::square::screenW() / 4 + 10) * olderS();
    return 0;
}

std::optional<CGFloat> RQSquareViewController::heightForFooterInSection(UITableView&, long section)
{
    // Uses the same test as viewForFooterInSection, so height and view appear and vanish together.
    if (section == kTiles) return Metrics::typeRows(typeBaseArr.size()) > 0 ? 10 * olderS() : 0;
    return 0;
}

std::shared_ptr<UIView> RQSquareViewController::viewForHeaderInSection(UITableView&, long section)
{
    return section == kTiles && !channelMutableArray.empty() ? headView : nullptr;
}

std::shared_ptr<UIView> RQSquareViewController::viewForFooterInSection(UITableView&, long section)
{
    return section == kTiles && Metrics::typeRows(typeBaseArr.size()) > 0 ? band(10 * olderS()) : nullptr;
}

// ---- UIScrollViewDelegate

void RQSquareViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The pager and the column strip report here too, and only the table's scrolling may change
    // the inset.
    if (!squareTableView || &scrollView != squareTableView.get()) return;
    const CGFloat limit = Metrics::insetLimit(!showImageViewMutableArray.empty(), arrBtnRowCounts);
    const CGFloat y = scrollView.contentOffset().y;
    // A pull past the top is left alone; at y = -30 the lines below would otherwise set a positive
    // inset of 30.
    if (y < 0) return;
    // Set only on a change: a new inset may move the offset and come back here.
    const CGFloat top = -std::min(y, limit);
    // A plain table pins its section headers at the top inset. An inset of -y lets the column
    // strip scroll away with the content instead, as far as the limit: with a limit of 180, y 100
    // gives -100 and y 300 gives -180.
    if (scrollView.contentInset().top != top) scrollView.setContentInset(UIEdgeInsets{top, 0, 0, 0});
}

void RQSquareViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The offset divided by the page width gives the page number. selectTitle does not call the
    // delegate, so the swipe is not sent back to the pager.
    if (scrolView && &scrollView == scrolView.get())
        topTitleView()->selectTitle(static_cast<long>(scrollView.contentOffset().x / nw::square::screenW()));
}

// ---- RQTitleDelegete

void RQSquareViewController::TitleSelected(long index)
{
    // Moves without animation, so no deceleration follows and scrollViewDidEndDecelerating does
    // not answer the tap with another selection.
    if (scrolView) scrolView->setContentOffset(CGPoint{static_cast<CGFloat>(index) * nw::square::screenW(), 0}, false);
}

// ---- TQShowNewsImageViewDelegate

void RQSquareViewController::tapDictionary(UIView&, const Json& item) { open(nw::square::adTarget(item)); }

// ---- the page's own actions

void RQSquareViewController::tileTapped(long row, long tag)
{
    // The item is looked up when tapped, from the count the list has at that moment. A tag without
    // a place, a missing item or a missing or null "jumpurl" ends the tap without effect.
    const auto index = nw::square::tileItemIndex(typeBaseArr.size(), row, tag);
    const Json* item = index ? nw::objectAtIndex(typeBaseArr, *index) : nullptr;
    const Json* link = item ? nw::objectForKey(*item, "jumpurl") : nullptr;
    if (!link || link->is_null()) return;
    open(nw::square::jump(nw::description(link)));
}

void RQSquareViewController::open(const std::optional<nw::square::SquareTarget>& target)
{
    // The common end of every tap on the page. No target, no navigation controller or no screen
    // made for the class name each mean that nothing happens.
    auto navigation = navigationController();
    if (!target || !navigation) return;
    // The login screen has a factory of its own and takes no arguments; other screens come from
    // the registry by class name.
    auto screen = target->className == nw::LoginScreen::kClassName
                      ? nw::LoginScreen::make()
                      : nw::ScreenRegistry::make(target->className, target->arguments);
    if (!screen) return;
    // Must be set before the push, because the navigation controller looks at it while pushing.
    screen->hidesBottomBarWhenPushed = target->tabBarHidden;
    navigation->pushViewController(screen, true);
}

void RQSquareViewController::handlePanFrom(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer);
    // Uses the field and not editButton(), so that a gesture never builds a badge.
    auto badge = editButton_;
    if (!pan || !badge) return;
    const CGPoint moved = pan->translationInView(view());
    badge->setCenter(CGPoint{badge->center().x + moved.x, badge->center().y + moved.y});
    // The translation counts from the last reset. Without this, movements of 10 and then 15 would
    // be read as 10 and 25 and shift the badge by 35 instead of 25.
    pan->setTranslation(CGPoint{0, 0}, view());
    if (pan->state() != UIGestureRecognizerStateEnded) return;
    const CGFloat side = badge->frame().size.width;
    // Worked out once at the end of the drag and used for both steps: the badge first glides to
    // the side edge, then, if restCentre objects to that height, on to its resting place.
    const CGPoint docked = Metrics::dockedCentre(badge->center(), side);
    std::weak_ptr<UIButton> weakBadge = badge;
    UIView::animateWithDuration(
        kOlderGlide, [badge, docked] { badge->setCenter(docked); },
        [weakBadge, docked, side](bool) {
            // The completion holds the badge weakly, so the second glide is dropped if the badge
            // has gone in the meantime.
            auto again = weakBadge.lock();
            const auto rest = Metrics::restCentre(docked, side);
            if (again && rest) UIView::animateWithDuration(kOlderGlide, [again, rest] { again->setCenter(*rest); });
        });
}

namespace nw::square {

// Screens are made by class name, so this has to run before anything asks the registry for the
// page or for the two screens registered with it.
void registerOlderSquareScreens()
{
    // The arguments are ignored: the page needs none and loads its own data in viewDidLoad.
    ScreenRegistry::registerScreen(RQSquareViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<RQSquareViewController>());
    });
    registerScannerScreen();
    registerChannelScreen();
}

}  // namespace nw::square
