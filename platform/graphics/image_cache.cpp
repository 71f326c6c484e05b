/*
 * Decodes picture bytes at about the size they will be drawn and keeps the results in a map
 * bounded by decoded bytes. A request becomes a key of source and drawn pixels; a miss decodes,
 * shrinks through Cairo when that saves enough, and stores the picture after evicting the least
 * recently used ones. One mutex guards the map, the running cost, the budget and the use counter,
 * but is not held while decoding. The running cost must equal the sum of the kept entries' costs.
 */
#include "platform/graphics/image_cache.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"

namespace nw {
namespace {

int pixelsOf(CGFloat length)
{
    // The small allowance stops floating-point noise from adding a pixel: 226.0000001 gives 226,
    // while 226.5 gives 227. Zero, negative and NaN lengths give 0.
    return length > 0 ? static_cast<int>(std::ceil(length - 1e-6)) : 0;
}

// `from` drawn into a fresh bitmap of width x height, filtered as Cairo brings pictures down.
CGImageRef resampled(const CGImageRef& from, int width, int height)
{
    auto to = CGImage::createForOverwrite(width, height);
    if (!to) return nullptr;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(from->data())), CAIRO_FORMAT_ARGB32,
        from->width(), from->height(), from->stride());
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(to->data()),
                                                                  CAIRO_FORMAT_ARGB32, width, height, to->stride());
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, static_cast<double>(width) / from->width(), static_cast<double>(height) / from->height());
    cairo_set_source_surface(cr, source, 0, 0);
    // Samples past the border repeat the edge pixel; without this the filter would mix in
    // transparency and fade the edges.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Replaces the target's pixels, which start uninitialised; the default operator would blend
    // with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return to;
}

}  // namespace

std::shared_ptr<UIImage> imageWithDataCoveringPixels(const std::string& bytes, CGSize pixels)
{
    const int wide = pixelsOf(pixels.width), high = pixelsOf(pixels.height);
    // A JPEG may come back already reduced, with a scale below 1 that keeps its size in points.
    // Other data, or a side of 0, gives none here and is decoded whole.
    auto image = imageWithJPEGDataCoveringPixels(bytes, wide, high);
    if (!image) image = UIImage::imageWithData(bytes);
    if (!image) return nullptr;
    if (wide <= 0 || high <= 0) return image;
    const CGImageRef upright = orientedBitmap(image->CGImage(), image->imageOrientation());
    if (!upright) return nullptr;
    const int w = upright->width(), h = upright->height();
    // Taken before shrinking, to derive the new scale: a picture 640 points wide kept at 226
    // pixels gets 226 / 640 = 0.353125.
    const CGSize points = image->size();
    // The smallest factor at which the picture still covers the drawn pixels both ways.
    const double factor = std::max(static_cast<double>(wide) / w, static_cast<double>(high) / h);
    // The side that set the factor lands on the wanted pixels and the other may exceed them: 1000
    // x 500 for 200 x 200 has factor 0.4 and becomes 400 x 200.
    const int toW = std::max(1, static_cast<int>(std::lround(w * factor)));
    const int toH = std::max(1, static_cast<int>(std::lround(h * factor)));
    if (factor >= 1 || (toW >= w && toH >= h)) return image;
    // Within a sixteenth of the drawn size (as a JPEG read at a reduced size often is), a second
    // bitmap would save less than it costs while both are held.
    if (w * 16 <= toW * 17 && h * 16 <= toH * 17) return image;
    // As many pixels a point as the picture keeps across: its size in points stays the one decoded
    // (within a point's fraction down its height).
    auto out = UIImage::imageWithCGImage(resampled(upright, toW, toH), static_cast<CGFloat>(toW) / points.width);
    if (out) out->name = image->name;
    return out;
}

DecodedImageCache& DecodedImageCache::shared()
{
    static DecodedImageCache cache;
    return cache;
}

DecodedImageCache::Key DecodedImageCache::keyFor(const std::string& source, CGSize points, CGFloat scale)
{
    if (scale <= 0) scale = screenScale();
    // Keyed by pixels, so 113 x 80 points at 2 and 226 x 160 points at 1 share one entry.
    return {source, pixelsOf(points.width * scale), pixelsOf(points.height * scale)};
}

std::shared_ptr<UIImage> DecodedImageCache::imageForData(const std::string& source, const std::string& bytes,
                                                         CGSize points, CGFloat scale)
{
    Key key = keyFor(source, points, scale);
    const std::size_t bytesHash = std::hash<std::string_view>{}(bytes);
    // find() locks and unlocks by itself, so two threads missing together may both decode; the
    // later one to store replaces the earlier entry.
    if (auto kept = find(key, &bytesHash)) return kept;
    auto image = imageWithDataCoveringPixels(bytes, CGSizeMake(std::get<1>(key), std::get<2>(key)));
    if (!image || !image->CGImage()) return image;
    const std::size_t cost = static_cast<std::size_t>(image->CGImage()->width()) *
                             static_cast<std::size_t>(image->CGImage()->height()) * 4;
    std::lock_guard lock(mutex_);
    // Also keeps the unsigned subtraction passed to evictTo() below from wrapping around.
    if (cost > budget_) return image;
    // An entry made of other bytes, or stored meanwhile by another thread, goes first, so its cost
    // does not push out other pictures.
    if (auto found = kept_.find(key); found != kept_.end()) {
        cost_ -= found->second.cost;
        kept_.erase(found);
    }
    evictTo(budget_ - cost);
    kept_[std::move(key)] = Kept{image, bytesHash, cost, ++uses_};
    cost_ += cost;
    return image;
}

std::shared_ptr<UIImage> DecodedImageCache::cachedImage(const std::string& source, CGSize points, CGFloat scale) const
{
    // With no hash to compare, whatever bytes the kept picture was made of are accepted; a hit
    // still counts as a use.
    return find(keyFor(source, points, scale), nullptr);
}

std::optional<DecodedImageCache::Origin> DecodedImageCache::originOf(const UIImage& image) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [key, kept] : kept_)
        if (kept.image.get() == &image) return Origin{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    return std::nullopt;
}

std::shared_ptr<UIImage> DecodedImageCache::find(const Key& key, const std::size_t* bytesHash) const
{
    // The mutex is not recursive, so callers must not hold it.
    std::lock_guard lock(mutex_);
    auto found = kept_.find(key);
    if (found == kept_.end() || (bytesHash && found->second.bytesHash != *bytesHash)) return nullptr;
    // A counter instead of a clock gives each use a distinct, increasing number, so eviction order
    // has no ties.
    found->second.used = ++uses_;
    return found->second.image;
}

void DecodedImageCache::evictTo(std::size_t bytes)
{
    while (cost_ > bytes && !kept_.empty()) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        cost_ -= oldest->second.cost;
        kept_.erase(oldest);
    }
}

void DecodedImageCache::removeAllImages()
{
    std::lock_guard lock(mutex_);
    kept_.clear();
    cost_ = 0;
}

void DecodedImageCache::setBudget(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    budget_ = bytes;
    evictTo(budget_);
}

std::size_t DecodedImageCache::budget() const
{
    std::lock_guard lock(mutex_);
    return budget_;
}

std::size_t DecodedImageCache::cost() const
{
    std::lock_guard lock(mutex_);
    return cost_;
}

std::size_t DecodedImageCache::count() const
{
    std::lock_guard lock(mutex_);
    return kept_.size();
}

void DecodedImageCache::reset()
{
    std::lock_guard lock(mutex_);
    kept_.clear();
    cost_ = 0;
    budget_ = kDefaultDecodedImageBudget;
}

}  // namespace nw
