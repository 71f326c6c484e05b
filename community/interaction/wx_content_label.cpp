#include "community/interaction/wx_content_label.hpp"

#include <variant>

#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/touch.hpp"
#include "ui-kit/text/link_label.hpp"

std::optional<WXContentLink> WXContentLabel::linkOf(const Json& userInfo)
{
    if (!userInfo.is_object() || !userInfo.contains(kLinkKey) || !userInfo[kLinkKey].is_object()) return std::nullopt;
    const Json& item = userInfo[kLinkKey];
    WXContentLink link;
    link.ID = item.value("ID", std::string());
    link.text = item.value("text", std::string());
    return link;
}

void WXContentLabel::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    auto inner = nw::makeLinkTextView(bounds());
    inner->setClipsToBounds(true);
    addSubview(inner);
    textView_ = inner;
}

void WXContentLabel::setAttributedText(const NSAttributedString& text)
{
    attributedText_ = text;
    links_.reset();
    auto inner = textView();
    if (!inner) return;
    if (attributedText_.length() > 0) inner->setFont(attributedText_.fontAt(0, inner->font()));
    inner->setAttributedText(attributedText_);
}

void WXContentLabel::layoutSubviews()
{
    UIView::layoutSubviews();
    if (auto inner = textView()) inner->setFrame(bounds());
}

const std::vector<std::shared_ptr<WXContentLink>>& WXContentLabel::links()
{
    if (links_) return *links_;
    links_.emplace();
    auto inner = textView();
    if (inner) inner->setFrame(bounds());
    attributedText_.enumerateAttribute(
        nw::interaction::kTopicLinkText, NSMakeRange(0, attributedText_.length()),
        [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
            if (!value || !std::holds_alternative<std::string>(*value)) return;
            auto link = std::make_shared<WXContentLink>();
            link->text = std::get<std::string>(*value);
            if (auto id = attributedText_.attribute(nw::interaction::kTopicLinkID, range.location);
                id && std::holds_alternative<std::string>(*id))
                link->ID = std::get<std::string>(*id);
            link->range = range;
            if (inner) link->rects = nw::linkRectsIn(*inner, range, sharedView());
            links_->push_back(link);
        });
    return *links_;
}

std::shared_ptr<WXContentLink> WXContentLabel::touchingLinkWithPoint(CGPoint point)
{
    std::shared_ptr<WXContentLink> found;
    for (const auto& link : links())
        for (const auto& rect : link->rects)
            if (CGRectContainsPoint(rect, point)) found = link;
    return found;
}

void WXContentLabel::showLinkBackground(const std::shared_ptr<WXContentLink>& link)
{
    if (!link) return;
    for (const auto& rect : link->rects) {
        auto piece = UIView::make(rect);
        piece->tag = kHighlightTag;
        piece->setBackgroundColor(UIColor::grayColor());
        piece->layer()->cornerRadius = 3;
        insertSubview(piece, 0);
    }
}

void WXContentLabel::removeAllLinkBackground()
{
    const auto shown = subviews();  // a copy: removing changes the list
    for (const auto& view : shown)
        if (view->tag == kHighlightTag) view->removeFromSuperview();
}

std::shared_ptr<UIView> WXContentLabel::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event)
{
    if (!UIView::hitTest(point, event)) return nullptr;
    return touchingLinkWithPoint(point) ? sharedView() : nullptr;
}

void WXContentLabel::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&)
{
    if (touches.empty()) return;
    showLinkBackground(touchingLinkWithPoint((*touches.begin())->locationInView(sharedView())));
}

void WXContentLabel::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (!touches.empty()) {
        if (auto link = touchingLinkWithPoint((*touches.begin())->locationInView(sharedView())))
            NSNotificationCenter::defaultCenter().postNotificationName(
                kLinkNotification, nullptr, Json{{kLinkKey, {{"ID", link->ID}, {"text", link->text}}}});
    }
    touchesCancelled(touches, event);
}

void WXContentLabel::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    std::weak_ptr<WXContentLabel> weak = sharedAs<WXContentLabel>();
    dispatch_after(kHighlightLinger, dispatch_get_main_queue(),
                   nw::weakCall(weak, &WXContentLabel::removeAllLinkBackground));
}
