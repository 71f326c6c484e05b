/*
 * Builds three sets of share buttons and carries a tap through to the share editor. In each of
 * them addStripIcons numbers the icons from left to right, a tap arrives in touchIMG with that
 * number, and platformForTag turns it into a platform by its position in the view's list.
 * TQHeadShareView fills the share content itself and reports a successful share to earn its gift.
 * XXShare and XXSharePop leave content and outcome to NewerShareBase, which calls their
 * shareSucceeded. Owners are held weakly and are told of events only while they still exist.
 */
#include "app-kit/share/share_strips.hpp"

#include <functional>

#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"

namespace {

using StripIcons = std::vector<std::pair<const char*, const char*>>;

constexpr const char* kStripCaption = "分享到";
constexpr const char* kStripRule = "#EEEEEE";
constexpr const char* kHeadShareGrey = "#8C8C8C";
constexpr const char* kNewerShareGrey = "#8e8e8e";
constexpr const char* kStripCancelTitle = "温馨提示";
constexpr const char* kStripCancelMessage = "取消分享";

// The order is tied to TQHeadShareView::platforms(): the first three icons stand at the positions
// of their platforms, and the fourth, "gengduo_new", has no platform on purpose.
const StripIcons& headShareIcons()
{
    static const StripIcons icons{
        {"weixin_new", "微信朋友"}, {"pengyouquan_new", "朋友圈"}, {"weibo_new", "新浪"}, {"gengduo_new", "更多"}};
    return icons;
}

const StripIcons& newerStripIcons()
{
    static const StripIcons icons{
        {"weixin_new", "微信"}, {"pengyouquan_new", "朋友圈"}, {"weibo_new", "微博"}, {"gengduo_new", "更多"}};
    return icons;
}

// Must keep the order of XXSharePop::platforms(), since a tap is matched by position alone; moving
// one entry in only one of the lists would share to the wrong platform.
const StripIcons& sharePopIcons()
{
    static const StripIcons icons{{"kongjian_new", "QQ空间"},
                                  {"qq_new", "QQ"},
                                  {"weibo_new", "微博"},
                                  {"weixin_new", "微信"},
                                  {"pengyouquan_new", "朋友圈"}};
    return icons;
}

std::optional<ShareType> stripPlatformAt(const std::vector<ShareType>& list, long index)
{
    // The index is signed because it can be a tag minus a first tag. Anything outside the list,
    // the "more" icon included, gives no platform instead of reading past the end.
    if (index < 0 || index >= static_cast<long>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

std::shared_ptr<UILabel> stripCaption(CGRect frame, const char* colour)
{
    auto caption = UIView::make<UILabel>(frame);
    caption->setText(kStripCaption);
    caption->font = UIFont::systemFontOfSize(15);
    caption->textColor = UIColor::colorWithHexString(colour);
    caption->textAlignment = NSTextAlignmentCenter;
    return caption;
}

std::shared_ptr<UIView> stripRule(CGRect frame)
{
    auto rule = UIView::make<UIView>(frame);
    rule->setBackgroundColor(UIColor::colorWithHexString(kStripRule));
    return rule;
}

// Icons of `side` points in equal columns from `top`, their names `nameGap` below them; each icon
// calls `tapped` with its tag.
void addStripIcons(UIView& view, const StripIcons& icons, CGFloat top, CGFloat side, CGFloat nameGap, long firstTag,
                   const char* colour, const std::function<void(long)>& tapped)
{
    const CGFloat width = view.frame().size.width;
    // With a width of 320 and four icons a column is 80 wide, so icons of 40 start at x = 20, 100,
    // 180 and 260. The icon set must not be empty, as its size is the divisor.
    const CGFloat column = width / static_cast<CGFloat>(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const long tag = firstTag + static_cast<long>(i);
        auto icon = UIButton::buttonWithType(UIButtonTypeCustom);
        icon->setFrame(CGRect{{(column - side) / 2 + column * static_cast<CGFloat>(i), top}, {side, side}});
        icon->setImage(UIImage::imageNamed(icons[i].first), UIControlStateNormal);
        icon->tag = tag;
        // The tag is captured by value, so each button reports its own number and not the loop's
        // last one.
        icon->addTarget(nullptr, "touchIMG:", [tapped, tag](const auto&) { tapped(tag); }, UIControlEventTouchUpInside);
        view.addSubview(icon);
        // The name spans the whole column and is centred, which keeps it under its icon. For top
        // 26, side 40 and gap 10 it begins at y = 76.
        auto name = UIView::make<UILabel>(CGRect{{column * static_cast<CGFloat>(i), top + side + nameGap}, {column, 15}});
        name->setText(icons[i].second);
        name->font = UIFont::systemFontOfSize(14);
        name->textColor = UIColor::colorWithHexString(colour);
        name->textAlignment = NSTextAlignmentCenter;
        view.addSubview(name);
    }
}

}  // namespace

// ---- TQHeadShareView

std::shared_ptr<TQHeadShareView> TQHeadShareView::make(CGRect frame, const std::string& shareString)
{
    auto strip = UIView::make<TQHeadShareView>(frame);
    // Set after the view has been built, so initWithFrame cannot use the share text; it is read at
    // the tap.
    strip->shareString = shareString;
    return strip;
}

void TQHeadShareView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat width = frame.size.width;
    const CGRect caption{{(width - 60) / 2, 0}, {60, 16}};
    addSubview(stripCaption(caption, kHeadShareGrey));
    // The rules keep 10 points from the edge and from the caption. At a width of 320 the caption
    // covers x = 130 to 190, the left rule 10 to 120 and the right one 200 to 310.
    const CGFloat ruleWidth = caption.origin.x - 10 - 10;
    addSubview(stripRule(CGRect{{10, 8}, {ruleWidth, 1}}));
    addSubview(stripRule(CGRect{{caption.origin.x + caption.size.width + 10, 8}, {ruleWidth, 1}}));
    // The buttons belong to this view, so a strong pointer in their handlers would form a cycle
    // and the view would never be freed.
    std::weak_ptr<TQHeadShareView> weak = std::static_pointer_cast<TQHeadShareView>(shared_from_this());
    addStripIcons(*this, headShareIcons(), 26, 40, 10, kFirstTag, kHeadShareGrey,
                  nw::weakForward(weak, &TQHeadShareView::touchIMG));
}

const std::vector<ShareType>& TQHeadShareView::platforms()
{
    static const std::vector<ShareType> list{ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeSinaWeibo};
    return list;
}

// Tags start at kFirstTag here, not at 0, so the offset comes off before the list is read.
std::optional<ShareType> TQHeadShareView::platformForTag(long tag) { return stripPlatformAt(platforms(), tag - kFirstTag); }

void TQHeadShareView::touchIMG(long tag)
{
    auto platform = platformForTag(tag);
    if (!platform) {
        // Only the fourth icon asks the owner for more choices; any other tag without a platform
        // is ignored.
        if (tag == kFirstTag + 3)
            if (auto listener = delegate.lock()) listener->touchClicked();
        return;
    }
    ShareContent content;
    content.content = shareString;
    content.image = nw::share::wrapPicture(image);
    content.title = shareString;
    content.url = URL.empty() ? nw::share::mobileSite() : URL;
    content.description = shareString;
    content.mediaType = ShareMediaTypeNews;
    // The editor answers later, and the strong pointer keeps the strip alive until then, even if
    // it has left the screen.
    auto self = std::static_pointer_cast<TQHeadShareView>(shared_from_this());
    nw::share::openEditor(*platform, content, platforms(),
                          [self](ShareType, ShareResponseState state, const Json&, const std::optional<ShareError>& error,
                                 bool) {
                              if (state == ShareStateFail) nw::share::showShareFailure(error);
                              // A cancelled share stops here without a message; only a success
                              // goes on to the report.
                              if (state != ShareStateSuccess) return;
                              nw::share::sendShareReport(
                                  self->dicShareGold.value_or(Json::object()),
                                  [self](const nw::share::ShareReport& report) {
                                      // The gift is stored before the report is handled, because
                                      // the owner may be told from there and may read
                                      // strGoldShare. A refused report leaves the earlier value in
                                      // place.
                                      if (report.outcome != nw::share::ShareReport::Outcome::Refused)
                                          self->strGoldShare = report.gift;
                                      nw::share::handleShareReport(report, [self] {
                                          if (auto listener = self->delegate.lock())
                                              listener->ShowGoldAlertViewHeadShareView();
                                      });
                                  });
                          });
}

// ---- the newer views' common steps

namespace nw::share {

std::shared_ptr<UIImage> NewerShareBase::picture() const
{
    // A ready image wins over raw data. With neither, the result is null and is passed on to
    // wrapPicture.
    if (image || imageData.empty()) return image;
    return UIImage::imageWithData(imageData);
}

ShareContent NewerShareBase::contentFor(ShareType platform)
{
    // Must come before the Weibo step, which overwrites shareString: a missing title has to be
    // taken from the text as the owner set it.
    if (shareTitle.empty()) shareTitle = shareString;
    const std::string link = url.empty() ? mobileSite() : url;
    // Weibo gets the link inside its text. The text is rebuilt from the title, not from the last
    // shareString, so sharing to Weibo twice does not add the ending twice.
    if (platform == ShareTypeSinaWeibo) shareString = shareTitle + "（来自：Tarnwick客户端" + link + "）";
    ShareContent content;
    content.content = shareString;
    content.image = wrapPicture(picture());
    content.title = shareTitle;
    content.url = link;
    content.description = shareString;
    content.mediaType = mediaType;
    return content;
}

// Opens the editor and sorts the answer: success goes to the view's own shareSucceeded, failure
// shows the error, and a cancel is mentioned only for the pop-up. The shared pointer held by the
// callback keeps the view alive until the editor answers.
void NewerShareBase::share(ShareType platform, const std::vector<ShareType>& oneKeyList, bool isPop)
{
    ShareContent content = contentFor(platform);
    auto self = std::static_pointer_cast<NewerShareBase>(shared_from_this());
    openEditor(platform, content, oneKeyList,
               [self, isPop](ShareType, ShareResponseState state, const Json&, const std::optional<ShareError>& error,
                             bool) {
                   if (state == ShareStateSuccess) self->shareSucceeded();
                   else if (state == ShareStateFail) showShareFailure(error);
                   else if (state == ShareStateCancel && isPop)
                       RQAlertView::shareView()->showTitle(kStripCancelTitle, kStripCancelMessage);
               });
}

}  // namespace nw::share

// ---- XXShare

void XXShare::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat width = frame.size.width;
    addSubview(stripRule(CGRect{{25, 8}, {width - 50, 1}}));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // On screens taller than 480 points the caption grows with the screen width: 375 wide gives
    // 100 * 375 / 320, about 117 points. Smaller screens keep 100.
    const CGFloat captionWidth = screen.height > 480 ? 100 * screen.width / 320 : 100;
    auto caption = stripCaption(CGRect{{(width - captionWidth) / 2, 0}, {captionWidth, 16}}, kNewerShareGrey);
    // The rule runs on behind the caption as one line. The white ground hides its middle, which
    // works only because the caption is added after the rule.
    caption->setBackgroundColor(UIColor::whiteColor());
    addSubview(caption);
    std::weak_ptr<XXShare> weak = std::static_pointer_cast<XXShare>(shared_from_this());
    addStripIcons(*this, newerStripIcons(), 26, 40, 10, 0, kNewerShareGrey, nw::weakForward(weak, &XXShare::touchIMG));
}

