/*
 * Shows a topic's picture, name and column tags stacked above a thin strip, and reports taps to
 * the delegate. The views are made once and stay empty until initDataTitle fills them, rebuilds
 * the tags and forces a layout. That layout works downwards from the picture, each frame starting
 * from the bottom of the one above, and ends by setting the header's own height. A tag's number
 * carries its column index from creation to the tap.
 */
#include "news/article/topic/qj_topic_header.hpp"

#include <algorithm>

#include "platform/core/text.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// Added to the column index to form a view tag and taken off again in lblTitleTap: column 2 gets
// tag 102 and is reported as 2.
constexpr long kTopicTagBase = 100;
constexpr std::size_t kTopicTagWhole = 5;  // names shorter than this show whole
constexpr std::size_t kTopicTagCut = 4;
constexpr long kTopicTagsPerRow = 4;
constexpr CGFloat kTopicPictureHeight = 140;
constexpr CGFloat kTopicTagWidth = 70, kTopicTagHeight = 30, kTopicTagRowGap = 5;
constexpr CGFloat kTopicMargin = 12, kTopicTagsTop = 26, kTopicLineGap = 7, kTopicLineHeight = 6;
constexpr const char* kTopicTagColour = "#909090";
constexpr const char* kTopicTagBorder = "#e5e5e5";
constexpr const char* kTopicPlaceholder = "gallery_default";

bool topicPlus() { return nw::isLargePhoneScreen(); }

// Scaled by the screen's width or height against 320 x 568, on screens taller than 480 points.
CGFloat topicScaledWidth(CGFloat value)
{
    // On a 375 x 667 screen a width of 70 becomes 70 * 375 / 320, about 82; on a 480 point high
    // screen it stays 70.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? value * screen.width / 320 : value;
}

CGFloat topicScaledHeight(CGFloat value)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? value * screen.height / 568 : value;
}

}  // namespace

void QJTopicHeader::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    // The picture owns its recognizer and the header owns the picture, so a strong reference in
    // the tap's call would keep the header alive for good.
    std::weak_ptr<QJTopicHeader> weak = sharedAs<QJTopicHeader>();
    auto picture = UIView::make<UIImageView>(CGRectZero);
    picture->userInteractionEnabled = true;
    picture->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJTopicHeader::imgViewTap)));
    addSubview(picture);
    // Only a weak reference is kept, since the view tree owns the picture; it has to be added as a
    // subview before the local pointer goes. The other members below follow the same rule.
    imgView_ = picture;
    auto title = UIView::make<UILabel>(CGRectZero);
    title->font = UIFont::boldSystemFontOfSize(topicPlus() ? 22 : 20);
    title->textColor = UIColor::blackColor();
    title->numberOfLines = 0;
    addSubview(title);
    lblTitle_ = title;
    auto pack = UIView::make<UIView>(CGRectZero);
    addSubview(pack);
    packView_ = pack;
    auto line = UIView::make<UIView>(CGRectZero);
    line->setBackgroundColor(UIColor::whiteColor());
    line->setHidden(true);
    addSubview(line);
    lineView_ = line;
}

// Four characters stay as they are, while "abcde" becomes "abcd...".
std::string QJTopicHeader::tagText(const std::string& name)
{
    if (nw::length(name) < kTopicTagWhole) return name;
    return nw::substringToIndex(name, kTopicTagCut) + "...";
}

