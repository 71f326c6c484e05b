/*
 * Shows forum topics in a native list and opens forum pages in web views after a sign-on.
 * BBSDetialViewController loads topics into dataArray, one table section per topic, and its cells
 * lay themselves out and give their own height. A tap hands the topic's address to
 * BBSViewController, which loads what forumSignOnAddress makes of it. CommunityViewController
 * starts at checkLogin: a member goes on to configureWebViews and loadURL, a guest to an alert or
 * to fixBug's placeholder, whose button runs checkLogin again. Request callbacks hold their screen
 * weakly, so a late reply to a closed screen does nothing.
 */
#include "community/interaction/forum_screens.hpp"

#include "api/config/api_config.hpp"
#include "api/requests/tq_http.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "comments/views/comment_look.hpp"
#include "community/interaction/interaction_look.hpp"
#include "community/interaction/wx_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using nw::interaction::textIn;

namespace {

// kForumBar is the 20 pt status strip plus a 44 pt bar, so content under a bar starts at 64.
// kTabBarRoom is what the community page leaves free at its bottom.
constexpr CGFloat kForumBar = 64, kGap = 10, kMoreRowHeight = 30, kTabBarRoom = 49, kStatusStrip = 20;
constexpr const char* kLoading = "正在加载数据";
constexpr const char* kNoText = "暂无评论内容";
constexpr const char* kMoreReplies = "查看更多评论内容";
constexpr const char* kForumRed = "#E60006";
constexpr const char* kForumLine = "#EEEEEE";
constexpr const char* kForumBackground = "#F4F4F4";
// Must stay the key under which TQHTTP::setUserLogin leaves the address, since forumSignOnAddress
// reads it back from there.
constexpr const char* kSignOnKey = "BBSURL";
constexpr const char* kLoginNotification = "login";
constexpr std::size_t kForumColumn = 2;

CGFloat forumWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat forumHeight() { return UIScreen::mainScreen()->bounds().size.height; }

std::shared_ptr<UILabel> forumLabel(const UIFont& font, const UIColor& colour, NSTextAlignment alignment)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = colour;
    label->textAlignment = alignment;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIView> forumLine()
{
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kForumLine));
    return line;
}

// Sets `screen` up as a forum page (pushed without the tab bar, on the forum background, the
// navigation's own bar hidden) and answers its white bar titled `title`, whose back button pops it.
std::shared_ptr<KWNavigationBar> forumPageBar(const std::shared_ptr<UIViewController>& screen, const std::string& title)
{
    screen->hidesBottomBarWhenPushed = true;
    nw::interaction::ownBarPage(*screen, UIColor::colorWithHexString(kForumBackground));
    auto bar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, forumWidth(), kForumBar));
    bar->titleLable->setText(title);
    bar->titleLable->setHidden(false);
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
    nw::popOnTap(bar->leftBtn, screen);
    return bar;
}

bool isWebPage(const std::string& address)
{
    auto url = NSURL::URLWithString(address);
    if (!url) return false;
    const std::string scheme = nw::lowercaseString(url->scheme());
    return (scheme == "http" || scheme == "https") && !url->host().empty();
}

}  // namespace

namespace nw::interaction {

std::string forumUserName(const std::string& guest)
{
    if (!UserInfoToolHB::userIsLogin()) return guest;
    const Json member = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    // A signed-in member whose stored record is no object gets an empty name, not `guest`: the
    // guest name is kept for the signed-out case.
    return member.is_object() ? textIn(member, "Nolvet") : std::string();
}

std::optional<std::string> forumSignOnAddress(const std::string& userName, const std::string& backUrl)
{
    // Checked before the sign-on, so a refused address is never combined with the key and secret
    // and leaves nothing in the user defaults.
    if (!isWebPage(backUrl)) return std::nullopt;
    // The result comes back through the user defaults, not as a return value: it is read in the
    // very next step, so the call must have stored it by the time it returns.
    TQHTTP::setUserLogin({{"api_key", api::forumApiKey()},
                          {"api_secret", api::forumApiSecret()},
                          {"user_name", userName},
                          {"back_url", backUrl}});
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const Json stored = defaults.objectForKey(kSignOnKey);
    // The address carries the forum's credentials: it lives only until it is loaded.
    defaults.removeObjectForKey(kSignOnKey);
    // The removal is written out before the type check below, so a stored value that is no string
    // is cleared as well and ends as no address.
    defaults.synchronize();
    if (!stored.is_string()) return std::nullopt;
    return stored.get<std::string>();
}

}  // namespace nw::interaction

