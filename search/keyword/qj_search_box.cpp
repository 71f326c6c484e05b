/*
 * Turns touches and text events from two views into calls on their delegates. The search box wraps
 * a search bar and a cancel button, acts as the bar's delegate and passes its events on; the tag
 * view makes one button a word and arranges them in two columns. Both lock their delegate at the
 * moment of the event, so an event after the delegate is gone does nothing.
 */
#include "search/keyword/qj_search_box.hpp"

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {
constexpr const char* kSearchCancelRed = "#ee0c00";
constexpr CGFloat kSearchBarLeft = 12, kSearchBarTop = 5, kSearchBarInset = 3;

// Screens up to 480 points high get a fixed 35; taller ones scale it from a width of 320, so a
// width of 375 gives about 41.
CGFloat cancelWidth()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height <= 480 ? 35 : screen.width / 320 * 35;
}

UIFont kitFont() { return UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 17 : 15); }
}  // namespace

// ---- QJSearchBox

void QJSearchBox::initWithFrame(CGRect frame)
{
    // The height passed in is ignored in favour of kHeight. With a frame and screen 375 wide, the
    // bar takes about 322 points from x 12, and the button fills the remaining 41 up to the right
    // edge.
    const CGFloat w = frame.size.width, B = cancelWidth();
    UIView::initWithFrame(CGRectMake(frame.origin.x, frame.origin.y, w, kHeight));
    bar_ = QJSearchBar::make(CGRectMake(kSearchBarLeft, kSearchBarTop, w - B - kSearchBarLeft, kHeight),
                             std::string(), kSearchBarInset);
    bar_->setIcon("sousuo_new");
    bar_->setEnabled(true);
    // Typed text reads darker than the kit's grey placeholder.
    bar_->setTextColor(UIColor::colorWithHexString("#333333"));
    bar_->setDelegate(sharedAs<QJSearchBarDelegate>());
    addSubview(bar_);

    cancel_ = UIButton::buttonWithType(UIButtonTypeCustom);
    cancel_->setFrame(CGRectMake(CGRectGetMaxX(bar_->frame()), 9, B, 22));
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->setTitleColor(UIColor::colorWithHexString(kSearchCancelRed), UIControlStateNormal);
    cancel_->titleLabel()->font = kitFont();
    // The button belongs to the box, so a strong capture in its action would keep both alive for
    // good.
    std::weak_ptr<QJSearchBox> weak = sharedAs<QJSearchBox>();
    cancel_->addTarget(
        shared_from_this(), "cancel:",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate_.lock()) listener->searchBoxCancel();
        },
        UIControlEventTouchUpInside);
    addSubview(cancel_);
}

// These forward straight to bar_, which exists only once initWithFrame has run.
void QJSearchBox::setPlaceholder(const std::string& placeholder) { bar_->setPlaceholder(placeholder); }
void QJSearchBox::setText(const std::string& text) { bar_->setText(text); }
std::string QJSearchBox::text() const { return bar_->text(); }
bool QJSearchBox::becomeFirstResponder() { return bar_->becomeFirstResponder(); }

void QJSearchBox::willDoSearch(QJSearchBar&, const std::string& text)
{
    if (auto listener = delegate_.lock()) listener->searchWillBoxDoSearch(text);
}

void QJSearchBox::doSearch(QJSearchBar&, const std::string& text)
{
    if (auto listener = delegate_.lock()) listener->searchBoxDoSearch(text);
}

// ---- QJSearchTags

std::shared_ptr<QJSearchTags> QJSearchTags::make(CGRect frame, const std::vector<std::string>& tags)
{
    auto view = UIView::make<QJSearchTags>(frame);
    std::weak_ptr<QJSearchTags> weak = view->sharedAs<QJSearchTags>();
    for (const std::string& word : tags) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(word, UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString("#909090"), UIControlStateNormal);
        button->titleLabel()->font = kitFont();
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = UIColor::colorWithHexString("#cccccc");
        button->layer()->cornerRadius = 15;
        button->setClipsToBounds(true);
        // The word is captured by copy because the loop variable refers into the caller's list,
        // which may be gone when the button is touched. The view is captured weakly since it owns
        // the button.
        button->addTarget(
            view, "tagClick:",
            [weak, word](const auto&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto listener = self->delegate_.lock()) listener->searchTagDidClick(word);
            },
            UIControlEventTouchUpInside);
        view->addSubview(button);
        view->buttons_.push_back(button);
    }
    // Laid out here so the caller gets a view that already has its final frame.
    view->layoutSubviews();
    return view;
}

void QJSearchTags::layoutSubviews()
{
    UIView::layoutSubviews();
    // The 48 points are two margins of 12 and a gap of 24. On a 320-point screen each tag is 136
    // wide, at x 12 and 172, ending at 308.
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, width = (W - 48) / 2;
    // Even indexes go left and odd ones right, so index 3 lands in the right column of the second
    // row, at y 12 + 44 = 56.
    for (std::size_t index = 0; index < buttons_.size(); ++index)
        buttons_[index]->setFrame(CGRectMake(index % 2 == 0 ? 12 : 36 + width,
                                             12 + static_cast<CGFloat>(index / 2) * kRowHeight, width, kTagHeight));
    // Whole-number division: four or five words both give 2 × 44 + 56 = 144, and none gives 56.
    const CGFloat height = static_cast<CGFloat>(buttons_.size() / 2) * kRowHeight + 56;
    // The frame is set only when its size differs, so a layout pass caused by the resize finds
    // nothing to change and stops. The origin's y is kept, while x becomes 0.
    if (frame().size.width != W || frame().size.height != height)
        setFrame(CGRectMake(0, frame().origin.y, W, height));
}
