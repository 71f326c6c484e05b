#pragma once
// Link items and the link label. A link item is a piece of a text (a topic title) standing for an
// object with an id. The builder marks the first occurrence of each item's text with the item's id
// and text; the label shows such a text, takes only the touches that land on a link, highlights the
// pressed link and announces a tap to the whole app by kLinkItemLinkDidSelectedNotification.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

namespace nw {
// The text view inside a link label: not editable, not scrollable, no touches of its own, clear,
// insets -5 left and right, at the given bounds.
std::shared_ptr<UITextView> makeLinkTextView(CGRect bounds);
// Where a range of the text view's text is drawn, one rectangle per line (empty ones left out),
// in the label's coordinates. Selects the range (which a view without touches does not draw).
std::vector<CGRect> linkRectsIn(UITextView& textView, NSRange range, const std::shared_ptr<UIView>& label);
}  // namespace nw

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

class QJLinkLabel : public UIView {
public:
    static constexpr long kHighlightTag = 99999;

    void initWithFrame(CGRect frame) override;

    std::optional<UIFont> font;
    std::optional<UIColor> textColor;
    std::optional<UIColor> linkItemColor;
    std::optional<UIColor> linkItemHigtlightedBackgroundColor;
    CGFloat linkItemCornerRadius = 0;

    // Builds the styled text off the main queue and shows it; "" keeps what is shown. A result
    // that finishes after a newer request or a direct setAttributedText is dropped.
    void attributedTextWithText(const std::string& text, const QJLinkLabelItems& linkItem);
    NSAttributedString attributedStringOf(const std::string& text, const QJLinkLabelItems& linkItem) const;

    const NSAttributedString& attributedText() const { return attributedText_; }
    // Shows the text at once; builds still under way are dropped.
    void setAttributedText(const NSAttributedString& text);
    // The plain text, without the label's fonts, colours or links.
    void setText(const std::string& text);
    void setTextAlignment(NSTextAlignment alignment);
    std::shared_ptr<UITextView> textView() const { return textView_.lock(); }

    const std::vector<std::shared_ptr<QJLinkLabelObject>>& links();
    std::shared_ptr<QJLinkLabelObject> touchingLinkWithPoint(CGPoint point);
    void showLinkBackground(const std::shared_ptr<QJLinkLabelObject>& link);
    void removeAllLinkBackground();

    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    void showAttributedText(const NSAttributedString& text);

    NSAttributedString attributedText_;
    std::weak_ptr<UITextView> textView_;
    std::optional<std::vector<std::shared_ptr<QJLinkLabelObject>>> links_;
    // Numbers the background builds; only the latest one's result is shown.
    std::uint64_t latestBuild_ = 0;
};
