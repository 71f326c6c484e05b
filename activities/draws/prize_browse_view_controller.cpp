/*
 * Shows one draw as a single table: the banner and state button are its header, the prizes its
 * rows, and the HTML introduction with the winners strip its footer. initViews builds these views,
 * initData asks for the record, and showDetail fills everything from it. The footer gets its real
 * height later, when the web view has finished loading and layoutFooter runs. stateType decides
 * both the look of the state button and whether a press on it does anything.
 */
#include "activities/draws/prize_browse_view_controller.hpp"

#include "activities/draws/cells/prize_browse_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/record_cell.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
namespace prize_browse_view_controller_local {
constexpr CGFloat kPbBar = 64, kPbBottom = 52;
constexpr CGFloat kPbHead = 190, kPbBanner = 150, kPbRow = 30;
constexpr CGFloat kPbStrip = 55, kPbWebTop = 55, kPbWebExtra = 50;
// The web view starts almost flat, so that the height measured after loading comes from the
// content and not from the frame.
constexpr CGFloat kPbFlat = 0.00001f;
// Marks a carousel page whose picture is withheld. circulateImageWith turns it into an empty
// address.
constexpr const char* kPbNoPicture = "<#string#>";
// Put before the introduction so that wide pictures shrink to the page width and keep their
// proportions.
constexpr const char* kPbStyle = "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>";
constexpr int kPbWifi = 1;
}  // namespace prize_browse_view_controller_local
using namespace prize_browse_view_controller_local;
}  // namespace

void PrizeBrowseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("奖品一览");
}

void PrizeBrowseViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth();
    std::weak_ptr<PrizeBrowseViewController> weak = sharedAs<PrizeBrowseViewController>();
    headView = UIView::make<UIView>(CGRectMake(0, 0, width, nw::draws::scaledHeight(kPbHead)));
    headView->setBackgroundColor(UIColor::whiteColor());
    imgView = UIView::make<UIView>(CGRectMake(0, 0, width, nw::draws::scaledHeight(kPbBanner)));
    imgView->userInteractionEnabled = true;
    headView->addSubview(imgView);
    btnState = UIButton::buttonWithType(UIButtonTypeCustom);
    const CGFloat banner = nw::draws::scaledHeight(kPbBanner);
    // Leaves 15 points at the right edge and centres the button in the strip under the banner. At
    // a scale of 1 the strip is 190 - 150 = 40 high, so the button starts (40 - 28) / 2 = 6 below
    // the banner, at 156.
    btnState->setFrame(CGRectMake(width - 85, banner + (headView->frame().size.height - banner - 28) / 2, 70, 28));
    btnState->titleLabel()->font = UIFont::systemFontOfSize(14);
    btnState->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnState->layer()->cornerRadius = 4;
    btnState->layer()->masksToBounds = true;
    btnState->addTarget(nullptr,
                        "btnClickedForShake:", nw::weakCall(weak, &PrizeBrowseViewController::btnClickedForShake),
                        UIControlEventTouchUpInside);
    headView->addSubview(btnState);
    // Ends at width - 95, which is 10 points before the state button.
    auto heading = UIView::make<UILabel>(CGRectMake(15, banner, width - 110, headView->frame().size.height - banner));
    heading->setText("奖项设置");
    heading->font = UIFont::boldSystemFontOfSize(15);
    heading->textColor = nw::draws::hexColor("#333333");
    headView->addSubview(heading);

    // The table has no size until showDetail runs and initViewsForState sets its frame.
    tableViewDefault = UITableView::withStyle(CGRectZero, UITableViewStylePlain);
    tableViewDefault->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableViewDefault->setDataSource(sharedAs<UITableViewDataSource>());
    tableViewDefault->setDelegate(sharedAs<UITableViewDelegate>());
    tableViewDefault->setTableHeaderView(headView);

    footerView = UIView::make<UIView>(CGRectMake(0, 0, width, 110));
    footerView->setBackgroundColor(UIColor::whiteColor());
    auto introduction = UIView::make<UILabel>(CGRectMake(15, 15, width - 30, 25));
    introduction->setText("活动介绍");
    introduction->font = UIFont::boldSystemFontOfSize(15);
    footerView->addSubview(introduction);
    webView = UIView::make<UIWebView>(CGRectMake(0, kPbWebTop, width, kPbFlat));
    // The footer grows to fit the whole introduction, so the table does the scrolling and the web
    // view must not scroll inside it.
    webView->scrollView()->setScrollEnabled(false);
    webView->scrollView()->showsHorizontalScrollIndicator = false;
    webView->scrollView()->showsVerticalScrollIndicator = false;
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    footerView->addSubview(webView);
    seeWinList = UIButton::buttonWithType(UIButtonTypeCustom);
    // A provisional place. layoutFooter moves the strip once the introduction's height is known.
    seeWinList->setFrame(CGRectMake(0, 155, width, kPbStrip));
    seeWinList->setTitle("中奖名单 >", UIControlStateNormal);
    seeWinList->setTitleColor(nw::draws::hexColor("#EE0C00"), UIControlStateNormal);
    seeWinList->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    seeWinList->addTarget(
        nullptr, "btnClickedOnPrizeBrowse:", nw::weakCall(weak, &PrizeBrowseViewController::btnClickedOnPrizeBrowse),
        UIControlEventTouchUpInside);
    footerView->addSubview(seeWinList);
    tableViewDefault->setTableFooterView(footerView);
    view()->addSubview(tableViewDefault);
}

