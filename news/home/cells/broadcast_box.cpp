/*
 * Shows up to two notices of a list as tappable lines, one at the top and one at the bottom of a
 * box. The box hands each line its notice through setDatas, and a line without one hides itself. A
 * tap travels from the line to the box, which is the delegate of both lines, and from there to the
 * box's own delegate with the notice attached.
 */
#include "news/home/cells/broadcast_box.hpp"

#include "news/home/cells/row_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {
constexpr const char* kBroadcastRed = "#ee0c00";
constexpr const char* kBroadcastTitle = "#202020";
constexpr const char* kBroadcastPlain = "普通";
}  // namespace

// ---- QJBroadcastItem

void QJBroadcastItem::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    lblMark = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString(kBroadcastRed));
    lblMark->setBackgroundColor(UIColor::whiteColor());
    lblMark->textAlignment = NSTextAlignmentCenter;
    lblMark->layer()->borderWidth = 1;
    lblMark->layer()->borderColor = UIColor::colorWithHexString(kBroadcastRed);
    lblMark->layer()->cornerRadius = 4;
    lblMark->setClipsToBounds(true);
    lblMark->setHidden(true);
    lblTitle = nw::news::rowLabel(nw::news::rowFont(17, 15), UIColor::colorWithHexString(kBroadcastTitle));
    addSubview(lblMark);
    addSubview(lblTitle);
    std::weak_ptr<QJBroadcastItem> weak = sharedAs<QJBroadcastItem>();
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        shared_from_this(), "itemDidClick:", nw::weakCall(weak, &QJBroadcastItem::itemDidClick)));
}

void QJBroadcastItem::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    lblMark->setFrame(CGRectMake(0, 1, 32, 19));
    // Looks at the mark's text, not its hidden flag, so setModel must clear the text for plain
    // notices. With a mark the title starts at 0 + 32 + 8 = 40.
    const CGFloat x = lblMark->text().empty() ? 0 : CGRectGetMaxX(lblMark->frame()) + 8;
    lblTitle->setFrame(CGRectMake(x, (H - 19) / 2, W - x, 19));
}

void QJBroadcastItem::setModel(const std::shared_ptr<DOVuzaPicture>& model)
{
    model_ = model;
    // Texts of an earlier notice stay in the hidden line; the next notice overwrites them before
    // the line is shown again.
    if (!model_) {
        setHidden(true);
        return;
    }
    const auto mark = getMarkStr(static_cast<long>(nw::news::intOfText(model_->articletype)));
    const bool plain = mark == kBroadcastPlain;
    lblMark->setText(plain ? std::string() : mark);
    lblMark->setHidden(plain);
    lblTitle->setText(model_->title);
    setHidden(false);
    // The title's x depends on whether there is a mark, so a new notice needs a new layout even
    // when the line's size is unchanged.
    setNeedsLayout();
    layoutIfNeeded();
}

void QJBroadcastItem::itemDidClick()
{
    if (auto listener = delegate.lock()) listener->broadcastItemDidClick(model_);
}

// ---- QJBroadcastBox

void QJBroadcastBox::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    firstItem = UIView::make<QJBroadcastItem>();
    lastItem = UIView::make<QJBroadcastItem>();
    for (const auto& item : {firstItem, lastItem}) {
        // The lines hold the box weakly, so parent and child don't keep each other alive.
        item->delegate = sharedAs<QJBroadcastItemDelegate>();
        addSubview(item);
    }
}

void QJBroadcastBox::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    firstItem->setFrame(CGRectMake(0, 0, W, kLineHeight));
    // Tied to the bottom edge, so the box's height sets the space between the lines: at 50 high
    // the lower line starts at 29.
    lastItem->setFrame(CGRectMake(0, H - kLineHeight, W, kLineHeight));
}

void QJBroadcastBox::setDatas(const std::vector<std::shared_ptr<DOVuzaPicture>>& datas)
{
    datas_ = datas;
    firstItem->setModel(datas_.empty() ? nullptr : datas_.front());
    // Of three notices the first and third show. A single notice leaves the lower line hidden
    // instead of appearing twice.
    lastItem->setModel(datas_.size() >= 2 ? datas_.back() : nullptr);
}

void QJBroadcastBox::broadcastItemDidClick(const std::shared_ptr<DOVuzaPicture>& notice)
{
    if (auto listener = delegate.lock()) listener->broadcastBoxItemDidClick(notice);
}
