/*
 * Runs one share from the sliding box of icons to the gold callback. The box is built once, below
 * the panel's lower edge, and the show and hide methods only move it. An icon's tag picks the
 * platform; contentFor builds what is shared, the panel closes, and the editor's result arrives in
 * shareFinished, which may send the report. Handlers stored in the panel's own controls refer to
 * it weakly, while pending results hold it strongly, so it outlives its removal from the screen.
 */
#include "app-kit/share/share_view.hpp"

#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

struct ShareViewIcon {
    const char* image;
    const char* name;
};
// The order must match platforms(): an icon's index here becomes its tag, and tapImageView uses
// that tag as an index there. Moving an entry in one list alone would open the wrong platform's
// editor.
constexpr ShareViewIcon kShareViewIcons[] = {
    {"weibo_sina@2x", "新浪微博"}, {"wechat@2x", "微信"},  {"QQzone@2x", "QQ空间"},
    {"QQ@2x", "QQ"},               {"friends@2x", "朋友圈"}, {"message@2x", "短信"},
};
constexpr const char* kShareViewCaption = "分享到";
constexpr const char* kShareViewGrey = "#8C8C8C";
constexpr CGFloat kShareViewIconSide = 40;
constexpr int kShareViewPerRow = 4;

}  // namespace

// The tap recognizer belongs to the panel, so its handler holds the panel weakly; a strong
// reference would form a cycle and the panel would never be freed. shared_from_this needs an
// existing shared owner, so create panels through UIView::make.
void ShareView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    makeBox();
    std::weak_ptr<ShareView> weak = std::static_pointer_cast<ShareView>(shared_from_this());
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "closeView",
                                                                           nw::weakCall(weak, &ShareView::closeView)));
}

std::shared_ptr<ShareView> ShareView::make(CGRect frame, const std::string& shareString)
{
    auto panel = UIView::make<ShareView>(frame);
    panel->shareString = shareString;
    return panel;
}

std::shared_ptr<ShareView> ShareView::makeOverScreen()
{
    auto panel = UIView::make<ShareView>(CGRect{{0, 0}, UIScreen::mainScreen()->bounds().size});
    panel->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    return panel;
}

const std::vector<ShareType>& ShareView::platforms()
{
    static const std::vector<ShareType> list{ShareTypeSinaWeibo, ShareTypeWeixiSession, ShareTypeQQSpace,
                                             ShareTypeQQ,        ShareTypeWeixiTimeline, ShareTypeSMS};
    return list;
}

// The box starts at y = panel height, just out of view, until showHeadView moves it. Its buttons
// call back through a weak pointer for the same reason as the tap recognizer.
void ShareView::makeBox()
{
    bgView = UIView::make<UIView>(CGRect{{(frame().size.width - kBoxSide) / 2, frame().size.height}, {kBoxSide, kBoxSide}});
    bgView->setBackgroundColor(UIColor::whiteColor());
    addSubview(bgView);

    auto caption = UIView::make<UILabel>(CGRect{{10, 10}, {170, 20}});
    caption->setText(kShareViewCaption);
    caption->textColor = UIColor::colorWithHexString(kShareViewGrey);
    bgView->addSubview(caption);
    auto rule = UIView::make<UIView>(CGRect{{0, 40}, {kBoxSide, 1}});
    rule->setBackgroundColor(UIColor::lightGrayColor());
    bgView->addSubview(rule);

    std::weak_ptr<ShareView> weak = std::static_pointer_cast<ShareView>(shared_from_this());
    const long count = static_cast<long>(std::size(kShareViewIcons));
    for (long tag = 0; tag < count; ++tag) {
        // Four icons fill a row, so tag 5 falls in column 1, row 1: its icon is at x 28 + 68 = 96,
        // y 70 + 95 = 165. The 60-wide name starts 10 to the left of the 40-wide icon, which puts
        // both on the same centre line.
        const CGFloat column = static_cast<CGFloat>(tag % kShareViewPerRow);
        const CGFloat row = static_cast<CGFloat>(tag / kShareViewPerRow);
        auto icon = UIButton::buttonWithType(UIButtonTypeCustom);
        icon->setFrame(CGRect{{28 + 68 * column, 70 + 95 * row}, {kShareViewIconSide, kShareViewIconSide}});
        icon->setImage(UIImage::imageNamed(kShareViewIcons[tag].image), UIControlStateNormal);
        icon->tag = tag;
        icon->addTarget(shared_from_this(), "tapImageView:", nw::weakCall(weak, &ShareView::tapImageView, tag),
                        UIControlEventTouchUpInside);
        bgView->addSubview(icon);
        auto name = UIView::make<UILabel>(CGRect{{18 + 68 * column, 115 + 95 * row}, {60, 20}});
        name->setText(kShareViewIcons[tag].name);
        name->font = UIFont::boldSystemFontOfSize(13);
        name->textColor = UIColor::grayColor();
        name->textAlignment = NSTextAlignmentCenter;
        bgView->addSubview(name);
    }

    auto close = UIButton::buttonWithType(UIButtonTypeCustom);
    close->setFrame(CGRect{{135, 250}, {30, 30}});
    close->setImage(UIImage::imageNamed("del_btn_white"), UIControlStateNormal);
    close->setImage(UIImage::imageNamed("del_btn_white_after"), UIControlStateHighlighted);
    close->addTarget(shared_from_this(), "closeView", nw::weakCall(weak, &ShareView::closeView),
                     UIControlEventTouchUpInside);
    bgView->addSubview(close);
}

