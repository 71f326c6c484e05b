/*
 * Shows one picture's caption and switches between a resting frame and a taller one whose text can
 * be scrolled. The setters for caption, index and total force a layout at once, and layoutSubviews
 * derives packHeight_ from the title and time; setEnabledScroll later grows the frame by that
 * height. The text view's userInteractionEnabled doubles as the expanded flag. The view tree owns
 * the subviews while the box holds them weakly, so the accessors can return null.
 */
#include "news/article/album/qj_swipe_album_box.hpp"

#include <algorithm>

#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr CGFloat kAlbumBoxCoverAlpha = 0.5;
constexpr CGFloat kAlbumBoxTitleMaxHeight = 50;
constexpr CGFloat kAlbumBoxTotalHeight = 15, kAlbumBoxIndexHeight = 20, kAlbumBoxTimeHeight = 20;
constexpr CGFloat kAlbumBoxLabelExtra = 5;
constexpr CGFloat kAlbumBoxTextInset = 4;
constexpr double kAlbumBoxExpand = 0.24, kAlbumBoxCollapse = 0.25;
constexpr const char* kAlbumBoxGrey = "#cccccc";

// Picks a font size by screen class; the title, for example, gets 22 points on a large phone and
// 20 elsewhere.
CGFloat albumBoxSize(CGFloat plus, CGFloat other) { return nw::isLargePhoneScreen() ? plus : other; }

// A clear label in the box's pack, in `colour` at `size` points.
std::shared_ptr<UILabel> albumBoxLabel(UIView& pack, const UIColor& colour, CGFloat size)
{
    auto label = UIView::make<UILabel>(CGRectZero);
    label->setBackgroundColor(UIColor::clearColor());
    label->textColor = colour;
    label->font = UIFont::systemFontOfSize(size);
    pack.addSubview(label);
    return label;
}

}  // namespace

const nw::ModelSchema& QJSwipeAlbumBoxModel::modelSchema()
{
    static const nw::ModelSchema schema("QJSwipeAlbumBoxModel", &QJModel::modelSchema(), {
        nw::property("targetId", &QJSwipeAlbumBoxModel::targetId),
        nw::property("title", &QJSwipeAlbumBoxModel::title),
        nw::property("time", &QJSwipeAlbumBoxModel::time),
        nw::property("content", &QJSwipeAlbumBoxModel::content),
    });
    return schema;
}

std::shared_ptr<QJSwipeAlbumBox> QJSwipeAlbumBox::make(CGRect frame, long total)
{
    auto box = UIView::make<QJSwipeAlbumBox>(frame);
    // A total of 0 means not known yet and leaves the label empty instead of showing "0".
    if (total != 0) box->setTotal(total);
    return box;
}

void QJSwipeAlbumBox::initWithFrame(CGRect frame, long total)
{
    UIView::initWithFrame(frame);
    // The resting frame that collapsing returns to. Later frame changes do not update it, so
    // moving the box for good would need this value changed too.
    selfFrameOld_ = frame;
    auto cover = UIView::make<UIView>(bounds());
    cover->setBackgroundColor(UIColor::blackColor());
    // The alpha sits on a separate backing view, because on the box itself it would fade the
    // labels and text as well.
    cover->setAlpha(kAlbumBoxCoverAlpha);
    addSubview(cover);
    cover_ = cover;

    auto pack = UIView::make<UIView>(CGRectZero);
    // The labels are for display, so touches over them are left to the box and its swipe
    // recognizers.
    pack->userInteractionEnabled = false;
    addSubview(pack);
    packView_ = pack;

    auto title = albumBoxLabel(*pack, UIColor::whiteColor(), albumBoxSize(22, 20));
    // Keep equal to the line limit passed to measureText in layoutSubviews, or the measured height
    // will not fit the drawn title.
    title->numberOfLines = 2;
    lblTitle_ = title;

    auto index = albumBoxLabel(*pack, UIColor::whiteColor(), albumBoxSize(22, 20));
    index->textAlignment = NSTextAlignmentRight;
    lblIndex_ = index;

    auto count = albumBoxLabel(*pack, UIColor::lightGrayColor(), albumBoxSize(17, 15));
    count->textAlignment = NSTextAlignmentLeft;
    lblTotal_ = count;

    auto time = UIView::make<UILabel>(CGRectZero);
    time->textColor = UIColor::colorWithHexString(kAlbumBoxGrey);
    time->font = UIFont::systemFontOfSize(albumBoxSize(14, 12));
    pack->addSubview(time);
    lblTime_ = time;

    auto text = QJTextView::make(CGRectZero, "");
    // Stays hidden until setModel receives a record.
    text->setHidden(true);
    text->setShowsHorizontalScrollIndicator(false);
    text->setShowsVerticalScrollIndicator(true);
    text->setPlaceHolder(std::nullopt);
    text->setEditable(false);
    text->setTextFontSize(albumBoxSize(18, 16));
    text->setTextColor(UIColor::colorWithHexString(kAlbumBoxGrey));
    text->setBackgroundColor(UIColor::clearColor());
    // Marks the box as collapsed: setEnabledScroll reads this flag to tell whether there is
    // anything to change.
    text->userInteractionEnabled = false;
    addSubview(text);
    txtView_ = text;

    // The box owns its recognizers, so a strong pointer in their callbacks would form a cycle and
    // keep the box alive.
    std::weak_ptr<QJSwipeAlbumBox> weak = sharedAs<QJSwipeAlbumBox>();
    for (const auto& [direction, code] : {std::pair{UISwipeGestureRecognizerDirectionUp, 0L},
                                          std::pair{UISwipeGestureRecognizerDirectionDown, 1L}}) {
        const long reported = code;
        auto swipe = UIGestureRecognizer::make<UISwipeGestureRecognizer>(
            nw::weakCall(weak, &QJSwipeAlbumBox::boxSwipe, reported));
        swipe->direction = direction;
        addGestureRecognizer(swipe);
    }
    // Last, because setTotal writes to a label and lays out, which needs the subviews above.
    if (total != 0) setTotal(total);
}