// ---- BBSCell

void BBSCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = forumWidth();
    auto content = contentView();
    userIMG = UIView::make<UIImageView>(CGRectMake(10, 5, 22, 22));
    // Half of the 22 pt side makes the picture a circle; the clipping on the next line is what
    // cuts the image to that shape.
    userIMG->layer()->cornerRadius = 11;
    userIMG->setClipsToBounds(true);
    userNameLabel =
        forumLabel(UIFont::boldSystemFontOfSize(13), UIColor::colorWithHexString(kForumRed), NSTextAlignmentLeft);
    userNameLabel->setFrame(CGRectMake(40, 8, 210, 15));
    auto talk = UIView::make<UIImageView>(CGRectMake(W - 45, 8, 18, 17));
    talk->setImage(UIImage::imageNamed("talk_btn_after"));
    numberLable = forumLabel(UIFont::systemFontOfSize(12), UIColor::blackColor(), NSTextAlignmentLeft);
    numberLable->setFrame(CGRectMake(W - 26, 8, 26, 12));
    numberLable->numberOfLines = 0;
    // This "0" and the level text below are only starting values: cellFrame overwrites both with
    // the topic's own.
    numberLable->setText("0");
    auto badge = UIView::make<UIImageView>(CGRectMake(150, 8, 33, 13));
    badge->setImage(UIImage::imageNamed("level"));
    levelLable = forumLabel(UIFont::boldSystemFontOfSize(6), UIColor::whiteColor(), NSTextAlignmentLeft);
    levelLable->setFrame(CGRectMake(12, 1, 23, 12));
    levelLable->setText("管理");
    badge->addSubview(levelLable);
    dateLabel = forumLabel(UIFont::systemFontOfSize(12), UIColor::grayColor(), NSTextAlignmentRight);
    dateLabel->setFrame(CGRectMake(40, 25, W - 53, 15));
    contentLabel = forumLabel(UIFont::systemFontOfSize(14), UIColor::blackColor(), NSTextAlignmentLeft);
    contentLabel->numberOfLines = 0;
    contentLabel->setFrame(CGRectMake(10, 45, W - 20, 20));
    line = forumLine();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{userIMG, userNameLabel, talk, numberLable,
                                                                           badge, dateLabel, contentLabel, line})
        content->addSubview(view);
}

// Fills the row and stacks it downwards; cellHeight holds the topic's value only after this call.
// The date ends at 40 and the title starts at 45, so a title 17 pt high puts the line at 45 + 17 +
// 10 = 72 and makes the row 73 high. Everything that depends on the topic is set again here,
// because a reused cell still carries the previous topic.
void BBSCell::cellFrame(const Json& topic)
{
    const CGFloat W = forumWidth();
    nw::comments::showPortrait(userIMG, textIn(topic, "avatars"));
    userNameLabel->setText(textIn(topic, "poster"));
    levelLable->setText(textIn(topic, "grouptitle"));
    dateLabel->setText(textIn(topic, "postdatetime"));
    numberLable->setText(textIn(topic, "replies"));
    std::string title = textIn(topic, "title");
    if (title.empty()) title = kNoText;
    contentLabel->setText(title);
    // Measured with the label's own font and the same W - 20 the label is given below, so the
    // wrapped title fits its frame. Change the two widths together.
    const CGFloat h = Unit::heightWithString(title, contentLabel->font, W - 20);
    contentLabel->setFrame(CGRectMake(10, CGRectGetMaxY(dateLabel->frame()) + 5, W - 20, h));
    line->setFrame(CGRectMake(0, CGRectGetMaxY(contentLabel->frame()) + kGap, W, 1));
    cellHeight = CGRectGetMaxY(line->frame());
}

// ---- BBSCell1

void BBSCell1::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    userNameLabel =
        forumLabel(UIFont::boldSystemFontOfSize(13), UIColor::colorWithHexString(kForumRed), NSTextAlignmentLeft);
    contentLabel =
        forumLabel(UIFont::systemFontOfSize(14), UIColor::colorWithHexString("#8C8C8C"), NSTextAlignmentLeft);
    contentLabel->numberOfLines = 0;
    line = forumLine();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{userNameLabel, contentLabel, line})
        contentView()->addSubview(view);
}

