/*
 * Keeps styled text as UTF-16 units plus a list of runs, each a length with its attributes; the
 * lengths add up to the text's length. Range edits clamp the range, split runs at its two ends,
 * change the runs between and merge equal neighbours again, while appending touches only the seam.
 * Reads walk the runs from the start, adding up lengths to find positions. A process-wide counter
 * tallies the runs copied or moved by this work.
 */
#include "platform/graphics/attributed_string.hpp"

#include <algorithm>
#include <atomic>

#include "platform/graphics/image.hpp"
#include "platform/graphics/text_work.hpp"

namespace {

// Relaxed atomics are enough: strings may be edited on several threads, but no other data is
// published through this count.
std::atomic<std::uint64_t> runsCopied{0};

void copiedRuns(std::size_t count) { runsCopied.fetch_add(count, std::memory_order_relaxed); }

}  // namespace

std::uint64_t nw::attributedRunsCopied() { return runsCopied.load(std::memory_order_relaxed); }

CGSize NSTextAttachment::attachmentSize() const
{
    // One positive dimension is enough for the bounds to win over the image, so bounds of 0 x 20
    // give 0 x 20.
    if (bounds.size.width > 0 || bounds.size.height > 0) return bounds.size;
    return image ? image->size() : CGSizeZero;
}

NSAttributedString::NSAttributedString(const std::string& text, const NSAttributes& attributes)
    : text_(nw::utf16(text))
{
    // Empty text gets no run, so its attributes are dropped and no zero-length run enters the
    // list.
    if (!text_.empty()) runs_.push_back({text_.size(), attributes});
}

NSAttributedString NSAttributedString::attributedStringWithAttachment(
    const std::shared_ptr<NSTextAttachment>& attachment)
{
    NSAttributedString s;
    s.text_ = std::u16string(1, NSAttachmentCharacter);
    // The attachment hangs on a single placeholder character, so it has an index and can be copied
    // or deleted like text.
    s.runs_.push_back({1, {{NSAttachmentAttributeName, attachment}}});
    return s;
}

std::string NSAttributedString::string() const { return nw::utf8(text_); }

// The length is limited to what remains after the start before the two are added, so a huge length
// cannot wrap. In a text of 10, {8, 5} becomes {8, 2} and {20, 3} becomes {10, 0}.
NSRange NSAttributedString::clamp(NSRange range) const
{
    const std::size_t start = std::min(range.location, text_.size());
    const std::size_t end = std::min(text_.size(), start + std::min(range.length, text_.size() - start));
    return {start, end - start};
}

// The effective range is that of the stored run, over which the whole attribute set is the same.
// An index at or past the end gives no attributes and an empty range at the end of the text.
NSAttributes NSAttributedString::attributesAtIndex(std::size_t index, NSRange* effectiveRange) const
{
    std::size_t start = 0;
    for (const auto& run : runs_) {
        if (index < start + run.length) {
            if (effectiveRange) *effectiveRange = {start, run.length};
            return run.attributes;
        }
        start += run.length;
    }
    if (effectiveRange) *effectiveRange = {text_.size(), 0};
    return {};
}

