#include "platform/graphics/image_cache.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"

namespace nw {
namespace {

int pixelsOf(CGFloat length)
{
    return length > 0 ? static_cast<int>(std::ceil(length - 1e-6)) : 0;
}

// Where each source pixel along one axis lands when `from` pixels shrink to `to` (to <= from): the
// kept pixel it starts in and the share of itself (in kept pixels) it gives that one and the next.
struct Spread {
    std::vector<int> first;
    std::vector<float> here, next;
};

Spread spreadOf(int from, int to)
{
    Spread s;
    s.first.resize(static_cast<std::size_t>(from));
    s.here.resize(static_cast<std::size_t>(from));
    s.next.resize(static_cast<std::size_t>(from));
    const double scale = static_cast<double>(to) / from;
    for (int x = 0; x < from; ++x) {
        const double start = x * scale, end = (x + 1) * scale;
        const int i = std::min(to - 1, static_cast<int>(start));
        const double split = std::min(end, static_cast<double>(i + 1));
        const auto k = static_cast<std::size_t>(x);
        s.first[k] = i;
        s.here[k] = static_cast<float>(split - start);
        s.next[k] = i + 1 < to ? static_cast<float>(end - split) : 0.0f;
    }
    return s;
}

// `from` brought down to width x height (each no larger than `from`'s), every kept pixel the
// average of the pixels it covers, weighted by how much of each it covers. One pass over the
// source, two rows of sums beside it.
CGImageRef resampled(const CGImageRef& from, int width, int height)
{
    auto to = CGImage::createForOverwrite(width, height);
    if (!to) return nullptr;
    const Spread across = spreadOf(from->width(), width), down = spreadOf(from->height(), height);
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<float> line(row), sums(2 * row, 0.0f);
    float* here = sums.data();
    float* next = sums.data() + row;
    int filling = 0;  // the kept row `here` sums
    auto store = [&](int y) {
        std::uint32_t* out = to->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const float* c = here + 4 * x;
            auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            const std::uint32_t a = channel(c[0]);
            // Premultiplied: no colour above its alpha, whatever the rounding.
            out[x] = (a << 24) | (std::min(a, channel(c[1])) << 16) | (std::min(a, channel(c[2])) << 8) |
                     std::min(a, channel(c[3]));
        }
    };
    for (int y = 0; y < from->height(); ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        const std::uint32_t* in = from->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(from->width());
        for (int x = 0; x < from->width(); ++x) {
            const auto k = static_cast<std::size_t>(x);
            const std::uint32_t p = in[x];
            const float v[4] = {static_cast<float>(p >> 24), static_cast<float>((p >> 16) & 0xFF),
                                static_cast<float>((p >> 8) & 0xFF), static_cast<float>(p & 0xFF)};
            float* a = line.data() + 4 * static_cast<std::size_t>(across.first[k]);
            const float wa = across.here[k], wb = across.next[k];
            for (int c = 0; c < 4; ++c) a[c] += v[c] * wa;
            if (wb > 0)
                for (int c = 0; c < 4; ++c) a[4 + c] += v[c] * wb;
        }
        const auto k = static_cast<std::size_t>(y);
        if (down.first[k] != filling) {  // this source row starts the next kept row
            store(filling);
            std::swap(here, next);
            std::fill(next, next + row, 0.0f);
            filling = down.first[k];
        }
        const float wa = down.here[k], wb = down.next[k];
        for (std::size_t i = 0; i < row; ++i) here[i] += line[i] * wa;
        if (wb > 0)
            for (std::size_t i = 0; i < row; ++i) next[i] += line[i] * wb;
    }
    store(filling);
    return to;
}

}  // namespace

std::shared_ptr<UIImage> imageWithDataCoveringPixels(const std::string& bytes, CGSize pixels)
{
    const int wide = pixelsOf(pixels.width), high = pixelsOf(pixels.height);
    auto image = imageWithJPEGDataCoveringPixels(bytes, wide, high);
    if (!image) image = UIImage::imageWithData(bytes);
    if (!image) return nullptr;
    if (wide <= 0 || high <= 0) return image;
    const CGImageRef upright = orientedBitmap(image->CGImage(), image->imageOrientation());
    if (!upright) return nullptr;
    const int w = upright->width(), h = upright->height();
    const CGSize points = image->size();
    // The smallest factor at which the picture still covers the drawn pixels both ways.
    const double factor = std::max(static_cast<double>(wide) / w, static_cast<double>(high) / h);
    const int toW = std::max(1, static_cast<int>(std::lround(w * factor)));
    const int toH = std::max(1, static_cast<int>(std::lround(h * factor)));
    if (factor >= 1 || (toW >= w && toH >= h)) return image;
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
    return {source, pixelsOf(points.width * scale), pixelsOf(points.height * scale)};
}

std::shared_ptr<UIImage> DecodedImageCache::imageForData(const std::string& source, const std::string& bytes,
                                                         CGSize points, CGFloat scale)
{
    Key key = keyFor(source, points, scale);
    const std::size_t bytesHash = std::hash<std::string_view>{}(bytes);
    if (auto kept = find(key, &bytesHash)) return kept;
    auto image = imageWithDataCoveringPixels(bytes, CGSizeMake(std::get<1>(key), std::get<2>(key)));
    if (!image || !image->CGImage()) return image;
    const std::size_t cost = static_cast<std::size_t>(image->CGImage()->width()) *
                             static_cast<std::size_t>(image->CGImage()->height()) * 4;
    std::lock_guard lock(mutex_);
    if (cost > budget_) return image;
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
    return find(keyFor(source, points, scale), nullptr);
}

std::shared_ptr<UIImage> DecodedImageCache::find(const Key& key, const std::size_t* bytesHash) const
{
    std::lock_guard lock(mutex_);
    auto found = kept_.find(key);
    if (found == kept_.end() || (bytesHash && found->second.bytesHash != *bytesHash)) return nullptr;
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