// Sets the poster's name and, to its right, the message, then derives cellHeight from the message
// alone: with text 17 pt high the line lies at 5 + 17 + 10 = 32 and the row is 33 high.
void BBSCell1::cellFrame(const Json& reply)
{
    const CGFloat W = forumWidth();
    const std::string name = textIn(reply, "poster") + ":";
    userNameLabel->setText(name);
    // The width is measured with the colon included, since the message is placed from this label's
    // right edge.
    userNameLabel->setFrame(CGRectMake(10, 8, Unit::widthWithString(name, userNameLabel->font), 15));
    std::string message = textIn(reply, "message");
    if (message.empty()) message = kNoText;
    contentLabel->setText(message);
    // Measured at 265 pt whatever width the text is given, as the forum's rows have it.
    const CGFloat h = Unit::heightWithString(message, contentLabel->font, kMeasureWidth);
    const CGFloat left = CGRectGetMaxX(userNameLabel->frame()) + 5;
    // On a 320 pt screen a name 60 pt wide ends at 70, so the message starts at 75 and is 320 - 70
    // - 15 = 235 wide, which leaves 10 pt free at the right.
    contentLabel->setFrame(CGRectMake(left, 5, W - CGRectGetMaxX(userNameLabel->frame()) - 15, h));
    line->setFrame(CGRectMake(0, CGRectGetMaxY(contentLabel->frame()) + kGap, 320, 1));
    cellHeight = CGRectGetMaxY(line->frame());
}

// ---- BBSDetialViewController

void BBSDetialViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The title is read here and the forum id in the first request below, so BBSName and bbsURL
    // must be set before the view loads.
    navBar = forumPageBar(sharedAs<UIViewController>(), BBSName);
    auto root = view();
    myTableView = UITableView::withStyle<PullTableView>(
        CGRectMake(0, kForumBar, forumWidth(), root->bounds().size.height - kForumBar), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    myTableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    myTableView->setPullLastRefreshDate(NSDate::date());
    root->addSubview(myTableView);
    // Added after the table so that the bar lies above it.
    root->addSubview(navBar);
    // Puts the table into its refreshing state for the first load too, as if it had been pulled;
    // the reply handler of load ends it.
    myTableView->setPullTableIsRefreshing(true);
    refershData();
}

void BBSDetialViewController::load(long page)
{
    // The counter goes out as "pageSize" and the fixed 20 as "pageIndex": opening the screen sends
    // 20 and 1, the next pull up 20 and 2. Swapping them to suit their names would change what is
    // asked for.
    const Json parameters = {{"forumId", bbsURL}, {"pageIndex", kTopicsPerPage}, {"pageSize", page}};
    TQTool::showHud(view(), kLoading, true);
    std::weak_ptr<BBSDetialViewController> weak = sharedAs<BBSDetialViewController>();
    TQHTTPRequest::post(parameters, "get.bbs.topiclist", "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            if (error || !TQTool::checkData(reply)) {
                                TQTool::showMessage(self->view());
                            } else if (nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
                                // The forum's pages replace the list.
                                self->dataArray.assign(reply["data"].begin(), reply["data"].end());
                                // The counter moves only together with the list. If page 3 fails,
                                // it stays at 2 and the next pull up asks for 3 again.
                                self->pageSize = page;
                            }
                            // Outside the branches on purpose: a failed load must end the pull
                            // state as well, or the table would go on showing it.
                            nw::interaction::endPulls(*self->myTableView);
                        });
}

// Row 0 is the topic, row 1 its first reply and row 2 the link to more, so one reply already gives
// 3 rows. A "topicPost" that is missing, no array or empty gives 1. The row and height methods
// read the first reply without a check of their own and rely on this count.
long BBSDetialViewController::numberOfRowsInSection(UITableView&, long section)
{
    const Json& topic = dataArray[static_cast<std::size_t>(section)];
    const Json* replies = nw::objectForKey(topic, "topicPost");
    return replies && replies->is_array() && !replies->empty() ? 3 : 1;
}

std::shared_ptr<UITableViewCell> BBSDetialViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                const NSIndexPath& indexPath)
{
    const Json& topic = dataArray[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row == 0) {
        auto cell = table.dequeueOrMakeCell<BBSCell>("cellID");
        cell->cellFrame(topic);
        return cell;
    }
    if (indexPath.row == 1) {
        auto cell = table.dequeueOrMakeCell<BBSCell1>("cellID1");
        cell->cellFrame(topic["topicPost"][0]);
        return cell;
    }
    // This row looks the same for every topic, so its label and line are built once, when the cell
    // is made, and a reused cell needs no update. The separate identifier keeps it from being
    // mixed up with the topic and reply cells.
    auto cell = table.dequeueReusableCellWithIdentifier("cellID2");
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cellID2");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        auto label = forumLabel(UIFont::systemFontOfSize(13), UIColor::lightGrayColor(), NSTextAlignmentCenter);
        label->setFrame(CGRectMake(15, 5, forumWidth() - 30, 20));
        label->numberOfLines = 0;
        label->setText(kMoreReplies);
        cell->contentView()->addSubview(label);
        auto line = forumLine();
        line->setFrame(CGRectMake(0, 29, forumWidth(), 1));
        cell->contentView()->addSubview(line);
    }
    return cell;
}

