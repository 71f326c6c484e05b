/*
 * Builds the row's views once and refills them for each post, with frames copied from the layout
 * model and texts from its post. The layout model must have its post before it is set here, and
 * sepHeight must be set before that too, since the band's frame is computed from it. Tap handlers
 * ask for the post at the moment of the tap, so a reused cell reports the one it was last given.
 */
#include "community/posts/cells/qj_shm_cell.hpp"

#include "platform/graphics/image.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kCellText = "#333333";
constexpr const char* kCellCount = "#999999";
constexpr const char* kCellLiked = "#ee0c00";
constexpr const char* kCellLink = "#2595e3";
constexpr const char* kCellLinkBackground = "#f4f4f4";
constexpr const char* kCellBand = "#F4F4F4";
constexpr const char* kCellPinned = "置顶";

// The layout model measures the name, text and counts with these same size pairs; changing a size
// here alone would make texts overrun their frames or leave gaps.
UIFont cellFont(CGFloat large, CGFloat normal)
{
    return UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? large : normal);
}

std::shared_ptr<UIButton> cellCountButton(const std::string& image, const std::string& selected = {})
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    // A button made without a selected image, such as the time, has no second icon to switch to.
    // The like button gets one, and setSelected alone then changes its look.
    if (!selected.empty()) button->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
    button->setTitleColor(UIColor::colorWithHexString(kCellCount), UIControlStateNormal);
    button->titleLabel()->font = cellFont(14, 12);
    button->titleEdgeInsets = UIEdgeInsetsMake(0, 7, 0, 0);
    return button;
}

}  // namespace

std::shared_ptr<QJShmCell> QJShmCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJShmCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void QJShmCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::whiteColor());
    auto content = contentView();
    // The cell owns the views and these own their actions, so the actions hold the cell weakly;
    // otherwise neither would ever be released.
    std::weak_ptr<QJShmCell> weak = sharedAs<QJShmCell>();
    auto iconTap = nw::weakCall(weak, &QJShmCell::iconClick);

    iconView = UIView::make<UIImageView>();
    iconView->contentMode = UIViewContentModeScaleAspectFill;
    // Image views and labels take no touches by default, so the avatar and the name must both be
    // switched on for their taps to arrive.
    iconView->userInteractionEnabled = true;
    iconView->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "iconTap:", iconTap));
    content->addSubview(iconView);

    lblName = UIView::make<UILabel>();
    lblName->font = cellFont(17, 15);
    lblName->textColor = UIColor::colorWithHexString(kCellText);
    lblName->userInteractionEnabled = true;
    // A recognizer belongs to one view, so the name needs its own, though it runs the same action
    // as the avatar.
    lblName->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "nameTap:", iconTap));
    content->addSubview(lblName);

    lblTop = UIView::make<UILabel>();
    const UIColor orange = UIColor::colorWithRed(255 / 255.0, 121 / 255.0, 5 / 255.0, 1);
    lblTop->textAlignment = NSTextAlignmentCenter;
    lblTop->setBackgroundColor(UIColor::clearColor());
    lblTop->textColor = orange;
    lblTop->layer()->borderColor = orange;
    lblTop->layer()->borderWidth = 1;
    lblTop->layer()->cornerRadius = 4;
    lblTop->setClipsToBounds(true);
    lblTop->font = cellFont(14, 12);
    content->addSubview(lblTop);

    btnMenu = UIButton::buttonWithType(UIButtonTypeCustom);
    btnMenu->setImage(UIImage::imageNamed("icon_xiala_show"), UIControlStateNormal);
    btnMenu->addTarget(shared_from_this(), "menuClick:", nw::weakCall(weak, &QJShmCell::menuClick),
                       UIControlEventTouchUpInside);
    content->addSubview(btnMenu);

    lblContent = UIView::make<QJLinkLabel>();
    lblContent->font = cellFont(18, 16);
    lblContent->textColor = UIColor::colorWithHexString(kCellText);
    lblContent->linkItemColor = UIColor::colorWithHexString(kCellLink);
    lblContent->linkItemHigtlightedBackgroundColor = UIColor::colorWithHexString(kCellLinkBackground);
    lblContent->linkItemCornerRadius = 5;
    content->addSubview(lblContent);

    picView = UIView::make<QJShmPictureView>();
    // Picture taps come back to pictureItemDidClick, which hands them on to the cell's own
    // delegate.
    picView->delegate = sharedAs<QJShmPictureViewDelegate>();
    content->addSubview(picView);

    btnTime = cellCountButton("dongtai_time_show");
    content->addSubview(btnTime);
    btnSupport = cellCountButton("dongtai_zan_show", "dongtai_zan_after_show");
    btnSupport->setTitleColor(UIColor::colorWithHexString(kCellLiked), UIControlStateSelected);
    btnSupport->addTarget(shared_from_this(), "supportClick:", nw::weakCall(weak, &QJShmCell::supportClick),
                          UIControlEventTouchUpInside);
    content->addSubview(btnSupport);
    btnComment = cellCountButton("dongtai_pinglun_show");
    btnComment->addTarget(shared_from_this(), "commentClick:", nw::weakCall(weak, &QJShmCell::commentClick),
                          UIControlEventTouchUpInside);
    content->addSubview(btnComment);

    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString(kCellBand));
    addSubview(sepView);
}

