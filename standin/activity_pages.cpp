/*
 * Builds the HTML for votes, vote results, surveys and sign-ups, stores what members send in, and
 * corrects list and detail replies so that they agree with the store. open() must run first: it
 * loads the page definitions and creates the three tables that page() and settle() read. page()
 * takes a static HTML file, works out the member from the address, lets the builder for the page's
 * kind handle a posted form, and puts the result at the file's marker. settle() adds the stored
 * counts to list replies and writes the asking member into detail addresses. Both work on one
 * shared Impl, which holds the definitions, the database and the callback told of each stored
 * entry.
 */
#include "standin/activity_pages.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/data/database.hpp"
#include "platform/net/url.hpp"
#include "standin/fixtures.hpp"
#include "standin/signed_fields.hpp"

namespace nw::standin {

namespace {

// Lets ids be compared as text whether the JSON holds 5 or "5". Null, booleans, fractions, arrays
// and objects all become empty text, which callers treat as missing.
std::string textOf(const Json& value)
{
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return "";
}

// Never fails: a fraction loses its decimals, and text that is not all digits, such as "-5" or "",
// counts as 0.
long long numberOf(const Json& value)
{
    if (value.is_number()) return value.get<long long>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // At most 17 digits get through, which always fit a long long, so stoll cannot throw for
        // an overflow.
        if (!text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) &&
            text.size() < 18)
            return std::stoll(text);
    }
    return 0;
}

// What the sign-up form's fields take (their "maxlength"), in characters.
constexpr std::size_t kNameLength = 20;
constexpr std::size_t kPhoneLength = 11;

// The characters of UTF-8 text (its bytes that start one).
std::size_t characters(const std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: "张三" has six bytes and gives 2.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // Stops at the first byte of the character after the last one wanted, so no character is
        // cut in half. For "张三a" and a count of 2, the starting bytes are at 0, 3 and 6; seen is 2
        // at byte 6, and the first six bytes are kept.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return text.substr(0, end);
}

// Empty text is refused too, so a missing id never passes as a number.
bool allDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::map<std::string, std::string> fieldsOf(const std::string& encoded)
{
    std::map<std::string, std::string> fields;
    // A name given twice counts with its last value (an address the app added "uid" to once more).
    for (auto& [name, value] : parseQuery(encoded, true)) fields[name] = std::move(value);
    return fields;
}

