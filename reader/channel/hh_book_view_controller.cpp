/*
 * Shows a book site as three web pages side by side in a scroll view, between a title bar and a
 * two-item bottom bar. A bar tap goes through selectItem to ClickIndex, which moves the scroll
 * view and loads that page's address. The web delegate calls then keep the title, the share data
 * and currentURL in step with what loads, divert book links to a download or the reader, and give
 * each loaded page functions it can call. The three web views share these fields, so the latest
 * load sets them. Login and payment leave the screen, and viewWillAppear picks up their outcome on
 * return.
 */
#include "reader/channel/hh_book_view_controller.hpp"

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/categories/date_categories.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/text.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/channel/book_opening.hpp"
#include "reader/channel/reading_channel.hpp"
#include "reader/channel/reading_channel_view_controller.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"

namespace {

// Page n carries tag 1000 + n, so pageWebView can find it by number: pages 0, 1 and 2 are 1000,
// 1001 and 1002.
constexpr long kFirstWebTag = 1000;
// User-defaults key read as a number in viewWillAppear: 1 reloads currentURL, 2 loads failedUrl,
// anything else asks for no reload.
constexpr const char* kRefreshRead = "refreshRead";
constexpr const char* kStartTitle = "悦读";
constexpr const char* kLeafturn = "Leafturn";
constexpr const char* kMine = "我的";
constexpr const char* kDownloadFailed = "网络不给力呀";
constexpr double kTipToast = 1.0;
const UIColor kHairline = UIColor::colorWithRGB(0xa9a9a9);

// One bottom bar entry. `index` is both the selection value and the web page number passed to
// ClickIndex, so it must stay within 0 to 2. The tags let selectItem find the button and label
// again without keeping pointers to them.
struct BarItem {
    const char* label;
    const char* image;
    const char* selectedImage;
    long areaTag, buttonTag, labelTag, index;
};
// The items lead to pages 1 and 2; page 0 has no entry here.
constexpr BarItem kBarItems[] = {{"Leafturn", "icon_02", "icon_02_h", 31, 11, 21, 1},
                                 {"我的", "icon_03", "icon_03_h", 32, 12, 22, 2}};

}  // namespace

// ---- UIViewController

void HHBookViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // One parser serves every book opened from this screen; presentBook hands it to each reader.
    epubParser = std::make_shared<EPUBParser>();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    makeTopBar();
    myScrollView = UIView::make<UIScrollView>(
        CGRectMake(0, kTopHeight, screen.size.width, screen.size.height - kTopHeight - kBottomHeight));
    myScrollView->pagingEnabled = true;
    myScrollView->showsHorizontalScrollIndicator = false;
    // With user scrolling off, the page changes through setContentOffset in code, so a swipe
    // cannot leave the bar's selection behind.
    myScrollView->setScrollEnabled(false);
    myScrollView->setContentSize(CGSizeMake(screen.size.width * 3, myScrollView->frame().size.height));
    view()->addSubview(myScrollView);
    // Runs before the web views exist, which is why the first selection made inside it must not
    // load anything.
    makeBottomBar();
    // Position and tag both come from `page`, so the number visiblePage works out from the offset
    // can be handed straight to pageWebView.
    for (long page = 0; page < 3; ++page) {
        auto web = UIView::make<UIWebView>(
            CGRectMake(screen.size.width * page, 0, screen.size.width, myScrollView->frame().size.height));
        web->tag = kFirstWebTag + page;
        web->setDelegate(self<HHBookViewController>());
        myScrollView->addSubview(web);
    }
    // Page 1 is the one loaded at the start; the other two stay blank until ClickIndex picks them.
    loadInto(*pageWebView(1), nw::reader::channelPageAddress(strUrl, nw::reader::ChannelPage::Leafturn,
                                                              nw::reader::channelToken(), true));
    // Stands until the first load finishes, when webViewDidFinishLoad puts the page's own title in
    // its place.
    titleLab->setText(kStartTitle);
    // One screen width along is page 1, matching the item makeBottomBar has already marked as
    // selected.
    myScrollView->setContentOffset(CGPointMake(screen.size.width, 0));
}

