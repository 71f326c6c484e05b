/*
 * Builds the page of one report, fills it from two separate replies and holds the helpers for its
 * HTML body, bottom bar and count badge. viewDidLoad puts header, web view and table into one
 * scroll view, adds the bar and only then sends the requests, as the replies write straight into
 * those views. The replies may land in either order. The body's height is known only once the web
 * view has loaded, and that step moves the table and stretches the content. Building the HTML
 * stores the picture addresses in imgArr, where a later tap looks its link up.
 */
#include "community/reports/detail/hh_report_detail_vc.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "comments/models/record_text.hpp"
#include "community/reports/detail/baoliao_detail_fellow_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_class.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/article/article_replies.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr const char* kDetailLoading = "正在加载数据...";
constexpr const char* kDetailFailed = "数据请求失败";
constexpr const char* kDetailShared = "分享成功!";
constexpr const char* kDetailBadgeHex = "#E60006";
constexpr std::size_t kDetailBrowserLimit = 9;
constexpr CGFloat kDetailFellowTableStart = 130, kDetailBadgeMinimum = 16, kDetailSharePopScale = 1.2, kDetailShareDimming = 0.8;
constexpr double kDetailToastSeconds = 0.6;

bool detailIsLarge() { return nw::screenClass() == nw::ScreenClass::large; }

void detailFailedToast()
{
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, kDetailFailed, kDetailToastSeconds, nw::ToastPosition::center());
}

