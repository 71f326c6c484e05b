/*
 * Keeps what members earn and hold in the SQLite store: sign-ins, gold and its log, coupons, gold
 * exchanges and family accounts. A call meets this code in two steps: answer() gives a complete
 * reply or none, and settle() works on a reply that already exists, writing down what it grants
 * and putting the kept figures into it. Gold sits in accounts named by text and moves through
 * changeGold(). One-time grants rest on the tables' unique keys, read back through db_.changes().
 * Members the state made start empty, while the others start from the fixtures' figures.
 * createTables() has to succeed before the rest is used.
 */
#include "standin/rewards.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/data/database.hpp"
#include "standin/fields.hpp"
#include "standin/orders.hpp"
#include "standin/sequence.hpp"

namespace nw::standin {

namespace {

// The server's words for a second sign-in on one day.
constexpr const char* kSignedAlready = "今天已经签过到了，明天再来吧";
// The titles of the rules' entries ("get.member.integralrole") of what earns gold.
constexpr const char* kReadGold = "阅读新闻";
constexpr const char* kShareGold = "分享文章";
constexpr const char* kAdGold = "阅读广告";
constexpr const char* kCommentGold = "发表评论";
// Family accounts the state opens get ids from here on (the fixtures' are below).
constexpr long long kFirstOwnHome = 9001;
// The ids of the coupons and red packets a member holds, above the fixtures'.
constexpr long long kFirstHeldId = 3400000;
// A family holds its master and at most this many more members.
constexpr long long kFamilyPlaces = 3;

// The stand-in's field readers (fields.hpp), by the names this file uses.
long long fieldNumber(const Json& record, const char* name) { return leadingNumber(record, name); }

Json* firstOf(Json& reply) { return firstRecord(reply); }

bool taken(const Json& reply) { return accepted(reply); }

std::string oneRecord(Json record) { return recordReply(std::move(record)).dump(); }

std::string stateWith(int state, const std::string& message) { return stateReply(state, message).dump(); }

// The first of the three spellings found in the call decides, and a call that names no page counts
// as the first. The list answers use this to put the kept rows on page one alone, so that later
// pages do not repeat them.
bool firstPageAsked(const Json& given)
{
    for (const char* name : {"pageIndex", "pageindex", "PageIndex"}) {
        if (given.contains(name)) return fieldNumber(given, name) <= 1;
    }
    return true;
}

// Writes the sign apart from the amount: -30 becomes "-30.00", 30 becomes "+30.00" and 0 becomes
// "+0.00".
std::string scoreText(long long amount) { return (amount < 0 ? "-" : "+") + std::to_string(amount < 0 ? -amount : amount) + ".00"; }

}  // namespace

Rewards::Rewards(Database& database, Fixture fixture, OwnMember ownMember, std::function<std::string()> now)
    : db_(database), fixture_(std::move(fixture)), own_(std::move(ownMember)), now_(std::move(now))
{
}

// The keys carry rules that the code below relies on: one sign-in per member and day, one payment
// per member, day, title and item, one held coupon per source, and one family per master. The
// holds and members tables, which are also queried below, are not made here.
bool Rewards::createTables()
{
    const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS signins (member TEXT NOT NULL, day TEXT NOT NULL, PRIMARY KEY (member, day))",
        "CREATE TABLE IF NOT EXISTS gold (account TEXT PRIMARY KEY, amount INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS goldlog (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL,"
        " account TEXT NOT NULL, time TEXT NOT NULL, amount INTEGER NOT NULL, source TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS earned (member TEXT NOT NULL, day TEXT NOT NULL, title TEXT NOT NULL,"
        " item TEXT NOT NULL, PRIMARY KEY (member, day, title, item))",
        "CREATE TABLE IF NOT EXISTS exchanges (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL,"
        " record TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS held (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL, kind TEXT NOT "
        "NULL,"
        " source TEXT NOT NULL, record TEXT NOT NULL, UNIQUE (member, kind, source))",
        "CREATE TABLE IF NOT EXISTS used (member TEXT NOT NULL, kind TEXT NOT NULL, id TEXT NOT NULL,"
        " PRIMARY KEY (member, kind, id))",
        "CREATE TABLE IF NOT EXISTS homes (id INTEGER PRIMARY KEY, master TEXT NOT NULL UNIQUE, made TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS relations (member TEXT NOT NULL, home INTEGER NOT NULL, role TEXT NOT NULL,"
        " state INTEGER NOT NULL, added TEXT NOT NULL, PRIMARY KEY (member, home))",
    };
    // Stops at the first statement the store refuses; the tables made before it stay, and IF NOT
    // EXISTS lets a later call go over them again.
    for (const char* statement : schema) {
        if (!db_.executeUpdate(statement)) return false;
    }
    return true;
}

// now_ has to give text that begins with YYYY-MM-DD. These ten characters are the key of a day in
// signins and earned, and the prefix by which the gold log is searched.
std::string Rewards::today() const { return now_().substr(0, 10); }

// ---- gold

std::string Rewards::memberAccount(const std::string& member) { return "member/" + member; }

// A stored row wins over everything else. Without one, a "home/" account has nothing, and a
// "member/" or "fixturehome/" account gets its starting figure from the fixtures' sign-in month.
// Reading does not create the row; changeGold() does that.
long long Rewards::gold(const std::string& account)
{
    auto rows = db_.executeQuery("SELECT amount FROM gold WHERE account = ?", {account});
    if (!rows.empty()) return fieldNumber(rows.front(), "amount");
    if (account.rfind("home/", 0) == 0) return 0;
    // A fixture member starts from the fixtures' figures: its own gold and its family's.
    const bool family = account.rfind("fixturehome/", 0) == 0;
    // Both remaining kinds of account carry the member's id after the slash, so "member/52" and
    // "fixturehome/52" both lead to member 52 and differ only in the field read below.
    const std::string member = account.substr(account.find('/') + 1);
    if (own_(member)) return 0;
    const auto month = fixture_("news", "get.member.signlog", Json{{"userid", member}});
    Json copy = month ? *month : Json();
    const Json* first = firstOf(copy);
    return first ? fieldNumber(*first, family ? "homescore" : "userscore") : 0;
}