std::optional<NSAttributeValue> NSAttributedString::attribute(const std::string& name, std::size_t index,
                                                              NSRange* effectiveRange) const
{
    if (!effectiveRange) {
        // Only the value: the run holding the index has it, without joining the runs around it.
        std::size_t start = 0;
        for (const auto& run : runs_) {
            if (index < start + run.length) {
                auto it = run.attributes.find(name);
                if (it == run.attributes.end()) return std::nullopt;
                return it->second;
            }
            start += run.length;
        }
        return std::nullopt;
    }
    // The range asked for is that of this one attribute, which can span several runs. If runs {0,
    // 3} and {3, 4} share a font but differ in colour, asking for the font at 1 gives {0, 7}. An
    // index past the end leaves effectiveRange untouched.
    std::optional<NSAttributeValue> found;
    enumerateAttribute(name, {0, text_.size()}, [&](const std::optional<NSAttributeValue>& value, NSRange r, bool* stop) {
        if (index >= r.location && index < r.location + r.length) {
            found = value;
            if (effectiveRange) *effectiveRange = r;
            *stop = true;
        }
    });
    return found;
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const
{
    range = clamp(range);
    NSAttributedString out;
    out.text_ = text_.substr(range.location, range.length);
    enumerateAttributesInRange(range, [&](const NSAttributes& attrs, NSRange r, bool*) {
        out.runs_.push_back({r.length, attrs});
    });
    copiedRuns(out.runs_.size());
    return out;
}

// Passes on the part of each run that lies in the range: with runs of 4 and 6 units, {2, 5} gives
// {2, 2} and then {4, 3}. The block must not edit this string, since the loop holds references
// into runs_.
void NSAttributedString::enumerateAttributesInRange(
    NSRange range, const std::function<void(const NSAttributes&, NSRange, bool* stop)>& block) const
{
    range = clamp(range);
    const std::size_t end = range.location + range.length;
    std::size_t start = 0;
    bool stop = false;
    for (const auto& run : runs_) {
        const std::size_t runEnd = start + run.length;
        const std::size_t a = std::max(start, range.location), b = std::min(runEnd, end);
        if (a < b) {
            block(run.attributes, {a, b - a}, &stop);
            if (stop) return;
        }
        start = runEnd;
        if (start >= end) break;
    }
}

void NSAttributedString::enumerateAttribute(
    const std::string& name, NSRange range,
    const std::function<void(const std::optional<NSAttributeValue>&, NSRange, bool* stop)>& block) const
{
    // Joins neighbouring runs that agree on this one attribute.
    std::optional<NSAttributeValue> current;
    // A stretch is held here until a different value shows where it ends. Stretches without the
    // attribute are reported too, with an empty value, so `have` is needed to tell those from
    // nothing seen yet.
    NSRange pending{0, 0};
    bool have = false, stop = false;
    enumerateAttributesInRange(range, [&](const NSAttributes& attrs, NSRange r, bool* outerStop) {
        auto it = attrs.find(name);
        std::optional<NSAttributeValue> value;
        if (it != attrs.end()) value = it->second;
        if (have && value == current) {
            pending.length += r.length;
            return;
        }
        if (have) {
            block(current, pending, &stop);
            if (stop) {
                *outerStop = true;
                return;
            }
        }
        current = value;
        pending = r;
        have = true;
    });
    // The last stretch has no following change to release it, so it is delivered here unless the
    // block asked to stop.
    if (have && !stop) block(current, pending, &stop);
}

// Comparing run by run works because the edits leave no equal neighbours. The same styling cut
// into different runs would compare as unequal.
bool NSAttributedString::operator==(const NSAttributedString& other) const
{
    if (text_ != other.text_ || runs_.size() != other.runs_.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].length != other.runs_[i].length || runs_[i].attributes != other.runs_[i].attributes) return false;
    return true;
}

UIFont NSAttributedString::fontAt(std::size_t index, const UIFont& fallback) const
{
    auto attrs = attributesAtIndex(index);
    auto it = attrs.find(NSFontAttributeName);
    // A value of another type stored under the font name also ends in the fallback, as does an
    // index past the end.
    if (it != attrs.end())
        if (auto* font = std::get_if<UIFont>(&it->second)) return *font;
    return fallback;
}

// Makes a run boundary at `index` and returns the position of the run starting there. Splitting a
// single run of 5 at 2 leaves runs of 2 and 3 and returns 1. An existing boundary is reused, and
// an index at the end returns runs_.size().
std::size_t NSAttributedString::splitAt(std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (index == start) return i;
        if (index < start + runs_[i].length) {
            // The tail is computed from the old length, so it must be built before the next line
            // shortens the run.
            Run tail{start + runs_[i].length - index, runs_[i].attributes};
            runs_[i].length = index - start;
            // Counts the tail and the runs after it that the insertion shifts: splitting the first
            // of 3 runs counts 3.
            copiedRuns(runs_.size() - i);
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return i + 1;
        }
        start += runs_[i].length;
    }
    return runs_.size();
}

