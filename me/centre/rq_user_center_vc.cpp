/*
 * Shows a member centre made of a fixed top area, a strip of four tiles and a table of rows, and a
 * second screen that lists kinds of messages with a mark for each. The top area and the strip know
 * nothing of screens: they report taps as numbers to a weakly held delegate, and RQUserCenterVC
 * turns those numbers into screens or the login. At each appearance it redraws the top, reads the
 * stored record, rebuilds rows_ from it and reloads the table, in that order. RQMessageVC keeps
 * its own copy of the record and fills its table from the flags in the server's reply.
 */
#include "me/centre/rq_user_center_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_centre.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/messages/older_message_rows.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"
#include "platform/ui/refresh_control.hpp"

namespace {

constexpr const char* kUserCentrePhoto = "user_photo";
// The strip's height is also where the table begins below the top area, and the tab bar's height
// is left free under the table.
constexpr CGFloat kUserCentreStrip = 64, kUserCentreTabBar = 49;

// The middle of three sizes. Callers test for a large phone first, so a font reads as 19, 18 or 17
// from large to small.
bool mediumPhone() { return nw::isScreenMode(750, 1334); }

}  // namespace

// ---- RQUserView

void RQUserView::initWithFrame(CGRect frame)
{
    // The guest's and the member's parts are built together over the same area. The member's start
    // hidden, and refershUI decides which set shows.
    UIView::initWithFrame(frame);
    const CGFloat W = nw::screenWidth();
    const bool large = nw::isLargePhoneScreen(), medium = mediumPhone();
    labLoginMessage = UIView::make<UILabel>(CGRectMake(0, 10, W, 25));
    labLoginMessage->setText("亲、您还没有登陆～");
    labLoginMessage->textAlignment = NSTextAlignmentCenter;
    labLoginMessage->textColor = UIColor::whiteColor();
    labLoginMessage->font = UIFont::systemFontOfSize(large ? 19 : medium ? 18 : 17);
    addSubview(labLoginMessage);
    // Gets no action here: RQTopView adds it after making this view, because the tap has to reach
    // that view's delegate.
    butLogin = UIButton::buttonWithType(UIButtonTypeCustom);
    butLogin->setFrame(CGRectMake((W - 92) / 2, CGRectGetMaxY(labLoginMessage->frame()) + 20, 92, 34));
    butLogin->setImage(UIImage::imageNamed("denglu_btn"), UIControlStateNormal);
    butLogin->setImage(UIImage::imageNamed("denglu_btn_h"), UIControlStateHighlighted);
    addSubview(butLogin);
    // The corner radius below is half of this, 45 or 40, which turns the square picture into a
    // circle.
    const CGFloat side = large ? 90 : 80;
    imgViewUser = UIView::make<UIImageView>(CGRectMake((W - side) / 2, 0, side, side));
    imgViewUser->setImage(UIImage::imageNamed(kUserCentrePhoto));
    imgViewUser->setClipsToBounds(true);
    imgViewUser->layer()->cornerRadius = side / 2;
    addSubview(imgViewUser);
    labUserName = UIView::make<UILabel>(CGRectMake(0, CGRectGetMaxY(imgViewUser->frame()) + 5, W, 20));
    labUserName->setText("HHLM");
    labUserName->textAlignment = NSTextAlignmentCenter;
    labUserName->textColor = UIColor::whiteColor();
    labUserName->font = UIFont::systemFontOfSize(large ? 18 : medium ? 17 : 16);
    addSubview(labUserName);
    // The width of 112 is only a start; refershUI sets a width to suit the level and centres the
    // badge again.
    levelView = UIView::make<RQLevelView>(CGRectMake((W - 112) / 2, CGRectGetMaxY(labUserName->frame()) + 4, 112, 16));
    addSubview(levelView);
    // The list names the base type so that three different kinds of view can share one loop.
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>>{imgViewUser, labUserName, levelView})
        part->setHidden(true);
}

