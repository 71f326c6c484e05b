// The real text engine: Pango over Cairo with the system's CJK font. Sizes are in points at 72 dpi,
// so one point is one unit of the layout; hinting is off so that measurements scale linearly.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "platform/graphics/context.hpp"
#include "platform/graphics/glyph_painter.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/graphics/text_work.hpp"

namespace nw {
namespace {

// Pango units added without overflow: a sum past what an int holds stays at its end.
int addUnits(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr const char* kSystemFamily = "Noto Sans CJK SC";
// Pango counts widths in ints of 1/1024 point.
constexpr double kWidestPangoLine = std::numeric_limits<int>::max();

// Never destroyed: kept laid-out texts may be released while the process exits.
std::recursive_mutex& pangoMutex()
{
    static auto* m = new std::recursive_mutex;
    return *m;
}

struct RegisteredFont {
    std::string family;
    std::string postScriptName;
};

// Fonts registered from files, by file path.
std::map<std::string, RegisteredFont>& registeredFamilies()
{
    static std::map<std::string, RegisteredFont> families;
    return families;
}

PangoContext* sharedContext()
{
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
        PangoContext* ctx = pango_font_map_create_context(map);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(ctx, fo);
        cairo_font_options_destroy(fo);
        pango_context_set_round_glyph_positions(ctx, FALSE);
        return ctx;
    }();
    return context;
}

PangoFontDescription* describe(const UIFont& font)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, fontFamilyFor(font).c_str());
    pango_font_description_set_weight(d, font.bold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.italic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, std::max(1.0, font.pointSize()) * PANGO_SCALE);
    return d;
}

guint16 channel(CGFloat v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void insert(PangoAttrList* list, PangoAttribute* a, std::size_t startByte, std::size_t endByte)
{
    a->start_index = static_cast<guint>(startByte);
    a->end_index = static_cast<guint>(endByte);
    pango_attr_list_insert(list, a);
}

void insertColor(PangoAttrList* list, const UIColor& c, std::size_t s, std::size_t e, bool foreground)
{
    if (foreground) {
        insert(list, pango_attr_foreground_new(channel(c.red()), channel(c.green()), channel(c.blue())), s, e);
        insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha()))), s, e);
    } else {
        insert(list, pango_attr_background_new(channel(c.red()), channel(c.green()), channel(c.blue())), s, e);
        insert(list, pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.alpha()))), s, e);
    }
}

long numberOf(const NSAttributeValue& v)
{
    if (auto* l = std::get_if<long>(&v)) return *l;
    if (auto* d = std::get_if<double>(&v)) return static_cast<long>(*d);
    return 0;
}

// A Pango layout of the text with the byte offsets of every UTF-16 index.
struct Built {
    Built() = default;
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    PangoLayout* layout = nullptr;
    std::string utf8;
    std::vector<std::size_t> byteOf;  // UTF-16 index -> byte offset, n + 1 values
    // Each line with where Pango places it across (points), found when first drawn.
    struct Placed {
        PangoLayoutLine* line;
        CGFloat x;
    };
    mutable std::vector<Placed> placedLines;
    // Laid out to be measured, not drawn: the attributes that only paint (colours, lines through
    // and under the text) are left out. Pango applies those to each run of each line from the
    // start of their list, which costs the square of the runs of a text of many colours.
    bool measureOnly = false;
    ~Built() { clear(); }
    void clear()
    {
        if (layout) g_object_unref(layout);
        layout = nullptr;
        utf8.clear();
        byteOf.clear();
        placedLines.clear();
    }
    std::size_t unitOfByte(std::size_t byte) const
    {
        auto it = std::lower_bound(byteOf.begin(), byteOf.end(), byte);
        return static_cast<std::size_t>(it - byteOf.begin());
    }
};

std::atomic<std::size_t> unitsLaidOut{0};
std::atomic<std::uint64_t> runsPainted{0};

