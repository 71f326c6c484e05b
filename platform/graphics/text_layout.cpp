/*
 * Lays out and measures attributed text through one of two engines, picked by a process-wide
 * metric. The fixed engine defined here works from font sizes and constant factors alone, so its
 * results do not depend on font files. Bounding boxes and the Core Text style frames reach the
 * current engine through layoutText, as does EngineMeasurer, which puts a cache of sizes in front.
 * The range and hit-test helpers then read the finished lines, which carry one caret per UTF-16
 * unit and a closing one.
 */
#include "platform/graphics/text_layout.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace nw {
namespace {

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool isBlank(char32_t c) { return c == ' ' || c == '\t'; }

// Scripts written without spaces between words: a line may break before and after any of them.
bool breaksAnywhere(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Reads the character that starts at unit i, which must lie inside the string, and reports how
// many units it takes. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and 2
// units; a surrogate without its partner comes back as itself with 1.
char32_t codePointAt(const std::u16string& s, std::size_t i, std::size_t* units)
{
    const char16_t a = s[i];
    if (a >= 0xD800 && a <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        *units = 2;
        return 0x10000 + ((static_cast<char32_t>(a) - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00);
    }
    *units = 1;
    return a;
}

// Per-unit facts the fixed engine reads from the text's attributes.
struct UnitStyle {
    CGFloat size;
    CGFloat kern;
    CGFloat attachmentWidth;   // < 0: not an attachment
    CGFloat attachmentHeight;
    NSParagraphStyle paragraph;
    bool hasParagraph;
};

class FixedEngine final : public TextEngine {
public:
    FontMetrics metrics(const UIFont& font) const override
    {
        const CGFloat s = font.pointSize();
        FontMetrics m;
        m.lineHeight = s * kFixedLineHeightFactor;
        m.ascender = s * kFixedAscenderFactor;
        // Negative when the line is taller than the ascender, so that ascender minus descender
        // gives the line height.
        m.descender = m.ascender - m.lineHeight;
        m.capHeight = s * 0.7;
        m.xHeight = s * 0.5;
        return m;
    }

    // Fills lines greedily. Each round of the outer loop scans characters from i until a line
    // break, an overflow or the end of the text, then works out height, carets and position for
    // the units that stayed, and starts the next line at j. Empty text gives an empty result with
    // no lines.
    TextLayoutResult layout(const NSAttributedString& text, const TextLayoutOptions& options) const override
    {
        TextLayoutResult out;
        const std::u16string& s = text.utf16();
        const std::size_t n = s.size();
        if (n == 0) return out;

        // One entry per UTF-16 unit, so that the scans below can look up a style by the same index
        // as the text.
        std::vector<UnitStyle> styles(n);
        text.enumerateAttributesInRange({0, n}, [&](const NSAttributes& attrs, NSRange r, bool*) {
            // Starts from the caller's font for runs that name none. The width of -1 marks a run
            // without an attachment, as 0 is a possible attachment width.
            UnitStyle st{options.font.pointSize(), 0, -1, 0, {}, false};
            if (auto it = attrs.find(NSFontAttributeName); it != attrs.end())
                if (auto* f = std::get_if<UIFont>(&it->second)) st.size = f->pointSize();
            if (auto it = attrs.find(NSKernAttributeName); it != attrs.end()) {
                // The attribute may hold either number type; a value of another type leaves the
                // kern at 0.
                if (auto* d = std::get_if<double>(&it->second)) st.kern = *d;
                if (auto* l = std::get_if<long>(&it->second)) st.kern = static_cast<CGFloat>(*l);
            }
            if (auto it = attrs.find(NSAttachmentAttributeName); it != attrs.end())
                if (auto* a = std::get_if<std::shared_ptr<NSTextAttachment>>(&it->second); a && *a) {
                    const CGSize size = (*a)->attachmentSize();
                    st.attachmentWidth = size.width;
                    st.attachmentHeight = size.height;
                }
            if (auto it = attrs.find(NSParagraphStyleAttributeName); it != attrs.end())
                if (auto* p = std::get_if<NSParagraphStyle>(&it->second)) {
                    st.paragraph = *p;
                    st.hasParagraph = true;
                }
            for (std::size_t i = r.location; i < r.location + r.length; ++i) styles[i] = st;
        });

        const NSParagraphStyle& first = styles[0].paragraph;
        // Wrapping mode and alignment come from the first unit and hold for the whole text. Line
        // height limits and spacing are instead read from the first unit of each line.
        const NSLineBreakMode mode = styles[0].hasParagraph ? first.lineBreakMode : options.lineBreakMode;
        const NSTextAlignment align = styles[0].hasParagraph ? first.alignment : options.alignment;
        const bool charWrap = mode == NSLineBreakByCharWrapping;
        const CGFloat width = options.width;

        auto advanceOf = [&](char32_t c, std::size_t i) -> CGFloat {
            const UnitStyle& st = styles[i];
            // The attachment attribute alone is not enough: ordinary characters in the same run
            // keep their text advance.
            if (st.attachmentWidth >= 0 && c == NSAttachmentCharacter) return st.attachmentWidth + st.kern;
            if (isLineBreak(c)) return 0;
            if (c >= 0x300 && c <= 0x36F) return 0;  // combining marks
            return st.size * (c < 0x80 ? kFixedAsciiAdvance : kFixedOtherAdvance) + st.kern;
        };

        CGFloat y = 0;
        std::size_t i = 0;
        while (i < n) {
            // Tested only while text remains, so a text that exactly fills maxLines is not marked
            // as truncated. A limit of 0 means no limit.
            if (options.maxLines > 0 && static_cast<int>(out.lines.size()) >= options.maxLines) {
                out.truncated = true;
                break;
            }
            TextLine line;
            line.range.location = i;
            std::vector<CGFloat> carets;
            CGFloat x = 0, used = 0, height = 0, ascent = 0;
            std::size_t lastBreak = 0;  // index where the next line may start; 0: none on this line
            bool prevBreaksAnywhere = false;
            std::size_t j = i;
            while (j < n) {
                std::size_t units = 1;
                const char32_t c = codePointAt(s, j, &units);
                const CGFloat adv = advanceOf(c, j);
                if (isLineBreak(c)) {
                    // CR LF ends one line, not two. The break's units belong to the line they end,
                    // so "a\n" gives a single line of length 2 and no empty line after it.
                    if (c == '\r' && j + 1 < n && s[j + 1] == '\n') units = 2;
                    for (std::size_t k = 0; k < units; ++k) carets.push_back(x);
                    const CGFloat size = styles[j].size;
                    height = std::max(height, size * kFixedLineHeightFactor);
                    ascent = std::max(ascent, size * kFixedAscenderFactor);
                    j += units;
                    break;
                }
                // A line's first character is taken even when it is wider than the line, otherwise
                // j would stay at i and the outer loop would never advance. Blanks are not tested
                // either: they may hang past the edge.
                if (!isBlank(c) && j > i) {
                    const bool anywhere = breaksAnywhere(c);
                    // Recorded before the overflow test, so that the character that does not fit
                    // can itself start the next line.
                    if (charWrap || anywhere || prevBreaksAnywhere) lastBreak = j;
                    // The small tolerance keeps rounding in the summed advances from wrapping text
                    // that exactly fits.
                    if (options.wrap && x + adv > width + 1e-9) {
                        // With advances of 5 and a width of 20, "aa bb" overflows at the last b
                        // (20 + 5). The blank had set lastBreak to 3, so "aa " stays and "bb"
                        // moves down. Without a break opportunity the word is split at j.
                        const std::size_t cut = lastBreak > i ? lastBreak : j;
                        carets.resize(cut - i);
                        j = cut;
                        break;
                    }
                }
                // Both units of a surrogate pair get the same caret, which keeps carets indexed by
                // unit.
                for (std::size_t k = 0; k < units; ++k) carets.push_back(x);
                x += adv;
                if (!isBlank(c)) {
                    used = x;
                    prevBreaksAnywhere = breaksAnywhere(c);
                } else {
                    lastBreak = j + units;
                    prevBreaksAnywhere = false;
                }
                j += units;
            }
            line.range.length = j - i;
            // The line's height and ascent from every unit it holds.
            for (std::size_t k = i; k < j; ++k) {
                const UnitStyle& st = styles[k];
                CGFloat h = st.size * kFixedLineHeightFactor, a = st.size * kFixedAscenderFactor;
                // An attachment's height counts towards the line height and the ascent alike, so a
                // tall one pushes the baseline down by its full height.
                if (st.attachmentWidth >= 0 && s[k] == NSAttachmentCharacter) {
                    h = std::max(h, st.attachmentHeight);
                    a = std::max(a, st.attachmentHeight);
                }
                height = std::max(height, h);
                ascent = std::max(ascent, a);
            }
            // Carets: recompute used width over what stayed on the line.
            used = 0;
            {
                CGFloat cx = 0;
                for (std::size_t k = i; k < j;) {
                    std::size_t units = 1;
                    const char32_t c = codePointAt(s, k, &units);
                    cx += advanceOf(c, k);
                    if (!isBlank(c) && !isLineBreak(c)) used = cx;
                    k += units;
                }
            }
            carets.resize(line.range.length);
            CGFloat end = carets.empty() ? 0 : carets.back();
            if (line.range.length > 0) {
                std::size_t units = 1;
                std::size_t lastStart = j - 1;
                // Steps back to the first half of a surrogate pair, since the advance must be
                // taken for the whole character.
                if (lastStart > i && s[lastStart] >= 0xDC00 && s[lastStart] <= 0xDFFF) --lastStart;
                const char32_t c = codePointAt(s, lastStart, &units);
                end = carets[lastStart - i] + advanceOf(c, lastStart);
            }
            // The closing caret gives a line of n units n + 1 carets; rectsForRange relies on it
            // for a range that reaches the line's end.
            carets.push_back(end);

            // The paragraph's line height limits; room added goes above the text.
            if (const UnitStyle& st = styles[i]; st.hasParagraph) {
                // With a height of 14, an ascent of 11 and a minimum of 20, the height becomes 20
                // and the ascent 17. A maximum below the height lowers both in the same way and
                // wins over a larger minimum; a maximum of 0 sets no limit.
                CGFloat bounded = std::max(height, st.paragraph.minimumLineHeight);
                if (st.paragraph.maximumLineHeight > 0) bounded = std::min(bounded, st.paragraph.maximumLineHeight);
                ascent += bounded - height;
                height = bounded;
            }
            // The first line is kept even when it is taller than the space allowed; later lines
            // must fit whole.
            if (!out.lines.empty() && options.height != CGFLOAT_MAX && y + height > options.height + 1e-9) {
                out.truncated = true;
                break;
            }
            CGFloat originX = 0;
            // Without a width limit there is no edge to align to, so lines start at 0. With a
            // width of 100 and 40 used, centring gives 30 and right alignment 60.
            if (width != CGFLOAT_MAX) {
                if (align == NSTextAlignmentCenter) originX = (width - used) / 2;
                if (align == NSTextAlignmentRight) originX = width - used;
            }
            for (auto& c : carets) c += originX;
            line.carets = std::move(carets);
            line.rect = CGRectMake(originX, y, used, height);
            line.baseline = y + ascent;
            out.size.width = std::max(out.size.width, used);
            y += height;
            out.lines.push_back(std::move(line));
            i = j;
            if (i < n) {
                // The line was moved into the result above, so its start is read back from there.
                const UnitStyle& st = styles[out.lines.back().range.location];
                // Spacing is added only when more text follows. Two lines of height 14 with a
                // spacing of 4 start at 0 and 18, for a total height of 32.
                y += st.paragraph.lineSpacing;
                const char16_t lastUnit = s[i - 1];
                if (isLineBreak(lastUnit)) y += st.paragraph.paragraphSpacing;
            }
        }
        // Taken from the last kept line rather than from y, which already includes the spacing
        // after that line when a limit stopped the loop.
        if (!out.lines.empty()) out.size.height = out.lines.back().rect.origin.y + out.lines.back().rect.size.height;
        return out;
    }
};

std::atomic<TextMetric>& currentMetric()
{
    // The environment is read once, on first use; anything but exactly "fixed" selects the real
    // engine. Atomic, because measuring threads may read it while setTextMetric writes.
    static std::atomic<TextMetric> metric = [] {
        const char* env = std::getenv("NEARWELL_TEXT_METRIC");
        return env && std::strcmp(env, "fixed") == 0 ? TextMetric::fixed : TextMetric::real;
    }();
    return metric;
}

// The sizes of texts measured lately: a list measures a row's texts for its height and again when
// it fills the row, and again on every reload. Keyed by all a size depends on, the engine included;
// emptied when it is full and when a font is registered (a name may then stand for another face).
class MeasuredTexts {
public:
    using Key = std::tuple<std::string, std::string, CGFloat, bool, bool, CGFloat, int, int, TextMetric>;
    // Returns a copy, so the caller holds no reference into the map once the lock is gone.
    std::optional<CGSize> find(const Key& key) const
    {
        std::lock_guard lock(mutex_);
        auto found = sizes_.find(key);
        if (found == sizes_.end()) return std::nullopt;
        return found->second;
    }
    void keep(Key key, CGSize size)
    {
        std::lock_guard lock(mutex_);
        // Checked before the insertion, so the map does not grow past the limit: with 2048 entries
        // held, the next call empties it and leaves one.
        if (sizes_.size() >= kMeasuredTextsKept) sizes_.clear();
        sizes_[std::move(key)] = size;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        sizes_.clear();
    }

private:
    static constexpr std::size_t kMeasuredTextsKept = 2048;
    mutable std::mutex mutex_;
    std::map<Key, CGSize> sizes_;
};

MeasuredTexts& measuredTexts()
{
    static MeasuredTexts texts;
    return texts;
}

// Serves the views' measurement seam from whichever engine is current.
class EngineMeasurer final : public TextMeasurer {
public:
    CGSize measure(const std::string& text, const UIFont& font, CGFloat width, int maxLines,
                   NSLineBreakMode mode) const override
    {
        TextLayoutOptions o;
        // Widths this large all become one value, so they share a cache key, and the layout then
        // treats the line as unlimited.
        o.width = width >= 1e8 ? CGFLOAT_MAX : width;
        o.maxLines = maxLines;
        o.lineBreakMode = mode;
        o.font = font;
        MeasuredTexts::Key key{text,    font.fontName(), font.pointSize(),          font.bold(), font.italic(),
                               o.width, maxLines,        static_cast<int>(mode), currentMetric().load()};
        if (auto size = measuredTexts().find(key)) return *size;
        const CGSize size = layoutText(NSAttributedString(text, {{NSFontAttributeName, font}}), o).size;
        measuredTexts().keep(std::move(key), size);
        return size;
    }
    CGFloat lineHeight(const UIFont& font) const override { return fontMetrics(font).lineHeight; }
};

}  // namespace

void forgetMeasuredTexts() { measuredTexts().clear(); }

const TextEngine& fixedTextEngine()
{
    static const FixedEngine engine;
    return engine;
}

std::shared_ptr<TextMeasurer> engineMeasurer()
{
    static const auto measurer = std::make_shared<EngineMeasurer>();
    return measurer;
}

// Stored sizes need no clearing here, because the metric is part of their key. The measurer passed
// on holds no engine of its own and asks for the current one at each layout.
void setTextMetric(TextMetric metric)
{
    currentMetric() = metric;
    setTextMeasurer(engineMeasurer());
}

TextMetric textMetric() { return currentMetric(); }

// Chosen anew on each call, so a reference kept by a caller does not follow a later setTextMetric.
const TextEngine& textEngine()
{
    return currentMetric() == TextMetric::fixed ? fixedTextEngine() : realTextEngine();
}

FontMetrics fontMetrics(const UIFont& font) { return textEngine().metrics(font); }

TextLayoutResult layoutText(const NSAttributedString& text, const TextLayoutOptions& options)
{
    return textEngine().layout(text, options);
}

// Without NSStringDrawingUsesLineFragmentOrigin the text is measured as a single unwrapped line. A
// width of zero or less, or of 1e8 and more, means unlimited; size.height is not read.
CGRect boundingRectWithSize(const NSAttributedString& text, CGSize size, unsigned options)
{
    TextLayoutOptions o;
    o.wrap = (options & NSStringDrawingUsesLineFragmentOrigin) != 0;
    o.width = size.width > 0 && size.width < 1e8 ? size.width : CGFLOAT_MAX;
    if (!o.wrap) o.maxLines = 1;
    const TextLayoutResult r = layoutText(text, o);
    return CGRectMake(0, 0, r.size.width, r.size.height);
}

CGRect boundingRectWithSize(const std::string& text, CGSize size, unsigned options, const NSAttributes& attributes)
{
    return boundingRectWithSize(NSAttributedString(text, attributes), size, options);
}

CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes)
{
    TextLayoutOptions o;
    o.wrap = false;
    return layoutText(NSAttributedString(text, attributes), o).size;
}

CGSize sizeWithFont(const std::string& text, const UIFont& font)
{
    return sizeWithAttributes(text, {{NSFontAttributeName, font}});
}

// Gives one rectangle per line that the range touches, in line order. For a line over units 10 to
// 15 and a range from 12 of length 10, a is 12 and b is 15, so the edges are carets[2] and
// carets[5]. An empty range gives no rectangles.
std::vector<CGRect> rectsForRange(const TextLayoutResult& layout, NSRange range)
{
    std::vector<CGRect> rects;
    const std::size_t end = range.location + range.length;
    for (const auto& line : layout.lines) {
        const std::size_t a = std::max(line.range.location, range.location);
        const std::size_t b = std::min(line.range.location + line.range.length, end);
        if (a >= b) continue;
        const CGFloat x0 = line.carets[a - line.range.location];
        const CGFloat x1 = line.carets[b - line.range.location];
        rects.push_back(CGRectMake(x0, line.rect.origin.y, x1 - x0, line.rect.size.height));
    }
    return rects;
}

std::size_t characterIndexAtPoint(const TextLayoutResult& layout, CGPoint point)
{
    if (layout.lines.empty()) return 0;
    const TextLine* line = &layout.lines.back();
    // Takes the first line whose bottom lies below the point. A point above the text thus falls on
    // the first line, one in the gap between two lines on the lower, and one under the text on the
    // last.
    for (const auto& l : layout.lines)
        if (point.y < l.rect.origin.y + l.rect.size.height) {
            line = &l;
            break;
        }
    std::size_t best = 0;
    CGFloat bestDistance = CGFLOAT_MAX;
    for (std::size_t k = 0; k < line->carets.size(); ++k) {
        const CGFloat d = std::fabs(line->carets[k] - point.x);
        // The strict comparison keeps the earlier caret on a tie: with carets 0, 10 and 20, an x
        // of 15 gives 1. For a surrogate pair, whose units share a caret, this picks its first
        // unit.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return line->range.location + best;
}

}  // namespace nw

// No layout happens yet; each frame or size request lays out its own range again.
std::shared_ptr<CTFramesetter> CTFramesetterCreateWithAttributedString(const NSAttributedString& text)
{
    return std::make_shared<CTFramesetter>(CTFramesetter{text});
}

namespace {

// Lays out part of the framesetter's text, which must not be null. The range is clamped: in a text
// of 10 units, location 8 with length 5 becomes 8 and 2, and a length of zero or less runs to the
// end. Line ranges in the result count from the part's start, so callers add *start to get
// positions in the whole text.
nw::TextLayoutResult layoutRange(const std::shared_ptr<CTFramesetter>& framesetter, CFRange range, CGSize size,
                                 long* start)
{
    const long total = static_cast<long>(framesetter->text.length());
    const long from = std::clamp(range.location, 0L, total);
    const long length = range.length <= 0 ? total - from : std::min(range.length, total - from);
    *start = from;
    nw::TextLayoutOptions o;
    o.width = size.width > 0 && size.width < 1e8 ? size.width : CGFLOAT_MAX;
    o.height = size.height > 0 && size.height < 1e8 ? size.height : CGFLOAT_MAX;
    const NSAttributedString part = framesetter->text.attributedSubstringFromRange(
        {static_cast<std::size_t>(from), static_cast<std::size_t>(length)});
    return nw::layoutText(part, o);
}

}  // namespace

// A null framesetter gives an empty frame, not a null pointer.
std::shared_ptr<CTFrame> CTFramesetterCreateFrame(const std::shared_ptr<CTFramesetter>& framesetter, CFRange range,
                                                  CGRect rect)
{
    auto frame = std::make_shared<CTFrame>();
    if (!framesetter) return frame;
    long start = 0;
    const nw::TextLayoutResult r = layoutRange(framesetter, range, rect.size, &start);
    long visible = 0;
    for (const auto& line : r.lines) {
        CTLine l;
        l.range = {start + static_cast<long>(line.range.location), static_cast<long>(line.range.length)};
        l.bounds = line.rect;
        l.baseline = line.baseline;
        // The sum falls short of the requested length when the height cut lines off; start plus
        // visible is then where a following frame can go on.
        visible += l.range.length;
        frame->lines.push_back(l);
    }
    frame->visibleRange = {start, visible};
    return frame;
}

// Returns the size of the lines that fit and, when fitRange is given, the part of the text they
// cover. With a null framesetter the size is zero and fitRange is not written.
CGSize CTFramesetterSuggestFrameSizeWithConstraints(const std::shared_ptr<CTFramesetter>& framesetter, CFRange range,
                                                    CGSize constraints, CFRange* fitRange)
{
    if (!framesetter) return CGSizeZero;
    long start = 0;
    const nw::TextLayoutResult r = layoutRange(framesetter, range, constraints, &start);
    if (fitRange) {
        long visible = 0;
        for (const auto& line : r.lines) visible += static_cast<long>(line.range.length);
        *fitRange = {start, visible};
    }
    return r.size;
}