const std::vector<ShareType>& XXShare::platforms() { return TQHeadShareView::platforms(); }

std::optional<ShareType> XXShare::platformForTag(long tag) { return stripPlatformAt(platforms(), tag); }

void XXShare::touchIMG(long tag)
{
    // The "more" icon asks the owner to show the pop-up. If there is no owner or it answers false,
    // the code goes on, but position 3 lies past the three platforms, so nothing is shared.
    if (tag == 3) {
        auto listener = delegate.lock();
        if (listener && listener->sharePopView()) return;
    }
    auto platform = platformForTag(tag);
    if (!platform) return;
    share(*platform, platforms(), false);
}

void XXShare::shareSucceeded()
{
    if (auto listener = delegate.lock()) listener->shareOver();
}

// ---- XXSharePop

CGRect XXSharePop::standardFrame()
{
    // Centred vertically, with a margin of 12 points on the left and right, hence the 24 taken off
    // the width.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return CGRect{{12, (screen.height - kHeight) / 2}, {screen.width - 24, kHeight}};
}

void XXSharePop::fadeIn(const std::shared_ptr<XXSharePop>& pop, const std::shared_ptr<UIView>& backdrop,
                        CGFloat startScale, CGFloat dimming)
{
    // The start values are set outside the animation block so that they apply at once; the block
    // then animates from them to full size and opacity. The backdrop starts from whatever alpha it
    // has.
    pop->setAlpha(0);
    pop->setTransform(CGAffineTransformMakeScale(startScale, startScale));
    UIView::animateWithDuration(kFade, [pop, backdrop, dimming] {
        pop->setAlpha(1);
        pop->setTransform(CGAffineTransformMakeScale(1, 1));
        backdrop->setAlpha(dimming);
    });
}