void QJTopicHeader::initDataTitle(const std::string& title, const std::string& topImage,
                                  const std::vector<std::string>& tags, std::int64_t id, const std::string& idTitle,
                                  std::int64_t type)
{
    newsId = id;
    newsTitle = idTitle;
    newsTyle = type;
    nw::showWebPicture(imgView(), topImage, kTopicPlaceholder);
    lblTitle()->setText(title);
    auto pack = packView();
    // Loops over a copy, because removeFromSuperview changes the list being walked. Without this
    // clearing, a refresh would add its tags after the old ones.
    for (const auto& old : std::vector<std::shared_ptr<UIView>>(pack->subviews())) old->removeFromSuperview();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Half the height layoutSubviews gives a tag, so the ends are fully round; both must use the
    // same scaling. At 667 points high the tag is about 35.2 and the radius about 17.6.
    const CGFloat radius = screen.height > 480 ? screen.height / 568 * kTopicTagHeight / 2 : kTopicTagHeight / 2;
    std::weak_ptr<QJTopicHeader> weak = sharedAs<QJTopicHeader>();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        auto tag = UIView::make<UILabel>(CGRectZero);
        tag->tag = kTopicTagBase + static_cast<long>(i);
        tag->setText(tagText(tags[i]));
        // Tests the full name, not the cut text, which is always longer than the limit. Cut names
        // get a smaller font because every tag has the same width.
        const bool whole = nw::length(tags[i]) < kTopicTagWhole;
        tag->font = UIFont::systemFontOfSize(whole ? (topicPlus() ? 16 : 14) : (topicPlus() ? 14 : 12));
        tag->textAlignment = NSTextAlignmentCenter;
        tag->textColor = UIColor::colorWithHexString(kTopicTagColour);
        tag->layer()->borderWidth = 1;
        tag->layer()->borderColor = UIColor::colorWithHexString(kTopicTagBorder);
        tag->layer()->cornerRadius = radius;
        tag->setClipsToBounds(true);
        tag->userInteractionEnabled = true;
        const long number = tag->tag;
        tag->addGestureRecognizer(
            UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJTopicHeader::lblTitleTap, number)));
        // The order of adding is the column order that tags() and the layout rely on.
        pack->addSubview(tag);
    }
    lineView()->setHidden(false);
    // Laying out at once gives the header its final height before this call returns, so the caller
    // can read the frame straight away.
    setNeedsLayout();
    layoutIfNeeded();
}

std::vector<std::shared_ptr<UILabel>> QJTopicHeader::tags() const
{
    std::vector<std::shared_ptr<UILabel>> all;
    if (auto pack = packView())
        for (const auto& view : pack->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) all.push_back(label);
    return all;
}

void QJTopicHeader::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto picture = imgView();
    auto title = lblTitle();
    auto pack = packView();
    auto line = lineView();
    // The members are weak, so a layout that runs before they are made or after they are gone
    // stops here.
    if (!picture || !title || !pack || !line) return;
    picture->setFrame(CGRectMake(0, 0, W, topicScaledHeight(kTopicPictureHeight)));
    const CGFloat titleWidth = W - 2 * kTopicMargin;
    title->setFrame(CGRectMake(kTopicMargin, CGRectGetMaxY(picture->frame()) + kTopicMargin, titleWidth,
                               nw::measureText(title->text(), title->font, titleWidth).height));
    const CGFloat tw = topicScaledWidth(kTopicTagWidth), th = topicScaledHeight(kTopicTagHeight);
    // Four tags leave five equal gaps, counting both edges: at a width of 320, (320 - 4 * 70) / 5
    // = 8, which puts the tags at 8, 86, 164 and 242.
    const CGFloat gap = (W - kTopicTagsPerRow * tw) / (kTopicTagsPerRow + 1);
    CGFloat lastRowY = 0;
    long i = 0;
    for (const auto& tag : tags()) {
        // Integer division picks the row and the remainder the column: index 5 lands in the second
        // row, second place, at y 35 when a tag is 30 high.
        const CGFloat y = static_cast<CGFloat>(i / kTopicTagsPerRow) * (th + kTopicTagRowGap);
        tag->setFrame(CGRectMake(gap + static_cast<CGFloat>(i % kTopicTagsPerRow) * (tw + gap), y, tw, th));
        lastRowY = y;
        ++i;
    }
    // With no tags lastRowY stays 0, so the space of one row is still kept.
    pack->setFrame(CGRectMake(0, CGRectGetMaxY(title->frame()) + kTopicTagsTop, W, lastRowY + th));
    line->setFrame(CGRectMake(0, CGRectGetMaxY(pack->frame()) + kTopicLineGap, W, kTopicLineHeight));
    CGRect own = frame();
    own.origin = CGPointMake(0, 0);
    own.size = CGSizeMake(W, CGRectGetMaxY(line->frame()));
    // Setting a changed size can bring another layout pass; the comparison lets that pass end
    // instead of setting the frame again.
    if (own != frame()) setFrame(own);
}

void QJTopicHeader::imgViewTap()
{
    if (auto listener = delegate.lock()) listener->topicImageDidClickedNewsId(newsId, newsTitle, newsTyle);
}

void QJTopicHeader::lblTitleTap(long tag)
{
    if (auto listener = delegate.lock()) listener->topicTagItemDidClicked(tag - kTopicTagBase);
}
