/*
 * Builds and fills the profile editor's rows. A cell creates its whole set of subviews once, and
 * each refresh then shows, hides and places them for one section and row, reading the shared
 * member and `infoDic`, which the screen has to set before it calls the refresh. The cell also
 * runs the invitation: its share button puts a dimming control and a pop-up on the key window, and
 * both closing paths end in the same dismissal. Whether `sharePop` is set is the state that tells
 * an open invitation from a closed one.
 */
#include "account/profile/rq_info_cell.hpp"

#include "account/profile/rq_authentication_view_controller.hpp"
#include "account/login/account_support.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/tq_level_view.hpp"

namespace {

const char* const kInfoCellGrey = "#999999";
const char* const kInvitationTitle = "Tarnwick《Nearwell》客户端喊你来收礼";
const char* const kInvitationText = "喊你一起来领金币，快来下载吧";
const char* const kInvitationPicture = "icon_share";

CGFloat infoCellButtonFont() { return nw::isLargePhoneScreen() ? 18 : 16; }

}  // namespace

std::shared_ptr<RQInfoCell> RQInfoCell::creatCellWithTableView(UITableView& tableView)
{
    // The cast gives null both for an empty queue and for a queued cell of another class, so
    // either case falls through to a new cell under the same identifier.
    if (auto cell = std::dynamic_pointer_cast<RQInfoCell>(tableView.dequeueReusableCellWithIdentifier("RQInfoCell")))
        return cell;
    auto cell = UITableViewCell::withStyle<RQInfoCell>(UITableViewCellStyleDefault, "RQInfoCell");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

// Frames are computed from the screen width at creation. Whatever differs by row is set again in
// refershCellAtIndex, so a view added here needs its state reset there too.
void RQInfoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = nw::screenWidth();
    infoLable = UIView::make<UILabel>(CGRect{{width - 230, 17}, {200, 20}});
    infoLable->textColor = UIColor::colorWithHexString(kInfoCellGrey);
    infoLable->font = UIFont::systemFontOfSize(16);
    infoLable->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(infoLable);
    markView = UIView::make<UIImageView>(CGRect{{width - 21, 22}, {6, 10}});
    markView->setImage(UIImage::imageNamed("arrow"));
    contentView()->addSubview(markView);
    identityMark = UIView::make<UIImageView>(CGRect{{width - 91, 16.5}, {61, 21}});
    contentView()->addSubview(identityMark);
    // Starts with no width; the level row gives it the width of its icons on refresh.
    levelView = UIView::make<TQLevelView>(CGRect{{width - 30, 20}, {0, 16}});
    contentView()->addSubview(levelView);
    btnLv = UIButton::buttonWithType(UIButtonTypeCustom);
    btnLv->layer()->borderWidth = 1;
    btnLv->layer()->borderColor = UIColor::whiteColor();
    btnLv->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 14 : 12);
    btnLv->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The badge is a button only for its look. With interaction off, a tap on it reaches the row,
    // which opens the level screen.
    btnLv->userInteractionEnabled = false;
    contentView()->addSubview(btnLv);
    shareButton = UIButton::buttonWithType(UIButtonTypeCustom);
    shareButton->setFrame(CGRect{{width - 62, 12}, {50, 30}});
    shareButton->titleLabel()->font = UIFont::systemFontOfSize(infoCellButtonFont());
    shareButton->setTitle("分享", UIControlStateNormal);
    shareButton->setTitleColor(UIColor::colorWithHexString(kInfoCellGrey), UIControlStateNormal);
    shareButton->layer()->borderWidth = 1;
    shareButton->layer()->borderColor = UIColor::colorWithWhite(0.8, 1);
    shareButton->layer()->cornerRadius = 4;
    // shared_from_this needs the cell to be held by a shared_ptr already, so this cannot move into
    // a constructor. The handler gets a weak pointer because the cell holds the button and the
    // button holds the handler; a strong one would keep the cell alive in a cycle.
    std::weak_ptr<RQInfoCell> weakSelf = std::static_pointer_cast<RQInfoCell>(shared_from_this());
    nw::account::onTap(shareButton, "btnClickedForShare", nw::weakCall(weakSelf, &RQInfoCell::btnClickedForShare));
    contentView()->addSubview(shareButton);
    bottomLine = UIView::make<UIView>(CGRect{{0, 54}, {width, 1}});
    bottomLine->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    contentView()->addSubview(bottomLine);
}

std::string RQInfoCell::levelColourHex(long level)
{
    // Bands of five start at 1, hence the minus one below: level 10 gives 9 / 5 = 1, odd, so
    // yellow, while level 11 gives 10 / 5 = 2, so blue. Level 36 gives the odd band 7 but is above
    // 30 and stays blue.
    if (level <= 5) return "#FD98C2";
    const long band = (level - 1) / 5;  // 1: 6-10, 2: 11-15 ...
    if (level <= 30 && band % 2 == 1) return "#FFBC00";
    return "#2595E3";
}

