/*
 * Builds and lays out the rows of a person's activity: a base with author, menu button and bottom
 * bar, and three kinds of row on top of it, for a comment, a post with pictures and a joined
 * activity. A row is filled from one JSON record, kept in conDic for later notifications, and its
 * height follows from where the bottom bar ends up. Taps on the like button, the menu or a sheet
 * lead to requests whose answers reach the row through a weak pointer. An accepted answer changes
 * nothing in the row itself; it posts a notification, and the new state shows once a listener
 * refills the rows.
 */
#include "community/posts/person/person_rows.hpp"

#include <algorithm>

#include "community/posts/cells/show_look.hpp"
#include "community/posts/models/person_records.hpp"
#include "community/posts/person/person_calls.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

// The avatar ends at 12 + 35 = 47, and the blocks below start at 55, a number written out in the
// three cells, so a change of the head's size has to be carried there by hand.
constexpr CGFloat kRowAvatar = 35, kRowHeadTop = 12, kRowTextX = 12, kRowThumb = 50, kRowBlock = 60;
constexpr const char* kRowNameColor = "#333333";
constexpr const char* kRowGrey = "#999999";
constexpr const char* kRowBlockColor = "#F4F4F4";
constexpr const char* kRowMarkColor = "#ff8500";
constexpr const char* kRowNewsKind = "评论了新闻";
constexpr const char* kRowShowKind = "评论了我秀";
constexpr const char* kRowPostKind = "发表了我秀";
constexpr const char* kRowActiveKind = "参加了活动";
constexpr const char* kRowCancel = "取消";
constexpr const char* kRowDelete = "删除";
constexpr const char* kRowReport = "举报";
constexpr const char* kRowPin = "置顶";
constexpr const char* kRowUnpin = "取消置顶";
constexpr const char* kRowDeleteQuestion = "确定要删除该条动态吗？";
// Sheet tags: didClickedItem gets only the sheet and an index, and tells the member's own row from
// somebody else's by these.
constexpr long kRowOwnSheet = 80, kRowOtherSheet = 81;

CGFloat rowWidth() { return nw::posts::screenW(); }

std::shared_ptr<UILabel> rowLabel(CGRect frame, const UIFont& font, const char* color, int lines = 1)
{
    auto made = UIView::make<UILabel>(frame);
    made->font = font;
    made->textColor = UIColor::colorWithHexString(color);
    made->numberOfLines = lines;
    return made;
}

// Rounds up to whole points so that the last line of a wrapped text is not cut by a fraction.
// Empty text takes no height at all, which lets the blocks below move up.
CGFloat rowTextHeight(const std::string& text, CGFloat width, const UIFont& font)
{
    if (text.empty()) return 0;
    return std::ceil(NSString_QJExt::sizeOfTextWithMaxSize(text, CGSizeMake(width, 1e6), font).height);
}

// The item's first picture, or none: the title stands at `withPicture` beside it, else at `alone`.
void showFirstPicture(const RQPersonModel& record, const std::shared_ptr<UIImageView>& picture, UILabel& title,
                      CGRect withPicture, CGRect alone)
{
    const std::string address = record.firstPicture();
    // Both the hidden flag and the title's frame are set on either path, because a reused row may
    // still carry the layout of a record with the opposite case.
    picture->setHidden(address.empty());
    if (!address.empty()) nw::showWebPicture(picture, address, "pic_dongtai");
    title.setFrame(address.empty() ? alone : withPicture);
}

}  // namespace

namespace nw::posts {

void PersonRow::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    imgHead = UIView::make<UIImageView>(CGRectMake(kRowTextX, kRowHeadTop, kRowAvatar, kRowAvatar));
    imgHead->layer()->cornerRadius = 17;
    imgHead->setClipsToBounds(true);
    content->addSubview(imgHead);
    labName = rowLabel(CGRectMake(55, kRowHeadTop, rowWidth() - 110, 18), showFont(17, 15), kRowNameColor);
    content->addSubview(labName);
    labType = rowLabel(CGRectMake(55, kRowHeadTop + 19, rowWidth() - 110, 16), showFont(15, 13), kRowGrey);
    content->addSubview(labType);
    btnMenu = UIButton::buttonWithType(UIButtonTypeCustom);
    btnMenu->setFrame(CGRectMake(rowWidth() - 45, 10, kRowAvatar, kRowAvatar));
    btnMenu->setImage(UIImage::imageNamed("gengduo_new"), UIControlStateNormal);
    // The handler holds the row weakly: the row owns the button and the button owns the handler,
    // so a strong pointer would keep all three alive for good.
    std::weak_ptr<PersonRow> weak = std::static_pointer_cast<PersonRow>(shared_from_this());
    btnMenu->addTarget(shared_from_this(), "btnClickedForDelete:", nw::weakCall(weak, &PersonRow::menuClicked),
                       UIControlEventTouchUpInside);
    content->addSubview(btnMenu);
    // The y of 100 is a placeholder until placeBottomBelow moves the bar under the row's last
    // block.
    bottom = UIView::make<RQPersonBottom>(CGRectMake(0, 100, rowWidth(), RQPersonBottom::kHeight));
    bottom->delegate =
        std::static_pointer_cast<WPersonBottomDelegate>(std::static_pointer_cast<PersonRow>(shared_from_this()));
    content->addSubview(bottom);
}

