// Glyphs blended straight into an image surface, matching Cairo's image backend: a glyph is placed
// at its device position rounded to a whole pixel (floor(x + 0.5)), its coverage is the mask Cairo
// renders for it, and each pixel is the solid colour IN the coverage OVER the pixel, with the
// rounding of Cairo's pixel library (x * y / 255 as ((t + (t >> 8)) >> 8), t = x * y + 0x80, and a
// saturating sum).
#include "platform/graphics/glyph_painter.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#define NW_WIDE_GLYPH_LOOP 1
#endif

namespace nw {
namespace {

bool directPainting = true;
bool wideLoopAllowed = true;
std::size_t paintedLines = 0;

// ---- blending

inline std::uint32_t mulUn8(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

inline std::uint32_t blendPixel(std::uint32_t d, std::uint32_t m, std::uint32_t color)
{
    if (m == 0) return d;
    if (m == 0xff && (color >> 24) == 0xff) return color;
    const std::uint32_t keep = 255 - mulUn8(color >> 24, m);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = mulUn8((color >> shift) & 0xff, m) + mulUn8((d >> shift) & 0xff, keep);
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

void blendRowsNarrow(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* mask, std::ptrdiff_t maskStride,
                     int width, int height, std::uint32_t color)
{
    for (int y = 0; y < height; ++y, dst += dstStride, mask += maskStride)
        for (int x = 0; x < width; ++x) dst[x] = blendPixel(dst[x], mask[x], color);
}

#ifdef NW_WIDE_GLYPH_LOOP
// Four pixels' channels as 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i mulUn8x16(__m256i a, __m256i b)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

// The colour IN four pixels' coverage (spread over their channels) OVER their pixels. An opaque
// colour keeps 255 - coverage of each pixel, and black adds nothing but its alpha: the same sums
// with fewer steps.
enum class WideColor { any, opaque, black };

template <WideColor kind>
__attribute__((target("avx2"))) inline __m256i overX4(__m256i color16, __m256i coverage, __m256i dest)
{
    const __m256i full = _mm256_set1_epi16(0xff);
    if constexpr (kind == WideColor::any) {
        const __m256i source = mulUn8x16(color16, coverage);
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xff), 0xff);
        return _mm256_adds_epu8(source, mulUn8x16(dest, _mm256_sub_epi16(full, alpha)));
    } else if constexpr (kind == WideColor::opaque) {
        return _mm256_adds_epu8(mulUn8x16(color16, coverage), mulUn8x16(dest, _mm256_sub_epi16(full, coverage)));
    } else {
        const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0x00ff000000000000ull));
        return _mm256_adds_epu8(_mm256_and_si256(coverage, alphaLanes), mulUn8x16(dest, _mm256_sub_epi16(full, coverage)));
    }
}

// `slack`: how many pixels past `width` may be blended too, their coverage being zero.
template <WideColor kind>
__attribute__((target("avx2"))) void blendRowsWide(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* mask,
                                                   std::ptrdiff_t maskStride, int width, int height, std::uint32_t color,
                                                   int slack)
{
    const int wide = std::min((width + 7) / 8 * 8, width + slack);
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(color));
    const __m256i color16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(color)));
    const __m128i spreadLow = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m128i spreadHigh = _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    for (int y = 0; y < height; ++y, dst += dstStride, mask += maskStride) {
        int x = 0;
        for (; x + 8 <= wide; x += 8) {
            std::uint64_t bits;
            std::memcpy(&bits, mask + x, sizeof bits);
            if (bits == 0) continue;
            auto* out = reinterpret_cast<__m256i*>(dst + x);
            if (kind != WideColor::any && bits == ~std::uint64_t{0}) {
                _mm256_storeu_si256(out, solid);
                continue;
            }
            const __m128i m = _mm_cvtsi64_si128(static_cast<long long>(bits));
            const __m256i m0 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(m, spreadLow));
            const __m256i m1 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(m, spreadHigh));
            const __m256i d0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x)));
            const __m256i d1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x + 4)));
            const __m256i r0 = overX4<kind>(color16, m0, d0);
            const __m256i r1 = overX4<kind>(color16, m1, d1);
            // packus works per 128-bit half: pixels 0 1 4 5 | 2 3 6 7, put back in order.
            _mm256_storeu_si256(out, _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xd8));
        }
        for (; x < width; ++x) dst[x] = blendPixel(dst[x], mask[x], color);
    }
}

