/*
 * Shows one article on a horizontal pager two screens wide, whose first page stacks a header, a
 * web body and a table of institutions. Setup sends the detail request; its reply becomes newsDic,
 * from which the header, body, share strip and, outside media mode, the institution list are
 * filled. The body's height is known only after the web view has loaded, so that callback sizes
 * it, creates the table on its first run and lets sizePage fit the scroll area. Network replies
 * and gesture handlers hold the screen weakly and do nothing once it is gone.
 */
#include "government/hall/top_detail_tab_view_controller.hpp"

#include <algorithm>
#include <cmath>

#include "api/models/qj_response.hpp"
#include "api/news/dovuza_data.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/hall_look.hpp"
#include "news/article/article_replies.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

using namespace nw::government;

constexpr const char* kNewsDetailNoTitle = "暂无标题";
constexpr const char* kNewsDetailLoading = "加载中";
constexpr const char* kNewsDetailFontSetting = "font_type";
constexpr const char* kNewsDetailRowId = "cellId";
constexpr const char* kNewsDetailCommentRow = "cellId1";
constexpr CGFloat kNewsDetailBar = 64, kNewsDetailReplyBar = 49, kNewsDetailHead = 64;
// Rows extra is the table height beyond its rows: the 200-point footer plus 20 points of slack.
constexpr CGFloat kNewsDetailStripTop = 40, kNewsDetailFooter = 200, kNewsDetailRowsExtra = 220;
// The pinch limits equal the smallest and largest sizes that have a stored word, so a pinch cannot
// reach a size the setting is unable to record.
constexpr double kNewsDetailSmallest = 14, kNewsDetailLargest = 20;

}  // namespace

// ---- rules

std::string TopDetailTabViewController::changeFormatWithString(const std::string& releasetime)
{
    // Drops the last three characters and turns dashes into slashes: "2020-01-02 10:20:30" becomes
    // "2020/01/02 10:20". The cut is by position, so a value without seconds loses three other
    // characters. Anything shorter than three characters gives an empty string.
    const std::size_t length = nw::length(releasetime);
    std::string cut = length >= 3 ? nw::substringToIndex(releasetime, length - 3) : std::string();
    std::replace(cut.begin(), cut.end(), '-', '/');
    return cut;
}

// Turns the stored word into a point size. An unset or unknown word falls through to a default
// that depends on the phone's size.
double TopDetailTabViewController::fontSizeFor(const std::string& fontType)
{
    if (fontType == "超大") return 20;
    if (fontType == "大") return 18;
    if (fontType == "中") return 16;
    if (fontType == "小") return 14;
    return nw::isLargePhoneScreen() ? 18 : 16;
}

// Counts whole steps of 0.2 in the pinch scale, adds 3 points for each, clamps to 14..20 and snaps
// to a size that has a word. From 16, a scale of 1.1 is no full step and stays 16; 1.2 gives 19,
// which snaps to 18; 0.8 gives 13, which clamps to 14.
double TopDetailTabViewController::pinchedSize(double start, double scale)
{
    // A scale of exactly 1.2 is one whole step, though (1.2 - 1) / 0.2 falls a hair short in binary.
    const double fifths = (scale - 1) / 0.2;
    // trunc rounds toward zero, so the tiny nudge must point away from zero: up for a growing
    // pinch, down for a shrinking one.
    double size = start + 3 * std::trunc(fifths + (fifths < 0 ? -1e-9 : 1e-9));
    size = std::clamp(size, kNewsDetailSmallest, kNewsDetailLargest);
    // Steps of 3 land between the sizes in use: 15 and 16 become 16, while 17, 18 and 19 become
    // 18. 14 and 20 pass through unchanged.
    if (size >= 15 && size < 17) return 16;
    if (size >= 17 && size < 20) return 18;
    return size;
}

// The inverse of fontSizeFor for 14, 16, 18 and 20; keep the two in step, or a saved pinch comes
// back as another size.
std::string TopDetailTabViewController::fontWordFor(double size)
{
    if (size >= 20) return "超大";
    if (size >= 18) return "大";
    if (size >= 16) return "中";
    return "小";
}

// ---- building

