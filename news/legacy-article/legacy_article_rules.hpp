#pragma once
// The rules of the older article page kept apart from its views, so they can be tested alone:
// which id a dictionary names, the text size from "font_type" and a pinch, the survey page's
// address, the header's time, the body document, the favourite and share records, the ad row's
// height and the page's typed-jump router.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::news::legacyarticle {

// The first present of "newsid", "connectid", "newsId", "timenewsid", "id" as text; "".
std::string articleId(const Json& dictionary);
// The opener's record as the page keeps it: "articletype" 1 or 2 becomes the text "0".
Json storedDictionary(const Json& dictionary);

// The body size the page starts with: a size in digits from "font_type"; words give 0 here (the
// appear step decides); missing or empty: 18 on a 750 x 1334 pixel screen, else 16.
double fontSizeOnLoad(const std::string& fontType, std::optional<CGSize> screenPixels);
// Each appearance: the words "超大" 20, "大" 18, "中" 16, "小" 14; missing or empty as on load;
// any other text keeps `current`.
double fontSizeOnAppear(const std::string& fontType, std::optional<CGSize> screenPixels, double current);
// A pinch from `start` at `scale`: start + 3 per whole 0.2 of scale away from 1, held to 14...20,
// then 15...17 to 16 and 17...19 to 18.
double pinchedFontSize(double start, double scale);
// The "font_type" word stored for a size.
std::string fontWordFor(double size);

// The survey or sign-up page with the member id: "?uid=" or "&uid=" and the plain id ("0" for a
// guest), only on the client's own hosts; other addresses as they are.
std::string surveyAddress(const std::string& address, const std::string& memberId);
// "8-3 9:05" for "yyyy-MM-dd HH:mm:ss" (a leading zero only for minutes); "" when unreadable.
std::string headerTime(const std::string& updatetime);
// The badge text of a comment count: "999+" above 999.
std::string badgeText(std::int64_t count);
// The body document at a size: picture rule, font rule, body, then the body tag.
std::string bodyDocument(const std::string& body, double fontSize);
// The same around a font rule already written.
std::string bodyDocumentWithRule(const std::string& fontRule, const std::string& body);

// The share record of the strip and the sheet; keys only for present sources.
Json shareRecord(const Json& dataDictionary, const std::string& memberId);
// "set.member.collection" (add) and "set.delete.collection" (remove) parameters.
Json favouriteAddParameters(const Json& dataDictionary, const std::string& memberId);
Json favouriteRemoveParameters(const Json& dataDictionary, const std::string& memberId);
// The share text: title, a line break and the site suffix.
std::string shareText(const std::string& title);

// The ad row: its height and its picture's on a screen of that height.
CGFloat adRowHeight(CGFloat screenHeight);
CGFloat adPictureHeight(CGFloat screenHeight);
// Rows of the related and comment sections for list sizes (at most three; the third comment row
// is the link row).
long relatedRows(std::size_t count);
long commentRows(std::size_t count);

// The page's typed-jump router: the screen a jump text opens, with its arguments and whether the
// bottom bar hides. A text without "type" (or no JSON object) opens another older article page; a
// word outside the table opens the general web page only for an http(s) address or one without a
// scheme.
struct PageJump {
    std::string className;
    Json arguments = Json::object();
    bool hidesBottomBar = true;
};
std::optional<PageJump> pageJump(const std::string& jumpText);

}  // namespace nw::news::legacyarticle