#endif

bool hasWideLoop()
{
#ifdef NW_WIDE_GLYPH_LOOP
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

void blendCoverage(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* mask, std::ptrdiff_t maskStride,
                   int width, int height, std::uint32_t color, int slack)
{
#ifdef NW_WIDE_GLYPH_LOOP
    if (wideLoopAllowed && hasWideLoop()) {
        auto* blend = color == 0xff000000u ? blendRowsWide<WideColor::black>
                      : (color >> 24) == 0xff ? blendRowsWide<WideColor::opaque>
                                              : blendRowsWide<WideColor::any>;
        return blend(dst, dstStride, mask, maskStride, width, height, color, slack);
    }
#else
    (void)slack;
#endif
    blendRowsNarrow(dst, dstStride, mask, maskStride, width, height, color);
}

// A colour as Cairo hands it to its pixel library: 16-bit premultiplied channels, then their
// high bytes.
std::uint32_t premultipliedPixel(double r, double g, double b, double a)
{
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    r = clamp(r), g = clamp(g), b = clamp(b), a = clamp(a);
    auto toShort = [](double d) { return static_cast<std::uint32_t>(static_cast<std::uint16_t>(d * 65535.0 + 0.5)); };
    return (toShort(a) >> 8 << 24) | (toShort(r * a) >> 8 << 16) | (toShort(g * a) & 0xff00) | (toShort(b * a) >> 8);
}

// ---- kept glyphs

struct Glyph {
    int left = 0, top = 0;  // the coverage's top-left pixel from the glyph's rounded position
    int width = 0, height = 0;
    int stride = 0;  // the width rounded up to eight, the rest of each row zero
    std::vector<std::uint8_t> coverage;
    bool paintable = false;  // a plain coverage mask that fits what was rendered
};

struct DeviceFont {
    cairo_scaled_font_t* font = nullptr;  // as Cairo draws with it at this scale; held
    std::unordered_map<unsigned long, Glyph> glyphs;
    // The glyphs below 65536 found again by page (the index's high byte) and slot, without hashing.
    std::array<std::unique_ptr<std::array<const Glyph*, 256>>, 256> pages;
};

// Kept until they take more than kKeptBytes, then dropped all at once (before a draw, never during
// one). Callers hold the text engine's lock.
constexpr std::size_t kKeptBytes = 4 << 20;

struct GlyphStore {
    // By the scaled font Pango hands over (held) and the context's scale.
    std::map<std::pair<cairo_scaled_font_t*, double>, DeviceFont> fonts;
    std::size_t bytes = 0;

    void clear()
    {
        for (auto& [key, font] : fonts) {
            cairo_scaled_font_destroy(key.first);
            cairo_scaled_font_destroy(font.font);
        }
        fonts.clear();
        bytes = 0;
    }
};

GlyphStore& glyphStore()
{
    static auto* store = new GlyphStore;  // never destroyed: fonts may outlive static teardown
    return *store;
}

DeviceFont* deviceFont(cairo_t* cr, cairo_scaled_font_t* pangoFont, double scale)
{
    auto& fonts = glyphStore().fonts;
    const auto key = std::make_pair(pangoFont, scale);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        cairo_save(cr);
        cairo_set_scaled_font(cr, pangoFont);
        cairo_scaled_font_t* drawn = cairo_get_scaled_font(cr);
        const bool ok = cairo_scaled_font_status(drawn) == CAIRO_STATUS_SUCCESS;
        if (ok) cairo_scaled_font_reference(drawn);
        cairo_restore(cr);
        if (!ok) return nullptr;
        cairo_scaled_font_reference(pangoFont);
        it = fonts.try_emplace(key).first;
        it->second.font = drawn;
    }
    return &it->second;
}