void PrizeBrowseViewController::initData()
{
    std::weak_ptr<PrizeBrowseViewController> weak = sharedAs<PrizeBrowseViewController>();
    // PrizeID is a double, and the cast sends it as a whole number.
    nw::draws::askFirstRecord(*this, {{"DrawId", static_cast<std::int64_t>(PrizeID)}}, "get.draw.detail",
                              nw::weakForward(weak, &PrizeBrowseViewController::showDetail));
}

void PrizeBrowseViewController::showDetail(const Json* first)
{
    // A null record becomes an empty object, so the code below needs no separate path for it.
    const Json detail = first ? *first : Json::object();
    std::vector<std::string> pictures =
        nw::componentsSeparatedByString(nw::description(nw::objectForKey(detail, "detailimages")), ",");
    const bool picturesOnWifiOnly = NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
    // Each address is replaced and none is removed, so three pictures still give three carousel
    // pages. A tap on such a page still opens the merchant, since the tap does not depend on the
    // picture.
    if (picturesOnWifiOnly && CheckNetwork::checkCurrentNetWorkStatus() != kPbWifi)
        for (auto& picture : pictures) picture = kPbNoPicture;
    arrBanner = pictures;
    stateType = static_cast<int>(nw::integerValue(nw::objectForKey(detail, "state")));
    merShakeID = static_cast<int>(nw::integerValue(nw::objectForKey(detail, "MerchantID")));
    // Keeps the result of prizesLeft, which btnClickedForShake later passes to the shake screen.
    prizeGone = nw::draws::prizesLeft(detail);
    // Cleared before the check, so a record whose AwardInfo is absent or not an array leaves no
    // earlier rows behind.
    arrTable.clear();
    if (const Json* prizes = nw::objectForKey(detail, "AwardInfo"); prizes && prizes->is_array())
        arrTable.assign(prizes->begin(), prizes->end());
    // Loading ends later, in webViewDidFinishLoad, which sizes the footer.
    webView->loadHTMLString(std::string(kPbStyle) + nw::description(nw::objectForKey(detail, "introduce")), std::nullopt);
    initViewsForState();
    // Each call builds a new carousel, and without this the old one would stay underneath in
    // imgView.
    if (carousel) carousel->removeFromSuperview();
    carousel = QJCirculateImage::initWithFrame(imgView->bounds(), arrBanner);
    // Set before the start, so that the delegate is in place when the carousel asks for its
    // pictures.
    carousel->delegate = sharedAs<QJCirculateImageDelegate>();
    carousel->setStart(true);
    carousel->setAutoSroll(true);
    imgView->addSubview(carousel);
    tableViewDefault->reloadData();
}