// Takes a model only if the std::any holds exactly a Json; with another type the pointer cast
// gives null and the row keeps what it showed before.
void PersonRow::refershCell(const std::any& model)
{
    if (const auto* row = std::any_cast<Json>(&model)) fill(*row);
}

// Overrides the counts that the fill took from the row's record with those of the likers summary,
// so it has to run after refershCell. While the summary is still an empty object the record's own
// counts stay.
void PersonRow::refreshZanNum(const Json& zan)
{
    if (!zan.is_object() || zan.empty()) return;
    bottom->setCounts(nw::integerValue(zan.value("commentcount", Json())),
                      nw::integerValue(zan.value("support", Json())),
                      nw::integerValue(zan.value("selfpraise", Json())) != 0);
}

// The tag and the delegate are set before show(), since the answer arrives in didClickedItem,
// which relies on the tag.
void PersonRow::showSheet(const std::string& destructive, const std::vector<std::string>& others, long tag)
{
    auto sheet = QJActionSheet::make(std::nullopt, kRowCancel, destructive, others);
    sheet->tag = tag;
    sheet->itemHeight = 60;
    sheet->itemFont = UIFont::systemFontOfSize(18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    sheet->delegate =
        std::static_pointer_cast<QJActionSheetDelegate>(std::static_pointer_cast<PersonRow>(shared_from_this()));
    sheet->show();
}

// An answer without a record, such as a failed request, ends silently. With a record the message
// is shown whether the server accepted or refused, but the notification goes out only on
// acceptance.
void PersonRow::answerAction(const std::optional<Json>& rows, const char* notification)
{
    const auto record = person::firstRecord(rows);
    if (!record) return;
    if (person::succeeded(*record)) actionAccepted(notification);
    person::toast(sharedAs<UIView>(), person::messageOf(*record));
}

// First step of a fill: stores the row for later notifications, parses it and shows the author.
// The parsed record is returned so that the subclass need not parse again.
std::shared_ptr<RQPersonModel> PersonRow::fillAuthor(const Json& row)
{
    conDic = row;
    auto record = RQPersonModel::of(row);
    nw::showWebPicture(imgHead, record->portrait, "dongtai_touxiang");
    labName->setText(record->username);
    return record;
}

void PersonRow::showCounts(const RQPersonModel& record)
{
    bottom->labTime->setText(QJTool::timeAgoWith(record.addtime));
    bottom->setCounts(record.commentcount, record.support, record.selfpraise != 0);
}

// Sets the bar 10 points under the given block and derives the row height with 5 points to spare.
// The block must have its final frame by then. For a block ending at 145 the bar starts at 155 and
// the height is 160 plus the bar's own height.
void PersonRow::placeBottomBelow(const UIView& above)
{
    CGRect bar = bottom->frame();
    bar.origin.y = CGRectGetMaxY(above.frame()) + 10;
    bottom->setFrame(bar);
    cellHeight_ = CGRectGetMaxY(bar) + 5;
}

// Sends the whole record, not just an id, so a listener can find the row it concerns.
void PersonRow::actionAccepted(const char* notification) { person::postRowNotification(notification, conDic); }

// Runs the checks before a like and returns the handler for its answer, or null when nothing may
// be sent: no button, already liked, or a guest, who is asked to log in. A caller that gets a
// handler must send the request with it, because the button is already locked and only the handler
// unlocks it.
person::Rows PersonRow::likeCompletion(const std::shared_ptr<UIButton>& button)
{
    if (!button) return nullptr;
    if (button->selected()) {
        TQTool::showAlert(person::kAlreadyLiked);
        return nullptr;
    }
    if (person::askGuestToLogin(sharedAs<UIView>())) return nullptr;
    // Locked until the answer, so that a second tap cannot send the like twice.
    button->userInteractionEnabled = false;
    std::weak_ptr<PersonRow> weak = std::static_pointer_cast<PersonRow>(shared_from_this());
    std::weak_ptr<UIButton> weakButton = button;
    return [weak, weakButton](std::optional<Json> rows) {
        if (auto self = weak.lock()) self->answerAction(rows, person::kRefreshTable);
        // Unlocked after success and failure alike, and apart from the row's own check, so the
        // button recovers even if the row is gone.
        if (auto like = weakButton.lock()) like->userInteractionEnabled = true;
    };
}

}  // namespace nw::posts

