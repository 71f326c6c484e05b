/*
 * Runs a detail page with one head row, a strip of likers in that section's footer, a paged list
 * of rows below and a bar for writing. initViews sets the page number and empty likers that
 * initData's two loads rely on, so it must run first. Replies land in arrMember and arrData, from
 * which the table methods build what is shown. Writing goes through writeCall and send to
 * answerChange, which reloads both lists when accepted. Blocks that wait for a reply hold the page
 * weakly, so a closed page is not kept alive.
 */
#include "community/posts/person/person_detail_page.hpp"

#include <algorithm>

#include "community/posts/cells/show_look.hpp"
#include "community/posts/person/person_calls.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kPageTitle = "详情";
constexpr const char* kPageLoading = "加载中";
constexpr const char* kPageCancel = "取消";
constexpr const char* kPageEmptyText = "评论内容不能为空";
constexpr const char* kPagePanel = "#F4F4F4";
constexpr CGFloat kPageBar = 64, kPageCoverAlpha = 0.3;

namespace person = nw::posts::person;

// 1 on screens lower than 736, otherwise the height over 667: 736 gives about 1.10.
// RQZanStrip::height repeats this threshold and ratio, so change both together.
CGFloat stripScale() { return nw::posts::screenH() < 736 ? 1 : nw::posts::screenH() / 667; }

}  // namespace

// ---- RQZanStrip

CGFloat RQZanStrip::height()
{
    // This is the panel height 50 * stripScale() plus 10 above and 10 below: 70 on a low screen,
    // about 75.2 at a height of 736.
    const CGFloat H = nw::posts::screenH();
    return H < 736 ? 70 : H / 667 * 50 + 20;
}

// Call it once per strip: it adds subviews and appends to `avatars` without removing earlier ones.
// The entries of `members` must be dictionaries, since value() is called on them, and the frame
// must already be set, since the next button is centred from it.
void RQZanStrip::fill(const Json& members, const std::function<void(long)>& onAvatar,
                      const std::function<void()>& onNext)
{
    const CGFloat W = nw::posts::screenW(), s = stripScale();
    auto panel = UIView::make<UIView>(CGRectMake(12, 10, W - 24, 50 * s));
    panel->setBackgroundColor(UIColor::colorWithHexString(kPagePanel));
    panel->layer()->cornerRadius = 4;
    addSubview(panel);
    auto heart = UIView::make<UIImageView>(CGRectMake(10, (50 * s - 17 * s) / 2, 17 * s, 17 * s));
    heart->setImage(UIImage::imageNamed("dongtai_xiangqing_zan"));
    panel->addSubview(heart);
    // Anything but an array counts as no members, and likers past kShown get no avatar; onNext
    // leads to the rest.
    const std::size_t n = std::min<std::size_t>(members.is_array() ? members.size() : 0, kShown);
    for (std::size_t i = 0; i < n; ++i) {
        auto avatar = UIButton::buttonWithType(UIButtonTypeCustom);
        const CGFloat side = 30 * s;
        // At scale 1 the heart ends at x 27, so avatars of side 30 start at 37, 77, 117 and so on.
        // Each is centred on the heart's middle, 25, which puts its top at 10.
        avatar->setFrame(CGRectMake(CGRectGetMaxX(heart->frame()) + 10 + static_cast<CGFloat>(i) * (side + 10),
                                    CGRectGetMidY(heart->frame()) - side / 2, side, side));
        // Half of the side of 30 * s, which makes the clipped button a circle.
        avatar->layer()->cornerRadius = 15 * s;
        avatar->setClipsToBounds(true);
        avatar->tag = kFirstTag + static_cast<long>(i);
        auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, side, side));
        // The picture covers the whole button, so it must not take the touches meant for it.
        picture->userInteractionEnabled = false;
        const std::string address = members[i].value("portrait", "");
        nw::showWebPicture(picture, address, "dongtai_dianzan");
        avatar->addSubview(picture);
        const long index = static_cast<long>(i);
        // The tap comes long after fill has returned, so the block keeps its own copies of
        // onAvatar and the index instead of references to them.
        avatar->addTarget(
            avatar, "btnCLickedForSeeOtherDynamic:", [onAvatar, index](const auto&) { onAvatar(index); },
            UIControlEventTouchUpInside);
        panel->addSubview(avatar);
        avatars.push_back(avatar);
    }
    btnNext = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button's right edge is W - 47 + 35 = W - 12, flush with the panel's. It is added to the
    // strip after the panel and therefore lies above it.
    btnNext->setFrame(CGRectMake(W - 47, (frame().size.height - 50) / 2, 35, 50));
    btnNext->setImage(UIImage::imageNamed("icon_next"), UIControlStateNormal);
    btnNext->addTarget(
        btnNext, "btnCLickedForZanAllMemeber", [onNext](const auto&) { onNext(); }, UIControlEventTouchUpInside);
    addSubview(btnNext);
}