// Renders a glyph twice with Cairo, in white and in black: a coverage mask gives (a, a, a, a) and
// (0, 0, 0, a) for every pixel; anything else (a colour glyph, coverage per channel) is left to
// Cairo.
Glyph renderGlyph(cairo_scaled_font_t* font, double scale, unsigned long index)
{
    Glyph glyph;
    cairo_glyph_t one{index, 0, 0};
    cairo_text_extents_t e{};
    cairo_scaled_font_glyph_extents(font, &one, 1, &e);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return glyph;
    constexpr int kMargin = 3;
    const int left = static_cast<int>(std::floor(e.x_bearing * scale)) - kMargin;
    const int top = static_cast<int>(std::floor(e.y_bearing * scale)) - kMargin;
    const int right = static_cast<int>(std::ceil((e.x_bearing + e.width) * scale)) + kMargin;
    const int bottom = static_cast<int>(std::ceil((e.y_bearing + e.height) * scale)) + kMargin;
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0 || w > 1024 || h > 1024) return glyph;

    bool sameFont = true;
    auto draw = [&](double gray) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* c = cairo_create(surface);
        cairo_scale(c, scale, scale);
        cairo_set_scaled_font(c, font);
        sameFont = sameFont && cairo_get_scaled_font(c) == font;
        cairo_set_source_rgb(c, gray, gray, gray);
        const cairo_glyph_t at{index, -left / scale, -top / scale};
        cairo_show_glyphs(c, &at, 1);
        cairo_destroy(c);
        cairo_surface_flush(surface);
        return surface;
    };
    cairo_surface_t* white = draw(1);
    cairo_surface_t* black = draw(0);
    const int ws = cairo_image_surface_get_stride(white), bs = cairo_image_surface_get_stride(black);
    const std::uint8_t* wp = cairo_image_surface_get_data(white);
    const std::uint8_t* bp = cairo_image_surface_get_data(black);
    bool plain = sameFont && wp && bp;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; plain && y < h; ++y) {
        const auto* wr = reinterpret_cast<const std::uint32_t*>(wp + y * ws);
        const auto* br = reinterpret_cast<const std::uint32_t*>(bp + y * bs);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = wr[x] >> 24;
            if (wr[x] != a * 0x01010101u || br[x] != a << 24) {
                plain = false;
                break;
            }
            if (a) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    // Ink reaching the edge may have been cut off: leave such a glyph to Cairo.
    if (plain && x1 >= 0 && (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1)) plain = false;
    if (plain) {
        glyph.paintable = true;
        if (x1 >= 0) {
            glyph.left = x0 + left, glyph.top = y0 + top;
            glyph.width = x1 - x0 + 1, glyph.height = y1 - y0 + 1;
            glyph.stride = (glyph.width + 7) / 8 * 8;
            glyph.coverage.assign(static_cast<std::size_t>(glyph.stride) * static_cast<std::size_t>(glyph.height), 0);
            for (int y = 0; y < glyph.height; ++y) {
                const auto* wr = reinterpret_cast<const std::uint32_t*>(wp + (y0 + y) * ws);
                for (int x = 0; x < glyph.width; ++x)
                    glyph.coverage[static_cast<std::size_t>(y * glyph.stride + x)] = static_cast<std::uint8_t>(wr[x0 + x] >> 24);
            }
        }
    }
    cairo_surface_destroy(white);
    cairo_surface_destroy(black);
    return glyph;
}

const Glyph& keptGlyph(DeviceFont& font, double scale, unsigned long index)
{
    std::array<const Glyph*, 256>* page = nullptr;
    if (index < 65536) {
        auto& slot = font.pages[index >> 8];
        if (!slot) slot = std::make_unique<std::array<const Glyph*, 256>>();
        page = slot.get();
        if (const Glyph* known = (*page)[index & 255]) return *known;
    }
    auto it = font.glyphs.find(index);
    if (it == font.glyphs.end()) {
        it = font.glyphs.emplace(index, renderGlyph(font.font, scale, index)).first;
        glyphStore().bytes += it->second.coverage.size() + sizeof(Glyph) + 32;
    }
    if (page) (*page)[index & 255] = &it->second;
    return it->second;
}

using Box = DirectGlyphPainter::Box;