void RQInfoCell::refershCellAtIndex(const NSIndexPath& indexPath)
{
    auto user = RQUser::share();
    const CGFloat width = nw::screenWidth();
    // A reused cell still carries the state of its last row, so everything a branch below may
    // change goes back to a default first. The label's frame is included because the referral row
    // moves it.
    infoLable->setHidden(false);
    markView->setHidden(false);
    identityMark->setHidden(true);
    levelView->setHidden(true);
    btnLv->setHidden(true);
    shareButton->setHidden(true);
    infoLable->setFrame(CGRect{{width - 230, 17}, {200, 20}});
    const long section = indexPath.section;
    const long row = indexPath.row;
    if (section == 0 && row == 0) {
        infoLable->setHidden(true);
    } else if (section == 0 && row == 1) {
        infoLable->setText(user->Nolvet);
    } else if (section == 0 && row == 2) {
        infoLable->setText(nw::integerValue(std::string_view(user->usersex)) != 0 ? "男" : "女");
    } else if (section == 1 && row == 0) {
        infoLable->setHidden(true);
        // With no badge state the mark is hidden and its image cleared too, so a reused cell keeps
        // no earlier badge.
        const long state = nw::account::identityState(infoDic);
        identityMark->setHidden(state != 1 && state != 2);
        identityMark->setImage(state == 1 ? UIImage::imageNamed("renzheng_yellow")
                                          : state == 2 ? UIImage::imageNamed("renzheng_gray") : nullptr);
    } else if (section == 1 && row == 1) {
        infoLable->setHidden(true);
        const long level = static_cast<long>(nw::integerValue(std::string_view(user->userlevel)));
        // A level shows its remainder by five as icons, so level 7 takes two icon steps. Level 10
        // has remainder 0 and takes the full 120 points instead of none.
        const CGFloat iconsWidth = level % 5 == 0 ? 120 : (level % 5) * TQLevelView::kIconStep;
        levelView->setHidden(false);
        levelView->levelImage(user->userlevel);
        // The icons grow leftwards from a fixed right edge 30 points in, which leaves room for the
        // arrow.
        levelView->setFrame(CGRect{{width - iconsWidth - 30, 20}, {iconsWidth, 16}});
        // The badge scales with the width on tall screens: 414 points wide gives 414 / 375 * 35 =
        // 38.64. The top offset (55 - side) / 2 centres it in the row, and a radius of half the
        // side makes it round.
        const CGFloat side = UIScreen::mainScreen()->bounds().size.height >= 736 ? width / 375 * 35 : 35;
        btnLv->setHidden(false);
        btnLv->setFrame(CGRect{{width - iconsWidth - 30 - 36, (55 - side) / 2}, {side, side}});
        btnLv->layer()->cornerRadius = side / 2;
        btnLv->setBackgroundColor(UIColor::colorWithHexString(levelColourHex(level)));
        btnLv->setTitle("Lv" + user->userlevel, UIControlStateNormal);
    } else if (section == 2 && row == 0) {
        infoLable->setText(Unit::encodeMobile(user->usermobile));
    } else if (section == 2 && row == 1) {
        infoLable->setHidden(true);
    } else if (section == 3) {
        markView->setHidden(true);
        shareButton->setHidden(false);
        // The share button starts 62 points from the right edge, so the label ends 10 points
        // before it. The arrow is hidden because it would lie under the button.
        infoLable->setFrame(CGRect{{width - 62 - 10 - 200, 17}, {200, 20}});
        infoLable->setText(user->referralcode);
    } else {
        infoLable->setHidden(true);
        markView->setHidden(true);
    }
}

// ---- XXSharePopDelagate

bool RQInfoCell::shareClose()
{
    bgViewClickedDismissShare();
    return true;
}

// ---- the invitation

void RQInfoCell::btnClickedForShare()
{
    auto window = UIWindow::keyWindow();
    // A second tap while the pop-up is up does nothing, so invitations never stack and the members
    // keep pointing at the one on screen.
    if (!window || sharePop) return;
    auto user = RQUser::share();
    std::weak_ptr<RQInfoCell> weakSelf = std::static_pointer_cast<RQInfoCell>(shared_from_this());

    bgView = UIView::make<UIControl>(UIScreen::mainScreen()->bounds());
    bgView->setBackgroundColor(UIColor::blackColor());
    // Starts transparent so that fadeIn can bring it up to the dimming value. It is added before
    // the pop-up and therefore lies beneath it.
    bgView->setAlpha(0);
    nw::account::onTap(bgView, "bgViewClickedDismissShare",
                       nw::weakCall(weakSelf, &RQInfoCell::bgViewClickedDismissShare));
    window->addSubview(bgView);

    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = ShareMediaTypeNews;
    sharePop->shareTitle = kInvitationTitle;
    sharePop->shareString = user->Nolvet + kInvitationText;
    sharePop->image = UIImage::imageNamed(kInvitationPicture);
    sharePop->url = nw::share::invitationPage(user->referralcode, user->Nolvet);
    // The cast goes through RQInfoCell because the delegate interface is a separate base of this
    // class, which a static cast cannot reach from the cell's other bases.
    sharePop->delegate = std::static_pointer_cast<XXSharePopDelagate>(std::static_pointer_cast<RQInfoCell>(shared_from_this()));
    window->addSubview(sharePop);
    XXSharePop::fadeIn(sharePop, bgView, kSharePopScale, kShareDimming);
}

void RQInfoCell::bgViewClickedDismissShare()
{
    // The views are handed over to the fade. The resets leave both members null however fadeOut
    // takes its arguments, and a null `sharePop` is what lets btnClickedForShare open the
    // invitation again.
    XXSharePop::fadeOut(std::move(sharePop), std::move(bgView));
    sharePop.reset();
    bgView.reset();
}