// Gets a height by filling a throwaway cell with the record and reading its cellHeight, so rows
// and heights come from the same layout code and a change in cellFrame reaches both. Each call for
// row 0 or 1 builds a whole cell, so cellFrame should stay cheap.
std::optional<CGFloat> BBSDetialViewController::heightForRowAtIndexPath(UITableView& table,
                                                                        const NSIndexPath& indexPath)
{
    if (indexPath.row == 2) return kMoreRowHeight;
    const Json& topic = dataArray[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row == 0) {
        auto cell = UITableViewCell::withStyle<BBSCell>(UITableViewCellStyleDefault, "cellID");
        cell->cellFrame(topic);
        return cell->cellHeight;
    }
    (void)table;
    auto cell = UITableViewCell::withStyle<BBSCell1>(UITableViewCellStyleDefault, "cellID1");
    cell->cellFrame(topic["topicPost"][0]);
    return cell->cellHeight;
}

std::optional<CGFloat> BBSDetialViewController::heightForHeaderInSection(UITableView&, long section)
{
    // The gap separates topics, so the first one, right under the bar, has none.
    return section == 0 ? 0 : kGap;
}

std::shared_ptr<UIView> BBSDetialViewController::viewForHeaderInSection(UITableView&, long)
{
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, forumWidth(), kGap));
    strip->setBackgroundColor(UIColor::colorWithHexString(kForumBackground));
    auto line = forumLine();
    // At 9 with a height of 1 the line fills the last point of the 10 pt strip and forms the upper
    // edge of the next topic.
    line->setFrame(CGRectMake(0, 9, forumWidth(), 1));
    strip->addSubview(line);
    return strip;
}

void BBSDetialViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto section = static_cast<std::size_t>(indexPath.section);
    // Uses the section alone, so the topic, its reply and the link row all lead to the same page.
    // A section beyond the current list opens nothing.
    if (section >= dataArray.size()) return;
    auto page = UIViewController::make<BBSViewController>();
    page->bbsURL = textIn(dataArray[section], "url");
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void BBSDetialViewController::loadPulledPage(bool more)
{
    // With page 2 taken last, a pull up asks for 3 and a pull down for 1.
    load(more ? pageSize + 1 : 1);
}

// ---- BBSViewController

void BBSViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    navBar = forumPageBar(sharedAs<UIViewController>(), kTitle);
    auto root = view();
    root->addSubview(navBar);
    webView = UIView::make<UIWebView>(CGRectMake(0, kForumBar, forumWidth(), root->bounds().size.height - kForumBar));
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    root->addSubview(webView);
    refersh();
}

// The HUD spans the sign-on and the start of the load, not the load itself: loadRequest returns at
// once and the page arrives later. Without an address, or when it makes no request, the web view
// stays as it was.
void BBSViewController::refersh()
{
    TQTool::showHud(view(), kLoading, true);
    const auto address = nw::interaction::forumSignOnAddress(nw::interaction::forumUserName(""), bbsURL);
    if (address)
        if (auto request = NSURLRequest::requestWithString(*address)) webView->loadRequest(*request);
    TQTool::hideHud(view(), true);
}

// ---- CommunityViewController

CommunityViewController::~CommunityViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void CommunityViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = nw::interaction::ownBarPage(*this, UIColor::whiteColor());
    // The strip is as high as pageTop, so it ends where the web view begins: 20 for a stack's
    // root, 64 when pushed. The back button, 44 high from 20, fills the taller one exactly.
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, forumWidth(), pageTop()));
    strip->setBackgroundColor(UIColor::colorWithHexString("#B6292F"));
    root->addSubview(strip);
    // Pushed over another screen (not the root of its stack), the page goes back by a button.
    if (pageTop() > kStatusStrip) {
        backBtn = UIButton::buttonWithType(UIButtonTypeCustom);
        backBtn->setFrame(CGRectMake(5, kStatusStrip, 44, 44));
        backBtn->setImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
        backBtn->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
        nw::popOnTap(backBtn, sharedAs<UIViewController>());
        strip->addSubview(backBtn);
    }
    std::weak_ptr<CommunityViewController> weak = sharedAs<CommunityViewController>();
    // Registered under `this`, which the destructor uses to remove it again; the call itself goes
    // through the weak pointer.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &CommunityViewController::isLogin),
                                                      kLoginNotification);
    checkLogin();
}