void HHBookViewController::makeTopBar()
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    topBarV = UIView::make<UIView>(CGRectMake(0, 0, width, kTopHeight));
    topBarV->setBackgroundColor(UIColor::whiteColor());
    // The buttons belong to this controller, so their actions hold it weakly; a strong pointer
    // would form a cycle and keep the screen alive.
    std::weak_ptr<HHBookViewController> weak = self<HHBookViewController>();
    leftBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    leftBtn->setFrame(CGRectMake(5, 22, 40, 40));
    leftBtn->setImage(UIImage::imageNamed("back"), UIControlStateNormal);
    leftBtn->setImage(UIImage::imageNamed("back"), UIControlStateHighlighted);
    leftBtn->addTarget(shared_from_this(), "back", nw::weakCall(weak, &HHBookViewController::back),
                       UIControlEventTouchUpInside);
    titleLab = UIView::make<UILabel>(CGRectMake(60, 30, width - 120, 24));
    titleLab->textAlignment = NSTextAlignmentCenter;
    titleLab->font = UIFont::systemFontOfSize(20);
    rightBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    rightBtn->setFrame(CGRectMake(width - 50, 22, 40, 40));
    rightBtn->setImage(UIImage::imageNamed("share"), UIControlStateNormal);
    rightBtn->setImage(UIImage::imageNamed("share"), UIControlStateHighlighted);
    // Hidden until webViewDidFinishLoad meets one of the two detail page titles.
    rightBtn->setHidden(true);
    rightBtn->addTarget(shared_from_this(), "share", nw::weakCall(weak, &HHBookViewController::share),
                        UIControlEventTouchUpInside);
    auto line = UIView::make<UIView>(CGRectMake(0, kTopHeight - 1, width, 1));
    line->setBackgroundColor(UIColor::lightGrayColor());
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>>{leftBtn, titleLab, rightBtn, line})
        topBarV->addSubview(part);
    view()->addSubview(topBarV);
}

void HHBookViewController::makeBottomBar()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat half = screen.size.width / 2;
    bottomBar = UIView::make<UIView>(CGRectMake(0, screen.size.height - kBottomHeight, screen.size.width, kBottomHeight));
    bottomBar->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<HHBookViewController> weak = self<HHBookViewController>();
    for (std::size_t i = 0; i < std::size(kBarItems); ++i) {
        const auto& item = kBarItems[i];
        auto area = UIView::make<UIControl>(CGRectMake(half * static_cast<CGFloat>(i), 0, half, kBottomHeight));
        area->tag = item.areaTag;
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, 3, half, 31));
        button->setImage(UIImage::imageNamed(item.image), UIControlStateNormal);
        button->setImage(UIImage::imageNamed(item.selectedImage), UIControlStateSelected);
        button->tag = item.buttonTag;
        auto label = UIView::make<UILabel>(CGRectMake(0, 37, half, 18));
        label->setText(item.label);
        label->textAlignment = NSTextAlignmentCenter;
        label->font = UIFont::systemFontOfSize(16);
        label->textColor = UIColor::lightGrayColor();
        label->tag = item.labelTag;
        const long index = item.index;
        // The button covers the upper part of its area, from 3 to 34 points, and the label lies
        // below it. Both controls get the action so that a tap on either part selects the item;
        // should both fire, the second call finds the index already selected and returns.
        for (const std::shared_ptr<UIControl>& control : {std::static_pointer_cast<UIControl>(area),
                                                          std::static_pointer_cast<UIControl>(button)})
            control->addTarget(shared_from_this(), "tap",
                               nw::weakCall(weak, &HHBookViewController::selectItem, index, true),
                               UIControlEventTouchUpInside);
        area->addSubview(button);
        area->addSubview(label);
        bottomBar->addSubview(area);
    }
    auto hairline = UIView::make<UIView>(CGRectMake(0, 0, screen.size.width, 0.5));
    hairline->setBackgroundColor(kHairline);
    bottomBar->addSubview(hairline);
    view()->addSubview(bottomBar);
    // No item has index 0, so the selectItem call that follows gets past its early return and
    // colours item 1. It passes false for `notify` because ClickIndex would dereference a web view
    // that has not been made yet.
    selected_ = 0;
    selectItem(1, false);
}