void build(Built& b, const NSAttributedString& text, const TextLayoutOptions& options, PangoContext* ctx)
{
    const std::u16string& s = text.utf16();
    unitsLaidOut += s.size();
    b.byteOf.assign(s.size() + 1, 0);
    for (std::size_t i = 0; i < s.size();) {
        b.byteOf[i] = b.utf8.size();
        char32_t c = s[i];
        std::size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            units = 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        char buf[4];
        const int len = g_unichar_to_utf8(static_cast<gunichar>(c), buf);
        b.utf8.append(buf, static_cast<std::size_t>(len));
        if (units == 2) b.byteOf[i + 1] = b.utf8.size();
        i += units;
    }
    b.byteOf[s.size()] = b.utf8.size();
    // The second unit of a pair points at the pair's end above; point it at the pair's start.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] >= 0xDC00 && s[i] <= 0xDFFF && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF) b.byteOf[i] = b.byteOf[i - 1];

    b.layout = pango_layout_new(ctx);
    pango_layout_set_text(b.layout, b.utf8.c_str(), static_cast<int>(b.utf8.size()));
    PangoFontDescription* base = describe(options.font);
    pango_layout_set_font_description(b.layout, base);
    pango_font_description_free(base);

    NSLineBreakMode mode = options.lineBreakMode;
    NSTextAlignment align = options.alignment;
    CGFloat indent = 0;
    if (s.size() > 0) {
        auto p = text.attribute(NSParagraphStyleAttributeName, 0);
        if (p)
            if (auto* ps = std::get_if<NSParagraphStyle>(&*p)) {
                mode = ps->lineBreakMode;
                align = ps->alignment;
                indent = ps->firstLineHeadIndent;
            }
    }
    // Lines are placed by lineBoxes(); Pango only breaks them and places them across.
    pango_layout_set_indent(b.layout, static_cast<int>(std::lround(indent * PANGO_SCALE)));
    pango_layout_set_alignment(b.layout, align == NSTextAlignmentCenter  ? PANGO_ALIGN_CENTER
                                         : align == NSTextAlignmentRight ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
    pango_layout_set_justify(b.layout, align == NSTextAlignmentJustified);
    // A width past what Pango's units can count wraps nothing a width could.
    if (options.wrap && options.width != CGFLOAT_MAX && std::floor(options.width * PANGO_SCALE) < kWidestPangoLine) {
        pango_layout_set_width(b.layout, static_cast<int>(std::floor(options.width * PANGO_SCALE)));
        pango_layout_set_wrap(b.layout, mode == NSLineBreakByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(b.layout, -1);
    }

    PangoAttrList* list = pango_attr_list_new();
    text.enumerateAttributesInRange({0, s.size()}, [&](const NSAttributes& attrs, NSRange r, bool*) {
        if (!b.measureOnly) ++runsPainted;
        const std::size_t sb = b.byteOf[r.location], eb = b.byteOf[r.location + r.length];
        for (const auto& [key, value] : attrs) {
            if (b.measureOnly && (key == NSForegroundColorAttributeName || key == NSBackgroundColorAttributeName ||
                                  key == NSStrikethroughStyleAttributeName || key == NSUnderlineStyleAttributeName ||
                                  key == NSStrikethroughColorAttributeName || key == NSUnderlineColorAttributeName))
                continue;
            if (key == NSFontAttributeName) {
                if (auto* f = std::get_if<UIFont>(&value)) {
                    PangoFontDescription* d = describe(*f);
                    insert(list, pango_attr_font_desc_new(d), sb, eb);
                    pango_font_description_free(d);
                }
            } else if (key == NSForegroundColorAttributeName) {
                if (auto* c = std::get_if<UIColor>(&value)) insertColor(list, *c, sb, eb, true);
            } else if (key == NSBackgroundColorAttributeName) {
                if (auto* c = std::get_if<UIColor>(&value)) insertColor(list, *c, sb, eb, false);
            } else if (key == NSStrikethroughStyleAttributeName) {
                if (numberOf(value) != 0) insert(list, pango_attr_strikethrough_new(TRUE), sb, eb);
            } else if (key == NSUnderlineStyleAttributeName) {
                const long u = numberOf(value);
                if (u != 0)
                    insert(list,
                           pango_attr_underline_new(u == NSUnderlineStyleDouble ? PANGO_UNDERLINE_DOUBLE
                                                                                : PANGO_UNDERLINE_SINGLE),
                           sb, eb);
            } else if (key == NSStrikethroughColorAttributeName || key == NSUnderlineColorAttributeName) {
                if (auto* c = std::get_if<UIColor>(&value)) {
                    PangoAttribute* a = key == NSUnderlineColorAttributeName
                                            ? pango_attr_underline_color_new(channel(c->red()), channel(c->green()),
                                                                             channel(c->blue()))
                                            : pango_attr_strikethrough_color_new(channel(c->red()), channel(c->green()),
                                                                                 channel(c->blue()));
                    insert(list, a, sb, eb);
                }
            } else if (key == NSKernAttributeName) {
                const double kern = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                           : static_cast<double>(numberOf(value));
                insert(list, pango_attr_letter_spacing_new(static_cast<int>(std::lround(kern * PANGO_SCALE))), sb, eb);
            } else if (key == NSBaselineOffsetAttributeName) {
                const double rise = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                           : static_cast<double>(numberOf(value));
                insert(list, pango_attr_rise_new(static_cast<int>(std::lround(rise * PANGO_SCALE))), sb, eb);
            } else if (key == NSAttachmentAttributeName) {
                auto* a = std::get_if<std::shared_ptr<NSTextAttachment>>(&value);
                if (!a || !*a) continue;
                const CGSize size = (*a)->attachmentSize();
                const CGFloat by = (*a)->bounds.origin.y;
                PangoRectangle rect{0, static_cast<int>(std::lround(-(by + size.height) * PANGO_SCALE)),
                                    static_cast<int>(std::lround(size.width * PANGO_SCALE)),
                                    static_cast<int>(std::lround(size.height * PANGO_SCALE))};
                // Each attachment character gets its own shape.
                for (std::size_t k = r.location; k < r.location + r.length; ++k) {
                    if (s[k] != NSAttachmentCharacter) continue;
                    auto* holder = new std::shared_ptr<NSTextAttachment>(*a);
                    PangoAttribute* shape = pango_attr_shape_new_with_data(
                        &rect, &rect, holder,
                        [](gconstpointer p) -> gpointer {
                            return new std::shared_ptr<NSTextAttachment>(
                                *static_cast<const std::shared_ptr<NSTextAttachment>*>(p));
                        },
                        [](gpointer p) { delete static_cast<std::shared_ptr<NSTextAttachment>*>(p); });
                    insert(list, shape, b.byteOf[k], b.byteOf[k + 1]);
                }
            }
        }
    });
    pango_layout_set_attributes(b.layout, list);
    pango_attr_list_unref(list);
}

bool isBlankOrBreak(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// The edges of a line's characters, in Pango units from the line's start, as
// pango_layout_line_index_to_x answers them, found in one walk over the line's runs: Pango's own
// answer for each cluster alone, placed where the cluster stands (a character that starts no
// grapheme takes its grapheme's leading edge, and each one the trailing edge of its grapheme's
// last). index_to_x counts the characters from the start of the text and walks the run's glyphs
// on every call, which made a long line's carets quadratic.
class LineEdges {
public:
    // `lineChar`: the character offset, in the layout's text, of the line's first byte.
    LineEdges(PangoLayout* layout, const PangoLayoutLine* line, int lineChar)
        : start_(line->start_index), leading_(static_cast<std::size_t>(line->length), kNone),
          trailing_(static_cast<std::size_t>(line->length), kNone)
    {
        const char* text = pango_layout_get_text(layout);
        const auto length = static_cast<std::size_t>(line->length);
        int count = 0;
        const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
        // The character offset of each byte of the line that starts a character.
        std::vector<int> charAt(length + 1, -1);
        int c = lineChar;
        for (const char* p = text + start_; p < text + start_ + line->length; p = g_utf8_next_char(p))
            charAt[static_cast<std::size_t>(p - text - start_)] = c++;
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            PangoGlyphString* glyphs = run->glyphs;
            PangoItem* item = run->item;
            const bool rightToLeft = item->analysis.level % 2 != 0;
            const char* itemText = text + item->offset;
            // Cluster by cluster, left to right: Pango's own answer within the cluster alone (its
            // glyphs, its characters, its graphemes), placed where the cluster stands.
            int left = width_;
            for (int i = 0; i < glyphs->num_glyphs;) {
                int j = i, clusterWidth = 0;
                while (j < glyphs->num_glyphs && glyphs->log_clusters[j] == glyphs->log_clusters[i])
                    clusterWidth = addUnits(clusterWidth, glyphs->glyphs[j++].geometry.width);
                const int from = glyphs->log_clusters[i];
                int to = item->length;
                if (!rightToLeft && j < glyphs->num_glyphs) to = glyphs->log_clusters[j];
                if (rightToLeft && i > 0) to = glyphs->log_clusters[i - 1];
                zeros_.assign(static_cast<std::size_t>(j - i), 0);
                PangoGlyphString cluster{};
                cluster.num_glyphs = j - i;
                cluster.glyphs = glyphs->glyphs + i;
                cluster.log_clusters = zeros_.data();
                const auto first = static_cast<std::size_t>(item->offset + from - start_);
                const int firstChar = first < charAt.size() ? charAt[first] : -1;
                PangoLogAttr* clusterAttrs =
                    firstChar >= 0 && firstChar < count ? const_cast<PangoLogAttr*>(attrs + firstChar) : nullptr;
                for (const char* p = itemText + from; p < itemText + to; p = g_utf8_next_char(p)) {
                    const auto at = static_cast<std::size_t>(p - text - start_);
                    if (at >= length) continue;
                    const int index = static_cast<int>(p - itemText - from);
                    int lead = 0, trail = 0;
                    pango_glyph_string_index_to_x_full(&cluster, itemText + from, to - from, &item->analysis,
                                                       clusterAttrs, index, FALSE, &lead);
                    pango_glyph_string_index_to_x_full(&cluster, itemText + from, to - from, &item->analysis,
                                                       clusterAttrs, index, TRUE, &trail);
                    // A caret lies within its cluster. Positions are Pango units and saturate: a
                    // glyph can be nearly as wide as an int holds (a tab in a layout of unbounded
                    // width).
                    leading_[at] = addUnits(left, std::clamp(lead, 0, clusterWidth));
                    trailing_[at] = addUnits(left, std::clamp(trail, 0, clusterWidth));
                }
                left = addUnits(left, clusterWidth);
                i = j;
            }
            width_ += pango_glyph_string_get_width(glyphs);
        }
        // Characters outside every run answer the line's end; a character that starts no grapheme
        // takes its grapheme's leading edge, and each one the trailing edge of its grapheme's last.
        auto cursorAt = [&](int c) { return c >= count || attrs[c].is_cursor_position; };
        std::vector<std::pair<std::size_t, int>> chars;  // byte from the line's start, character
        for (std::size_t at = 0; at < length; ++at)
            if (charAt[at] >= 0) chars.emplace_back(at, charAt[at]);
        for (std::size_t k = 0; k < chars.size(); ++k) {
            const std::size_t at = chars[k].first;
            if (leading_[at] == kNone) leading_[at] = trailing_[at] = width_;
            if (k > 0 && !cursorAt(chars[k].second)) leading_[at] = leading_[chars[k - 1].first];
        }
        for (std::size_t k = chars.size(); k-- > 1;)
            if (!cursorAt(chars[k].second)) trailing_[chars[k - 1].first] = trailing_[chars[k].first];
    }

    // The edge of the character starting at byte `index` of the layout's text; the line's end for
    // an index past the line's characters.
    int x(std::size_t index, bool trailing) const
    {
        if (index < static_cast<std::size_t>(start_) || index - start_ >= leading_.size()) return width_;
        const int edge = (trailing ? trailing_ : leading_)[index - start_];
        return edge == kNone ? width_ : edge;
    }

private:
    static constexpr int kNone = std::numeric_limits<int>::min();
    int start_ = 0;
    std::vector<int> leading_, trailing_;  // by byte from the line's start; kNone inside a character
    std::vector<int> zeros_;               // a cluster's glyphs' places in its text
    int width_ = 0;
};

bool isLineBreakUnit(char16_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// Above and below the baseline, positive.
struct VerticalMetrics {
    CGFloat ascent = 0;
    CGFloat descent = 0;
};

// The system font's lines are the phone's; a registered font keeps its own.
VerticalMetrics verticalMetricsOf(const UIFont& font)
{
    const CGFloat size = std::max(1.0, font.pointSize());
    const std::string family = fontFamilyFor(font);
    if (family == kSystemFamily)
        return {kSystemAscenderFactor * size, (kSystemLineHeightFactor - kSystemAscenderFactor) * size};
    static std::map<std::tuple<std::string, CGFloat, bool, bool>, VerticalMetrics> cache;
    const auto key = std::make_tuple(family, size, font.bold(), font.italic());
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    PangoFontDescription* d = describe(font);
    PangoFontMetrics* pm = pango_context_get_metrics(sharedContext(), d, nullptr);
    const VerticalMetrics m{pango_font_metrics_get_ascent(pm) / double(PANGO_SCALE),
                            pango_font_metrics_get_descent(pm) / double(PANGO_SCALE)};
    pango_font_metrics_unref(pm);
    pango_font_description_free(d);
    cache[key] = m;
    return m;
}

// The runs of a text with where each starts, listed once so that each line finds its own runs by
// a binary search instead of walking the text's runs from its start.
class RunTable {
public:
    explicit RunTable(const NSAttributedString& text)
    {
        text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange r, bool*) {
            starts_.push_back(r.location);
            ends_.push_back(r.location + r.length);
            attributes_.push_back(&attributes);
        });
    }
    // The run holding unit `index` (of a text that is not empty; the last one past its end).
    std::size_t runAt(std::size_t index) const
    {
        auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
        return after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin()) - 1;
    }
    std::size_t size() const { return starts_.size(); }
    std::size_t end(std::size_t run) const { return ends_[run]; }
    const NSAttributes& attributes(std::size_t run) const { return *attributes_[run]; }
    template <class T> const T* value(std::size_t run, const std::string& name) const
    {
        const NSAttributes& attributes = *attributes_[run];
        auto it = attributes.find(name);
        return it == attributes.end() ? nullptr : std::get_if<T>(&it->second);
    }

private:
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> ends_;
    std::vector<const NSAttributes*> attributes_;
};