// Pushed means that the stack holds more than one screen and this is not its first. As a tab's
// root it answers 20, as the second screen 64. The answer depends on the navigation stack at the
// time of the call, so it is worked out afresh and not stored.
CGFloat CommunityViewController::pageTop() const
{
    auto navigation = navigationController();
    const bool pushed =
        navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().front().get() != this;
    return pushed ? kForumBar : kStatusStrip;
}

void CommunityViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    appeareCheck = true;
}

void CommunityViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    // From here on isLogin ignores the login notification, for example while the login screen
    // covers this page; that screen's own callback then brings the forum up.
    appeareCheck = false;
}

void CommunityViewController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    // Undoes the style set in viewWillAppear, so the next screen gets the light status bar back.
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

// Acts only while the page is showing. Setting stateForCheck first makes a check that finds no
// member go straight to the placeholder instead of raising the alert.
void CommunityViewController::isLogin()
{
    if (!appeareCheck) return;
    stateForCheck = true;
    checkLogin();
}

// Decides what the page shows. A member gets the web view. A guest gets the placeholder when
// stateForCheck is set, and otherwise the login alert, unless checkS is still set from a member's
// check. That flag is used up here: after a member's check, the first guest check passes without
// an alert and the next one asks.
void CommunityViewController::checkLogin()
{
    if (UserInfoToolHB::userIsLogin()) {
        configureWebViews();
        checkS = true;
        return;
    }
    if (stateForCheck) {
        // The member's page is taken down before the placeholder goes up, so nothing of the
        // earlier session stays on screen. The reset matters too: loadURL's late reply tests this
        // pointer before loading.
        if (webView) webView->removeFromSuperview();
        webView.reset();
        fixBug();
        return;
    }
    if (!checkS) {
        auto alert = UIAlertView::make("此功能需要登录才能使用", "是否登录", nullptr, "取消", {"确定"});
        std::weak_ptr<CommunityViewController> weak = sharedAs<CommunityViewController>();
        alert->onClick = [weak](UIAlertView& shown, long index) {
            auto self = weak.lock();
            if (!self) return;
            if (index == shown.cancelButtonIndex) return self->fixBug();
            // The login screen calls back once it is done, and the forum is then set up directly,
            // without another checkLogin. The callback has its own weak pointer, since this page
            // may be gone by then.
            auto login = nw::LoginScreen::make({nullptr, [weak] {
                                                    if (auto later = weak.lock()) later->configureWebViews();
                                                }});
            if (!login) return;
            login->hidesBottomBarWhenPushed = true;
            if (auto navigation = self->navigationController()) navigation->pushViewController(login, true);
        };
        alert->show();
    }
    checkS = false;
}

// Takes the name at once but leaves the view work to a later turn of the main queue, so
// viewDidLoad, which can lead here through checkLogin, finishes first. loadURL needs both the name
// and the web view and is therefore called last.
void CommunityViewController::configureWebViews()
{
    name = nw::interaction::forumUserName(kGuestName);
    std::weak_ptr<CommunityViewController> weak = sharedAs<CommunityViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The earlier web view goes first, so repeated calls, by the reload button for instance,
        // leave a single one. On a screen 667 high the new one gets 667 - 20 - 49 = 598 as a tab's
        // root and 667 - 64 - 49 = 554 when pushed.
        if (self->webView) self->webView->removeFromSuperview();
        self->webView = UIView::make<UIWebView>(
            CGRectMake(0, self->pageTop(), forumWidth(), forumHeight() - self->pageTop() - kTabBarRoom));
        self->view()->addSubview(self->webView);
        self->automaticallyAdjustsScrollViewInsets = false;
        self->webView->setDelegate(self->sharedAs<UIWebViewDelegate>());
        self->loadURL();
    });
}

