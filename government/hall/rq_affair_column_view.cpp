/*
 * Places the title bar's buttons and underline, and the empty view's picture and caption, by
 * arithmetic on the frame given at creation. A tap leaves the bar through `buttonClick` without
 * changing it; the selection and the underline move when the owner calls `followPages` with its
 * pager's offset, which relies on the tags, count and spacing stored while the bar was built. Both
 * `make` forms of the empty view share `build`, which needs the frame set first.
 */
#include "government/hall/rq_affair_column_view.hpp"

#include <cmath>

#include "government/hall/hall_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr CGFloat kColumnButtonWidth = 80, kColumnButtonHeight = 34, kUnderlineHeight = 3;
constexpr const char* kColumnSelectedColour = "#ee0c00";
constexpr const char* kColumnLineColour = "#EEEEEE";
constexpr CGFloat kNullPictureTop = 125, kNullPictureSide = 150, kNullCaptionGap = 40, kNullCaptionHeight = 21;
constexpr CGFloat kNullTallScreen = 736, kNullDesignWidth = 375;
constexpr const char* kNullBackground = "#f4f4f4";
constexpr const char* kNullCaptionColour = "#999999";

}  // namespace

using namespace nw::government;

std::shared_ptr<RQAffairColumnView> RQAffairColumnView::make(CGRect frame, const std::vector<std::string>& titleArray)
{
    // The view must already be held by a shared_ptr when `initWithFrame` runs, because that method
    // takes a weak pointer to itself through `sharedAs`.
    auto view = std::make_shared<RQAffairColumnView>();
    view->initWithFrame(frame, titleArray);
    return view;
}

void RQAffairColumnView::initWithFrame(CGRect frame, const std::vector<std::string>& titleArray)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = frame.size.width, height = frame.size.height;
    const CGFloat buttonWidth = scaledH(kColumnButtonWidth);
    const auto count = static_cast<long>(titleArray.size());
    // The width the buttons leave free is shared out per slot: at width 375 with three 80-wide
    // buttons it is (375 - 240) / 3 = 45. With no titles the division is skipped.
    margn = count > 0 ? (width - buttonWidth * count) / count : 0;
    // The view holds the buttons and the buttons hold their actions, so a strong pointer here
    // would form a cycle and keep the bar alive.
    std::weak_ptr<RQAffairColumnView> weak = sharedAs<RQAffairColumnView>();
    for (long i = 0; i < count; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(titleArray[static_cast<std::size_t>(i)], UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kColumnSelectedColour), UIControlStateSelected);
        button->tag = kButtonTagBase + i;
        button->titleLabel()->font = UIFont::systemFontOfSize(plusSize(16, 18));
        // Half a gap stands on either side of a button: with 80-wide buttons and a gap of 45 the
        // left edges are 22.5, 147.5 and 272.5.
        button->setFrame(CGRect{margn / 2 + i * (buttonWidth + margn), 0, buttonWidth, scaledV(kColumnButtonHeight)});
        button->addTarget(nullptr, "buttonClick:", nw::weakForward(weak, &RQAffairColumnView::buttonClick),
                          UIControlEventTouchUpInside);
        if (i == 0) {
            button->setSelected(true);
            selectedBtn = button;
        }
        addSubview(button);
    }
    lineLabel = UIView::make<UILabel>(CGRect{margn / 2, height - kUnderlineHeight, buttonWidth, kUnderlineHeight});
    lineLabel->setBackgroundColor(UIColor::redColor());
    addSubview(lineLabel);
    titleCount = count;
    spacing = margn;
    // Placed at y = height, just outside the bar's bounds, so clipping the bar to its bounds would
    // hide it.
    auto line = UIView::make<UIView>(CGRect{0, height, width, 1});
    line->setBackgroundColor(UIColor::colorWithHexString(kColumnLineColour));
    addSubview(line);
}

void RQAffairColumnView::buttonClick(const std::shared_ptr<UIControl>& sender)
{
    const auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (auto listener = delegate.lock(); listener && button) listener->clickSubButton(*this, button);
}

std::shared_ptr<RQAffairNullView> RQAffairNullView::make(CGRect frame, const std::string& imgString,
                                                         const std::string& labTitleString)
{
    auto view = std::make_shared<RQAffairNullView>();
    view->initWithFrame(frame);
    view->build(scaledH(kNullPictureSide), scaledV(kNullPictureSide));
    view->imgView->setImage(UIImage::imageNamed(imgString));
    view->labTitle->setText(labTitleString);
    return view;
}

std::shared_ptr<RQAffairNullView> RQAffairNullView::make(CGRect frame, CGFloat imgWidth, CGFloat imgHeight)
{
    auto view = std::make_shared<RQAffairNullView>();
    view->initWithFrame(frame);
    view->build(imgWidth, imgHeight);
    return view;
}

void RQAffairNullView::build(CGFloat imgWidth, CGFloat imgHeight)
{
    // From a height of 736 the top margin grows with the width: 414 x 736 gives 125 * 414 / 375 =
    // 138, while lower screens keep 125.
    const CGFloat top =
        screenHeight() < kNullTallScreen ? kNullPictureTop : kNullPictureTop * screenWidth() / kNullDesignWidth;
    imgView = UIView::make<UIImageView>(CGRect{0, top, imgWidth, imgHeight});
    imgView->setCenter(CGPoint{bounds().size.width / 2, imgView->center().y});
    labTitle = UIView::make<UILabel>(
        CGRect{0, CGRectGetMaxY(imgView->frame()) + kNullCaptionGap, screenWidth(), kNullCaptionHeight});
    labTitle->font = UIFont::systemFontOfSize(plusSize(18, 20));
    labTitle->textColor = UIColor::colorWithHexString(kNullCaptionColour);
    labTitle->textAlignment = NSTextAlignmentCenter;
    setBackgroundColor(UIColor::colorWithHexString(kNullBackground));
    addSubview(imgView);
    addSubview(labTitle);
}

void RQAffairColumnView::followPages(CGFloat offset, CGFloat pageWidth)
{
    if (pageWidth <= 0 || titleCount <= 0 || !lineLabel) return;
    CGRect line = lineLabel->frame();
    // Halfway between the first two pages, on a 375-wide bar with three titles and a spacing of
    // 45, this is 0.5 * 125 + 22.5 = 85.
    line.origin.x = offset / pageWidth * (frame().size.width / titleCount) + spacing / 2;
    lineLabel->setFrame(line);
    // A page counts once it is fully reached: with 375-wide pages, offset 374 is still page 0. A
    // pull before the first page gives -1, whose tag 299 belongs to no title, so the old selection
    // stays.
    const long page = static_cast<long>(std::floor(offset / pageWidth));
    auto button = std::dynamic_pointer_cast<UIButton>(viewWithTag(kButtonTagBase + page));
    if (!button) return;
    // Off before on: when the page has not changed both are the same button, and the reverse order
    // would leave it unselected.
    if (selectedBtn) selectedBtn->setSelected(false);
    button->setSelected(true);
    selectedBtn = button;
}