bool detailStartsWithHttp(const std::string& address)
{
    std::string head = address.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

namespace nw::reports {

std::string reportPageHTML(const std::string& details, CGFloat fontSize, std::vector<std::string>& pictures)
{
    TQHTML html(details);
    pictures = html.imageURLs();
    char font[96];
    std::snprintf(font, sizeof font, "<style type=\"text/css\">*{font-size:%0.0fpx; } </style>", fontSize);
    // The body tag comes after the content and still works: an HTML parser adds the attributes of
    // a late body tag to the body it has already opened, unless that body has them already.
    return std::string("<style type=\"text/css\">img{max-width:100%;height:auto;} </style>") + font + html.htmlString() +
           "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">";
}

std::string badgeText(std::int64_t count) { return count >= 1000 ? "999+" : std::to_string(count); }

// Places are counted from the right edge: at width 320 the comment button starts at 220, share at
// 270 and the badge at 240, over the comment button's right part. The badge's width is kept
// because showCommentBadge owns it, so the two can run in either order.
void arrangeDetailBar(TQReplyView& bar, CGFloat width)
{
    bar.commentButton->setFrame(CGRectMake(width - 100, 10, 32, 32));
    bar.shareButton->setFrame(CGRectMake(width - 50, 10, 32, 32));
    bar.markButton->setHidden(true);
    const CGRect badge = bar.markLabel->frame();
    bar.markLabel->setFrame(CGRectMake(width - 80, 5, badge.size.width, 16));
}

void setUpDetailBar(TQReplyView& bar, CGFloat width, std::function<void()> back, std::function<void()> comment,
                    std::function<void()> share)
{
    arrangeDetailBar(bar, width);
    auto wire = [](UIButton& button, const char* action, std::function<void()> run) {
        button.addTarget(
            nullptr, action, [run = std::move(run)](const std::shared_ptr<UIControl>&) { run(); },
            UIControlEventTouchUpInside);
    };
    wire(*bar.faceButton, "backLastViewController", std::move(back));
    wire(*bar.commentButton, "showComment", std::move(comment));
    wire(*bar.shareButton, "showShareView", std::move(share));
}

// The text is measured in the badge's own font and only the width changes, so the badge grows to
// the right from where arrangeDetailBar put it. A text 16 wide or less gives 16, one 20 wide gives
// 28. A count of 0 is shown as "0", not hidden.
void showCommentBadge(UILabel& badge, std::int64_t count, const UIColor& colour)
{
    const std::string text = badgeText(count);
    badge.setText(text);
    badge.setHidden(false);
    badge.setBackgroundColor(colour);
    const CGFloat width = nw::sizeWithFont(text, badge.font).width;
    CGRect frame = badge.frame();
    frame.size.width = width > kDetailBadgeMinimum ? width + 8 : kDetailBadgeMinimum;
    badge.setFrame(frame);
}

// Pictures are tested before the scheme because a picture's address is usually an http link too
// and would otherwise open as a web page. The match is on the exact string.
BodyLinkAction bodyLinkAction(const std::vector<std::string>& pictures, const std::string& address)
{
    std::optional<std::size_t> picture;
    // The loop runs on after a hit, so for an address that occurs twice the last place counts:
    // with a, b, a a tap on either a gives index 2.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] == address) picture = i;
    BodyLinkAction action;
    if (picture) {
        action.kind = BodyLinkAction::Kind::Browser;
        // With 12 pictures, index 3 gives the first nine starting at 3, and index 9 gives all 12
        // starting at 9. Both lists begin at picture 0, so the index fits either without shifting;
        // the minimum keeps the copy inside a list shorter than nine.
        if (*picture < kDetailBrowserLimit) {
            action.photos.assign(pictures.begin(), pictures.begin() + std::min(pictures.size(), kDetailBrowserLimit));
        } else {
            action.photos = pictures;
        }
        action.startIndex = *picture;
        return action;
    }
    if (detailStartsWithHttp(address)) action.kind = BodyLinkAction::Kind::WebPage;
    return action;
}

}  // namespace nw::reports

// The id of a jump wins over the list's record when both are set. With neither, the result is an
// empty string.
std::string HHReportDetailVC::reportId() const
{
    if (openedById()) return str;
    return sourceModel ? sourceModel->sourceid : std::string();
}

// ---- UIViewController

void HHReportDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, Hv = root->bounds().size.height;
    bgScrollView = UIView::make<UIScrollView>(CGRectMake(0, 0, root->bounds().size.width, Hv - kBarHeight));
    // The system's inset for a page without a bar: the content starts under the status strip.
    bgScrollView->setContentInset(UIEdgeInsetsMake(20, 0, 0, 0));
    bgScrollView->setContentOffset(CGPointMake(0, -20));
    root->addSubview(bgScrollView);
    makeHeader();

    // The height of 0.1 is a placeholder until webViewDidFinishLoad measures the body. The table
    // below takes its first position from this frame, so the web view has to be made first.
    htmlWebView = UIView::make<UIWebView>(CGRectMake(0, kHeaderHeight, root->bounds().size.width, 0.1));
    htmlWebView->setBackgroundColor(UIColor::cyanColor());
    htmlWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    bgScrollView->addSubview(htmlWebView);

    myTableView = UITableView::withStyle(
        CGRectMake(0, CGRectGetMaxY(htmlWebView->frame()) + 10, root->bounds().size.width, kDetailFellowTableStart),
        UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    bgScrollView->addSubview(myTableView);

    // Added to the root after the scroll view, so it stays in place and covers content that
    // scrolls up under the status strip.
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, W, 20));
    strip->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(strip);
    // The bar must exist before the requests go out, since setReplyViewCommentNumber uses
    // replyView without a check when the detail reply arrives.
    makeReplyView();
    loadDetail();
}

void HHReportDetailVC::makeHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kHeaderHeight));
    auto mark = UIView::make<UIImageView>(CGRectMake(0, 10, 6, 48));
    mark->setImage(UIImage::imageNamed("top_biaoqian"));
    header->addSubview(mark);
    titleLabel = UIView::make<UILabel>(CGRectMake(16, 10, W - 32, 48));
    titleLabel->numberOfLines = 0;
    titleLabel->font = UIFont::boldSystemFontOfSize(detailIsLarge() ? 21 : 20);
    header->addSubview(titleLabel);
    resourceLabel = UIView::make<UILabel>(CGRectMake(16, 61, W - 16, 15));
    resourceLabel->font = UIFont::systemFontOfSize(detailIsLarge() ? 15 : 14);
    resourceLabel->textColor = UIColor::grayColor();
    resourceLabel->textAlignment = NSTextAlignmentLeft;
    header->addSubview(resourceLabel);
    bgScrollView->addSubview(header);
    // A page opened from a list shows the record's title and time at once. One opened by id leaves
    // both labels empty until detailArrived fills them.
    if (!openedById() && sourceModel) {
        titleLabel->setText(sourceModel->title);
        resourceLabel->setText(sourceModel->addtime);
    }
}