// ---- RQPersonNewsCell

void RQPersonNewsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    PersonRow::initWithStyle(style, reuseIdentifier);
    auto content = contentView();
    detailControl = UIView::make<UIControl>(CGRectMake(0, 55, rowWidth(), kRowBlock));
    detailControl->setBackgroundColor(UIColor::colorWithHexString(kRowBlockColor));
    std::weak_ptr<RQPersonNewsCell> weak = std::static_pointer_cast<RQPersonNewsCell>(shared_from_this());
    detailControl->addTarget(
        shared_from_this(), "controlClickedForDetails:",
        [weak](const std::shared_ptr<UIControl>& control) {
            auto self = weak.lock();
            if (!self) return;
            if (auto page = self->delegate.lock()) page->controlClicked(control, self);
        },
        UIControlEventTouchUpInside);
    content->addSubview(detailControl);
    imgView = UIView::make<UIImageView>(CGRectMake(kRowTextX, 55 + (kRowBlock - kRowThumb) / 2, kRowThumb, kRowThumb));
    imgView->setClipsToBounds(true);
    // The picture and the title lie over the grey control as its siblings. With interaction off,
    // their taps fall through to the control, which opens the details.
    imgView->userInteractionEnabled = false;
    content->addSubview(imgView);
    labTitle = rowLabel(CGRectMake(70, 55, rowWidth() - 82, kRowBlock), nw::posts::showFont(16, 14), kRowNameColor, 2);
    labTitle->userInteractionEnabled = false;
    content->addSubview(labTitle);
    labComment = rowLabel(CGRectMake(kRowTextX, 55 + kRowBlock + 10, rowWidth() - 24, 20), nw::posts::showFont(18, 16),
                          kRowNameColor, 0);
    content->addSubview(labComment);
}

// Fills from top to bottom, as the bar's place depends on the comment's measured height. The grey
// block covers 55 to 115 and the comment starts at 125; a comment 40 points high ends at 165, so
// the bar starts at 175.
void RQPersonNewsCell::fill(const Json& row)
{
    const auto record = fillAuthor(row);
    showID = record->sourceid;
    personID = record->userid;
    type = record->mainclass;
    SubID = record->subclass;
    // A class other than 1 or 2 gets an empty label, which also wipes the text left by a reused
    // row.
    labType->setText(type == 1 ? kRowNewsKind : type == 2 ? kRowShowKind : "");
    showFirstPicture(*record, imgView, *labTitle, CGRectMake(70, 55, rowWidth() - 82, kRowBlock),
                     CGRectMake(kRowTextX, 55, rowWidth() - 48, kRowBlock));
    labTitle->setText(record->title);
    labComment->setText(record->note);
    const CGFloat commentTop = 55 + kRowBlock + 10;
    // The height is measured with the same width the label gets, rowWidth() - 24; if the two
    // differ, the wrapped text no longer fits its frame.
    labComment->setFrame(CGRectMake(kRowTextX, commentTop, rowWidth() - 24,
                                    rowTextHeight(record->note, rowWidth() - 24, labComment->font)));
    placeBottomBelow(*labComment);
    showCounts(*record);
    setFrame(CGRectMake(0, 0, rowWidth(), cellHeight_));
}

// The kind of the commented item picks the call: class 1 has its own, and the other classes share
// the second one. The parameter for the comment's id is spelled differently in the two.
void RQPersonNewsCell::btnClickedBottom(const std::shared_ptr<UIButton>& button)
{
    auto done = likeCompletion(button);
    if (!done) return;
    const std::string member = nw::posts::person::memberId();
    if (type == 1)
        nw::posts::person::post("set.discuss.top", {{"userid", member}, {"commendid", showID}, {"flag", 1}}, done);
    else
        nw::posts::person::post("set.interact.commentsupport", {{"userid", member}, {"commentid", showID}}, done);
}