// Marks one item and unmarks the other, then loads its page if `notify` is set. Tapping the item
// already selected does nothing, so it does not reload the page.
void HHBookViewController::selectItem(long index, bool notify)
{
    if (index == selected_) return;
    for (const auto& item : kBarItems) {
        const bool on = item.index == index;
        if (auto button = std::dynamic_pointer_cast<UIButton>(bottomBar->viewWithTag(item.buttonTag))) button->setSelected(on);
        if (auto label = std::dynamic_pointer_cast<UILabel>(bottomBar->viewWithTag(item.labelTag)))
            label->textColor = on ? UIColor::redColor() : UIColor::lightGrayColor();
    }
    // Stored before ClickIndex runs, so the selection is already settled when that call pushes the
    // login screen.
    selected_ = index;
    if (notify) ClickIndex(index);
}

// Handles the return from a screen pushed over this one. A pending refresh request comes first and
// ends the call; otherwise page 2, which needs a login, is either loaded or left for page 1.
void HHBookViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // visiblePage reads the scroll view unchecked, so nothing below may run before viewDidLoad has
    // made it.
    if (!myScrollView) return;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const auto refresh = defaults.integerForKey(kRefreshRead);
    auto shown = pageWebView(visiblePage());
    if (refresh == 1 || refresh == 2) {
        // rewardpay can set both addresses beforehand. One that is still empty leaves the shown
        // page as it is, because loadInto ignores it.
        if (shown) loadInto(*shown, refresh == 2 ? failedUrl : currentURL);
        // False reads back as 0, so one request causes one reload and not another at each later
        // appearance.
        defaults.setBool(false, kRefreshRead);
        return;
    }
    // Example: a tap on item 2 without a login scrolls to page 2 and pushes the login screen.
    // Coming back logged in loads page 2; coming back without a login selects item 1 again, which
    // scrolls to and loads page 1.
    if (visiblePage() != 2) return;
    if (TQUser::isLogin())
        ClickIndex(2);
    else
        selectItem(1, true);
}

// ---- pages

std::shared_ptr<UIWebView> HHBookViewController::pageWebView(long page) const
{
    // Null before viewDidLoad and for a number outside 0 to 2, so callers that cannot rule these
    // out must check.
    return myScrollView ? std::dynamic_pointer_cast<UIWebView>(myScrollView->viewWithTag(kFirstWebTag + page)) : nullptr;
}

long HHBookViewController::visiblePage() const
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // The cast drops the fraction: at width 375, offset 750 gives page 2 and offset 700 gives 1. A
    // zero width gives 0 instead of dividing by it.
    return width > 0 ? static_cast<long>(myScrollView->contentOffset().x / width) : 0;
}

void HHBookViewController::loadInto(UIWebView& webView, const std::string& address)
{
    // An empty address means there is nothing to load, and the web view keeps its page.
    if (!address.empty()) nw::adpages::loadAddress(webView, address);
}

// Scrolls to the page, then sets its title and loads its address afresh. It does not touch the
// bar's selection, so a caller that changes page should come through selectItem.
void HHBookViewController::ClickIndex(long index)
{
    // The range check also keeps the pageWebView dereferences below valid, since just these three
    // pages exist.
    if (index < 0 || index > 2) return;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // Moves even when page 2 then turns out to need a login; viewWillAppear relies on that offset
    // to know what to do on return.
    myScrollView->setContentOffset(CGPointMake(width * static_cast<CGFloat>(index), 0));
    const std::string token = nw::reader::channelToken();
    if (index == 2) {
        if (TQUser::isLogin()) {
            titleLab->setText(kMine);
            loadInto(*pageWebView(2), nw::reader::channelPageAddress(strUrl, nw::reader::ChannelPage::Mine, token, false));
        } else if (auto navigation = navigationController()) {
            if (auto login = nw::LoginScreen::make()) navigation->pushViewController(login, true);
        }
        return;
    }
    if (index == 1) {
        titleLab->setText(kLeafturn);
        loadInto(*pageWebView(1), nw::reader::channelPageAddress(strUrl, nw::reader::ChannelPage::Leafturn, token, false));
        return;
    }
    titleLab->setText(kStartTitle);
    loadInto(*pageWebView(0), nw::reader::channelPageAddress(strUrl, nw::reader::ChannelPage::Start, token, false));
}

