#include "standin/state.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/core/stored_value.hpp"
#include "platform/data/database.hpp"
#include "standin/fields.hpp"
#include "standin/fixtures.hpp"
#include "standin/member_activity.hpp"
#include "standin/orders.hpp"
#include "standin/rewards.hpp"
#include "standin/sequence.hpp"
#include "standin/writes.hpp"

namespace nw::standin {

namespace {

constexpr int kPasswordRounds = 60000;
// Members the state makes get ids from here on: above every id the fixtures give their members
// and family members.
constexpr std::int64_t kFirstOwnMemberId = 60001;
// Writings (comments, posts, records) are numbered from here.
constexpr long long kFirstWriting = 900001;

std::string hex(const unsigned char* bytes, std::size_t size)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// "yyyy-MM-dd HH:mm:ss" now, as the server writes its times, in the stand-in's zone.
std::string timeNow() { return StandinClock::timeNow(); }

// The stand-in's field readers (fields.hpp), by the short names this file uses.
std::string text(const Json& record, const char* name) { return fieldText(record, name); }
long long number(const Json& record, const char* name) { return fieldInteger(record, name); }
Json refusal(int state, const std::string& message) { return stateReply(state, message); }

// The member a call speaks for.

// The pages of the paper's favourites looked through at most.
constexpr long long kFavouritePages = 10;

// Whether an answered favourite call took the favourite back (the call toggles: "state" 2).
bool takenBack(const std::string& method, const Json& given, const Json& reply)
{
    const Json* first = firstRecord(reply);
    return method == "set.member.collection" && text(given, "ShareCollectType") == "2" && first &&
           number(*first, "state") == 2;
}

}  // namespace

namespace {

// A switch a member turns on or off: the call that turns it, the kind of mark, the parameter
// naming its target, and (when the call says more than "on") the parameter and value meaning on,
// and whether its other values turn the mark off (or are other actions that change nothing).
struct MarkWrite {
    const char* method;
    const char* kind;
    const char* target;
    const char* onField = nullptr;
    const char* onValue = nullptr;
    bool othersTurnOff = false;
};
const MarkWrite kMarkWrites[] = {
    {"set.news.support", "newslike", "newsid"},
    {"set.media.userorder", "media", "mediaid", "type", "1", true},
    // A share goes through the same call as a favourite and changes nothing.
    {"set.member.collection", "favourite", "connectid", "ShareCollectType", "2"},
    // Likes of a post (operation 2; another operation is a share), of a comment under a post and
    // of an article's comment.
    {"set.source.sharepraise", "postlike", "clueid", "operationtype", "2"},
    {"set.interact.commentsupport", "showcommentlike", "commentid"},
    {"set.discuss.top", "commentlike", "commendid", "flag", "1"},
};

// Where a mark shows: the answers of a call (by name prefix), the record field naming the target,
// the flag field and the count that goes with it (nullptr: none), and a field and value that
// the record must have (nullptr: any record). A record without a flag field shows a mark that
// is on in its count alone.
struct MarkRead {
    const char* methodPrefix;
    const char* kind;
    const char* idField;
    const char* flagField;
    const char* countField;
    const char* onlyField = nullptr;
    const char* onlyValue = nullptr;
};
struct SubscriptionList;

const MarkRead kMarkReads[] = {
    {"get.news.detial", "newslike", "newsid", "issupport", "supportnum"},
    {"get.news.detial", "favourite", "newsid", "iscollection", nullptr},
    {"get.atlas.detial", "favourite", "albumid", "iscollection", nullptr},
    // A subscription shows in the flag (and in the subscriber count: member_activity.hpp).
    {"get.media.", "media", "id", "isorder", nullptr},
    // Posts in the square's lists, a topic's posts and a post's page; the posts of "个人动态".
    {"get.interact.", "postlike", "sourceid", "isparised", "praisecount"},
    {"get.activestates.list", "postlike", "sourceid", "selfpraise", "support", "mainclass", "3"},
    {"get.interact.commentlist", "showcommentlike", "commentid", nullptr, "support"},
    {"get.discuss.list", "commentlike", "commentid", nullptr, "support"},
};

}  // namespace

struct StandinState::Impl {
    std::filesystem::path file;
    FixtureLookup fixtures;
    Database database;
    Rewards rewards;
    Orders orders;
    Writes writes;
    MemberActivity activity;
    // The fixtures' members, and the code every SMS carries when a test fixed it.
    std::set<std::string> fixtureMembers;
    std::map<std::string, std::set<std::string>> fixtureObjects;
    std::optional<std::string> fixedSmsCode;
    // The fixtures' successful login answers by phone: the fixture members a reset may reach.
    std::map<std::string, Json> fixtureLogins;

    Impl(std::filesystem::path path, FixtureLookup lookup)
        : file(std::move(path)), fixtures(std::move(lookup)), database(file.empty() ? ":memory:" : file),
          rewards(
              database,
              [this](const std::string& api, const std::string& method, const Json& given) {
                  return fixture(api, method, given);
              },
              [this](const std::string& id) { return memberById(id).has_value(); }, timeNow),
          orders(
              database, rewards,
              [this](const std::string& api, const std::string& method, const Json& given) {
                  return fixture(api, method, given);
              },
              [this](const std::string& id) { return memberById(id).has_value(); },
              [this](const std::string& member, const std::string& named, Json& terms) {
                  fillReceiveInfo(member, terms, named);
              },
              [this](const std::string& member, long long cents, const std::string& source, const std::string& title) {
                  trade(member, cents, source, title);
              }),
          writes(
              database,
              [this](const std::string& api, const std::string& method, const Json& given) {
                  return fixture(api, method, given);
              },
              [this](const std::string& id) { return memberById(id).has_value(); },
              [this](const std::string& id) { return knownMember(id); },
              [this](const std::string& member, Json& row) { signWriting(member, row); }, timeNow),
          activity(
              database,
              [this](const std::string& api, const std::string& method, const Json& given) {
                  return fixture(api, method, given);
              },
              [this](const std::string& id) { return memberById(id).has_value(); },
              [this](const std::string& member, Json& record) { nameWriter(member, record); })
    {
    }

    std::optional<Json> fixture(const std::string& api, const std::string& method, const Json& given)
    {
        if (!fixtures) return std::nullopt;
        auto body = fixtures(api, method, given);
        if (!body) return std::nullopt;
        Json reply = Json::parse(*body, nullptr, false);
        if (reply.is_discarded()) return std::nullopt;
        return reply;
    }

    // ---- members
    std::optional<Json> memberByMobile(const std::string& mobile);
    std::optional<Json> memberById(const std::string& id);
    Json memberRecord(const Json& member);
    void saveProfile(const Json& member, const Json& profile);
    bool passwordMatches(const Json& member, const std::string& password);
    void setPassword(const std::string& id, const std::string& password);
    std::optional<std::string> answerMembers(const std::string& method, const Json& given);
    bool knownMember(const std::string& id);
    // Whether the call is one of those on a member's own money, gold, orders, addresses or record
    // that name a member who is not one (they are refused and change nothing).
    bool namesNoMember(const std::string& api, const std::string& method, const Json& given);
    // What a call that names no member at all (a guest's screen) reads; none: it is refused.
    std::optional<std::string> answerGuest(const std::string& api, const std::string& method, const Json& given);
    // A new code for the phone's request (replacing its earlier one); none when the store refuses.
    std::optional<std::string> sendCode(const std::string& mobile);
    // Whether `code` is the live code of the phone's request; a right one is taken (it answers
    // nothing again), a wrong one counts against it and the kSmsCodeTries-th kills it.
    bool takeCode(const std::string& code, const std::string& mobile);
    // Moves a member's login phone to `mobile` with the code sent to it; no `member`: the fixture
    // member, whose phones are its fixtures' (the code is judged, nothing moves). The refusal, or
    // none when the phone may move (and moved).
    std::optional<Json> movePhone(const std::optional<Json>& member, const std::string& mobile,
                                  const std::string& code);
    // The password a fixture member's login takes after a reset (salt, hash, rounds), by phone.
    std::optional<Json> fixturePassword(const std::string& mobile);
    // Whether a fixture member's login (by its phone) takes this password: the one it was reset or
    // changed to, else the fixtures'.
    bool fixtureLoginMatches(const std::string& mobile, const std::string& password);
    // Keeps the password a fixture member's login takes from now on; false when the store refuses.
    bool keepFixturePassword(const std::string& mobile, const std::string& password);
    void settleMembers(const std::string& method, const Json& given, Json& reply, bool& changed);

    // ---- marks: what a member switched on or off, by kind and target
    std::optional<bool> mark(const std::string& member, const std::string& kind, const std::string& target);
    void setMark(const std::string& member, const std::string& kind, const std::string& target, bool on);
    // `amendLists` false: a scripted answer, whose rows stay as they were set.
    void settleMarks(const std::string& method, const Json& given, Json& reply, bool& changed, bool amendLists);
    // The targets of a member's marks of a kind, the latest first.
    std::vector<std::pair<std::string, bool>> marks(const std::string& member, const std::string& kind);
    // A list of the accounts a member subscribed to, each over its latest items, without those it left.
    void settleSubscriptions(const SubscriptionList& list, const Json& given, Json& reply, bool& changed);
    // The paper's accounts of a subscription list, in the order its class lists give them.
    std::vector<Json> accounts(const SubscriptionList& list);

    // ---- writings: what a member wrote, shown first in the list a reader looks in next
    void write(const std::string& kind, const std::string& target, const std::string& member, Json record);
    std::vector<Json> writings(const std::string& kind, const std::string& target);
    // `amendLists` false: a scripted answer, whose rows stay as they were set.
    void settleWritings(const std::string& method, const Json& given, Json& reply, bool& changed, bool amendLists);
    void forgetFavourite(const std::string& member, const std::string& connectid);
    // Whether the member has the favourite now: its own mark, else (a fixture member) what the
    // item's page shows ("othertype" 1 an article, 2 an album) or the paper's list of its favourites.
    bool hasFavourite(const std::string& member, const std::string& connectid, const std::string& othertype);
    // Lets the oldest uploads go: past the member's latest kMostUploadsEach, past kMostUploadBytes in all.
    void trimUploads(const std::string& member);
    // The own lists of a member the state made: the fixtures know nothing of it, so the lists
    // start empty (and the member's writings join them), and an item is looked up among its own.
    std::optional<std::string> answerWritings(const std::string& method, const Json& given);

    // ---- the mall: its orders are `orders`' (orders.hpp); the confirmation's freight and
    // addresses, and the identity an order of cross-border goods gives, are here
    void settleMall(const std::string& method, const Json& given, Json& reply, bool& changed, bool amendLists);

