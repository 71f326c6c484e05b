/*
 * Builds the member centre as a scrolling table whose header view holds the photo, the login or
 * name parts and the shortcuts. The header is laid out once, in both its guest and member forms,
 * and each appearance then decides which form shows. The stored member record in infoDic feeds the
 * header and the message request, while rows_ backs the table callbacks, so both are renewed
 * before anything reads them. Taps end either in openLogin or in a named screen that open fetches
 * from the registry. Replies from the server arrive through weak pointers and touch the screen
 * only if it still exists.
 */
#include "me/centre/rq_my_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/centre/me_look.hpp"
#include "me/centre/rq_my_cell.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/button_utility.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::me::scaledH;
using nw::me::scaledW;

namespace {

constexpr const char* kMyGrey = "#999999";
constexpr const char* kMyGap = "#f4f4f4";
constexpr const char* kMyPhoto = "user_touxiang";
// These sizes go through scaledW or scaledH before use, except kMyPhotoY, which is taken as plain
// points.
constexpr CGFloat kMyPhotoX = 34, kMyPhotoY = 20, kMyPhoto90 = 90, kMyHeader = 210, kMyRow = 55, kMyLevel = 35;
constexpr CGFloat kMyTabBar = 49;

struct Shortcut {
    const char* icon;
    const char* title;
};
// The order counts: an entry's index is added to kShortcutTag to give the button's tag, which
// picks the target screen, and index 2 also carries the red dot. Moving an entry would part its
// title from its screen.
constexpr Shortcut kShortcuts[4] = {{"user_jinbi", "金币商城"},
                                    {"user_shoucang", "我的收藏"},
                                    {"user_xiaoxi", "消息通知"},
                                    {"user_qinqing", "亲情账户"}};

// Two points larger on a large phone, so myFont(18) gives 20 there and 18 elsewhere.
CGFloat myFont(CGFloat size) { return nw::isLargePhoneScreen() ? size + 2 : size; }

}  // namespace

// ---- UIViewController

void RQMyViewController::viewDidLoad()
{
    // The base class goes first, because the lines below set up its title label and bar buttons.
    BaseTableViewController::viewDidLoad();
    labelTitle->setText("我");
    btnLeft->setImage(nw::namedImage("user_sousuo"), UIControlStateNormal);
    const CGFloat W = nw::screenWidth();
    // Flush with the right edge and from y 20 to 64, which is the same 64 points that initViews
    // takes off the table's height.
    btnRight->setFrame(CGRectMake(W - 64, 20, 64, 44));
    btnRight->setImage(nw::namedImage("user_qiandao"), UIControlStateNormal);
    btnRight->setTitle("签到", UIControlStateNormal);
    btnRight->setTitleColor(UIColor::colorWithHexString(kMyGrey), UIControlStateNormal);
    btnRight->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 12 : 10);
    // Placed after the image, title and font, so that the arrangement works on the button's final
    // contents.
    UIButton_Utility::setImagePosition(*btnRight, UIButton_Utility::ImagePositionTop, 4);
    btnRight->setHidden(false);
}

void RQMyViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Read before the two calls below, since both the header and the message request take their
    // values from infoDic.
    infoDic = nw::me::storedMemberRecord();
    refershUserCenter();
    if (TQUser::isLogin()) {
        requestNetWorkCheckMessage();
    } else {
        // A guest sends no request whose reply could clear the dot, so one left from a member is
        // hidden here.
        imgMsgMark->setHidden(true);
    }
    // Every appearance, a guest's too: a logout made above takes the merchant's row with it.
    rows_ = nw::me::meRows(merchant());
    tableViewDefault->reloadData();
}

// ---- BaseMallViewController

void RQMyViewController::initViews()
{
    BaseTableViewController::initViews();
    makeHeader();
    // Needs makeHeader to have run: the shortcuts are placed below btnHead and added to headView.
    makeShortcuts();
    CGRect frame = tableViewDefault->frame();
    // On a screen 667 points high this gives 667 - 64 - 49 = 554.
    frame.size.height = UIScreen::mainScreen()->bounds().size.height - 64 - kMyTabBar;
    tableViewDefault->setFrame(frame);
    // A table takes the height of its header view from that view's frame, so the frame must be
    // final by now.
    tableViewDefault->setTableHeaderView(headView);
}

