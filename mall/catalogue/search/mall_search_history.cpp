/*
 * Keeps the search words in user defaults and computes frames for the word buttons. Each change
 * writes the whole array back, and words() reads it afresh, so no cached copy can go stale. The
 * two frame functions touch no views; they return one entry per width, in the same order, so
 * results can be matched to words by index.
 */
#include "mall/catalogue/search/mall_search_history.hpp"

#include <algorithm>

#include "platform/core/json.hpp"
#include "platform/core/user_defaults.hpp"

namespace nw::mall::search_history {

namespace {
constexpr CGFloat kWordGap = 10, kFirstRowY = 15, kSecondRowY = 60;

void store(const std::vector<std::string>& list) { NSUserDefaults::standardUserDefaults().setObject(Json(list), kKey); }
}  // namespace

std::vector<std::string> words()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(kKey);
    std::vector<std::string> list;
    if (!stored.is_array()) return list;
    // Entries that are not texts are dropped here, and the next record() then stores the array
    // without them.
    for (const auto& word : stored)
        if (word.is_string()) list.push_back(word.get<std::string>());
    return list;
}

void record(const std::string& word)
{
    auto list = words();
    if (auto found = std::find(list.begin(), list.end(), word); found != list.end()) list.erase(found);
    list.push_back(word);
    store(list);
}

void clear() { store({}); }

std::vector<std::optional<CGRect>> historyFrames(const std::vector<CGFloat>& widths, CGFloat limit, CGFloat height)
{
    std::vector<std::optional<CGRect>> frames;
    CGFloat right = 0;
    for (CGFloat width : widths) {
        const CGFloat x = right + kWordGap;
        if (x + width > limit) {
            // A skipped button leaves `right` alone. With limit 100 and widths 50, 60, 20, the
            // first sits at x 10, the second would end at 130 and is skipped, and the third takes
            // x 70.
            frames.emplace_back();
            continue;
        }
        frames.emplace_back(CGRectMake(x, kFirstRowY, width, height));
        right = x + width;
    }
    return frames;
}

std::vector<CGRect> hotFrames(const std::vector<CGFloat>& widths, CGFloat limit, CGFloat height)
{
    std::vector<CGRect> frames;
    CGFloat sum = 0, secondRight = 0;
    bool second = false;
    for (CGFloat width : widths) {
        sum += width + kWordGap;
        if (!second && sum <= limit) {
            frames.push_back(CGRectMake(sum - width, kFirstRowY, width, height));
            continue;
        }
        // From the first overflow on, everything goes to the second row. With limit 100 and widths
        // 50, 60, 20, the first is at x 10 above, and the others are at x 10 and 80 below.
        second = true;
        frames.push_back(CGRectMake(secondRight + kWordGap, kSecondRowY, width, height));
        secondRight += kWordGap + width;
    }
    return frames;
}

}  // namespace nw::mall::search_history
