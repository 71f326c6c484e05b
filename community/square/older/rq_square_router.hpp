#pragma once
// Where a tap on the older square page leads. Every target is a screen of another library, made
// through the screen registry by class name with its arguments and pushed animated; `tabBarHidden`
// says whether the bottom bar hides while it is shown.
//
// Two routers read a jump text (JSON with "type" and "id"): the ad router (`pushTyep`) and the
// tile router (`jump`). They differ on purpose in several words (lives, surveys and votes, news
// lists, and what an unknown word opens). An ad text that is no JSON or has no "type", an ad
// without "url" and a tile without "jumpurl" open nothing; a tile whose text is no JSON opens the
// vote web page with the text as its address.
//
// A column link gets the member token only on the client's own hosts (http or https), a guest's
// being that of "-10000"; other links open unchanged.
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::square {

struct SquareTarget {
    std::string className;
    Json arguments = Json::object();
    bool tabBarHidden = true;
    bool operator==(const SquareTarget&) const = default;
};

// The ad router: a jump text of an ad.
std::optional<SquareTarget> pushTyep(const std::string& jumpText);
// The tile router: a tile's "jumpurl".
std::optional<SquareTarget> jump(const std::string& jumpText);
// A tapped ad record of the carousel.
std::optional<SquareTarget> adTarget(const Json& ad);
// A tapped column: as a link when its "isoutlink" is 1, else its column page; read from the
// column's own record.
std::optional<SquareTarget> columnTargetOf(const Json& column);
// A tapped service plug-in.
std::optional<SquareTarget> pluginTarget(const Json& plugin);
// The item of the type list a tile's tag stands for, by the number of items; none for a tag the
// row does not have.
std::optional<std::size_t> tileItemIndex(std::size_t itemCount, long row, long tag);

}  // namespace nw::square
