#pragma once
// Text layout and measurement.
//
// Two engines lay text out: the real one (Pango with the system's CJK font) and a fixed metric for
// tests that assert exact numbers: every ASCII character advances half the font size, every other
// character the full size, a line is kFixedLineHeightFactor times the largest font size on it, and
// lines wrap greedily (at word boundaries for Latin text, at any character for CJK text, at any
// character inside a word too long for the line). The app always uses the real engine; a test
// switches with setTextMetric() (the test fixture restores the real one) and a run with the
// environment variable NEARWELL_TEXT_METRIC=fixed.
//
// Both engines report the same things: lines with their UTF-16 ranges (each line keeps its
// trailing blanks and line breaks; a final line break opens no extra line), line boxes, baselines
// and caret positions, and the size of the whole.
//
// Line heights follow the phone's system font in both engines: a line of the system font (every
// font name that is not a font registered from a file) is kSystemLineHeightFactor times its size
// tall with the baseline kSystemAscenderFactor times its size below the line's top, whatever
// font draws the glyphs (the CJK font's own line, 1.448 em, is taller). A registered font keeps
// its own ascent and descent. A line is as tall as the tallest font or picture on it; a paragraph
// style's minimum and maximum line height bound it (the extra room goes above the text), its line
// spacing goes between lines and its paragraph spacing after a line break, and the first line of
// each paragraph starts firstLineHeadIndent in.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"

class CGContext;

inline constexpr CGFloat CGFLOAT_MAX = std::numeric_limits<CGFloat>::max();

enum NSStringDrawingOptions : unsigned {
    NSStringDrawingUsesLineFragmentOrigin = 1 << 0,
    NSStringDrawingUsesFontLeading = 1 << 1,
    NSStringDrawingUsesDeviceMetrics = 1 << 3,
    NSStringDrawingTruncatesLastVisibleLine = 1 << 5,
};

namespace nw {

inline constexpr CGFloat kFixedAsciiAdvance = 0.5;   // times the font size
inline constexpr CGFloat kFixedOtherAdvance = 1.0;   // times the font size
// The phone's system font: its line height and its ascender, times the font size.
inline constexpr CGFloat kSystemLineHeightFactor = 1.193;
inline constexpr CGFloat kSystemAscenderFactor = 0.95;
inline constexpr CGFloat kFixedLineHeightFactor = kSystemLineHeightFactor;
inline constexpr CGFloat kFixedAscenderFactor = kSystemAscenderFactor;

struct FontMetrics {
    CGFloat ascender = 0;   // above the baseline, positive
    CGFloat descender = 0;  // below the baseline, negative
    CGFloat leading = 0;
    CGFloat lineHeight = 0;
    CGFloat capHeight = 0;
    CGFloat xHeight = 0;
};

struct TextLine {
    NSRange range;      // UTF-16 units on this line, trailing blanks and line breaks included
    CGRect rect;        // x where the glyphs start, y the line's top, the used width, the line's height
    CGFloat baseline = 0;
    // x of the caret before each unit of the range, and after the last (range.length + 1 values);
    // the second unit of a surrogate pair shares the first's position.
    std::vector<CGFloat> carets;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    CGSize size;             // widest line's used width; first line's top to last line's bottom
    bool truncated = false;  // lines were left out by maxLines or the height
};

struct TextLayoutOptions {
    CGFloat width = CGFLOAT_MAX;   // wrapping width; CGFLOAT_MAX for none
    CGFloat height = CGFLOAT_MAX;  // lines that do not fit whole are left out (the first always stays)
    // 0: any number. The real engine then lays out only what those lines need of a long text that
    // wraps (a frame's size() knows no more lines than these).
    int maxLines = 0;
    bool wrap = true;              // false lays every paragraph out on one line
    // Used where the text has no paragraph style of its own.
    NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;
    NSTextAlignment alignment = NSTextAlignmentNatural;
    // Used where the text has no font of its own.
    UIFont font = UIFont::systemFontOfSize(12);
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual TextLayoutResult layout(const NSAttributedString& text, const TextLayoutOptions& options) const = 0;
    virtual FontMetrics metrics(const UIFont& font) const = 0;
};

enum class TextMetric { real, fixed };
void setTextMetric(TextMetric metric);
TextMetric textMetric();
const TextEngine& textEngine();
const TextEngine& realTextEngine();
const TextEngine& fixedTextEngine();
// How many UTF-16 units the real engine has handed to Pango since the process began: the work
// that laying out and measuring took.
std::size_t realEngineUnitsLaidOut();

FontMetrics fontMetrics(const UIFont& font);
// The views' measurement seam served by the current engine.
std::shared_ptr<TextMeasurer> engineMeasurer();
TextLayoutResult layoutText(const NSAttributedString& text, const TextLayoutOptions& options);

// `boundingRectWithSize:options:attributes:context:` of a plain or styled text. Without
// NSStringDrawingUsesLineFragmentOrigin the text is measured on one line.
CGRect boundingRectWithSize(const NSAttributedString& text, CGSize size, unsigned options);
CGRect boundingRectWithSize(const std::string& text, CGSize size, unsigned options, const NSAttributes& attributes);
// `sizeWithAttributes:`: the text on one line (line breaks still start lines).
CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes);
CGSize sizeWithFont(const std::string& text, const UIFont& font);

