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
// encrypted as a request's Params are (the vote and survey pages), or, on a sign-up form, the
// member id itself ("0" for a guest). No page shows it.
// - A vote lists its options as radio buttons with "投票" for a member and "登录后投票" (the app's
//   "gologin") for a guest; a member votes once per vote, and the counts show after voting and on
//   the result page ("查看实时结果"): the counts from before plus the votes taken here.
// - A survey takes one set of answers per member (every question answered); an ended survey shows
//   "已结束" and no form.
// - A sign-up form takes 姓名, 手机号 and 同行人数 (0 to 10); an empty name or a phone that is not
//   eleven digits is refused with a message in the page and the form keeps what was typed, as is
//   what a guest sends; a member signs up once per event, and the event's count ("applyNum" of "get.active.list",
//   "totalcount" of a sign-up in "get.activity.list") counts the sign-ups taken here.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace nw::standin {

// Text made safe to stand in a page, in an element or an attribute.
std::string htmlEscaped(const std::string& raw);

class ActivityPages {
public:
    // `stateFile` empty: in memory. `requestKey` reads the members' ids.
    ActivityPages(std::filesystem::path dataFolder, std::filesystem::path stateFile, std::string requestKey);
    ~ActivityPages();
    ActivityPages(const ActivityPages&) = delete;
    ActivityPages& operator=(const ActivityPages&) = delete;

    // Opens the store; false with a console line when it cannot.
    bool open();

    // The page `name` of the static folder asked for with `query`, and with `form` the fields a
    // POST sent (x-www-form-urlencoded); none when `name` is no activity page. "{{base}}" is left
    // for the server to fill.
    std::optional<std::string> page(const std::string& name, const std::string& query, const std::optional<std::string>& form);

    // A list answer with the sign-ups taken here counted in; other answers as they are.
    std::string settle(const std::string& method, std::string body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nw::standin
