/*
 * Shows a family's members in a table, with the family's gold in the header and the ways to add
 * members or quit in the footer. reload sends two independent requests, for the roles and for the
 * member list; showRoles and showList store the answers, and both call layoutRoles, which may
 * therefore run while the other answer is still out. The own entry and ISSmall together choose the
 * footer, the row arrows and whether a tap opens the member detail. The posts "publishSucess" and
 * "info" make the screen reload, so other screens can refresh it without knowing it.
 */
#include "gold/family/family_members.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr const char* kMembersGrey = "#9FA0A0";
constexpr const char* kMembersRed = "#B6292F";
constexpr const char* kMembersQuitSmall = "当前帐户不足两人,解除关联后 账户将被解散,是否解除?";
constexpr const char* kMembersQuitOther = "确定退出当前家庭账户?";
constexpr const char* kMembersQuitFailed = "解除家庭账户失败";
// The %ld is no printf argument here: freePlacesText looks for these three characters and swaps
// them for the number, so the text has to keep the marker as it is.
constexpr const char* kMembersFreePlaces = "您还可以添加%ld名家庭成员";

CGFloat tall(CGFloat x) { return familyScreenHeight() > 480 ? x * familyScreenHeight() / 568 : x; }

std::shared_ptr<UILabel> cellLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat size)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::colorWithHexString(kMembersGrey);
    parent->addSubview(label);
    return label;
}

std::string freePlacesText(long places)
{
    std::string text = kMembersFreePlaces;
    // The marker has to be found: find would otherwise give npos, and replace throws
    // std::out_of_range for that position. With places at 2 the text reads "您还可以添加2名家庭成员".
    text.replace(text.find("%ld"), 3, std::to_string(places));
    return text;
}

}  // namespace

// ---- FamilyListCell

void FamilyListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const bool large = nw::isLargePhoneScreen();
    // The two 640-wide screen modes get the smaller avatar. At height 568 such a screen has side
    // 45 in a row of 70, so the avatar starts at y 12.5.
    const CGFloat side = tall(nw::isScreenMode(640, 960) || nw::isScreenMode(640, 1136) ? 45 : 50);
    const CGFloat row = tall(70);
    avatar = UIView::make<UIImageView>(CGRectMake(15, (row - side) / 2, side, side));
    avatar->layer()->cornerRadius = side / 2;
    avatar->setClipsToBounds(true);
    contentView()->addSubview(avatar);
    // The text column starts 10 points after the avatar: 15 of margin plus side plus 10. It
    // follows the avatar's size, so a change to side moves both labels along.
    const CGFloat x = 25 + side;
    nameLabel = cellLabel(contentView(), CGRectMake(x, row / 2 - 24, 90, 22), large ? 18 : 16);
    phoneLabel = cellLabel(contentView(), CGRectMake(x, row / 2 + 2, 130, 22), large ? 18 : 16);
    // The mark ends at width - 118, 6 points before the account label at width - 112, so the two
    // read as one line.
    masterMark = UIView::make<UIImageView>(CGRectMake(familyScreenWidth() - 158, row / 2 - 23, 40, 18));
    masterMark->setImage(UIImage::imageNamed("family_zhu"));
    contentView()->addSubview(masterMark);
    accountLabel = cellLabel(contentView(), CGRectMake(familyScreenWidth() - 112, row / 2 - 24, 90, 20), large ? 14 : 12);
    statusLabel = cellLabel(contentView(), CGRectMake(familyScreenWidth() - 112, row / 2 + 4, 90, 20), large ? 14 : 12);
    statusLabel->textColor = familyRGB(46, 167, 224);
    // The cell draws its own one-point line at the bottom because the table's separators are
    // switched off in viewDidLoad.
    auto line = UIView::make<UIView>(CGRectMake(0, row - 1, familyScreenWidth(), 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    contentView()->addSubview(line);
}

// Cells are reused, so what depends on the entry is set in both directions: mark shown or hidden,
// arrow or none, orange or grey. Setting a property in one case only would let the previous
// member's look show through.
void FamilyListCell::setRecord(const Relationlist& entry, bool arrow)
{
    nw::showWebPicture(avatar, entry.portrait, "user_photo");
    nameLabel->setText(entry.rolename);
    phoneLabel->setText(nw::gold::maskedPhone(entry.usermobile));
    const bool master = entry.isMaster();
    accountLabel->setText(master ? "家庭主帐号" : "家庭子帐号");
    accountLabel->textColor = master ? familyRGB(234, 85, 20) : UIColor::colorWithHexString(kMembersGrey);
    masterMark->setHidden(!master);
    // The entry keeps its state as text; it is turned into a number here because rowStateText
    // chooses by number.
    statusLabel->setText(nw::gold::rowStateText(static_cast<long>(nw::integerValue(std::string_view(entry.state)))));
    accessoryType = arrow ? UITableViewCellAccessoryDisclosureIndicator : UITableViewCellAccessoryNone;
}

// ---- NoListCell

void NoListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // The label fills the whole row, so its height has to stay equal to what
    // heightForRowAtIndexPath returns.
    label = UIView::make<UILabel>(CGRectMake(0, 0, familyScreenWidth(), tall(70)));
    label->font = UIFont::systemFontOfSize(18);
    label->textColor = UIColor::colorWithHexString("#C9CACA");
    label->textAlignment = NSTextAlignmentCenter;
    label->setText("还没有家庭成员，快去邀请家人吧");
    contentView()->addSubview(label);
}

