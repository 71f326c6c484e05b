/*
 * Lays out and measures a label's text and keeps the results. With the real engine measuring,
 * sizing and unshrunk drawing both go through textFrame(), which tries the label's own two kept
 * frames, then, for plain text, a list shared by the process, and only then lays the text out.
 * Font, colour and the other settings are public fields that change without a call, so each lookup
 * compares a fresh Look and the text version with the stored ones.
 */
#include "platform/ui/label.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>
#include <variant>

#include "platform/graphics/text_layout.hpp"

namespace {

// Plain label texts laid out lately, by text, look and width: a table's reused cells show the
// same texts again in other labels.
class RecentLabelFrames {
public:
    static constexpr std::size_t kCapacity = 256;

    std::shared_ptr<const nw::TextFrame> find(const std::string& key)
    {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // splice relinks the node without copying it, so the iterators held in index_ stay valid;
        // the front is the frame used last.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }

    void keep(const std::string& key, std::shared_ptr<const nw::TextFrame> frame)
    {
        std::lock_guard lock(mutex_);
        if (auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(frame);
            order_.splice(order_.begin(), order_, it->second);
            return;
        }
        order_.emplace_front(key, std::move(frame));
        index_[key] = order_.begin();
        if (order_.size() > kCapacity) {
            // The key is read from the last node, so the index entry must go before the node does.
            // A 257th key pushes out the one unused longest.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

private:
    std::mutex mutex_;
    std::list<std::pair<std::string, std::shared_ptr<const nw::TextFrame>>> order_;
    std::unordered_map<std::string, decltype(order_)::iterator> index_;
};

RecentLabelFrames& recentLabelFrames()
{
    static auto* frames = new RecentLabelFrames;  // lives as long as the process
    return *frames;
}

// Appends the raw bytes, so numbers that differ in the last bit give different keys. Each takes
// the same length, so the numbers need no separator.
void appendLabelKeyNumber(std::string& key, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof bytes);
}

// How `label` lays its text out in `font` at `width`.
nw::TextLayoutOptions labelLayoutOptions(const UILabel& label, const UIFont& font, CGFloat width)
{
    nw::TextLayoutOptions options;
    options.font = font;
    options.maxLines = label.numberOfLines;
    options.lineBreakMode = label.lineBreakMode;
    options.alignment = label.textAlignment;
    options.width = width;
    return options;
}

}  // namespace

void UILabel::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    userInteractionEnabled = false;
    opaque = false;
}

void UILabel::setText(const std::string& text)
{
    // Losing the attributes counts as a change even when the characters stay: a styled "Hi" made
    // plain would otherwise go on matching its styled frame.
    if (attributedText_ || text != text_) ++textVersion_;
    text_ = text;
    attributedText_.reset();
    setNeedsDisplay();
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text)
{
    if (text != attributedText_) ++textVersion_;
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    setNeedsDisplay();
}

NSAttributedString UILabel::drawnText() const
{
    NSParagraphStyle paragraph;
    paragraph.alignment = textAlignment;
    paragraph.lineBreakMode = lineBreakMode;
    const NSAttributes defaults{{NSFontAttributeName, font},
                                {NSForegroundColorAttributeName, look().color},
                                {NSParagraphStyleAttributeName, paragraph}};
    if (!attributedText_) return NSAttributedString(text_, defaults);
    return nw::withDefaultAttributes(*attributedText_, defaults);
}

UILabel::Look UILabel::look() const
{
    const UIColor colour = highlighted && highlightedTextColor ? *highlightedTextColor : textColor;
    return {font, enabled ? colour : colour.colorWithAlphaComponent(0.5), textAlignment, lineBreakMode, numberOfLines};
}

std::shared_ptr<const nw::TextFrame> UILabel::textFrame(CGFloat width) const
{
    const Look now = look();
    auto current = [&](const KeptFrame& k) { return k.frame && k.textVersion == textVersion_ && k.look == now; };
    for (std::size_t i = 0; i < kept_.size(); ++i)
        if (current(kept_[i]) && kept_[i].width == width) {
            // With the hit in front, the next layout drops the slot that was used less recently.
            if (i != 0) std::swap(kept_[0], kept_[i]);
            return kept_[0].frame;
        }
    // A single line laid out without bounds draws the same at any width that holds it.
    for (const auto& k : kept_)
        if (current(k) && k.width == CGFLOAT_MAX && k.frame->oneLineWithin(width)) return k.frame;

    const nw::TextLayoutOptions options = labelLayoutOptions(*this, font, width);
    std::shared_ptr<const nw::TextFrame> frame;
    std::string key;
    // Attributed text stays out of the shared list, because the key describes a single look for
    // the whole text. The zero bytes keep the text from running into the font name.
    if (!attributedText_) {
        key = text_;
        key.push_back('\0');
        key += font.fontName();
        key.push_back('\0');
        key += nw::fontFamilyFor(font);
        key.push_back('\0');
        for (double v : {font.pointSize(), double(font.bold()), double(font.italic()), now.color.red(),
                         now.color.green(), now.color.blue(), now.color.alpha(), double(textAlignment),
                         double(lineBreakMode), double(numberOfLines), width})
            appendLabelKeyNumber(key, v);
        frame = recentLabelFrames().find(key);
    }
    if (!frame) {
        frame = nw::makeTextFrame(drawnText(), options);
        // A plain text's key holds at least its separators, so an empty key means attributed text.
        if (!key.empty()) recentLabelFrames().keep(key, frame);
    }
    kept_[1] = std::move(kept_[0]);
    kept_[0] = {frame, textVersion_, now, width};
    return frame;
}

UIFont UILabel::fittedFont(CGFloat width) const
{
    if (!adjustsFontSizeToFitWidth || numberOfLines != 1 || text_.empty() || width <= 0) return font;
    const CGFloat natural = textFrame(CGFLOAT_MAX)->size(1, CGFLOAT_MAX).width;
    if (natural <= width) return font;
    // A text 200 wide in a width of 150 scales by 0.75, so 17 points become 12.75. In a width of
    // 50 the ratio is 0.25, and a minimum of 0.5 holds it at 8.5 points.
    const CGFloat scale = std::max(minimumScaleFactor, width / natural);
    return font.fontWithSize(font.pointSize() * scale);
}

std::shared_ptr<const nw::TextFrame> UILabel::drawnFrame(CGFloat width) const
{
    const UIFont fitted = fittedFont(width);
    // Unshrunk text can use the kept frames. Shrunk text is laid out on each call, because a kept
    // frame's Look records the label's own font and not the fitted one.
    if (fitted.pointSize() == font.pointSize()) return textFrame(width);
    const nw::TextLayoutOptions options = labelLayoutOptions(*this, fitted, width);
    // Every run's font shrinks by the same factor as the label's.
    const NSAttributedString drawn = drawnText();
    NSMutableAttributedString text(drawn);
    const CGFloat scale = fitted.pointSize() / font.pointSize();
    // Walks one copy while changing the other, so the edits cannot disturb the ranges being
    // visited. At a scale of 0.75 a 20-point run becomes 15.
    drawn.enumerateAttribute(NSFontAttributeName, NSRange{0, drawn.length()},
                             [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
                                 const UIFont* runFont = value ? std::get_if<UIFont>(&*value) : nullptr;
                                 if (runFont)
                                     text.addAttribute(NSFontAttributeName,
                                                       runFont->fontWithSize(runFont->pointSize() * scale), range);
                             });
    return nw::makeTextFrame(text, options);
}

// A kept frame gives the size the installed measurer would give only when that measurer is the
// engine's own, hence the comparison of addresses.
bool UILabel::measuresWithKeptFrames() const
{
    return nw::textMetric() == nw::TextMetric::real && &nw::textMeasurer() == nw::engineMeasurer().get();
}

CGSize UILabel::sizeThatFits(CGSize size) const
{
    if (text_.empty()) return CGSizeZero;
    // A width of zero or less means unbounded, and a single line ignores the width offered. Both
    // become CGFLOAT_MAX below, the width fittedFont() asks for too, so one kept frame serves
    // both.
    CGFloat width = size.width > 0 ? size.width : 1e9;
    if (numberOfLines == 1) width = 1e9;
    CGSize s;
    if (measuresWithKeptFrames()) {
        s = textFrame(width >= 1e8 ? CGFLOAT_MAX : width)->size(numberOfLines, CGFLOAT_MAX);
    } else if (attributedText_) {
        // Styled text is measured with its own fonts and paragraph styles.
        nw::TextLayoutOptions o;
        o.width = width >= 1e8 ? CGFLOAT_MAX : width;
        o.maxLines = numberOfLines;
        o.lineBreakMode = lineBreakMode;
        o.font = font;
        s = nw::layoutText(*attributedText_, o).size;
    } else {
        s = nw::measureText(text_, font, width, numberOfLines, lineBreakMode);
    }
    return {std::ceil(s.width), std::ceil(s.height)};
}

CGRect UILabel::textRectForBounds(CGRect bounds, int lines) const
{
    CGSize s = nw::measureText(text_, font, bounds.size.width, lines, lineBreakMode);
    return {bounds.origin, {std::min(s.width, bounds.size.width), std::min(s.height, bounds.size.height)}};
}
