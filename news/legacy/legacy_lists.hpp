#pragma once
// The list rules of the older news home, kept apart from its views so they can be tested alone:
// which channel list it shows, how a further page joins the rows, how live records are filed,
// which kind of channel an id is, the no-picture mode, the short date of a row, and the typed-jump
// router of the older screens (the target by class name with its arguments).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::news::legacy {

// Channel ids with a list of their own.
inline constexpr std::int64_t kHeadlineChannel = 8;
inline constexpr std::int64_t kGalleryChannel = 17;
inline constexpr std::int64_t kAlbumChannel = 84;
inline constexpr std::int64_t kLiveChannel = 97;
inline constexpr std::int64_t kMediaChannel = 6;
inline constexpr std::int64_t kPageSize = 20;

enum class ChannelKind { Headline, Gallery, Album, Live, Media, News };
ChannelKind kindOfChannel(std::int64_t channelId);

// User default keys: the member's own list and the last server list.
inline constexpr const char* kNewsKey = "NEWS";
inline constexpr const char* kNews1Key = "NEWS1";

// The list a valid channel-list reply shows: the member's own list ("NEWS", when non-empty) while
// the server list has as many channels as the last server list ("NEWS1"), else the server list.
Json chooseChannels(const Json& serverList, const Json& saved, const Json& lastServer);

// A further page joined to the rows: every record whose "newsid" no row has yet, in order.
Json appendUnseen(const Json& rows, const Json& page);

// Live records filed by "LiveState": 2 running, 0 announced, 4 past; others dropped.
struct LiveFiling {
    Json now = Json::array(), will = Json::array(), once = Json::array();
};
void fileLive(LiveFiling& filing, const Json& records);

// "isHavePicture" is on and the network is not Wi-Fi. Asked at each fill.
bool isNoPictureMode();

// Month and day of a "yyyy-MM-dd HH:mm:ss" time in the device's zone, "3-5 "; "" when unreadable.
std::string shortTime(const std::string& text);

// A text split at ","; an empty text gives one empty part.
std::vector<std::string> splitAtComma(const std::string& text);

// The older screens' typed-jump router: the target of a jump text ("newsdetail", ... "newslist"),
// its arguments, and whether the bottom bar hides. A word outside the table opens the web page
// only for an http(s) "id"; a text that is no JSON object or has no "type" opens nothing.
struct JumpTarget {
    std::string className;
    Json arguments = Json::object();
    bool hidesBottomBar = true;
};
std::optional<JumpTarget> legacyJumpTarget(const std::string& jumpText);

// A screen opened by class name that reports back through a named block: the article page's
// "backRefresh" and the channel editor's "userSetCustomArray".
// Screens that do not take the block are opened without it.
class CallbackScreen {
public:
    virtual ~CallbackScreen() = default;
    virtual void setCallback(const std::string& name, std::function<void(const Json&)> callback) = 0;
};

}  // namespace nw::news::legacy