void RQPersonNewsCell::menuClicked()
{
    // The empty test keeps a row without an author id from counting as the member's own when
    // memberId() is empty too.
    const bool own = !personID.empty() && personID == nw::posts::person::memberId();
    showSheet(own ? kRowDelete : kRowReport, {}, own ? kRowOwnSheet : kRowOtherSheet);
}

// Acts on index 1 alone, the sheet's single action. Reporting sends no request from here but posts
// a notification with the ids the report needs; deleting calls the server at once, without a
// question first.
void RQPersonNewsCell::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>&)
{
    if (index != 1) return;
    if (sheet.tag == kRowOtherSheet) {
        nw::posts::person::postRowNotification(
            nw::posts::person::kReportDynamic,
            {{"commentid", showID}, {"newsid", SubID}, {"type", nw::posts::person::reportTypeOfKind(type)}});
        return;
    }
    // There is a delete call for classes 1 and 2 only, so an own row of another class sends
    // nothing.
    if (sheet.tag != kRowOwnSheet || (type != 1 && type != 2)) return;
    std::weak_ptr<RQPersonNewsCell> weak = std::static_pointer_cast<RQPersonNewsCell>(shared_from_this());
    auto done = [weak](std::optional<Json> rows) {
        if (auto self = weak.lock()) self->answerAction(rows, nw::posts::person::kRefreshTable);
    };
    if (type == 1)
        nw::posts::person::post("set.discuss.del", {{"id", nw::integerValue(showID)}}, done);
    else
        nw::posts::person::post("set.interact.commentdelete",
                                {{"userid", nw::posts::person::memberId()}, {"commentid", nw::integerValue(showID)}},
                                done);
}

// ---- RQPersonShowCell

CGFloat RQPersonShowCell::pictureSide(CGFloat width) { return (width - 32) / 3; }

// Rounds the count up to full lines of three and drops the gap after the last one. Four pictures
// at width 320 make 2 lines: (96 + 4) × 2 - 4 = 196.
CGFloat RQPersonShowCell::gridHeight(std::size_t count, CGFloat width)
{
    // Without this, count - 1 would wrap around to a huge unsigned number.
    if (count == 0) return 0;
    const CGFloat side = pictureSide(width);
    return (side + 4) * static_cast<CGFloat>((count - 1) / 3 + 1) - 4;
}

void RQPersonShowCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    PersonRow::initWithStyle(style, reuseIdentifier);
    auto content = contentView();
    labType->setText(kRowPostKind);
    labTitle = rowLabel(CGRectMake(kRowTextX, 55, rowWidth() - 24, 20), nw::posts::showFont(18, 16), kRowNameColor, 0);
    content->addSubview(labTitle);
    imgShowView = UIView::make<UIView>(CGRectMake(0, 10, rowWidth(), 10));
    content->addSubview(imgShowView);
    const CGFloat markWidth = 28, markHeight = 16;
    labMark = rowLabel(CGRectMake(btnMenu->frame().origin.x - markWidth, 0, markWidth, markHeight),
                       nw::posts::showFont(14, 12), kRowMarkColor);
    labMark->setText(kRowPin);
    labMark->textAlignment = NSTextAlignmentCenter;
    labMark->layer()->cornerRadius = 4;
    labMark->layer()->borderWidth = 1;
    labMark->layer()->borderColor = UIColor::colorWithHexString(kRowMarkColor);
    labMark->setClipsToBounds(true);
    CGRect mark = labMark->frame();
    // Sits 5 points below the middle of the name, between the name and the type line: 12 + 9 + 5 -
    // 8 gives a y of 18.
    mark.origin.y = CGRectGetMidY(labName->frame()) + 5 - markHeight / 2;
    labMark->setFrame(mark);
    labMark->setHidden(true);
    content->addSubview(labMark);
}