void TopDetailTabViewController::initViews()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    view()->setBackgroundColor(UIColor::whiteColor());
    if (labelTitle) labelTitle->setText("");
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();

    // The pager fills what is left between the top bar and the reply bar.
    const CGFloat pagerHeight = height - kNewsDetailBar - kNewsDetailReplyBar;
    pagerView = UIView::make<UIScrollView>(CGRect{0, kNewsDetailBar, width, pagerHeight});
    pagerView->pagingEnabled = true;
    pagerView->showsHorizontalScrollIndicator = false;
    pagerView->showsVerticalScrollIndicator = false;
    // Twice the screen width gives two pages; leftBarClicked relies on the article being the one
    // at offset zero.
    pagerView->setContentSize(CGSize{2 * width, pagerHeight});
    view()->addSubview(pagerView);

    articleView = UIView::make<UIScrollView>(CGRect{0, 0, width, pagerHeight});
    // A provisional height, replaced by sizePage once the body has been measured.
    articleView->setContentSize(CGSize{width, 5000});
    pagerView->addSubview(articleView);

    headView = UIView::make<UIView>(CGRect{0, 0, width, kNewsDetailHead});
    markView = UIView::make<UIView>(CGRect{10, 12, 8, 18});
    markView->setBackgroundColor(UIColor::colorWithHexString("#E60006"));
    headView->addSubview(markView);
    titleLab = UIView::make<UILabel>(CGRect{28, 10, width - 38, 20});
    titleLab->font = UIFont::boldSystemFontOfSize(20);
    titleLab->numberOfLines = 0;
    titleLab->setText(kNewsDetailNoTitle);
    headView->addSubview(titleLab);
    const UIFont sourceFont = UIFont::systemFontOfSize(plusSize(12, 14));
    // The height is that of a single character in this font, which reserves one line.
    // reloadHeadView later moves the label below the real title.
    sourceLab = UIView::make<UILabel>(
        CGRect{28, CGRectGetMaxY(titleLab->frame()) + 5, width - 20, Unit::heightWithString("一", sourceFont, width)});
    sourceLab->font = sourceFont;
    sourceLab->textColor = UIColor::colorWithHexString("#8C8C8C");
    sourceLab->setText(kNewsDetailNoTitle);
    headView->addSubview(sourceLab);
    articleView->addSubview(headView);

    webView = UIView::make<UIWebView>(CGRect{0, CGRectGetMaxY(headView->frame()), width, 100});
    webView->scrollView()->bounces = false;
    // The body is the server's HTML: its own scripts do not run.
    webView->pageScriptsEnabled = false;
    webView->setDelegate(sharedAs<TopDetailTabViewController>());
    articleView->addSubview(webView);

    // Both the start and the changes of a pinch are passed on; the flag tells changeFontSize when
    // to record the size that the scale applies to.
    articleView->addGestureRecognizer(
        UIGestureRecognizer::make<UIPinchGestureRecognizer>([weak](const auto& recognizer) {
            auto self = weak.lock();
            auto pinch = std::dynamic_pointer_cast<UIPinchGestureRecognizer>(recognizer);
            if (!self || !pinch) return;
            const auto state = pinch->state();
            if (state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged)
                self->changeFontSize(state == UIGestureRecognizerStateBegan, pinch->scale);
        }));

    // Starts hidden and fully transparent, and covers the whole screen. A tap on it closes an open
    // share panel and also dismisses the keyboard.
    coverView = UIView::make<UIView>(CGRect{0, 0, width, height});
    coverView->setBackgroundColor(UIColor::blackColor());
    coverView->setAlpha(0);
    coverView->setHidden(true);
    coverView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (self->sharePop.lock()) self->closeShare();
        self->view()->endEditing(true);
    }));
    view()->addSubview(coverView);
    initComments();
    // initComments runs after the cover was added, so the cover is raised again to stay above
    // whatever that call put on the screen.
    view()->bringSubviewToFront(coverView);

    refershDada();
    // Stays up until webViewDidFinishLoad hides it.
    TQTool::showHud(view(), kNewsDetailLoading, true);
}