bool Rewards::changeGold(const std::string& member, const std::string& account, long long amount,
                         const std::string& source)
{
    // The account's row from its starting figure, then the change only where it leaves no debt.
    db_.executeUpdate("INSERT OR IGNORE INTO gold (account, amount) VALUES (?, ?)", {account, gold(account)});
    // The balance test and the change are one statement, so nothing can come between them. With 50
    // in the account and a change of -80, 50 - 80 is below 0, no row matches, changes() is 0 and
    // the call fails with the balance as it was. A change of -50 passes and leaves 0.
    if (!db_.executeUpdate("UPDATE gold SET amount = amount + ? WHERE account = ? AND amount + ? >= 0",
                           {amount, account, amount}) ||
        db_.changes() != 1)
        return false;
    // Logged only once the balance has moved. The source text matters beyond display:
    // earnedToday() counts these rows by it, so gold earned under a rule must be logged under that
    // rule's exact title.
    db_.executeUpdate("INSERT INTO goldlog (member, account, time, amount, source) VALUES (?, ?, ?, ?, ?)",
                      {member, account, now_(), amount, source});
    return true;
}

// Counts log rows, not gold, so it compares directly with a rule's daily limit. The day is matched
// as a prefix of the logged time.
long long Rewards::earnedToday(const std::string& member, const std::string& title)
{
    auto rows =
        db_.executeQuery("SELECT COUNT(*) AS n FROM goldlog WHERE member = ? AND source = ? AND time LIKE ? || '%'",
                         {member, title, today()});
    return rows.empty() ? 0 : fieldNumber(rows.front(), "n");
}

// Returns the gold really added, or 0 when nothing was: no member, no rule of this title, the
// limit reached, the item already paid today, or the balance change refused. An empty item skips
// the once-a-day check, so only the limit bounds it. With a limit of 5, a fixture count of 2 and 3
// log rows today, 2 + 3 reaches 5 and nothing is paid.
long long Rewards::earn(const std::string& member, const std::string& title, const std::string& item)
{
    if (member.empty()) return 0;
    // The rules' entry: what it pays, how often a day, and what a fixture member earned today before.
    long long amount = 0, limit = 0, counted = 0;
    const auto rules = fixture_("news", "get.member.integralrole", Json{{"userid", member}});
    if (rules && rules->is_object() && rules->contains("data") && (*rules)["data"].is_array()) {
        for (const auto& rule : (*rules)["data"]) {
            if (fieldText(rule, "Title") != title) continue;
            amount = fieldNumber(rule, "money");
            limit = fieldNumber(rule, "limit");
            // The fixtures' count belongs to the fixture member alone; a member the state made
            // starts the day at 0 and is counted by the log only.
            if (!own_(member)) counted = fieldNumber(rule, "Count");
        }
    }
    if (amount <= 0 || limit <= 0 || counted + earnedToday(member, title) >= limit) return 0;
    if (!item.empty()) {
        // The item is claimed before the gold is paid. A repeat on the same day hits the primary
        // key, the insert is ignored, and changes() is 0. The limit is checked first, so an item
        // turned away by the limit is not marked as earned.
        db_.executeUpdate("INSERT OR IGNORE INTO earned (member, day, title, item) VALUES (?, ?, ?, ?)",
                          {member, today(), title, item});
        if (db_.changes() != 1) return 0;
    }
    return changeGold(member, memberAccount(member), amount, title) ? amount : 0;
}

// What an account can still spend is its balance less the gold held by orders in the state 'held'.
// With 100 gold and holds of 30 and 20, 50 is left; if the holds exceed the balance the answer is
// 0, not a negative number. COALESCE makes the sum 0 when there are no holds.
long long Rewards::spendable(const std::string& account)
{
    // The holds are the orders' (orders.cpp keeps them).
    auto rows = db_.executeQuery("SELECT COALESCE(SUM(gold), 0) AS n FROM holds WHERE account = ? AND state = 'held'",
                                 {account});
    return std::max(0LL, gold(account) - (rows.empty() ? 0 : fieldNumber(rows.front(), "n")));
}

// A family kept in the store comes first, so a fixture member who joins one uses "home/" and its
// id from then on. Without such a family, a member the state made has no account at all, and a
// fixture member falls back to the family gold of the fixtures. Callers must handle none.
std::optional<std::string> Rewards::familyAccount(const std::string& member)
{
    if (member.empty()) return std::nullopt;
    if (auto home = homeOf(member)) return "home/" + fieldText(*home, "home");
    if (own_(member)) return std::nullopt;
    return "fixturehome/" + member;
}

// ---- sign-ins

bool Rewards::signedOn(const std::string& member, const std::string& day)
{
    return !db_.executeQuery("SELECT day FROM signins WHERE member = ? AND day = ?", {member, day}).empty();
}