namespace nw::posts {

// Covers a page that is destroyed without having disappeared first; the centre must not keep
// registrations under a dead address.
PersonDetailPage::~PersonDetailPage() { NSNotificationCenter::defaultCenter().removeObserver(this); }

Json PersonDetailPage::rowAt(std::size_t index) const { return nw::posts::person::jsonRowAt(arrData, index); }

void PersonDetailPage::viewDidLoad()
{
    BaseGroupedTableVc::viewDidLoad();
    labelTitle->setText(kPageTitle);
}

void PersonDetailPage::viewWillAppear(bool animated)
{
    BaseGroupedTableVc::viewWillAppear(animated);
    std::weak_ptr<PersonDetailPage> weak = sharedAs<PersonDetailPage>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Clearing first keeps repeated appearances from stacking up observers that would each answer
    // the same notification. It must stay ahead of observe(center), or it would remove what
    // observe has just added.
    center.removeObserver(this);
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            // The cover and its full opacity of 0.3 go along, so the dimming can follow the
            // keyboard together with the comment view.
            if (self && self->commentView)
                self->commentView->beginShowWith(notification, self->commentCover, kPageCoverAlpha);
        },
        UIKeyboardWillChangeFrameNotification);
    observe(center);
}

void PersonDetailPage::viewWillDisappear(bool animated)
{
    BaseGroupedTableVc::viewWillDisappear(animated);
    // From here on the page hears nothing, so a keyboard on a screen pushed over it does not move
    // this comment view. viewWillAppear registers everything again.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void PersonDetailPage::initViews()
{
    BaseGroupedTableVc::initViews();
    const CGFloat W = screenW(), H = screenH();
    tableViewDefault->setFrame(CGRectMake(0, kPageBar, W, H - kPageBar - QJBackBar::kHeight));
    tableViewDefault->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<PersonDetailPage> weak = sharedAs<PersonDetailPage>();
    auto& provider = QJRefreshProvider::sharedInstance();
    tableViewDefault->setRefreshHeader(provider.headerGifWithTarget(
        shared_from_this(), "loadNewData", nw::weakCall(weak, &PersonDetailPage::loadNewData)));
    tableViewDefault->setRefreshFooter(provider.footerGifWithTarget(
        shared_from_this(), "loadMoreData", nw::weakCall(weak, &PersonDetailPage::loadMoreData)));
    // Subviews are stacked in the order they are added: the cover over the table, then the back
    // bar, then the comment view, which must stay above the cover to remain bright and usable.
    commentCover = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    commentCover->setBackgroundColor(UIColor::blackColor());
    commentCover->setAlpha(0);
    commentCover->setHidden(true);
    view()->addSubview(commentCover);
    backBar = QJBackBar::make(CGRectMake(0, H - QJBackBar::kHeight, W, QJBackBar::kHeight), 1);
    backBar->delegate = sharedAs<QJBackBarDelegate>();
    view()->addSubview(backBar);
    // Placed at y = H, just below the visible area, until a keyboard notification brings it in.
    commentView = QJCommentView::make(CGRectMake(0, H, W, QJCommentView::kHeight), QJCommentView::kDefaultPlaceholder,
                                      kPageCancel, "发送");
    commentView->delegate = sharedAs<QJCommentViewDelegate>();
    view()->addSubview(commentView);
    TQTool::showHud(view(), kPageLoading, true);
    // Stays hidden until the first page load ends, with or without rows; endLoading shows it and
    // takes the HUD away.
    tableViewDefault->setHidden(true);
    zanDic = Json::object();
    arrMember = Json::array();
    page = 1;
}

void PersonDetailPage::initData()
{
    // The two calls are independent and may answer in either order. Only loadPage ends the HUD, so
    // failed likers do not hold up the page.
    loadLikers();
    loadPage();
}

void PersonDetailPage::send(const Call& call, std::function<void(std::optional<Json>)> done)
{
    if (call.post)
        person::post(call.method, call.parameters, std::move(done));
    else
        person::get(call.method, call.parameters, std::move(done));
}

void PersonDetailPage::loadLikers()
{
    std::weak_ptr<PersonDetailPage> weak = sharedAs<PersonDetailPage>();
    send(likersCall(), [weak](std::optional<Json> rows) {
        auto self = weak.lock();
        const auto first = person::firstRecord(rows);
        // A failed call leaves zanDic and arrMember as they were.
        if (!self || !first) return;
        self->zanDic = *first;
        const Json members = first->value("supportlist", Json::array());
        // A "supportlist" that is present but null is not replaced by the default of value(),
        // hence this second test. The other methods rely on arrMember being an array.
        self->arrMember = members.is_array() ? members : Json::array();
        self->tableViewDefault->reloadData();
    });
}

void PersonDetailPage::loadPage()
{
    // The number is fixed when the call is sent, because `page` may have changed by the time the
    // reply comes.
    const std::int64_t asked = page;
    std::weak_ptr<PersonDetailPage> weak = sharedAs<PersonDetailPage>();
    send(pageCall(asked), [weak, asked](std::optional<Json> rows) {
        auto self = weak.lock();
        if (!self) return;
        if (!rows) {
            // Takes back the step of loadMoreData: if page 3 fails, `page` returns to 2 and the
            // next pull asks for 3 again. If a refresh has set it to 1 meanwhile it is left alone,
            // and a failed page 1 never becomes 0.
            if (self->page == asked && asked > 1) --self->page;
        } else {
            // Stored in the std::any as Json, the exact type jsonRowAt casts back to; another type
            // would come out as an empty row.
            for (const auto& row : *rows) self->arrData.emplace_back(row);
            self->tableViewDefault->reloadData();
        }
        self->endLoading();
    });
}

void PersonDetailPage::endLoading() { nw::posts::person::endPageLoad(view(), *tableViewDefault); }

void PersonDetailPage::loadNewData()
{
    page = 1;
    // loadPage only appends, so the old rows must go before page 1 is asked for.
    arrData.clear();
    loadPage();
}

void PersonDetailPage::loadMoreData()
{
    // Raised before the call because loadPage reads `page` to know what to ask for.
    ++page;
    loadPage();
}

void PersonDetailPage::reloadLikers()
{
    // Emptied first, so if the call then fails the old likers do not come back.
    arrMember = Json::array();
    loadLikers();
}

void PersonDetailPage::reload(bool likers)
{
    if (likers) reloadLikers();
    loadNewData();
}

// Ends an action that changes the item. With anyPositive a "state" of 2 is accepted, without it
// only 1 is. The server's message is shown for accepted and refused answers alike, but a call that
// brought no record ends without a toast.
void PersonDetailPage::answerChange(const std::optional<Json>& rows, bool likers, bool anyPositive, bool endEditing)
{
    TQTool::hideHud(view(), true);
    const auto record = person::firstRecord(rows);
    if (!record) return;
    const bool accepted =
        anyPositive ? nw::integerValue(record->value("state", Json())) > 0 : person::succeeded(*record);
    if (accepted) {
        reload(likers);
        // Only after acceptance, so a refused text stays open for another try.
        if (endEditing) view()->endEditing(true);
    }
    person::toast(view(), person::messageOf(*record));
}

// ---- table

long PersonDetailPage::numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 ? 1 : static_cast<long>(arrData.size());
}