// Restores the form in which neighbours differ and no run is empty. It passes over the whole list,
// so a small range edit still costs as much as the string has runs.
void NSAttributedString::mergeRuns()
{
    copiedRuns(runs_.size());
    std::vector<Run> merged;
    for (auto& run : runs_) {
        if (run.length == 0) continue;
        // Compares with the last run kept, so equal runs also join across an empty one that was
        // dropped.
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

void NSMutableAttributedString::addAttribute(const std::string& name, const NSAttributeValue& value, NSRange range)
{
    addAttributes({{name, value}}, range);
}

// Overwrites attributes of the same name and keeps the others, unlike setAttributes, which
// replaces the whole set.
void NSMutableAttributedString::addAttributes(const NSAttributes& attributes, NSRange range)
{
    range = clamp(range);
    if (range.length == 0) return;
    // The start is split first. The second split lies further on and inserts behind it, so `first`
    // stays correct; in the other order, a split at the start would shift `last`.
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.location + range.length);
    for (std::size_t i = first; i < last; ++i)
        for (const auto& [k, v] : attributes) runs_[i].attributes[k] = v;
    mergeRuns();
}

void NSMutableAttributedString::setAttributes(const NSAttributes& attributes, NSRange range)
{
    range = clamp(range);
    if (range.length == 0) return;
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.location + range.length);
    for (std::size_t i = first; i < last; ++i) runs_[i].attributes = attributes;
    mergeRuns();
}

void NSMutableAttributedString::removeAttribute(const std::string& name, NSRange range)
{
    range = clamp(range);
    if (range.length == 0) return;
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.location + range.length);
    for (std::size_t i = first; i < last; ++i) runs_[i].attributes.erase(name);
    mergeRuns();
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const std::string& text)
{
    range = clamp(range);
    // Plain text takes the style of the first character replaced. A pure insertion takes that of
    // the character before it, or at the very start that of the first character; an empty string
    // has none to give.
    NSAttributes attrs;
    if (range.length > 0)
        attrs = attributesAtIndex(range.location);
    else if (range.location > 0)
        attrs = attributesAtIndex(range.location - 1);
    else if (!text_.empty())
        attrs = attributesAtIndex(0);
    replaceCharactersInRange(range, NSAttributedString(text, attrs));
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSAttributedString& text)
{
    range = clamp(range);
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.location + range.length);
    // Counted before the erase, while runs_.size() - last is still the number of runs behind the
    // replaced part.
    copiedRuns(text.runs_.size() + runs_.size() - last);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), text.runs_.begin(), text.runs_.end());
    // Text and runs have to change together, or the run lengths no longer add up to the text's
    // length.
    text_.replace(range.location, range.length, text.text_);
    mergeRuns();
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString& text, std::size_t index)
{
    replaceCharactersInRange({std::min(index, text_.size()), 0}, text);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& text)
{
    // Appending a string to itself would insert from the vector being grown, whose iterators the
    // insertion can invalidate, so it works from a copy.
    if (&text == this) {
        const NSAttributedString copy(text);
        appendAttributedString(copy);
        return;
    }
    // The runs before the end stay as they are: only the last one and the text's first can join, so
    // appending costs what the text appended holds, not what the string already holds.
    auto from = text.runs_.begin();
    if (from == text.runs_.end()) return;
    text_ += text.text_;
    // A last run of 4 and an equal first run of 3 become one run of 7; moving `from` on keeps the
    // joined run from being inserted again.
    if (!runs_.empty() && runs_.back().attributes == from->attributes) {
        runs_.back().length += from->length;
        ++from;
    }
    copiedRuns(static_cast<std::size_t>(text.runs_.end() - from));
    runs_.insert(runs_.end(), from, text.runs_.end());
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range)
{
    replaceCharactersInRange(range, NSAttributedString());
}

NSAttributedString nw::withDefaultAttributes(const NSAttributedString& text, const NSAttributes& defaults)
{
    // Starts with the defaults over the whole text and lays the text's own attributes on top, so
    // these win where both set a name. The ranges carry over because both strings hold the same
    // text.
    NSMutableAttributedString out(text.string(), defaults);
    text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& a, NSRange r, bool*) { out.addAttributes(a, r); });
    return out;
}