// Builds the calendar of the current month from two sources: the fixtures' days, for a fixture
// member, and the rows of signins. An empty member gets a month with no days signed and both gold
// figures at 0.
Json Rewards::signMonth(const std::string& member)
{
    // The cuts at 0, 5 and 8 rely on the YYYY-MM-DD form. Going through numbers also drops the
    // leading zero, so month "05" appears as 5 in the caption.
    const std::string day = today();
    const long long year = std::stoll(day.substr(0, 4));
    const unsigned month = static_cast<unsigned>(std::stoul(day.substr(5, 2)));
    const unsigned date = static_cast<unsigned>(std::stoul(day.substr(8, 2)));
    namespace chrono = std::chrono;
    const chrono::year_month thisMonth{chrono::year{static_cast<int>(year)}, chrono::month{month}};
    const chrono::weekday firstWeekday{chrono::sys_days{thisMonth / 1}};
    const unsigned length = static_cast<unsigned>((thisMonth / chrono::last).day());
    const std::string caption = std::to_string(year) + "年" + std::to_string(month) + "月";
    // A fixture member's days before today are the fixtures' month, when it is this one.
    std::vector<bool> fixtureDays(32, false);
    if (!member.empty() && !own_(member)) {
        auto fixed = fixture_("news", "get.member.signlog", Json{{"userid", member}});
        Json copy = fixed ? *fixed : Json();
        // The fixtures' month counts only if its caption equals this month's, character for
        // character; otherwise its days would be shown in the wrong month.
        if (const Json* record = firstOf(copy); record && fieldText(*record, "dayandyear") == caption) {
            for (const auto& entry : record->value("daylist", Json::array())) {
                const long long d = fieldNumber(entry, "mouthday");
                // Today and later days are left out, since for today only a row in signins counts.
                // The two bounds also keep the index inside the 32 entries, where 0 stays unused
                // so that a date is its own index.
                if (d > 0 && d < static_cast<long long>(date) && fieldNumber(entry, "issign") == 1)
                    fixtureDays[static_cast<std::size_t>(d)] = true;
            }
        }
    }
    // Eight characters keep the second dash, so the search matches every day of this month and no
    // other month.
    const std::string prefix = day.substr(0, 8);
    std::vector<bool> signedDays = fixtureDays;
    for (const auto& row : db_.executeQuery("SELECT day FROM signins WHERE member = ? AND day LIKE ? || '%'", {member, prefix})) {
        const std::string signedDay = fieldText(row, "day");
        if (signedDay.size() == 10) signedDays[std::stoul(signedDay.substr(8, 2))] = true;
    }
    Json days = Json::array();
    // The weekday is counted on from that of the 1st. If the 1st is a Wednesday (3), day 5 gives
    // (3 + 5 - 1) % 7 = 0, a Sunday.
    for (long long d = 1; d <= static_cast<long long>(length); ++d) {
        // Sunday is 0.
        const long long weekday = (firstWeekday.c_encoding() + d - 1) % 7;
        days.push_back(Json{{"dayweek", weekday},
                            {"mouthday", d},
                            {"issign", signedDays[static_cast<std::size_t>(d)] ? 1 : 0},
                            {"istaday", d == static_cast<long long>(date) ? 1 : 0}});
    }
    // A member without a family account is shown a family score of 0, which looks the same as a
    // family with no gold.
    const auto family = familyAccount(member);
    return Json{{"daylist", std::move(days)},
                {"dayandyear", caption},
                {"homescore", std::to_string(family ? gold(*family) : 0)},
                {"userscore", std::to_string(member.empty() ? 0 : gold(memberAccount(member)))},
                {"todaysigned", signedOn(member, day) ? 1 : 0}};
}

// ---- coupons and red packets

Json Rewards::heldCoupons(const std::string& member, const std::string& kind, bool usable)
{
    // Gives the newest first, either the usable ones or the spent ones. Whether one is spent is
    // not in its record but looked up in the used table, so the state fields are set afresh on
    // each read.
    Json rows = Json::array();
    const char* idField = kind == "coupon" ? "ucid" : "myrpid";
    for (const auto& row : db_.executeQuery("SELECT id, record FROM held WHERE member = ? AND kind = ? ORDER BY id DESC",
                                            {member, kind})) {
        // Parsing without exceptions turns a damaged record into a value that is no object, and
        // the row is skipped instead of failing the whole list.
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (!record.is_object()) continue;
        // The id shown is derived from the row, so row 12 becomes 3400012. The same id is the key
        // in the used table, so changing the base would detach spent marks from their coupons.
        record[idField] = kFirstHeldId + fieldNumber(row, "id");
        const bool spent = used(member, kind, fieldText(record, idField));
        // The two flags are opposites for a row that is wanted: a usable list drops the spent, a
        // spent list drops the unspent.
        if (spent == usable) continue;
        record["state"] = spent ? 2 : 1;
        record["stateinfo"] = spent ? "已使用" : "未使用";
        rows.push_back(std::move(record));
    }
    return rows;
}

bool Rewards::used(const std::string& member, const std::string& kind, const std::string& id)
{
    return !db_.executeQuery("SELECT id FROM used WHERE member = ? AND kind = ? AND id = ?", {member, kind, id}).empty();
}

// Works both ways, so a deduction can be given back by removing its mark. Repeating either
// direction changes nothing, because the insert ignores an existing key and the delete may match
// no row.
void Rewards::markUsed(const std::string& member, const std::string& kind, const std::string& id, bool spent)
{
    if (spent)
        db_.executeUpdate("INSERT OR IGNORE INTO used (member, kind, id) VALUES (?, ?, ?)", {member, kind, id});
    else
        db_.executeUpdate("DELETE FROM used WHERE member = ? AND kind = ? AND id = ?", {member, kind, id});
}

// ---- family accounts