void RQUserView::refershUI()
{
    const bool member = TQUser::isLogin();
    labLoginMessage->setHidden(member);
    butLogin->setHidden(member);
    imgViewUser->setHidden(!member);
    labUserName->setHidden(!member);
    levelView->setHidden(!member);
    // A guest needs nothing more: the member's parts are hidden, so their old contents can stay.
    if (!member) return;
    auto user = TQUser::sharedUser();
    // Being logged in does not ensure a user object here, and everything below reads from it.
    if (!user) return;
    nw::showWebPicture(imgViewUser, user->portrait, kUserCentrePhoto);
    labUserName->setText(user->Nolvet);
    levelView->levelImage(Json(user->userlevel));
    CGRect badge = levelView->frame();
    // The badge's width depends on the level, so its left edge is worked out anew: a badge 60 wide
    // in a view 320 wide starts at (320 - 60) / 2 = 130.
    badge.size.width = nw::me::userCenterBadgeWidth(static_cast<long>(nw::integerValue(user->userlevel)));
    badge.origin.x = (frame().size.width - badge.size.width) / 2;
    levelView->setFrame(badge);
}

// ---- RQTopView

void RQTopView::initWithFrame(CGRect frame)
{
    UIImageView::initWithFrame(frame);
    setImage(UIImage::imageNamed("user_bg"));
    // An image view ignores touches by default, and its subviews with it; without this line none
    // of the buttons would respond.
    userInteractionEnabled = true;
    // shared_from_this needs an object already owned by a shared pointer, so this view has to be
    // created through UIView::make, as RQUserCenterVC does.
    std::weak_ptr<RQTopView> weak = std::static_pointer_cast<RQTopView>(shared_from_this());
    // Turns a method into a button callback that drops the event's argument. The buttons belong to
    // this view, so the callback holds it weakly to avoid a cycle.
    const auto tap = [weak](void (RQTopView::*action)()) {
        return [weak, action](const auto&) {
            if (auto me = weak.lock()) (me.get()->*action)();
        };
    };
    btnSignIn = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSignIn->setFrame(CGRectMake(nw::screenWidth() - 76, 25, 76, 32));
    // The same picture for each state, so the button does not change its look while pressed.
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        btnSignIn->setBackgroundImage(UIImage::imageNamed("qiandao_btn"), state);
    btnSignIn->addTarget(nullptr, "signIn", tap(&RQTopView::signIn), UIControlEventTouchUpInside);
    addSubview(btnSignIn);
    btnSearch = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSearch->setFrame(CGRectMake(10, 25, 32, 32));
    btnSearch->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
    btnSearch->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
    btnSearch->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateSelected);
    btnSearch->addTarget(nullptr, "search", tap(&RQTopView::search), UIControlEventTouchUpInside);
    addSubview(btnSearch);
    // Starts below the two buttons, which end at y 57. In a top area 195 high it gets 135 points,
    // and the member's column needs 80 + 5 + 20 + 4 + 16 = 125 of them.
    userView = UIView::make<RQUserView>(CGRectMake(0, 60, frame.size.width, frame.size.height - 60));
    userView->butLogin->addTarget(nullptr, "login", tap(&RQTopView::login), UIControlEventTouchUpInside);
    addSubview(userView);
}

void RQTopView::refershUserCenter() { userView->refershUI(); }
// The numbers are an agreement with RQUserCenterVC::topViewClickedTyep: 1 for login, 2 for search,
// 3 for sign-in. Both sides have to change together.
void RQTopView::search() { report(2); }
void RQTopView::login() { report(1); }
void RQTopView::signIn() { report(3); }

void RQTopView::report(long type)
{
    // The controller owns this view, so the delegate is held weakly. With no delegate set, or one
    // already gone, the tap has no effect.
    if (auto listener = delegate.lock()) listener->topViewClickedTyep(type);
}

// ---- RQMiddleView

void RQMiddleView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    // Four equal tiles across the screen, 80 points each at a width of 320.
    const CGFloat W = nw::screenWidth(), tile = W / 4;
    std::weak_ptr<RQMiddleView> weak = std::static_pointer_cast<RQMiddleView>(shared_from_this());
    for (long i = 0; i < 4; ++i) {
        const auto shortcut =
            nw::me::makeCentreTile(i, tile, frame.size.height, kFirstTag + i,
                                   "storeAndMarket:", nw::weakCall(weak, &RQMiddleView::storeAndMarket, kFirstTag + i));
        // The icon has a tag of its own so that the message reply can find and change it. Icon
        // tags must stay apart from the tile tags, since viewWithTag returns the first match.
        shortcut.icon->tag = kFirstIconTag + i;
        if (i == 0) weathLab = shortcut.title;
        // Dividers stand only between tiles, so the fourth has none. Each takes the last point of
        // its own tile, x 79 in a tile 80 wide.
        if (i < 3) shortcut.control->addSubview(nw::me::centreLine(CGRectMake(tile - 1, 5, 1, 53)));
        addSubview(shortcut.control);
    }
    // The last point of a strip 64 high, which ties this value to kUserCentreStrip.
    addSubview(nw::me::centreLine(CGRectMake(0, 63, W, 1)));
}

