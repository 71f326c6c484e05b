/*
 * Highlights the links of a text label and passes a tapped link on as a notification. announceTap
 * nests the link's "ID" and "text" under kLinkKey, and linkOf reads that same shape back from the
 * user info. Highlights are subviews marked with kHighlightTag, so removal finds them by tag and
 * leaves other subviews alone.
 */
#include "community/interaction/wx_content_label.hpp"

#include <variant>

#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"

std::optional<WXContentLink> WXContentLabel::linkOf(const Json& userInfo)
{
    // The object test must come first, as the key lookups rely on it; an entry without "ID" still
    // gives a link, with an empty ID.
    if (!userInfo.is_object() || !userInfo.contains(kLinkKey) || !userInfo[kLinkKey].is_object()) return std::nullopt;
    const Json& item = userInfo[kLinkKey];
    WXContentLink link;
    link.ID = item.value("ID", std::string());
    link.text = item.value("text", std::string());
    return link;
}

void WXContentLabel::initWithFrame(CGRect frame)
{
    LinkLabelBase::initWithFrame(frame);
    if (auto inner = textView()) inner->setClipsToBounds(true);
}

void WXContentLabel::readLinkId(WXContentLink& link, const std::optional<NSAttributeValue>& id) const
{
    // A missing or non-string id leaves link.ID as it was.
    if (id && std::holds_alternative<std::string>(*id)) link.ID = std::get<std::string>(*id);
}

void WXContentLabel::showLinkBackground(const std::shared_ptr<WXContentLink>& link)
{
    if (link) nw::addLinkHighlights(*this, link->rects, kHighlightTag, 0, UIColor::grayColor(), 3);
}

void WXContentLabel::removeAllLinkBackground()
{
    const auto shown = subviews();  // a copy: removing changes the list
    for (const auto& view : shown)
        if (view->tag == kHighlightTag) view->removeFromSuperview();
}

void WXContentLabel::announceTap(const WXContentLink& link)
{
    NSNotificationCenter::defaultCenter().postNotificationName(
        kLinkNotification, nullptr, Json{{kLinkKey, {{"ID", link.ID}, {"text", link.text}}}});
}

void WXContentLabel::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    // The delayed call holds the label weakly, so waiting out kHighlightLinger does not keep it
    // alive.
    std::weak_ptr<WXContentLabel> weak = sharedAs<WXContentLabel>();
    dispatch_after(kHighlightLinger, dispatch_get_main_queue(),
                   nw::weakCall(weak, &WXContentLabel::removeAllLinkBackground));
}