void TopDetailTabViewController::viewWillAppear(bool animated)
{
    BaseNavViewController::viewWillAppear(animated);
    // Read on each appearance, so a text size changed on another screen takes effect when the user
    // comes back.
    fontSize = fontSizeFor(NSUserDefaults::standardUserDefaults().stringForKey(kNewsDetailFontSetting));
    loadWebView();
}

// ---- the detail

void TopDetailTabViewController::refershDada()
{
    // The mode only selects the endpoint; both replies are handled by the same code and must carry
    // the article as the first element of data.
    const std::string call = mediaMode() ? "get.media.infodetail" : "get.institutions.infodetail";
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    // The first comment page goes out right behind the detail.
    const std::string infoid = textOf(dataDic, "infoid");
    TQHTTPRequest::post({{"infoid", infoid}}, call, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The empty check is needed besides isGoodList because the next line
                            // takes element 0.
                            if (!isGoodList(reply, error) || reply["data"].empty()) return failedToast(self->view());
                            self->newsDic = reply["data"][0];
                            // The list is looked up by institution name, which is taken from the
                            // detail record, so this request has to wait for that reply.
                            if (!self->mediaMode()) self->getInstutionsList(textOf(*self->newsDic, "institutionname"));
                            // The strip exists only after the first web load. If the detail comes
                            // later than that, it is filled here; otherwise webViewDidFinishLoad
                            // does it.
                            if (self->shareStrip) self->shareData();
                            self->reloadHeadView();
                            self->loadWebView();
                        });
    getInstutionComment(false);
}

// Lays the header out from top to bottom: the title's measured height places the source line, that
// sets the header's height, and that places the web body. The table is not moved here; it follows
// when the body finishes loading and sizePage runs.
void TopDetailTabViewController::reloadHeadView()
{
    if (!newsDic) return;
    const CGFloat width = screenWidth();
    if (replyView) {
        replyView->markLabel->setHidden(false);
        CGRect badge = replyView->markLabel->frame();
        badge.size.width = 35;
        replyView->markLabel->setFrame(badge);
        replyView->markLabel->setText(badgeFor(textOf(*newsDic, "commentNum")));
    }
    titleLab->setText(textOf(*newsDic, "title"));
    CGRect title = titleLab->frame();
    title.size.height = Unit::heightWithString(titleLab->text(), titleLab->font, title.size.width);
    titleLab->setFrame(title);
    sourceLab->setText(textOf(*newsDic, "institutionname") + "   " +
                       changeFormatWithString(textOf(*newsDic, "releasetime")));
    CGRect source = sourceLab->frame();
    source.origin.y = CGRectGetMaxY(title) + 5;
    sourceLab->setFrame(source);
    headView->setFrame(CGRect{0, 0, width, CGRectGetMaxY(source) + 10});
    CGRect body = webView->frame();
    body.origin.y = CGRectGetMaxY(headView->frame());
    webView->setFrame(body);
}

// Called on appearance, on the detail reply and after a font change. Before the detail has arrived
// it loads an empty body, and before the web view exists it does nothing.
void TopDetailTabViewController::loadWebView()
{
    if (!webView) return;
    const std::string body = newsDic ? textOf(*newsDic, "description") : std::string();
    const TQHTML html(body);
    // A body without images leaves the earlier list in place.
    if (!html.imageURLs().empty()) imgArr = html.imageURLs();
    webView->dataDetectorTypes = UIDataDetectorTypeNone;
    webView->loadHTMLString(nw::news::legacyarticle::bodyDocument(html.htmlString(), fontSize), std::nullopt);
}