std::optional<Json> Rewards::homeOf(const std::string& member)
{
    // Only state 1 is membership; 2 is an open invitation and 4 a declined one, and neither gives
    // a family. The join also leaves out a relation whose family row is gone.
    auto rows = db_.executeQuery("SELECT relations.home AS home, relations.role AS role, homes.master AS master FROM relations"
                                 " JOIN homes ON homes.id = relations.home WHERE relations.member = ? AND relations.state = 1",
                                 {member});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Turns a relation row into the entry the family answers show. The row has to carry "member",
// "role" and "state"; it may come from the relations table or be put together by the caller, as
// the invitation check does.
Json Rewards::familyEntry(const Json& row, const std::string& homeid)
{
    const std::string member = fieldText(row, "member");
    std::string name, portrait = "{{base}}/pictures/avatar.png", mobile;
    // The members table is asked first and the fixtures only when it has no such member. If
    // neither knows the id, the entry still goes out with the default picture, no phone number and
    // the general name.
    auto mine = db_.executeQuery("SELECT mobile, profile FROM members WHERE CAST(id AS TEXT) = ?", {member});
    if (!mine.empty()) {
        mobile = fieldText(mine.front(), "mobile");
        const Json profile = Json::parse(fieldText(mine.front(), "profile"), nullptr, false);
        name = fieldText(profile, "userName");
        if (!fieldText(profile, "portrait").empty()) portrait = fieldText(profile, "portrait");
    } else if (auto info = fixture_("news", "get.member.information", Json{{"userid", member}})) {
        Json copy = *info;
        // The fixtures' record is used only if it is really about this member, so that one
        // person's name and phone are not shown for another.
        if (const Json* record = firstOf(copy); record && fieldText(*record, "userid") == member) {
            name = fieldText(*record, "userName");
            portrait = fieldText(*record, "portrait");
            mobile = fieldText(*record, "usermobile");
        }
    }
    auto master = db_.executeQuery("SELECT master FROM homes WHERE CAST(id AS TEXT) = ?", {homeid});
    // Ownership comes from the family's own row, not from the role text, which is only a label
    // such as father or mother.
    const bool owner = !master.empty() && fieldText(master.front(), "master") == member;
    const std::string role = fieldText(row, "role");
    return Json{{"userid", member},
                {"portrait", portrait},
                {"homeid", homeid},
                {"isowner", owner ? "1" : "0"},
                {"usermobile", mobile},
                {"relationrole", role},
                {"username", name.empty() ? std::string("塔恩威克网友") : name},
                {"relationid", member + "01"},
                {"rolename", role},
                {"homescore", std::to_string(gold("home/" + homeid))},
                {"state", fieldText(row, "state")}};
}

// Handles opening, listing, inviting, answering an invitation, leaving and dissolving. None means
// the call is not about a family the state keeps, or not one of these calls, and is left to
// others. A relation begins in state 2, becomes 1 when accepted or 4 when declined, and is deleted
// on leaving.
std::optional<std::string> Rewards::answerFamily(const std::string& method, const Json& given)
{
    const std::string member = callMember(given);
    const bool own = own_(member);
    const std::string homeid = fieldText(given, "homeid");
    // Comparing as text lets any caller's homeid be tried without converting it. Only an id that
    // matches a stored family gets past this, so the later std::stoll on homeid works on a plain
    // number.
    const bool ownHome =
        !homeid.empty() && !db_.executeQuery("SELECT id FROM homes WHERE CAST(id AS TEXT) = ?", {homeid}).empty();
    // A member can have several rows in state 2, and the one with the highest rowid, the latest
    // written, is taken.
    const auto invitation = [this](const std::string& who) {
        auto rows = db_.executeQuery("SELECT relations.home AS home, relations.role AS role, relations.added AS added,"
                                     " homes.master AS master FROM relations JOIN homes ON homes.id = relations.home"
                                     " WHERE relations.member = ? AND relations.state = 2 ORDER BY relations.rowid DESC",
                                     {who});
        return rows.empty() ? std::optional<Json>() : std::optional<Json>(rows.front());
    };

    if (method == "set.homeaccount.add") {
        if (!own) return std::nullopt;
        if (auto home = homeOf(member))
            return oneRecord(Json{{"state", 0}, {"recode", fieldText(*home, "home")}, {"msg", "您已拥有家庭账户"}});
        // An id of the kept sequence: a dissolved family's is never given again (a store kept before
        // the sequence starts it above the families it holds).
        const auto top = db_.executeQuery("SELECT MAX(id) + 1 AS next FROM homes");
        // The larger of the two starts is offered to the sequence: with no family stored it is
        // 9001, and with 9005 as the highest id stored it is 9006.
        const auto id =
            nextInSequence(db_, "homes", std::max(kFirstOwnHome, top.empty() ? 0 : fieldNumber(top.front(), "next")));
        if (!id) return stateWith(0, "家庭账户开通失败");
        db_.executeUpdate("INSERT INTO homes (id, master, made) VALUES (?, ?, ?)", {*id, member, now_()});
        // Leaving any invitation behind: a member belongs to one family.
        db_.executeUpdate("DELETE FROM relations WHERE member = ?", {member});
        // The founder is written straight into state 1, which is what makes homeOf() find the
        // family. Role id "-1" gives father, and any other value, or none, gives mother.
        db_.executeUpdate("INSERT INTO relations (member, home, role, state, added) VALUES (?, ?, ?, 1, ?)",
                          {member, *id, fieldText(given, "roleid") == "-1" ? "爸爸" : "妈妈", now_()});
        return oneRecord(Json{{"state", 1}, {"recode", std::to_string(*id)}, {"msg", "家庭账户开通成功"}});
    }
    if (method == "get.homerelation.list") {
        if (!ownHome) return std::nullopt;
        // A family's list is its members' alone.
        if (db_.executeQuery("SELECT member FROM relations WHERE member = ? AND CAST(home AS TEXT) = ? AND state = 1",
                             {member, homeid})
                .empty())
            return stateWith(0, "家庭账户不存在");
        // The caller's own row is split off from the rest. There is no filter on state, so invited
        // and declined people are listed too, and each entry's "state" tells them apart.
        Json self = Json::object();
        Json others = Json::array();
        for (const auto& row : db_.executeQuery("SELECT member, role, state FROM relations WHERE CAST(home AS TEXT) = ?"
                                                " ORDER BY rowid",
                                                {homeid})) {
            Json entry = familyEntry(row, homeid);
            if (fieldText(row, "member") == member) self = std::move(entry);
            else others.push_back(std::move(entry));
        }
        return oneRecord(Json{{"state", 1}, {"msg", ""}, {"selfinfo", self}, {"relationlist", others}});
    }
    if (method == "set.homerelation.add") {
        if (!ownHome) return std::nullopt;
        const std::string invited = fieldText(given, "userid");
        // The order of these checks decides the code the caller sees: -2 for someone already in a
        // family, then -3 for someone with an open invitation from any family, and 0 for a full
        // one.
        if (homeOf(invited)) return stateWith(-2, "对方已有家庭账户");
        if (invitation(invited)) return stateWith(-3, "对方正被邀请");
        auto counted = db_.executeQuery("SELECT COUNT(*) AS n FROM relations WHERE CAST(home AS TEXT) = ? AND state IN (1, 2)",
                                        {homeid});
        // The count includes the master and open invitations. With the master and two others n is
        // 3 and one place is left; with the master and three others n is 4, which is above 3, and
        // the family is full.
        if (!counted.empty() && fieldNumber(counted.front(), "n") > kFamilyPlaces) return stateWith(0, "家庭成员已满");
        std::string role;
        // The role is stored as its name, not its id. An id that is not in the fixtures' list
        // leaves it empty, and the invitation is still sent.
        if (auto roles = fixture_("news", "get.homerelationrole.list", Json{{"pageSize", "100"}})) {
            for (const auto& entry : roles->value("data", Json::array())) {
                if (fieldText(entry, "roleid") == fieldText(given, "roleid")) role = fieldText(entry, "rolename");
            }
        }
        // The key is member and family, so inviting someone who declined earlier replaces the old
        // row of state 4 with a new open invitation.
        db_.executeUpdate("INSERT OR REPLACE INTO relations (member, home, role, state, added) VALUES (?, ?, ?, 2, ?)",
                          {invited, std::stoll(homeid), role, now_()});
        return stateWith(1, "邀请已发送");
    }
    if (method == "get.homerelation.check" || method == "get.homerelation.mailstate") {
        const auto pending = invitation(member);
        // A fixture member with no invitation in the store is left to the fixtures, while a member
        // the state made gets a definite answer that there is none.
        if (!pending && !own) return std::nullopt;
        if (method == "get.homerelation.mailstate") return oneRecord(Json{{"state", pending ? 0 : 1}});
        if (!pending) return stateWith(0, "暂无邀请");
        // Stands in for a relation row, so that familyEntry() can look up the master's name, phone
        // and picture for the invitation.
        Json master{{"member", fieldText(*pending, "master")}, {"role", ""}, {"state", "1"}};
        const Json entry = familyEntry(master, fieldText(*pending, "home"));
        std::string added = fieldText(*pending, "added");
        std::replace(added.begin(), added.end(), '-', '/');
        return oneRecord(Json{{"state", 2},
                          {"recode", fieldText(*pending, "home")},
                          {"masterPortrait", entry["portrait"]},
                          {"masterPhone", entry["usermobile"]},
                          {"MasterName", entry["username"]},
                          {"relativerole", fieldText(*pending, "role")},
                          {"addtime", added}});
    }
    if (method == "update.homerelation.add") {
        if (!ownHome) return std::nullopt;
        const std::string operation = fieldText(given, "operation");
        auto row = db_.executeQuery("SELECT state FROM relations WHERE member = ? AND CAST(home AS TEXT) = ?", {member, homeid});
        // 0 stands for no row, a value no stored relation is given, so the tests for state 2 below
        // fail for someone who was never invited.
        const long long state = row.empty() ? 0 : fieldNumber(row.front(), "state");
        auto master = db_.executeQuery("SELECT master FROM homes WHERE CAST(id AS TEXT) = ?", {homeid});
        const bool isMaster = !master.empty() && fieldText(master.front(), "master") == member;
        // Operation 1 accepts, and only an open invitation of a member who has no family by now;
        // this is what keeps a member in one family even with several invitations open.
        if (operation == "1" && state == 2 && !homeOf(member)) {
            db_.executeUpdate("UPDATE relations SET state = 1 WHERE member = ? AND CAST(home AS TEXT) = ?", {member, homeid});
        } else if (operation == "2" && state == 2) {
            // A declined invitation stays as a row in state 4. It no longer counts towards the
            // family's places and does not block a new invitation.
            db_.executeUpdate("UPDATE relations SET state = 4 WHERE member = ? AND CAST(home AS TEXT) = ?", {member, homeid});
        } else if ((operation == "3" || operation == "4") && !row.empty() && !isMaster) {
            // Operations 3 and 4 remove the calling member's own row, whatever its state. The
            // master is kept out of this branch, since a family without its master's row would
            // still exist but no longer list them.
            db_.executeUpdate("DELETE FROM relations WHERE member = ? AND CAST(home AS TEXT) = ?", {member, homeid});
        } else if (operation == "4" && isMaster) {
            // Operation 4 by the master ends the family for everyone: all relations go, then the
            // family row itself. Operation 3 by the master matches no branch and is refused.
            db_.executeUpdate("DELETE FROM relations WHERE CAST(home AS TEXT) = ?", {homeid});
            db_.executeUpdate("DELETE FROM homes WHERE CAST(id AS TEXT) = ?", {homeid});
        } else {
            return stateWith(0, "操作失败");
        }
        return stateWith(1, "操作成功");
    }
    if (method == "update.homeaccount.add") {
        // Finds the family by its master alone and ignores any homeid in the call, so a plain
        // member cannot dissolve it this way.
        auto mastered = db_.executeQuery("SELECT id FROM homes WHERE master = ?", {member});
        if (mastered.empty()) return own ? std::optional<std::string>(stateWith(0, "解散家庭账户失败")) : std::nullopt;
        db_.executeUpdate("DELETE FROM relations WHERE home = ?", {mastered.front()["id"]});
        db_.executeUpdate("DELETE FROM homes WHERE id = ?", {mastered.front()["id"]});
        return stateWith(1, "家庭账户已解散");
    }
    return std::nullopt;
}

// ---- exchanges

std::optional<Json> Rewards::goldGoods(const std::string& id)
{
    // A gold good: its price in gold is the goods page's.
    auto detail = fixture_("news", "get.goods.detial", Json{{"goodid", id}});
    const Json* goods = detail ? firstOf(*detail) : nullptr;
    // The page must be about the goods asked for and have a gold price above 0. Anything else is
    // not a gold good, and its order is no exchange.
    if (!goods || fieldText(*goods, "id") != id || fieldNumber(*goods, "Integral") <= 0) return std::nullopt;
    return *goods;
}

// One gold good among the entries is enough. answer() uses this to tell a mixed or multiple order
// that includes gold goods, which it refuses, from an ordinary order, which it passes on.
bool Rewards::isExchange(const Json& given)
{
    const auto products = olderProducts(fieldText(given, "products"));
    if (!products) return false;
    // Each goods page read once, however many entries name it.
    std::set<std::string> read;
    for (const auto& entry : *products) {
        if (read.insert(entry.id).second && goldGoods(entry.id)) return true;
    }
    return false;
}

// Works out what an exchange costs and who pays, without changing anything, so both answer() and
// settleGold() can call it. None means the order is not an exchange at all; an exchange whose
// account is none means a family good asked for by a member with no family account.
std::optional<Rewards::Exchange> Rewards::exchangeOf(const Json& given)
{
    const std::string member = callMember(given);
    const auto products = olderProducts(fieldText(given, "products"));
    // An exchange is of one goods (one of several would be priced alone).
    if (!products || products->size() != 1 || member.empty()) return std::nullopt;
    // The quantity has already been held to 1 to 999 by olderProducts(). A price of 200 gold and a
    // quantity of 3 make an exchange of 600.
    const auto& [id, sku, quantity] = products->front();
    const auto goods = goldGoods(id);
    if (!goods) return std::nullopt;
    // A family good is in the family list.
    Exchange exchange{id, fieldText(*goods, "name"), fieldNumber(*goods, "Integral") * quantity, false, std::nullopt};
    // Looks through at most three pages of the family list and stops as soon as the goods are
    // found. Goods not found there are paid from the member's own gold.
    for (int page = 1; page <= 3 && !exchange.family; ++page) {
        auto list = fixture_("news", "get.goods.list", Json{{"goodtype", "7"}, {"pageIndex", page}});
        for (const auto& row : list ? list->value("data", Json::array()) : Json::array())
            if (fieldText(row, "id") == id) exchange.family = true;
    }
    exchange.account = exchange.family ? familyAccount(member) : std::optional<std::string>(memberAccount(member));
    return exchange;
}

// ---- answers

std::optional<std::string> Rewards::answer(const std::string& api, const std::string& method, const Json& given)
{
    // Each branch either gives the whole reply or returns none so that the call goes on. Most
    // grants are not written here but in settle(), once a reply has accepted them; the centre's
    // coupon is the exception, as it is both checked and kept at once.
    const std::string member = callMember(given);
    if (api == "mall") {
        if (method == "set.onlineshop.coupon") {
            // The coupon as the centre offers it.
            const std::string couponid = fieldText(given, "couponid");
            std::optional<Json> offered;
            // The offer is searched page by page, up to five, and the search ends early at a page
            // the fixtures do not have. The kept record is built from the offer, so the caller's
            // id chooses the coupon but not its value or terms.
            for (int page = 1; page <= 5 && !offered; ++page) {
                auto centre = fixture_("mall", "get.onlineshop.coupon", Json{{"pageindex", page}, {"userid", member}});
                if (!centre) break;
                for (const auto& row : centre->value("data", Json::array())) {
                    if (fieldText(row, "couponid") == couponid) offered = row;
                }
            }
            if (!offered || member.empty()) return std::nullopt;
            // The fixtures' mark of a received coupon speaks for the fixture member only; a member
            // the state made may still take it.
            if (!own_(member) && fieldNumber(*offered, "isreceive") == 1) return stateWith(0, "您已领取过该优惠券");
            const Json record{{"couponcode", "WB" + couponid},
                              {"couponprices", (*offered)["couponprices"]},
                              {"uselimit", (*offered)["uselimit"]},
                              {"productclass", fieldText(*offered, "productclass")},
                              {"begintime", fieldText(*offered, "begintime")},
                              {"endtime", fieldText(*offered, "endtime")}};
            // Received once: the one statement that keeps it says whether it was kept.
            db_.executeUpdate("INSERT OR IGNORE INTO held (member, kind, source, record) VALUES (?, 'coupon', ?, ?)",
                              {member, "centre/" + couponid, record.dump()});
            return db_.changes() == 1 ? stateWith(1, "领取成功") : stateWith(0, "您已领取过该优惠券");
        }
        // Only a code this member has already added is refused here. A new code goes on, and
        // settleMall() keeps its coupon when the reply accepts it.
        if (method == "set.onlineshop.mycoupon") {
            const std::string code = fieldText(given, "couponcode");
            if (!code.empty() && !db_.executeQuery("SELECT id FROM held WHERE member = ? AND kind = 'coupon' AND source = ?",
                                                   {member, "code/" + code})
                                       .empty())
                return stateWith(0, "该优惠码已添加过");
            return std::nullopt;
        }
        return std::nullopt;
    }
    if (api != "news") return std::nullopt;
    if (method == "set.member.signrecord") {
        // Refuses a second sign-in early. The first is let through unrecorded, and settleGold()
        // writes it and pays for it.
        if (!member.empty() && signedOn(member, today()))
            return oneRecord(Json{{"state", 0}, {"SignInScore", "0"}, {"msg", kSignedAlready}});
        return std::nullopt;
    }
    // A guest's month (no member named) has no sign-in and no gold.
    if (method == "get.member.signlog") return oneRecord(signMonth(member));
    // Reports the day's state without signing in, reading the same row that the sign-in writes.
    if (method == "get.member.signrecord" && !member.empty()) {
        const bool done = signedOn(member, today());
        return oneRecord(Json{{"userid", member},
                          {"state", done ? "1" : "0"},
                          {"msg", done ? "今日已签到" : "今日未签到"},
                          {"recode", ""},
                          {"gift", ""}});
    }
    if (method == "set.order.create") {
        // An order of goods it cannot read is refused (the others are the fixtures' to answer).
        const auto products = olderProducts(fieldText(given, "products"));
        if (!products) return stateWith(0, "订单信息有误");
        // The checks from here on refuse an exchange that cannot be paid, but take no gold. An
        // affordable one goes on to be answered, and settleGold() checks again when it takes the
        // gold.
        const auto exchange = exchangeOf(given);
        // Gold goods among several are not exchanged: an exchange is of one goods.
        if (!exchange)
            return products->size() > 1 && isExchange(given) ? std::optional(stateWith(0, "订单信息有误"))
                                                             : std::nullopt;
        if (!exchange->account) return stateWith(0, "您还没有家庭账户");
        if (spendable(*exchange->account) < exchange->price)
            return stateWith(0, exchange->family ? "家庭金币不足，无法兑换" : "金币不足，无法兑换");
        return std::nullopt;
    }
    // Any other news call is offered to the family accounts, which return none for a method they
    // do not know.
    return answerFamily(method, given);
}

// ---- taking in

void Rewards::settleGold(const std::string& method, const Json& given, Json& reply, bool& changed)
{
    // Goes by method: the first branches write something the reply has granted, and the later ones
    // only put kept figures into lists and profiles. changed is set wherever the reply was
    // altered, and a branch that leaves the reply as it was leaves the flag alone.
    const std::string member = callMember(given);
    if (method == "set.member.signrecord") {
        if (member.empty() || !taken(reply)) return;
        // The day's one sign-in: the first to be kept counts, any other is told so.
        db_.executeUpdate("INSERT OR IGNORE INTO signins (member, day) VALUES (?, ?)", {member, today()});
        // The insert itself decides which sign-in counts. If a row was already there, the
        // accepting reply is replaced by the refusal and no gold is added, even when answer() saw
        // no sign-in a moment before.
        if (db_.changes() != 1) {
            reply = Json::parse(oneRecord(Json{{"state", 0}, {"SignInScore", "0"}, {"msg", kSignedAlready}}));
            changed = true;
            return;
        }
        // The amount is the one the reply promises, so the balance and the score shown to the
        // member agree.
        changeGold(member, memberAccount(member), fieldNumber(*firstOf(reply), "SignInScore"), "每日签到");
        return;
    }
    // The gold of a comment, an article read, a share or an ad read: what the rules pay (whatever a
    // fixture's "gift" promised), and the reply's "gift" says what was added.
    const char* earning = nullptr;
    // Each of these methods maps to a rule title, and the title in turn decides the pay and the
    // daily limit in earn(). A collection call earns only with type "1"; with any other type it is
    // left as it is.
    if (method == "set.discuss.list" || method == "set.interact.commentadd") earning = kCommentGold;
    if (method == "get.news.detial") earning = kReadGold;
    if (method == "set.member.collection" && fieldText(given, "ShareCollectType") == "1") earning = kShareGold;
    if (method == "set.adread.add") earning = kAdGold;
    if (earning) {
        Json* first = firstOf(reply);
        if (!first) return;
        const bool read = method == "get.news.detial";
        // An article pays once a day, whoever reads it how often; a refused write pays nothing.
        const std::string article = read ? fieldText(given, "newsid") : std::string();
        // An article is paid only if the reply really shows the article asked for, so a wrong or
        // empty id earns nothing. The other calls pay only when the reply accepts them, and pass
        // an empty item, so they can earn again until the limit is reached.
        const long long added =
            member.empty() || (read ? article.empty() || fieldText(*first, "newsid") != article : !taken(reply))
                ? 0
                : earn(member, earning, article);
        // A reply with no "gift" stays untouched when nothing was earned. One that has it is
        // overwritten with an empty text, so it does not promise gold that was not added.
        if (added == 0 && !first->contains("gift")) return;
        (*first)["gift"] = added > 0 ? "+" + std::to_string(added) + "金币" : std::string();
        changed = true;
        return;
    }
    if (method == "set.order.create") {
        // The exchange is worked out anew from the call, since nothing is carried over from
        // answer().
        const auto exchange = exchangeOf(given);
        if (!exchange || !exchange->account || !taken(reply)) return;
        // The gold goes only where the account holds it (what unpaid orders hold stays theirs).
        const auto sequence = nextInSequence(db_, "exchanges", 1, "exchanges");
        // Two limits apply: spendable() leaves out gold held by unpaid orders, and changeGold()
        // refuses a debt. The number is drawn before either, so a refused exchange can leave a gap
        // in the sequence but not share a number.
        if (!sequence || spendable(*exchange->account) < exchange->price ||
            !changeGold(member, *exchange->account, -exchange->price, "兑换" + exchange->name)) {
            reply = Json::parse(stateWith(0, exchange->family ? "家庭金币不足，无法兑换" : "金币不足，无法兑换"));
            changed = true;
            return;
        }
        // Each exchange its own code.
        std::string day = today();
        day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
        // Padded to five digits: 42 becomes "00042", while 123456 stays whole. The size test comes
        // first because the subtraction is unsigned and would wrap for longer numbers.
        std::string number = std::to_string(*sequence);
        number.insert(0, number.size() < 5 ? 5 - number.size() : 0, '0');
        const std::string code = "JB" + day + number;
        // Kept as the finished list row, so the exchange list can show it later without reading
        // the goods page again; a later change of name or price does not alter it.
        db_.executeUpdate("INSERT INTO exchanges (member, record) VALUES (?, ?)",
                          {member, Json{{"orderid", code},
                                        {"createtime", now_()},
                                        {"OrderItem", Json::array({Json{{"ProductName", exchange->name},
                                                                        {"actualprice", std::to_string(exchange->price)},
                                                                        {"isHomeGoldChange", exchange->family ? 1 : 0},
                                                                        {"ProductID", std::stoll(exchange->id)}}})}}
                                       .dump()});
        (*firstOf(reply))["orderid"] = code;
        changed = true;
        return;
    }
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    if (method == "get.member.information" || method == "set.member.login") {
        for (auto& record : reply["data"]) {
            const std::string who = fieldText(record, "userid");
            // Records without "priceNum" are passed over, so the gold and family fields are added
            // only where a member's full profile is shown.
            if (who.empty() || !record.contains("priceNum")) continue;
            record["priceNum"] = std::to_string(gold(memberAccount(who)));
            record["isSigned"] = signedOn(who, today()) ? "1" : "0";
            const auto home = homeOf(who);
            // Fixture members keep the fixtures' family fields until they have a family in the
            // store. A member the state made has them overwritten in any case, with zeros when
            // there is no family.
            if (home || own_(who)) {
                const std::string id = home ? fieldText(*home, "home") : "0";
                const bool master = home && fieldText(*home, "master") == who;
                // The family id goes into one of two fields, never both: "createhomeid" for the
                // master and "homeid" for anyone else in it. The other holds "0".
                record["createhomeid"] = master ? id : "0";
                record["homeid"] = home && !master ? id : "0";
                record["isMemberOfHomeAccount"] = home ? "1" : "0";
                // The family role as the app keeps it: 1 the master, 2 a member, 0 none.
                record["isHomeAccountMaster"] = master ? "1" : home ? "2" : "0";
                record["HomeGold"] = std::to_string(home ? gold("home/" + id) : 0);
            }
            changed = true;
        }
        return;
    }
    if (method == "get.member.scorelog" && !member.empty()) {
        // The kept log comes first, newest on top, followed by the fixtures' rows for a fixture
        // member. The whole log goes on page one, so its length does not depend on the page size
        // asked for.
        Json rows = Json::array();
        if (firstPageAsked(given)) {
            for (const auto& row : db_.executeQuery("SELECT time, amount, source FROM goldlog WHERE member = ? ORDER BY id DESC",
                                                    {member})) {
                rows.push_back(Json{{"usetime", fieldText(row, "time")},
                                    {"Score", scoreText(fieldNumber(row, "amount"))},
                                    {"Source", fieldText(row, "source")},
                                    {"Note", fieldText(row, "source")}});
            }
        }
        if (!own_(member)) {
            for (auto& row : reply["data"]) rows.push_back(std::move(row));
        }
        reply["data"] = std::move(rows);
        // The total is the number of rows in this reply, counted after the merge.
        reply["total"] = static_cast<long long>(reply["data"].size());
        changed = true;
        return;
    }
    if (method == "get.member.integralrole" && !member.empty()) {
        for (auto& rule : reply["data"]) {
            // Adds today's kept earnings to the fixtures' own count, the same sum earn() tests. It
            // is capped at the limit, so 4 from the fixtures and 3 from the log under a limit of 5
            // show as 5; a rule with no limit is not capped.
            long long count =
                (own_(member) ? 0 : fieldNumber(rule, "Count")) + earnedToday(member, fieldText(rule, "Title"));
            const long long limit = fieldNumber(rule, "limit");
            if (limit > 0) count = std::min(count, limit);
            rule["Count"] = count;
        }
        changed = true;
        return;
    }
    // Type "7" lists the gold exchanges. They are merged like the gold log: kept ones newest first
    // on page one, then the fixtures' rows for a fixture member.
    if (method == "get.order.list" && fieldText(given, "ordertype") == "7" && !member.empty()) {
        Json rows = Json::array();
        if (firstPageAsked(given)) {
            for (const auto& row : db_.executeQuery("SELECT record FROM exchanges WHERE member = ? ORDER BY id DESC", {member})) {
                Json record = Json::parse(fieldText(row, "record"), nullptr, false);
                if (record.is_object()) rows.push_back(std::move(record));
            }
        }
        if (!own_(member)) {
            for (auto& row : reply["data"]) rows.push_back(std::move(row));
        }
        reply["data"] = std::move(rows);
        reply["total"] = static_cast<long long>(reply["data"].size());
        changed = true;
    }
}

// Keeps coupons added by code and corrects the coupon and red packet lists for this member.
// Without a member there is nothing to look up, and the reply stays as it is.
void Rewards::settleMall(const std::string& method, const Json& given, Json& reply, bool& changed)
{
    const std::string member = callMember(given);
    if (member.empty()) return;
    if (method == "set.onlineshop.mycoupon") {
        Json* first = firstOf(reply);
        if (!first || !first->contains("coupon")) return;
        // The reply carries the coupon behind the code for this step alone. It is taken out before
        // the reply goes on, even when the code was refused, and kept only if the reply accepts
        // and the code is not empty.
        Json coupon = (*first)["coupon"];
        first->erase("coupon");
        changed = true;
        const std::string code = fieldText(given, "couponcode");
        if (!taken(reply) || code.empty() || !coupon.is_object()) return;
        coupon["couponcode"] = code;
        db_.executeUpdate("INSERT OR IGNORE INTO held (member, kind, source, record) VALUES (?, 'coupon', ?, ?)",
                          {member, "code/" + code, coupon.dump()});
        // If the unique key already holds this code for the member, nothing was added, so the
        // accepting reply becomes a refusal.
        if (db_.changes() != 1) reply = Json::parse(stateWith(0, "该优惠码已添加过"));
        return;
    }
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    const bool own = own_(member);
    if (method == "get.onlineshop.coupon") {
        for (auto& row : reply["data"]) {
            if (!row.is_object() || !row.contains("isreceive")) continue;
            const bool held = !db_.executeQuery("SELECT id FROM held WHERE member = ? AND kind = 'coupon' AND source = ?",
                                                {member, "centre/" + fieldText(row, "couponid")})
                                   .empty();
            // Received means kept in the store or, for a fixture member, marked so by the
            // fixtures. For a member the state made, the fixtures' mark is cleared to 0.
            row["isreceive"] = held || (!own && fieldNumber(row, "isreceive") == 1) ? 1 : 0;
        }
        changed = true;
        return;
    }
    const bool coupons = method == "get.onlineshop.mycoupon";
    if (coupons || method == "get.onlineshop.myredpacket") {
        const std::string kind = coupons ? "coupon" : "redpacket";
        const char* idField = coupons ? "ucid" : "myrpid";
        // Only usestate 1 asks for the usable ones; every other value, or none, is answered as the
        // spent list.
        const bool usable = fieldNumber(given, "usestate") == 1;
        Json rows = firstPageAsked(given) ? heldCoupons(member, kind, usable) : Json::array();
        if (!own) {
            // The fixture member's own: those an order used move to the other list.
            Json spent = Json::array();
            // A fixture coupon spent since then is still in the fixtures' usable list, so that
            // list is fetched here and only the entries marked in the used table are moved over,
            // with their state rewritten.
            if (!usable && firstPageAsked(given)) {
                Json askUsable = given;
                askUsable["usestate"] = 1;
                if (auto fixed = fixture_("mall", method, askUsable)) spent = fixed->value("data", Json::array());
            }
            for (auto& row : spent) {
                if (!used(member, kind, fieldText(row, idField))) continue;
                row["state"] = 2;
                row["stateinfo"] = "已使用";
                rows.push_back(std::move(row));
            }
            for (auto& row : reply["data"]) {
                // The other half of the move: a fixture coupon marked as used leaves the usable
                // list, so it does not appear in both.
                if (usable && used(member, kind, fieldText(row, idField))) continue;
                rows.push_back(std::move(row));
            }
        }
        reply["data"] = std::move(rows);
        reply["total"] = static_cast<long long>(reply["data"].size());
        changed = true;
    }
}

void Rewards::settle(const std::string& api, const std::string& method, const Json& given, Json& reply, bool& changed,
                     bool scripted)
{
    // A scripted reply is left exactly as written, and nothing is recorded for it either: no
    // sign-in, no gold and no coupon.
    if (scripted) return;
    if (api == "news") settleGold(method, given, reply, changed);
    if (api == "mall") settleMall(method, given, reply, changed);
}

}  // namespace nw::standin