// ---- FamilyViewController

FamilyViewController::~FamilyViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void FamilyViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    infoDic = memberRecord();
    // Opened for the member's own family by a record that names it in "createhomeid" (a master's)
    // and leaves "homeid" 0.
    if (nw::integerValue(std::string_view(homeid)) == 0) homeid = familyText(infoDic, "createhomeid");
    std::weak_ptr<FamilyViewController> weak = sharedAs<FamilyViewController>();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(this, nw::weakCall(weak, &FamilyViewController::reload), "publishSucess");
    centre.addObserver(
        this,
        [weak](const NSNotification& note) {
            auto me = weak.lock();
            if (!me) return;
            // Only the member detail's post names the family to show; any other only reloads.
            if (note.object == nw::gold::familySender() && note.userInfo.is_object()) {
                // The new id has to be in place before reload below, which reads homeid when it
                // builds the request. A post without an id leaves the family as it is.
                const std::string id = familyText(note.userInfo, "homeid");
                if (!id.empty()) me->homeid = id;
            }
            me->reload();
        },
        "info");
    navBar->rightBtn->setHidden(false);
    setMailButton(1);
    navBar->rightBtn->addTarget(nullptr, "check", nw::weakCall(weak, &FamilyViewController::runInvitationCheck, false),
                                UIControlEventTouchUpInside);

    makeHeader();
    // Both footers are built up front, because only the list reply tells which one applies and
    // showList then just swaps them. It also means that the six role buttons exist even while the
    // sub account's footer is showing.
    masterFooter = makeFooter(true);
    subFooter = makeFooter(false);
    tableView = UITableView::withStyle(CGRectMake(0, 64, familyScreenWidth(), familyScreenHeight() - 64), UITableViewStylePlain);
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    tableView->setTableHeaderView(header);
    // A first choice made from ISSmall alone, valid until showList knows the member's own entry.
    // makeHeader and makeFooter must have run by now, as they create the views used here.
    tableView->setTableFooterView(ISSmall ? subFooter : masterFooter);
    masterBadge->setHidden(ISSmall);
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    // Pulling down runs the same reload as the posts do; showList ends the refresh once the list
    // request has answered.
    tableView->setRefreshHeader(nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>(
        nw::weakCall(weak, &FamilyViewController::reload)));
    view()->addSubview(tableView);
    // The loading sign covers the first load only. showList takes it down on success and on a
    // first failure alike; later reloads do not put it up again.
    TQTool::showHud(view(), "加载中", true);
    reload();
}

