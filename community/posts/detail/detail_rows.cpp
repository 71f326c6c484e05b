/*
 * Creates the views of each row in initWithStyle and only positions them in layoutSubviews, so a
 * cell taken from the table's reuse queue can be filled again without building anything. For the
 * likers row setDatas is the one entry for data: it stores the records, and later taps read from
 * that store. Taps leave through a weak delegate, so the row neither owns its screen nor needs one
 * to be set. The no-comment row has no data and needs no call after it is made.
 */
#include "community/posts/detail/detail_rows.hpp"

#include "community/posts/cells/show_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
constexpr const char* kLikersBox = "#f4f4f4";
constexpr const char* kLikerPlaceholder = "dongtai_dianzan_show";
constexpr const char* kNoCommentColor = "#cccccc";
}  // namespace

// ---- QJShmDetailSupportList

std::shared_ptr<QJShmDetailSupportList> QJShmDetailSupportList::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJShmDetailSupportList>(kIdentifier);
}

CGFloat QJShmDetailSupportList::rowHeight() { return nw::posts::scaledH(65); }

void QJShmDetailSupportList::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    box_ = UIView::make<UIView>();
    box_->setBackgroundColor(UIColor::colorWithHexString(kLikersBox));
    contentView()->addSubview(box_);
    likeIcon_ = UIView::make<UIImageView>();
    likeIcon_->setImage(UIImage::imageNamed("dongtai_xiangqing_zan_show"));
    box_->addSubview(likeIcon_);
    // The handlers below are held by views the cell owns, so a strong pointer inside them would
    // form a cycle and the cell would never be freed.
    std::weak_ptr<QJShmDetailSupportList> weak = sharedAs<QJShmDetailSupportList>();
    for (std::size_t index = 0; index < kShown; ++index) {
        auto picture = UIView::make<UIImageView>();
        picture->setClipsToBounds(true);
        picture->userInteractionEnabled = true;
        picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "likerTap:", [weak, index](const auto&) {
                auto self = weak.lock();
                // Only the position is captured, so a tap reports whoever the latest setDatas put
                // there; the range test covers a position the current list doesn't fill.
                if (!self || index >= self->datas_.size()) return;
                if (auto listener = self->delegate.lock())
                    listener->showmeDetailSupportListItemDidClick(self->datas_[index]);
            }));
        box_->addSubview(picture);
        pictures.push_back(picture);
    }
    btnMore = UIButton::buttonWithType(UIButtonTypeCustom);
    btnMore->setImage(UIImage::imageNamed("icon_next_show"), UIControlStateNormal);
    btnMore->addTarget(shared_from_this(), "moreClick:", nw::weakCall(weak, &QJShmDetailSupportList::moreClick),
                       UIControlEventTouchUpInside);
    box_->addSubview(btnMore);
}

void QJShmDetailSupportList::moreClick()
{
    if (auto listener = delegate.lock()) listener->showmeDetailSupportListMoreDidClick();
}

void QJShmDetailSupportList::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat w = nw::posts::scaledW(10), width = bounds().size.width, height = bounds().size.height;
    // The box starts w below the top and is w shorter than the cell, so it has margins above and
    // at the sides but touches the bottom edge.
    box_->setFrame(CGRectMake(w, w, width - 2 * w, height - w));
    const CGFloat boxHeight = box_->bounds().size.height;
    const CGFloat icon = nw::posts::scaledH(17), side = nw::posts::scaledH(30);
    likeIcon_->setFrame(CGRectMake(w, (boxHeight - icon) / 2, icon, icon));
    // If the scaled sizes equal their base numbers, the icon spans 10 to 27, the first picture
    // starts at 37, each next one 40 further, and the sixth ends at 267.
    CGFloat x = CGRectGetMaxX(likeIcon_->frame()) + w;
    for (const auto& picture : pictures) {
        picture->setFrame(CGRectMake(x, (boxHeight - side) / 2, side, side));
        picture->layer()->cornerRadius = side / 2;
        x += side + w;
    }
    btnMore->setFrame(CGRectMake(box_->bounds().size.width - w - icon, (boxHeight - icon) / 2, icon, icon));
}

void QJShmDetailSupportList::setDatas(const std::vector<std::shared_ptr<QJShmSupportItem>>& datas)
{
    datas_ = datas;
    // Runs over the picture views, not the records: a seventh liker is ignored, and views without
    // a record are hidden, since a reused cell may still show an earlier list there.
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const bool shown = index < datas_.size();
        pictures[index]->setHidden(!shown);
        if (shown) nw::showWebPicture(pictures[index], datas_[index]->portrait, kLikerPlaceholder);
    }
    setNeedsLayout();
}

// ---- QJShmNoCommentCell

std::shared_ptr<QJShmNoCommentCell> QJShmNoCommentCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJShmNoCommentCell>(kIdentifier);
}

void QJShmNoCommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    picture = UIView::make<UIImageView>();
    picture->setImage(UIImage::imageNamed("woxiu_wupinglun_show"));
    contentView()->addSubview(picture);
    label = UIView::make<UILabel>();
    label->setText(kText);
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = UIColor::colorWithHexString(kNoCommentColor);
    label->font = UIFont::systemFontOfSize(14);
    contentView()->addSubview(label);
}

void QJShmNoCommentCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat width = bounds().size.width;
    // Fixed points: at a width of 320 the picture starts at x 110 and ends at y 140, 15 above the
    // label.
    picture->setFrame(CGRectMake((width - 100) / 2, 40, 100, 100));
    label->setFrame(CGRectMake(0, 155, width, 20));
}
