/*
 * Shows a row of ad pictures, one screen wide each, and moves through them on a repeating timer.
 * Loading a list rebuilds the buttons and restarts the timer; a tap finds its record through the
 * button's tag and hands it to the block set by toucheAdWithBlock. The strip works on the raw Json
 * records, while DOVuzaAdv is a separate typed form of an ad, made known to the model registry at
 * the end.
 */
#include "app-kit/ads/list_ads.hpp"

#include "platform/core/timer.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/screen.hpp"

const nw::ModelSchema& DOVuzaAdv::modelSchema()
{
    // Built once, on first use, on top of the parent model's schema.
    static const nw::ModelSchema schema("DOVuzaAdv", &QJModel::modelSchema(), {
        nw::property("pid", &DOVuzaAdv::pid),
        nw::property("pname", &DOVuzaAdv::pname),
        nw::property("url", &DOVuzaAdv::url),
        nw::property("imgurl", &DOVuzaAdv::imgurl),
        nw::property("body", &DOVuzaAdv::body),
        nw::property("adshowstyle", &DOVuzaAdv::adshowstyle),
        nw::property("isshowhead", &DOVuzaAdv::isshowhead),
        nw::property("newscateshow", &DOVuzaAdv::newscateshow),
    });
    return schema;
}

namespace {

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

HBadView::~HBadView()
{
    // A scheduled timer is kept alive by the run loop, so dropping the pointer alone would not
    // stop it.
    if (timer) timer->invalidate();
}

void HBadView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // Comes after the base call because the scroll view is created on first request from bounds(),
    // which must already be set.
    addSubview(scrollerView());
}

std::shared_ptr<UIScrollView> HBadView::scrollerView()
{
    if (!scrollerView_) {
        scrollerView_ = UIView::make<UIScrollView>(bounds());
        scrollerView_->bounces = false;
        scrollerView_->showsHorizontalScrollIndicator = false;
    }
    return scrollerView_;
}

void HBadView::adCellLoadData(const Json& ads)
{
    currentPageCount = 0;
    // Anything but an array counts as an empty list, which clears the strip.
    dataArray = ads.is_array() ? ads : Json::array();
    count = static_cast<std::int64_t>(dataArray.size());

    auto scroller = scrollerView();
    // Loops over a copy, since removing a subview changes the list being walked. Only buttons go;
    // other subviews of the scroll view stay.
    for (auto subview : std::vector<std::shared_ptr<UIView>>(scroller->subviews()))
        if (std::dynamic_pointer_cast<UIButton>(subview)) subview->removeFromSuperview();
    if (rule_) rule_->removeFromSuperview();
    const CGFloat width = screenWidth();
    rule_ = UIView::make<UIImageView>(CGRectMake(0, kStripHeight, width, 1));
    rule_->setImage(UIImage::imageNamed("line_cell"));
    addSubview(rule_);

    std::weak_ptr<HBadView> weakSelf = std::static_pointer_cast<HBadView>(shared_from_this());
    for (std::size_t i = 0; i < dataArray.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // On a 320-point screen the third ad, index 2, starts at x 640, the same offset the timer
        // scrolls to for page 2.
        button->setFrame(CGRectMake(static_cast<CGFloat>(i) * width, 0, width, kStripHeight));
        // The tag carries the index plus a fixed base; clikedAdButton subtracts the same base.
        button->tag = static_cast<long>(i) + kFirstButtonTag;
        const Json& ad = dataArray[i];
        // A record that is no object, or has no text in "imgurl", gives an empty address but still
        // gets its button, so tags and records stay in step.
        const std::string picture = ad.is_object() && ad.value("imgurl", Json()).is_string()
                                        ? ad["imgurl"].get<std::string>()
                                        : std::string();
        // A picture may arrive after a new list has replaced this button; the weak pointer then
        // finds nothing and the image is dropped.
        std::weak_ptr<UIButton> weakButton = button;
        nw::WebImageManager::shared().loadImage(
            {button.get(), UIControlStateNormal}, picture,
            [weakButton](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                         const std::string&) {
                auto shown = weakButton.lock();
                if (!shown || !image) return;
                if (auto bitmap = UIImage::imageWithData(image->data)) shown->setBackgroundImage(bitmap, UIControlStateNormal);
            });
        button->addTarget(nullptr, "clikedAdButton:", [weakSelf](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weakSelf.lock()) self->clikedAdButton(std::dynamic_pointer_cast<UIButton>(sender));
        }, UIControlEventTouchUpInside);
        scroller->addSubview(button);
    }
    scroller->setContentSize(CGSizeMake(width, bounds().size.height));

    // The old timer is stopped first, otherwise each new list would add another and the strip
    // would advance too often.
    if (timer) timer->invalidate();
    timer = NSTimer::scheduledTimerWithTimeInterval(
        kAdvanceInterval, nullptr,
        [weakSelf](NSTimer& firing) {
            if (auto self = weakSelf.lock()) self->autoSetCurrentPageForScrollView();
            else firing.invalidate();
        },
        nullptr, true);
}

void HBadView::toucheAdWithBlock(AdBlock block)
{
    // An empty block is ignored and the one set before stays in use.
    if (block) AdBlock_ = std::move(block);
}

void HBadView::autoSetCurrentPageForScrollView()
{
    currentPageCount += 1;
    // Three ads run 0, 1, 2, 0. With one ad or none the page goes straight back to 0.
    if (currentPageCount >= count) currentPageCount = 0;
    scrollerView()->setContentOffset(CGPointMake(screenWidth() * static_cast<CGFloat>(currentPageCount), 0), true);
}

void HBadView::clikedAdButton(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    const long index = button->tag - kFirstButtonTag;
    // The range check keeps a tag that matches no current record from reading outside the array.
    if (index < 0 || index >= static_cast<long>(dataArray.size())) return;
    const Json& ad = dataArray[static_cast<std::size_t>(index)];
    const Json url = ad.is_object() ? ad.value("url", Json()) : Json();
    // The block runs only for an ad with a non-empty text "url"; tapping any other ad does
    // nothing.
    if (url.is_string() && !url.get<std::string>().empty() && AdBlock_) AdBlock_(ad);
}

namespace nw::app {

void registerAdRecords() { registerModelClass<DOVuzaAdv>(); }

}  // namespace nw::app