// The rectangles that cover `range`, one per line it touches (selection rects).
std::vector<CGRect> rectsForRange(const TextLayoutResult& layout, NSRange range);
// The UTF-16 index nearest to a point in the layout's coordinates.
std::size_t characterIndexAtPoint(const TextLayoutResult& layout, CGPoint point);

// Draws styled text into `rect` of the context with the real engine, lines placed as layout()
// places them: wrapped to the rect's width, the lines that fit the rect's height (the first always)
// and options.maxLines drawn, and, when lines were left out and the break mode truncates, the last
// one drawn shows as much of its paragraph as fits with the "…" where the mode puts it. Glyphs
// are not clipped to the rect: the caller clips where it needs to.
void drawText(CGContext& context, const NSAttributedString& text, CGRect rect, const TextLayoutOptions& options);

// A text laid out once by the real engine and kept, so that measuring it and drawing it again cost
// nothing more: what layout() and drawText() work out for the same text and options, without the
// carets (layout() gives those). A frame never changes once made; callers keep it for as long as
// the text, its attributes and the options stay the same.
class TextFrame {
public:
    struct Impl;
    explicit TextFrame(std::unique_ptr<Impl> impl);
    ~TextFrame();
    TextFrame(const TextFrame&) = delete;
    TextFrame& operator=(const TextFrame&) = delete;

    const TextLayoutOptions& options() const;
    // The size layout() gives for the text with the frame's options, `maxLines` (0: any) and
    // `height` (CGFLOAT_MAX: any) in place of the frame's own. Of a long text laid out only as far
    // as the frame's own maxLines needed, more lines than those are not counted.
    CGSize size(int maxLines, CGFloat height) const;
    // Whether the text lies on one line no wider than `width`, placed from the left edge: the frame
    // then draws exactly as one laid out `width` wide would.
    bool oneLineWithin(CGFloat width) const;

    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

std::shared_ptr<const TextFrame> makeTextFrame(const NSAttributedString& text, const TextLayoutOptions& options);
// drawText() of the frame's text and options into `rect`; `rect`'s width is the frame's wrapping
// width (or, for a frame of one line, any width that holds it).
void drawTextFrame(CGContext& context, const TextFrame& frame, CGRect rect);

// Fonts from files, registered for the whole process; the result is the family name that
// UIFont::fontWithName then finds, empty when the file holds no usable font.
std::string registerFontFile(const std::string& path);
bool unregisterFontFile(const std::string& path);
// The family behind a font name as the engines use it.
std::string fontFamilyFor(const UIFont& font);

}  // namespace nw

// ---- The Core Text framesetter, over the same layout

struct CFRange {
    long location = 0;
    long length = 0;
    bool operator==(const CFRange&) const = default;
};
inline CFRange CFRangeMake(long location, long length) { return {location, length}; }

struct CTLine {
    CFRange range;
    CGRect bounds;
    CGFloat baseline = 0;
};
struct CTFrame {
    std::vector<CTLine> lines;
    CFRange visibleRange;
};
struct CTFramesetter {
    NSAttributedString text;
};

std::shared_ptr<CTFramesetter> CTFramesetterCreateWithAttributedString(const NSAttributedString& text);
// Lays out `range` (a zero length means to the end) in the rectangle; lines that do not fit are
// left out.
std::shared_ptr<CTFrame> CTFramesetterCreateFrame(const std::shared_ptr<CTFramesetter>& framesetter, CFRange range,
                                                  CGRect rect);
CGSize CTFramesetterSuggestFrameSizeWithConstraints(const std::shared_ptr<CTFramesetter>& framesetter, CFRange range,
                                                    CGSize constraints, CFRange* fitRange);
inline const std::vector<CTLine>& CTFrameGetLines(const std::shared_ptr<CTFrame>& frame) { return frame->lines; }
inline CFRange CTLineGetStringRange(const CTLine& line) { return line.range; }