// Creates the guest's and the member's parts together, with the member's hidden. Most positions
// are measured from the photo's frame, so moving the photo moves its neighbours too.
void RQMyViewController::makeHeader()
{
    const CGFloat W = nw::screenWidth();
    headView = UIView::make<UIView>(CGRectMake(0, 0, W, scaledH(kMyHeader)));
    headView->setBackgroundColor(UIColor::whiteColor());
    // The controller owns the header and the header owns these callbacks; a strong pointer in them
    // would close a cycle and keep the screen alive.
    std::weak_ptr<RQMyViewController> weak = self<RQMyViewController>();
    headView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &RQMyViewController::headViewTapForLogin)));

    const CGFloat side = scaledW(kMyPhoto90);
    btnHead = UIButton::buttonWithType(UIButtonTypeCustom);
    btnHead->setFrame(CGRectMake(scaledW(kMyPhotoX), kMyPhotoY, side, side));
    btnHead->setClipsToBounds(true);
    // Half the side of a square makes a circle, and clipping cuts the picture to it.
    btnHead->layer()->cornerRadius = side / 2;
    btnHead->setBackgroundImage(nw::namedImage(kMyPhoto), UIControlStateNormal);
    btnHead->addTarget(nullptr, "btnClickedHeadForLogin",
                       nw::weakCall(weak, &RQMyViewController::btnClickedHeadForLogin), UIControlEventTouchUpInside);
    headView->addSubview(btnHead);
    // Taken after the frame is set. At scale 1 the photo spans x 34 to 124 and y 20 to 110, with
    // its middle at y 65.
    const CGRect photo = btnHead->frame();

    btnLoad = UIButton::buttonWithType(UIButtonTypeCustom);
    btnLoad->setFrame(CGRectMake(CGRectGetMaxX(photo), CGRectGetMidY(photo) - 15, 100, 30));
    btnLoad->setTitle("立即登录", UIControlStateNormal);
    btnLoad->setTitleColor(UIColor::colorWithHexString(kMyGrey), UIControlStateNormal);
    btnLoad->titleLabel()->font = UIFont::systemFontOfSize(myFont(18));
    btnLoad->addTarget(nullptr, "btnClickedForLogin", nw::weakCall(weak, &RQMyViewController::btnClickedForLogin),
                       UIControlEventTouchUpInside);
    headView->addSubview(btnLoad);

    // The label's centre lies 5 points above the photo's middle: at scale 1 it runs from y 49.5 to
    // 70.5. Its right end stays 10 points inside the screen.
    labName = UIView::make<UILabel>(
        CGRectMake(CGRectGetMaxX(photo) + 15, CGRectGetMidY(photo) - 5 - 10.5, W - CGRectGetMaxX(photo) - 25, 21));
    labName->textColor = UIColor::colorWithHexString(kMyGrey);
    labName->font = UIFont::systemFontOfSize(myFont(18));
    labName->setHidden(true);
    headView->addSubview(labName);

    const CGFloat ring = scaledW(kMyLevel);
    btnLv = UIButton::buttonWithType(UIButtonTypeCustom);
    // The ring overlaps the photo's lower right corner. At scale 1 it covers x 96 to 131 and y 70
    // to 105.
    btnLv->setFrame(CGRectMake(CGRectGetMaxX(photo) - ring + 7, CGRectGetMaxY(photo) - 5 - ring, ring, ring));
    btnLv->setClipsToBounds(true);
    btnLv->layer()->cornerRadius = ring / 2;
    btnLv->layer()->borderWidth = 1;
    btnLv->layer()->borderColor = UIColor::whiteColor();
    btnLv->setTitle("Lv0", UIControlStateNormal);
    btnLv->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnLv->titleLabel()->font = UIFont::systemFontOfSize(myFont(12));
    btnLv->setBackgroundColor(UIColor::colorWithHexString("#ffbc00"));
    btnLv->setHidden(true);
    headView->addSubview(btnLv);

    levelView = UIView::make<TQLevelView>(
        CGRectMake(CGRectGetMaxX(btnLv->frame()) + 7, CGRectGetMidY(btnLv->frame()) - 8, 120, 16));
    // The view stays hidden until refershUserCenter shows it, and that same call draws the badge
    // for the member's own level.
    levelView->levelImage(Json("5"));
    levelView->setHidden(true);
    headView->addSubview(levelView);

    angleImgv = UIView::make<UIImageView>(CGRectMake(W - scaledW(50), CGRectGetMidY(photo) - 9, 10, 18));
    angleImgv->setImage(nw::namedImage("icon_next"));
    angleImgv->setHidden(true);
    headView->addSubview(angleImgv);
}

