#pragma once
// Link items and the link label. A link item is a piece of a text (a topic title) standing for an
// object with an id. The builder marks the first occurrence of each item's text with the item's id
// and text; the label shows such a text, takes only the touches that land on a link, highlights the
// pressed link and announces a tap to the whole app by kLinkItemLinkDidSelectedNotification.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view.hpp"

inline const char* const kLinkItemLinkDidSelectedNotification = "kLinkItemLinkDidSelectedNotification";
// The user-info key of the tapped item (its dictionary: "itemId", "itemValue").
inline const char* const kLinkItem = "kLinkItem";
// Attribute keys of a link range: the item id (a number) and the item text.
inline const char* const kLinkItemID = "kLinkItemID";
inline const char* const kLinkItemText = "kLinkItemText";

class QJLinkLabelItem : public QJModel {
    NW_MODEL_SCHEMA
public:
    static std::shared_ptr<QJLinkLabelItem> make(std::int64_t itemId, std::optional<std::string> itemValue);
    // The item a kLinkItemLinkDidSelectedNotification carries; none when it carries none.
    static std::shared_ptr<QJLinkLabelItem> fromNotification(const NSNotification& notification);

    // Only ids greater than 0 make a link.
    std::int64_t itemId = 0;
    std::optional<std::string> itemValue;
};

using QJLinkLabelItems = std::vector<std::shared_ptr<QJLinkLabelItem>>;

class QJLinkLabelItemAttributed {
public:
    // The text with the font and colour over all of it (when given) and, for each item with an id
    // above 0 whose text occurs, the first occurrence marked and coloured. Any thread.
    static NSAttributedString attributedStringOf(const std::string& text, const std::optional<UIFont>& font,
                                                 const std::optional<UIColor>& textColor,
                                                 const std::optional<UIColor>& linkItemColor,
                                                 const QJLinkLabelItems& linkItem);
};

// One link as found in the label's current text.
class QJLinkLabelObject : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t Id = 0;
    std::string text;
    NSRange range{};
    // Where the link is drawn, one rectangle per line it occupies, in the label's coordinates.
    std::vector<CGRect> rects;
};

namespace nw {
// The text view inside a link label: not editable, not scrollable, no touches of its own, clear,
// insets -5 left and right, at the given bounds.
std::shared_ptr<UITextView> makeLinkTextView(CGRect bounds);
// Where a range of the text view's text is drawn, one rectangle per line (empty ones left out),
// in the label's coordinates. Selects the range (which a view without touches does not draw).
std::vector<CGRect> linkRectsIn(UITextView& textView, NSRange range, const std::shared_ptr<UIView>& label);
// Puts a highlight piece (tagged, dy points lower) behind the text under each of a link's rectangles.
void addLinkHighlights(UIView& label, const std::vector<CGRect>& rects, long tag, CGFloat dy, const UIColor& color,
                       CGFloat cornerRadius);

// What the link labels share: a clear view over a link text view, in which the ranges that carry
// the subclass's link-text attribute are links (a `Link` holds their text, range, rectangles and
// the id the subclass reads). The label takes a touch only where a link is drawn, highlights the
// touched link, hands a tap on one to announceTap and then ends the touch as cancelled.
template <class Link>
class LinkLabelBase : public UIView {
public:
    void initWithFrame(CGRect frame) override
    {
        UIView::initWithFrame(frame);
        setBackgroundColor(UIColor::clearColor());
        auto inner = makeLinkTextView(bounds());
        addSubview(inner);
        textView_ = inner;
    }

    const NSAttributedString& attributedText() const { return attributedText_; }
    // Shows the text at once; its links are found when next asked for.
    virtual void setAttributedText(const NSAttributedString& text)
    {
        attributedText_ = text;
        links_.reset();
        auto inner = textView();
        if (!inner) return;
        // The inner view lays its lines out in its own font: give it the font the text is set in.
        if (attributedText_.length() > 0) inner->setFont(attributedText_.fontAt(0, inner->font()));
        inner->setAttributedText(attributedText_);
    }
    std::shared_ptr<UITextView> textView() const { return textView_.lock(); }

