/*
 * Turns server lists and saved choices into the plain state that the list page shows.
 * insertListAds lays ads into news rows, using hasListAds to decide whether slots are needed and
 * advForSlotKey to fill them; newsRowsOnly undoes that layout. orderChannels takes the titles that
 * savedNavTitles reads from the user defaults.
 */
#include "news/home/list_rows.hpp"

#include <algorithm>

#include "platform/core/user_defaults.hpp"

namespace nw::news {

bool hasListAds(const DOVuzaListAdv* adv)
{
    return adv && (!adv->adlist.empty() || !adv->lunbolist.empty());
}

std::shared_ptr<DOVuzaAdv> advForSlotKey(const DOVuzaListAdv* adv, std::int64_t position)
{
    // The slot number comes from the server: compared with the key's third, never multiplied.
    if (!adv || position < 0 || position % 3 != 0) return nullptr;
    // The first match in list order wins. Key 6 looks for newscateshow 2, while key 7 was already
    // refused above.
    for (const auto& record : adv->adlist) {
        auto ad = std::dynamic_pointer_cast<DOVuzaAdv>(record);
        if (ad && ad->newscateshow == position / 3) return ad;
    }
    return nullptr;
}

NewsRows insertListAds(NewsRows rows, const DOVuzaListAdv* adv)
{
    const auto count = static_cast<std::int64_t>(rows.size());
    std::int64_t position = 0;
    // The reply says whether a carousel list came at all; an empty one still takes row 1.
    const bool carouselListCame = adv && adv->lunbolistSource.is_array();
    if (count > 1 && carouselListCame) {
        NewsRow carousel;
        carousel.kind = NewsRow::Kind::AdCarousel;
        for (const auto& record : adv->lunbolist)
            if (auto ad = std::dynamic_pointer_cast<DOVuzaAdv>(record)) carousel.carousel.push_back(ad);
        rows.insert(rows.begin() + 1, std::move(carousel));
        position = 1;
    }
    // An empty carousel list without row ads stops here: its entry stays at row 1 but no slots
    // follow. A filled carousel alone goes on, and its slots are then placeholders.
    if (!hasListAds(adv)) return rows;
    // `position` counts rows already inserted. Eight news rows without a carousel get key 0 at row
    // 4 (nine rows now) and key 3 at row 8 (ten rows); the next position, 12, is past the end and
    // is skipped.
    for (std::int64_t i = 0; i <= count + 9; ++i) {
        if (i % 3 != 0) continue;
        position += 4;
        if (position >= static_cast<std::int64_t>(rows.size())) continue;
        NewsRow slot;
        slot.kind = NewsRow::Kind::Ad;
        slot.ad = advForSlotKey(adv, i);
        if (!slot.ad) slot.ad = std::make_shared<DOVuzaAdv>();
        rows.insert(rows.begin() + position, std::move(slot));
    }
    return rows;
}

// Use this before laying ads again, since insertListAds would otherwise add a second carousel and
// more slots.
NewsRows newsRowsOnly(const NewsRows& rows)
{
    NewsRows only;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(only),
                 [](const NewsRow& row) { return row.kind == NewsRow::Kind::News; });
    return only;
}

std::vector<std::shared_ptr<DOVuzaCategory>> orderChannels(const std::vector<std::shared_ptr<DOVuzaCategory>>& channels,
                                                            const std::optional<std::vector<std::string>>& savedTitles)
{
    if (!savedTitles) return channels;
    std::vector<std::shared_ptr<DOVuzaCategory>> ordered;
    for (const auto& title : *savedTitles)
        for (const auto& channel : channels)
            if (channel->mobilecolumnname == title) ordered.push_back(channel);
    // Channels are compared by pointer here. With channels A, B, C and saved titles C, X, A the
    // result is C, A, B; X matches nothing.
    for (const auto& channel : channels)
        if (std::find(ordered.begin(), ordered.end(), channel) == ordered.end()) ordered.push_back(channel);
    return ordered;
}

std::optional<std::vector<std::string>> savedNavTitles()
{
    const Json saved = NSUserDefaults::standardUserDefaults().objectForKey(kNavColumnsKey);
    if (!saved.is_array() || saved.empty()) return std::nullopt;
    std::vector<std::string> titles;
    for (const auto& title : saved)
        if (title.is_string()) titles.push_back(title.get<std::string>());
    if (titles.empty()) return std::nullopt;
    return titles;
}

ChannelKind channelKindOf(std::int64_t channelId)
{
    switch (channelId) {
    case kVideoChannel: return ChannelKind::Video;
    case kLiveChannel: return ChannelKind::Live;
    case kAlbumChannel: return ChannelKind::Album;
    default: return ChannelKind::News;
    }
}

// Unlike operator[], a lookup here does not create a store for an unknown channel.
const ChannelStore* ChannelStores::find(std::int64_t channelId) const
{
    auto it = stores_.find(std::to_string(channelId));
    return it == stores_.end() ? nullptr : &it->second;
}

}  // namespace nw::news