// Steps back through the visible page's own history first, and leaves the screen once that is used
// up.
void HHBookViewController::back()
{
    auto shown = pageWebView(visiblePage());
    if (shown && shown->canGoBack()) {
        shown->goBack();
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- UIWebViewDelegate

bool HHBookViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType)
{
    // Falls back to the address as written when it cannot be decoded. The decoded text is what the
    // link test sees and what currentURL keeps.
    const std::string address = nw::stringByRemovingPercentEncoding(request.URL().absoluteString()).value_or(request.URL().absoluteString());
    // Keeps query values out of the log. Without a "?", find gives npos and the whole address is
    // logged.
    const std::string logged = address.substr(0, address.find('?'));
    NSLog("当前web的URL：%s", logged.c_str());
    // A book link leaves shareURL and currentURL untouched, so both still describe the page behind
    // the reader. takeBookLink calls one of its two functions before it returns, so capturing
    // plain `this` is enough there.
    auto link = nw::reader::bookLinkOf(address);
    if (!link) {
        shareURL = nw::reader::sharedAddress(address);
        currentURL = address;
        return true;
    }
    // Book links count only from pages of the client's own hosts.
    nw::reader::takeBookLink(
        webView, *link, "文件存在", [this](const std::string& path) { open(path); },
        [this](const nw::reader::BookLink& book) { download(book); });
    // The web view does not follow a book link, even where takeBookLink ignored it.
    return false;
}

void HHBookViewController::webViewDidFinishLoad(UIWebView& webView)
{
    TQTool::hideHud(view(), true);
    // Taken again after each finished load, so the functions are installed on the page now shown.
    contextLogin = nw::adpages::adoptPageContext(webView);
    if (contextLogin) installFunctions(webView);
    const auto parts = nw::reader::titleParts(webView.stringByEvaluatingJavaScriptFromString("document.title"));
    titleLab->setText(parts.title);
    shareTitle = parts.shareTitle;
    shareImage = parts.shareImage;
    // Exact comparison: the share button appears for these two titles and is hidden again by the
    // next page with another one.
    rightBtn->setHidden(!(parts.title == "书籍详情" || parts.title == "Leafturn吧详情"));
}

// Puts the native functions into the page's script context by name. The caller must have set
// contextLogin, which is dereferenced here.
void HHBookViewController::installFunctions(UIWebView& webView)
{
    using nw::adpages::onMainWith;
    using Page = HHBookViewController;
    std::weak_ptr<Page> weak = self<Page>();
    // Remembers which of the three web views asked, so a reload after login goes to that one even
    // if another is visible by then. It is weak because the functions are stored in a context this
    // controller holds.
    std::weak_ptr<UIWebView> caller = std::static_pointer_cast<UIWebView>(webView.shared_from_this());
    auto& page = *contextLogin;
    // Wraps a handler so that it receives the live controller. The script arguments are captured
    // by value because the handler may run after the script's call has ended.
    auto onMain = [weak](std::function<void(const std::shared_ptr<Page>&, const JSArguments&)> work) {
        return [weak, work](const JSArguments& arguments) {
            onMainWith<Page>(weak, [work, arguments](const std::shared_ptr<Page>& self) { work(self, arguments); });
        };
    };
    // After a login the page that asked loads its address again with the member's token.
    auto reloadAfterLogin = [caller](const std::shared_ptr<Page>& self) {
        std::weak_ptr<Page> held = self;
        nw::adpages::loginThenReload(self->navigationController(), [held, caller] {
            auto strong = held.lock();
            auto web = caller.lock();
            if (!strong || !web) return;
            // currentURL is read once the login is done, not when the page asked. If webURl gives
            // no address, nothing is reloaded.
            if (auto address = TQUser::webURl(strong->currentURL)) strong->loadInto(*web, *address);
        });
    };
    page["gologin"] = onMain([reloadAfterLogin](const std::shared_ptr<Page>& self, const JSArguments&) {
        if (!TQUser::isLogin()) reloadAfterLogin(self);
    });
    page["gotoanywhere"] = onMain([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        nw::adpages::openGoodsDetail(self->navigationController(), arguments);
    });
    // Without a login the order is not resumed afterwards: the page is only reloaded and has to
    // call again. The same holds for rewardpay below.
    page["ordergoods"] = onMain([reloadAfterLogin](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        if (TQUser::isLogin())
            nw::adpages::openOrderConfirmation(self->navigationController(), arguments);
        else
            reloadAfterLogin(self);
    });
    page["rewardpay"] = onMain([reloadAfterLogin](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        if (TQUser::isLogin())
            self->rewardpay(arguments);
        else
            reloadAfterLogin(self);
    });
    page["share"] = onMain([](const std::shared_ptr<Page>& self, const JSArguments&) { self->share(); });
    page["urlshare"] = onMain([](const std::shared_ptr<Page>&, const JSArguments& arguments) {
        nw::adpages::openHandedShare(arguments);
    });
}

// Takes four texts from the page: the amount, the book id, and the addresses to load after a
// payment that went through and one that did not. A refused amount stops here with a toast, before
// any field changes.
void HHBookViewController::rewardpay(const JSArguments& arguments)
{
    const std::string amount = arguments.text(0);
    if (auto problem = nw::reader::tipAmountProblem(amount)) {
        nw::makeToast(view(), *problem, kTipToast, nw::ToastPosition::center());
        return;
    }
    const std::string bookId = arguments.text(1);
    // Only an address on an own host may become the page that loads after the payment.
    if (nw::api::isOwnOrigin(arguments.text(2))) currentURL = arguments.text(2);
    // An address on another host is dropped, and failedUrl keeps its earlier value for
    // viewWillAppear.
    if (nw::api::isOwnOrigin(arguments.text(3))) failedUrl = arguments.text(3);
    // The order id joins "ios", the member's login id, the book id and a time text, in that order
    // and without separators.
    nw::adpages::pushRegisteredScreen(navigationController(), "ZhiFuStyleViewController",
                                      {{"strType", "read"},
                                       {"totalPrice", amount},
                                       {"readID", bookId},
                                       {"orderID", "ios" + UserInfoToolHB::userLoginID() + bookId + NSObject_EXT::creatTimeData()}});
}

// Serves both the top bar button and the page's own share function. The title and image come from
// the last finished load, the address from the last request let through.
void HHBookViewController::share()
{
    nw::adpages::openPageShare(shareTitle + ":\n", shareTitle, shareURL, shareImage);
}

// ---- books

void HHBookViewController::download(const nw::reader::BookLink& link)
{
    // One download at a time: further book links tapped meanwhile are dropped, not queued.
    if (downloading_) return;
    downloading_ = true;
    nw::makeToastActivity(view());
    // The screen may be gone before the transfer ends. The file is stored all the same, and the
    // next tap on its link opens it without a download.
    std::weak_ptr<HHBookViewController> weak = self<HHBookViewController>();
    nw::reader::downloadBook(link, [weak](std::optional<std::filesystem::path> stored) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the result is looked at, so a failed download can be tried again.
        self->downloading_ = false;
        nw::hideToastActivity(self->view());
        if (!stored) {
            nw::makeToast(self->view(), kDownloadFailed, 1.0, nw::ToastPosition::center());
            return;
        }
        self->open(stored->string());
    });
}

// Reached both for a book already stored and after a download. presentBook does nothing if a
// screen is already presented over this one.
void HHBookViewController::open(const std::string& path) { nw::reader::presentBook(*this, epubParser, path); }

namespace nw::reader {
// Registers a factory for each of the two reading screens under its name. This has to run before a
// screen is asked for by that name.
void registerReaderScreens()
{
    ScreenRegistry::registerScreen("HHBookViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<HHBookViewController>();
        // Set before the view loads, because viewDidLoad builds the first page address from it. A
        // missing argument gives an empty text.
        screen->strUrl = arguments.value("strUrl", "");
        // This screen draws its own bar along the bottom edge, where the tab bar would otherwise
        // sit.
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    });
    ScreenRegistry::registerScreen("ReadingChannelViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<ReadingChannelViewController>();
        screen->strUrl = arguments.value("strUrl", "");
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    });
}
}  // namespace nw::reader