// Runs after every load, so it also handles reloads after a pinch: the body is measured again each
// time, while the table and share strip are created just once.
void TopDetailTabViewController::webViewDidFinishLoad(UIWebView& page)
{
    if (&page != webView.get()) return;
    TQTool::hideHud(view(), true);
    // The value is discarded; asking for offsetHeight makes the page complete its layout, so the
    // measurement below sees the final height.
    webView->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;");
    CGRect body = webView->frame();
    body.size.height = webView->sizeThatFits(CGSize{0, 0}).height;
    webView->setFrame(body);
    if (!rowsTable) {
        const CGFloat width = screenWidth();
        // The height of 300 is a placeholder that sizePage overwrites at the end of this method.
        rowsTable = UITableView::withStyle(CGRect{0, 0, width, 300}, UITableViewStylePlain);
        rowsTable->bounces = false;
        rowsTable->separatorStyle = UITableViewCellSeparatorStyleNone;
        rowsTable->setDataSource(sharedAs<TopDetailTabViewController>());
        rowsTable->setDelegate(sharedAs<TopDetailTabViewController>());
        auto footer = UIView::make<UIView>(CGRect{0, 0, width, kNewsDetailFooter});
        shareStrip = TQHeadShareView::make(CGRect{0, kNewsDetailStripTop, width, TQHeadShareView::kHeight}, "");
        shareStrip->delegate = sharedAs<TopDetailTabViewController>();
        footer->addSubview(shareStrip);
        rowsTable->setTableFooterView(footer);
        articleView->addSubview(rowsTable);
        // Covers the case where the detail arrived before the strip existed.
        if (newsDic) shareData();
    }
    sizePage();
}

// Places the table 10 points below the body and makes it tall enough for its rows and footer, so
// the outer article view does the scrolling. With three rows of 80 the height is 3 * 80 + 220 =
// 460. Call it whenever the body height or the row count changes; until the table exists it does
// nothing.
void TopDetailTabViewController::sizePage()
{
    if (!rowsTable) return;
    const CGFloat width = screenWidth();
    const CGFloat rows = static_cast<CGFloat>(listArray.size());
    CGRect table = rowsTable->frame();
    table.origin.y = CGRectGetMaxY(webView->frame()) + 10;
    table.size.height = rows * plusSize(80, 100) + kNewsDetailRowsExtra;
    rowsTable->setFrame(table);
    const CGFloat bottom = CGRectGetMaxY(table);
    // Content shorter than the visible area still gets a height just above the screen's, so the
    // article can be scrolled.
    articleView->setContentSize(
        CGSize{width, bottom >= articleView->bounds().size.height ? bottom + 10 : screenHeight() + 10});
}

void TopDetailTabViewController::changeFontSize(bool began, double scale)
{
    // The scale is measured from the start of the gesture, so it must be applied to the size at
    // that moment. Using the current size would apply the same steps again on each update.
    if (began) pinchStartSize = fontSize;
    const double size = pinchedSize(pinchStartSize, scale);
    // Most updates of a pinch stay within one step; returning here avoids saving and reloading the
    // page for them.
    if (size == fontSize) return;
    fontSize = size;
    NSUserDefaults::standardUserDefaults().setObject(fontWordFor(size), kNewsDetailFontSetting);
    loadWebView();
    CGRect body = webView->frame();
    // Collapses the body so the old height does not linger; webViewDidFinishLoad measures the new
    // one.
    body.size.height = 20;
    webView->setFrame(body);
    articleView->setContentSize(CGSize{screenWidth(), screenHeight() + 10});
}

// Intercepts clicked links whose address equals one of the article's image addresses and opens the
// photo browser on that image. Returning false keeps the web view on the article. If an address
// occurs twice, the first position is used. Other links and the initial load go ahead.
bool TopDetailTabViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                                            UIWebViewNavigationType navigationType)
{
    if (navigationType != UIWebViewNavigationTypeLinkClicked) return true;
    const std::string address = request.URL().absoluteString();
    for (std::size_t i = 0; i < imgArr.size(); ++i) {
        if (imgArr[i] != address) continue;
        std::vector<nw::PhotoBrowserPhoto> photos;
        for (const auto& url : imgArr) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(url));
        auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
        browser->setCurrentPhotoIndex(i);
        browser->showInKeyWindow();
        return false;
    }
    return true;
}

// ---- institution rows

CGFloat TopDetailTabViewController::rowHeight() const { return institutionRowHeight(); }