void HHReportDetailVC::makeReplyView()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, Hv = view()->bounds().size.height;
    replyView = TQReplyView::make(CGRectMake(0, Hv - kBarHeight, W, kBarHeight), 0);
    // The page owns the bar and the bar owns these callbacks; strong references here would form a
    // cycle and keep the page alive after it is popped.
    std::weak_ptr<HHReportDetailVC> weak = sharedAs<HHReportDetailVC>();
    nw::reports::setUpDetailBar(*replyView, W, nw::weakCall(weak, &HHReportDetailVC::backLastViewController),
                                nw::weakCall(weak, &HHReportDetailVC::showComment),
                                nw::weakCall(weak, &HHReportDetailVC::showShareView));
    view()->addSubview(replyView);
    setReplyViewCommentNumber(Json());
}

void HHReportDetailVC::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // dataDic is not an object until a detail reply has been accepted, so the lookup is skipped
    // until then and the badge shows 0.
    if (replyView) setReplyViewCommentNumber(dataDic.is_object() ? dataDic.value("plnum", Json()) : Json());
}

// ---- loading

void HHReportDetailVC::loadDetail()
{
    TQTool::showHud(view(), kDetailLoading, true);
    Json parameters = {{"sourceid", reportId()}};
    const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    // The user id is sent only when the stored record is an object with a non-empty "userid";
    // otherwise the parameter is left out rather than sent empty.
    if (info.is_object() && !nw::comments::textOfValue(info, "userid").empty())
        parameters["userid"] = nw::comments::textOfValue(info, "userid");
    std::weak_ptr<HHReportDetailVC> weak = sharedAs<HHReportDetailVC>();
    TQHTTPRequest::post(parameters, "get.source.detial", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        // A page that is gone by the time the reply comes fails the lock, and the reply is
        // dropped. The same holds for the follow-ups.
        if (auto self = weak.lock()) self->detailArrived(reply, error.has_value());
    });
    TQHTTPRequest::post({{"sourceid", reportId()}}, "get.source.fellows", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (auto self = weak.lock()) self->fellowsArrived(reply, error.has_value());
    });
}

void HHReportDetailVC::detailArrived(const Json& reply, bool failed)
{
    // The loading sign goes before the checks, so a failed reply removes it too.
    TQTool::hideHud(view(), true);
    // The order of the tests matters: "data" is looked at only after checkData has accepted the
    // reply, and its first entry only when "data" is not empty.
    if (failed || !TQTool::checkData(reply) || reply["data"].empty() || !reply["data"][0].is_object()) {
        NSLog("report detail: no record");
        detailFailedToast();
        return;
    }
    dataDic = reply["data"][0];
    setReplyViewCommentNumber(dataDic.value("plnum", Json()));
    // A page opened from a list keeps the time its row showed; only a page opened by id takes
    // "addtime" from the reply.
    const std::string time =
        openedById() ? nw::comments::textOfValue(dataDic, "addtime") : (sourceModel ? sourceModel->addtime : "");
    resourceLabel->setText(nw::comments::textOfValue(dataDic, "provideWay") + "     " + time);
    if (openedById()) titleLabel->setText(nw::comments::textOfValue(dataDic, "title"));
    CGRect body = htmlWebView->frame();
    body.origin.y = kHeaderHeight + 20;
    htmlWebView->setFrame(body);
    htmlWebView->loadHTMLString(HTML(nw::comments::textOfValue(dataDic, "details")), std::nullopt);
    // A provisional height, as the body has not been laid out yet; webViewDidFinishLoad sets it
    // again from the table's bottom.
    updateContentHeight(CGRectGetMaxY(htmlWebView->frame()));
}