void ShareView::showHeadView()
{
    const CGSize size = frame().size;
    // Puts the box back below the edge first, using the panel's present size, so the slide starts
    // from the right place even if the panel was resized after makeBox. On a 320 x 568 panel the
    // box keeps x 10 and moves from y 568 to 134.
    bgView->setFrame(CGRect{{(size.width - kBoxSide) / 2, size.height}, {kBoxSide, kBoxSide}});
    auto box = bgView;
    UIView::animateWithDuration(kSlideDuration, 0, UIViewAnimationOptionCurveEaseOut, [box, size] {
        box->setFrame(CGRect{{(size.width - kBoxSide) / 2, (size.height - kBoxSide) / 2}, {kBoxSide, kBoxSide}});
    }, nullptr);
}

void ShareView::hiddenHeadView()
{
    const CGSize size = frame().size;
    auto box = bgView;
    UIView::animateWithDuration(kSlideDuration, 0, UIViewAnimationOptionCurveEaseOut, [box, size] {
        box->setFrame(CGRect{{(size.width - kBoxSide) / 2, size.height}, {kBoxSide, kBoxSide}});
    }, nullptr);
}

void ShareView::closeView()
{
    hiddenHeadView();
    auto self = std::static_pointer_cast<ShareView>(shared_from_this());
    // Removal waits 0.6 s because the slide takes 0.5 s; removing the panel sooner would cut the
    // animation off. The block holds the panel strongly so that it still exists when the delay
    // ends.
    dispatch_after(kRemoveDelay, dispatch_get_main_queue(), [self] { self->removeView(); });
}

void ShareView::removeView() { removeFromSuperview(); }

ShareContent ShareView::contentFor(ShareType platform)
{
    // The title is settled before Weibo's link goes into shareString, so a title taken from that
    // text does not contain the link.
    std::string shareTitle = title;
    if (shareTitle.empty())
        shareTitle = platform != ShareTypeWeixiTimeline && shakeWin == "1" ? nw::share::kShakeTitle : shareString;
    if (platform == ShareTypeSinaWeibo) {
        // With URL "u", "News\n（来自…）" becomes "News\nu（来自…）": the link lands after the line break
        // and before the bracket. An empty URL takes the else branch and adds nothing, although
        // content.url still falls back to the mobile site.
        std::size_t source = shareString.find(nw::share::kSourceOpening);
        if (source != std::string::npos && !URL.empty()) shareString.insert(source, URL);
        else shareString += URL;
    }
    ShareContent content;
    content.content = shareString;
    content.defaultContent = "";
    content.image = nw::share::wrapPicture(nw::share::pictureOrDefault(image));
    content.title = shareTitle;
    content.url = URL.empty() ? nw::share::mobileSite() : URL;
    content.description = shareString;
    content.mediaType = ShareMediaTypeNews;
    return content;
}

void ShareView::tapImageView(long tag)
{
    // Rejects tags outside the list before they are used as an index.
    if (tag < 0 || tag >= static_cast<long>(platforms().size())) return;
    const ShareType platform = platforms()[static_cast<std::size_t>(tag)];
    ShareContent content = contentFor(platform);
    closeView();
    // The panel is gone by the time the result comes; the block keeps it until then.
    auto self = std::static_pointer_cast<ShareView>(shared_from_this());
    nw::share::openEditor(platform, content, platforms(),
                          [self](ShareType, ShareResponseState state, const Json&,
                                 const std::optional<ShareError>& error, bool) { self->shareFinished(state, error); });
}

// Only a success gets past the two checks. The report block holds the panel until the reply has
// been handled.
void ShareView::shareFinished(ShareResponseState state, const std::optional<ShareError>& error)
{
    if (state == ShareStateFail) {
        nw::share::showShareFailure(error);
        return;
    }
    if (state != ShareStateSuccess) return;
    auto self = std::static_pointer_cast<ShareView>(shared_from_this());
    nw::share::sendShareReport(dicShareGold.value_or(Json::object()), [self](const nw::share::ShareReport& report) {
        // Stored before handleShareReport runs, because the delegate reads strGoldShare inside its
        // callback. A refused reply leaves the earlier value alone. If the delegate has gone by
        // then, the gold callback does nothing.
        if (report.outcome != nw::share::ShareReport::Outcome::Refused) self->strGoldShare = report.gift;
        nw::share::handleShareReport(report, [self] {
            if (auto delegate = self->delegate.lock()) delegate->ShowGoldAlertViewShareView();
        });
    });
}