// Either view may be null, and the other still fades. Both are taken by value and captured, so
// they outlive the caller's own pointers until the animation ends.
void XXSharePop::fadeOut(std::shared_ptr<XXSharePop> pop, std::shared_ptr<UIView> backdrop)
{
    if (!pop && !backdrop) return;
    UIView::animateWithDuration(
        kFade,
        [pop, backdrop] {
            if (pop) pop->setAlpha(0);
            if (backdrop) backdrop->setAlpha(0);
        },
        [pop, backdrop](bool) {
            // Removal waits for the completion step; done earlier, the views would vanish before
            // the fade could be seen.
            if (pop) pop->removeFromSuperview();
            if (backdrop) {
                backdrop->setHidden(true);
                backdrop->removeFromSuperview();
            }
        });
}

void XXSharePop::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    layer()->cornerRadius = 5;
    layer()->masksToBounds = true;
    const CGFloat width = frame.size.width;
    std::weak_ptr<XXSharePop> weak = std::static_pointer_cast<XXSharePop>(shared_from_this());
    auto close = UIButton::buttonWithType(UIButtonTypeCustom);
    // The right edge of the button lies at width - 32 + 22, which is 10 points inside the pop-up,
    // the same as its distance from the top.
    close->setFrame(CGRect{{width - 32, 10}, {22, 22}});
    close->setImage(UIImage::imageNamed("guanbi_new"), UIControlStateNormal);
    close->addTarget(nullptr, "btnClose", nw::weakCall(weak, &XXSharePop::btnClose), UIControlEventTouchUpInside);
    addSubview(close);
    addSubview(stripRule(CGRect{{25, 45}, {width - 50, 1}}));
    // The caption is 16 high from y = 37, so its middle meets the rule at y = 45 and its white
    // ground covers that part of the line.
    auto caption = stripCaption(CGRect{{(width - 100) / 2, 37}, {100, 16}}, kNewerShareGrey);
    caption->setBackgroundColor(UIColor::whiteColor());
    addSubview(caption);
    addStripIcons(*this, sharePopIcons(), 63, 35, 10, 0, kNewerShareGrey, nw::weakForward(weak, &XXSharePop::touchIMG));
}

const std::vector<ShareType>& XXSharePop::platforms()
{
    static const std::vector<ShareType> list{ShareTypeQQSpace, ShareTypeQQ, ShareTypeSinaWeibo, ShareTypeWeixiSession,
                                             ShareTypeWeixiTimeline};
    return list;
}

std::optional<ShareType> XXSharePop::platformForTag(long tag) { return stripPlatformAt(platforms(), tag); }

void XXSharePop::btnClose()
{
    if (auto listener = delegate.lock()) listener->shareClose();
}

void XXSharePop::touchIMG(long tag)
{
    // The owner is asked to close the pop-up first, whatever was tapped, so that it is told before
    // the editor opens.
    btnClose();
    auto platform = platformForTag(tag);
    if (!platform) return;
    share(*platform, platforms(), true);
}

void XXSharePop::shareSucceeded()
{
    if (auto listener = delegate.lock()) listener->shareOver();
}