void FamilyViewController::viewWillAppear(bool animated)
{
    FamilyScreen::viewWillAppear(animated);
    askMailState();
}

// With n() at 1 or more, back skips the screens in between and goes to the first one; with n() at
// 0 it goes back a single step.
void FamilyViewController::backClicked()
{
    auto navigation = navigationController();
    if (!navigation) return;
    if (n() >= 1) navigation->popToRootViewControllerAnimated(true);
    else navigation->popViewControllerAnimated(true);
}

void FamilyViewController::makeHeader()
{
    const CGFloat W = familyScreenWidth();
    header = UIView::make<UIView>(CGRectMake(0, 0, W, tall(115)));
    header->setBackgroundColor(UIColor::colorWithHexString("#E6F4FB"));
    ownAvatar = UIView::make<UIImageView>(CGRectMake(20, (tall(115) - 66) / 2, 66, 66));
    ownAvatar->layer()->cornerRadius = 33;
    ownAvatar->setClipsToBounds(true);
    nw::showWebPicture(ownAvatar, familyText(memberRecord(), "portrait"), "user_photo");
    header->addSubview(ownAvatar);
    // Centred under the avatar: that spans x 20 to 86 and the badge 33 to 73, both with their
    // middle at 53. Starting 56 below the avatar's top, it overlaps the lowest 10 points.
    masterBadge = UIView::make<UIImageView>(CGRectMake(33, (tall(115) - 66) / 2 + 56, 40, 18));
    masterBadge->setImage(UIImage::imageNamed("family_zhu"));
    header->addSubview(masterBadge);
    goldButton = UIButton::buttonWithType(UIButtonTypeCustom);
    goldButton->setFrame(CGRectMake(100, (tall(115) - 30) / 2, W - 110, 30));
    goldButton->setImage(UIImage::imageNamed("family_jinbi"), UIControlStateNormal);
    goldButton->setTitle("家庭金币: 0 金币", UIControlStateNormal);
    goldButton->setTitleColor(familyRGB(234, 85, 20), UIControlStateNormal);
    goldButton->titleLabel()->font = UIFont::systemFontOfSize(16);
    // A button is used only to set a picture beside a text; it takes no touches. showList replaces
    // the title when the list arrives.
    goldButton->userInteractionEnabled = false;
    header->addSubview(goldButton);
}

