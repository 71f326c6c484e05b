/*
 * Marks link items inside a text with id and text attributes and gives the label its building,
 * highlighting and tap handling. A request is styled on a background queue and shown through the
 * base class, which later finds the links by those same attributes and asks linkRectsIn where they
 * are drawn. Touches are tested against these rectangles, and highlights are painted from them. A
 * tap leaves as a notification, which fromNotification turns back into an item. The build counter
 * ties the queued and the direct ways of setting text together and is used on the main thread.
 */
#include "ui-kit/text/link_label.hpp"

#include <variant>

#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/touch.hpp"

// ---- models

const nw::ModelSchema& QJLinkLabelItem::modelSchema()
{
    // Built once, on the first call, with the QJModel schema as its parent.
    static const nw::ModelSchema schema("QJLinkLabelItem", &QJModel::modelSchema(), {
        nw::property("itemId", &QJLinkLabelItem::itemId),
        nw::property("itemValue", &QJLinkLabelItem::itemValue),
    });
    return schema;
}

std::shared_ptr<QJLinkLabelItem> QJLinkLabelItem::make(std::int64_t itemId, std::optional<std::string> itemValue)
{
    auto item = std::make_shared<QJLinkLabelItem>();
    item->itemId = itemId;
    item->itemValue = std::move(itemValue);
    return item;
}

std::shared_ptr<QJLinkLabelItem> QJLinkLabelItem::fromNotification(const NSNotification& notification)
{
    // Missing user info, a missing key or a value that is not a dictionary all give null, so
    // callers must test the result.
    if (!notification.userInfo.is_object() || !notification.userInfo.contains(kLinkItem)) return nullptr;
    const Json& item = notification.userInfo[kLinkItem];
    if (!item.is_object()) return nullptr;
    return QJModel::modelOfDictionary<QJLinkLabelItem>(item);
}

const nw::ModelSchema& QJLinkLabelObject::modelSchema()
{
    // range and rects stay out of the schema: they are worked out from the label's current text
    // and layout.
    static const nw::ModelSchema schema("QJLinkLabelObject", &QJModel::modelSchema(), {
        nw::property("Id", &QJLinkLabelObject::Id),
        nw::property("text", &QJLinkLabelObject::text),
    });
    return schema;
}

// ---- builder

NSAttributedString QJLinkLabelItemAttributed::attributedStringOf(const std::string& text,
                                                                 const std::optional<UIFont>& font,
                                                                 const std::optional<UIColor>& textColor,
                                                                 const std::optional<UIColor>& linkItemColor,
                                                                 const QJLinkLabelItems& linkItem)
{
    NSMutableAttributedString result(text);
    NSRange all = NSMakeRange(0, result.length());
    if (font) result.addAttribute(NSFontAttributeName, *font, all);
    // The overall colour goes on before the loop, so that a link's colour can replace it within
    // the link's range.
    if (textColor) result.addAttribute(NSForegroundColorAttributeName, *textColor, all);
    for (const auto& item : linkItem) {
        if (!item || item->itemId <= 0 || !item->itemValue) continue;
        // The search starts from the beginning of the text for each item. In "ab ab", items 1 and
        // 2 that both read "ab" match at 0, and the range ends up with id 2, the later one.
        NSRange range = nw::rangeOfString(text, *item->itemValue);
        if (range.location == NSNotFound || range.length == 0) continue;
        if (linkItemColor) result.addAttribute(NSForegroundColorAttributeName, *linkItemColor, range);
        // Stored as a long because readLinkId accepts no other type; with another one the link's
        // Id would stay 0.
        result.addAttribute(kLinkItemID, static_cast<long>(item->itemId), range);
        // This attribute is what makes the range a link: the label enumerates it and expects a
        // string value.
        result.addAttribute(kLinkItemText, *item->itemValue, range);
    }
    return result;
}

// ---- label

std::shared_ptr<UITextView> nw::makeLinkTextView(CGRect bounds)
{
    auto inner = UIView::make<UITextView>(bounds);
    inner->editable = false;
    inner->setScrollEnabled(false);
    // With its own touches off, the inner view leaves them to the label, whose hitTest accepts
    // only points on a link.
    inner->userInteractionEnabled = false;
    inner->setBackgroundColor(UIColor::clearColor());
    // UITextView pads each line by 5 points on both sides by default; the negative insets cancel
    // that, so the text starts at the label's edge.
    inner->setTextContainerInset(UIEdgeInsets{0, -5, 0, -5});
    return inner;
}

std::vector<CGRect> nw::linkRectsIn(UITextView& textView, NSRange range, const std::shared_ptr<UIView>& label)
{
    std::vector<CGRect> rects;
    textView.setSelectedRange(range);
    // Touch points and highlight pieces use the label's coordinates, hence the conversion from the
    // text view's own.
    for (const auto& selection : textView.selectionRectsForRange(range))
        if (selection.rect.size.width != 0 && selection.rect.size.height != 0)
            rects.push_back(textView.convertRectToView(selection.rect, label));
    return rects;
}