void RQMyViewController::makeShortcuts()
{
    // At scale 1 the top is 20 + 90 + 35 = 145, and buttons 65 high then end at 210, exactly the
    // header's height.
    const CGFloat W = nw::screenWidth(), top = CGRectGetMaxY(btnHead->frame()) + 35, icon = scaledW(25);
    std::weak_ptr<RQMyViewController> weak = self<RQMyViewController>();
    for (long i = 0; i < 4; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Each button is one point narrower than a quarter of the screen: at width 320 they start
        // at 0, 80, 160 and 240 and are 79 wide. The divider is drawn in the point left over.
        button->setFrame(CGRectMake(i * W / 4, top, W / 4 - 1, scaledH(65)));
        button->tag = kShortcutTag + i;
        // One handler serves all four buttons, told apart by the tag passed along here.
        button->addTarget(
            nullptr, "btnClickedForClass:", nw::weakCall(weak, &RQMyViewController::btnClickedForClass, button->tag),
            UIControlEventTouchUpInside);
        auto title = UIView::make<UILabel>(CGRectMake(0, icon + 10, W / 4, 21));
        title->setText(kShortcuts[i].title);
        title->textAlignment = NSTextAlignmentCenter;
        title->font = UIFont::systemFontOfSize(myFont(14));
        title->textColor = UIColor::colorWithHexString(kMyGrey);
        // Touches have to pass through the label and the picture to reach the button beneath them.
        title->userInteractionEnabled = false;
        auto picture = UIView::make<UIImageView>(CGRectMake(W / 8 - icon / 2, 0, icon, icon));
        picture->setImage(nw::namedImage(kShortcuts[i].icon));
        picture->userInteractionEnabled = false;
        button->addSubview(picture);
        button->addSubview(title);
        if (i < 3) {
            auto line = UIView::make<UIView>(CGRectMake(W / 4 - 1, 12, 0.5, scaledH(40)));
            line->setBackgroundColor(UIColor::colorWithHexString(kMyGrey));
            button->addSubview(line);
        }
        // The only place where imgMsgMark is created. viewWillAppear and the message reply use it
        // without a null test, so this branch must be reached whenever the shortcuts are built.
        if (button->tag == kShortcutTag + 2) {
            const CGFloat dot = scaledW(10);
            // At scale 1 the dot is 10 wide and starts 5 left of the picture's right edge, so it
            // sits centred on that edge.
            imgMsgMark =
                UIView::make<UIImageView>(CGRectMake(CGRectGetMaxX(picture->frame()) - scaledW(5), 0, dot, dot));
            imgMsgMark->setBackgroundColor(UIColor::colorWithHexString("#ee0a00"));
            imgMsgMark->layer()->cornerRadius = dot / 2;
            imgMsgMark->setClipsToBounds(true);
            imgMsgMark->setHidden(true);
            button->addSubview(imgMsgMark);
        }
        headView->addSubview(button);
    }
}

void RQMyViewController::initData()
{
    BaseTableViewController::initData();
    rows_ = nw::me::meRows(merchant());
    std::weak_ptr<RQMyViewController> weak = self<RQMyViewController>();
    HHTTPRequest::getParameters(Json::object(), "get.contact.us",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto me = weak.lock();
                                    // Each test protects the next step: the screen may be gone,
                                    // the request may have failed, and an empty list has no
                                    // element 0 to read.
                                    if (!me || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
                                    const Json& first = reply["data"][0];
                                    if (!first.is_object()) return;
                                    me->strTel = nw::me::recordText(first, "severtel");
                                    me->showContactNumber();
                                });
}