// Builds either footer from the same quit and help buttons, with the role buttons or a note above
// them. The master variant also fills the fields that layoutRoles works on and appends to
// roleButtons, so it may run only once per screen: a second run would leave twelve buttons, and
// layoutRoles returns unless there are exactly six.
std::shared_ptr<UIView> FamilyViewController::makeFooter(bool master)
{
    const CGFloat W = familyScreenWidth();
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, W, master ? 290 : 280));
    footer->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    std::weak_ptr<FamilyViewController> weak = sharedAs<FamilyViewController>();
    // Turns an action on the screen into a button callback. The screen owns the footers and these
    // own the buttons, so a strong handle in the callback would form a cycle and the screen would
    // never be freed.
    const auto tapped = [weak](const std::function<void(FamilyViewController&)>& act) {
        return [weak, act](const std::shared_ptr<UIControl>&) {
            if (auto me = weak.lock()) act(*me);
        };
    };
    CGFloat y = 20;
    if (master) {
        auto title = UIView::make<UILabel>(CGRectMake(15, 10, W - 30, 20));
        title->font = UIFont::systemFontOfSize(14);
        title->textColor = UIColor::colorWithHexString(kMembersGrey);
        title->setText("添加家庭成员");
        footer->addSubview(title);
        firstRow = UIView::make<UIView>(CGRectMake(0, 40, W, 44));
        secondRow = UIView::make<UIView>(CGRectMake(0, 90, W, 44));
        // The replacement views lie over the rows they stand in for: this one spans 40 to 134, the
        // height of both rows, and substitute2 has the second row's frame. layoutRoles decides
        // which of them show.
        substitute1 = UIView::make<UIView>(CGRectMake(0, 40, W, 94));
        substitute2 = UIView::make<UIView>(CGRectMake(0, 90, W, 44));
        for (const auto& part : {firstRow, secondRow, substitute1, substitute2}) footer->addSubview(part);
        auto full = UIView::make<UILabel>(CGRectMake(15, 30, W - 30, 20));
        full->font = UIFont::systemFontOfSize(14);
        full->textColor = UIColor::colorWithHexString(kMembersGrey);
        full->textAlignment = NSTextAlignmentCenter;
        full->setText("家庭成员已满，不能再添加了");
        substitute1->addSubview(full);
        substitute1->setHidden(true);
        substitute2->setHidden(true);
        // Four gaps of 15 take the 60. With W at 320 a button is about 86.7 wide, the three start
        // at about 15, 116.7 and 218.3, and the last ends at 305, again 15 from the edge.
        const CGFloat width = (W - 60) / 3;
        for (int i = 0; i < 6; ++i) {
            auto button = UIButton::buttonWithType(UIButtonTypeCustom);
            button->setFrame(CGRectMake(15 + (i % 3) * (width + 15), 4, width, 34));
            button->tag = 100 + i;
            button->titleLabel()->font = UIFont::systemFontOfSize(14);
            button->layer()->cornerRadius = 10;
            button->layer()->borderWidth = 1;
            // The number is captured by value, so the callback does not have to hold the button it
            // belongs to. roleClicked takes the 100 off again to get the index.
            const long tag = 100 + i;
            button->addTarget(nullptr, "role", tapped([tag](FamilyViewController& me) { me.roleClicked(tag); }),
                              UIControlEventTouchUpInside);
            (i < 3 ? firstRow : secondRow)->addSubview(button);
            // Appended in tag order, so roleButtons[i] is the button with tag 100 + i; layoutRoles
            // and roleClicked both rely on that.
            roleButtons.push_back(button);
        }
        freePlaces = UIView::make<UILabel>(CGRectMake(15, 140, W - 30, 20));
        freePlaces->font = UIFont::systemFontOfSize(14);
        freePlaces->textColor = UIColor::colorWithHexString(kMembersGrey);
        freePlaces->textAlignment = NSTextAlignmentCenter;
        freePlaces->setText(freePlacesText(3));
        footer->addSubview(freePlaces);
        // Leaves room below the places label, which ends at 160. Quit then spans 175 to 215 and
        // help 230 to 252, inside the footer's 290.
        y = 175;
    } else {
        auto note = UIView::make<UILabel>(CGRectMake(15, 30, W - 30, 60));
        note->font = UIFont::systemFontOfSize(14);
        note->numberOfLines = 0;
        note->textColor = UIColor::colorWithHexString(kMembersGrey);
        note->textAlignment = NSTextAlignmentCenter;
        note->setText("您是家庭子帐号，金币计入家庭金币，由家庭主帐号统一兑换。");
        footer->addSubview(note);
        y = 120;
    }
    auto quit = UIButton::buttonWithType(UIButtonTypeCustom);
    quit->setFrame(CGRectMake(30, y, W - 60, 40));
    quit->setTitle("退出家庭账户", UIControlStateNormal);
    quit->setTitleColor(UIColor::colorWithHexString(kMembersRed), UIControlStateNormal);
    quit->titleLabel()->font = UIFont::systemFontOfSize(16);
    quit->layer()->cornerRadius = 10;
    quit->layer()->borderWidth = 1;
    quit->layer()->borderColor = UIColor::colorWithHexString(kMembersRed);
    quit->addTarget(nullptr, "quit", tapped([](FamilyViewController& me) { me.quitClicked(); }),
                    UIControlEventTouchUpInside);
    footer->addSubview(quit);
    auto help = UIButton::buttonWithType(UIButtonTypeCustom);
    help->setFrame(CGRectMake((W - 92) / 2, y + 55, 92, 22));
    help->setTitle("常见问题", UIControlStateNormal);
    help->setTitleColor(UIColor::colorWithHexString(kMembersGrey), UIControlStateNormal);
    help->titleLabel()->font = UIFont::systemFontOfSize(14);
    help->setImage(UIImage::imageNamed("wenti"), UIControlStateNormal);
    help->addTarget(nullptr, "help",
                    tapped([](FamilyViewController& me) {
                        me.push(nw::gold::makeFamilyScreen("ProblemViewController", {}));
                    }),
                    UIControlEventTouchUpInside);
    footer->addSubview(help);
    // Only the master footer's buttons are kept as fields; those of the other footer are reached
    // through their view alone.
    if (master) {
        quitButton = quit;
        helpButton = help;
    }
    return footer;
}

