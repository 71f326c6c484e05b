#pragma once
// The plain state behind the news home: the rows of an ordinary channel with its ads laid in, the
// order of the channel list by the member's saved titles, and the per-channel stores of a list
// page. No views here; the list page and the home call these and tests check them directly.
//
// Ad layout of a news channel (rows counted from 0): with an ad-carousel list (even an empty one)
// and at least two news rows, the carousel entry is row 1; then one ad slot after every three news
// rows (rows 5, 9, 13 ... with the carousel, 4, 8, 12 ... without). Slot k holds the ad whose
// `newscateshow` is k, or an empty placeholder ad; no slot lies at or past the end of the list.
// Without ads and without a carousel list nothing is inserted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app-kit/ads/list_ads.hpp"
#include "news/home/news_records.hpp"

namespace nw::news {

// One row of an ordinary channel's list.
struct NewsRow {
    enum class Kind { News, Ad, AdCarousel };
    Kind kind = Kind::News;
    std::shared_ptr<DOVuza> news;                   // Kind::News
    std::shared_ptr<DOVuzaAdv> ad;                  // Kind::Ad (a placeholder has no name)
    std::vector<std::shared_ptr<DOVuzaAdv>> carousel;  // Kind::AdCarousel

    static NewsRow ofNews(std::shared_ptr<DOVuza> item) { return {Kind::News, std::move(item), nullptr, {}}; }
    bool isPlaceholderAd() const { return kind == Kind::Ad && (!ad || ad->pname.empty()); }
};
using NewsRows = std::vector<NewsRow>;

// The ads of `adv` laid into news rows that hold no ads yet (see above). `adv` may be null.
NewsRows insertListAds(NewsRows rows, const DOVuzaListAdv* adv);
// The news rows alone, ads and the carousel entry taken out.
NewsRows newsRowsOnly(const NewsRows& rows);
// The ad of the list for slot key `position` (newscateshow × 3 == position); null when none.
std::shared_ptr<DOVuzaAdv> advForSlotKey(const DOVuzaListAdv* adv, std::int64_t position);
// Whether `adv` carries anything to lay in (ads between rows or a non-empty carousel).
bool hasListAds(const DOVuzaListAdv* adv);

// The channels ordered by the saved titles: every channel whose title is saved, in saved order,
// then every other channel in the server's order. No saved titles: the channels unchanged.
std::vector<std::shared_ptr<DOVuzaCategory>> orderChannels(const std::vector<std::shared_ptr<DOVuzaCategory>>& channels,
                                                            const std::optional<std::vector<std::string>>& savedTitles);

// The three user-defaults keys of the member's channel choice.
inline constexpr const char* kNavColumnsKey = "kNavColumnsKey";
inline constexpr const char* kChannelsColumnsKey = "kChannelsColumnsKey";
inline constexpr const char* kChannelsColumnsSelectedKey = "kChannelsColumnsSelectedKey";

// The titles saved under "kNavColumnsKey"; none when nothing (or an empty list) is saved.
std::optional<std::vector<std::string>> savedNavTitles();

// Channel ids with their own list kinds.
inline constexpr std::int64_t kHeadlineChannel = 8;
inline constexpr std::int64_t kAlbumChannel = 84;
inline constexpr std::int64_t kLiveChannel = 97;
inline constexpr std::int64_t kVideoChannel = 1000000;

enum class ChannelKind { News, Video, Live, Album };
ChannelKind channelKindOf(std::int64_t channelId);

// What a list page keeps for one channel.
struct ChannelStore {
    std::vector<std::shared_ptr<QJModel>> images;  // focus pictures
    std::vector<std::shared_ptr<QJModel>> tops;    // top notices
    NewsRows news;                                 // ordinary channels
    std::vector<std::shared_ptr<QJModel>> special; // video, live or album rows
    std::shared_ptr<DOVuzaListAdv> listAdv;        // the channel's last list ads
    std::int64_t pageIndex = 0;
    bool loaded = false;         // a refresh was started once
    std::uint64_t refreshes = 0;  // counts refreshes, so a late load-more can tell it is stale
    bool refreshEnded = false;   // the latest refresh has ended
};

// The stores of a list page by channel key ("%ld" of the channel id).
class ChannelStores {
public:
    ChannelStore& operator[](std::int64_t channelId) { return stores_[std::to_string(channelId)]; }
    const ChannelStore* find(std::int64_t channelId) const;

private:
    std::map<std::string, ChannelStore> stores_;
};

}  // namespace nw::news