    const std::vector<std::shared_ptr<Link>>& links()
    {
        if (links_) return *links_;
        links_.emplace();
        auto inner = textView();
        if (inner) inner->setFrame(bounds());
        attributedText_.enumerateAttribute(
            linkTextAttribute(), NSMakeRange(0, attributedText_.length()),
            [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
                if (!value || !std::holds_alternative<std::string>(*value)) return;
                auto link = std::make_shared<Link>();
                link->text = std::get<std::string>(*value);
                readLinkId(*link, attributedText_.attribute(linkIdAttribute(), range.location));
                link->range = range;
                if (inner) link->rects = linkRectsIn(*inner, range, sharedView());
                links_->push_back(link);
            });
        return *links_;
    }
    std::shared_ptr<Link> touchingLinkWithPoint(CGPoint point)
    {
        std::shared_ptr<Link> found;
        for (const auto& link : links())
            for (const auto& rect : link->rects)
                if (CGRectContainsPoint(rect, point)) found = link;
        return found;
    }
    virtual void showLinkBackground(const std::shared_ptr<Link>& link) = 0;

    void layoutSubviews() override
    {
        UIView::layoutSubviews();
        if (auto inner = textView()) inner->setFrame(bounds());
    }
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override
    {
        if (!UIView::hitTest(point, event)) return nullptr;
        return touchingLinkWithPoint(point) ? sharedView() : nullptr;
    }
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) override
    {
        if (touches.empty()) return;
        showLinkBackground(touchingLinkWithPoint((*touches.begin())->locationInView(sharedView())));
    }
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override
    {
        if (!touches.empty())
            if (auto link = touchingLinkWithPoint((*touches.begin())->locationInView(sharedView())))
                announceTap(*link);
        touchesCancelled(touches, event);
    }

protected:
    // The attribute whose text values mark the links, and the one that carries a link's id.
    virtual const char* linkTextAttribute() const = 0;
    virtual const char* linkIdAttribute() const = 0;
    // Takes the link's id from the id attribute at the link's start (none where it is absent).
    virtual void readLinkId(Link& link, const std::optional<NSAttributeValue>& id) const = 0;
    virtual void announceTap(const Link& link) = 0;

private:
    NSAttributedString attributedText_;
    std::weak_ptr<UITextView> textView_;
    std::optional<std::vector<std::shared_ptr<Link>>> links_;
};
}  // namespace nw

class QJLinkLabel : public nw::LinkLabelBase<QJLinkLabelObject> {
public:
    static constexpr long kHighlightTag = 99999;

    std::optional<UIFont> font;
    std::optional<UIColor> textColor;
    std::optional<UIColor> linkItemColor;
    std::optional<UIColor> linkItemHigtlightedBackgroundColor;
    CGFloat linkItemCornerRadius = 0;

    // Builds the styled text off the main queue and shows it; "" keeps what is shown. A result
    // that finishes after a newer request or a direct setAttributedText is dropped.
    void attributedTextWithText(const std::string& text, const QJLinkLabelItems& linkItem);
    NSAttributedString attributedStringOf(const std::string& text, const QJLinkLabelItems& linkItem) const;

    // Shows the text at once; builds still under way are dropped.
    void setAttributedText(const NSAttributedString& text) override;
    // The plain text, without the label's fonts, colours or links.
    void setText(const std::string& text);
    void setTextAlignment(NSTextAlignment alignment);

    void showLinkBackground(const std::shared_ptr<QJLinkLabelObject>& link) override;
    // Fades the highlights out over 0.25 s, then removes them.
    void removeAllLinkBackground();

    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    const char* linkTextAttribute() const override { return kLinkItemText; }
    const char* linkIdAttribute() const override { return kLinkItemID; }
    void readLinkId(QJLinkLabelObject& link, const std::optional<NSAttributeValue>& id) const override;
    // Posts kLinkItemLinkDidSelectedNotification with the link's id and text.
    void announceTap(const QJLinkLabelObject& link) override;

private:
    // Numbers the background builds; only the latest one's result is shown.
    std::uint64_t latestBuild_ = 0;
};