// Replaces the whole list on success and keeps the old one on failure. It is also the refresh
// after a subscription change. If the reply beats the first web load there is no table yet, so the
// rows are only stored and show up when it is created.
void TopDetailTabViewController::getInstutionsList(const std::string& name)
{
    const std::string side = nw::format("%0.0f", static_cast<double>(scaledH(100)));
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    TQHTTPRequest::post({{"name", name}, {"userid", memberIdOrEmpty()}, {"picheight", side}, {"picwidth", side}},
                        "get.institutions.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            self->listArray = reply["data"];
                            if (self->rowsTable) self->rowsTable->reloadData();
                            self->sizePage();
                        });
}

// This screen is data source for two tables: myTableView shows comments, and any other table is
// treated as the institution list.
long TopDetailTabViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>((&tableView == myTableView.get() ? commentArray : listArray).size());
}

std::shared_ptr<UITableViewCell> TopDetailTabViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath)
{
    if (&tableView == myTableView.get()) {
        auto comment = tableView.dequeueOrMakeCell<TQCommentCell>(kNewsDetailCommentRow);
        comment->delegate = sharedAs<TopDetailTabViewController>();
        comment->cellFrame(recordAt(commentArray, indexPath.row));
        // A reused cell may still show the nested content of its previous comment, so that is
        // reloaded after the new record is set.
        if (comment->tabView) comment->tabView->reloadData();
        return comment;
    }
    auto cell = tableView.dequeueOrMakeCell<DingyueCell>(kNewsDetailRowId);
    cell->delegate = sharedAs<TopDetailTabViewController>();
    cell->refershCell(recordAt(listArray, indexPath.row), false);
    return cell;
}

// Comment heights depend on the record's content, whereas institution rows share one height.
std::optional<CGFloat> TopDetailTabViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    if (&tableView == myTableView.get())
        return TQCommentCell::commentCellHeightAtIndexPath(recordAt(commentArray, indexPath.row)) +
               TQCommentCell::kRowExtra;
    return rowHeight();
}

void TopDetailTabViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (&tableView == myTableView.get()) return;
    tableView.deselectRowAtIndexPath(indexPath, true);
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    nw::ScreenBlocks::Blocks blocks;
    // Handed to the channel screen so that it can have this list fetched again; the weak pointer
    // keeps that screen from extending this one's life.
    blocks["block"] = [weak](const Json&) {
        auto self = weak.lock();
        if (self && self->newsDic) self->getInstutionsList(textOf(*self->newsDic, "institutionname"));
    };
    open(nw::ScreenBlocks::make("DetailChannelViewController", {{"dataDic", recordAt(listArray, indexPath.row)}},
                                blocks));
}

// A guest is sent to log in first, and refershDada then reloads the article and its list for the
// member. The tapped subscription is not carried out after login; the user has to tap again.
void TopDetailTabViewController::subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake)
{
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    if (!TQUser::isLogin()) {
        open(nw::LoginScreen::make(
            nw::LoginContinuation{nw::weakCall(weak, &TopDetailTabViewController::refershDada), {}}));
        return;
    }
    // The row is looked up at tap time because cells are reused. A cell no longer in the table
    // yields no row, and the tap is ignored.
    auto found = cell && rowsTable ? rowsTable->indexPathForCell(cell) : std::nullopt;
    if (!found) return;
    sendMemberOrder(recordAt(listArray, found->row), isTake, view(), [weak] {
        auto self = weak.lock();
        if (self && self->newsDic) self->getInstutionsList(textOf(*self->newsDic, "institutionname"));
    });
}

// ---- sharing

void TopDetailTabViewController::btnRightClicked()
{
    // Needs a loaded article, and a panel that is still tracked blocks a second one.
    if (!newsDic || sharePop.lock()) return;
    const CGFloat width = screenWidth(), height = screenHeight();
    auto pop =
        UIView::make<XXSharePop>(CGRect{12, (height - XXSharePop::kHeight) / 2, width - 24, XXSharePop::kHeight});
    pop->mediaType = 2;
    pop->shareTitle = textOf(*newsDic, "title");
    pop->shareString = textOf(*newsDic, "institutionname");
    pop->url = textOf(*newsDic, "shareurl");
    pop->delegate = sharedAs<TopDetailTabViewController>();
    const std::string picture = textOf(*newsDic, "indeximg");
    if (!picture.empty()) nw::news::loadSharePicture(pop, picture);
    if (!coverView->superview()) view()->addSubview(coverView);
    coverView->setHidden(false);
    // The order matters: the cover goes above the page first, then the panel is added above the
    // cover so it stays usable.
    view()->bringSubviewToFront(coverView);
    view()->addSubview(pop);
    sharePop = pop;
    XXSharePop::fadeIn(pop, coverView, 1.2, 0.3);
}

