/*
 * Keeps in one place the values on which layout, table and actions have to agree, such as the room
 * for the video that is added both in bodyTop and in the survey observer. The record helpers
 * answer a missing value with null or false, so a reply handler can test one result before it goes
 * on. The screen helpers ask the main screen for its mode on each call and have an answer for when
 * there is none.
 */
#pragma once
// What the older article page's files share: its metrics, colours and texts, and the small
// readers of its records.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "api/session/member_session.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/screen.hpp"

namespace nw::news::legacyarticle::page {


inline constexpr CGFloat kLegacyPageHeaderHeight = 80;
inline constexpr CGFloat kLegacyPageStatusStrip = 20;
inline constexpr CGFloat kLegacyPageVideoHeight = 200;
// The video's 200 points plus the 10 that showVideo leaves above it and 10 more below, before the
// body starts.
inline constexpr CGFloat kLegacyPageVideoAllowance = 220;
inline constexpr CGFloat kLegacyPagePlaySide = 52;
inline constexpr CGSize kLegacyPageLikeSize{95, 41};
inline constexpr CGFloat kLegacyPageSectionHeader = 30;
// Height of the "more" row after the comments; the related news rows take theirs from
// LinkNewsCell.
inline constexpr CGFloat kLegacyPageLinkRowHeight = 30;
inline constexpr double kLegacyPageToastDuration = 0.6;
inline constexpr double kLegacyPageGoldOnDetail = 0.5;
inline constexpr double kLegacyPageGoldOnShare = 0.4;
inline constexpr const char* kLegacyPageGrey = "#8C8C8C";
inline constexpr const char* kLegacyPageRed = "#E60006";
inline constexpr const char* kLegacyPageAdBlue = "#00a0e9";
inline constexpr const char* kLegacyPageLineGrey = "#EEEEEE";
inline constexpr const char* kLegacyPageLikeFailed = "数据请求失败";
inline constexpr const char* kLegacyPageNoServer = "服务器无响应，请稍后重试";
inline constexpr const char* kLegacyPageMore = "查看更多";
inline constexpr const char* kLegacyPageAdTag = "推广";
inline constexpr const char* kLegacyPageStripPlaceholder = "呜呜呜呜呜呜";
// The body's pictures take the room of a 16:9 news picture until their own size is known.
inline constexpr CGSize kLegacyPagePictureSize{640, 360};

// The generator is static, so it is seeded on the first call and later calls continue the same
// sequence.
inline std::uint32_t legacyPageRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

inline bool legacyPageIsPlusScreen()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return false;
    const CGSize size = mode->size;
    // Compared in pixels of the screen mode, not in points, and just for upright width and height.
    return (size.width == 1125 && size.height == 2001) || (size.width == 1242 && size.height == 2208);
}

inline std::optional<CGSize> legacyPageScreenPixels()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return std::nullopt;
    return mode->size;
}

// Empty for a guest, unlike the like request, which sends "0".
inline std::string legacyPageMemberId() { return TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string(); }

using nw::news::recordText;

inline bool legacyPageHasText(const Json* value)
{
    // A JSON null counts as no text, and so does a value whose description is empty.
    return value && !value->is_null() && !nw::description(value).empty();
}

// The first record of a reply that passed its check with a non-empty "data" array; null otherwise.
inline const Json* legacyPageFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array() || data->empty()) return nullptr;
    // The pointer leads into the reply itself, so a caller that needs the record after its
    // callback has to copy it.
    return &(*data)[0];
}

inline bool legacyPageStartsWithHttp(const std::string& address)
{
    // Searching backwards from position 0 tests the start of the text alone. "http" and "HTTP"
    // match, mixed case such as "Http" does not.
    return address.rfind("http", 0) == 0 || address.rfind("HTTP", 0) == 0;
}

// The picture is 23 points high and starts at 3.5, which centres it in the 30 point header.
inline std::shared_ptr<UIView> legacyPageSectionHeader(const std::string& picture)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kLegacyPageSectionHeader));
    header->setBackgroundColor(UIColor::whiteColor());
    auto image = UIView::make<UIImageView>(CGRectMake(0, 3.5, 77, 23));
    image->setImage(UIImage::imageNamed(picture));
    header->addSubview(image);
    return header;
}


}  // namespace nw::news::legacyarticle::page