// Finds the label by its tag, as the contact row may have no cell at the moment. Then nothing is
// written here, and cellForRowAtIndexPath puts strTel in when the row is next made.
void RQMyViewController::showContactNumber()
{
    if (auto label = std::dynamic_pointer_cast<UILabel>(tableViewDefault->viewWithTag(kTelLabelTag)))
        label->setText(strTel);
}

void RQMyViewController::leftBarClicked()
{
    auto search = nw::ScreenRegistry::make("QJSearchViewController");
    // The registry may have no such screen, so the result is tested before it becomes a navigation
    // root. Guests may search too, hence no login check.
    if (!search) return;
    auto navigation = UINavigationController::withRoot(search);
    navigation->setNavigationBarHidden(true, false);
    presentViewController(navigation, true);
}

void RQMyViewController::btnRightClicked()
{
    // The sign-in is not resumed after the login; the member taps again.
    if (!TQUser::isLogin()) return openLogin();
    open({"RQSignInViewController"});
}

// ---- UITableViewDataSource

long RQMyViewController::numberOfRowsInSection(UITableView&, long section)
{
    // The section count is fixed at 3 while rows_ may hold fewer sections, for example before
    // initData fills it; such a section reports 0 rows.
    return section >= 0 && section < static_cast<long>(rows_.size()) ? static_cast<long>(rows_[section].size()) : 0;
}

std::shared_ptr<UITableViewCell> RQMyViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    auto cell = RQMyCell::cellWithTableView(tableView);
    // Not range-checked: it relies on the table having counted its rows from this same rows_, so a
    // change to rows_ has to be followed by reloadData.
    const auto& row = rows_[indexPath.section][indexPath.row];
    cell->imgView->setImage(nw::namedImage(row.icon));
    cell->labTitle->setText(row.title);
    // The contact row is known by its position alone. didSelectRowAtIndexPath makes the same test,
    // and both must follow the row order that meRows gives.
    const bool contact = indexPath.section == 2 && indexPath.row == 1;
    cell->labTel->setHidden(!contact);
    // Cells are reused, so the tag is cleared on other rows; otherwise showContactNumber could
    // find an old cell and write the number into the wrong row.
    cell->labTel->tag = contact ? kTelLabelTag : 0;
    cell->labTel->setText(contact ? strTel : std::string());
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQMyViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return scaledH(kMyRow);
}

std::optional<CGFloat> RQMyViewController::heightForHeaderInSection(UITableView&, long section)
{
    return nw::me::meSectionGap(section, merchant());
}

// Takes its height from the same function as heightForHeaderInSection, so that the grey strip
// fills the gap exactly.
std::shared_ptr<UIView> RQMyViewController::viewForHeaderInSection(UITableView&, long section)
{
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, nw::screenWidth(), nw::me::meSectionGap(section, merchant())));
    gap->setBackgroundColor(UIColor::colorWithHexString(kMyGap));
    return gap;
}

void RQMyViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Done first, so the early returns below also leave the row without its highlight.
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section >= static_cast<long>(rows_.size()) ||
        indexPath.row >= static_cast<long>(rows_[indexPath.section].size()))
        return;
    if (rows_[indexPath.section][indexPath.row].needsMember && !TQUser::isLogin()) return openLogin();
    // Handled before rowTarget, because this row places a call instead of opening a screen. Until
    // the number has arrived a tap does nothing.
    if (indexPath.section == 2 && indexPath.row == 1) {
        if (strTel.empty()) return;
        // A web view hands the address to the system, which asks before it calls.
        if (!callWebView) {
            // Created at the first call and kept for later ones. Its zero size keeps it out of
            // sight although it is part of the view.
            callWebView = UIView::make<UIWebView>(CGRectZero);
            view()->addSubview(callWebView);
        }
        if (auto request = NSURLRequest::requestWithString("tel:" + strTel)) callWebView->loadRequest(*request);
        return;
    }
    if (auto target = nw::me::rowTarget(indexPath.section, indexPath.row)) open(*target);
}

