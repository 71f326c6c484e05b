#include "ui-kit/text/link_label.hpp"

#include <variant>

#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/touch.hpp"

// ---- models

const nw::ModelSchema& QJLinkLabelItem::modelSchema()
{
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
    if (!notification.userInfo.is_object() || !notification.userInfo.contains(kLinkItem)) return nullptr;
    const Json& item = notification.userInfo[kLinkItem];
    if (!item.is_object()) return nullptr;
    return QJModel::modelOfDictionary<QJLinkLabelItem>(item);
}

const nw::ModelSchema& QJLinkLabelObject::modelSchema()
{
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
    if (textColor) result.addAttribute(NSForegroundColorAttributeName, *textColor, all);
    for (const auto& item : linkItem) {
        if (!item || item->itemId <= 0 || !item->itemValue) continue;
        NSRange range = nw::rangeOfString(text, *item->itemValue);
        if (range.location == NSNotFound || range.length == 0) continue;
        if (linkItemColor) result.addAttribute(NSForegroundColorAttributeName, *linkItemColor, range);
        result.addAttribute(kLinkItemID, static_cast<long>(item->itemId), range);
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
    inner->userInteractionEnabled = false;
    inner->setBackgroundColor(UIColor::clearColor());
    inner->setTextContainerInset(UIEdgeInsets{0, -5, 0, -5});
    return inner;
}

std::vector<CGRect> nw::linkRectsIn(UITextView& textView, NSRange range, const std::shared_ptr<UIView>& label)
{
    std::vector<CGRect> rects;
    textView.setSelectedRange(range);
    for (const auto& selection : textView.selectionRectsForRange(range))
        if (selection.rect.size.width != 0 && selection.rect.size.height != 0)
            rects.push_back(textView.convertRectToView(selection.rect, label));
    return rects;
}

void QJLinkLabel::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    auto inner = nw::makeLinkTextView(bounds());
    addSubview(inner);
    textView_ = inner;
}

NSAttributedString QJLinkLabel::attributedStringOf(const std::string& text, const QJLinkLabelItems& linkItem) const
{
    return QJLinkLabelItemAttributed::attributedStringOf(text, font, textColor, linkItemColor, linkItem);
}

void QJLinkLabel::attributedTextWithText(const std::string& text, const QJLinkLabelItems& linkItem)
{
    if (text.empty()) return;
    // The styling is read here, on the main thread; the build runs on a queue of its own and the
    // result comes back to the main queue, where the text, the emptied link cache and the text
    // view change together. A reused cell may ask again before an older build finishes: only the
    // latest request's result is shown.
    std::uint64_t build = ++latestBuild_;
    std::weak_ptr<QJLinkLabel> weak = std::static_pointer_cast<QJLinkLabel>(sharedView());
    auto queue = dispatch_queue_create("com.qjamb.queue");
    dispatch_async(queue, [weak, build, text, linkItem, font = font, textColor = textColor,
                           linkColor = linkItemColor] {
        NSAttributedString built =
            QJLinkLabelItemAttributed::attributedStringOf(text, font, textColor, linkColor, linkItem);
        dispatch_async(dispatch_get_main_queue(), [weak, build, built = std::move(built)] {
            auto self = weak.lock();
            if (!self || build != self->latestBuild_) return;
            self->showAttributedText(built);
        });
    });
}

void QJLinkLabel::setAttributedText(const NSAttributedString& text)
{
    // A text set directly is newer than every build still under way: none of them may replace it.
    ++latestBuild_;
    showAttributedText(text);
}

void QJLinkLabel::showAttributedText(const NSAttributedString& text)
{
    attributedText_ = text;
    links_.reset();
    auto inner = textView();
    if (!inner) return;
    // The inner view lays its lines out in its own font: give it the font the text is set in.
    if (attributedText_.length() > 0) inner->setFont(attributedText_.fontAt(0, inner->font()));
    inner->setAttributedText(attributedText_);
}

void QJLinkLabel::setText(const std::string& text)
{
    if (auto inner = textView()) inner->setText(text);
}

void QJLinkLabel::setTextAlignment(NSTextAlignment alignment)
{
    if (auto inner = textView()) inner->textAlignment = alignment;
}

void QJLinkLabel::layoutSubviews()
{
    UIView::layoutSubviews();
    if (auto inner = textView()) inner->setFrame(bounds());
}

const std::vector<std::shared_ptr<QJLinkLabelObject>>& QJLinkLabel::links()
{
    if (links_) return *links_;
    links_.emplace();
    auto inner = textView();
    if (inner) inner->setFrame(bounds());
    attributedText_.enumerateAttribute(
        kLinkItemText, NSMakeRange(0, attributedText_.length()),
        [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
            if (!value || !std::holds_alternative<std::string>(*value)) return;
            auto link = std::make_shared<QJLinkLabelObject>();
            link->text = std::get<std::string>(*value);
            if (auto id = attributedText_.attribute(kLinkItemID, range.location);
                id && std::holds_alternative<long>(*id))
                link->Id = std::get<long>(*id);
            link->range = range;
            if (inner) link->rects = nw::linkRectsIn(*inner, range, sharedView());
            links_->push_back(link);
        });
    return *links_;
}

std::shared_ptr<QJLinkLabelObject> QJLinkLabel::touchingLinkWithPoint(CGPoint point)
{
    std::shared_ptr<QJLinkLabelObject> found;
    for (const auto& link : links())
        for (const auto& rect : link->rects)
            if (CGRectContainsPoint(rect, point)) found = link;
    return found;
}

void QJLinkLabel::showLinkBackground(const std::shared_ptr<QJLinkLabelObject>& link)
{
    if (!link || !linkItemHigtlightedBackgroundColor) return;
    for (const auto& rect : link->rects) {
        auto piece = UIView::make(CGRectMake(rect.origin.x, rect.origin.y + 1, rect.size.width, rect.size.height));
        piece->tag = kHighlightTag;
        piece->setBackgroundColor(*linkItemHigtlightedBackgroundColor);
        piece->layer()->cornerRadius = linkItemCornerRadius;
        insertSubview(piece, 0);
    }
}

void QJLinkLabel::removeAllLinkBackground()
{
    for (const auto& view : subviews()) {
        if (view->tag != kHighlightTag) continue;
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

std::shared_ptr<UIView> QJLinkLabel::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event)
{
    if (!UIView::hitTest(point, event)) return nullptr;
    return touchingLinkWithPoint(point) ? sharedView() : nullptr;
}

void QJLinkLabel::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&)
{
    if (touches.empty()) return;
    showLinkBackground(touchingLinkWithPoint((*touches.begin())->locationInView(sharedView())));
}

void QJLinkLabel::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (!touches.empty()) {
        if (auto link = touchingLinkWithPoint((*touches.begin())->locationInView(sharedView()))) {
            Json item = {{"itemId", link->Id}, {"itemValue", link->text}};
            NSNotificationCenter::defaultCenter().postNotificationName(kLinkItemLinkDidSelectedNotification, nullptr,
                                                                       Json{{kLinkItem, item}});
        }
    }
    touchesCancelled(touches, event);
}

void QJLinkLabel::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) { removeAllLinkBackground(); }