// What the units [from, to) need above and below the baseline: their fonts, or their pictures.
VerticalMetrics metricsOfUnits(const std::u16string& s, const RunTable& runs, std::size_t from, std::size_t to,
                               const UIFont& fallback)
{
    VerticalMetrics m;
    auto take = [&m](VerticalMetrics o) {
        m.ascent = std::max(m.ascent, o.ascent);
        m.descent = std::max(m.descent, o.descent);
    };
    to = std::min(to, s.size());
    if (from >= to || runs.size() == 0) return m;
    for (std::size_t run = runs.runAt(from), i = from; i < to && run < runs.size(); ++run) {
        const std::size_t end = std::min(to, runs.end(run));
        bool pictures = false;
        if (auto* attachment = runs.value<std::shared_ptr<NSTextAttachment>>(run, NSAttachmentAttributeName);
            attachment && *attachment) {
            const CGSize size = (*attachment)->attachmentSize();
            const CGFloat y = (*attachment)->bounds.origin.y;
            for (std::size_t k = i; k < end; ++k)
                if (s[k] == NSAttachmentCharacter) {
                    take({y + size.height, std::max(0.0, -y)});
                    pictures = true;
                }
        }
        bool glyphs = !pictures;
        for (std::size_t k = i; k < end && !glyphs; ++k) glyphs = s[k] != NSAttachmentCharacter;
        if (glyphs) {
            const UIFont* font = runs.value<UIFont>(run, NSFontAttributeName);
            take(verticalMetricsOf(font ? *font : fallback));
        }
        i = end;
    }
    return m;
}