void HHReportDetailVC::fellowsArrived(const Json& reply, bool failed)
{
    if (failed || !TQTool::checkData(reply)) {
        NSLog("report detail: no follow-ups");
        detailFailedToast();
        return;
    }
    // Cleared only after the checks, so a failed reply leaves the array alone. Entries that are
    // not objects are skipped, and the height below is taken from the rows kept, not from the
    // reply's length.
    sourcrListArray.clear();
    for (const auto& record : reply["data"])
        if (record.is_object()) sourcrListArray.push_back(QJModel::modelOfDictionary<BaoLiaoDetailFellowModel>(record));
    CGRect table = myTableView->frame();
    // The table is made as tall as all its rows together, so the outer scroll view does the
    // scrolling. heightForRowAtIndexPath has to return the same constant, or rows would be cut off
    // or leave a gap; no rows give height 0.
    table.size.height = BaoLiaoDetailFellowCell::kHeight * static_cast<CGFloat>(sourcrListArray.size());
    myTableView->setFrame(table);
    myTableView->reloadData();
    updateContentHeight(CGRectGetMaxY(table));
}

// The content is never shorter than the visible part plus a margin. With 519 visible, a table
// bottom of 300 gives 529 and one of 710 gives 720.
void HHReportDetailVC::updateContentHeight(CGFloat bottom)
{
    const CGFloat visible = bgScrollView->frame().size.height;
    // An exact comparison tells the callers apart: the table's own bottom gets 10, any other value
    // 20. Callers that pass the table's bottom must therefore set its frame before calling.
    const CGFloat margin = bottom == CGRectGetMaxY(myTableView->frame()) ? 10 : 20;
    bgScrollView->setContentSize(CGSizeMake(0, std::max(bottom, visible) + margin));
}

void HHReportDetailVC::setReplyViewCommentNumber(const Json& count)
{
    nw::reports::showCommentBadge(*replyView->markLabel, count.is_null() ? 0 : nw::integerValue(&count),
                                  UIColor::colorWithHexString(kDetailBadgeHex));
}

// Besides returning the page, this replaces imgArr, so it must be run for the HTML that is
// actually loaded or taps would be matched against other pictures.
std::string HHReportDetailVC::HTML(const std::string& details)
{
    return nw::reports::reportPageHTML(details, detailIsLarge() ? 18 : 17, imgArr);
}

// ---- UIWebViewDelegate

bool HHReportDetailVC::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                  UIWebViewNavigationType navigationType)
{
    // Only taps are handled below. Other loads, including that of the HTML string itself, are
    // decided by refusesNavigationStartedByPage.
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "report detail");
    const auto action = nw::reports::bodyLinkAction(imgArr, request.URL().absoluteString());
    using Kind = nw::reports::BodyLinkAction::Kind;
    if (action.kind == Kind::Browser) {
        std::vector<nw::PhotoBrowserPhoto> photos;
        for (const auto& url : action.photos) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(url));
        auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
        browser->setCurrentPhotoIndex(action.startIndex);
        browser->showInKeyWindow();
    } else if (action.kind == Kind::WebPage) {
        auto page = nw::ScreenRegistry::make("KWAdViewController",
                                             {{"URL", request.URL().absoluteString()}, {"navigationPush", true}});
        if (auto navigation = navigationController(); page && navigation) navigation->pushViewController(page, true);
    } else {
        NSLog("report detail: link not followed: %s", request.URL().scheme().c_str());
    }
    // Every tap ends here, whatever was opened, so a link never replaces the report's text inside
    // this web view.
    return false;
}

