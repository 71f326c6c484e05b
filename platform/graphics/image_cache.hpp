#pragma once
// Pictures decoded at the size they are drawn, kept for the next view that draws them.
//
// A picture from bytes (a download, a file) is decoded once per drawn size and brought down to the
// smallest size of its own shape that still covers the pixels it is drawn on, so that a 640 x 480
// photograph shown in a 113 x 80 point row at 2x keeps 226 x 170 pixels, not the whole photograph.
// Its size in points stays the photograph's (its scale says how many pixels a point has; the
// height may differ by a fraction of a point), so content modes and layouts that read the size see
// the same picture as before. Pictures no larger
// than their drawn size, or larger by a sixteenth at most (a JPEG is read at the fewest eighths of
// its size that cover it, often within that), and pictures asked for before their view has a
// size, are kept as decoded.
//
// The cache is keyed by the source (an address or a file name: whatever names the bytes) and the
// drawn size in pixels (bytes other than those a picture was made of, under the same source, make
// a new picture); it holds at most its budget of decoded bytes, dropping the least recently
// used pictures first, and a memory warning (UIApplication::receiveMemoryWarning) empties it. A
// picture a view still shows lives on with that view.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "platform/graphics/geometry.hpp"

class UIImage;

namespace nw {

inline constexpr std::size_t kDefaultDecodedImageBudget = 16 * 1024 * 1024;

// The picture of `bytes` (PNG, JPEG, a GIF's first frame) brought down to cover `pixels` (upright
// then); the picture as decoded when it is no larger or `pixels` is empty. None for no picture.
std::shared_ptr<UIImage> imageWithDataCoveringPixels(const std::string& bytes, CGSize pixels);
// JPEG `bytes` decoded at the smallest of the codec's reduced sizes (seven eighths down to one
// eighth) that still covers `wide` x `high` upright pixels, in its orientation; none for other data, a
// picture past the decoding bounds, or one the reduced decoder does not read (then decode whole).
std::shared_ptr<UIImage> imageWithJPEGDataCoveringPixels(const std::string& bytes, int wide, int high);

class DecodedImageCache {
public:
    static DecodedImageCache& shared();

    // The picture of `bytes` named `source`, for drawing in `points` at `scale` pixels a point (0:
    // the screen's): the kept one when there is one, else decoded now and kept. None for bytes
    // that are no picture (nothing is kept for them).
    std::shared_ptr<UIImage> imageForData(const std::string& source, const std::string& bytes, CGSize points,
                                          CGFloat scale = 0);
    // The kept picture for that source and drawn size, without decoding; none when none is kept.
    std::shared_ptr<UIImage> cachedImage(const std::string& source, CGSize points, CGFloat scale = 0) const;
    // What a kept picture was decoded for: its source and drawn size in pixels (the benchmark's
    // floors decode the same); none for a picture not kept.
    struct Origin {
        std::string source;
        int width = 0, height = 0;
    };
    std::optional<Origin> originOf(const UIImage& image) const;

    void removeAllImages();
    // The budget in decoded bytes, and what is kept now.
    void setBudget(std::size_t bytes);
    std::size_t budget() const;
    std::size_t cost() const;
    std::size_t count() const;
    // Tests: forgets every picture and the budget.
    void reset();

private:
    DecodedImageCache() = default;
    using Key = std::tuple<std::string, int, int>;
    static Key keyFor(const std::string& source, CGSize points, CGFloat scale);
    std::shared_ptr<UIImage> find(const Key& key, const std::size_t* bytesHash) const;
    // Drops the least recently used pictures until at most `bytes` are kept (mutex held).
    void evictTo(std::size_t bytes);

    struct Kept {
        std::shared_ptr<UIImage> image;
        std::size_t bytesHash = 0;  // of the bytes it was made of
        std::size_t cost = 0;
        std::uint64_t used = 0;
    };
    mutable std::mutex mutex_;
    mutable std::map<Key, Kept> kept_;
    std::size_t cost_ = 0;
    std::size_t budget_ = kDefaultDecodedImageBudget;
    mutable std::uint64_t uses_ = 0;
};

}  // namespace nw