// Starts both requests afresh and returns at once. A retry view left by a failed first load is
// removed first, so it does not stay on top of the table that the new answer fills.
void FamilyViewController::reload()
{
    if (reloader) {
        reloader->removeFromSuperview();
        reloader = nullptr;
    }
    std::weak_ptr<FamilyViewController> weak = sharedAs<FamilyViewController>();
    TQHTTPRequest::post({{"pageSize", "100"}}, "get.homerelationrole.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            // The reply is checked only if the request itself went through. The
                            // screen may be gone by the time the answer comes, in which case it is
                            // dropped.
                            if (auto me = weak.lock()) me->showRoles(reply, !error && TQTool::checkData(reply));
                        });
    TQHTTPRequest::post({{"homeid", homeid}, {"userid", memberId()}}, "get.homerelation.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto me = weak.lock()) me->showList(reply, !error && TQTool::checkData(reply));
                        });
    // Skipped until a list has arrived once, because viewWillAppear already asks for the mail
    // state while the first load is running.
    if (loaded) askMailState();
}

// Takes over the member list and picks footer, badge and gold text from it. A failure before the
// first success offers a retry; a failure after it keeps the rows already shown.
void FamilyViewController::showList(const Json& reply, bool ok)
{
    if (ok) {
        TQTool::hideHud(view(), true);
        // Each record overwrites the one before, so with several records the last one counts.
        for (const Json& record : reply["data"]) {
            family = FamilyModel::modelObjectWithDictionary(record);
            own = family->ownEntry();
            list = family->relationlist;
        }
        numRow = std::to_string(n());
        // Being the owner is not enough for the master footer: ISSmall overrides it. The badge
        // follows ownership instead, and is also hidden while n() is 0.
        if (own && own->present()) {
            const bool master = own->isowner != 0;
            tableView->setTableFooterView(master && !ISSmall ? masterFooter : subFooter);
            masterBadge->setHidden(!master || n() == 0);
            goldButton->setTitle(" 家庭金币: " + own->homescore + " 金币", UIControlStateNormal);
        } else {
            // Without an own entry there is no role to go by, so the footer falls back to the
            // choice made in viewDidLoad and the gold shows 0.
            tableView->setTableFooterView(ISSmall ? subFooter : masterFooter);
            masterBadge->setHidden(true);
            goldButton->setTitle("家庭金币: 0 金币", UIControlStateNormal);
        }
        // From now on failures no longer bring up the retry view, and reload also asks for the
        // mail state.
        loaded = true;
        layoutRoles();
    } else if (!loaded) {
        TQTool::hideHud(view(), true);
        std::weak_ptr<FamilyViewController> weak = sharedAs<FamilyViewController>();
        // Covers the table's area and leaves the bar free. Its retry runs reload, which takes this
        // view away again before asking.
        nw::showListReloader(reloader, view(), CGRectMake(0, 64, familyScreenWidth(), familyScreenHeight() - 64),
                             nw::weakCall(weak, &FamilyViewController::reload));
    }
    tableView->reloadData();
    // Done after failures as well, since the pull-down header would otherwise go on spinning.
    if (auto refresh = tableView->refreshHeader()) refresh->endRefreshing();
}

// A failed role request leaves the earlier roles in place, and the buttons stay as they are.
void FamilyViewController::showRoles(const Json& reply, bool ok)
{
    if (!ok) return;
    roles = reply["data"];
    layoutRoles();
}