std::shared_ptr<UITableViewCell> PersonDetailPage::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return headCell(tableView);
    return rowCell(tableView, rowAt(static_cast<std::size_t>(indexPath.row))).cell;
}

std::optional<CGFloat> PersonDetailPage::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The cell is built just to be measured, and again to be shown, so headCell and rowCell must
    // give the same result for the same data and have no side effects that add up.
    if (indexPath.section == 0) return headCell(tableView)->cellHeight();
    return rowCell(tableView, rowAt(static_cast<std::size_t>(indexPath.row))).height;
}

std::optional<CGFloat> PersonDetailPage::heightForFooterInSection(UITableView&, long section)
{
    // The condition mirrors viewForFooterInSection; if they differed there would be a gap without
    // a strip or a strip without room. The tiny value stands for no footer, since a grouped UIKit
    // table takes 0 as a wish for its default height.
    return section == 0 && !arrMember.empty() ? RQZanStrip::height() : 1e-7;
}

std::shared_ptr<UIView> PersonDetailPage::viewForFooterInSection(UITableView&, long section)
{
    if (section != 0 || arrMember.empty()) return nullptr;
    auto strip = UIView::make<RQZanStrip>(CGRectMake(0, 0, screenW(), RQZanStrip::height()));
    std::weak_ptr<PersonDetailPage> weak = sharedAs<PersonDetailPage>();
    // The strip belongs to the page's table, so its blocks hold the page weakly to avoid a cycle
    // of owners.
    strip->fill(arrMember, nw::weakForward(weak, &PersonDetailPage::openLiker),
                nw::weakCall(weak, &PersonDetailPage::openLikers));
    return strip;
}