void CommunityViewController::loadURL()
{
    std::weak_ptr<CommunityViewController> weak = sharedAs<CommunityViewController>();
    TQHTTPRequest::post({{"mobilecolumnid", 0}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (error || !TQTool::checkData(reply)) {
                                self->fixBug();
                                TQTool::showMessage(self->view());
                                return;
                            }
                            const Json& data = reply["data"];
                            // The third entry is read by position, so a list of two or fewer must
                            // stop here; data.size() has to be at least 3.
                            if (data.size() <= kForumColumn || data[kForumColumn].empty()) return;
                            const auto address = nw::interaction::forumSignOnAddress(
                                self->name, textIn(data[kForumColumn], "bbscolumnurl"));
                            auto request = address ? NSURLRequest::requestWithString(*address) : std::nullopt;
                            // A forum address that is no web page signs nothing and loads nothing.
                            if (!request) return self->fixBug();
                            // A guest check may have dropped the web view while the request was
                            // under way.
                            if (self->webView) self->webView->loadRequest(*request);
                        });
}

// The placeholder stays up while a reload runs and goes only when a page has finished loading.
void CommunityViewController::webViewDidFinishLoad(UIWebView&) { removePlaceholder(); }

// Can be called with nothing shown. The button is owned here and must be reset; the picture is
// held weakly, so taking it out of the view is enough to let it go.
void CommunityViewController::removePlaceholder()
{
    if (reloadBtn) reloadBtn->removeFromSuperview();
    reloadBtn.reset();
    if (auto picture = wellcomImgV.lock()) picture->removeFromSuperview();
}

// Shows the picture and the reload button over whatever the page holds. It clears stateForCheck,
// so a later press of the button by a guest can reach the login alert, and it removes an earlier
// placeholder first, so repeated failures do not pile up pictures.
void CommunityViewController::fixBug()
{
    stateForCheck = false;
    removePlaceholder();
    auto root = view();
    const CGRect area = root->bounds();
    // Centred in the view: in an area of 320 by 480 the picture stands at 20, 115 and ends at 365,
    // where the button starts.
    auto picture =
        UIView::make<UIImageView>(CGRectMake((area.size.width - 280) / 2, (area.size.height - 250) / 2, 280, 250));
    picture->setImage(UIImage::imageNamed("my-order_pic"));
    picture->userInteractionEnabled = true;
    root->addSubview(picture);
    // The weak pointer is taken after addSubview, when the root view already keeps the picture
    // alive.
    wellcomImgV = picture;
    reloadBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    reloadBtn->setFrame(CGRectMake(forumWidth() / 2 - 65, CGRectGetMaxY(picture->frame()), 130, 30));
    reloadBtn->setTitle("点击重新加载", UIControlStateNormal);
    reloadBtn->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    reloadBtn->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);
    reloadBtn->setTitleColor(UIColor::grayColor(), UIControlStateSelected);
    std::weak_ptr<CommunityViewController> weak = sharedAs<CommunityViewController>();
    reloadBtn->addTarget(nullptr,
                         "clikedReloadButton:", nw::weakCall(weak, &CommunityViewController::clikedReloadButton),
                         UIControlEventTouchUpInside);
    root->addSubview(reloadBtn);
}

void CommunityViewController::clikedReloadButton()
{
    // Turns the title grey as a sign of the press. It stays so until the placeholder is removed or
    // fixBug builds a new one.
    if (reloadBtn) reloadBtn->setSelected(true);
    checkLogin();
}

namespace nw::interaction {

void registerForumScreens()
{
    registerPushedScreen<BBSDetialViewController>(BBSDetialViewController::kClassName, [](BBSDetialViewController& screen, const Json& arguments) {
        // The id may come as text or as a number: 12 is dumped to "12", while a string is taken as
        // it is, because dumping would put quotes around it. A null leaves bbsURL empty.
        if (const Json* id = nw::objectForKey(arguments, "bbsURL"); id && !id->is_null())
            screen.bbsURL = id->is_string() ? id->get<std::string>() : id->dump();
        if (const Json* title = nw::objectForKey(arguments, "BBSName"); title && title->is_string())
            screen.BBSName = title->get<std::string>();
    });
    registerPushedScreen<BBSViewController>(BBSViewController::kClassName, [](BBSViewController& screen, const Json& arguments) {
        // Here bbsURL is a web address, not a forum id as above, so only a string is taken.
        if (const Json* url = nw::objectForKey(arguments, "bbsURL"); url && url->is_string())
            screen.bbsURL = url->get<std::string>();
    });
    // Takes no arguments: the page finds its address itself in loadURL.
    ScreenRegistry::registerScreen(CommunityViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<CommunityViewController>());
    });
}

}  // namespace nw::interaction
