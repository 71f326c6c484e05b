/*
 * Turns loosely keyed records, setting words and screen sizes into the values an article page
 * shows or sends. The functions keep no state: each result depends on the arguments and, for
 * survey addresses and share texts, on the host check and site suffix they call. Text sizes pass
 * through several of them: fontSizeOnLoad gives the first size, fontSizeOnAppear replaces or keeps
 * it, pinchedFontSize changes it and fontWordFor turns it back into a word. Those four have to
 * agree on their limits and words, so change them together.
 */
#include "news/legacy-article/legacy_article_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/values.hpp"

namespace nw::news::legacyarticle {

namespace {

constexpr double kRulesSmallest = 14, kRulesLargest = 20;
constexpr double kRulesDefaultSize = 16, kRulesLargeScreenSize = 18;
constexpr CGSize kRulesLargeScreenPixels{750, 1334};
constexpr CGFloat kRulesAdPicture = 100, kRulesAdExtra = 41, kRulesShortScreen = 480, kRulesBaseHeight = 568;

// Both sides must match exactly: 1334 x 750, or no size at all, gives 16.
double rulesDefaultSize(std::optional<CGSize> pixels)
{
    return pixels && pixels->width == kRulesLargeScreenPixels.width && pixels->height == kRulesLargeScreenPixels.height
               ? kRulesLargeScreenSize
               : kRulesDefaultSize;
}

// The first present key's value, in the order given.
const Json* rulesFirstPresent(const Json& dictionary, std::initializer_list<const char*> keys)
{
    // Takes whatever objectForKey finds, without the null test that gambitFirstPresent makes.
    for (const char* key : keys)
        if (const Json* value = objectForKey(dictionary, key)) return value;
    return nullptr;
}

}  // namespace

std::string articleId(const Json& dictionary)
{
    const Json* value = rulesFirstPresent(dictionary, {"newsid", "connectid", "newsId", "timenewsid", "id"});
    return value ? description(value) : std::string();
}

Json storedDictionary(const Json& dictionary)
{
    // Works on a copy, so the opener's record stays as it was. Anything but an object becomes an
    // empty object, which keeps the lookups and the assignment below valid.
    Json stored = dictionary.is_object() ? dictionary : Json::object();
    if (const Json* type = objectForKey(stored, "articletype")) {
        const auto value = integerValue(type);
        if (value == 1 || value == 2) stored["articletype"] = "0";
    }
    return stored;
}

double fontSizeOnLoad(const std::string& fontType, std::optional<CGSize> screenPixels)
{
    if (fontType.empty()) return rulesDefaultSize(screenPixels);
    return doubleValue(fontType);
}

double fontSizeOnAppear(const std::string& fontType, std::optional<CGSize> screenPixels, double current)
{
    if (fontType.empty()) return rulesDefaultSize(screenPixels);
    if (fontType == "超大") return 20;
    if (fontType == "大") return 18;
    if (fontType == "中") return 16;
    if (fontType == "小") return 14;
    // Text that is not one of the words, such as "17", leaves the size alone, so the number read
    // by fontSizeOnLoad survives the appearance.
    return current;
}

double pinchedFontSize(double start, double scale)
{
    // Truncation goes toward zero, so a part of a step never counts in either direction. Scale 1.5
    // is 2.5 steps, taken as 2: from 14 that gives 20. Scale 0.7 is -1.5 steps, taken as -1: 16
    // falls to 13 and is held at 14.
    const double steps = std::trunc((scale - 1) / 0.2);
    double size = std::clamp(start + 3 * steps, kRulesSmallest, kRulesLargest);
    // One step up from 14 gives 17, which becomes 18; one step down from 18 gives 15, which
    // becomes 16. Sizes from 19 up stay, so one step up from 16 remains 19.
    if (size >= 15 && size < 17) size = 16;
    else if (size >= 17 && size < 19) size = 18;
    return size;
}

std::string fontWordFor(double size)
{
    if (size >= 20) return "超大";
    if (size <= 14) return "小";
    if (size >= 15 && size < 17) return "中";
    // A pinched 19 also lands here; fontSizeOnAppear reads the word back as 18.
    return "大";
}

std::string surveyAddress(const std::string& address, const std::string& memberId)
{
    if (!nw::api::isOwnHost(address)) return address;
    const std::string id = memberId.empty() ? "0" : memberId;
    // An address that already has a query is continued: "page?id=3" becomes "page?id=3&uid=42" for
    // member 42.
    return address + (address.find('?') == std::string::npos ? "?uid=" : "&uid=") + id;
}

std::string headerTime(const std::string& updatetime)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be read, though the year and the seconds are not shown; a date without
    // a time gives "". %d reads "08" as decimal 8, which drops the leading zeros.
    if (std::sscanf(updatetime.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6)
        return {};
    char text[48];
    std::snprintf(text, sizeof text, minute < 10 ? "%d-%d %d:0%d" : "%d-%d %d:%d", month, day, hour, minute);
    return text;
}

std::string badgeText(std::int64_t count) { return count > 999 ? "999+" : std::to_string(count); }

std::string bodyDocument(const std::string& body, double fontSize)
{
    char rule[96];
    // The size is rounded to a whole number, so 14.4 is written as 14px.
    std::snprintf(rule, sizeof rule, "<style type=\"text/css\">*{font-size:%0.0fpx; } </style>", fontSize);
    return bodyDocumentWithRule(rule, body);
}

std::string bodyDocumentWithRule(const std::string& fontRule, const std::string& body)
{
    // The body tag follows the content. An HTML parser adds its attributes to the body element it
    // has already opened, so the margins apply to the whole text; a style already set on that
    // element would win.
    return std::string("<style type=\"text/css\">img{max-width:100%;height:auto;} </style>") + fontRule + body +
           "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">";
}

Json shareRecord(const Json& dataDictionary, const std::string& memberId)
{
    Json record = Json::object();
    // A guest's record has no "userid" at all, while the favourite parameters below carry it even
    // when empty.
    if (!memberId.empty()) record["userid"] = memberId;
    record["ShareCollectType"] = 1;
    if (const Json* value = objectForKey(dataDictionary, "breviaryimges")) record["breviaryimges"] = *value;
    if (const Json* value = objectForKey(dataDictionary, "newsid")) record["connectid"] = *value;
    record["connecttype"] = 1;
    record["othertype"] = 1;
    if (const Json* value = objectForKey(dataDictionary, "tlilte")) record["connectname"] = *value;
    return record;
}

Json favouriteAddParameters(const Json& dataDictionary, const std::string& memberId)
{
    Json parameters{{"userid", memberId}, {"type", 2}, {"connecttype", 1}, {"othertype", 1}};
    if (const Json* value = rulesFirstPresent(dataDictionary, {"id", "newsId", "newsid"}))
        parameters["connectid"] = *value;
    if (const Json* value = rulesFirstPresent(dataDictionary, {"title", "tlilte"})) parameters["connectname"] = *value;
    if (const Json* value = rulesFirstPresent(dataDictionary, {"thumbnail", "breviaryimges"}))
        parameters["breviaryimges"] = *value;
    return parameters;
}

Json favouriteRemoveParameters(const Json& dataDictionary, const std::string& memberId)
{
    // "connecttype" is text here but a number when adding. "id" is not among the keys tried,
    // though adding prefers it.
    Json parameters{{"userid", memberId}, {"connecttype", "1"}};
    if (const Json* value = rulesFirstPresent(dataDictionary, {"newsId", "newsid", "connectid"}))
        parameters["connectid"] = *value;
    return parameters;
}

std::string shareText(const std::string& title) { return title + nw::share::siteSuffix(); }

CGFloat adPictureHeight(CGFloat screenHeight)
{
    // Above 480 the height scales with the screen: 568 gives 100 and 852 gives 150. At 480 or less
    // it is a flat 100.
    return screenHeight > kRulesShortScreen ? screenHeight / kRulesBaseHeight * kRulesAdPicture : kRulesAdPicture;
}

CGFloat adRowHeight(CGFloat screenHeight) { return adPictureHeight(screenHeight) + kRulesAdExtra; }

// The limit is applied before the cast, so a huge count cannot overflow long.
long relatedRows(std::size_t count) { return static_cast<long>(std::min<std::size_t>(count, 3)); }
long commentRows(std::size_t count) { return static_cast<long>(std::min<std::size_t>(count, 3)); }

std::optional<PageJump> pageJump(const std::string& jumpText)
{
    // Unreadable text and JSON that is no object both end as an empty object, which has no "type"
    // and so opens the article page with an empty dictionary.
    Json jump = NSJSONSerialization::JSONObjectWithData(jumpText).value_or(Json());
    if (!jump.is_object()) jump = Json::object();
    const Json* type = objectForKey(jump, "type");
    if (!type) return PageJump{"NVRNewsDetailViewController", {{"dataDictionary", jump}}};
    // A "type" that is present but not text skips the table and is handled like an unknown word,
    // by its "id" below.
    if (!type->is_string()) type = nullptr;
    if (type) {
        if (auto target = nw::news::legacy::legacyJumpTarget(jumpText)) {
            PageJump found{target->className, target->arguments, target->hidesBottomBar};
            // The vote web page takes the id as it came.
            if (found.className == "NewCastVoteDetailViewController") found.arguments["jumpUrl"] = jump["id"];
            return found;
        }
    }
    const Json* idValue = objectForKey(jump, "id");
    const std::string id = idValue && !idValue->is_null() ? description(idValue) : std::string();
    // No value means that there is no screen to open, so callers have to test the result.
    if (!nw::webPageAddress(id)) return std::nullopt;
    return PageJump{"WebViewController", {{"URL", id}}};
}

}  // namespace nw::news::legacyarticle
