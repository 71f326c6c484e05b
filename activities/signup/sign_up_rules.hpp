#pragma once
// What the sign-up page computes from its records, apart from the screen.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::signup {

// The page's article id: `str` when set, else the first of "newsid", "connectid", "newsId",
// "timenewsid", "id" in the record (as text), else "".
std::string articleId(const std::string& str, const Json& record);
// The opening record as the page keeps it: "articletype" 1 or 2 becomes "0".
Json keptRecord(const Json& record);
// The body size for the "font_type" word: 超大 22, 大 19, 中 16, 小 14, anything else 16.
double fontSizeFor(const std::string& fontType);

// The body page: every picture tag (first appearance; a tag seen again is linked all the same)
// becomes a link to its picture around the tag; the picture rule, the font rule, the body and the
// opening body tag. `pictures` gets the addresses in order of first appearance.
std::string bodyDocument(const std::string& bodys, double fontSize, std::vector<std::string>& pictures);

// The sign-up form: the "applyorsurvey" address with "uid=" and the plain member id ("0" for a
// guest), joined by "&" when it has a "?", else "?"; none for an address shorter than 4 characters.
std::optional<std::string> formAddress(const std::string& applyorsurvey, const std::string& memberId);

// "set.discuss.list": a member's comment with "username" (the nickname), "headid" "0" and
// "userid"; a guest's as "游客" without "userid".
Json commentParameters(const std::string& newsId, const std::string& text, const std::string& memberId,
                       const std::string& nickname);

// The sign-up list row's texts.
std::string placesText(const Json& record);
std::string startDate(const Json& record);

}  // namespace nw::signup