void QJShmCell::iconClick()
{
    if (auto owner = delegate.lock()) owner->shmShowmeCellIconDidClick(post());
}

void QJShmCell::menuClick()
{
    if (auto owner = delegate.lock()) owner->shmShowmeCellMenuDidClick(*this, post());
}

void QJShmCell::supportClick()
{
    // Neither the count nor the selected state changes here. The owner receives the post and the
    // button, and the row shows new values from the post when setModel runs again.
    if (auto owner = delegate.lock()) owner->shmShowmeCellSupportDidClick(post(), btnSupport);
}

void QJShmCell::commentClick()
{
    if (auto owner = delegate.lock()) owner->shmShowmeCellCommentDidClick(post(), btnComment);
}

// Fills the row from a layout model already computed; nothing is measured here. With a null model
// or one without a post, the views keep what they showed, while later taps report a null post.
void QJShmCell::setModel(const std::shared_ptr<QJShmFrameModel>& model)
{
    model_ = model;
    auto shown = post();
    if (!shown) return;
    const QJShmShowme& P = *shown;
    const QJShmFrameModel& F = *model_;
    iconView->setFrame(F.iconFrame);
    // Half the height as radius turns the square avatar into a circle, 17.5 for a side of 35; the
    // clipping makes the picture follow it.
    iconView->layer()->cornerRadius = F.iconFrame.size.height / 2;
    iconView->setClipsToBounds(true);
    nw::showWebPicture(iconView, P.portrait, "dongtai_touxiang_show");
    lblName->setFrame(F.nameFrame);
    lblName->setText(P.username);
    lblTop->setFrame(F.topFrame);
    lblTop->setText(P.settop ? kCellPinned : "");
    // Empty text alone is not enough, as the label would still draw its orange border.
    lblTop->setHidden(P.settop == 0);
    btnMenu->setFrame(F.menuFrame);

    lblContent->setFrame(F.contentFrame);
    if (!P.details.empty()) {
        // The links are laid on the next turn of the main queue, as the label builds them.
        QJLinkLabelItems items;
        for (const auto& topic : P.topicLinks()) items.push_back(QJLinkLabelItem::make(topic.id, topic.name));
        // A text cut to its lines goes to the label only as far as they hold.
        std::string text =
            F.contentUnits < nw::length(P.details) ? nw::substringToIndex(P.details, F.contentUnits) : P.details;
        // Both are held weakly, so a queued block keeps neither alive, and the text is not set
        // once either is gone. The text and the links are copies, so the block reads nothing from
        // the post. Blocks run in the order queued: if the cell gets another text before they run,
        // the newer one is laid last.
        std::weak_ptr<QJLinkLabel> label = lblContent;
        std::weak_ptr<QJShmShowme> weakPost = shown;
        dispatch_async(dispatch_get_main_queue(), [label, weakPost, items, text = std::move(text)] {
            auto target = label.lock();
            auto source = weakPost.lock();
            if (target && source) target->attributedTextWithText(text, items);
        });
    }
    picView->setFrame(F.picFrame);
    picView->setPics(P.pictures());
    // setPics only asks for a layout; this one places the pictures at once. It must follow
    // setFrame, because a single picture is sized from the view's bounds.
    picView->layoutIfNeeded();

    btnTime->setFrame(F.timeFrame);
    btnTime->setTitle(QJTool::timeAgoWith(P.addtime), UIControlStateNormal);
    btnSupport->setFrame(F.supportFrame);
    btnSupport->setTitle(std::to_string(P.praisecount), UIControlStateNormal);
    // Selection brings in the red title and the second icon set up at creation; a non-zero value
    // counts as liked.
    btnSupport->setSelected(P.isparised != 0);
    btnComment->setFrame(F.commentFrame);
    btnComment->setTitle(std::to_string(P.commentcount), UIControlStateNormal);
    // The band takes the last sepHeight points of the row: with a height of 300 and a sepHeight of
    // 10 it starts at 290. The layout leaves 20 points under the like button, so a band up to that
    // height does not cover it.
    sepView->setFrame(CGRectMake(0, F.cellHeight - sepHeight, F.cellWidth, sepHeight));
}

void QJShmCell::pictureItemDidClick(QJShmPictureView& view, long index)
{
    if (auto owner = delegate.lock()) owner->shmShowmePictureView(view, index);
}
