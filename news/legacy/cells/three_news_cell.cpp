/*
 * Builds a row of three captioned news pictures in two stages. The registered builder creates the
 * row, its two buttons and three panes and stores them in the cell's fields; awakeFromNib then
 * reads those fields to set fonts, lay a gradient band on each picture and whiten the titles. The
 * fields must therefore be filled before the wake-up runs, and a picture, title or head button
 * still null is skipped there. The screen's pixel size picks both the font size and the band
 * frames, so the two choices have to stay in step.
 */
#include "news/legacy/cells/three_news_cell.hpp"

#include "news/home/cells/row_look.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/nib.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

// The layout, for a 320-point-wide screen; lengths scale with the screen.
constexpr CGFloat kThreeNewsHead = 30;
// Only the left column has a width of its own. On a 320-point screen the right one gets 320 - 185
// - 3 * 4 = 123.
constexpr CGFloat kThreeNewsLeftWidth = 185;
constexpr CGFloat kThreeNewsPictureHeight = 88;
constexpr CGFloat kThreeNewsGap = 4;
constexpr CGFloat kThreeNewsTitleHeight = 20;

bool threeNewsSmallPhone() { return nw::isScreenMode(640, 960) || nw::isScreenMode(640, 1136); }

CGFloat threeNewsT(CGFloat y) { return nw::news::scaledY(y); }

// One picture pane: a container holding the picture, then the title over its lower part.
void threeNewsPane(const std::shared_ptr<UIView>& content, std::shared_ptr<UIView>& pane,
                   std::shared_ptr<UIImageView>& picture, std::shared_ptr<UILabel>& title,
                   std::shared_ptr<UIImageView>& titleBack, CGRect frame)
{
    pane = UIView::make<UIView>(frame);
    // The band put on the picture later is sized on its own, not from the pane, so clipping keeps
    // it from spilling into the neighbouring pane.
    pane->setClipsToBounds(true);
    picture = UIView::make<UIImageView>(CGRect{0, 0, frame.size.width, frame.size.height});
    picture->setImage(UIImage::imageNamed("banner_default"));
    pane->addSubview(picture);
    titleBack = UIView::make<UIImageView>(CGRect{0, frame.size.height - kThreeNewsTitleHeight, frame.size.width,
                                                  kThreeNewsTitleHeight});
    // With interaction off here and on the title, a touch on the caption falls through to the pane
    // instead of stopping at these views.
    titleBack->userInteractionEnabled = false;
    pane->addSubview(titleBack);
    // The title is inset 6 on both sides and sits 2 points higher than its backing. It is added
    // after the backing, so the text is drawn over it.
    title = UIView::make<UILabel>(CGRect{6, frame.size.height - kThreeNewsTitleHeight - 2, frame.size.width - 12,
                                         kThreeNewsTitleHeight});
    title->setBackgroundColor(UIColor::clearColor());
    title->userInteractionEnabled = false;
    pane->addSubview(title);
    content->addSubview(pane);
}

std::shared_ptr<UILabel> threeNewsBand(const std::shared_ptr<UIImageView>& picture, CGRect frame,
                                       std::shared_ptr<CAGradientLayer>& gradient)
{
    auto band = UIView::make<UILabel>(frame);
    band->setBackgroundColor(UIColor::clearColor());
    band->textColor = UIColor::whiteColor();
    band->textAlignment = NSTextAlignmentLeft;
    band->userInteractionEnabled = false;
    gradient = CAGradientLayer::layer();
    // A sublayer is placed in its parent's own coordinates, so this takes the band's bounds; its
    // frame would add the band's offset a second time.
    gradient->setFrame(band->bounds());
    gradient->startPoint = CGPoint{0, 0};
    gradient->endPoint = CGPoint{0, 1};
    gradient->colors = {UIColor::clearColor(), UIColor::blackColor()};
    // The upper half stays clear and the lower half darkens: in a band 50 high, black starts to
    // show at 25 and is full at 50.
    gradient->locations = {0.5, 1.0};
    band->layer()->addSublayer(gradient);
    // Under the title, which lies in the pane above the picture.
    picture->addSubview(band);
    return band;
}

}  // namespace

CGFloat ThreeNewsCell::titleFontSize()
{
    if (threeNewsSmallPhone()) return 11;
    if (nw::isScreenMode(750, 1334)) return 13;
    return 14;
}

void ThreeNewsCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    const CGFloat size = titleFontSize();
    // The loop goes over the addresses of the fields, so the shared pointers are not copied and an
    // unset label can be tested and passed over.
    for (auto* label : {&titleLabel1, &titleLabel2, &titleLabel3})
        if (*label) (*label)->font = UIFont::systemFontOfSize(size);
    // A size of 14 stands for every screen titleFontSize does not name, so changing that number
    // there also switches this off. The plain 18-point font replaces the bold 16 set by the
    // builder.
    if (size == 14 && headButton) headButton->titleLabel()->font = UIFont::systemFontOfSize(18);

    // The frames are relative to each band's own picture, not to the row, which is why both left
    // bands start at the same y although one pane lies below the other.
    CGRect leftTop, leftBottom, right;
    if (threeNewsSmallPhone()) {
        // Small phones use these lengths as plain points; the other two branches scale them.
        leftTop = {0, 29, 180, 50};
        leftBottom = {0, 29, 180, 50};
        right = {0, 115, 118, 50};
    } else if (nw::isScreenMode(750, 1334)) {
        leftTop = {0, threeNewsT(29), threeNewsT(182), threeNewsT(50)};
        leftBottom = {0, threeNewsT(29), nw::news::scaledX(182), threeNewsT(50)};
        right = {0, threeNewsT(115), threeNewsT(118), threeNewsT(50)};
    } else {
        leftTop = {0, threeNewsT(30), threeNewsT(184), threeNewsT(50)};
        leftBottom = {0, threeNewsT(30), nw::news::scaledX(184), threeNewsT(50)};
        right = {0, threeNewsT(116), threeNewsT(119), threeNewsT(50)};
    }
    // Without a picture the band's label and gradient fields stay null, so other code should test
    // them before use.
    if (backImage1) leftTopLabel = threeNewsBand(backImage1, leftTop, gradientLayer1);
    if (backImage2) leftBottomLabel = threeNewsBand(backImage2, leftBottom, gradientLayer2);
    if (backImage3) rightLabel = threeNewsBand(backImage3, right, gradientLayer3);
    for (auto* label : {&titleLabel1, &titleLabel2, &titleLabel3})
        if (*label) (*label)->textColor = UIColor::whiteColor();
}

namespace nw::news::legacy {

void registerThreeNewsCellNib()
{
    registerNib("ThreeNewsCell", [](const std::shared_ptr<void>&) {
        const CGFloat W = screenWidth();
        auto cell = UITableViewCell::withStyle<ThreeNewsCell>(UITableViewCellStyleDefault, "ThreeNewsCell");
        // At scale 1 the content takes 30 + 88 + 4 + 88 = 210 of these 216 points, leaving 6 free
        // at the bottom.
        cell->setFrame(CGRect{0, 0, W, scaledY(216)});
        auto content = cell->contentView();
        content->setBackgroundColor(UIColor::whiteColor());

        cell->headButton = UIButton::buttonWithType(UIButtonTypeCustom);
        cell->headButton->setFrame(CGRect{10, 0, 150, kThreeNewsHead});
        cell->headButton->setTitle("要闻", UIControlStateNormal);
        cell->headButton->setTitleColor(UIColor::colorWithHexString("#E60006"), UIControlStateNormal);
        // A button centres its title by default; in a frame 150 wide that would push the heading
        // away from the left margin.
        cell->headButton->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
        cell->headButton->titleLabel()->font = UIFont::boldSystemFontOfSize(16);
        content->addSubview(cell->headButton);
        cell->newsListButton = UIButton::buttonWithType(UIButtonTypeCustom);
        // Starting 80 from the right edge with a width of 70 leaves a margin of 10, matching the
        // head button on the left.
        cell->newsListButton->setFrame(CGRect{W - 80, 0, 70, kThreeNewsHead});
        cell->newsListButton->setTitle("更多>>", UIControlStateNormal);
        cell->newsListButton->setTitleColor(UIColor::colorWithHexString("#8C8C8C"), UIControlStateNormal);
        cell->newsListButton->titleLabel()->font = UIFont::systemFontOfSize(13);
        content->addSubview(cell->newsListButton);

        // Widths and heights scale, but the gap and the head stay fixed in points, so pane
        // positions must be summed from these values, not scaled as a whole.
        const CGFloat left = scaledX(kThreeNewsLeftWidth), height = scaledY(kThreeNewsPictureHeight);
        const CGFloat gap = kThreeNewsGap, top = kThreeNewsHead;
        threeNewsPane(content, cell->leftTopView, cell->backImage1, cell->titleLabel1, cell->labelBackImage,
                      CGRect{gap, top, left, height});
        threeNewsPane(content, cell->leftBottomView, cell->backImage2, cell->titleLabel2, cell->labelBackImage2,
                      CGRect{gap, top + height + gap, left, height});
        // The height is both left panes plus the gap between them, 2 * 88 + 4 = 180 at scale 1, so
        // the bottoms of the two columns line up.
        threeNewsPane(content, cell->rightView, cell->backImage3, cell->titleLabel3, cell->labelBackImage3,
                      CGRect{2 * gap + left, top, W - left - 3 * gap, 2 * height + gap});
        return std::vector<std::shared_ptr<UIView>>{cell};
    });
}

}  // namespace nw::news::legacy
