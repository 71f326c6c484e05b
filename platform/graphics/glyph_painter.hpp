#pragma once
// Paints a laid-out line's glyphs straight into the bitmap a Cairo context draws into, pixel for
// pixel as Cairo's own glyph drawing would: each glyph's coverage is rendered by Cairo once and
// kept, then blended over the bitmap at the whole device pixel Cairo would place it on, eight
// pixels at a time. This skips the renderer's and Cairo's work per glyph and per run, which is
// most of what drawing a screen of text costs.
//
// Left to Pango and Cairo, whole: a line with a background, underline, strikethrough, raised
// baseline, attachment or a glyph the font lacks, a run where two glyphs cover one pixel, a colour
// glyph; and every line of a context drawing into a group, through a rotated or unevenly scaled
// transform, with another blend mode or a clip that is not made of whole pixels, and every line on
// a processor without the eight-pixel loop.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace nw {

class DirectGlyphPainter {
public:
    // Looks at the context once: its target, transform, blend mode, clip and colour.
    explicit DirectGlyphPainter(cairo_t* cr);
    DirectGlyphPainter(const DirectGlyphPainter&) = delete;
    DirectGlyphPainter& operator=(const DirectGlyphPainter&) = delete;

    // Paints the line from the context's current point (where Pango would start it). False, with
    // nothing painted, when Pango must draw the line.
    bool paintLine(PangoLayoutLine* line);

    struct Box {
        int x0, y0, x1, y1;
    };

private:
    cairo_t* cr_;
    cairo_surface_t* target_ = nullptr;
    std::uint8_t* pixels_ = nullptr;
    int stride_ = 0, width_ = 0;
    double scale_ = 1;
    std::uint32_t sourceColor_ = 0xff000000;
    double source_[4] = {0, 0, 0, 1};
    std::vector<Box> clip_;
    Box reach_{0, 0, 0, 0};  // where a glyph's origin may lie and its coverage still meet the clip
    bool usable_ = false;
};

// Off for a test that draws the same text both ways; `wideLoop` false blends one pixel at a time
// (which otherwise is never done: without the wide loop glyphs are left to Cairo).
void setDirectGlyphPainting(bool enabled, bool wideLoop = true);
// Whether this processor runs the loop that blends eight pixels at a time.
bool wideGlyphLoop();
// How many lines have been painted directly since the process began.
std::size_t directlyPaintedLines();

}  // namespace nw
