#pragma once
// The rules of the older article page with its survey or sign-up page, kept apart from its views:
// which id a dictionary names, the text size, the body document, the time line, the survey and
// share addresses, the share text and the call parameters.
#include <string>

#include "news/legacy-article/older_page_rules.hpp"
#include "platform/core/json.hpp"

namespace nw::news::gambit {

// The first present of "id", "timenewsid", "newsId", "newsid", "connectid" as text; "".
std::string articleId(const Json& dictionary);
// "超大" 22, "大" 19, "中" 16, "小" 14; anything else (no value included) 16.
double fontSize(const std::string& fontType);
// The body document: picture rule, the font rule with the size to six decimals and the text
// colour, the wrapped body, then the body tag.
std::string bodyDocument(const std::string& wrappedBody, double size);
// "<updatetime>        来源：<newsorigin>" when the record has both; "" otherwise.
std::string timeLine(const Json& article);

// The survey or sign-up page: on the client's own hosts the address followed by the plain member
// id ("0" for a guest); other addresses as they are.
std::string surveyAddress(const std::string& address, const std::string& memberId);
// The article's address as shared: every "uid=" keeps its name but loses its value (up to the
// next "&" or "#"), so no receiver is signed in as the sharer; an address without one stays whole.
std::string shareAddress(const std::string& url);
// Title and summary, then the site suffix.
std::string shareText(const std::string& title, const std::string& notes);

// "get.news.detial": the article id, and "userid" for a member (an empty id is a guest).
Json detailParameters(const Json& dataDictionary, const std::string& memberId);
// "set.discuss.list": a reply to `comment` when it is an object, else a new comment on the
// article ("headid" "0"; its "newsid", else the article id); a guest posts as "游客" without
// "userid".
Json commentParameters(const Json& dataDictionary, const Json& comment, const std::string& text,
                       const std::string& memberId, const std::string& memberName);
// "set.member.collection" (add; "connecttype" 5 for an activity, else 0) and
// "set.delete.collection" (remove) parameters; keys without a value are left out.
Json favouriteAddParameters(const Json& dataDictionary, const std::string& memberId, bool activity);
Json favouriteRemoveParameters(const Json& dataDictionary, const std::string& memberId);
// Whether removing the favourite also leaves the page (a dictionary without "newsid": the page
// was opened from the favourites list, which is told with "shanchu").
bool removalLeaves(const Json& dataDictionary);

}  // namespace nw::news::gambit