// Where Pango's lines go down the page (see text_layout.hpp): one box per line, the empty line
// after a final line break left out.
struct LineBox {
    std::size_t start = 0;  // the UTF-16 unit the line starts at
    CGFloat top = 0;
    CGFloat height = 0;
    CGFloat baseline = 0;
};

std::vector<LineBox> lineBoxes(const Built& b, const NSAttributedString& text, const UIFont& fallback)
{
    const std::u16string& s = text.utf16();
    std::vector<LineBox> boxes;
    std::vector<NSParagraphStyle> styles;
    if (s.empty()) return boxes;
    const RunTable runs(text);
    for (GSList* l = pango_layout_get_lines_readonly(b.layout); l; l = l->next) {
        const auto* pl = static_cast<const PangoLayoutLine*>(l->data);
        const std::size_t start = b.unitOfByte(static_cast<std::size_t>(pl->start_index));
        if (start >= s.size() && !boxes.empty()) break;
        const std::size_t end = b.unitOfByte(static_cast<std::size_t>(pl->start_index + pl->length));
        const std::size_t at = std::min(start, s.size() - 1);
        VerticalMetrics m = metricsOfUnits(s, runs, at, std::max(end, at + 1), fallback);
        NSParagraphStyle style;
        if (auto* ps = runs.value<NSParagraphStyle>(runs.runAt(at), NSParagraphStyleAttributeName)) style = *ps;
        LineBox box;
        box.start = start;
        box.height = m.ascent + m.descent;
        CGFloat bounded = std::max(box.height, style.minimumLineHeight);
        if (style.maximumLineHeight > 0) bounded = std::min(bounded, style.maximumLineHeight);
        box.baseline = m.ascent + (bounded - box.height);
        box.height = bounded;
        boxes.push_back(box);
        styles.push_back(style);
    }
    CGFloat y = 0;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        boxes[k].top = y;
        boxes[k].baseline += y;
        y += boxes[k].height;
        if (k + 1 < boxes.size()) {
            y += styles[k].lineSpacing;
            const std::size_t next = boxes[k + 1].start;
            if (next > 0 && next <= s.size() && isLineBreakUnit(s[next - 1])) y += styles[k].paragraphSpacing;
        }
    }
    return boxes;
}