Box intersection(const Box& a, const Box& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box unionOf(const Box& a, const Box& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool isEmpty(const Box& b) { return b.x0 >= b.x1 || b.y0 >= b.y1; }

struct PlacedGlyph {
    const Glyph* glyph;
    Box box;  // the device pixels its coverage lies on
    std::uint32_t color;
};

// Whether two placed glyphs cover a pixel both.
bool shareInk(const PlacedGlyph& a, const PlacedGlyph& b)
{
    const Box common = intersection(a.box, b.box);
    for (int y = common.y0; y < common.y1; ++y)
        for (int x = common.x0; x < common.x1; ++x)
            if (a.glyph->coverage[static_cast<std::size_t>((y - a.box.y0) * a.glyph->stride + (x - a.box.x0))] &&
                b.glyph->coverage[static_cast<std::size_t>((y - b.box.y0) * b.glyph->stride + (x - b.box.x0))])
                return true;
    return false;
}

// Cairo's rounding of a device position to a pixel.
int roundedPixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void setDirectGlyphPainting(bool enabled, bool wideLoop)
{
    directPainting = enabled;
    wideLoopAllowed = wideLoop;
}

std::size_t directlyPaintedLines() { return paintedLines; }

bool wideGlyphLoop() { return hasWideLoop(); }

DirectGlyphPainter::DirectGlyphPainter(cairo_t* cr) : cr_(cr)
{
    // One pixel at a time is slower than Cairo's own loops: without the wide loop Cairo draws, unless
    // a test asks for the narrow one.
    if (!directPainting || !cr || (wideLoopAllowed && !hasWideLoop())) return;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return;
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (ox != 0 || oy != 0 || sx != 1 || sy != 1 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || m.xx != m.yy) return;
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &source_[0], &source_[1], &source_[2], &source_[3]) !=
        CAIRO_STATUS_SUCCESS)
        return;

    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    // The clip as whole device pixels; Cairo reports none for a clip that is not (or no clip).
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int k = 0; whole && k < list->num_rectangles; ++k) {
        const cairo_rectangle_t& r = list->rectangles[k];
        double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        cairo_matrix_transform_point(&m, &x0, &y0);
        cairo_matrix_transform_point(&m, &x1, &y1);
        Box box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), static_cast<int>(std::lround(x1)),
                static_cast<int>(std::lround(y1))};
        whole = std::abs(x0 - box.x0) < 1e-6 && std::abs(y0 - box.y0) < 1e-6 && std::abs(x1 - box.x1) < 1e-6 &&
                std::abs(y1 - box.y1) < 1e-6;
        box = intersection(box, {0, 0, width, height});
        if (whole && !isEmpty(box)) clip_.push_back(box);
    }
    cairo_rectangle_list_destroy(list);
    if (!whole) return;
    // Glyph origins farther than this from the clip cannot reach it (a kept glyph is at most 1024
    // pixels across).
    Box reach{0, 0, 0, 0};
    for (const Box& box : clip_) reach = isEmpty(reach) ? box : unionOf(reach, box);
    constexpr int kGlyphReach = 1024 + 8;
    reach_ = {reach.x0 - kGlyphReach, reach.y0 - kGlyphReach, reach.x1 + kGlyphReach, reach.y1 + kGlyphReach};

    cairo_surface_flush(target);
    pixels_ = cairo_image_surface_get_data(target);
    stride_ = cairo_image_surface_get_stride(target);
    width_ = width;
    if (!pixels_ || stride_ % 4 != 0) return;
    if (glyphStore().bytes > kKeptBytes) glyphStore().clear();
    target_ = target;
    scale_ = m.xx;
    sourceColor_ = premultipliedPixel(source_[0], source_[1], source_[2], source_[3]);
    usable_ = true;
}

