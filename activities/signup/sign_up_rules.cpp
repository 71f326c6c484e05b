/*
 * Turns the raw records of the sign-up screens into the ids, texts, addresses and HTML they use.
 * The functions keep no state and read no session, so the member id and nickname have to be passed
 * in by the caller. The body page is built in two passes: the first collects the distinct picture
 * tags and their addresses, the second wraps each collected tag in a link. The helpers in the
 * unnamed namespace serve that body work.
 */
#include "activities/signup/sign_up_rules.hpp"

#include <cctype>
#include <cstdio>

#include "activities/draws/draw_look.hpp"
#include "activities/votes/vote_rules.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace nw::signup {

namespace {
constexpr std::size_t kSignUpRulesShortestForm = 4;
constexpr std::size_t kSignUpRulesDateLength = 10;

std::string lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every occurrence of `tag` in `text`, in any case, replaced by `with` (what was put in is not
// searched again).
std::string replacedIgnoringCase(const std::string& text, const std::string& tag, const std::string& with)
{
    // An empty key would match without ever moving `from` on, so the loop below would not end.
    if (tag.empty()) return text;
    // Folding goes byte by byte and keeps the length, so a position found in `folded` is also
    // right in `text`.
    const std::string folded = lower(text), key = lower(tag);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = folded.find(key); at != std::string::npos; at = folded.find(key, from)) {
        out += text.substr(from, at - from) + with;
        from = at + key.size();
    }
    return out + text.substr(from);
}

// Gives what stands between the first two double quotes after "src": a tag with src="a.png"
// alt="b" gives a.png. A tag without "src" gives an empty address.
std::string addressOf(const std::string& tag)
{
    const std::size_t src = tag.find("src");
    if (src == std::string::npos) return {};
    const std::string rest = tag.substr(src + 3);
    const std::size_t open = rest.find('"');
    if (open == std::string::npos || rest.size() < 3) return rest;
    const std::size_t close = rest.find('"', open + 1);
    if (close == std::string::npos) return rest;
    return rest.substr(open + 1, close - open - 1);
}
}  // namespace

std::string articleId(const std::string& str, const Json& record)
{
    if (!str.empty()) return str;
    // The first key found decides, even if its text comes out empty; later keys are then not
    // tried.
    for (const char* key : {"newsid", "connectid", "newsId", "timenewsid", "id"})
        if (objectForKey(record, key)) return nw::votes::textOf(record, key);
    return {};
}

Json keptRecord(const Json& record)
{
    // Works on a copy. Anything that is not an object, null included, becomes an empty object, so
    // the page can go on reading it by key.
    Json kept = record.is_object() ? record : Json::object();
    const Json* type = objectForKey(kept, "articletype");
    if (type) {
        const auto value = integerValue(type);
        if (value == 1 || value == 2) kept["articletype"] = "0";
    }
    return kept;
}

double fontSizeFor(const std::string& fontType)
{
    if (fontType == "超大") return 22;
    if (fontType == "大") return 19;
    if (fontType == "小") return 14;
    return 16;
}

std::string bodyDocument(const std::string& bodys, double fontSize, std::vector<std::string>& pictures)
{
    std::vector<std::pair<std::string, std::string>> links;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = bodys.find("<img", from);
        if (open == std::string::npos) break;
        const std::size_t close = bodys.find('>', open);
        if (close == std::string::npos) break;
        const std::size_t newline = bodys.find('\n', open);
        // A tag with a line break inside is passed over: it gets no link and no address, and the
        // search resumes four characters on, just after its opening.
        if (newline != std::string::npos && newline < close) {
            from = open + 4;
            continue;
        }
        const std::string tag = bodys.substr(open, close - open + 1);
        from = close + 1;
        bool seen = false;
        // A tag seen before must not be collected again: one replacement already covers all its
        // appearances, and a second would put a link inside the link.
        for (const auto& link : links) seen = seen || link.first == tag;
        if (seen) continue;
        const std::string address = addressOf(tag);
        links.emplace_back(tag, "<a href=\"" + address + "\">" + tag + "</a>");
        pictures.push_back(address);
    }
    std::string body = bodys;
    for (const auto& [tag, link] : links) body = replacedIgnoringCase(body, tag, link);

    char fontRule[64];
    // Prints six decimals, so size 16 becomes 16.000000px.
    std::snprintf(fontRule, sizeof fontRule, "*{font-size:%fpx; } ", fontSize);
    return std::string("<style type=\"text/css\">img{max-width:100%;height:auto;} </style>") +
           "<style type=\"text/css\">" + fontRule + "</style>" + body +
           "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">";
}

std::optional<std::string> formAddress(const std::string& applyorsurvey, const std::string& memberId)
{
    // The length is counted in UTF-16 units, not bytes. For member 7, "form?a=1" gives
    // "form?a=1&uid=7"; for a guest, "form" gives "form?uid=0".
    if (utf16(applyorsurvey).size() < kSignUpRulesShortestForm) return std::nullopt;
    const bool hasQuery = applyorsurvey.find('?') != std::string::npos;
    return applyorsurvey + (hasQuery ? "&uid=" : "?uid=") + (memberId.empty() ? std::string("0") : memberId);
}

Json commentParameters(const std::string& newsId, const std::string& text, const std::string& memberId,
                       const std::string& nickname)
{
    if (memberId.empty()) return {{"newsid", newsId}, {"username", "游客"}, {"headid", "0"}, {"comment", text}};
    return {{"newsid", newsId}, {"username", nickname}, {"headid", "0"}, {"userid", memberId}, {"comment", text}};
}

std::string placesText(const Json& record)
{
    const auto limit = integerValue(objectForKey(record, "limitNum"));
    const std::string applied = nw::votes::textOf(record, "applyNum");
    // A limit of 0 stands for no limit: with 12 applied the text is "已参与12/剩余不限".
    const std::string left =
        limit == 0 ? std::string("不限")
                   : std::to_string(nw::draws::countDifference(limit, integerValue(objectForKey(record, "applyNum"))));
    return "已参与" + applied + "/剩余" + left;
}

std::string startDate(const Json& record)
{
    // Ten characters hold a date written as yyyy-MM-dd, so a time of day after it is dropped.
    const std::string begin = nw::votes::textOf(record, "begintime");
    return substringToIndex(begin, kSignUpRulesDateLength);
}

}  // namespace nw::signup