void HHReportDetailVC::webViewDidFinishLoad(UIWebView& webView)
{
    if (&webView != htmlWebView.get()) return;
    CGRect body = htmlWebView->frame();
    // Body, table and content are set in this order because each builds on the one before. A body
    // at y 100 that measures 600 ends at 700, the table moves to 710, and the content reaches from
    // there to the table's end plus 10.
    body.size.height = htmlWebView->sizeThatFits(CGSizeMake(0, 0)).height;
    htmlWebView->setFrame(body);
    CGRect table = myTableView->frame();
    table.origin.y = CGRectGetMaxY(body) + 10;
    myTableView->setFrame(table);
    updateContentHeight(CGRectGetMaxY(table));
}

// ---- UITableViewDataSource

long HHReportDetailVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(sourcrListArray.size()); }

std::shared_ptr<UITableViewCell> HHReportDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto cell = BaoLiaoDetailFellowCell::cellWithTableView(tableView);
    // The rows are counted from the same array, so a change to it needs a reloadData, as in
    // fellowsArrived; at() throws on a row beyond the end instead of reading past it.
    cell->setBaoLiaoDetailModel(sourcrListArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> HHReportDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return BaoLiaoDetailFellowCell::kHeight;
}

void HHReportDetailVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// ---- XXSharePopDelagate

bool HHReportDetailVC::shareClose()
{
    closeShare();
    return true;
}

bool HHReportDetailVC::shareOver()
{
    closeShare();
    TQTool::showAlert(kDetailShared);
    return true;
}

// ---- actions

void HHReportDetailVC::showComment()
{
    // Both ways of opening are handed on, the id and, if there is one, the list's record. Before
    // the detail reply has arrived "dicData" is an empty object.
    Json arguments = {{"str", str}, {"dicData", dataDic.is_object() ? dataDic : Json::object()}};
    if (sourceModel) arguments["sourceModel"] = sourceModel->dictionary();
    auto page = nw::ScreenRegistry::make("HHReportCommentDetail", arguments);
    if (auto navigation = navigationController(); page && navigation) navigation->pushViewController(page, true);
}

void HHReportDetailVC::backLastViewController()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void HHReportDetailVC::showShareView()
{
    auto window = UIWindow::keyWindow();
    // sharePop doubles as the sign that the panel is open, so a second tap on share does nothing
    // until closeShare has cleared it.
    if (!window || sharePop) return;
    std::weak_ptr<HHReportDetailVC> weak = sharedAs<HHReportDetailVC>();
    auto backdrop = UIView::make<UIControl>(UIScreen::mainScreen()->bounds());
    backdrop->setBackgroundColor(UIColor::blackColor());
    backdrop->setAlpha(0);
    backdrop->addTarget(nullptr, "closeShare", nw::weakCall(weak, &HHReportDetailVC::closeShare),
                        UIControlEventTouchUpInside);
    bgView = backdrop;
    // The backdrop goes into the window before the panel, which keeps the panel on top; a tap that
    // lands on the backdrop closes both.
    window->addSubview(bgView);

    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = 2;
    const std::string text =
        openedById() ? nw::comments::textOfValue(dataDic, "details") : (sourceModel ? sourceModel->title : "");
    sharePop->shareTitle = text + "\n";
    // A report's "image" may list several pictures: the first one is shared.
    const std::string image =
        openedById() ? nw::comments::textOfValue(dataDic, "image") : (sourceModel ? sourceModel->image : "");
    // "a.jpg,b.jpg" gives "a.jpg". Without a comma find returns npos and the whole text is taken,
    // and an empty text stays empty.
    const std::string first = image.substr(0, image.find(','));
    if (!first.empty()) nw::news::loadSharePicture(sharePop, first);
    else if (!openedById()) sharePop->image = UIImage::imageNamed("icon_share");
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    window->addSubview(sharePop);
    XXSharePop::fadeIn(sharePop, bgView, kDetailSharePopScale, kDetailShareDimming);
}

// The views are handed over to the fade-out, and the resets make both members empty however
// fadeOut takes its arguments; showShareView needs sharePop empty to open the panel again.
void HHReportDetailVC::closeShare()
{
    XXSharePop::fadeOut(std::move(sharePop), std::move(bgView));
    sharePop.reset();
    bgView.reset();
}