    // ---- the wallet: the balance (the fixtures' until the member's own changes it) and its records
    std::optional<long long> balance(const std::string& member);
    void trade(const std::string& member, long long cents, const std::string& source, const std::string& title);
    std::optional<std::string> answerWallet(const std::string& method, const Json& given);
    void settleWallet(const std::string& method, const Json& given, Json& reply, bool& changed, bool amendLists);
    // The name and picture a member's writing carries.
    void signWriting(const std::string& member, Json& record);
    // A writing as a list shows it: a member the state made named by its name now, with its picture.
    void nameWriter(const std::string& member, Json& record);

    // ---- a member's own lists: those of a member the state made start empty
    std::optional<std::string> answerOwnLists(const std::string& api, const std::string& method, const Json& given);
    // ---- addresses: a member's own, the default first
    std::vector<Json> addresses(const std::string& member);
    // Puts the member's addresses into an order confirmation's (or a list's) "receiveinfo": the
    // one whose id is `named` (an order's "addressid") first, then the others in the list's order.
    void fillReceiveInfo(const std::string& member, Json& terms, const std::string& named = {});
    void settleAddresses(const std::string& method, const Json& given, Json& reply, bool& changed, bool amendLists);
    // ---- uploaded pictures: kept, and the answer names the kept one
    void settlePictures(const std::string& method, const Json& given, Json& reply, bool& changed,
                        const std::vector<Upload>& uploads);
};

StandinState::StandinState(std::filesystem::path file, FixtureLookup fixtures)
    : impl_(std::make_unique<Impl>(std::move(file), std::move(fixtures)))
{
}

StandinState::~StandinState() = default;

bool StandinState::open()
{
    auto& db = impl_->database;
    if (!db.open()) {
        std::cerr << "nearwell-standin: cannot open the state " << impl_->file << ": " << db.lastErrorMessage() << "\n";
        return false;
    }
    const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS members (id INTEGER PRIMARY KEY, mobile TEXT NOT NULL UNIQUE, salt TEXT NOT NULL,"
        " hash TEXT NOT NULL, rounds INTEGER NOT NULL, profile TEXT NOT NULL, registered TEXT NOT NULL)",
        // A phone's latest SMS code and when it was sent (seconds on the stand-in's clock); the
        // older table kept one code for every phone.
        "DROP TABLE IF EXISTS codes",
        "CREATE TABLE IF NOT EXISTS smscodes (mobile TEXT PRIMARY KEY, code TEXT NOT NULL, sent REAL NOT NULL)",
        // A phone's wrong tries over all its codes since the first of them (seconds on the clock).
        "CREATE TABLE IF NOT EXISTS smsmisses (mobile TEXT PRIMARY KEY, since REAL NOT NULL, misses INTEGER NOT NULL)",
        // The password of a fixture member whose password was reset (its login then takes this one).
        "CREATE TABLE IF NOT EXISTS fixturepasswords (mobile TEXT PRIMARY KEY, salt TEXT NOT NULL, hash TEXT NOT NULL,"
        " rounds INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS marks (member TEXT NOT NULL, kind TEXT NOT NULL, target TEXT NOT NULL,"
        " value INTEGER NOT NULL, PRIMARY KEY (member, kind, target))",
        "CREATE TABLE IF NOT EXISTS writings (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL,"
        " target TEXT NOT NULL, member TEXT NOT NULL, record TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS orders (id INTEGER PRIMARY KEY AUTOINCREMENT, number TEXT NOT NULL UNIQUE,"
        " member TEXT NOT NULL, record TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS wallet (member TEXT PRIMARY KEY, cents INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS addresses (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL,"
        " record TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS pictures (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL,"
        " type TEXT NOT NULL, bytes BLOB NOT NULL)",
    };
    for (const char* statement : schema) {
        if (!db.executeUpdate(statement)) {
            std::cerr << "nearwell-standin: the state " << impl_->file << " cannot be used: " << db.lastErrorMessage()
                      << "\n";
            return false;
        }
    }
    // A code's wrong tries; codes kept before they were counted start at none.
    if (db.executeQuery("SELECT name FROM pragma_table_info('smscodes') WHERE name = 'misses'").empty() &&
        !db.executeUpdate("ALTER TABLE smscodes ADD COLUMN misses INTEGER NOT NULL DEFAULT 0")) {
        std::cerr << "nearwell-standin: the state " << impl_->file << " cannot be used: " << db.lastErrorMessage()
                  << "\n";
        return false;
    }
    // Pictures are served by a random name; those kept before names were given keep their numbers.
    if (db.executeQuery("SELECT name FROM pragma_table_info('pictures') WHERE name = 'name'").empty() &&
        (!db.executeUpdate("ALTER TABLE pictures ADD COLUMN name TEXT") ||
         !db.executeUpdate("UPDATE pictures SET name = 'picture-' || id WHERE name IS NULL"))) {
        std::cerr << "nearwell-standin: the state " << impl_->file << " cannot be used: " << db.lastErrorMessage()
                  << "\n";
        return false;
    }
    if (!createSequences(db) || !impl_->rewards.createTables() || !impl_->orders.createTables() ||
        !impl_->writes.createTables()) {
        std::cerr << "nearwell-standin: the state " << impl_->file << " cannot be used: " << db.lastErrorMessage() << "\n";
        return false;
    }
    return true;
}

std::string StandinState::passwordHash(const std::string& password, const std::string& salt, int rounds)
{
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), rounds,
                          EVP_sha256(), sizeof out, out) != 1)
        return {};
    return hex(out, sizeof out);
}

// ---- members