bool DirectGlyphPainter::paintLine(PangoLayoutLine* line)
{
    if (!usable_ || !line) return false;
    thread_local std::vector<PlacedGlyph> placed;
    placed.clear();

    // Where Pango starts the line: the current point, as Cairo keeps it.
    double startX = 0, startY = 0;
    cairo_get_current_point(cr_, &startX, &startY);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);

    // Pango units from the line's start, summed wide: a line of some 150,000 glyphs passes the
    // range of an int.
    std::int64_t runX = 0;
    for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        if (run->y_offset != 0 || run->start_x_offset != 0 || run->end_x_offset != 0) return false;
        const PangoColor* foreground = nullptr;
        unsigned alpha = 0;
        for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
            auto* attr = static_cast<PangoAttribute*>(a->data);
            switch (attr->klass->type) {
            case PANGO_ATTR_FOREGROUND: foreground = &reinterpret_cast<PangoAttrColor*>(attr)->color; break;
            case PANGO_ATTR_FOREGROUND_ALPHA: alpha = reinterpret_cast<PangoAttrInt*>(attr)->value; break;
            // Attributes that only chose the font, the glyphs or their spacing.
            case PANGO_ATTR_LANGUAGE:
            case PANGO_ATTR_FAMILY:
            case PANGO_ATTR_STYLE:
            case PANGO_ATTR_WEIGHT:
            case PANGO_ATTR_VARIANT:
            case PANGO_ATTR_STRETCH:
            case PANGO_ATTR_SIZE:
            case PANGO_ATTR_ABSOLUTE_SIZE:
            case PANGO_ATTR_FONT_DESC:
            case PANGO_ATTR_SCALE:
            case PANGO_ATTR_FALLBACK:
            case PANGO_ATTR_LETTER_SPACING:
            case PANGO_ATTR_FONT_FEATURES:
            case PANGO_ATTR_ALLOW_BREAKS:
            case PANGO_ATTR_INSERT_HYPHENS: break;
            default: return false;
            }
        }
        // The run's colour as Pango's Cairo renderer sets it.
        std::uint32_t color = sourceColor_;
        if (foreground || alpha) {
            double rgba[4] = {source_[0], source_[1], source_[2], source_[3]};
            if (foreground) {
                rgba[0] = foreground->red / 65535., rgba[1] = foreground->green / 65535., rgba[2] = foreground->blue / 65535.;
                rgba[3] = 1;
            }
            if (alpha) rgba[3] = alpha / 65535.;
            color = premultipliedPixel(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
        PangoFont* font = run->item->analysis.font;
        if (!font || !PANGO_IS_CAIRO_FONT(font)) return false;
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        if (!scaled) return false;
        DeviceFont* device = deviceFont(cr_, scaled, scale_);
        if (!device) return false;

        const double baseX = startX + static_cast<double>(runX) / PANGO_SCALE;
        std::int64_t position = 0;
        const std::size_t runStart = placed.size();
        Box covered{0, 0, 0, 0};  // the run's glyphs so far
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& info = glyphs->glyphs[i];
            const int advance = info.geometry.width;
            if (info.glyph != PANGO_GLYPH_EMPTY) {
                if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
                double gx = baseX + static_cast<double>(position + info.geometry.x_offset) / PANGO_SCALE;
                double gy = info.geometry.y_offset == 0 ? startY
                                                        : startY + static_cast<double>(info.geometry.y_offset) / PANGO_SCALE;
                cairo_matrix_transform_point(&m, &gx, &gy);
                // A glyph that ends up nowhere near the clip paints nothing: it is neither kept nor
                // compared with its neighbours, so a long line costs what its visible part does.
                if (!(gx > reach_.x0 && gx < reach_.x1 && gy > reach_.y0 && gy < reach_.y1)) {
                    position += advance;
                    continue;
                }
                const Glyph& glyph = keptGlyph(*device, scale_, info.glyph);
                if (!glyph.paintable) return false;
                if (glyph.width > 0) {
                    const int x = roundedPixel(gx) + glyph.left, y = roundedPixel(gy) + glyph.top;
                    const Box box{x, y, x + glyph.width, y + glyph.height};
                    const PlacedGlyph next{&glyph, box, color};
                    // Cairo may blend a run through one mask of its glyphs' summed coverage: the
                    // same pixels, unless two glyphs cover one pixel.
                    const bool first = placed.size() == runStart;
                    if (!first && !isEmpty(intersection(box, covered)))
                        for (std::size_t k = runStart; k < placed.size(); ++k)
                            if (shareInk(placed[k], next)) return false;
                    covered = first ? box : unionOf(covered, box);
                    placed.push_back(next);
                }
            }
            position += advance;
        }
        runX += position;
    }

    Box dirty{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const PlacedGlyph& p : placed) {
        const Box& box = p.box;
        for (const Box& clip : clip_) {
            const Box cut = intersection(box, clip);
            if (isEmpty(cut)) continue;
            auto* row = reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(cut.y0) * stride_) + cut.x0;
            const std::uint8_t* mask = p.glyph->coverage.data() +
                                       static_cast<std::ptrdiff_t>(cut.y0 - box.y0) * p.glyph->stride + (cut.x0 - box.x0);
            // Past the glyph's right edge its rows are zero: blending them changes nothing, as long
            // as the pixels are in the row.
            const int slack = cut.x1 == box.x1 ? std::min(p.glyph->stride - p.glyph->width, width_ - cut.x1) : 0;
            blendCoverage(row, stride_ / 4, mask, p.glyph->stride, cut.x1 - cut.x0, cut.y1 - cut.y0, p.color, slack);
            dirty = unionOf(dirty, cut);
        }
    }
    if (!isEmpty(dirty))
        cairo_surface_mark_dirty_rectangle(target_, dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0);
    ++paintedLines;
    return true;
}

}  // namespace nw