// Brings the role buttons in line with the current roles and n(). It runs after either answer, so
// it has to cope with roles still being empty: the named buttons are then hidden until showRoles
// calls it again.
void FamilyViewController::layoutRoles()
{
    if (roleButtons.size() != 6) return;
    const auto rows = nw::gold::roleRows(n());
    firstRow->setHidden(!rows.firstRow);
    secondRow->setHidden(!rows.secondRow);
    substitute1->setHidden(!rows.substitute1);
    substitute2->setHidden(!rows.substitute2);
    // The label with the free places goes with either flag, so it also stays visible when
    // substitute2 takes the second row's place.
    freePlaces->setHidden(!rows.freePlacesLabel && !rows.substitute2);
    freePlaces->setText(freePlacesText(rows.freePlaces));
    const UIColor colours[6] = {UIColor::colorWithHexString("#F39800"), familyRGB(46, 167, 224),
                                familyRGB(234, 85, 20),                      UIColor::colorWithHexString("#8FC31F"),
                                UIColor::colorWithHexString("#A40B5D"), UIColor::colorWithHexString("#A48B78")};
    for (std::size_t i = 0; i < 6; ++i) {
        auto& button = roleButtons[i];
        std::string title;
        // With four roles, buttons 0 to 3 carry names, button 4 gets no title and is hidden, and
        // button 5 is always "更多". With thirdIsMore, button 2 turns into "更多" even if a third role
        // exists.
        if (i == 5 || (i == 2 && rows.thirdIsMore)) title = " + 更多";
        else if (i < roles.size()) title = " + " + familyText(roles[i], "rolename");
        // With fewer than five roles the buttons without one are hidden.
        button->setHidden(title.empty());
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(colours[i], UIControlStateNormal);
        button->layer()->borderColor = colours[i];
    }
}

void FamilyViewController::roleClicked(long tag)
{
    // Has to agree with the buttons that layoutRoles titles "更多": tag 102 counts as such while n()
    // is 2, and tag 105 otherwise. A change to that layout needs the same change here.
    const bool more = (tag == 102 && n() == 2) || (tag == 105 && n() != 2);
    if (more) {
        push(nw::gold::makeFamilyScreen("MoreRelationViewController", {{"dataArray", roles},
                                                                       {"numRow", numRow},
                                                                       {"ISNew", ISNew},
                                                                       {"homeid", homeid},
                                                                       {"ISQuite", ISQuite}}));
        return;
    }
    const auto index = static_cast<std::size_t>(tag - 100);
    // Drops taps with no role behind them. Tag 105 while n() is 2 gives index 5 and stops here;
    // tag 101 gives index 1 and goes on if at least two roles have arrived.
    if (index >= roles.size() || index > 4) return;
    // The name handed over is the button's title, so it carries the leading " + "; the role itself
    // is identified by "nameID".
    push(nw::gold::makeFamilyScreen("addAccountViewController",
                                    {{"homeid", homeid},
                                     {"ISNew", ISNew},
                                     {"ISTwoPop", ISTwoPop},
                                     {"ISQuite", ISQuite},
                                     {"name", roleButtons[index]->titleForState(UIControlStateNormal).value_or("")},
                                     {"numRow", numRow},
                                     {"isMainView", true},
                                     {"nameID", familyText(roles[index], "roleid")}}));
}

void FamilyViewController::quitClicked()
{
    std::weak_ptr<FamilyViewController> weak = sharedAs<FamilyViewController>();
    // With n() at 1 the question warns that leaving dissolves the account; otherwise it is the
    // plain one. The request in quit is the same for both.
    confirm(n() == 1 ? kMembersQuitSmall : kMembersQuitOther, "", nw::weakCall(weak, &FamilyViewController::quit));
}

