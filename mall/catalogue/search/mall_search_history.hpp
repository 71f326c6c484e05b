#pragma once
// The mall's search words kept on the phone (user defaults "MallSearchKey": an array of texts,
// oldest first, each word once, compared exactly, no limit; clearing stores an empty array), and
// where the search page puts its word buttons.
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.hpp"

namespace nw::mall::search_history {

inline constexpr const char* kKey = "MallSearchKey";

// The stored words, oldest first; none when the key is missing or holds no array.
std::vector<std::string> words();
// Moves the word to the newest place (adding it when new) and stores the whole array.
void record(const std::string& word);
// Stores an empty array.
void clear();

// The recent words' row: buttons of these widths side by side from x 10, 10 points apart, at
// y 15; a button whose right edge would pass `limit` is skipped (nullopt) and a later narrower one
// may still fit.
std::vector<std::optional<CGRect>> historyFrames(const std::vector<CGFloat>& widths, CGFloat limit, CGFloat height);
// The hot words' two rows: the first row at y 15 while the running width stays within `limit`,
// then every later button on the second row at y 60, packed from x 10 without a limit.
std::vector<CGRect> hotFrames(const std::vector<CGFloat>& widths, CGFloat limit, CGFloat height);

}  // namespace nw::mall::search_history