// Lays the row out in order of dependence: title, picture grid, bottom bar. The grid's views are
// thrown away and built anew on each fill, so a reused row shows no pictures of its former record.
void RQPersonShowCell::fill(const Json& row)
{
    const auto record = fillAuthor(row);
    arrImg = record->pictures();
    showID = record->sourceid;
    personID = record->userid;
    labTitle->setText(record->title);
    labMark->setHidden(record->settop == 0);
    const CGFloat titleHeight = rowTextHeight(record->title, rowWidth() - 24, labTitle->font);
    labTitle->setFrame(CGRectMake(kRowTextX, 55, rowWidth() - 24, titleHeight));
    // With an empty title the grid follows the avatar at 47 + 10 = 57 rather than the title's
    // frame, which would put it at 65. A title 20 points high moves it to 55 + 20 + 10 = 85.
    const CGFloat top =
        record->title.empty() ? CGRectGetMaxY(imgHead->frame()) + 10 : CGRectGetMaxY(labTitle->frame()) + 10;
    // Loops over a copy, because removeFromSuperview changes the list of subviews while the loop
    // runs.
    for (const auto& picture : std::vector<std::shared_ptr<UIView>>(imgShowView->subviews()))
        picture->removeFromSuperview();
    const CGFloat side = pictureSide(rowWidth());
    std::weak_ptr<RQPersonShowCell> weak = std::static_pointer_cast<RQPersonShowCell>(shared_from_this());
    for (std::size_t i = 0; i < arrImg.size(); ++i) {
        // The column is i % 3 and the line i / 3. At a side of 96 the fifth picture, i = 4, stands
        // at x = 12 + 100 = 112 and y = 100.
        auto picture = UIView::make<UIImageView>(CGRectMake(12 + static_cast<CGFloat>(i % 3) * (side + 4),
                                                            static_cast<CGFloat>(i / 3) * (side + 4), side, side));
        picture->setClipsToBounds(true);
        // The tag lets showImage find the picture's view again from its index.
        picture->tag = kFirstPictureTag + static_cast<long>(i);
        picture->userInteractionEnabled = true;
        nw::showWebPicture(picture, arrImg[i], "woxiu_moren_pic");
        const long index = static_cast<long>(i);
        picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "showImage:", nw::weakCall(weak, &RQPersonShowCell::showImage, index)));
        imgShowView->addSubview(picture);
    }
    imgShowView->setFrame(CGRectMake(0, top, rowWidth(), gridHeight(arrImg.size(), rowWidth())));
    placeBottomBelow(*imgShowView);
    showCounts(*record);
    setFrame(CGRectMake(0, 0, rowWidth(), cellHeight_));
}

// Opens the browser with all pictures of the post, starting at the tapped one. The order is that
// of arrImg, so the index bound to a picture in fill matches its photo here.
void RQPersonShowCell::showImage(long index)
{
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (std::size_t i = 0; i < arrImg.size(); ++i) {
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(arrImg[i]);
        photo.sourceView = imgShowView->viewWithTag(kFirstPictureTag + index);
        photos.push_back(std::move(photo));
    }
    if (photos.empty()) return;
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // position.
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::max<long>(index, 0)));
    browser->showInKeyWindow();
}

void RQPersonShowCell::btnClickedBottom(const std::shared_ptr<UIButton>& button)
{
    auto done = likeCompletion(button);
    if (!done) return;
    nw::posts::person::get("set.source.sharepraise",
                           {{"userid", nw::posts::person::memberId()},
                            {"clueid", showID},
                            {"operationtype", 2},
                            {"username", nw::posts::person::memberName()}},
                           done);
}

// The pin mark serves as the record of the pinned state: fill hides it when settop is 0, and the
// sheet offers pinning or unpinning accordingly.
void RQPersonShowCell::menuClicked()
{
    const bool own = !personID.empty() && personID == nw::posts::person::memberId();
    if (!own) return showSheet(kRowReport, {}, kRowOtherSheet);
    showSheet(labMark->hidden() ? kRowPin : kRowUnpin, {kRowDelete}, kRowOwnSheet);
}