void RQMiddleView::storeAndMarket(long tag)
{
    // Turns the tag back into an index from 0 to 3, so the delegate does not depend on the tags.
    if (auto listener = delegate.lock()) listener->selectMarkaAtIndex(tag - kFirstTag);
}

// ---- RQUserCell

void RQUserCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // Runs once for each cell made, so only fixed parts are created here. What differs from row to
    // row is set by refersh at every use.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    textLabel()->setText("HHHHHHHHHH");
    textLabel()->font = nw::me::centreFont14();
    accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Ends 40 points before the right edge, which leaves room for the disclosure arrow.
    markImg = UIView::make<UIImageView>(CGRectMake(nw::screenWidth() - 89, 17, 49, 15));
    markImg->setHidden(true);
    contentView()->addSubview(markImg);
    evaluateBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    evaluateBtn->setFrame(CGRectMake(200, 12, 91, 25));
    evaluateBtn->setTitle("3单待评价", UIControlStateNormal);
    evaluateBtn->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    evaluateBtn->titleLabel()->font = UIFont::systemFontOfSize(14);
    evaluateBtn->setBackgroundImage(UIImage::imageNamed("to-evaluate"), UIControlStateNormal);
    evaluateBtn->setBackgroundImage(UIImage::imageNamed("to-evaluate"), UIControlStateHighlighted);
    evaluateBtn->setHidden(true);
    contentView()->addSubview(evaluateBtn);
}

// Indexes rows without a check, so the caller has to pass the same rows from which the table took
// its counts.
void RQUserCell::refersh(const NSIndexPath& indexPath, const std::vector<std::vector<nw::me::OlderRow>>& rows)
{
    const auto& row = rows[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    textLabel()->setText(row.title);
    imageView()->setImage(UIImage::imageNamed(row.icon));
    // The seller's row. Its title has just been set from the row data, and setMarkIntet replaces
    // it with the text for the seller's state, so this must come after.
    if (indexPath.section == 2 && indexPath.row == 0) {
        auto user = TQUser::sharedUser();
        // Without a shared user the state counts as 0.
        setMarkIntet(user ? static_cast<long>(nw::integerValue(user->appshopstate)) : 0);
    } else {
        // A reused cell may have served the seller's row before, and its mark would otherwise stay
        // visible on this one.
        markImg->setHidden(true);
    }
    hidden(true);
}

void RQUserCell::setMarkIntet(long state)
{
    // firstSellerRow takes a record, so the bare state is wrapped in one under the field name
    // "appshopstate".
    const auto look = nw::seller::firstSellerRow(Json{{"appshopstate", state}});
    textLabel()->setText(look.text);
    // An empty mark name means that there is no picture for this state, so the view is hidden and
    // its image left alone.
    markImg->setHidden(look.mark.empty());
    if (!look.mark.empty()) markImg->setImage(UIImage::imageNamed(look.mark));
}

// ---- RQUserCenterVC

void RQUserCenterVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::cyanColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = view()->bounds().size.width;
    topView = UIView::make<RQTopView>(CGRectMake(0, 0, W, nw::isLargePhoneScreen() ? 205 : 195));
    // Casts across to the delegate interface. A class that did not implement it would give a null
    // pointer here, and taps would then be dropped without any error.
    topView->delegate = std::dynamic_pointer_cast<RQTopViewDelegate>(shared_from_this());
    view()->addSubview(topView);
    middleView = UIView::make<RQMiddleView>(CGRectMake(0, CGRectGetMaxY(topView->frame()), W, kUserCentreStrip));
    middleView->delegate = std::dynamic_pointer_cast<RQMiddleDelegate>(shared_from_this());
    view()->addSubview(middleView);
    const CGFloat top = CGRectGetMaxY(middleView->frame());
    // The table takes what remains: with a top area of 195 and a strip of 64 it starts at 259, and
    // on a screen 568 high it is 568 - 259 - 49 = 260 high.
    myTableView = UITableView::withStyle(CGRectMake(0, top, W, screen.height - top - kUserCentreTabBar),
                                         UITableViewStylePlain);
    // The table's own separators are off because cellForRowAtIndexPath gives each new cell a line.
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setTableFooterView(UIView::make<UIView>());
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(myTableView);
    if (TQUser::isLogin()) topView->refershUserCenter();
}