// Gives the table its frame and the state button its look. A state other than 0, 1 or 2 leaves the
// button as it was.
void PrizeBrowseViewController::initViewsForState()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    // Keeps 64 points free above and 52 below: on a screen 667 high the table is 551 high.
    tableViewDefault->setFrame(CGRectMake(0, kPbBar, width, height - kPbBar - kPbBottom));
    if (stateType == 2) {
        btnState->setBackgroundImage(UIImage::imageNamed("grey blank"), UIControlStateNormal);
        btnState->setTitle("已结束", UIControlStateNormal);
    } else if (stateType == 1) {
        // A background image is drawn over the background colour, so it has to go for the red to
        // show.
        btnState->setBackgroundImage(nullptr, UIControlStateNormal);
        btnState->setBackgroundColor(nw::draws::hexColor("#ee0c00"));
        btnState->setTitle("进行中", UIControlStateNormal);
    } else if (stateType == 0) {
        btnState->setBackgroundImage(UIImage::imageNamed("blue blank"), UIControlStateNormal);
        btnState->setTitle("即将开始", UIControlStateNormal);
    }
}

// Adds 50 points to the measured height. A page 300 high gives a web view of 350, the strip at 350
// and a footer of 405.
void PrizeBrowseViewController::layoutFooter(CGFloat contentHeight)
{
    const CGFloat width = nw::draws::screenWidth();
    const CGFloat height = contentHeight + kPbWebExtra;
    CGRect frame = webView->frame();
    frame.size.height = height;
    webView->setFrame(frame);
    seeWinList->setFrame(CGRectMake(0, height, width, kPbStrip));
    footerView->setFrame(CGRectMake(0, 0, width, height + kPbStrip));
    // A table takes its footer's height when the footer is assigned, so after a resize the same
    // view is assigned again.
    tableViewDefault->setTableFooterView(footerView);
    tableViewDefault->reloadData();
}

// ---- UITableViewDataSource / UITableViewDelegate

long PrizeBrowseViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrTable.size()); }

std::shared_ptr<UITableViewCell> PrizeBrowseViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    return nw::recordCell<PrizeBrowseCell>(tableView, arrTable, indexPath);
}

std::optional<CGFloat> PrizeBrowseViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return nw::draws::scaledHeight(kPbRow);
}

// ---- UIWebViewDelegate

bool PrizeBrowseViewController::shouldStartLoadWithRequest(UIWebView& web, const NSURLRequest&, UIWebViewNavigationType)
{
    // Lets the load started by loadHTMLString through and refuses navigation that the page itself
    // starts, such as a tapped link.
    return !web.navigationStartedByPage();
}

void PrizeBrowseViewController::webViewDidFinishLoad(UIWebView& web)
{
    // The script's result is text, so it is converted to a number first. layoutFooter only changes
    // frames and does not load the page again, so this does not loop.
    const auto content = static_cast<float>(
        nw::doubleValue(web.stringByEvaluatingJavaScriptFromString("document.body.scrollHeight;")));
    layoutFooter(content);
}

// ---- QJCirculateImageDelegate

void PrizeBrowseViewController::circulateImageWith(const std::shared_ptr<UIImageView>& imageView,
                                                   const std::string& imageUrl, std::function<void()> finish)
{
    // The marker must not be asked for as an address. An empty one is passed in its place, with
    // "banner_default" as the picture's name.
    nw::showWebPicture(imageView, imageUrl == kPbNoPicture ? "" : imageUrl, "banner_default");
    // Called as soon as showWebPicture returns, and skipped when the carousel passes no callback.
    if (finish) finish();
}

void PrizeBrowseViewController::circulateImageDidClick(long)
{
    // The page index is ignored: whichever picture is tapped, the draw's one merchant opens.
    nw::draws::open(*this, {"MerShakeViewController", {{"merShakeID", merShakeID}}});
}

// ---- actions

void PrizeBrowseViewController::btnClickedOnPrizeBrowse()
{
    nw::draws::open(*this, {"WinListViewController", {{"prizeID", PrizeID}}});
}

void PrizeBrowseViewController::btnClickedForShake()
{
    // The button stays enabled in every state, so this check is what makes a press do nothing
    // unless the draw is running.
    if (stateType != 1) return;
    nw::draws::open(*this, nw::draws::olderShakeTarget(PrizeID, prizeGone));
}