// Texts up to this many UTF-16 units are always laid out whole.
constexpr std::size_t kWholeTextUnits = 1024;

// Lays `text` out as build() does, but when only the first options.maxLines lines of a text
// wrapped to a width are wanted, or only the lines within options.height, lays out only a head of
// it: one that holds those lines and two more (the last perhaps cut short). Pango breaks a line by
// the text up to its end and a few characters past it, so the lines before the last two are the
// whole text's lines, and the line after those wanted starts where it would. Heads grow by
// doubling, so the work is what the wanted lines hold, whatever the text's length. Returns how
// many units were laid out.
std::size_t buildLines(Built& b, const NSAttributedString& text, const TextLayoutOptions& options)
{
    const std::u16string& s = text.utf16();
    const bool wraps = options.wrap && options.width != CGFLOAT_MAX;
    const bool byLines = options.maxLines > 0, byHeight = options.height != CGFLOAT_MAX;
    const auto wanted = static_cast<int>(std::min<long>(options.maxLines, std::numeric_limits<int>::max() - 2)) + 2;
    for (std::size_t head = kWholeTextUnits; wraps && (byLines || byHeight) && head < s.size(); head *= 2) {
        // A surrogate pair stays whole.
        const std::size_t end = s[head - 1] >= 0xD800 && s[head - 1] <= 0xDBFF ? head + 1 : head;
        b.clear();
        const NSAttributedString part = text.attributedSubstringFromRange({0, end});
        build(b, part, options, sharedContext());
        const int lines = pango_layout_get_line_count(b.layout);
        if (byLines && lines >= wanted) return end;
        if (byHeight && lines >= 3) {
            // The last of the whole text's lines already ends below the height: no line after it
            // shows.
            const auto boxes = lineBoxes(b, part, options.font);
            if (boxes.size() >= 3) {
                const LineBox& last = boxes[boxes.size() - 3];
                if (last.top + last.height > options.height + 1e-9) return end;
            }
        }
    }
    b.clear();
    build(b, text, options, sharedContext());
    return s.size();
}

class PangoEngine final : public TextEngine {
public:
    FontMetrics metrics(const UIFont& font) const override
    {
        std::lock_guard lock(pangoMutex());
        const auto key = std::make_tuple(fontFamilyFor(font), font.pointSize(), font.bold(), font.italic());
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        FontMetrics m;
        const VerticalMetrics v = verticalMetricsOf(font);
        m.ascender = v.ascent;
        m.descender = -v.descent;
        m.lineHeight = v.ascent + v.descent;
        m.capHeight = m.ascender * 0.7;
        m.xHeight = m.ascender * 0.5;
        cache_[key] = m;
        return m;
    }

    TextLayoutResult layout(const NSAttributedString& text, const TextLayoutOptions& options) const override
    {
        std::lock_guard lock(pangoMutex());
        TextLayoutResult out;
        const std::u16string& s = text.utf16();
        if (s.empty()) return out;
        Built b;
        b.measureOnly = true;
        const std::size_t laidOut = buildLines(b, text, options);

        for (const LineBox& box : lineBoxes(b, text, options.font)) {
            TextLine line;
            line.range.location = box.start;
            line.rect.origin.y = box.top;
            line.rect.size.height = box.height;
            line.baseline = box.baseline;
            out.lines.push_back(std::move(line));
        }

        // Ranges run up to the next line's start, so each keeps its trailing blanks and breaks.
        for (std::size_t k = 0; k < out.lines.size(); ++k) {
            const std::size_t end = k + 1 < out.lines.size() ? out.lines[k + 1].range.location : laidOut;
            out.lines[k].range.length = end - out.lines[k].range.location;
        }
        // Carets and used width, walking the lines once.
        PangoLayoutIter* li = pango_layout_get_iter(b.layout);
        int lineChar = 0, lineByte = 0;
        for (std::size_t k = 0; k < out.lines.size(); ++k) {
            if (k > 0 && !pango_layout_iter_next_line(li)) break;
            PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(li);
            lineChar += static_cast<int>(g_utf8_strlen(b.utf8.c_str() + lineByte, pl->start_index - lineByte));
            lineByte = pl->start_index;
            const LineEdges edges(b.layout, pl, lineChar);
            TextLine& line = out.lines[k];
            PangoRectangle logical;
            pango_layout_line_get_extents(pl, nullptr, &logical);
            // Offset of this line within the layout (alignment).
            PangoRectangle placed;
            pango_layout_iter_get_line_extents(li, nullptr, &placed);
            const int lineX = placed.x - logical.x;
            CGFloat used = 0, minX = CGFLOAT_MAX;
            line.carets.resize(line.range.length + 1);
            for (std::size_t u = 0; u <= line.range.length; ++u) {
                const std::size_t idx = line.range.location + u;
                // After the last visible glyph: the trailing edge of the line's content.
                const int x = edges.x(idx >= s.size() ? b.utf8.size() : b.byteOf[idx], false);
                line.carets[u] = (x + lineX) / double(PANGO_SCALE);
            }
            // Blanks at the end of a line take no room; blanks at the start of a left-to-right line
            // do, as typed indents.
            const bool leftToRight = pl->resolved_dir == PANGO_DIRECTION_LTR;
            bool anyVisible = false;
            for (std::size_t u = 0; u < line.range.length; ++u) {
                const std::size_t idx = line.range.location + u;
                const bool blank = isBlankOrBreak(s[idx]);
                const bool leadingBlank = blank && leftToRight && !anyVisible && !isLineBreakUnit(s[idx]);
                if (blank && !leadingBlank) continue;
                const int leading = edges.x(b.byteOf[idx], false), trailing = edges.x(b.byteOf[idx], true);
                minX = std::min(minX, std::min(leading, trailing) / double(PANGO_SCALE));
                if (blank) continue;
                anyVisible = true;
                used = std::max(used, std::max(leading, trailing) / double(PANGO_SCALE));
            }
            if (!anyVisible) used = 0, minX = 0;
            if (minX == CGFLOAT_MAX) minX = 0;
            line.rect.origin.x = (minX + lineX / double(PANGO_SCALE));
            line.rect.size.width = std::max(0.0, used - minX);
            out.size.width = std::max(out.size.width, line.rect.size.width);
        }
        pango_layout_iter_free(li);

        // Lines past maxLines or the height.
        std::size_t keep = out.lines.size();
        if (options.maxLines > 0) keep = std::min(keep, static_cast<std::size_t>(options.maxLines));
        if (options.height != CGFLOAT_MAX)
            while (keep > 1 && out.lines[keep - 1].rect.origin.y + out.lines[keep - 1].rect.size.height >
                                   options.height + 1e-9)
                --keep;
        if (keep < out.lines.size()) {
            out.truncated = true;
            out.lines.resize(keep);
            out.size.width = 0;
            for (const auto& line : out.lines) out.size.width = std::max(out.size.width, line.rect.size.width);
        }
        if (!out.lines.empty())
            out.size.height = out.lines.back().rect.origin.y + out.lines.back().rect.size.height;
        return out;
    }

private:
    mutable std::map<std::tuple<std::string, CGFloat, bool, bool>, FontMetrics> cache_;
};