// ---- pages opened from here

void PersonDetailPage::pushScreen(const std::string& className, const Json& arguments)
{
    auto screen = ScreenRegistry::make(className, arguments);
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void PersonDetailPage::openPerson(std::int64_t memberId)
{
    // An id of 0 marks a guest, who has no page to open.
    if (memberId == 0) return person::toast(view(), person::kGuestPage);
    pushScreen("RQPersonDynamicVC", {{"type", "others"}, {"otherID", std::to_string(memberId)}});
}

void PersonDetailPage::openLiker(long index)
{
    // The index dates from when the strip was built, and reloadLikers may have emptied arrMember
    // since, so a late tap can point past its end.
    if (index < 0 || static_cast<std::size_t>(index) >= arrMember.size()) return;
    openPerson(nw::integerValue(arrMember[static_cast<std::size_t>(index)].value("userid", Json())));
}

// Hands over the whole list, including likers the strip had no room for.
void PersonDetailPage::openLikers() { pushScreen("RQZanMemberVC", {{"arrMember", arrMember}}); }

void PersonDetailPage::openReport(std::int64_t target, std::int64_t reportType)
{
    pushScreen("QJReportUserViewController", {{"targetId", target}, {"reportType", reportType}});
}

std::shared_ptr<QJActionSheet> PersonDetailPage::makeSheet(const std::string& destructive,
                                                           const std::vector<std::string>& others, long tag,
                                                           CGFloat font, std::shared_ptr<void> object)
{
    // `object` travels with the sheet, and `tag` lets a delegate method tell which sheet was
    // answered.
    auto sheet = QJActionSheet::make(std::nullopt, kPageCancel, destructive, others, std::move(object));
    sheet->tag = tag;
    sheet->itemHeight = 60;
    sheet->itemFont = UIFont::systemFontOfSize(font);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    return sheet;
}

// ---- writing

void PersonDetailPage::backBarDidClicked(QJBackBar&, long index)
{
    if (index != 0) return;
    if (person::askGuestToLogin(view())) return;
    // A plain comment on the item: no placeholder naming someone and no target object. Without a
    // target, the send below passes null to writeCall.
    commentView->setPlaceHolder(std::nullopt);
    commentView->becomeFirstResponder(nullptr);
}

void PersonDetailPage::commentViewButtonDidClicked(long index, const std::string& content,
                                                   const std::shared_ptr<void>& object)
{
    // Button 0 is cancel and closes the keyboard without sending.
    if (index == 0) {
        view()->endEditing(true);
        return;
    }
    // The text is checked before the login, so an empty comment gives a guest the toast and not
    // the login screen.
    if (!Unit::isInputCorrect(content)) return person::toast(view(), kPageEmptyText);
    if (person::askGuestToLogin(view())) return;
    // The cast from void is unchecked, so whoever opens the comment view with an object must pass
    // a Json. Values that are not dictionaries count as no target.
    const auto* target = static_cast<const Json*>(object.get());
    const Call call = writeCall(target && target->is_object() ? target : nullptr, content);
    TQTool::showHud(view(), "", true);
    std::weak_ptr<PersonDetailPage> weak = sharedAs<PersonDetailPage>();
    send(call, [weak](std::optional<Json> rows) {
        // The three flags reload the likers as well, accept any positive "state", and close the
        // keyboard on success.
        if (auto self = weak.lock()) self->answerChange(rows, true, true, true);
    });
}

}  // namespace nw::posts