// ---- the screen's own actions

void RQMyViewController::refershUserCenter()
{
    // This one flag drives every part, so the login button and the member's name are never visible
    // together.
    const bool member = TQUser::isLogin();
    labName->setHidden(!member);
    btnLv->setHidden(!member);
    levelView->setHidden(!member);
    btnLoad->setHidden(member);
    // More than looks: btnClickedHeadForLogin reads the selected state, and headViewTapForLogin
    // reads the header's tag set below, to choose between login and the member's details.
    btnHead->setSelected(member);
    angleImgv->setHidden(!member);
    headView->tag = member ? kMemberHeaderTag : kGuestHeaderTag;
    if (!member) {
        // Both picture layers of the button are reset, so that no part of the former member's
        // photo remains.
        btnHead->setImage(nullptr, UIControlStateNormal);
        btnHead->setBackgroundImage(nw::namedImage(kMyPhoto), UIControlStateNormal);
        return;
    }
    nw::showWebPicture(btnHead, UIControlStateNormal, nw::me::recordText(infoDic, "portrait"), kMyPhoto);
    labName->setText(nw::me::recordText(infoDic, "Nolvet"));
    // No level stored: "Lv0" in the lowest tier's colour, and no icons.
    const Json* level = nw::objectForKey(infoDic, "userlevel");
    // The number picks the colour and the stored value gives the text: a level of 3 yields the
    // colour for 3 and the title "Lv3".
    const long L = level ? static_cast<long>(nw::integerValue(*level)) : 0;
    btnLv->setBackgroundColor(UIColor::colorWithHexString(TQLevelView::ringColourText(L)));
    btnLv->setTitle("Lv" + (level ? nw::description(*level) : std::string("0")), UIControlStateNormal);
    levelView->levelImage(level ? *level : Json());
}

void RQMyViewController::requestNetWorkCheckMessage()
{
    // A record without "userid" still sends the request, with an empty text.
    const Json* userid = nw::objectForKey(infoDic, "userid");
    std::weak_ptr<RQMyViewController> weak = self<RQMyViewController>();
    HHTTPRequest::postParameters({{"userid", userid ? nw::description(*userid) : std::string()}},
                                 "get.member.messagecheck",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto me = weak.lock();
                                     if (!me || error) return;
                                     // An empty result leaves the dot as it was. Otherwise the
                                     // value says whether to show it, hence the negation for
                                     // setHidden.
                                     if (auto shown = nw::me::newMessageDot(reply)) me->imgMsgMark->setHidden(!*shown);
                                 });
}

void RQMyViewController::headViewTapForLogin()
{
    if (headView->tag == kGuestHeaderTag) return openLogin();
    open({"RQUserInfoVC"});
}

void RQMyViewController::btnClickedHeadForLogin()
{
    if (!btnHead->selected()) return openLogin();
    open({"RQUserInfoVC"});
}

void RQMyViewController::btnClickedForLogin() { openLogin(); }

void RQMyViewController::btnClickedForClass(long tag)
{
    if (!TQUser::isLogin()) return openLogin();
    auto user = TQUser::sharedUser();
    // Without a shared user both home values are passed as empty texts, and an empty result opens
    // nothing.
    if (auto target = nw::me::shortcutTarget(tag, user ? user->isMemberOfHomeAccount : std::string(),
                                             user ? user->homeid : std::string()))
        open(*target);
}

// ---- private

bool RQMyViewController::merchant() const
{
    // Tested before the user's type, so a guest never counts as a merchant, whatever the shared
    // user holds.
    if (!TQUser::isLogin()) return false;
    auto user = TQUser::sharedUser();
    return user && user->type == "1";
}

// Screens are named by text, so this code needs no include for each one it opens.
void RQMyViewController::open(const nw::me::MeTarget& target)
{
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(target.className, target.arguments));
}

// Coming back from the login screen runs viewWillAppear again, which redraws the header and rows
// for the new state.
void RQMyViewController::openLogin() { nw::me::pushHidingTabBar(*this, nw::LoginScreen::make()); }