// On the member's own post, index 1 opens the delete question and sends nothing yet, while index 2
// sends its call straight away. On somebody else's post only index 1 counts, and it posts the
// report notification.
void RQPersonShowCell::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>&)
{
    if (sheet.tag == kRowOtherSheet) {
        if (index == 1)
            nw::posts::person::postRowNotification(
                nw::posts::person::kReportDynamic,
                {{"commentid", showID}, {"newsid", personID}, {"type", nw::posts::person::reportTypeOfKind(3)}});
        return;
    }
    if (sheet.tag != kRowOwnSheet) return;
    if (index == 1) {
        auto window = UIApplication::sharedApplication()->keyWindow();
        if (!window) return;
        auto confirm = DeOrderView::initWithFrame(window->bounds(), kRowDeleteQuestion, 0);
        confirm->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
        std::weak_ptr<RQPersonShowCell> weak = std::static_pointer_cast<RQPersonShowCell>(shared_from_this());
        // The handler belongs to the card's own button, so a strong pointer to the card would keep
        // it alive after it is hidden.
        std::weak_ptr<DeOrderView> weakConfirm = confirm;
        confirm->btnSure()->addTarget(
            shared_from_this(), "btnDeleteShow",
            [weak, weakConfirm](const auto&) {
                // The card goes away first and does not depend on the row, so it closes even if
                // the row has been released meanwhile.
                if (auto shown = weakConfirm.lock()) shown->hiddenDeOrderView();
                if (auto self = weak.lock()) self->btnDeleteShow();
            },
            UIControlEventTouchUpInside);
        window->addSubview(confirm);
        confirm->showDeOrderView();
        return;
    }
    if (index != 2) return;
    // Posts a different notification from the delete, so that listeners can tell a change of order
    // from a removed row.
    ownAction("set.interact.detial", {{"userid", nw::posts::person::memberId()}, {"sourceid", showID}},
              nw::posts::person::kRefreshTableTop);
}

void RQPersonShowCell::btnDeleteShow()
{
    ownAction("set.interact.list", {{"releaseuid", nw::posts::person::memberId()}, {"sourceid", showID}},
              nw::posts::person::kRefreshTable);
}

// Common path of the calls on the member's own post: guest check, HUD, request, then notification
// and message. The notification name is kept as a bare pointer until the answer comes, so it must
// outlive the request; a temporary string would not do.
void RQPersonShowCell::ownAction(const char* method, const Json& parameters, const char* notification)
{
    if (nw::posts::person::askGuestToLogin(sharedAs<UIView>())) return;
    auto window = UIApplication::sharedApplication()->keyWindow();
    TQTool::showHud(window, "", true);
    std::weak_ptr<RQPersonShowCell> weak = std::static_pointer_cast<RQPersonShowCell>(shared_from_this());
    nw::posts::person::get(method, parameters, [weak, window, notification](std::optional<Json> rows) {
        // The window is captured strongly and the HUD hidden before the row is checked, because a
        // row released during the request would otherwise leave the HUD standing.
        TQTool::hideHud(window, true);
        auto self = weak.lock();
        if (!self) return;
        const auto record = nw::posts::person::firstRecord(rows);
        if (!record) return;
        if (nw::posts::person::succeeded(*record))
            nw::posts::person::postRowNotification(notification, self->conDic);
        nw::posts::person::toast(nullptr, nw::posts::person::messageOf(*record));
    });
}

// ---- RQPersonActiveCell

void RQPersonActiveCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    PersonRow::initWithStyle(style, reuseIdentifier);
    auto content = contentView();
    btnMenu->setHidden(true);
    labType->setText(kRowActiveKind);
    activeView = UIView::make<UIView>(CGRectMake(0, 55, rowWidth(), kRowBlock + 20));
    activeView->setBackgroundColor(UIColor::colorWithHexString(kRowBlockColor));
    content->addSubview(activeView);
    imgView = UIView::make<UIImageView>(CGRectMake(kRowTextX, 10, 100, kRowBlock));
    imgView->setClipsToBounds(true);
    activeView->addSubview(imgView);
    labTitle =
        rowLabel(CGRectMake(124, 10, rowWidth() - 136, kRowBlock), nw::posts::showFont(18, 16), kRowNameColor, 2);
    activeView->addSubview(labTitle);
    bottom->btnZan->setHidden(true);
    bottom->btnComment->setHidden(true);
    // The activity block has a fixed size, so the bar and the height are settled once here and
    // fill only reuses them: the block ends at 55 + 80 = 135, the bar starts at 145, and the
    // height is 150 plus the bar's own.
    placeBottomBelow(*activeView);
}

// Sets the time alone instead of calling showCounts, since the like and comment buttons that would
// show the counts are hidden in this kind of row.
void RQPersonActiveCell::fill(const Json& row)
{
    const auto record = fillAuthor(row);
    // These frames are relative to activeView, not to the row, hence a y of 10 where the comment
    // row uses 55.
    showFirstPicture(*record, imgView, *labTitle, CGRectMake(124, 10, rowWidth() - 136, kRowBlock),
                     CGRectMake(kRowTextX, 10, rowWidth() - 48, kRowBlock));
    labTitle->setText(record->title);
    bottom->labTime->setText(QJTool::timeAgoWith(record->addtime));
    setFrame(CGRectMake(0, 0, rowWidth(), cellHeight_));
}