void QJSwipeAlbumBox::setModel(const std::shared_ptr<QJSwipeAlbumBoxModel>& model)
{
    model_ = model;
    if (!model) return;
    lblTitle()->setText(model->title);
    lblTime()->setText(model->time);
    auto text = txtView();
    text->setText(model->content);
    text->setHidden(false);
    setNeedsLayout();
    // Layout is forced now and not left to the next pass, so that packHeight_ and the text frame
    // already fit the new caption when the page goes on to call rowNumber() and
    // setEnabledScroll().
    layoutIfNeeded();
}

void QJSwipeAlbumBox::setIndex(long index)
{
    // Shown as given, so the caller passes a number counted from 1; the page adds 1 to the pager's
    // index.
    lblIndex()->setText(std::to_string(index) + "/");
    setNeedsLayout();
    layoutIfNeeded();
}

void QJSwipeAlbumBox::setTotal(long total)
{
    lblTotal()->setText(std::to_string(total));
    setNeedsLayout();
    layoutIfNeeded();
}

long QJSwipeAlbumBox::rowNumber() const
{
    auto text = txtView();
    return text ? text->rowNumber() : 0;
}

// Places the first row from right to left: total, then index, and the title takes what is left.
// With width 375, margin 12 and measured widths 20 and 25, the total is 25 wide at x 343, the
// index 30 wide at x 313, and the title gets 375 - 24 - 25 - 30 = 296.
void QJSwipeAlbumBox::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height, m = margin;
    auto count = lblTotal();
    auto index = lblIndex();
    auto title = lblTitle();
    auto time = lblTime();
    // The labels are weak, so a layout pass that finds one missing leaves the frames and
    // packHeight_ untouched.
    if (!count || !index || !title || !time) return;
    const CGFloat tw = nw::measureText(count->text(), count->font).width + kAlbumBoxLabelExtra;
    count->setFrame(CGRectMake(W - tw - m + kAlbumBoxLabelExtra, m + kAlbumBoxLabelExtra, tw, kAlbumBoxTotalHeight));
    const CGFloat iw = nw::measureText(index->text(), index->font).width + kAlbumBoxLabelExtra;
    index->setFrame(CGRectMake(count->frame().origin.x - iw, m, iw, kAlbumBoxIndexHeight));
    const CGFloat titleWidth = std::max<CGFloat>(0, W - 2 * m - tw - iw);
    const CGFloat titleHeight = std::min(
        kAlbumBoxTitleMaxHeight, nw::measureText(title->text(), title->font, titleWidth, 2).height);
    title->setFrame(CGRectMake(m, m, titleWidth, titleHeight));
    time->setFrame(CGRectMake(m, CGRectGetMaxY(title->frame()) + m / 2,
                              nw::measureText(time->text(), time->font).width, kAlbumBoxTimeHeight));
    // With a title 24 high and margin 12, the time starts at 12 + 24 + 6 = 42 and packHeight_ is
    // 62. It depends on width and texts but not on the box's height, so expanding does not alter
    // it.
    packHeight_ = CGRectGetMaxY(time->frame());
    if (auto pack = packView_.lock()) pack->setFrame(CGRectMake(0, 0, W, packHeight_));
    // The text fills the rest of the box: at height 180 and packHeight_ 62 it gets 180 - 62 - 12 =
    // 106. It reaches 4 points past the margin on both sides, and the clamp stops a low box from
    // giving it a negative height.
    if (auto text = txtView())
        text->setFrame(CGRectMake(m - kAlbumBoxTextInset, packHeight_, W - 2 * (m - kAlbumBoxTextInset),
                                  std::max<CGFloat>(0, H - packHeight_ - m)));
}

void QJSwipeAlbumBox::boxSwipe(long direction)
{
    if (auto listener = delegate.lock()) listener->swipeAlbumBoxDidChange(direction);
}

void QJSwipeAlbumBox::setEnabledScroll(bool enabled)
{
    enabledScroll_ = enabled;
    auto text = txtView();
    if (!text) return;
    std::weak_ptr<QJSwipeAlbumBox> weak = sharedAs<QJSwipeAlbumBox>();
    if (enabled) {
        // Already expanded: raising again would add packHeight_ a second time.
        if (text->userInteractionEnabled) return;
        text->userInteractionEnabled = true;
        // The top moves up by as much as the height grows, so the bottom edge stays. A box at y
        // 438 and 180 high with packHeight_ 62 goes to y 376 and 242 high, ending at 618 both
        // times.
        CGRect raised = frame();
        raised.origin.y -= packHeight_;
        raised.size.height += packHeight_;
        UIView::animateWithDuration(kAlbumBoxExpand, nw::weakCall(weak, &QJSwipeAlbumBox::setFrame, raised));
        return;
    }
    if (!text->userInteractionEnabled) return;
    text->userInteractionEnabled = false;
    UIView::animateWithDuration(kAlbumBoxCollapse, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Back to the top, since a collapsed text cannot be scrolled by hand and would otherwise
        // stay stuck halfway.
        if (auto inner = self->txtView()) inner->setContentOffset(CGPointMake(0, 0));
        // Uses the stored frame and does not subtract packHeight_, which may have changed if
        // another caption arrived while the box was expanded.
        self->setFrame(self->selfFrameOld_);
    });
}