// A missing field and an empty one look the same to callers: both give empty text.
std::string field(const std::map<std::string, std::string>& fields, const std::string& name)
{
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// The page of the static folder an address names ("vote-x.html" of "{{base}}/static/vote-x.html?id=5");
// empty for any other address.
std::string staticPageOf(const std::string& address)
{
    const std::string folder = "/static/";
    const auto at = address.find(folder);
    if (at == std::string::npos) return {};
    const auto start = at + folder.size();
    const auto end = address.find_first_of("?#", start);
    return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The address with the value of its "uid" query item replaced by `member` (an address without one
// as it is).
std::string withMember(const std::string& address, const std::string& member)
{
    const auto query = address.find('?');
    if (query == std::string::npos) return address;
    for (auto at = address.find("uid=", query); at != std::string::npos; at = address.find("uid=", at + 1)) {
        // "uid=" may be the tail of a longer name such as "guid="; only one that follows "?" or
        // "&" is a whole item. The index at - 1 is valid because the search starts at the "?".
        if (address[at - 1] != '?' && address[at - 1] != '&') continue;
        const auto start = at + 4;
        const auto end = address.find_first_of("&#", start);
        // Only the first matching item is replaced, and what follows it is kept: "?id=5&uid=0#top"
        // with member "12" becomes "?id=5&uid=12#top". The member goes in unencoded, which suits
        // the all-digit ids settle() passes.
        return address.substr(0, start) + member + (end == std::string::npos ? std::string() : address.substr(end));
    }
    return address;
}

// Escapes the text itself, so callers pass plain text; text escaped beforehand would show its
// entities.
std::string message(const std::string& text, bool good)
{
    return std::string("<p class=\"") + (good ? "done" : "error") + "\">" + htmlEscaped(text) + "</p>\n";
}

}  // namespace

// Both kinds of quote are replaced as well, so the result can stand inside a quoted attribute
// value as the form builders use it. Each input character is handled once, so call it once per
// value: a second pass turns "&amp;" into "&amp;amp;".
std::string htmlEscaped(const std::string& raw)
{
    std::string out;
    for (char c : raw) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Holds the state and the page builders behind ActivityPages. The builders return only the
// fragment for the marker, and a posted form is handled before the fragment is chosen, so the
// answer already reflects what was just stored.
struct ActivityPages::Impl {
    std::filesystem::path dataFolder;
    std::string requestKey;
    // When this is empty, member() accepts nobody and every visitor is a guest.
    KnownMember known;
    Database database;
    // Definitions by page file name. open() keeps this an object even when the file cannot be
    // parsed, so looking up a name stays valid.
    Json pages = Json::object();
    Taken taken;

    // Without a state file the store is SQLite's in-memory database, so votes, answers and
    // sign-ups last only as long as it stays open.
    Impl(std::filesystem::path data, const std::filesystem::path& file, std::string key, KnownMember knownMember)
        : dataFolder(std::move(data)), requestKey(std::move(key)), known(std::move(knownMember)),
          database(file.empty() ? ":memory:" : file)
    {
    }

    // The member the address's "uid" names: an encrypted id, or on a sign-up form also the id
    // itself; none for an id no member has.
    std::optional<std::string> member(const std::map<std::string, std::string>& query, bool plainIdTaken) const
    {
        const std::string uid = field(query, "uid");
        // An absent uid and "0" both mean a guest.
        if (uid.empty() || uid == "0") return std::nullopt;
        std::optional<std::string> id;
        if (allDigits(uid)) {
            // A plain id on a page that does not take one leaves id unset, so the visitor counts
            // as a guest; it is not tried as an encrypted id.
            if (plainIdTaken) id = uid;
        } else {
            id = decryptParamsText(requestKey, uid);
        }
        // Decrypted text goes through the same checks as a plain id: it has to be digits and
        // belong to a known member.
        if (!id || !allDigits(*id) || !known || !known(*id)) return std::nullopt;
        return id;
    }

    // Tells what the page `name` took from the member: its kind, and the activity's title and
    // picture (a sign-up's are its article's, a page's title else).
    void tell(const std::string& kind, const std::string& name, const std::string& member,
              const std::string& event = {})
    {
        // Call this only after the row has been stored, as the builders do; a refused or failed
        // entry is not reported.
        if (!taken) return;
        std::string title, picture;
        if (!event.empty()) {
            const auto article = pickFixture(dataFolder / "news", "get.news.detial", Json{{"newsid", event}});
            const Json reply = article ? Json::parse(article->body, nullptr, false) : Json();
            // Parsing with exceptions off gives a value that is no object when the text is bad, so
            // this one test covers a missing article, broken JSON and an empty list. The title
            // then comes from the page below.
            if (reply.is_object() && reply.contains("data") && reply["data"].is_array() && !reply["data"].empty() &&
                reply["data"][0].is_object()) {
                const Json& record = reply["data"][0];
                title = textOf(record.value("cellphonetlilte", Json()));
                if (title.empty()) title = textOf(record.value("tlilte", Json()));
                picture = textOf(record.value("breviaryimges", Json()));
            }
        }
        if (title.empty()) {
            const auto html = readFileText(dataFolder / "static" / name);
            const auto open = html ? html->find("<title>") : std::string::npos;
            // With no opening tag, close becomes npos as well, so the title stays empty and
            // nothing is searched from an invalid position.
            const auto close = open == std::string::npos ? open : html->find("</title>", open);
            // 7 is the length of "<title>": with the tag at 20 and "</title>" at 31, the title is
            // the 4 characters from 27.
            if (close != std::string::npos) title = html->substr(open + 7, close - open - 7);
        }
        // "{{base}}" is passed on unfilled, so the receiver of the callback gets an address with
        // the placeholder still in it.
        Json activity{{"kind", kind},
                      {"title", title},
                      {"url", "{{base}}/static/" + name + (event.empty() ? "" : "?event=" + event)},
                      {"images", picture.empty() ? Json::array() : Json::array({picture})}};
        taken(member, activity);
    }

    // The query needs exactly one "?" for the key and must name its count "n", since the result is
    // read by that name.
    long long countOf(const char* query, const std::string& key)
    {
        auto rows = database.executeQuery(query, {key});
        return rows.empty() ? 0 : numberOf(rows.front()["n"]);
    }

    // What the page `name` took here: a vote's votes, a survey's answers, a sign-up form's
    // sign-ups (for `event` when the page names no event of its own); none for no activity page.
    std::optional<long long> takenBy(const std::string& name, const std::string& event)
    {
        // The name may come from any address in a list row, so one without a definition gives
        // none, which settle() tells apart from a count of 0.
        if (name.empty() || !pages.contains(name) || !pages[name].is_object()) return std::nullopt;
        const Json& definition = pages[name];
        const std::string kind = definition.value("kind", "");
        // A result page has no votes of its own: it names a vote and shares that vote's rows.
        if (kind == "vote" || kind == "result")
            return countOf("SELECT COUNT(*) AS n FROM activity_votes WHERE vote = ?",
                           textOf(definition.value("vote", Json())));
        if (kind == "survey")
            return countOf("SELECT COUNT(*) AS n FROM activity_answers WHERE survey = ?",
                           textOf(definition.value("survey", Json())));
        if (kind == "signup") {
            const std::string own = textOf(definition.value("event", Json()));
            // The event in the definition wins over the row's, the same order signUpPage() uses,
            // so the list and the page count the same sign-ups.
            return signUps(own.empty() ? event : own);
        }
        return std::nullopt;
    }

    // The page a list row leads to: its "jumpurl", else the address of its detail answer.
    std::string pageOfRow(const Json& row, const char* detailCall, const char* idField, const char* detailParameter)
    {
        std::string page = staticPageOf(textOf(row.value("jumpurl", Json())));
        // Lists without a detail call stop here; their idField is null and must not reach the
        // lookup below.
        if (!page.empty() || !detailCall) return page;
        const std::string id = textOf(row.value(idField, Json()));
        if (!allDigits(id)) return {};
        const auto detail = pickFixture(dataFolder / "news", detailCall, Json{{detailParameter, id}});
        const Json reply = detail ? Json::parse(detail->body, nullptr, false) : Json();
        if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array() || reply["data"].empty() ||
            !reply["data"][0].is_object())
            return {};
        return staticPageOf(textOf(reply["data"][0].value("url", Json())));
    }

    long long votesFor(const std::string& vote, const std::string& option)
    {
        auto rows = database.executeQuery("SELECT COUNT(*) AS n FROM activity_votes WHERE vote = ? AND option = ?", {vote, option});
        return rows.empty() ? 0 : numberOf(rows.front()["n"]);
    }

    std::optional<std::string> votedFor(const std::string& vote, const std::string& member)
    {
        // The table's primary key is vote and member together, so there is at most one row.
        auto rows = database.executeQuery("SELECT option FROM activity_votes WHERE vote = ? AND member = ?", {vote, member});
        if (rows.empty()) return std::nullopt;
        return textOf(rows.front()["option"]);
    }

    // The counts of a vote, each option's bar in its share of all votes.
    std::string counts(const Json& definition, const std::optional<std::string>& own)
    {
        // "vote", "options" and each option's "value" are read without a default, so a vote or
        // result definition must have them.
        const std::string vote = textOf(definition["vote"]);
        std::vector<long long> numbers;
        long long total = 0;
        for (const auto& option : definition["options"]) {
            // An option's number is the starting "count" from the definition plus the votes stored
            // here; a definition without "count" starts at 0.
            numbers.push_back(numberOf(option.value("count", Json(0))) + votesFor(vote, textOf(option["value"])));
            total += numbers.back();
        }
        std::string html = "<div class=\"counts\">\n";
        std::size_t i = 0;
        for (const auto& option : definition["options"]) {
            const long long n = numbers[i++];
            // Rounds to the nearest whole percent by adding half the total before dividing: 2 of 3
            // gives (200 + 1) / 3 = 67, and 1 of 3 gives 33. Rounded shares need not add up to
            // 100. A vote with no votes shows 0 and avoids dividing by zero.
            const long long share = total > 0 ? (n * 100 + total / 2) / total : 0;
            const bool mine = own && *own == textOf(option["value"]);
            html += "<p class=\"count\">" + htmlEscaped(option.value("label", "")) + (mine ? "（我的选择）" : "") + "：" +
                    std::to_string(n) + "票（" + std::to_string(share) + "%）</p>\n";
        }
        html += "<p class=\"total\">共" + std::to_string(total) + "人参与</p>\n</div>\n";
        return html;
    }

    std::string votePage(const std::string& pageName, const Json& definition, const std::optional<std::string>& member,
                         const std::optional<std::string>& form)
    {
        const std::string vote = textOf(definition["vote"]);
        std::string html;
        // Read before the form is handled, so a member's second post meets the earlier vote and is
        // refused.
        std::optional<std::string> own = member ? votedFor(vote, *member) : std::nullopt;
        // A form sent by a guest is ignored, and the guest gets the disabled form with the login
        // button.
        if (form && member) {
            const std::string chosen = field(fieldsOf(*form), "option");
            const auto& options = definition["options"];
            // The choice must be one of the definition's options, so a made-up value is not
            // stored. A form sent without a choice gives empty text and fails here too.
            const bool known = std::any_of(options.begin(), options.end(), [&](const Json& o) { return textOf(o["value"]) == chosen; });
            if (own) {
                html += message("您已投过票，每人限投一次。", false);
            } else if (!known) {
                html += message("请先选择一个方案。", false);
            } else if (database.executeUpdate("INSERT INTO activity_votes (vote, member, option) VALUES (?, ?, ?)",
                                              {vote, *member, chosen})) {
                // Setting own leads to the counts below, which are read after the insert and so
                // include this vote.
                own = chosen;
                html += message("投票成功，感谢参与！", true);
                tell("vote", pageName, *member);
            } else {
                html += message("投票没有成功，请稍后再试。", false);
            }
        }
        // Once a vote exists the form is not offered again; a refusal message, if there is one,
        // stands above the counts.
        if (own) return html + counts(definition, own);
        // The form: a member votes; a guest is asked to log in first.
        html += "<form method=\"post\" action=\"\">\n";
        for (const auto& option : definition["options"])
            html += "<p class=\"opt\"><label><input type=\"radio\" name=\"option\" value=\"" + htmlEscaped(textOf(option["value"])) +
                    "\"" + (member ? "" : " disabled") + "> " + htmlEscaped(option.value("label", "")) + "</label></p>\n";
        if (member) {
            html += "<p class=\"submit\"><button type=\"submit\" id=\"vote\">投票</button></p>\n";
        } else {
            html += "<p class=\"submit\"><button type=\"button\" id=\"login\" onclick=\"gologin()\">登录后投票</button></p>\n";
        }
        return html + "</form>\n";
    }

    std::string surveyPage(const std::string& pageName, const Json& definition,
                           const std::optional<std::string>& member, const std::optional<std::string>& form)
    {
        // Checked before the form, so an ended survey neither shows its questions nor stores
        // answers that are still sent in.
        if (definition.value("ended", false)) return "<p class=\"ended\">已结束</p>\n<p>本次调查已结束，感谢关注。</p>\n";
        const std::string survey = textOf(definition["survey"]);
        // Asks the store afresh on each call, because the answer matters both before the insert
        // and after a failed one. It is false for a guest.
        auto answered = [&] {
            return member && !database.executeQuery("SELECT 1 FROM activity_answers WHERE survey = ? AND member = ?", {survey, *member})
                                  .empty();
        };
        std::string html;
        std::map<std::string, std::string> sent;
        if (form && member) {
            sent = fieldsOf(*form);
            bool complete = true;
            Json answers = Json::object();
            for (const auto& question : definition["questions"]) {
                const std::string name = textOf(question["name"]);
                const std::string answer = field(sent, name);
                const auto& choices = question["choices"];
                // One unanswered question, or an answer that is not among its choices, makes the
                // whole form incomplete; nothing is stored in part.
                if (std::none_of(choices.begin(), choices.end(), [&](const Json& c) { return textOf(c) == answer; })) complete = false;
                answers[name] = answer;
            }
            if (answered()) {
                html += message("您已提交过问卷，每人限答一次。", false);
            } else if (!complete) {
                html += message("请回答全部问题后再提交。", false);
            } else if (database.executeUpdate("INSERT INTO activity_answers (survey, member, answers) VALUES (?, ?, ?)",
                                              {survey, *member, answers.dump()})) {
                tell("survey", pageName, *member);
                // Returns at once; going on would reach the check below and add the "already taken
                // part" message to the thanks.
                return message("提交成功，感谢您的参与！", true);
            } else {
                html += message("提交没有成功，请稍后再试。", false);
            }
        }
        if (answered()) return html + message("您已参与本次调查，感谢您的参与！", true);
        if (!member) return html + "<p class=\"submit\"><button type=\"button\" id=\"login\" onclick=\"gologin('')\">登录后答题</button></p>\n";
        html += "<form method=\"post\" action=\"\">\n";
        int number = 1;
        for (const auto& question : definition["questions"]) {
            const std::string name = textOf(question["name"]);
            html += "<p class=\"q\">" + std::to_string(number++) + ". " + htmlEscaped(question.value("text", "")) + "</p>\n";
            for (const auto& choice : question["choices"])
                html += "<p class=\"opt\"><label><input type=\"radio\" name=\"" + htmlEscaped(name) + "\" value=\"" + htmlEscaped(textOf(choice)) +
                        "\"" + (field(sent, name) == textOf(choice) ? " checked" : "") + "> " + htmlEscaped(textOf(choice)) + "</label></p>\n";
        }
        return html + "<p class=\"submit\"><button type=\"submit\" id=\"send\">提交问卷</button></p>\n</form>\n";
    }

    long long signUps(const std::string& event)
    {
        return countOf("SELECT COUNT(*) AS n FROM activity_signups WHERE event = ?", event);
    }

    // The count the event's list row starts from ("applyNum" of "get.active.list").
    long long listedSignUps(const std::string& event) const
    {
        const auto text = readFileText(dataFolder / "news" / "get.active.list.json");
        const Json list = text ? Json::parse(*text, nullptr, false) : Json();
        // A missing or unreadable list gives 0, and the page then counts only the sign-ups stored
        // here.
        if (!list.is_object() || !list.contains("data") || !list["data"].is_array()) return 0;
        for (const auto& row : list["data"])
            if (row.is_object() && textOf(row.value("newsid", Json())) == event) return numberOf(row.value("applyNum", Json(0)));
        return 0;
    }

    std::string signUpPage(const std::string& pageName, const Json& definition,
                           const std::map<std::string, std::string>& query, const std::optional<std::string>& member,
                           const std::optional<std::string>& form)
    {
        // An event fixed in the definition wins; otherwise one page can serve many events through
        // its "event" query item.
        std::string event = textOf(definition.value("event", Json()));
        if (event.empty()) event = field(query, "event");
        if (!allDigits(event)) return message("报名活动不存在。", false);
        auto joined = [&](const Json& row) {
            // A stored record that no longer parses is still shown as a sign-up, with an empty
            // name and 0 companions.
            const Json record = Json::parse(textOf(row["record"]), nullptr, false);
            return message("您已报名：" + (record.is_object() ? record.value("name", "") : std::string()) + "，同行" +
                               (record.is_object() ? record.value("companions", "0") : std::string("0")) + "人。",
                           true);
        };
        // Worked out when called, so after a successful insert it includes the new sign-up. The
        // sum is the list's starting number plus the stored rows, the same one settle() puts in
        // the sign-up list.
        auto count = [&] {
            return "<p class=\"count\">已参与" + std::to_string(listedSignUps(event) + signUps(event)) + "人</p>\n";
        };
        std::string html;
        std::map<std::string, std::string> sent;
        if (member) {
            auto rows = database.executeQuery("SELECT record FROM activity_signups WHERE event = ? AND member = ?", {event, *member});
            // Returns before the form is looked at, so posting again neither changes nor repeats
            // an existing sign-up.
            if (!rows.empty()) return joined(rows.front()) + count();
        }
        // A guest is asked to sign in before the form (the app's "gologin"); what a guest sends
        // anyway is refused the same way.
        if (!member)
            return message("请登录后报名。", false) +
                   "<p class=\"submit\"><button type=\"button\" id=\"login\" "
                   "onclick=\"gologin('')\">登录后报名</button></p>\n" +
                   count();
        if (form) {
            sent = fieldsOf(*form);
            std::string name = field(sent, "name");
            // For a name of blanks only, the first search finds nothing and the whole text is
            // erased. The next line then gets npos + 1, which is 0, and erasing from 0 in empty
            // text is harmless.
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            const std::string phone = field(sent, "phone");
            const std::string companions = field(sent, "companions").empty() ? "0" : field(sent, "companions");
            if (name.empty()) {
                html += message("请填写姓名。", false);
            } else if (characters(name) > kNameLength) {
                html += message("姓名不能超过" + std::to_string(kNameLength) + "个字。", false);
            } else if (phone.size() != kPhoneLength || !allDigits(phone)) {
                // The order of these tests matters: only digits and at most two of them reach
                // stoi, so it cannot throw. "10" passes, while "11" and "010" are refused.
                html += message("请填写11位手机号。", false);
            } else if (!allDigits(companions) || companions.size() > 2 || std::stoi(companions) > 10) {
                html += message("同行人数请填0到10。", false);
            } else {
                // Stores the trimmed name, while the form shown after an error keeps the name as
                // it was typed.
                const Json record = {{"name", name}, {"phone", phone}, {"companions", companions}};
                if (database.executeUpdate("INSERT INTO activity_signups (event, member, record) VALUES (?, ?, ?)",
                                           {event, *member, record.dump()})) {
                    tell("signup", pageName, *member, event);
                    return message("报名成功！活动前一天将短信通知您。", true) + count();
                }
                html += message("报名没有成功，请稍后再试。", false);
            }
        }
        // Computed again because the form is also shown when nothing was sent; 0 is then
        // preselected.
        const std::string companions = field(sent, "companions").empty() ? "0" : field(sent, "companions");
        // The form keeps what was typed, no more of it than its fields take.
        html +=
            "<form method=\"post\" action=\"\">\n"
            "<p class=\"label\">姓名</p>\n<input type=\"text\" name=\"name\" placeholder=\"请输入姓名\" maxlength=\"" +
            std::to_string(kNameLength) + "\" value=\"" +
            htmlEscaped(firstCharacters(field(sent, "name"), kNameLength)) +
            "\">\n"
            "<p class=\"label\">手机号</p>\n<input type=\"tel\" name=\"phone\" placeholder=\"请输入11位手机号\" "
            "maxlength=\"" +
            std::to_string(kPhoneLength) + "\" value=\"" +
            htmlEscaped(firstCharacters(field(sent, "phone"), kPhoneLength)) +
            "\">\n<p class=\"label\">同行人数</p>\n<select name=\"companions\">\n";
        // An option is selected by comparing text, so a sent "2" selects the third entry.
        for (int n = 0; n <= 4; ++n)
            html += "<option value=\"" + std::to_string(n) + "\"" + (companions == std::to_string(n) ? " selected" : "") + ">" +
                    std::to_string(n) + "人</option>\n";
        html += "</select>\n<p class=\"submit\"><button type=\"submit\" id=\"send\">提交报名</button></p>\n</form>\n";
        return html + count();
    }
};

ActivityPages::ActivityPages(std::filesystem::path dataFolder, std::filesystem::path stateFile, std::string requestKey,
                             KnownMember knownMember)
    : impl_(std::make_unique<Impl>(std::move(dataFolder), stateFile, std::move(requestKey), std::move(knownMember)))
{
}

// Defined here, where Impl is complete, because unique_ptr must see the whole type to delete it.
ActivityPages::~ActivityPages() = default;

// Call it before page() and settle(). A bad activities.json only leaves the service without
// activity pages; false is returned just for a store that cannot be opened or set up.
bool ActivityPages::open()
{
    const auto text = readFileText(impl_->dataFolder / "activities.json");
    // A missing file counts as no definitions and gives no message; only a file that is there but
    // holds no JSON object is reported.
    impl_->pages = text ? Json::parse(*text, nullptr, false) : Json::object();
    if (!impl_->pages.is_object()) {
        std::cerr << "nearwell-standin: activities.json cannot be read\n";
        impl_->pages = Json::object();
    }
    auto& db = impl_->database;
    if (!db.open()) {
        std::cerr << "nearwell-standin: cannot open the activities' store: " << db.lastErrorMessage() << "\n";
        return false;
    }
    // The primary keys enforce one vote, one answer and one sign-up per member: a second insert
    // fails, and the builders show their "not successful" message. IF NOT EXISTS keeps the rows of
    // an earlier run when a state file is used.
    for (const char* statement : {
             "CREATE TABLE IF NOT EXISTS activity_votes (vote TEXT NOT NULL, member TEXT NOT NULL, option TEXT NOT NULL,"
             " PRIMARY KEY (vote, member))",
             "CREATE TABLE IF NOT EXISTS activity_answers (survey TEXT NOT NULL, member TEXT NOT NULL, answers TEXT NOT NULL,"
             " PRIMARY KEY (survey, member))",
             "CREATE TABLE IF NOT EXISTS activity_signups (event TEXT NOT NULL, member TEXT NOT NULL, record TEXT NOT NULL,"
             " PRIMARY KEY (event, member))"}) {
        if (!db.executeUpdate(statement)) {
            std::cerr << "nearwell-standin: the activities' store cannot be used: " << db.lastErrorMessage() << "\n";
            return false;
        }
    }
    return true;
}

// Replaces the callback set before; an empty one turns the reports off.
void ActivityPages::onTaken(Taken taken) { impl_->taken = std::move(taken); }

std::optional<std::string> ActivityPages::page(const std::string& name, const std::string& query, const std::optional<std::string>& form)
{
    // Only names defined in activities.json are served, and this check comes before the name
    // becomes part of a file path.
    if (!impl_->pages.contains(name) || !impl_->pages[name].is_object()) return std::nullopt;
    const Json& definition = impl_->pages[name];
    auto html = readFileText(impl_->dataFolder / "static" / name);
    if (!html) return std::nullopt;
    const auto asked = fieldsOf(query);
    const std::string kind = definition.value("kind", "");
    std::string made;
    if (kind == "vote") {
        made = impl_->votePage(name, definition, impl_->member(asked, false), form);
    } else if (kind == "result") {
        // Results are the same for every visitor, so the uid is not read and no option is marked
        // as the visitor's own.
        made = impl_->counts(definition, std::nullopt);
    } else if (kind == "survey") {
        made = impl_->surveyPage(name, definition, impl_->member(asked, false), form);
    } else if (kind == "signup") {
        made = impl_->signUpPage(name, definition, asked, impl_->member(asked, true), form);
    }
    const std::string marker = "{{activity}}";
    // Only the first marker is filled, and the inserted text is not searched again, so a marker
    // typed into a form field stays plain text. A file without a marker is returned unchanged,
    // though a posted form has been handled by then.
    if (auto at = html->find(marker); at != std::string::npos) html->replace(at, marker.size(), made);
    return html;
}

// Works on a parsed copy and returns the given body untouched when the method is not covered, the
// JSON does not have the expected shape or nothing had to change. Only a real change is written
// out again, as that may alter the spacing of the text.
std::string ActivityPages::settle(const std::string& method, const Json& given, std::string body)
{
    // A list: the field that counts a row, and where the row's page is found.
    struct List {
        const char* method;
        const char* countField;
        const char* detailCall;
        const char* idField;
        const char* detailParameter;
    };
    // The first two lists have no detail call: sign-up rows are counted by their event, and
    // activity rows find their page through "jumpurl" alone. The vote and survey lists can fall
    // back on the detail answer for the row's id.
    static const List kLists[] = {
        {"get.active.list", "applyNum", nullptr, nullptr, nullptr},
        {"get.activity.list", "totalcount", nullptr, nullptr, nullptr},
        {"get.vote.list", "votecount", "get.vote.detail", "voteid", "voteid"},
        {"get.survey.list", "ThemeCount", "get.survey.detial", "ThemeID", "themeid"},
    };
    const bool detail = method == "get.vote.detail" || method == "get.survey.detial";
    const auto list =
        std::find_if(std::begin(kLists), std::end(kLists), [&](const List& l) { return method == l.method; });
    if (!detail && list == std::end(kLists)) return body;
    Json reply = Json::parse(body, nullptr, false);
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return body;
    bool changed = false;
    if (detail) {
        // The page is made for the member who asked (the app puts the member's token in its place).
        const std::string member = given.is_object() ? textOf(given.value("userid", Json())) : std::string();
        // A guest or an unknown id gets the address as it stands, with whatever uid it already
        // has.
        if (!allDigits(member) || !impl_->known || !impl_->known(member)) return body;
        for (auto& row : reply["data"]) {
            if (!row.is_object() || !row.contains("url")) continue;
            const std::string address = textOf(row["url"]);
            const std::string own = withMember(address, member);
            if (own == address) continue;
            row["url"] = own;
            changed = true;
        }
        return changed ? reply.dump() : body;
    }
    for (auto& row : reply["data"]) {
        // The count is only corrected, never added: a row without the field stays without it.
        if (!row.is_object() || !row.contains(list->countField)) continue;
        const std::string event = textOf(row.value("newsid", Json()));
        std::optional<long long> taken;
        // Making a std::string compares the characters; two plain char pointers would compare
        // addresses.
        if (list->countField == std::string("applyNum")) {
            // The sign-up list: each row is an event, whose article holds the form.
            if (allDigits(event)) taken = impl_->signUps(event);
        } else {
            taken =
                impl_->takenBy(impl_->pageOfRow(row, list->detailCall, list->idField, list->detailParameter), event);
            // A sign-up of the activities list leads to its article, whose form counts by the event.
            if (!taken && numberOf(row.value("type", Json(0))) == 2 && allDigits(event)) taken = impl_->signUps(event);
        }
        // Skips rows with nothing stored, so their original count keeps its exact form.
        if (!taken || *taken == 0) continue;
        Json& count = row[list->countField];
        const long long now = numberOf(count) + *taken;
        // Keeps the field's type, as the reader may expect text or a number: "120" with 3 stored
        // becomes "123", and 120 becomes 123.
        count = count.is_string() ? Json(std::to_string(now)) : Json(now);
        changed = true;
    }
    return changed ? reply.dump() : body;
}

}  // namespace nw::standin