void renderShape(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer)
{
    if (doPath || !attr->data) return;
    const auto& attachment = *static_cast<const std::shared_ptr<NSTextAttachment>*>(attr->data);
    if (!attachment || !attachment->image) return;
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    const CGRect rect = CGRectMake(x + attr->logical_rect.x / double(PANGO_SCALE), y + attr->logical_rect.y / double(PANGO_SCALE),
                                   attr->logical_rect.width / double(PANGO_SCALE),
                                   attr->logical_rect.height / double(PANGO_SCALE));
    CGContext::drawImageOnCairo(cr, *attachment->image, rect);
}

}  // namespace

std::size_t realEngineUnitsLaidOut() { return unitsLaidOut; }

std::uint64_t textRunsLaidOutToDraw() { return runsPainted; }

const TextEngine& realTextEngine()
{
    static const PangoEngine engine;
    return engine;
}

std::string fontFamilyFor(const UIFont& font)
{
    std::lock_guard lock(pangoMutex());
    const std::string& name = font.fontName();
    for (const auto& [path, font] : registeredFamilies())
        if (font.family == name || font.postScriptName == name) return font.family;
    return kSystemFamily;
}

namespace {

// Shows line `index` of a layout with its baseline at `baseline` (x as Pango places it across),
// painted straight into the bitmap where the painter can.
void showLine(cairo_t* cr, DirectGlyphPainter& painter, const Built& b, std::size_t index, CGFloat x, CGFloat baseline)
{
    if (b.placedLines.empty()) {
        PangoLayoutIter* it = pango_layout_get_iter(b.layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            b.placedLines.push_back({pango_layout_iter_get_line_readonly(it), logical.x / double(PANGO_SCALE)});
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }
    if (index >= b.placedLines.size()) return;
    const Built::Placed& placed = b.placedLines[index];
    cairo_move_to(cr, x + placed.x, baseline);
    if (!painter.paintLine(placed.line)) pango_cairo_show_layout_line(cr, placed.line);
}

// The last line shown of a text that was cut: the rest of its paragraph on one line, truncated by
// the mode; when the paragraph fits whole, a "…" after it still tells that text was left out.
// `laidOut`: the units the frame laid out, at least two whole lines past `start` when fewer than
// the text's; of a paragraph that goes on past them only the ends that can show are laid out.
std::unique_ptr<Built> truncatedLine(const NSAttributedString& text, std::size_t start, std::size_t laidOut,
                                     const TextLayoutOptions& options, NSLineBreakMode mode)
{
    const std::u16string& s = text.utf16();
    const PangoEllipsizeMode ellipsize = mode == NSLineBreakByTruncatingHead     ? PANGO_ELLIPSIZE_START
                                         : mode == NSLineBreakByTruncatingMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                 : PANGO_ELLIPSIZE_END;
    // Cut at the end, the line shows the paragraph's start: two lines of it overflow already.
    const std::size_t limit = ellipsize == PANGO_ELLIPSIZE_END ? std::max(laidOut, start) : s.size();
    std::size_t end = start;
    while (end < limit && !isLineBreakUnit(s[end])) ++end;
    const bool paragraphStart = start == 0 || isLineBreakUnit(s[start - 1]);
    auto lineOf = [&](const NSAttributedString& part) {
        auto b = std::make_unique<Built>();
        build(*b, part, options, sharedContext());
        pango_layout_set_ellipsize(b->layout, ellipsize);
        if (!paragraphStart) pango_layout_set_indent(b->layout, 0);
        return b;
    };
    if (end > laidOut && laidOut > start) {
        const std::size_t shown = laidOut - start;
        if (ellipsize == PANGO_ELLIPSIZE_MIDDLE) {
            // The head the frame laid out and as much of the paragraph's end.
            NSMutableAttributedString part(text.attributedSubstringFromRange({start, shown}));
            const std::size_t from = std::max(laidOut, end - shown);
            part.appendAttributedString(text.attributedSubstringFromRange({from, end - from}));
            return lineOf(part);
        }
        // Cut at the start: the shortest end of the paragraph that still overflows shows the same.
        for (std::size_t k = shown; k < end - start; k *= 2)
            if (auto b = lineOf(text.attributedSubstringFromRange({end - k, k})); pango_layout_is_ellipsized(b->layout))
                return b;
    }
    NSMutableAttributedString part(text.attributedSubstringFromRange({start, end - start}));
    for (int attempt = 0;; ++attempt) {
        auto b = lineOf(part);
        if (attempt == 0 && !pango_layout_is_ellipsized(b->layout)) {
            // Take the last unit's look for the mark (the text's start when nothing is left).
            const std::size_t from = std::min(end, s.size() - 1);
            NSAttributes look = text.attributesAtIndex(end > start ? end - 1 : from);
            look.erase(NSAttachmentAttributeName);
            part.appendAttributedString(NSAttributedString("\u2026", look));
            continue;
        }
        return b;
    }
}

// How wide layout() finds a line: from the leftmost to the rightmost edge of its units that are
// not blanks or line breaks.
CGFloat usedWidth(const Built& b, const std::u16string& s, PangoLayoutLine* pl, int lineChar, std::size_t from,
                  std::size_t to)
{
    std::size_t first = to, last = to;
    for (std::size_t u = from; u < to; ++u)
        if (!isBlankOrBreak(s[u])) {
            if (first == to) first = u;
            last = u;
        }
    if (first == to) return 0;
    bool leftToRight = true;
    for (GSList* r = pl->runs; r && leftToRight; r = r->next)
        leftToRight = static_cast<PangoGlyphItem*>(r->data)->item->analysis.level % 2 == 0;
    const LineEdges edges(b.layout, pl, lineChar);
    auto edge = [&](std::size_t u, bool trailing) { return edges.x(b.byteOf[u], trailing) / double(PANGO_SCALE); };
    if (leftToRight) {
        // Blanks before the first visible character take room, as typed indents.
        std::size_t start = from;
        while (start < first && isLineBreakUnit(s[start])) ++start;
        return std::max(0.0, std::max(edge(last, true), edge(last, false)) - std::min(edge(start, false), edge(start, true)));
    }
    CGFloat used = 0, minX = CGFLOAT_MAX;
    for (std::size_t u = first; u <= last; ++u) {
        if (isBlankOrBreak(s[u])) continue;
        const CGFloat leading = edge(u, false), trailing = edge(u, true);
        used = std::max(used, std::max(leading, trailing));
        minX = std::min(minX, std::min(leading, trailing));
    }
    return std::max(0.0, used - minX);
}

}  // namespace

struct TextFrame::Impl {
    NSAttributedString text;
    TextLayoutOptions options;
    NSLineBreakMode mode = NSLineBreakByWordWrapping;
    Built built;
    std::size_t laidOut = 0;      // units of the text laid out: all of them, or a head (buildLines)
    std::vector<LineBox> boxes;
    std::vector<CGFloat> widths;  // each line's used width
    bool leftPlaced = false;      // left to right from the left edge
    int lineExtent = 0;           // the first line's logical width and indent, in Pango units
    // The last line shown when text was cut, made when first drawn.
    mutable std::unique_ptr<Built> cut;
    mutable std::size_t cutStart = 0;
};

TextFrame::TextFrame(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextFrame::~TextFrame()
{
    std::lock_guard lock(pangoMutex());
    impl_.reset();
}

const TextLayoutOptions& TextFrame::options() const { return impl_->options; }

CGSize TextFrame::size(int maxLines, CGFloat height) const
{
    const auto& boxes = impl_->boxes;
    std::size_t keep = boxes.size();
    // Of a text laid out only in part, the frame's own lines are all it knows.
    if (impl_->laidOut < impl_->text.length()) {
        const TextLayoutOptions& options = impl_->options;
        if (options.maxLines > 0 && (maxLines <= 0 || maxLines > options.maxLines)) maxLines = options.maxLines;
        height = std::min(height, options.height);
    }
    if (maxLines > 0) keep = std::min(keep, static_cast<std::size_t>(maxLines));
    if (height != CGFLOAT_MAX)
        while (keep > 1 && boxes[keep - 1].top + boxes[keep - 1].height > height + 1e-9) --keep;
    CGSize size;
    for (std::size_t k = 0; k < keep; ++k) size.width = std::max(size.width, impl_->widths[k]);
    if (keep > 0) size.height = boxes[keep - 1].top + boxes[keep - 1].height;
    return size;
}

bool TextFrame::oneLineWithin(CGFloat width) const
{
    if (impl_->boxes.size() != 1 || !impl_->leftPlaced) return false;
    if (width == CGFLOAT_MAX) return true;
    return width > 0 && impl_->lineExtent <= std::floor(width * PANGO_SCALE);
}

std::shared_ptr<const TextFrame> makeTextFrame(const NSAttributedString& text, const TextLayoutOptions& options)
{
    std::lock_guard lock(pangoMutex());
    auto f = std::make_unique<TextFrame::Impl>();
    f->text = text;
    f->options = options;
    f->mode = options.lineBreakMode;
    const std::u16string& s = text.utf16();
    if (s.empty()) return std::make_shared<TextFrame>(std::move(f));
    NSTextAlignment align = options.alignment;
    if (auto p = text.attribute(NSParagraphStyleAttributeName, 0))
        if (auto* ps = std::get_if<NSParagraphStyle>(&*p)) {
            f->mode = ps->lineBreakMode;
            align = ps->alignment;
        }
    f->laidOut = buildLines(f->built, text, options);
    f->boxes = lineBoxes(f->built, text, options.font);
    GSList* l = pango_layout_get_lines_readonly(f->built.layout);
    int lineChar = 0, lineByte = 0;
    for (std::size_t k = 0; k < f->boxes.size() && l; ++k, l = l->next) {
        auto* pl = static_cast<PangoLayoutLine*>(l->data);
        lineChar += static_cast<int>(g_utf8_strlen(f->built.utf8.c_str() + lineByte, pl->start_index - lineByte));
        lineByte = pl->start_index;
        const std::size_t end = k + 1 < f->boxes.size() ? f->boxes[k + 1].start : f->laidOut;
        f->widths.push_back(usedWidth(f->built, s, pl, lineChar, f->boxes[k].start, end));
        if (k == 0) {
            PangoRectangle logical;
            pango_layout_line_get_extents(pl, nullptr, &logical);
            f->lineExtent = logical.x + logical.width + std::max(0, pango_layout_get_indent(f->built.layout));
            f->leftPlaced = pl->resolved_dir == PANGO_DIRECTION_LTR && logical.x == 0 &&
                            (align == NSTextAlignmentLeft || align == NSTextAlignmentNatural ||
                             align == NSTextAlignmentJustified);
        }
    }
    f->widths.resize(f->boxes.size(), 0);
    return std::make_shared<TextFrame>(std::move(f));
}

void drawTextFrame(CGContext& context, const TextFrame& frame, CGRect rect)
{
    std::lock_guard lock(pangoMutex());
    const TextFrame::Impl& f = frame.impl();
    if (f.boxes.empty()) return;
    cairo_t* cr = context.cairo();
    pango_cairo_context_set_shape_renderer(sharedContext(), renderShape, nullptr, nullptr);
    std::size_t shown = f.boxes.size();
    if (f.options.maxLines > 0) shown = std::min(shown, static_cast<std::size_t>(f.options.maxLines));
    if (rect.size.height > 0 && rect.size.height < 1e8)
        while (shown > 1 && f.boxes[shown - 1].top + f.boxes[shown - 1].height > rect.size.height + 1e-9) --shown;
    // Of a text laid out only in part, the lines within the frame's own height are all it knows.
    if (f.laidOut < f.text.length() && f.options.height != CGFLOAT_MAX)
        while (shown > 1 && f.boxes[shown - 1].top + f.boxes[shown - 1].height > f.options.height + 1e-9) --shown;
    const bool truncates = f.mode == NSLineBreakByTruncatingTail || f.mode == NSLineBreakByTruncatingHead ||
                           f.mode == NSLineBreakByTruncatingMiddle;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    DirectGlyphPainter painter(cr);
    for (std::size_t k = 0; k < shown; ++k) {
        const CGFloat baseline = rect.origin.y + f.boxes[k].baseline;
        if (k + 1 == shown && shown < f.boxes.size() && truncates) {
            if (!f.cut || f.cutStart != f.boxes[k].start) {
                f.cut = truncatedLine(f.text, f.boxes[k].start, f.laidOut, f.options, f.mode);
                f.cutStart = f.boxes[k].start;
            }
            showLine(cr, painter, *f.cut, 0, rect.origin.x, baseline);
        } else {
            showLine(cr, painter, f.built, k, rect.origin.x, baseline);
        }
    }
    pango_cairo_context_set_shape_renderer(sharedContext(), nullptr, nullptr, nullptr);
    cairo_restore(cr);
}

void drawText(CGContext& context, const NSAttributedString& text, CGRect rect, const TextLayoutOptions& options)
{
    if (text.length() == 0) return;
    TextLayoutOptions o = options;
    o.width = rect.size.width > 0 ? rect.size.width : CGFLOAT_MAX;
    drawTextFrame(context, *makeTextFrame(text, o), rect);
}

// Drops the measures of texts taken before a font came (text_layout.cpp).
void forgetMeasuredTexts();

std::string registerFontFile(const std::string& path)
{
    std::lock_guard lock(pangoMutex());
    if (auto it = registeredFamilies().find(path); it != registeredFamilies().end()) return it->second.family;
    FcConfig* config = FcConfigGetCurrent();
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) return {};
    // Reads the family from the file itself.
    RegisteredFont font;
    int count = 0;
    if (FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name)
            font.family = reinterpret_cast<const char*>(name);
        if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch && name)
            font.postScriptName = reinterpret_cast<const char*>(name);
        FcPatternDestroy(pattern);
    }
    if (font.family.empty()) return {};
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_context_get_font_map(sharedContext())));
    registeredFamilies()[path] = font;
    forgetMeasuredTexts();
    return font.family;
}

bool unregisterFontFile(const std::string& path)
{
    std::lock_guard lock(pangoMutex());
    // Fontconfig cannot drop one application font; the family stops being offered by name.
    if (registeredFamilies().erase(path) == 0) return false;
    forgetMeasuredTexts();
    return true;
}

}  // namespace nw