void RQUserCenterVC::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
    // Can run before infoDic is renewed, because the top area reads the shared user and not the
    // stored record.
    topView->refershUserCenter();
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
    // Has to come before the rows and the message request, as both are built from this record.
    infoDic = nw::me::storedMemberRecord();
    // Reloaded at every appearance: a login or logout made above changes the sections at once.
    rows_ = nw::me::userCenterRows(TQUser::isLogin(), infoDic);
    myTableView->reloadData();
    if (TQUser::isLogin()) requestNetWorkCheckMessage();
}

void RQUserCenterVC::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    // Undoes the light style set in viewWillAppear, so that the next screen does not inherit it.
    // Returning here sets it again.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

long RQUserCenterVC::numberOfRowsInSection(UITableView&, long section)
{
    // A section outside rows_ has no rows. The size is cast to long to keep the comparison signed.
    return section >= 0 && section < static_cast<long>(rows_.size()) ? static_cast<long>(rows_[section].size()) : 0;
}

std::shared_ptr<UITableViewCell> RQUserCenterVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath)
{
    static constexpr const char* kUserCell = "cellId";
    // The cast gives null when no cell waits for reuse, and also if the waiting one were of
    // another class; both cases lead to a new cell.
    auto cell = std::dynamic_pointer_cast<RQUserCell>(tableView.dequeueReusableCellWithIdentifier(kUserCell));
    if (!cell) {
        cell = UITableViewCell::withStyle<RQUserCell>(UITableViewCellStyleDefault, kUserCell);
        // Added only when a cell is made. Adding it at each use would pile up lines in reused
        // cells.
        cell->contentView()->addSubview(nw::me::centreLine(CGRectMake(0, 49, nw::screenWidth(), 1)));
    }
    cell->refersh(indexPath, rows_);
    return cell;
}

std::shared_ptr<UIView> RQUserCenterVC::viewForHeaderInSection(UITableView&, long) { return Unit::headerView(); }

void RQUserCenterVC::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Section 0 passes its row number on, so the cases in pushControlIndex have to follow the row
    // order from userCenterRows. Section 1 opens the settings for guests as well.
    if (indexPath.section == 0) return pushControlIndex(indexPath.row);
    if (indexPath.section == 1) return open("RQSettingVC");
    if (indexPath.section != 2) return;
    // The seller entry checks with the server before a seller screen opens.
    nw::seller::openSellerEntry(navigationController(), nw::seller::SellerEntry::first);
}

void RQUserCenterVC::pushControlIndex(long row)
{
    // Stands before the switch, so a guest goes to the login whichever row was tapped.
    if (!TQUser::isLogin()) return login();
    auto user = TQUser::sharedUser();
    switch (row) {
    case 0: return open("RQUserInfoVC");
    case 1: return open("RQMyOrderViewController");
    case 2:
        // A value of "1" opens the existing family with its homeid. With "0", or without a shared
        // user, the line after this branch opens the other family screen instead.
        if (user && nw::integerValue(user->isMemberOfHomeAccount) != 0)
            return open("FamilyViewController", {{"homeid", user->homeid}});
        return open("FamilyNewViewController", {{"ISTwoPop", true}});
    case 3: return open("MyRedEnvelopeViewController");
    case 4: return open("MyCouponsViewController");
    case 5: return open("HuDongViewController");
    default: return;
    }
}

void RQUserCenterVC::topViewClickedTyep(long type)
{
    // Comes before the login test, so guests can search too.
    if (type == 2) return open("SearchViewController1");
    // Catches the login button and also a guest's tap on sign-in; past this line the user is
    // logged in.
    if (type == 1 || !TQUser::isLogin()) return login();
    if (type == 3) open("RQSignInVC");
}

void RQUserCenterVC::selectMarkaAtIndex(long index)
{
    // Each tile needs a member. The index then follows the order in which RQMiddleView built its
    // tiles.
    if (!TQUser::isLogin()) return login();
    switch (index) {
    case 0: return open("GoldMallViewController");
    case 1: return open("CollectionViewController");
    case 2: return open("RQPushInfoVC");
    case 3: return open("RQMessageVC");
    default: return;
    }
}

// The pushed login screen covers this one, so viewWillAppear runs on return and brings the top
// area and the rows up to date.
void RQUserCenterVC::login() { nw::me::pushHidingTabBar(*this, nw::LoginScreen::make()); }