void FamilyViewController::quit()
{
    send<FamilyViewController>(
        "update.homerelation.add", {{"userid", memberId()}, {"homeid", homeid}, {"operation", "4"}},
        [](FamilyViewController& me, const Json& reply, bool ok) {
            if (!ok) return;
            if (nw::gold::replyState(reply) == 1) {
                // The stored family is cleared before the entry screen opens, so that screen does
                // not start from a record that still names the family just left. Any other state
                // leaves the record alone and shows the reply's message or the fixed text.
                keepFamily(FamilyRole::none);
                me.push(nw::gold::makeFamilyScreen("FamilyNewViewController", {{"ISQuite", true}}));
                return;
            }
            const std::string message = nw::gold::replyMessage(reply);
            TQTool::showAlert(message.empty() ? kMembersQuitFailed : message);
        });
}

// Never less than one row: with n() at 0 that single row is the one cellForRowAtIndexPath fills
// with the invitation hint.
long FamilyViewController::numberOfRowsInSection(UITableView&, long) { return std::max(1L, n()); }

std::shared_ptr<UITableViewCell> FamilyViewController::cellForRowAtIndexPath(UITableView& table,
                                                                             const NSIndexPath& indexPath)
{
    if (n() == 0) {
        // The hint cell has its own identifier, so it is never handed out as a member row or the
        // other way round. The first request finds none to reuse and makes one.
        auto cell = table.dequeueReusableCellWithIdentifier(NoListCell::kIdentifier);
        return cell ? cell : UITableViewCell::withStyle<NoListCell>(UITableViewCellStyleDefault, NoListCell::kIdentifier);
    }
    auto cell = table.dequeueOrMakeCell<FamilyListCell>(FamilyListCell::kIdentifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The row count comes from n() while the data comes from list, hence the bounds test. The
    // arrow uses the same ownership and ISSmall conditions as didSelectRowAtIndexPath, so it marks
    // the rows that can be opened.
    if (row < list.size()) cell->setRecord(*Relationlist::modelObjectWithDictionary(list[row]), ownIsMaster() && !ISSmall);
    return cell;
}

std::optional<CGFloat> FamilyViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Both cells lay out their content for exactly this height, so the three places have to change
    // together.
    return tall(70);
}

void FamilyViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Only a master who did not open the screen as a sub account gets further. The n() test
    // catches the hint row, which has no member behind it.
    if (ISSmall || !ownIsMaster() || n() == 0 || row >= list.size()) return;
    // The whole list goes along with the tapped index, not just the entry, because the detail
    // screen compares the tapped member with the others to choose between unlinking and
    // dissolving.
    push(nw::gold::makeFamilyScreen("AccountDetailViewController", {{"isCellClick", true},
                                                                    {"numRow", numRow},
                                                                    {"homeid", homeid},
                                                                    {"ISNew", ISNew},
                                                                    {"arr", list},
                                                                    {"dict", list[row]},
                                                                    {"tapped", row},
                                                                    {"state", familyText(list[row], "state")}}));
}

// ---- AcceptViewController

void AcceptViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    addLabel(CGRectMake(15, 80, W - 30, 30), "家庭成员", 16, "#3E3A39");
    addLabel(CGRectMake(15, 115, W - 30, 30), "爸爸  138****5678  家庭主帐号", 14, kMembersGrey);
    addLabel(CGRectMake(15, 150, W - 30, 30), "女儿  139****2222  家庭子帐号", 14, kMembersGrey);
    std::weak_ptr<AcceptViewController> weak = sharedAs<AcceptViewController>();
    auto quit = addButton(CGRectMake(30, 220, W - 60, 40), "退出家庭账户", kMembersRed,
                          nw::weakCall(weak, &AcceptViewController::quitClicked));
    quit->layer()->cornerRadius = 10;
    quit->layer()->borderWidth = 1;
    quit->layer()->borderColor = UIColor::colorWithHexString(kMembersRed);
}

// The question stays open independently of this page, so the handler locks the weak handle on
// confirmation and pushes nothing if the page has gone.
void AcceptViewController::quitClicked()
{
    std::weak_ptr<AcceptViewController> weak = sharedAs<AcceptViewController>();
    confirm(kMembersQuitOther, "", [weak] {
        if (auto me = weak.lock()) me->push(nw::gold::makeFamilyScreen("FamilyNewViewController", {}));
    });
}