std::optional<Json> StandinState::Impl::memberByMobile(const std::string& mobile)
{
    auto rows = database.executeQuery("SELECT * FROM members WHERE mobile = ?", {mobile});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<Json> StandinState::Impl::memberById(const std::string& id)
{
    if (id.empty()) return std::nullopt;
    auto rows = database.executeQuery("SELECT * FROM members WHERE CAST(id AS TEXT) = ?", {id});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

bool StandinState::Impl::knownMember(const std::string& id)
{
    return !id.empty() && (fixtureMembers.count(id) > 0 || memberById(id).has_value());
}

std::optional<std::string> StandinState::Impl::sendCode(const std::string& mobile)
{
    const double now = StandinClock::now();
    // Codes run out: the store keeps the live ones alone, and the wrong tries still counted.
    database.executeUpdate("DELETE FROM smscodes WHERE sent < ?", {now - kSmsCodeSeconds});
    database.executeUpdate("DELETE FROM smsmisses WHERE since < ?", {now - kSmsMissSeconds});
    std::string code;
    if (fixedSmsCode) {
        code = *fixedSmsCode;
    } else {
        // Six random digits, none another phone's live code holds (so a code names one phone).
        for (int tries = 0; tries < 100 && code.empty(); ++tries) {
            std::uint32_t random = 0;
            if (RAND_bytes(reinterpret_cast<unsigned char*>(&random), sizeof random) != 1) return std::nullopt;
            if (random >= 4294000000u) continue;  // a whole number of millions: each code as likely
            std::string digits = std::to_string(random % 1000000);
            digits.insert(0, 6 - digits.size(), '0');
            if (database.executeQuery("SELECT mobile FROM smscodes WHERE code = ? AND mobile <> ?", {digits, mobile})
                    .empty())
                code = digits;
        }
        if (code.empty()) return std::nullopt;
    }
    if (!database.executeUpdate("INSERT OR REPLACE INTO smscodes (mobile, code, sent, misses) VALUES (?, ?, ?, 0)",
                                {mobile, code, now}))
        return std::nullopt;
    return code;
}

bool StandinState::Impl::takeCode(const std::string& code, const std::string& mobile)
{
    if (mobile.empty()) return false;
    const double now = StandinClock::now();
    // Every call runs under the server's one lock: the check and the take are one step.
    const auto rows = database.executeQuery("SELECT code, misses FROM smscodes WHERE mobile = ? AND sent >= ?",
                                            {mobile, now - kSmsCodeSeconds});
    if (rows.empty()) return false;
    // A phone past its wrong tries takes no code, the right one neither, until they are old.
    const bool stopped =
        !database
             .executeQuery("SELECT mobile FROM smsmisses WHERE mobile = ? AND since >= ? AND misses >= ?",
                           {mobile, now - kSmsMissSeconds, kSmsPhoneTries})
             .empty();
    if (stopped) return false;
    if (!code.empty() && text(rows.front(), "code") == code) {
        database.executeUpdate("DELETE FROM smscodes WHERE mobile = ?", {mobile});
        return true;
    }
    database.executeUpdate(
        "INSERT INTO smsmisses (mobile, since, misses) VALUES (?, ?, 1) ON CONFLICT (mobile) DO UPDATE SET"
        " misses = CASE WHEN since < ? THEN 1 ELSE misses + 1 END,"
        " since = CASE WHEN since < ? THEN excluded.since ELSE since END",
        {mobile, now, now - kSmsMissSeconds, now - kSmsMissSeconds});
    if (number(rows.front(), "misses") + 1 >= kSmsCodeTries)
        database.executeUpdate("DELETE FROM smscodes WHERE mobile = ?", {mobile});
    else
        database.executeUpdate("UPDATE smscodes SET misses = misses + 1 WHERE mobile = ?", {mobile});
    return false;
}

std::optional<Json> StandinState::Impl::movePhone(const std::optional<Json>& member, const std::string& mobile,
                                                  const std::string& code)
{
    if (mobile.empty()) return refusal(-1, "请输入手机号");
    auto holder = memberByMobile(mobile);
    if (member && holder && text(*holder, "id") != text(*member, "id")) return refusal(0, "该手机号已注册");
    if (!takeCode(code, mobile)) return refusal(-1, "验证码不正确");
    if (member) database.executeUpdate("UPDATE members SET mobile = ? WHERE id = ?", {mobile, (*member)["id"]});
    return std::nullopt;
}

std::optional<Json> StandinState::Impl::fixturePassword(const std::string& mobile)
{
    auto rows = database.executeQuery("SELECT * FROM fixturepasswords WHERE mobile = ?", {mobile});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

bool StandinState::Impl::fixtureLoginMatches(const std::string& mobile, const std::string& password)
{
    if (const auto reset = fixturePassword(mobile)) return passwordMatches(*reset, password);
    const auto fixed = fixture("news", "set.member.login", Json{{"username", mobile}, {"password", password}});
    const Json* record = fixed && accepted(*fixed) ? firstRecord(*fixed) : nullptr;
    return record && text(*record, "usermobile") == mobile && text(*record, "state") == "1";
}

bool StandinState::Impl::passwordMatches(const Json& member, const std::string& password)
{
    const std::string hash = passwordHash(password, text(member, "salt"), static_cast<int>(number(member, "rounds")));
    return !hash.empty() && hash == text(member, "hash");
}

namespace {

// A new salt and the password's hash under it, as the members' and fixture passwords' rows keep them.
std::optional<std::pair<std::string, std::string>> saltedHash(const std::string& password)
{
    unsigned char saltBytes[16];
    if (RAND_bytes(saltBytes, sizeof saltBytes) != 1) return std::nullopt;
    std::string salt = hex(saltBytes, sizeof saltBytes);
    std::string hash = StandinState::passwordHash(password, salt, kPasswordRounds);
    return std::pair{std::move(salt), std::move(hash)};
}

}  // namespace

bool StandinState::Impl::keepFixturePassword(const std::string& mobile, const std::string& password)
{
    const auto salted = saltedHash(password);
    return salted && database.executeUpdate(
                         "INSERT OR REPLACE INTO fixturepasswords (mobile, salt, hash, rounds) VALUES (?, ?, ?, ?)",
                         {mobile, salted->first, salted->second, kPasswordRounds});
}

void StandinState::Impl::setPassword(const std::string& id, const std::string& password)
{
    const auto salted = saltedHash(password);
    if (!salted) return;
    database.executeUpdate("UPDATE members SET salt = ?, hash = ?, rounds = ? WHERE CAST(id AS TEXT) = ?",
                           {salted->first, salted->second, kPasswordRounds, id});
}

// The member as a login or profile answer gives it: a new member's record (never a fixture's,
// which is some other reader's), with what the member changed since over it.
Json StandinState::Impl::memberRecord(const Json& member)
{
    const std::string id = text(member, "id");
    Json record = {{"userid", number(member, "id")},
                   {"userName", "新读者"},
                   {"Nolvet", "新读者"},
                   {"realname", ""},
                   {"portrait", "{{base}}/pictures/avatar.png"},
                   {"usersex", ""},
                   {"userlevel", "1"},
                   {"itegral", "0"},
                   {"priceNum", "0.00"},
                   {"honour", "新读者"},
                   {"groupname", "普通会员"},
                   {"maxintegral", "100"},
                   {"minintegral", "0"},
                   {"referralcode", "TW" + id},
                   {"registerTime", text(member, "registered")},
                   {"isreporter", "0"},
                   {"issmreporter", "0"},
                   {"appshopstate", "0"},
                   {"type", "0"},
                   {"isSigned", "0"},
                   {"homeid", "0"},
                   {"isMemberOfHomeAccount", "0"},
                   {"isHomeAccountMaster", "0"},
                   {"HomeGold", "0"},
                   {"merchantid", "0"}};
    record["usermobile"] = text(member, "mobile");
    Json profile = Json::parse(text(member, "profile"), nullptr, false);
    if (profile.is_object()) {
        // The identity is answered by "get.onlineshop.myidcardcheck" alone.
        for (const auto& [name, value] : profile.items()) {
            if (name != "identity") record[name] = value;
        }
    }
    record["state"] = 1;
    return record;
}

void StandinState::Impl::saveProfile(const Json& member, const Json& profile)
{
    database.executeUpdate("UPDATE members SET profile = ? WHERE id = ?", {profile.dump(), member["id"]});
}

std::optional<std::string> StandinState::Impl::answerMembers(const std::string& method, const Json& given)
{
    auto envelope = [](const Json& record) {
        return Json{{"data", Json::array({record})}, {"total", 1}, {"verification", 1}}.dump();
    };
    if (method == "set.member.register") {
        const std::string mobile = text(given, "mobile");
        if (mobile.empty()) return std::nullopt;
        if (memberByMobile(mobile)) return refusal(0, "注册失败：手机号已注册").dump();
        if (text(given, "password").empty()) return refusal(-1, "请输入密码").dump();
        if (!takeCode(text(given, "code"), mobile)) return refusal(-1, "验证码不正确").dump();
        return std::nullopt;  // the fixture answers; settleMembers keeps the member
    }
    if (method == "set.member.login") {
        auto member = memberByMobile(text(given, "username"));
        if (!member) {
            // A fixture member whose password was reset signs in with the new password alone: the
            // fixtures' own password no longer does, under its phone or any other name.
            const std::string username = text(given, "username");
            const auto reset = fixturePassword(username);
            const auto login = fixtureLogins.find(username);
            if (reset && login != fixtureLogins.end() && passwordMatches(*reset, text(given, "password")))
                return login->second.dump();
            const auto fixed = fixture("news", method, given);
            const Json* record = fixed && accepted(*fixed) ? firstRecord(*fixed) : nullptr;
            if (reset || (record && fixturePassword(text(*record, "usermobile"))))
                return refusal(-1, "用户名或密码错误").dump();
            return std::nullopt;
        }
        if (!passwordMatches(*member, text(given, "password"))) return refusal(-1, "用户名或密码错误").dump();
        Json record = memberRecord(*member);
        record["msg"] = "登录成功";
        record["lastLoginTime"] = timeNow();
        return envelope(record);
    }
    if (method == "get.member.information" && !text(given, "phone").empty()) {
        // A member found by phone (a family invitation): a member the state made, else one the
        // fixtures answer for that phone, else no one.
        const std::string phone = text(given, "phone");
        if (auto member = memberByMobile(phone)) {
            const Json record = memberRecord(*member);
            return envelope(Json{{"userid", record["userid"]},
                                 {"usermobile", phone},
                                 {"Nolvet", record["Nolvet"]},
                                 {"portrait", record["portrait"]},
                                 {"createhomeid", "0"},
                                 {"homeid", "0"}});
        }
        const auto fixed = fixture("news", method, given);
        const Json* found = fixed ? firstRecord(*fixed) : nullptr;
        if (!found || text(*found, "usermobile") != phone)
            return Json{{"data", Json::array()}, {"total", 0}, {"verification", 1}}.dump();
        return std::nullopt;
    }
    if (method == "get.member.information") {
        auto member = memberById(text(given, "userid"));
        if (!member) return std::nullopt;
        return envelope(memberRecord(*member));
    }
    if (method == "set.member.modifypwd") {
        auto member = memberById(callMember(given));
        if (!member) {
            // A fixture member's change is checked against the password it signs in with and
            // kept as a reset is: its login takes the new password from then on.
            const auto login = std::find_if(fixtureLogins.begin(), fixtureLogins.end(), [&](const auto& each) {
                const Json* record = firstRecord(each.second);
                return record && text(*record, "userid") == callMember(given);
            });
            if (login == fixtureLogins.end()) return std::nullopt;
            if (!fixtureLoginMatches(login->first, text(given, "oldpwd"))) return refusal(-1, "原密码错误").dump();
            if (text(given, "newpwd").empty()) return refusal(-1, "请输入新密码").dump();
            if (!keepFixturePassword(login->first, text(given, "newpwd"))) return refusal(0, "密码修改失败").dump();
            return std::nullopt;
        }
        if (!passwordMatches(*member, text(given, "oldpwd"))) return refusal(-1, "原密码错误").dump();
        if (text(given, "newpwd").empty()) return refusal(-1, "请输入新密码").dump();
        return std::nullopt;
    }
    if (method == "set.member.information" && !text(given, "phone").empty()) {
        // The login phone moves only with a code sent to the new one (taken with this call or by
        // "set.member.changephone").
        const std::string phone = text(given, "phone");
        auto member = memberById(callMember(given));
        if (member && phone == text(*member, "mobile")) return std::nullopt;
        if (!given.contains("code")) {
            if (member) return refusal(-1, "修改手机号请先验证新手机号").dump();
            return std::nullopt;
        }
        if (auto refused = movePhone(member, phone, text(given, "code"))) return refused->dump();
        return std::nullopt;
    }
    if (method == "set.member.repwd") {
        // The reset names its phone: that phone's live code resets that phone's member, no other.
        const std::string mobile = text(given, "mobile");
        if (mobile.empty()) return refusal(-1, "请输入手机号").dump();
        if (text(given, "newpwd").empty()) return refusal(-1, "请输入新密码").dump();
        if (!takeCode(text(given, "code"), mobile)) return refusal(-1, "验证码不正确").dump();
        if (auto member = memberByMobile(mobile)) {
            setPassword(text(*member, "id"), text(given, "newpwd"));
            return refusal(1, "密码重置成功").dump();
        }
        // A fixture member's login takes the new password from now on.
        if (!fixtureLogins.count(mobile) || !keepFixturePassword(mobile, text(given, "newpwd")))
            return refusal(0, "用户不存在").dump();
        return refusal(1, "密码重置成功").dump();
    }
    if (method == "set.member.changephone") {
        const std::string mobile = text(given, "mobile");
        auto member = memberById(callMember(given));
        if (auto refused = movePhone(member, mobile, text(given, "code"))) return refused->dump();
        if (!member) return std::nullopt;  // the fixture member's phones are its fixtures'
        Json profile = Json::parse(text(*member, "profile"), nullptr, false);
        if (!profile.is_object()) profile = Json::object();
        profile["bindmobile"] = mobile;
        saveProfile(*member, profile);
        return refusal(1, "修改成功").dump();
    }
    if (method == "set.member.otherregister") {
        // An outside account is bound to a phone only with the code sent to it.
        if (!takeCode(text(given, "code"), text(given, "usermobile"))) return refusal(-1, "验证码不正确").dump();
        return std::nullopt;
    }
    if (method == "set.sms.checkcode") {
        // The check before a phone change: the code sent to the member's phone, taken once.
        if (!takeCode(text(given, "code"), text(given, "mobile"))) return refusal(-1, "验证码不正确").dump();
        return refusal(1, "验证成功").dump();
    }
    return std::nullopt;
}

void StandinState::Impl::settleMembers(const std::string& method, const Json& given, Json& reply, bool& changed)
{
    if (method == "set.sms.sendcode") {
        const std::string mobile = text(given, "mobile");
        Json* first = firstRecord(reply);
        if (mobile.empty() || !first || !accepted(reply)) return;
        const auto code = sendCode(mobile);
        if (!code) {
            reply = refusal(-1, "获取验证码失败");
            changed = true;
            return;
        }
        // The code leaves only by the SMS (this line, and the server's "/_standin/sms"): no reply
        // carries it, and the call that needs it takes it.
        std::cerr << "nearwell-standin: SMS to " << mobile << ": 验证码 " << *code << std::endl;
        return;
    }
    if (!accepted(reply)) return;
    Json& first = reply["data"][0];
    if (method == "set.member.register") {
        const std::string mobile = text(given, "mobile");
        if (mobile.empty() || memberByMobile(mobile)) return;
        // An id of the state's own sequence, never the one the answer names (the fixtures' canned
        // registration names a fixture login's) nor one a member record of the fixtures answers.
        std::int64_t id = 0;
        for (int tries = 0; tries < 1000 && id == 0; ++tries) {
            const auto next = nextInSequence(database, "members", kFirstOwnMemberId);
            if (!next) return;
            const auto record = fixture("news", "get.member.information", Json{{"userid", *next}});
            const Json* known = record ? firstRecord(*record) : nullptr;
            if (!memberById(std::to_string(*next)) && !(known && text(*known, "userid") == std::to_string(*next)))
                id = *next;
        }
        if (id == 0) return;
        first["userid"] = id;
        first["referralcode"] = "TW" + std::to_string(id);
        changed = true;
        const Json profile = Json::object();
        database.executeUpdate(
            "INSERT INTO members (id, mobile, salt, hash, rounds, profile, registered) VALUES (?, ?, '', '', 0, ?, ?)",
            {id, mobile, profile.dump(), timeNow()});
        setPassword(std::to_string(id), text(given, "password"));
        return;
    }
    if (method == "set.member.modifypwd") {
        if (auto member = memberById(callMember(given))) setPassword(text(*member, "id"), text(given, "newpwd"));
        return;
    }
    if (method == "set.member.information") {
        auto member = memberById(callMember(given));
        if (!member) return;
        Json profile = Json::parse(text(*member, "profile"), nullptr, false);
        if (!profile.is_object()) profile = Json::object();
        // What the profile pages send, and the fields of the member's record they change.
        static const std::pair<const char*, std::vector<const char*>> fields[] = {
            {"nickname", {"userName", "Nolvet"}},
            {"usersex", {"usersex"}},
            {"headimage", {"portrait"}},
            {"realname", {"realname"}},
            {"email", {"email"}},
            {"userbirthday", {"userbirthday"}},
            {"usercity", {"usercity"}},
            {"useraddress", {"useraddress"}},
        };
        for (const auto& [given_name, record_names] : fields) {
            if (!given.contains(given_name)) continue;
            for (const char* name : record_names) profile[name] = text(given, given_name);
        }
        saveProfile(*member, profile);
    }
}

// ---- marks

std::optional<bool> StandinState::Impl::mark(const std::string& member, const std::string& kind, const std::string& target)
{
    auto rows = database.executeQuery("SELECT value FROM marks WHERE member = ? AND kind = ? AND target = ?",
                                      {member, kind, target});
    if (rows.empty()) return std::nullopt;
    return number(rows.front(), "value") != 0;
}

void StandinState::Impl::setMark(const std::string& member, const std::string& kind, const std::string& target, bool on)
{
    database.executeUpdate("INSERT OR REPLACE INTO marks (member, kind, target, value) VALUES (?, ?, ?, ?)",
                           {member, kind, target, on ? 1 : 0});
}

std::vector<std::pair<std::string, bool>> StandinState::Impl::marks(const std::string& member, const std::string& kind)
{
    std::vector<std::pair<std::string, bool>> found;
    for (const auto& row : database.executeQuery(
             "SELECT target, value FROM marks WHERE member = ? AND kind = ? ORDER BY rowid DESC", {member, kind}))
        found.emplace_back(text(row, "target"), number(row, "value") != 0);
    return found;
}

namespace {

// A list of the accounts a member subscribed to ("我的订阅" of media accounts, "已订政务" of
// institutions): the kind of mark, the calls that list the paper's accounts by class, the call
// that lists an account's latest items (by the parameter naming the account), and the section
// the list shows for an account over its items.
struct SubscriptionList {
    const char* kind;
    const char* classesCall;
    const char* accountsCall;
    const char* itemsCall;
    const char* itemsParameter;
    const char* sectionId;
    Json (*section)(const Json& account, Json items);
    Json (*item)(const Json& latest);
};

const SubscriptionList kMediaSubscriptions = {
    "media", "get.media.classlist", "get.media.list", "get.media.infolist", "mediaid", "mediaid",
    [](const Json& account, Json items) {
        return Json{{"mediaid", account.value("id", Json(0))}, {"name", text(account, "name")},
                    {"information", std::move(items)}};
    },
    [](const Json& latest) {
        return Json{{"infoid", latest.value("infoid", Json(0))},
                    {"infoname", text(latest, "title")},
                    {"indeximg", text(latest, "indeximg")},
                    {"releasetime", text(latest, "releasetime")}};
    }};

const SubscriptionList kInstitutionSubscriptions = {
    "institution", "get.institutions.classlist", "get.institutions.list", "get.institutions.infolist", "institutionid",
    "id",
    [](const Json& account, Json items) {
        return Json{{"id", text(account, "id")},
                    {"name", text(account, "name")},
                    {"icon", text(account, "icon")},
                    {"subcount", account.value("ordernum", Json(0))},
                    {"information", std::move(items)}};
    },
    [](const Json& latest) {
        Json item = latest;
        item["infoname"] = text(latest, "title");
        return item;
    }};

}  // namespace

std::vector<Json> StandinState::Impl::accounts(const SubscriptionList& list)
{
    std::vector<Json> found;
    const auto classes = fixture("news", list.classesCall, Json::object());
    if (!classes || !classes->contains("data") || !(*classes)["data"].is_array()) return found;
    for (const auto& group : (*classes)["data"]) {
        const auto listed = fixture("news", list.accountsCall, Json{{"cid", text(group, "cid")}});
        if (!listed || !listed->contains("data") || !(*listed)["data"].is_array()) continue;
        for (const auto& account : (*listed)["data"]) {
            const std::string id = text(account, "id");
            const bool seen = std::any_of(found.begin(), found.end(), [&id](const Json& one) { return text(one, "id") == id; });
            if (!id.empty() && !seen) found.push_back(account);
        }
    }
    return found;
}

void StandinState::Impl::settleSubscriptions(const SubscriptionList& list, const Json& given, Json& reply, bool& changed)
{
    const std::string member = callMember(given);
    if (member.empty() || !reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    const auto own = marks(member, list.kind);
    if (own.empty()) return;
    auto marked = [&own](const std::string& id, bool on) {
        return std::any_of(own.begin(), own.end(), [&](const auto& mark) { return mark.first == id && mark.second == on; });
    };
    // The accounts the member follows that the answer lacks, first, in the order the paper lists
    // them (so the list reads the same however the subscriptions arrived), each over its latest
    // three items; then the answer's own sections without those the member left.
    Json sections = Json::array();
    for (const auto& account : accounts(list)) {
        const std::string id = text(account, "id");
        if (!marked(id, true)) continue;
        const auto present = std::find_if(reply["data"].begin(), reply["data"].end(), [&](const Json& section) {
            return text(section, list.sectionId) == id;
        });
        if (present != reply["data"].end()) continue;
        Json items = Json::array();
        if (const auto latest = fixture("news", list.itemsCall, Json{{list.itemsParameter, id}});
            latest && latest->contains("data") && (*latest)["data"].is_array()) {
            for (const auto& item : (*latest)["data"]) {
                if (items.size() == 3) break;
                // An account without items of its own gets none (not the default answer's).
                const std::string owner = text(item, "institutionname");
                if (!owner.empty() && owner != text(account, "name")) break;
                items.push_back(list.item(item));
            }
        }
        sections.push_back(list.section(account, std::move(items)));
    }
    for (auto& section : reply["data"]) {
        if (!marked(text(section, list.sectionId), false)) sections.push_back(std::move(section));
    }
    reply["data"] = std::move(sections);
    reply["total"] = static_cast<long long>(reply["data"].size());
    changed = true;
}

void StandinState::Impl::settleMarks(const std::string& method, const Json& given, Json& reply, bool& changed,
                                     bool amendLists)
{
    if (method == "get.media.subscribe" || method == "get.institutions.subscribe") {
        if (amendLists)
            settleSubscriptions(method == "get.media.subscribe" ? kMediaSubscriptions : kInstitutionSubscriptions, given,
                                reply, changed);
        return;
    }
    // A member's subscription to an institution, as an accepted "set.institutions.memberorder"
    // sets it; the institutions' lists and pages then show it in "isorder".
    if (method == "set.institutions.memberorder") {
        const std::string institution = text(given, "institutionid");
        const Json* first = firstRecord(reply);
        if (institution.empty() || !first || text(*first, "state") != "1") return;
        setMark(text(given, "userid"), "institution", institution, text(given, "type") == "1");
        return;
    }
    for (const auto& rule : kMarkWrites) {
        if (method != rule.method) continue;
        const std::string target = text(given, rule.target);
        const std::string member = callMember(given);
        if (target.empty() || member.empty() || !accepted(reply)) return;
        if (takenBack(method, given, reply)) return setMark(member, rule.kind, target, false);
        if (!rule.onField) return setMark(member, rule.kind, target, true);
        const bool on = text(given, rule.onField) == rule.onValue;
        if (on || (rule.othersTurnOff && given.contains(rule.onField))) setMark(member, rule.kind, target, on);
        return;
    }
    // The fixtures' flags are the fixture member's: a member the state made has switched on only
    // what its own marks say.
    const std::string member = callMember(given);
    const bool ownMember = memberById(member).has_value();
    if (reply.is_object() && reply.contains("data") && reply["data"].is_array()) {
        for (const auto& rule : kMarkReads) {
            if (member.empty() || method.rfind(rule.methodPrefix, 0) != 0) continue;
            for (auto& record : reply["data"]) {
                if (!record.is_object()) continue;
                if (rule.onlyField && text(record, rule.onlyField) != rule.onlyValue) continue;
                const bool flagged = rule.flagField && record.contains(rule.flagField);
                if (rule.flagField && !flagged) continue;
                auto on = mark(member, rule.kind, text(record, rule.idField));
                if (!on && ownMember) on = false;
                if (!on) continue;
                // Without a flag the paper's count leaves out this member's like.
                const bool was = flagged && number(record, rule.flagField) != 0;
                if (was == *on) continue;
                if (flagged) record[rule.flagField] = *on ? 1 : 0;
                if (rule.countField && record.contains(rule.countField))
                    record[rule.countField] = std::max(0LL, number(record, rule.countField) + (*on ? 1 : -1));
                changed = true;
            }
        }
    }
    if (method.rfind("get.institutions.", 0) == 0 && reply.is_object() && reply.contains("data") &&
        reply["data"].is_array()) {
        for (auto& record : reply["data"]) {
            if (!record.is_object() || !record.contains("isorder")) continue;
            auto on = mark(member, "institution", text(record, "id"));
            if (!on && ownMember) on = false;
            if (!on) continue;
            record["isorder"] = *on ? 1 : 0;
            changed = true;
        }
    }
}


// ---- writings

namespace {

// A writing: the call that makes it, its kind, the parameters that name where it shows (joined
// by "/", an absent one counting as "0"), the list call that shows it with the parameters that name
// the same place there, the field the list gives a writing's id in and its time field.
struct WritingRule {
    const char* write;
    const char* kind;
    std::vector<const char*> target;
    const char* read;
    std::vector<const char*> readTarget;
    const char* idField;
    const char* timeField;
    // Comments go first in their lists; a member's own questions and favourites follow the
    // paper's rows of the first page.
    bool first = true;
    // The row the list shows for a writing as it was sent (nullptr: the writing as it is).
    Json (*row)(const Json& written) = nullptr;
};

// The column a published item's "sourcetype" belongs to, as the member's item lists name it.
std::string columnOf(const std::string& sourceType)
{
    if (sourceType == "1") return "爆料";
    if (sourceType == "2" || sourceType == "5") return "小记者";
    if (sourceType == "4") return "我秀";
    return "城事";
}

// A published item (a post or a report) as a row of the member's "我的互动".
Json interactionRow(const Json& written)
{
    const long long sourceType = text(written, "sourcetype").empty() ? 4 : number(written, "sourcetype");
    std::string details = text(written, "details");
    if (details.empty()) details = text(written, "title");
    return Json{{"sourceid", written.value("sourceid", Json(0))},
                {"sourceType", sourceType},
                {"columname", columnOf(std::to_string(sourceType))},
                {"userid", written.value("userid", Json(""))},
                {"ownerid", written.value("userid", Json(""))},
                {"username", text(written, "username")},
                {"portrait", text(written, "portrait")},
                {"title", text(written, "title")},
                {"details", details},
                {"topics", Json::array()},
                {"addtime", text(written, "addtime")},
                {"image", partsOf(text(written, "images"))},
                {"sharecount", 0},
                {"commentcount", 0},
                {"praisecount", 0},
                {"isparised", 0}};
}

const std::vector<WritingRule>& writingRules()
{
    static const std::vector<WritingRule> rules = {
        {"set.discuss.list", "newscomment", {"newsid", "headid"}, "get.discuss.list", {"newsid", "headid"}, "commentid",
         "discusstime"},
        {"set.institutions.comment", "infocomment", {"infoid", "headid"}, "get.institutions.comment", {"infoid", "headid"},
         "commentid", "discusstime"},
        {"set.media.comment", "mediacomment", {"infoid", "headid"}, "get.media.comment", {"infoid", "headid"}, "commentid",
         "discusstime"},
        {"set.interact.commentadd", "showcomment", {"clueid"}, "get.interact.commentlistv1", {"sourceid"}, "commentid",
         "discusstime"},
        {"set.interact.commentadd", "showcomment", {"clueid"}, "get.interact.commentlist", {"sourceid"}, "commentid",
         "discusstime"},
        {"set.institutions.questionadd", "question", {"userid"}, "get.institutions.questionlist", {"userid"}, "id",
         "addtime", false},
        {"set.member.collection", "favourite", {"userid"}, "get.member.collection", {"userid"}, "collectionid",
         "addtime", false},
        // A member's posts and reports: "我的互动" lists every kind ("个人动态" is member_activity.hpp's).
        {"set.interact.add", "published", {"userid"}, "get.interact.list", {"ownerid"}, "sourceid", "addtime", true,
         interactionRow},
        {"set.source.add", "published", {"userid"}, "get.interact.list", {"ownerid"}, "sourceid", "addtime", true,
         interactionRow},
    };
    return rules;
}

std::string placeOf(const Json& given, const std::vector<const char*>& names)
{
    std::string place;
    for (const char* name : names) {
        std::string value = text(given, name);
        if (value.empty()) value = "0";
        place += (place.empty() ? "" : "/") + value;
    }
    return place;
}

// Whether a list call asks for its first page (a later page keeps the fixture's rows alone).
bool firstPage(const Json& given)
{
    for (const char* name : {"pageIndex", "pageindex", "PageIndex"}) {
        const std::string page = text(given, name);
        if (!page.empty()) return page == "1";
    }
    return true;
}

}  // namespace

void StandinState::Impl::write(const std::string& kind, const std::string& target, const std::string& member, Json record)
{
    database.executeUpdate("INSERT INTO writings (kind, target, member, record) VALUES (?, ?, ?, ?)",
                           {kind, target, member, record.dump()});
}

std::vector<Json> StandinState::Impl::writings(const std::string& kind, const std::string& target)
{
    std::vector<Json> records;
    for (const auto& row :
         database.executeQuery("SELECT id, member, record FROM writings WHERE kind = ? AND target = ? ORDER BY id DESC",
                               {kind, target})) {
        Json record = Json::parse(text(row, "record"), nullptr, false);
        if (!record.is_object()) continue;
        nameWriter(text(row, "member"), record);
        records.push_back(std::move(record));
    }
    return records;
}

void StandinState::Impl::nameWriter(const std::string& member, Json& record)
{
    if (!record.contains("username")) return;
    const auto own = memberById(member);
    if (!own) return;
    const Json me = memberRecord(*own);
    record["username"] = me["userName"];
    record["portrait"] = me["portrait"];
}

void StandinState::Impl::trimUploads(const std::string& member)
{
    // The member's latest kMostUploadsEach, and the latest kMostUploadBytes of all.
    database.executeUpdate("DELETE FROM pictures WHERE member = ? AND id NOT IN (SELECT id FROM pictures WHERE"
                           " member = ? ORDER BY id DESC LIMIT ?)",
                           {member, member, static_cast<long long>(kMostUploadsEach)});
    database.executeUpdate("DELETE FROM pictures WHERE id IN (SELECT id FROM (SELECT id, SUM(LENGTH(bytes)) OVER"
                           " (ORDER BY id DESC) AS above FROM pictures) WHERE above > ?)",
                           {static_cast<long long>(kMostUploadBytes)});
}

void StandinState::Impl::forgetFavourite(const std::string& member, const std::string& connectid)
{
    if (connectid.empty()) return;
    database.executeUpdate("DELETE FROM writings WHERE kind = 'favourite' AND member = ? AND "
                           "CAST(json_extract(record, '$.connectid') AS TEXT) = ?",
                           {member, connectid});
}

void StandinState::Impl::signWriting(const std::string& member, Json& record)
{
    std::string name = text(record, "username");
    std::string portrait = "{{base}}/pictures/avatar.png";
    if (auto own = memberById(member)) {
        const Json me = memberRecord(*own);
        if (name.empty()) name = text(me, "userName");
        portrait = text(me, "portrait");
    } else if (member == "10086") {
        if (name.empty()) name = "晚报读者";
    }
    record["username"] = name.empty() ? std::string("塔恩威克网友") : name;
    if (!record.contains("portrait")) record["portrait"] = portrait;
}

void StandinState::Impl::settleWritings(const std::string& method, const Json& given, Json& reply, bool& changed,
                                        bool amendLists)
{
    const auto& rules = writingRules();
    for (const auto& rule : rules) {
        if (method != rule.write) continue;
        if (!accepted(reply)) return;
        if (method == "set.member.collection" && text(given, "ShareCollectType") != "2") return;
        const std::string member = callMember(given);
        if (takenBack(method, given, reply)) return forgetFavourite(member, text(given, "connectid"));
        // A writing of no one in particular has no list to show in.
        if (std::string(rule.kind) == "published" && member.empty()) return;
        if (method == "set.member.collection") forgetFavourite(member, text(given, "connectid"));
        Json record = Json::object();
        for (const auto& [name, value] : given.items()) {
            if (name != "Method" && name != "Params" && name != "Sign") record[name] = value;
        }
        if (record.contains("content") && !record.contains("comment")) record["comment"] = record["content"];
        if (record.contains("comment") && !record.contains("content")) record["content"] = record["comment"];
        record[rule.idField] = nextInSequence(database, "writings", kFirstWriting, "writings").value_or(0);
        record[rule.timeField] = timeNow();
        record["support"] = 0;
        record["parentcomment"] = Json::array();
        signWriting(member, record);
        write(rule.kind, placeOf(given, rule.target), member, record);
        return;
    }
    // A favourite taken back: the member's own goes (the fixture's rows are the paper's and stay).
    if (method == "set.delete.collection" && accepted(reply)) {
        forgetFavourite(callMember(given), text(given, "connectid"));
        setMark(callMember(given), "favourite", text(given, "connectid"), false);
        return;
    }
    if (!amendLists || !reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    // The paper's rows of the member's favourites give way to the member's own marks: one taken
    // back goes, one added again shows once, as the member's own.
    if (method == "get.member.collection" && !callMember(given).empty()) {
        Json rows = Json::array();
        for (auto& row : reply["data"]) {
            if (!mark(callMember(given), "favourite", text(row, "connectid"))) rows.push_back(std::move(row));
        }
        if (rows.size() != reply["data"].size()) {
            if (reply.contains("total"))
                reply["total"] =
                    std::max(0LL, number(reply, "total") - static_cast<long long>(reply["data"].size() - rows.size()));
            reply["data"] = std::move(rows);
            changed = true;
        }
    }
    if (!firstPage(given)) return;
    for (const auto& rule : rules) {
        if (method != rule.read) continue;
        // The hot comments are the paper's pick: a new comment shows in the newest.
        const std::string hot = text(given, "ishot");
        if (hot == "1" || hot == "true") return;
        if (!given.contains(rule.readTarget.front())) continue;
        auto own = writings(rule.kind, placeOf(given, rule.readTarget));
        if (own.empty()) continue;
        if (rule.row) {
            std::vector<Json> rows;
            for (const auto& record : own) {
                if (Json row = rule.row(record); !row.is_null()) rows.push_back(std::move(row));
            }
            own = std::move(rows);
            if (own.empty()) continue;
        }
        Json rows = Json::array();
        if (rule.first) {
            for (const auto& record : own) rows.push_back(record);
            for (auto& record : reply["data"]) rows.push_back(std::move(record));
        } else {
            rows = std::move(reply["data"]);
            for (const auto& record : own) rows.push_back(record);
        }
        reply["data"] = std::move(rows);
        if (reply.contains("total")) reply["total"] = number(reply, "total") + static_cast<long long>(own.size());
        changed = true;
        return;
    }
    // A news page counts the comments it has.
    if (method == "get.news.detial") {
        for (auto& record : reply["data"]) {
            if (!record.is_object() || !record.contains("plnum")) continue;
            const auto own = writings("newscomment", text(record, "newsid") + "/0");
            if (own.empty()) continue;
            record["plnum"] = number(record, "plnum") + static_cast<long long>(own.size());
            changed = true;
        }
    }
}

bool StandinState::Impl::hasFavourite(const std::string& member, const std::string& connectid,
                                      const std::string& othertype)
{
    if (auto on = mark(member, "favourite", connectid)) return *on;
    if (memberById(member)) return false;
    auto flagged = [&](const char* call, const char* idField) {
        const auto page = fixture("news", call, Json{{idField, connectid}, {"userid", member}});
        const Json* first = page ? firstRecord(*page) : nullptr;
        return first && text(*first, idField) == connectid && number(*first, "iscollection") >= 1;
    };
    if (othertype == "1") return flagged("get.news.detial", "newsid");
    if (othertype == "2") return flagged("get.atlas.detial", "albumid");
    // Any other item: on the paper's list of the member's favourites, while its pages bring rows.
    std::string previous;
    for (long long page = 1; page <= kFavouritePages; ++page) {
        const auto listed = fixture("news", "get.member.collection",
                                    Json{{"userid", member}, {"collectiontype", 1}, {"pageindex", page}});
        const Json* first = listed ? firstRecord(*listed) : nullptr;
        if (!first || text(*first, "collectionid") == previous) return false;
        previous = text(*first, "collectionid");
        for (const auto& row : (*listed)["data"]) {
            if (text(row, "connectid") == connectid) return true;
        }
    }
    return false;
}

std::optional<std::string> StandinState::Impl::answerWritings(const std::string& method, const Json& given)
{
    // The call that adds a favourite takes back one the member has ("state" 2).
    if (method == "set.member.collection" && text(given, "ShareCollectType") == "2") {
        const std::string member = callMember(given);
        const std::string target = text(given, "connectid");
        if (member.empty() || target.empty() || !knownMember(member) ||
            !hasFavourite(member, target, text(given, "othertype")))
            return std::nullopt;
        return recordReply(Json{{"userid", member}, {"state", 2}, {"msg", "已取消收藏"}, {"recode", 0}, {"gift", ""}})
            .dump();
    }
    const Json empty{{"data", Json::array()}, {"total", 0}, {"verification", 1}};
    if (method == "get.interact.list" && given.contains("ownerid") && memberById(text(given, "ownerid")))
        return empty.dump();
    // A member's own post or report opens as it was written, pictures and all.
    if (method == "get.interact.detialv1" && !text(given, "sourceid").empty()) {
        auto rows = database.executeQuery("SELECT member, record FROM writings WHERE kind = 'published' AND"
                                          " CAST(json_extract(record, '$.sourceid') AS TEXT) = ?",
                                          {text(given, "sourceid")});
        if (rows.empty()) return std::nullopt;
        Json written = Json::parse(text(rows.front(), "record"), nullptr, false);
        if (!written.is_object()) return std::nullopt;
        nameWriter(text(rows.front(), "member"), written);
        return Json{{"data", Json::array({interactionRow(written)})}, {"total", 1}, {"verification", 1}}.dump();
    }
    return std::nullopt;
}

// ---- the mall

namespace {

long long centsOfField(const Json& record, const char* name) { return fieldCents(record, name).value_or(0); }

}  // namespace

void StandinState::Impl::settleMall(const std::string& method, const Json& given, Json& reply, bool& changed,
                                    bool amendLists)
{
    if (method == "set.onlineshop.createorder") {
        // The identity given for cross-border goods is the member's verified identity from then on.
        if (!amendLists || !accepted(reply)) return;
        if (auto member = memberById(callMember(given));
            member && !text(given, "realname").empty() && !text(given, "receiveidnumber").empty()) {
            Json profile = Json::parse(text(*member, "profile"), nullptr, false);
            if (!profile.is_object()) profile = Json::object();
            profile["identity"] = {{"realname", text(given, "realname")}, {"IdCard", text(given, "receiveidnumber")}};
            saveProfile(*member, profile);
        }
        return;
    }
    if (!amendLists) return;
    if (method == "get.onlineshop.ordersure" && firstRecord(reply)) {
        // The confirmation's freight follows the goods it confirms, as the order's will.
        const Json products = Json::parse(text(given, "products"), nullptr, false);
        bool allFree = products.is_array() && !products.empty();
        // Each goods page read once, however many entries name it.
        std::set<std::string> read;
        for (const auto& entry : allFree ? products : Json::array()) {
            const std::string id = productId(entry);
            if (id.empty() || id.size() > 12 || id.find_first_not_of("0123456789") != std::string::npos) {
                allFree = false;
                break;
            }
            if (!read.insert(id).second) continue;
            auto detail = fixture("mall", "get.goods.detial", Json{{"goodsid", id}});
            const Json* goods = detail ? firstRecord(*detail) : nullptr;
            if (!goods || !shipsFree(*goods)) {
                allFree = false;
                break;
            }
        }
        if (allFree) reply["data"][0]["orderfreight"] = 0;
        // The confirmation ships to the member's own addresses (and offers what orders.settle says).
        fillReceiveInfo(callMember(given), reply["data"][0], text(given, "addressid"));
        changed = true;
    }
    orders.settle(method, given, reply, changed, false);
}

// ---- the wallet

std::optional<long long> StandinState::Impl::balance(const std::string& member)
{
    auto rows = database.executeQuery("SELECT cents FROM wallet WHERE member = ?", {member});
    if (!rows.empty()) return number(rows.front(), "cents");
    if (memberById(member)) return 0;
    auto fixed = fixture("news", "get.member.balance", Json{{"userid", member}});
    const Json* first = fixed ? firstRecord(*fixed) : nullptr;
    if (!first || !first->contains("account")) return std::nullopt;
    return centsOfField(*first, "account");
}

void StandinState::Impl::trade(const std::string& member, long long cents, const std::string& source,
                               const std::string& title)
{
    if (member.empty()) return;
    Json record{{"reward", (cents < 0 ? "-" : "+") + yuanText(cents < 0 ? -cents : cents)},
                {"source", source},
                {"pagetitle", title},
                {"dt", timeNow().substr(0, 16)}};
    record["recordid"] = std::to_string(nextInSequence(database, "writings", kFirstWriting, "writings").value_or(0));
    signWriting(member, record);
    record["Nolvet"] = record["username"];
    record.erase("username");
    write("trade", member, member, record);
}

std::optional<std::string> StandinState::Impl::answerWallet(const std::string& method, const Json& given)
{
    const std::string member = callMember(given);
    if (method == "get.member.balance") {
        // The fixtures' balance until the member's own changes it; a member the state made starts at 0.
        const bool own = !database.executeQuery("SELECT cents FROM wallet WHERE member = ?", {member}).empty();
        if (!own && !memberById(member)) return std::nullopt;
        return Json{{"verification", 1},
                    {"total", 1},
                    {"data", Json::array({Json{{"account", yuanText(*balance(member))}, {"state", 1}, {"msg", ""}}})}}
            .dump();
    }
    if (method == "get.member.tradrecords" && memberById(member))
        return Json{{"verification", 1}, {"total", 0}, {"data", Json::array()}}.dump();
    if (method == "update.member.balance") {
        const auto held = balance(member);
        const long long asked = centsOfField(given, "account");
        if (held && (asked <= 0 || asked > *held)) return refusal(-1, "可提现余额不足").dump();
    }
    return std::nullopt;
}

void StandinState::Impl::settleWallet(const std::string& method, const Json& given, Json& reply, bool& changed,
                                      bool amendLists)
{
    const std::string member = callMember(given);
    if (method == "update.member.balance") {
        const auto held = balance(member);
        if (!held || !accepted(reply)) return;
        const long long asked = centsOfField(given, "account");
        // The balance's row from its starting figure, then the withdrawal only where it is covered
        // (a scripted answer stands, and takes what there is).
        database.executeUpdate("INSERT OR IGNORE INTO wallet (member, cents) VALUES (?, ?)", {member, *held});
        if (!amendLists) {
            database.executeUpdate("UPDATE wallet SET cents = MAX(0, cents - ?) WHERE member = ?", {asked, member});
        } else if (asked <= 0 ||
                   !database.executeUpdate("UPDATE wallet SET cents = cents - ? WHERE member = ? AND cents >= ?",
                                           {asked, member, asked}) ||
                   database.changes() != 1) {
            reply = refusal(-1, "可提现余额不足");
            changed = true;
            return;
        }
        trade(member, -asked, "提现", "余额提现");
        return;
    }
    if (method != "get.member.tradrecords" || !amendLists || !reply.is_object() || !reply.contains("data") ||
        !reply["data"].is_array())
        return;
    const std::string page = text(given, "pageindex");
    if (!page.empty() && page != "1") return;
    const auto own = writings("trade", member);
    if (own.empty()) return;
    Json rows = own;
    for (auto& record : reply["data"]) rows.push_back(std::move(record));
    reply["data"] = std::move(rows);
    reply["total"] = number(reply, "total") + static_cast<long long>(own.size());
    changed = true;
}

// ---- a member's own lists

namespace {

// Lists of what a member has, kept, written or was sent, which the fixtures fill with the fixture
// member's rows: a member the state made starts with each of them empty (and its own rows join
// them as it adds them), unless the call carries a parameter that makes it someone else's list.
struct OwnList {
    const char* api;
    const char* method;
    const char* unless = nullptr;
};
const OwnList kOwnLists[] = {
    {"news", "get.member.collection"},       {"news", "get.member.notify"},
    {"news", "get.member.systemnotify"},     {"news", "get.member.praiselist"},
    {"news", "get.member.commentlist"},      {"news", "get.order.list", "merchantid"},
    {"news", "get.institutions.subscribe"},  {"news", "get.media.subscribe"},
    {"news", "get.useraddress.list"},        {"mall", "get.onlineshop.myorderlist"},
    {"mall", "get.onlineshop.mycollection"}, {"mall", "get.onlineshop.myaddresslist"},
};

// Own addresses get ids from here on, clear of the fixtures' (101, 501 and the like).
constexpr long long kFirstOwnAddressId = 80001;

// The fields of an address as both APIs list it; "uaid" is the news API's name for its id.
const char* const kAddressFields[] = {"receivename", "mobilephone", "province", "provinceid", "city",
                                      "cityid",      "county",      "countyid", "address"};

// What a picture's bytes are, by their first bytes: its file name ending and content type, or
// nothing for bytes that are no picture.
std::optional<std::pair<std::string, std::string>> pictureKind(const std::string& bytes)
{
    if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return std::pair<std::string, std::string>{"png", "image/png"};
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return std::pair<std::string, std::string>{"jpg", "image/jpeg"};
    if (bytes.rfind("GIF87a", 0) == 0 || bytes.rfind("GIF89a", 0) == 0)
        return std::pair<std::string, std::string>{"gif", "image/gif"};
    return std::nullopt;
}

// What a recording's or a video's bytes are, by their first bytes (WAV, MP3, AMR, MP4 and its
// kin): its file name ending and content type, or nothing for bytes that are none of these, or
// not of the kind (`video` or sound) the call uploads.
std::optional<std::pair<std::string, std::string>> clipKind(const std::string& bytes, bool video)
{
    using Kind = std::pair<std::string, std::string>;
    const bool boxed = bytes.size() >= 12 && bytes.compare(4, 4, "ftyp") == 0;
    if (video) return boxed ? std::optional<Kind>(Kind{"mp4", "video/mp4"}) : std::nullopt;
    if (bytes.size() >= 12 && bytes.rfind("RIFF", 0) == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return Kind{"wav", "audio/wav"};
    if (bytes.rfind("ID3", 0) == 0 || (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                       (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0))
        return Kind{"mp3", "audio/mpeg"};
    if (bytes.rfind("#!AMR", 0) == 0) return Kind{"amr", "audio/amr"};
    if (boxed) return Kind{"m4a", "audio/mp4"};
    return std::nullopt;
}

// A kept upload's kind by the name it is served under ("picture-…", "clip-…").
std::optional<std::pair<std::string, std::string>> keptKind(const std::string& name, const std::string& bytes)
{
    if (name.rfind("picture-", 0) == 0) return pictureKind(bytes);
    if (name.rfind("clip-", 0) != 0) return std::nullopt;
    const auto sound = clipKind(bytes, false);
    if (sound && name.ends_with("." + sound->first)) return sound;
    return clipKind(bytes, true);
}

}  // namespace

std::optional<std::string> StandinState::Impl::answerOwnLists(const std::string& api, const std::string& method,
                                                              const Json& given)
{
    const std::string member = callMember(given);
    if (member.empty() || !memberById(member)) return std::nullopt;
    // "身份认证": a member the state made has not verified its identity (state 2) until an order of
    // cross-border goods gave it.
    if (api == "mall" && method == "get.onlineshop.myidcardcheck") {
        const Json profile = Json::parse(text(*memberById(member), "profile"), nullptr, false);
        const Json identity = profile.is_object() ? profile.value("identity", Json()) : Json();
        Json record{{"state", 2}, {"realname", ""}, {"IdCard", ""}, {"msg", "未认证"}};
        if (identity.is_object())
            record = {{"state", 1}, {"realname", text(identity, "realname")}, {"IdCard", text(identity, "IdCard")}, {"msg", "已认证"}};
        return Json{{"verification", 1}, {"total", 1}, {"data", Json::array({record})}}.dump();
    }
    for (const auto& list : kOwnLists) {
        if (api != list.api || method != list.method || (list.unless && given.contains(list.unless))) continue;
        return Json{{"data", Json::array()}, {"total", 0}, {"verification", 1}}.dump();
    }
    return std::nullopt;
}

// ---- addresses

std::vector<Json> StandinState::Impl::addresses(const std::string& member)
{
    std::vector<Json> found;
    // The default first, then in the order they were added.
    for (const auto& row : database.executeQuery(
             "SELECT record FROM addresses WHERE member = ? ORDER BY json_extract(record, '$.isdefault') DESC, id",
             {member})) {
        Json record = Json::parse(text(row, "record"), nullptr, false);
        if (record.is_object()) found.push_back(std::move(record));
    }
    return found;
}

void StandinState::Impl::fillReceiveInfo(const std::string& member, Json& terms, const std::string& named)
{
    if (!terms.is_object()) return;
    const auto own = addresses(member);
    Json rows = Json::array();
    for (const auto& address : own) rows.push_back(address);
    // The fixture member's own addresses follow the fixtures' (its default first).
    if (!memberById(member) && terms.contains("receiveinfo") && terms["receiveinfo"].is_array()) {
        const bool ownDefault = !own.empty() && number(own.front(), "isdefault") == 1;
        Json theirs = terms["receiveinfo"];
        for (auto& address : theirs) {
            if (ownDefault && address.is_object()) address["isdefault"] = 0;
        }
        Json joined = Json::array();
        if (ownDefault) joined.push_back(own.front());
        for (auto& address : theirs) joined.push_back(std::move(address));
        for (std::size_t i = ownDefault ? 1 : 0; i < own.size(); ++i) joined.push_back(own[i]);
        rows = std::move(joined);
    }
    // The address an order names is the one it ships to: it leads, whatever the list's order.
    const auto picked = std::find_if(rows.begin(), rows.end(), [&named](const Json& address) {
        return !named.empty() && named != "0" && text(address, "addressid") == named;
    });
    if (picked != rows.end()) std::rotate(rows.begin(), picked, std::next(picked));
    terms["receiveinfo"] = std::move(rows);
}

void StandinState::Impl::settleAddresses(const std::string& method, const Json& given, Json& reply, bool& changed,
                                         bool amendLists)
{
    const bool news = method == "set.useraddress.add" || method == "set.useraddress.list";
    const bool save = method == "set.useraddress.add" || method == "set.onlineshop.myaddressdetail";
    const bool remove = method == "set.useraddress.list" || method == "set.onlineshop.myaddresslist";
    if (save || remove) {
        if (!accepted(reply)) return;
        const std::string member = callMember(given);
        const std::string id = news && remove ? text(given, "uaid") : text(given, "addressid");
        if (remove && !news && member.empty()) {
            // The mall's delete always names the member: one that names none is nobody's.
            reply = refusal(0, "用户不存在");
            changed = true;
            return;
        }
        if (remove) {
            // Only the member's own address goes; one of another member's, or none the state
            // keeps for a member it made, is refused. The news API's delete names no member: it
            // takes the address it names (the stand-in cannot tell whose call it is).
            const auto owner = database.executeQuery("SELECT member FROM addresses WHERE CAST(id + ? AS TEXT) = ?",
                                                     {kFirstOwnAddressId - 1, id});
            // An address the state never gave may be one of the fixtures' (below its own ids).
            if (owner.empty() && (member.empty() || !memberById(member)) &&
                number(given, news ? "uaid" : "addressid") < kFirstOwnAddressId)
                return;
            if (owner.empty() || (!member.empty() && text(owner.front(), "member") != member) ||
                !database.executeUpdate("DELETE FROM addresses WHERE CAST(id + ? AS TEXT) = ?",
                                        {kFirstOwnAddressId - 1, id}) ||
                database.changes() != 1) {
                reply = refusal(0, "地址不存在");
                changed = true;
            }
            return;
        }
        if (member.empty()) return;
        Json record = Json::object();
        for (const char* field : kAddressFields) record[field] = given.value(field, Json(""));
        const bool isDefault = text(given, news ? "isDefault" : "isdefault") == "1";
        record["isdefault"] = isDefault ? 1 : 0;
        database.beginTransaction();
        if (isDefault)
            database.executeUpdate("UPDATE addresses SET record = json_set(record, '$.isdefault', 0) WHERE member = ?",
                                   {member});
        const bool edits = !id.empty() && database.executeUpdate(
                                              "UPDATE addresses SET record = json_patch(record, ?) WHERE member = ? AND "
                                              "CAST(id + ? AS TEXT) = ?",
                                              {record.dump(), member, kFirstOwnAddressId - 1, id}) &&
                           database.changes() > 0;
        if (!edits) {
            database.executeUpdate("INSERT INTO addresses (member, record) VALUES (?, ?)", {member, record.dump()});
            const long long made = kFirstOwnAddressId - 1 + database.lastInsertRowId();
            database.executeUpdate(
                "UPDATE addresses SET record = json_set(record, '$.addressid', ?, '$.uaid', ?) WHERE id = ?",
                {made, made, database.lastInsertRowId()});
        }
        database.commit();
        return;
    }
    if (!amendLists || (method != "get.useraddress.list" && method != "get.onlineshop.myaddresslist") ||
        !firstPage(given) || !reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        return;
    Json terms{{"receiveinfo", reply["data"]}};
    fillReceiveInfo(callMember(given), terms);
    if (terms["receiveinfo"] == reply["data"]) return;
    reply["data"] = std::move(terms["receiveinfo"]);
    reply["total"] = static_cast<long long>(reply["data"].size());
    changed = true;
}

// ---- uploaded pictures

void StandinState::Impl::settlePictures(const std::string& method, const Json& given, Json& reply, bool& changed,
                                        const std::vector<Upload>& uploads)
{
    const bool clip = method == "set.audio.add" || method == "set.video.add";
    if ((method != "set.picture.add" && !clip) || !accepted(reply)) return;
    // The first picture (recording, video) the call carried is kept, under a name no one can guess;
    // bytes that are none, or too many, are refused.
    for (const auto& upload : uploads) {
        const auto kind = clip ? clipKind(upload.bytes, method == "set.video.add") : pictureKind(upload.bytes);
        unsigned char random[16];
        if (!kind || upload.bytes.size() > kMaxPictureBytes || RAND_bytes(random, sizeof random) != 1) continue;
        const std::string name = (clip ? "clip-" : "picture-") + hex(random, sizeof random);
        if (!database.executeUpdate(
                "INSERT INTO pictures (member, type, bytes, name) VALUES (?, ?, ?, ?)",
                {callMember(given), kind->second, jsonData(Bytes(upload.bytes.begin(), upload.bytes.end())), name}))
            continue;
        trimUploads(callMember(given));
        const std::string address = "{{base}}/uploads/" + name + "." + kind->first;
        Json& first = reply["data"][0];
        first[clip ? "url" : "path"] = address;
        if (first.contains("spath")) first["spath"] = address;
        changed = true;
        return;
    }
    reply = refusal(-1, clip ? "上传失败" : "上传图片失败");
    changed = true;
}

namespace {

// The calls on a member's own money, gold, orders, addresses and record: each names the member it
// acts for, and only a member may be named.
const std::pair<const char*, const char*> kMemberCalls[] = {
    {"news", "get.member.balance"},
    {"news", "get.member.tradrecords"},
    {"news", "update.member.balance"},
    {"news", "get.member.signlog"},
    {"news", "get.member.signrecord"},
    {"news", "set.member.signrecord"},
    {"news", "get.member.scorelog"},
    {"news", "get.member.integralrole"},
    {"news", "set.order.create"},
    {"news", "get.member.information"},
    {"news", "set.member.information"},
    {"news", "set.member.modifypwd"},
    {"news", "set.member.changephone"},
    {"news", "get.useraddress.list"},
    {"news", "set.useraddress.add"},
    {"news", "set.homeaccount.add"},
    {"news", "update.homeaccount.add"},
    {"mall", "get.onlineshop.ordersure"},
    {"mall", "set.onlineshop.createorder"},
    {"mall", "get.onlineshop.orderpay"},
    {"mall", "get.onlineshop.alipayurl"},
    {"mall", "get.onlineshop.wxpayurl"},
    {"mall", "get.onlineshop.myorderlist"},
    {"mall", "get.onlineshop.myorderdetail"},
    {"mall", "set.onlineshop.ordercancel"},
    {"mall", "set.onlineshop.confirmorder"},
    {"mall", "set.onlineshop.orderrefund"},
    {"mall", "set.onlineshop.orderdelete"},
    {"mall", "get.onlineshop.mycoupon"},
    {"mall", "get.onlineshop.myredpacket"},
    {"mall", "set.onlineshop.coupon"},
    {"mall", "set.onlineshop.mycoupon"},
    {"mall", "get.onlineshop.myaddresslist"},
    {"mall", "set.onlineshop.myaddressdetail"},
};

}  // namespace

std::optional<std::string> StandinState::Impl::answerGuest(const std::string& api, const std::string& method,
                                                           const Json& given)
{
    // A guest's screens ask with no member at all; they read what a member with nothing of its own
    // would: empty lists and records, a month with no sign-in, the rules with nothing done.
    // Anything else (a write, an order's terms or payment) is refused.
    static const std::set<std::string> refused = {"get.onlineshop.ordersure", "get.onlineshop.orderpay",
                                                  "get.onlineshop.alipayurl", "get.onlineshop.wxpayurl"};
    if (!callMember(given).empty() || method.rfind("get.", 0) != 0 || refused.count(method) > 0) return std::nullopt;
    if (method == "get.member.signlog") return rewards.answer(api, method, given);
    auto answer = fixture(api, method, given);
    if (!answer || !answer->is_object() || !answer->contains("data")) return std::nullopt;
    if (method == "get.member.integralrole") {
        for (auto& rule : (*answer)["data"]) {
            if (rule.is_object()) rule["Count"] = 0;
        }
        return answer->dump();
    }
    (*answer)["data"] = Json::array();
    if (answer->contains("total")) (*answer)["total"] = 0;
    return answer->dump();
}

bool StandinState::Impl::namesNoMember(const std::string& api, const std::string& method, const Json& given)
{
    // A member looked up by phone (a family invitation) is found or not by the phone.
    if (method == "get.member.information" && !text(given, "phone").empty()) return false;
    const bool memberCall = std::any_of(std::begin(kMemberCalls), std::end(kMemberCalls),
                                        [&](const auto& call) { return api == call.first && method == call.second; });
    return memberCall && !knownMember(callMember(given));
}

std::optional<std::string> StandinState::answer(const std::string& api, const std::string& method, const Json& given)
{
    impl_->orders.completeRefunds();
    if (impl_->namesNoMember(api, method, given)) {
        if (auto guest = impl_->answerGuest(api, method, given)) return guest;
        Json refused = refusal(0, "用户不存在");
        refused["verification"] = 0;
        refused["msg"] = "用户不存在";
        return refused.dump();
    }
    if (auto own = impl_->writes.answer(api, method, given)) return own;
    if (api == "mall") {
        if (auto own = impl_->orders.answer(method, given)) return own;
    }
    if (auto own = impl_->rewards.answer(api, method, given)) return own;
    if (api == "news") {
        if (auto own = impl_->activity.answer(method, given)) return own;
        if (auto own = impl_->orders.answerOlder(method, given)) return own;
    }
    if (auto own = impl_->answerOwnLists(api, method, given)) return own;
    if (api == "news") {
        if (auto own = impl_->answerMembers(method, given)) return own;
        if (auto own = impl_->answerWallet(method, given)) return own;
        return impl_->answerWritings(method, given);
    }
    return std::nullopt;
}

std::string StandinState::settle(const std::string& api, const std::string& method, const Json& given, std::string body,
                                 bool scripted, const std::vector<Upload>& uploads)
{
    Json reply = Json::parse(body, nullptr, false);
    if (reply.is_discarded()) return body;
    // A call of no member changes nothing, and nothing of a member is added to its answer; gold
    // a reply promises goes to members alone.
    const std::string member = callMember(given);
    if (!scripted && impl_->namesNoMember(api, method, given)) return body;
    bool changed = false;
    if (api == "news") {
        impl_->settleMembers(method, given, reply, changed);
        if (!scripted) impl_->activity.settleSubscribers(method, reply, changed);
        impl_->settleMarks(method, given, reply, changed, !scripted);
        impl_->settleWritings(method, given, reply, changed, !scripted);
        if (!scripted) impl_->activity.settle(method, given, reply, changed);
        impl_->settleWallet(method, given, reply, changed, !scripted);
        impl_->orders.settleOlder(method, given, reply, changed, scripted);
    }
    if (api == "mall") impl_->settleMall(method, given, reply, changed, !scripted);
    impl_->settleAddresses(method, given, reply, changed, !scripted);
    if (!scripted) impl_->settlePictures(method, given, reply, changed, uploads);
    if (member.empty() || impl_->knownMember(member)) {
        impl_->rewards.settle(api, method, given, reply, changed, scripted);
    } else {
        // Gold goes to members alone: a stranger's reply is settled as a guest's, so that it says
        // no gold was added whatever the fixture promised.
        Json asGuest = given;
        for (const char* name : kMemberFields) asGuest.erase(name);
        impl_->rewards.settle(api, method, asGuest, reply, changed, scripted);
    }
    impl_->writes.settle(api, method, given, reply, changed, scripted);
    return changed ? reply.dump() : body;
}

bool StandinState::hasMember(const std::string& id) { return impl_->memberById(id).has_value(); }

void StandinState::activityTaken(const std::string& member, const Json& activity)
{
    if (member.empty() || !activity.is_object()) return;
    Json record = activity;
    record["sourceid"] = nextInSequence(impl_->database, "writings", kFirstWriting, "writings").value_or(0);
    record["addtime"] = timeNow();
    record["userid"] = member;
    impl_->signWriting(member, record);
    impl_->write("activity", member, member, record);
    // A vote and a survey earn what the rules pay for taking part.
    const std::string kind = text(activity, "kind");
    if (kind == "vote" || kind == "survey") impl_->rewards.earn(member, "参与投票");
}

bool StandinState::knownMember(const std::string& id) { return impl_->knownMember(id); }

void StandinState::setFixtureObjects(std::map<std::string, std::set<std::string>> ids)
{
    impl_->fixtureObjects = std::move(ids);
}

StandinState::Holding StandinState::holds(const std::string& kind, const std::string& member, const std::string& id)
{
    auto& db = impl_->database;
    // A fixture member's (or, for a call naming none, anyone's) fixture row; another member's when
    // the caller is a member the state made.
    const bool fixtureMember = member.empty() || (impl_->knownMember(member) && !impl_->memberById(member));
    const auto listed = [&] {
        const auto it = impl_->fixtureObjects.find(kind);
        return it != impl_->fixtureObjects.end() && it->second.count(id) > 0;
    };
    const auto fixtureRow = [&] {
        if (!listed()) return Holding::kNone;
        return fixtureMember ? Holding::kOwn : Holding::kOthers;
    };
    // A row of the state's with its owner: the caller's, or any for a call that names none.
    const auto owned = [&](const std::vector<Json>& rows) {
        return member.empty() || text(rows.front(), "member") == member ? Holding::kOwn : Holding::kOthers;
    };
    if (kind == "order" || kind == "olderorder")
        return impl_->orders.holds(kind == "olderorder", member, id, !member.empty() && fixtureMember) ? Holding::kOwn
                                                                                                       : Holding::kNone;
    if (kind == "goods" || kind == "goodsfavourite") return Holding::kOwn;
    // A coupon of the coupon centre's, and a family, are anyone's to name.
    if (kind == "coupon") return listed() ? Holding::kOwn : Holding::kNone;
    if (kind == "family") {
        const bool kept = !db.executeQuery("SELECT 1 FROM homes WHERE CAST(id AS TEXT) = ?", {id}).empty();
        return kept || listed() ? Holding::kOwn : Holding::kNone;
    }
    static const std::map<std::string, std::pair<std::vector<const char*>, const char*>> kWritings = {
        {"comment", {{"newscomment", "infocomment", "mediacomment"}, "$.commentid"}},
        {"showcomment", {{"showcomment"}, "$.commentid"}},
        {"post", {{"published"}, "$.sourceid"}},
    };
    if (const auto writing = kWritings.find(kind); writing != kWritings.end()) {
        for (const char* kept : writing->second.first) {
            const auto rows = db.executeQuery(
                "SELECT member FROM writings WHERE kind = ? AND CAST(json_extract(record, ?) AS TEXT) = ?",
                {kept, writing->second.second, id});
            if (!rows.empty()) return owned(rows);
        }
        return fixtureRow();
    }
    if (kind == "speak") {
        const auto rows = db.executeQuery("SELECT member FROM kept_writes WHERE kind = 'livespeak' AND"
                                          " CAST(json_extract(record, '$.writingid') AS TEXT) = ?",
                                          {id});
        return rows.empty() ? fixtureRow() : owned(rows);
    }
    if (kind == "address") {
        const auto rows = db.executeQuery("SELECT member FROM addresses WHERE CAST(id + ? AS TEXT) = ?",
                                          {kFirstOwnAddressId - 1, id});
        return rows.empty() ? fixtureRow() : owned(rows);
    }
    if (kind == "collection") {
        const bool marked = !db.executeQuery("SELECT 1 FROM marks WHERE member = ? AND kind = 'favourite' AND"
                                             " target = ? AND value = 1",
                                             {member, id})
                                 .empty();
        return marked ? Holding::kOwn : fixtureRow();
    }
    return Holding::kNone;
}

std::string StandinState::dump()
{
    auto& db = impl_->database;
    Json tables = Json::object();
    for (const auto& table : db.executeQuery("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string name = text(table, "name");
        Json rows = Json::array();
        // The table's name is the store's own, never a caller's.
        for (auto& row : db.executeQuery("SELECT * FROM \"" + name + "\" ORDER BY rowid")) rows.push_back(row);
        tables[name] = std::move(rows);
    }
    return tables.dump();
}

void StandinState::setFixtureMembers(std::set<std::string> ids) { impl_->fixtureMembers = std::move(ids); }

void StandinState::fixSmsCode(std::string code) { impl_->fixedSmsCode = std::move(code); }

void StandinState::setFixtureLogins(std::map<std::string, Json> logins) { impl_->fixtureLogins = std::move(logins); }

std::optional<std::string> StandinState::latestSmsCode(const std::string& mobile)
{
    const auto rows = impl_->database.executeQuery("SELECT code FROM smscodes WHERE mobile = ? AND sent >= ?",
                                                   {mobile, StandinClock::now() - kSmsCodeSeconds});
    if (rows.empty()) return std::nullopt;
    return text(rows.front(), "code");
}

std::optional<StandinState::Upload> StandinState::uploadedPicture(const std::string& name) const
{
    // "picture-NAME.png" ("clip-NAME.wav"): the picture (recording, video) kept under NAME.
    const std::size_t dot = name.find('.');
    if ((name.rfind("picture-", 0) != 0 && name.rfind("clip-", 0) != 0) || dot == std::string::npos)
        return std::nullopt;
    auto rows = impl_->database.executeQuery("SELECT type, bytes FROM pictures WHERE name = ?", {name.substr(0, dot)});
    if (rows.empty()) return std::nullopt;
    const auto bytes = dataFromJson(rows.front()["bytes"]);
    const auto kind = bytes ? keptKind(name, std::string(bytes->begin(), bytes->end())) : std::nullopt;
    // The name's ending is the picture's own.
    if (!kind || name.substr(dot + 1) != kind->first) return std::nullopt;
    return Upload{kind->second, std::string(bytes->begin(), bytes->end())};
}

}  // namespace nw::standin
