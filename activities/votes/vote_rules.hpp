#pragma once
// The addresses and texts of the vote and survey pages, kept apart from the screens so each rule
// reads (and is tested) on its own.
//
// Tokens: a member's id goes to a page only as the request cipher's token, and only onto the
// client's own hosts (nw::api::isOwnHost); a shared address never carries one: its "uid"
// parameter is taken out, so whoever opens a shared link does not vote or answer as the sharer.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::votes {

// A record's value as text ("" when it is absent or null; numbers as decimal text).
std::string textOf(const Json& record, const std::string& key);

// The web page of a vote or survey with a web address of its own: the signed-in member's token
// on an own-host address; a guest, or another host, gets the address as given.
std::string memberPageAddress(const std::string& jumpUrl);

// The older vote and survey pages' server page: the record's "url" carries the member's plain id
// after "uid="; on an own host that id is replaced in place by its token (the text before the
// first "uid=", "uid=", the token of the text after the last one). An own-host "url" without
// "uid=" gets the signed-in member's token (a guest's stays as it is); another host's "url" is
// loaded as the server wrote it.
std::string olderPageAddress(const std::string& url);

// The address without its "uid" query parameter (and without the "?" or "&" that led it): what a
// share panel carries.
std::string withoutMemberId(const std::string& address);

// The share text of the survey web page's "urlshare": the text, a line break, then the download
// suffix ("（来自：Tarnwick客户端", the download page, "）").
std::string surveyShareText(const std::string& text);

// The four "urlshare" values as the page handed them (missing ones empty): the address, two texts
// (the vote page reads the second as the title and ignores the first; the survey page takes the
// title, then the text) and the picture address.
struct HandedShare {
    std::string address, second, third, picture;
};

// The older pages' detail record texts: "organisers" and the date joined by two blanks when
// "organisers" is a text, else the date alone.
std::string dateLine(const Json& record, const std::string& dateKey);

// The older pages' scroll content height: the bottom of the server page, or screen height - 44
// when that ends above screen height - 64, so a short page still scrolls 20 points.
double olderContentHeight(double pageBottom, double screenHeight);

// The answer text of a survey question: "{'id':'10093','value':'%@'}" with the chosen options'
// texts in option order joined by ",".
std::string surveyAnswer(const std::vector<std::string>& chosenTexts);

}  // namespace nw::votes
