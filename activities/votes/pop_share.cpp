/*
 * Opens and closes a share pop over the key window, holding at most one at a time. open() first
 * closes whatever is showing, then builds the backdrop and the pop and starts the picture
 * download. A tap on the backdrop, a finished share and the destructor all end in close().
 */
#include "activities/votes/pop_share.hpp"

#include "app-kit/share/share_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace nw::votes {

void PopShare::open(const std::string& shareTitle, const std::string& url, const std::string& pictureAddress,
                    const std::weak_ptr<XXSharePopDelagate>& delegate)
{
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    close();
    bgView = UIView::make<UIControl>(UIScreen::mainScreen()->bounds());
    bgView->setBackgroundColor(UIColor::blackColor());
    // The handler keeps a bare pointer to this object, so close() must take it off before the
    // object is destroyed.
    bgView->addTarget(nullptr, "bgViewClickedDismissShare", [this](const std::shared_ptr<UIControl>&) { close(); },
                      UIControlEventTouchUpInside);
    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = 2;
    sharePop->shareTitle = shareTitle;
    sharePop->url = url;
    sharePop->delegate = delegate;
    if (!pictureAddress.empty()) {
        std::weak_ptr<XXSharePop> pop = sharePop;
        share::downloadSharePicture(pictureAddress, [pop](std::shared_ptr<UIImage> image) {
            if (auto shown = pop.lock()) shown->image = std::move(image);
        });
    }
    window->addSubview(bgView);
    window->addSubview(sharePop);
    XXSharePop::fadeIn(sharePop, bgView, kStartScale, kDimming);
}

PopShare::~PopShare() { close(); }

void PopShare::close()
{
    // The backdrop's tap reaches this object only while it is open.
    if (bgView) bgView->removeTarget(nullptr, "bgViewClickedDismissShare", UIControlEventTouchUpInside);
    // The resets make isOpen() false whether or not fadeOut took the pointers over. With nothing
    // open, fadeOut is handed two null pointers.
    XXSharePop::fadeOut(std::move(sharePop), std::move(bgView));
    sharePop.reset();
    bgView.reset();
}

void PopShare::closeAfterShare()
{
    close();
    TQTool::showAlert("分享成功!");
}

}  // namespace nw::votes
