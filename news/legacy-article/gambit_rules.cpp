// The older article page's rules: ids, sizes, the body, addresses, sharing and call parameters.
#include "news/legacy-article/gambit_rules.hpp"

#include <cstdio>
#include <initializer_list>

#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "platform/core/values.hpp"

namespace nw::news::gambit {

namespace {

constexpr double kGambitDefaultSize = 16;
constexpr const char* kGambitGuestName = "游客";

// The first key present with a value, in the order given.
const Json* gambitFirstPresent(const Json& dictionary, std::initializer_list<const char*> keys)
{
    // A key holding null is passed over like an absent one, so "id" null with "newsId" 7 yields 7.
    for (const char* key : keys)
        if (const Json* value = objectForKey(dictionary, key); value && !value->is_null()) return value;
    return nullptr;
}

std::string gambitText(const Json* value) { return value && !value->is_null() ? description(value) : std::string(); }

}  // namespace

// The order matters: with "id" 5 and "newsid" 9 this gives "5", while legacyarticle::articleId
// gives "9". The two are not interchangeable.
std::string articleId(const Json& dictionary)
{
    return gambitText(gambitFirstPresent(dictionary, {"id", "timenewsid", "newsId", "newsid", "connectid"}));
}

double fontSize(const std::string& fontType)
{
    if (fontType == "超大") return 22;
    if (fontType == "大") return 19;
    if (fontType == "中") return 16;
    if (fontType == "小") return 14;
    return kGambitDefaultSize;
}

std::string bodyDocument(const std::string& wrappedBody, double size)
{
    char rule[112];
    // At size 16 the rule takes 72 characters, within the 112 of the buffer; snprintf would cut a
    // longer one, closing tag included, so enlarge the buffer along with the text.
    std::snprintf(rule, sizeof rule, "<style type=\"text/css\">*{font-size:%fpx;color:#6d6d6d; } </style>", size);
    return legacyarticle::bodyDocumentWithRule(rule, wrappedBody);
}

std::string timeLine(const Json& article)
{
    const Json* time = objectForKey(article, "updatetime");
    const Json* origin = objectForKey(article, "newsorigin");
    if (!time || time->is_null() || !origin || origin->is_null()) return {};
    return gambitText(time) + "        来源：" + gambitText(origin);
}

std::string surveyAddress(const std::string& address, const std::string& memberId)
{
    if (!nw::api::isOwnHost(address)) return address;
    // The id goes straight onto the end without a parameter name, so the address has to bring its
    // own: one ending in "?uid=" becomes "?uid=42" for member 42. legacyarticle::surveyAddress
    // adds the name itself.
    return address + (memberId.empty() ? std::string("0") : memberId);
}

std::string shareAddress(const std::string& url)
{
    static const std::string name = "uid=";
    std::string shared;
    std::size_t from = 0;
    // Each round copies up to and including "uid=" and moves `from` to the end of the value.
    // "a?uid=42&x=1" first yields "a?uid=", then the rest "&x=1" is added after the loop. A value
    // that runs to the end sets `from` to the full size, where substr gives an empty text instead
    // of throwing.
    for (std::size_t at = url.find(name); at != std::string::npos; at = url.find(name, from)) {
        shared += url.substr(from, at + name.size() - from);
        const std::size_t end = url.find_first_of("&#", at + name.size());
        from = end == std::string::npos ? url.size() : end;
    }
    return shared + url.substr(from);
}

std::string shareText(const std::string& title, const std::string& notes)
{
    return title + notes + nw::share::siteSuffix();
}

Json detailParameters(const Json& dataDictionary, const std::string& memberId)
{
    Json parameters{{"newsid", articleId(dataDictionary)}};
    if (!memberId.empty()) parameters["userid"] = memberId;
    return parameters;
}

Json commentParameters(const Json& dataDictionary, const Json& comment, const std::string& text,
                       const std::string& memberId, const std::string& memberName)
{
    const bool member = !memberId.empty();
    Json parameters = Json::object();
    // A reply takes both ids from the comment and ignores the dictionary; a field missing there is
    // sent as empty text.
    if (comment.is_object()) {
        parameters["newsid"] = gambitText(objectForKey(comment, "newsid"));
        parameters["headid"] = gambitText(objectForKey(comment, "commentid"));
    } else {
        // A row opened without "newsid" comments on the article it names all the same.
        const Json* newsid = gambitFirstPresent(dataDictionary, {"newsid"});
        // "newsid" is asked for first because articleId would prefer "id": with "id" 5 and
        // "newsid" 9 the comment goes to 9.
        parameters["newsid"] = newsid ? gambitText(newsid) : articleId(dataDictionary);
        parameters["headid"] = "0";
    }
    // Without a member id the given name is ignored.
    parameters["username"] = member ? memberName : std::string(kGambitGuestName);
    if (member) parameters["userid"] = memberId;
    parameters["comment"] = text;
    return parameters;
}

Json favouriteAddParameters(const Json& dataDictionary, const std::string& memberId, bool activity)
{
    Json parameters{{"userid", memberId}, {"type", 2}, {"connecttype", activity ? 5 : 0}};
    // Values are copied as they are, so a numeric id stays a number here, whereas articleId turns
    // it into text.
    if (const Json* value = gambitFirstPresent(dataDictionary, {"id", "newsId", "newsid"})) parameters["connectid"] = *value;
    if (const Json* value = gambitFirstPresent(dataDictionary, {"title", "tlilte"})) parameters["connectname"] = *value;
    if (const Json* value = gambitFirstPresent(dataDictionary, {"thumbnail", "breviaryimges"}))
        parameters["breviaryimges"] = *value;
    return parameters;
}

Json favouriteRemoveParameters(const Json& dataDictionary, const std::string& memberId)
{
    Json parameters{{"userid", memberId}};
    // "id" is not tried here, unlike when adding: a dictionary with "id" 3 and "connectid" 8
    // removes 8.
    if (const Json* value = gambitFirstPresent(dataDictionary, {"newsId", "newsid", "connectid"}))
        parameters["collectionid"] = *value;
    return parameters;
}

// A "newsid" holding null counts as absent, so it gives true as well.
bool removalLeaves(const Json& dataDictionary) { return !gambitFirstPresent(dataDictionary, {"newsid"}); }

}  // namespace nw::news::gambit