void RQUserCenterVC::requestNetWorkCheckMessage()
{
    std::weak_ptr<RQUserCenterVC> weak = sharedAs<RQUserCenterVC>();
    // A missing "userid" is sent as an empty text and does not stop the request.
    const Json* id = nw::objectForKey(infoDic, "userid");
    HHTTPRequest::postParameters({{"userid", id ? nw::description(*id) : std::string()}}, "get.member.messagecheck",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto me = weak.lock();
                                     if (!me || error) return;
                                     const auto marked = nw::me::newMessageDot(reply);
                                     // Three outcomes: no value leaves the icon as it is, true
                                     // sets "user_news_xin" and false sets "user_news".
                                     if (!marked) return;
                                     // Looks for the icon of the fourth tile, index 3, by the tag
                                     // that RQMiddleView gave it. If nothing matches, the cast
                                     // gives null and the picture is not changed.
                                     auto icon = std::dynamic_pointer_cast<UIImageView>(
                                         me->middleView->viewWithTag(RQMiddleView::kFirstIconTag + 3));
                                     if (icon) icon->setImage(UIImage::imageNamed(*marked ? "user_news_xin" : "user_news"));
                                 });
}

void RQUserCenterVC::open(const std::string& className, const Json& arguments)
{
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(className, arguments));
}

// ---- RQMessageVC

void RQMessageVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("我的消息");
    // Read once, when the view loads, and before the first refresh starts, because the request
    // takes its "userid" from here.
    infoDic = nw::me::storedMemberRecord();
    const CGSize size = view()->bounds().size;
    myTableView = UITableView::withStyle(CGRectMake(0, 64, size.width, size.height - 64), UITableViewStylePlain);
    // An empty footer keeps a plain table from drawing separators for blank rows below the last
    // one.
    myTableView->setTableFooterView(UIView::make<UIView>());
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    std::weak_ptr<RQMessageVC> weak = sharedAs<RQMessageVC>();
    myTableView->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "refreshData", nw::weakCall(weak, &RQMessageVC::refreshData)));
    view()->addSubview(myTableView);
    // Last of all, since it needs the header attached above and the table in its place.
    myTableView->refreshHeader()->beginRefreshing();
}

void RQMessageVC::viewWillAppear(bool animated)
{
    RQBaseVC::viewWillAppear(animated);
    // Asks again at each appearance, so that marks changed while another screen was on top are
    // picked up. The test covers an appearance without a table.
    if (myTableView) requestNetWork();
}

void RQMessageVC::requestNetWork()
{
    std::weak_ptr<RQMessageVC> weak = sharedAs<RQMessageVC>();
    const Json* id = nw::objectForKey(infoDic, "userid");
    HHTTPRequest::postParameters({{"userid", id ? nw::description(*id) : std::string()}}, "get.member.messagecheck",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto me = weak.lock();
                                     if (!me) return;
                                     // Comes before the error test, so that the refresh animation
                                     // also stops after a failed request.
                                     if (auto header = me->myTableView->refreshHeader()) header->endRefreshing();
                                     if (error) return;
                                     auto flags = nw::me::messageFlags(reply);
                                     // A reply that yields no flags keeps the earlier ones, and
                                     // the rows stay as they were.
                                     if (!flags) return;
                                     // Replaced and reloaded together, because both the row count
                                     // and the cells read dataArray.
                                     me->dataArray = *flags;
                                     me->myTableView->reloadData();
                                 });
}

long RQMessageVC::numberOfRowsInSection(UITableView&, long)
{
    // The last flag gets no row: four flags make three rows. The empty case is handled apart,
    // since it would otherwise give -1.
    return dataArray.empty() ? 0 : static_cast<long>(dataArray.size()) - 1;
}

std::shared_ptr<UITableViewCell> RQMessageVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath)
{
    auto cell = RQMessageCell::creatCellWithTableView(tableView);
    // The index is in range because there is always one row fewer than there are flags. Any value
    // other than 0 counts as marked.
    cell->displayCellIndexPath(indexPath, dataArray[static_cast<std::size_t>(indexPath.row)] != 0);
    return cell;
}

void RQMessageVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Listed in row order, so row 0 opens the first name.
    static const char* screens[3] = {"ZanViewController", "RQMyNewsCommentVC", "RQMyNewsNotifyVC"};
    // The row count comes from the reply and the list has three names: with five flags there would
    // be four rows, and a tap on the last would do nothing.
    if (indexPath.row < 0 || indexPath.row > 2) return;
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(screens[indexPath.row]));
}
