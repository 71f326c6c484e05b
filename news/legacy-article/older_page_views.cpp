// The older detail pages' shared views: body links and the reload view.
#include "news/legacy-article/older_page_views.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "app-kit/share/share_support.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "news/legacy-article/older_page_rules.hpp"
#include "news/legacy-article/tq_show_news_image_view_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace nw::news::olderpage {

// Carries out link taps, the two bottom bars, the share and reload panels and the favourite
// request for pages that pass in their own views. Nothing is kept here between calls: addInputBars
// hands back the bars and their cover, and the page gives that same set to openInputBar and
// closeInputBar, so it has to be built first. A link tap is judged by linkAction against the
// page's picture addresses, and the answer is false whichever branch runs.
bool followBodyLink(const std::shared_ptr<UINavigationController>& navigation, const NSURL& url,
                    const std::vector<std::string>& pictureAddresses)
{
    const auto action = linkAction(url.absoluteString(), pictureAddresses);
    switch (action.kind) {
    case LinkAction::Kind::Pictures: {
        auto list = UIViewController::make<TQShowNewsImageViewController>();
        list->initWithListArray(pictureAddresses, action.index);
        if (navigation) navigation->pushViewController(list, false);
        return false;
    }
    case LinkAction::Kind::Web:
        if (navigation) navigation->pushViewController(TQWebViewViewController::make(url), true);
        return false;
    case LinkAction::Kind::Refuse:
        break;
    }
    // Another scheme or a relative address would replace the page with what the server names.
    NSLog("older page: link not followed: %s", url.scheme().c_str());
    return false;
}

InputBars addInputBars(const std::shared_ptr<UIView>& view, CGFloat barHeight,
                       const std::shared_ptr<UITextFieldDelegate>& fieldDelegate, std::function<void()> endEdit)
{
    const CGRect bounds = view->bounds();
    // Both bars get this same frame: in a view 568 high with bars of 44 they start at 524, and the
    // hidden flag of the input bar decides what is seen there.
    const CGRect foot = CGRectMake(0, bounds.size.height - barHeight, bounds.size.width, barHeight);
    InputBars bars{TQReplyView::make(foot, 0), TQReplyView::make(foot, 2), UIView::make<UIView>(bounds)};
    bars.input->setHidden(true);
    for (const auto& bar : {bars.first, bars.input}) {
        if (bar->replyTextField) bar->replyTextField->setDelegate(fieldDelegate);
        view->addSubview(bar);
    }
    bars.cover->setHidden(true);
    bars.cover->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [endEdit = std::move(endEdit)](const std::shared_ptr<UIGestureRecognizer>&) { endEdit(); }));
    // The bars are already in the view, the first one lowest, so a cover placed below it lies
    // under both: taps on a bar still reach the bar, and taps elsewhere end the editing.
    view->insertSubviewBelow(bars.cover, bars.first);
    return bars;
}

void openInputBar(UIView& view, const InputBars& bars)
{
    bars.cover->setHidden(false);
    bars.input->setHidden(false);
    view.bringSubviewToFront(bars.input);
    bars.input->replyTextField->becomeFirstResponder();
}

void closeInputBar(const InputBars& bars)
{
    bars.cover->setHidden(true);
    bars.input->replyTextField->resignFirstResponder();
}

std::shared_ptr<ShareView> showSharePanel(UIViewController& page, const std::string& text, const std::string& address,
                                          const std::string& picture)
{
    auto navigation = page.navigationController();
    const auto host = navigation ? navigation->view() : page.view();
    auto panel = ShareView::make(host->bounds(), "");
    panel->shareString = text;
    panel->URL = address;
    if (!picture.empty()) {
        // The picture may arrive after the panel was closed. The callback holds the panel weakly,
        // so a late picture is dropped instead of keeping the panel alive.
        std::weak_ptr<ShareView> weak = panel;
        nw::share::downloadSharePicture(picture, [weak](std::shared_ptr<UIImage> image) {
            if (auto shown = weak.lock()) shown->image = std::move(image);
        });
    }
    panel->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    host->addSubview(panel);
    panel->showHeadView();
    return panel;
}

std::shared_ptr<XTNetReloader> showReloader(const std::shared_ptr<UIView>& view, CGFloat top, CGFloat bottomBar,
                                            std::function<void()> retry)
{
    const CGRect bounds = view->bounds();
    // A view 568 high with a top of 64 and a bottom bar of 44 leaves 568 - 64 - 44 = 460 for the
    // reloader.
    auto reloader = XTNetReloader::make(CGRectMake(0, top, bounds.size.width, bounds.size.height - top - bottomBar),
                                        std::move(retry));
    reloader->showInView(view);
    return reloader;
}

Json favouriteCall(bool removing, const Json& parameters)
{
    // Both requests take the same parameter object, and the reply is returned as it came, so the
    // caller has to remember which of the two it asked for.
    return removing ? TQHTTPRequset::updateMemberCollection(parameters)
                    : TQHTTPRequset::setMemberCollection(parameters);
}

}  // namespace nw::news::olderpage