void nw::addLinkHighlights(UIView& label, const std::vector<CGRect>& rects, long tag, CGFloat dy, const UIColor& color,
                           CGFloat cornerRadius)
{
    for (const auto& rect : rects) {
        // Only the painted piece moves by dy: a rectangle at y 20 with dy 1 is painted at 21,
        // while touches are still tested against 20.
        auto piece = UIView::make(CGRectMake(rect.origin.x, rect.origin.y + dy, rect.size.width, rect.size.height));
        piece->tag = tag;
        piece->setBackgroundColor(color);
        piece->layer()->cornerRadius = cornerRadius;
        // Index 0 puts the piece below the inner text view, whose clear background lets it show
        // through.
        label.insertSubview(piece, 0);
    }
}

// Builds at once on the calling thread with the label's current styling; it shows nothing and
// leaves the build counter alone.
NSAttributedString QJLinkLabel::attributedStringOf(const std::string& text, const QJLinkLabelItems& linkItem) const
{
    return QJLinkLabelItemAttributed::attributedStringOf(text, font, textColor, linkItemColor, linkItem);
}

void QJLinkLabel::attributedTextWithText(const std::string& text, const QJLinkLabelItems& linkItem)
{
    // Returns before a number is taken, so a build already under way can still be shown.
    if (text.empty()) return;
    // The styling is read here, on the main thread; the build runs on a queue of its own and the
    // result comes back to the main queue, where the text, the emptied link cache and the text
    // view change together. A reused cell may ask again before an older build finishes: only the
    // latest request's result is shown.
    std::uint64_t build = ++latestBuild_;
    // A weak reference keeps a queued build from holding the label alive; if the label is gone,
    // the result is dropped.
    std::weak_ptr<QJLinkLabel> weak = std::static_pointer_cast<QJLinkLabel>(sharedView());
    auto queue = dispatch_queue_create("com.qjamb.queue");
    // The font and colours are copied, but the list copies only pointers to the items, so the
    // items must not be changed while a build runs.
    dispatch_async(queue, [weak, build, text, linkItem, font = font, textColor = textColor,
                           linkColor = linkItemColor] {
        NSAttributedString built =
            QJLinkLabelItemAttributed::attributedStringOf(text, font, textColor, linkColor, linkItem);
        dispatch_async(dispatch_get_main_queue(), [weak, build, built = std::move(built)] {
            auto self = weak.lock();
            // If build 2 finishes before build 1, the counter stands at 2 when 1 arrives, and 1 is
            // dropped.
            if (!self || build != self->latestBuild_) return;
            // The base version is called by name because the override counts its text as a new,
            // direct one.
            self->LinkLabelBase::setAttributedText(built);
        });
    });
}

void QJLinkLabel::setAttributedText(const NSAttributedString& text)
{
    // A text set directly is newer than every build still under way: none of them may replace it.
    ++latestBuild_;
    LinkLabelBase::setAttributedText(text);
}

void QJLinkLabel::setText(const std::string& text)
{
    if (auto inner = textView()) inner->setText(text);
}

void QJLinkLabel::setTextAlignment(NSTextAlignment alignment)
{
    if (auto inner = textView()) inner->textAlignment = alignment;
}

void QJLinkLabel::readLinkId(QJLinkLabelObject& link, const std::optional<NSAttributeValue>& id) const
{
    // A missing id, or one that is not a long, leaves Id at 0.
    if (id && std::holds_alternative<long>(*id)) link.Id = std::get<long>(*id);
}

void QJLinkLabel::showLinkBackground(const std::shared_ptr<QJLinkLabelObject>& link)
{
    // touchesBegan passes null when the touch is on no link, so that case must be accepted here.
    // Without a highlight colour, links are pressed with no visible change.
    if (!link || !linkItemHigtlightedBackgroundColor) return;
    nw::addLinkHighlights(*this, link->rects, kHighlightTag, 1, *linkItemHigtlightedBackgroundColor,
                          linkItemCornerRadius);
}

void QJLinkLabel::removeAllLinkBackground()
{
    for (const auto& view : subviews()) {
        // The tag tells highlight pieces from the inner text view, which must stay.
        if (view->tag != kHighlightTag) continue;
        // The animation blocks hold the piece weakly, so one that disappears during the fade is
        // simply skipped.
        std::weak_ptr<UIView> piece = view;
        UIView::animateWithDuration(
            0.25,
            [piece] {
                if (auto v = piece.lock()) v->setAlpha(0);
            },
            [piece](bool) {
                if (auto v = piece.lock()) v->removeFromSuperview();
            });
    }
}

void QJLinkLabel::announceTap(const QJLinkLabelObject& link)
{
    // The keys must match the property names in QJLinkLabelItem's schema, from which
    // fromNotification rebuilds the item.
    Json item = {{"itemId", link.Id}, {"itemValue", link.text}};
    NSNotificationCenter::defaultCenter().postNotificationName(kLinkItemLinkDidSelectedNotification, nullptr,
                                                               Json{{kLinkItem, item}});
}

// touchesEnded finishes by calling this too, so highlights are cleared here for taps as well as
// for cancelled touches.
void QJLinkLabel::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) { removeAllLinkBackground(); }