void TopDetailTabViewController::closeShare()
{
    XXSharePop::fadeOut(sharePop.lock(), coverView);
    // Forgetting the panel at once lets btnRightClicked open a new one without waiting for the old
    // one to be released.
    sharePop.reset();
}

bool TopDetailTabViewController::shareClose()
{
    closeShare();
    return true;
}

// Reports the share to the server and closes the panel when the reply comes, whether or not it
// succeeded. The gift is shown only if the first returned record is a QJResponse.
bool TopDetailTabViewController::shareOver()
{
    if (!newsDic) return true;
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    DOVuzaData::userShareWithCollectId(nw::integerValue(nw::objectForKey(*newsDic, "infoid")), 1,
                                       textOf(*newsDic, "title"), textOf(*newsDic, "indeximg"),
                                       [weak](std::optional<DOVuzaData::Records> records) {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           self->closeShare();
                                           if (!records || records->empty()) return;
                                           auto first = std::dynamic_pointer_cast<QJResponse>(records->front());
                                           if (first) self->showGlod(first->gift);
                                       });
    return true;
}

void TopDetailTabViewController::showGlod(const std::string& gift) { nw::news::showGold(gift); }

// Needs both the strip and the article, which arrive in either order, so both places that supply
// one of them call this.
void TopDetailTabViewController::shareData()
{
    if (!shareStrip || !newsDic) return;
    shareStrip->shareString = textOf(*newsDic, "title") + nw::share::siteSuffix();
    shareStrip->URL = textOf(*newsDic, "shareurl");
    shareStrip->image = UIImage::imageNamed("icon_share");
    Json report = {{"ShareCollectType", 1},
                   {"connectid", nw::integerValue(nw::objectForKey(*newsDic, "infoid"))},
                   {"connectname", textOf(*newsDic, "title")},
                   {"breviaryimges", textOf(*newsDic, "indeximg")},
                   {"connecttype", 1},
                   {"othertype", 1}};
    // For a guest the userid key is left out altogether instead of being sent empty.
    if (const std::string member = memberIdOrEmpty(); !member.empty()) report["userid"] = member;
    shareStrip->dicShareGold = report;
}

void TopDetailTabViewController::touchClicked() { btnRightClicked(); }

// Shows the reward text stored on the strip; with no text, or an empty one, no alert appears.
void TopDetailTabViewController::ShowGoldAlertViewHeadShareView()
{
    if (!shareStrip || !shareStrip->strGoldShare || shareStrip->strGoldShare->empty()) return;
    GoldViewAlert::showInfo(*shareStrip->strGoldShare, UIColor::blackColor(), view(), 0.4);
}

// ---- navigation

void TopDetailTabViewController::leftBarClicked()
{
    // On the second page, back first scrolls to the article; pressed again at offset zero, it
    // leaves the screen.
    if (pagerView && pagerView->contentOffset().x != 0) {
        pagerView->setContentOffset(CGPoint{0, 0}, true);
        return;
    }
    BaseNavViewController::leftBarClicked();
}

void TopDetailTabViewController::open(const std::shared_ptr<UIViewController>& screen)
{
    nw::government::pushHidingTabBar(*this, screen);
}

namespace nw::government {

// Makes the screen available by class name and copies the caller's arguments into it. A dataDic
// that is missing or not an object is ignored; its infoid is what refershDada sends to fetch the
// article.
void registerNewsDetail()
{
    registerPushedScreen<TopDetailTabViewController>(
        TopDetailTabViewController::kClassName, [](auto& page, const Json& arguments) {
            if (const Json* record = nw::objectForKey(arguments, "dataDic"); record && record->is_object())
                page.dataDic = *record;
            page.detailType = nw::integerValue(nw::objectForKey(arguments, "detailType"));
        });
}

}  // namespace nw::government
