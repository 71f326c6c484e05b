#pragma once
// The paper's vote, survey and sign-up pages: pages of the static folder that are made for the
// member who opens them and take what the member sends, kept with the rest of the stand-in's
// state (tables "activity_votes", "activity_answers" and "activity_signups" of its SQLite store).
//
// <data>/activities.json names the pages (by their file in the static folder) and what each holds:
//   {"vote-x.html":    {"kind": "vote", "vote": ID, "result": "vote-x-result.html",
//                       "options": [{"value": V, "label": L, "count": FROM_BEFORE}, ...]},
//    "vote-x-result.html": {"kind": "result", "vote": ID, "options": <the vote's>},
//    "survey-y.html":  {"kind": "survey", "survey": ID, "ended": false,
//                       "questions": [{"name": N, "text": T, "choices": [C, ...]}, ...]},
//    "signup-z.html":  {"kind": "signup", "event": NEWSID (else the address's "event")}}
// The page file is the template: its "{{activity}}" becomes the form, the counts or the message.
//
// Who is asking: the address's "uid", as the app adds it to its own hosts' pages: the member id
// encrypted as a request's Params are (the vote and survey pages, and a sign-up form an article
// page opens), or, on a sign-up form, the member id itself ("0" for a guest). An id that no member
// has (neither the state's nor the fixtures') is a guest's. No page shows it.
// - A vote lists its options as radio buttons with "投票" for a member and "登录后投票" (the app's
//   "gologin") for a guest; a member votes once per vote, and the counts show after voting and on
//   the result page ("查看实时结果"): the counts from before plus the votes taken here.
// - A survey takes one set of answers per member (every question answered); an ended survey shows
//   "已结束" and no form.
// - A sign-up form takes 姓名, 手机号 and 同行人数 (0 to 10); an empty name or a phone that is not
//   eleven digits is refused with a message in the page and the form keeps what was typed; a guest
//   gets no form but "请登录后报名。" and "登录后报名" (the app's "gologin"), also for what a guest
//   sends; a member signs up once per event, and the event's count ("applyNum" of "get.active.list",
//   "totalcount" of a sign-up in "get.activity.list") counts the sign-ups taken here.
// The lists count what the pages take: "get.activity.list" (a vote's, a sign-up's and a survey's
// "totalcount"), "get.vote.list" ("votecount") and "get.survey.list" ("ThemeCount"), each row by the
// page its "jumpurl" names, else the page its detail answer names ("get.vote.detail" by "voteid",
// "get.survey.detial" by "themeid"). A detail answer asked for by a member gets that member's id
// as its page address's "uid" (which the app turns into the member's token).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::standin {

// Text made safe to stand in a page, in an element or an attribute.
std::string htmlEscaped(const std::string& raw);

class ActivityPages {
public:
    // Whether a member id belongs to a member the stand-in knows.
    using KnownMember = std::function<bool(const std::string& id)>;
    // `stateFile` empty: in memory. `requestKey` reads the members' ids.
    ActivityPages(std::filesystem::path dataFolder, std::filesystem::path stateFile, std::string requestKey,
                  KnownMember knownMember);
    ~ActivityPages();
    ActivityPages(const ActivityPages&) = delete;
    ActivityPages& operator=(const ActivityPages&) = delete;

    // What a page took from a member, told as it is taken: {"kind": "vote", "survey" or "signup",
    // "title", "url" (the page's address, with "{{base}}"), "images" (its picture, if any)}.
    using Taken = std::function<void(const std::string& member, const Json& activity)>;
    void onTaken(Taken taken);

    // Opens the store; false with a console line when it cannot.
    bool open();

    // The page `name` of the static folder asked for with `query`, and with `form` the fields a
    // POST sent (x-www-form-urlencoded); none when `name` is no activity page. "{{base}}" is left
    // for the server to fill.
    std::optional<std::string> page(const std::string& name, const std::string& query, const std::optional<std::string>& form);

    // A list answer with the votes, answers and sign-ups taken here counted in, a detail answer
    // with its member's id (`given`: the call's parameters); other answers as they are.
    std::string settle(const std::string& method, const Json& given, std::string body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nw::standin
