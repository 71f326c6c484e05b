/*
 * Lets members' writes have lasting effects on top of fixed fixture replies. A call passes through
 * answer first, which refuses it, replies itself, or returns nullopt to leave the reply to the
 * fixtures; settle then takes that reply, records an accepted write and amends lists so that they
 * show what was kept. The two halves share the tables made by createTables, which must exist
 * before either runs: kept_writes for most writes, goods_favourites for marks on goods,
 * hidden_rows for deleted fixture rows. Keys built the same way in both halves are what lets a
 * later answer recognise an earlier settle.
 */
#include "standin/writes.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/data/database.hpp"
#include "standin/fields.hpp"
#include "standin/sequence.hpp"

namespace nw::standin {

namespace {

// Kept speaks are numbered with the members' other writings.
constexpr long long kFirstWriting = 900001;

// In order: the user does not exist; only your own comment may be deleted; only your own speak may
// be deleted; these goods are already reviewed; one envelope per user during the event; today's
// draws are used up; no such win of yours was found; this prize has already been claimed.
constexpr const char* kNoMember = "用户不存在";
constexpr const char* kNotOwnComment = "只能删除自己的评论";
constexpr const char* kNotOwnSpeak = "只能删除自己的发言";
constexpr const char* kReviewedGoods = "该商品已评价，请勿重复提交";
constexpr const char* kOneEnvelope = "活动期间每位用户只能抢一次红包哦！";
constexpr const char* kNoDrawLeft = "今天的摇奖机会已用完，明天再来吧";
constexpr const char* kNotOwnWin = "没有找到您的这条中奖记录";
constexpr const char* kClaimedWin = "该奖品已提交过领奖信息";

// A draw's outcomes ("state" of "get.draw.lucky").
constexpr int kDrawNoChance = -6, kDrawNotWon = -9, kDrawOver = -11;
// Draws a member has in a draw each day, as the draws' pages promise ("每人每天三次机会").
constexpr long long kDrawsPerDay = 3;
// Wins are numbered from here, clear of the fixtures' (7001 to 7025), so that their consume codes
// (the day and the number's last three digits) are none of the fixtures' either.
constexpr long long kFirstWin = 7201;
// The fixture member's wins are looked for on this many pages at most; a page of the own wins
// holds this many at most.
constexpr long long kFixtureWinPages = 10;
constexpr long long kMaxWinsPage = 50;

// A guest's write names no member, "0" or "-1".
bool isGuest(const std::string& member) { return member.empty() || member == "0" || member == "-1"; }

// Returns text because answer hands back a finished body, while settle works on the reply as Json.
// State 0 marks a refusal; the successes in this file use 1.
std::string refusalText(int state, const std::string& message) { return stateReply(state, message).dump(); }

// The first spelling present decides and the others are not looked at. A call without a page, or
// with a page of 0, counts as the first page, so kept rows are added there too.
bool firstPage(const Json& given)
{
    for (const char* name : {"pageIndex", "pageindex", "PageIndex"}) {
        if (given.contains(name)) return fieldInteger(given, name) <= 1;
    }
    return true;
}

// Takes the rows `gone` picks out of a reply's list, and as many from its "total".
template <class Gone> void dropRows(Json& reply, Gone gone, bool& changed)
{
    // The reply must hold a "data" array; amendLists checks hasRows before it gets here.
    auto& rows = reply["data"];
    const auto before = rows.size();
    // erase returns the row after the one removed, so the iterator advances only past rows that
    // stay.
    for (auto it = rows.begin(); it != rows.end();) {
        if (gone(*it)) {
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
    // With nothing dropped, neither the total nor `changed` is touched. Otherwise a total of 25
    // with two rows dropped becomes 23, and it does not fall below 0.
    if (rows.size() == before) return;
    if (reply.contains("total"))
        reply["total"] = std::max(0LL, fieldInteger(reply, "total") - static_cast<long long>(before - rows.size()));
    changed = true;
}

// An empty array counts as rows, so kept rows can still be put into a list the fixtures leave
// empty.
bool hasRows(const Json& reply) { return reply.is_object() && reply.contains("data") && reply["data"].is_array(); }

// Accepts one to twelve ASCII digits. A sign, a space or an empty text fails.
bool digitsOnly(const std::string& text)
{
    return !text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos;
}

// A delete of something members write: the call, the parameter naming it, the group of rows it
// removes from the lists (see kHiddenIn), the writings it may be (the state's kinds, or "speak" for
// the live speaks kept here) with the record field that holds their id, and the words refusing
// another member's.
struct Delete {
    const char* method;
    // Names the parameter of the call, which may differ from recordId: "set.discuss.del" sends
    // "id", and the writing's record holds it as "commentid".
    const char* idField;
    const char* group;
    // Empty for the "speak" group, which answerDelete seeks in kept_writes instead of writings.
    std::vector<const char*> kinds;
    const char* recordId;
    const char* notOwn;
};
// A group used here needs its lists in kHiddenIn; without them a delete the fixtures accept would
// be stored in hidden_rows and change no list.
const Delete kDeletes[] = {
    {"set.discuss.del", "id", "comment", {"newscomment", "infocomment", "mediacomment"}, "commentid", kNotOwnComment},
    {"set.interact.commentdelete", "commentid", "showcomment", {"showcomment"}, "commentid", kNotOwnComment},
    {"set.interact.list", "sourceid", "post", {"published"}, "sourceid", kNotOwnComment},
    {"set.live.delspeak", "speakid", "speak", {}, "writingid", kNotOwnSpeak},
};

// The lists that leave out deleted rows: the call, the group and the row field naming the id.
struct HiddenIn {
    const char* method;
    const char* group;
    const char* idField;
};
// One delete can reach several lists: a hidden "comment" is left out of four calls here. The
// idField is the name in the list's rows, not in the delete call.
const HiddenIn kHiddenIn[] = {
    {"get.discuss.list", "comment", "commentid"},
    {"get.institutions.comment", "comment", "commentid"},
    {"get.media.comment", "comment", "commentid"},
    {"get.member.commentlist", "comment", "commentid"},
    {"get.interact.commentlist", "showcomment", "commentid"},
    {"get.interact.commentlistv1", "showcomment", "commentid"},
    {"get.interact.list", "post", "sourceid"},
    {"get.activestates.list", "post", "sourceid"},
    {"get.live.speak", "speak", "speakid"},
};

}  // namespace

// A write kept here: the API and call, the kind it is kept as, the fields naming what it is about
// (with the member when `perMember`), the paper's words refusing a second one of the same (none:
// each is kept), and whether a guest's is refused.
struct Writes::Rule {
    const char* api;
    const char* method;
    // Several calls may share a kind, as the "merchantpage" ones do. Kinds such as "livespeak",
    // "reportcomment" and "mallreview" are read back by name in amendLists, so renaming one here
    // must be matched there.
    const char* kind;
    // Left empty on a perMember rule, it makes the key the member alone, which allows one write
    // per member when `repeated` is set.
    std::vector<const char*> key;
    bool perMember = true;
    // Being null also switches off the keptAlready check in answer, so further writes under the
    // same key are stored as new rows.
    const char* repeated = nullptr;
    bool needsMember = false;
};

namespace {

// Declared ahead because ruleOf uses the table, which stands at the end of the file.
const std::vector<Writes::Rule>& rules();

}  // namespace

// `own` tells whether the state made a member, `known` whether the member exists at all. `now`
// must give text that opens with a ten-character dashed date and has the minutes end at character
// 16: the day keys, consume codes and shortened times are cut from it by position.
Writes::Writes(Database& database, Fixture fixture, Member own, Member known, Signer signer,
               std::function<std::string()> now)
    : db_(database), fixture_(std::move(fixture)), own_(std::move(own)), known_(std::move(known)),
      signer_(std::move(signer)), now_(std::move(now))
{}

// Stops at the first statement that fails and returns false. Existing tables and their rows are
// left as they are, so it can run at each start. The writings table that answerDelete reads is not
// made here.
bool Writes::createTables()
{
    // AUTOINCREMENT keeps ids rising even after deletes, which is why ORDER BY id DESC elsewhere
    // means newest first.
    return db_.executeUpdate("CREATE TABLE IF NOT EXISTS kept_writes (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " kind TEXT NOT NULL, key TEXT NOT NULL, member TEXT NOT NULL, record TEXT NOT NULL,"
                             " at TEXT NOT NULL)") &&
           db_.executeUpdate("CREATE INDEX IF NOT EXISTS kept_writes_key ON kept_writes (kind, key)") &&
           db_.executeUpdate("CREATE TABLE IF NOT EXISTS goods_favourites (member TEXT NOT NULL, goodsid TEXT NOT NULL,"
                             " value INTEGER NOT NULL, PRIMARY KEY (member, goodsid))") &&
           db_.executeUpdate("CREATE TABLE IF NOT EXISTS hidden_rows (grouping TEXT NOT NULL, id TEXT NOT NULL,"
                             " PRIMARY KEY (grouping, id))");
}

// Null means the call has no rule and is not stored through one. The pointer stays valid because
// rules() returns a static table.
const Writes::Rule* Writes::ruleOf(const std::string& api, const std::string& method) const
{
    for (const auto& rule : rules()) {
        if (api == rule.api && method == rule.method) return &rule;
    }
    return nullptr;
}

// Joins the member and the rule's fields with slashes. A review by member 12 of goods 7 in order 5
// gives "12/5/7"; a coupon "A1", whose rule is not per member, gives "/A1". Changing this form
// would orphan the keys already stored, and writes once refused as repeats would pass again.
std::string Writes::keyOf(const Rule& rule, const Json& given) const
{
    std::string key = rule.perMember ? callMember(given) : std::string();
    for (const char* name : rule.key) key += "/" + fieldText(given, name);
    return key;
}

// The kind is matched along with the key, since a bare member number such as "12" is the key of
// both a shop application and an envelope.
bool Writes::keptAlready(const Rule& rule, const std::string& key)
{
    return !db_.executeQuery("SELECT 1 FROM kept_writes WHERE kind = ? AND key = ?", {rule.kind, key}).empty();
}

// ---- goods favourites

std::optional<Json> Writes::goods(const std::string& id)
{
    // Other ids are turned away before the fixtures are asked.
    if (!digitsOnly(id)) return std::nullopt;
    const auto detail = fixture_("mall", "get.goods.detial", Json{{"goodsid", id}});
    const Json* record = detail ? firstRecord(*detail) : nullptr;
    // The record must carry the very id asked for, compared as text. Fixtures that reply with
    // other goods, or an id written "007" for goods 7, therefore count as not found.
    if (!record || fieldText(*record, "goodsid") != id) return std::nullopt;
    return *record;
}

// Has three results: true for a favourite set here, false for one removed here, and nullopt when
// nothing was kept, in which case the callers fall back on the fixtures or on whether the state
// made the member.
std::optional<bool> Writes::favourite(const std::string& member, const std::string& goodsid)
{
    const auto rows =
        db_.executeQuery("SELECT value FROM goods_favourites WHERE member = ? AND goodsid = ?", {member, goodsid});
    if (rows.empty()) return std::nullopt;
    return fieldInteger(rows.front(), "value") != 0;
}

// A removal is stored as value 0, not left out, because the fixtures may still list the goods; the
// 0 is what overrides them in favourite's callers.
void Writes::setFavourite(const std::string& member, const std::string& goodsid, bool on)
{
    // Re-inserted, so that the latest favourite is listed first.
    db_.executeUpdate("DELETE FROM goods_favourites WHERE member = ? AND goodsid = ?", {member, goodsid});
    db_.executeUpdate("INSERT INTO goods_favourites (member, goodsid, value) VALUES (?, ?, ?)",
                      {member, goodsid, on ? 1 : 0});
}

bool Writes::inFixtureFavourites(const std::string& member, const std::string& goodsid)
{
    // A member the state made has no fixture favourites, whatever the fixtures would list for that
    // number.
    if (own_(member)) return false;
    const auto listed = fixture_("mall", "get.onlineshop.mycollection", Json{{"userid", member}});
    if (!listed || !hasRows(*listed)) return false;
    const auto& rows = (*listed)["data"];
    return std::any_of(rows.begin(), rows.end(), [&](const Json& row) { return fieldText(row, "goodsid") == goodsid; });
}

// ---- deletes

bool Writes::hidden(const std::string& group, const std::string& id)
{
    return !db_.executeQuery("SELECT 1 FROM hidden_rows WHERE grouping = ? AND id = ?", {group, id}).empty();
}

// Handles deletes of writings stored in the database and refuses those it can tell are another's.
// nullopt means either that the method is no delete or that the fixtures should reply, after which
// settle records the hidden row.
std::optional<std::string> Writes::answerDelete(const std::string& method, const Json& given)
{
    const auto rule =
        std::find_if(std::begin(kDeletes), std::end(kDeletes), [&](const Delete& one) { return method == one.method; });
    if (rule == std::end(kDeletes)) return std::nullopt;
    const std::string id = fieldText(given, rule->idField);
    const std::string member = callMember(given);
    // Guests pass this check because a delete may name no member; a number that is given but
    // unknown is refused.
    if (!isGuest(member) && !known_(member)) return refusalText(0, kNoMember);
    if (id.empty()) return std::nullopt;
    // The writing among the state's (or the speaks kept here), with who wrote it.
    std::optional<std::pair<std::string, std::string>> found;  // (table row id, owner)
    const bool speak = std::string(rule->group) == "speak";
    // Makes a JSON path such as "$.commentid" for json_extract.
    const std::string path = std::string("$.") + rule->recordId;
    if (speak) {
        // The cast lets an id stored as the number 900001 match the text "900001" from the call.
        const auto rows = db_.executeQuery("SELECT id, member FROM kept_writes WHERE kind = 'livespeak' AND"
                                           " CAST(json_extract(record, ?) AS TEXT) = ?",
                                           {path, id});
        if (!rows.empty()) found = {fieldText(rows.front(), "id"), fieldText(rows.front(), "member")};
    } else {
        // The kinds are tried in order and the first that holds the id ends the search.
        for (const char* kind : rule->kinds) {
            const auto rows = db_.executeQuery("SELECT id, member FROM writings WHERE kind = ? AND"
                                               " CAST(json_extract(record, ?) AS TEXT) = ?",
                                               {kind, path, id});
            if (!rows.empty()) {
                found = {fieldText(rows.front(), "id"), fieldText(rows.front(), "member")};
                break;
            }
        }
    }
    if (found) {
        // A call that names no member ("set.discuss.del" names the comment alone) cannot be told
        // apart: the writing goes, whoever asks.
        if (!member.empty() && member != found->second) return refusalText(0, rule->notOwn);
        // Uses the table's own row id found above, not the writing's id, so exactly that row goes.
        // Being gone from its table, it needs no entry in hidden_rows.
        db_.executeUpdate(speak ? "DELETE FROM kept_writes WHERE id = ?" : "DELETE FROM writings WHERE id = ?",
                          {found->first});
        return stateReply(1, "删除成功").dump();
    }
    // A row of the fixtures is the fixture members': a member the state made has none of them.
    if (!isGuest(member) && own_(member)) return refusalText(0, rule->notOwn);
    return std::nullopt;  // the fixtures answer; settle hides what they deleted
}

// ---- answer and settle

std::optional<std::string> Writes::answer(const std::string& api, const std::string& method, const Json& given)
{
    const std::string member = callMember(given);
    // The favourite calls are checked in full here and have no entry in rules(); settle repeats
    // the same three names, and the two lists must stay in step.
    if (api == "mall" && (method == "set.goods.collection" || method == "set.goods.morecollection" ||
                          method == "set.onlineshop.mycollection")) {
        // Unlike most writes, a favourite needs a known member, so guests are refused as well.
        if (isGuest(member) || !known_(member)) return refusalText(0, kNoMember);
        if (method == "set.onlineshop.mycollection") {
            const std::string id = fieldText(given, "collectid");
            // What was kept here decides first; the fixtures' list counts only when nothing was
            // kept. Goods removed once are thus refused a second time even though the fixtures
            // still list them.
            const auto marked = favourite(member, id);
            if (!(marked ? *marked : inFixtureFavourites(member, id))) return refusalText(0, "该商品未收藏");
            return std::nullopt;
        }
        // The single and the batch call differ only in the parameter's name; both values go
        // through partsOf.
        const Json ids = partsOf(fieldText(given, method == "set.goods.collection" ? "goodsid" : "goodsids"));
        if (ids.empty()) return refusalText(0, "商品不存在");
        // One unknown id refuses the whole batch, before settle has marked a single one.
        for (const auto& id : ids) {
            if (!goods(id.get<std::string>())) return refusalText(0, "商品不存在");
        }
        return std::nullopt;
    }
    // Deletes and draws come before the rules because they may reply themselves. Each returns
    // nullopt for a method that is not its own, and the call then goes on down.
    if (api == "news") {
        if (auto own = answerDelete(method, given)) return own;
        if (auto own = answerDraw(method, given)) return own;
    }
    const Rule* rule = ruleOf(api, method);
    if (!rule) return std::nullopt;
    // An unknown member is refused for any ruled call, while a guest is stopped only by a rule
    // with needsMember. Both checks precede the repeat check, so that a stranger hears about the
    // member first.
    if (!isGuest(member) && !known_(member)) return refusalText(0, kNoMember);
    if (rule->needsMember && isGuest(member)) return refusalText(0, kNoMember);
    // The first use of coupon "A1" finds no "/A1" and goes on to the fixtures; settle stores the
    // key once they accept, and the second use stops here with the rule's words.
    if (rule->repeated && keptAlready(*rule, keyOf(*rule, given))) return refusalText(0, rule->repeated);
    // The fixtures' refusal of a shop application is the fixture members' history: a member the
    // state made has never applied.
    if (method == "set.member.appshop" && own_(member)) return stateReply(1, "申请已提交，请等待审核").dump();
    return std::nullopt;
}

// Runs after the reply is known and sets `changed` when it alters it. With `scripted` set the
// reply stays as it is: accepted writes are still stored, but draws are not counted and lists are
// not amended.
void Writes::settle(const std::string& api, const std::string& method, const Json& given, Json& reply, bool& changed,
                    bool scripted)
{
    const std::string member = callMember(given);
    if (api == "mall" && (method == "set.goods.collection" || method == "set.goods.morecollection" ||
                          method == "set.onlineshop.mycollection")) {
        // A mark is stored only once the reply accepts it, and it needs a member to belong to.
        if (!accepted(reply) || isGuest(member)) return;
        if (method == "set.onlineshop.mycollection") return setFavourite(member, fieldText(given, "collectid"), false);
        for (const auto& id : partsOf(fieldText(given, method == "set.goods.collection" ? "goodsid" : "goodsids"))) {
            // Ids the fixtures do not know are passed over, so a marked id always had a record
            // when it was stored.
            if (goods(id.get<std::string>())) setFavourite(member, id.get<std::string>(), true);
        }
        return;
    }
    // Comes before any test of accepted because settleDraw judges the draw by the state in the
    // reply's first record.
    if (api == "news" && method == "get.draw.lucky") return settleDraw(given, reply, changed, scripted);
    if (api == "news" && method == "set.draw.addinfo") {
        // The claim of a win: the win then shows who claimed it, and is not claimed again.
        if (!accepted(reply) || isGuest(member)) return;
        const Json claim = {{"username", fieldText(given, "username")},
                            {"userphone", fieldText(given, "userphone")},
                            {"useraddress", fieldText(given, "useraddress")}};
        // The key is the win's number, which showClaim later compares with the win's "winnerid".
        db_.executeUpdate("INSERT INTO kept_writes (kind, key, member, record, at) VALUES ('prizeclaim', ?, ?, ?, ?)",
                          {fieldText(given, "winnumber"), member, claim.dump(), now_()});
        return;
    }
    if (api == "news") {
        const auto rule = std::find_if(std::begin(kDeletes), std::end(kDeletes),
                                       [&](const Delete& one) { return method == one.method; });
        // A fixture's row the fixtures let go: gone from the lists, for every reader.
        if (rule != std::end(kDeletes) && accepted(reply) && !fieldText(given, rule->idField).empty()) {
            // The primary key on group and id makes a repeated delete clash; OR IGNORE turns that
            // into no change.
            db_.executeUpdate("INSERT OR IGNORE INTO hidden_rows (grouping, id) VALUES (?, ?)",
                              {rule->group, fieldText(given, rule->idField)});
            return;
        }
    }
    if (const Rule* rule = ruleOf(api, method)) {
        if (!accepted(reply)) return;
        // Keeps the call's own parameters by name, without the three fields skipped below.
        // amendLists later reads them under these names, for example "content", "clueid" or
        // "images".
        Json record = Json::object();
        for (const auto& [name, value] : given.items()) {
            if (name != "Method" && name != "Params" && name != "Sign") record[name] = value;
        }
        // A speak (a comment on a report) gets a number of the writings'; a speak the paper shows
        // at once joins its live's audience speaks, one it reviews first is kept unshown.
        if (std::string(rule->kind) == "livespeak" || std::string(rule->kind) == "reportcomment") {
            const Json* first = firstRecord(reply);
            // The stored "writingid" becomes the row's id in the lists, and "set.live.delspeak"
            // finds a speak by it. It is 0 if the sequence yields no number.
            record["writingid"] = nextInSequence(db_, "writings", kFirstWriting, "writings").value_or(0);
            // A "msg" containing the word for review means the speak is held back, and so does a
            // reply without a record. Only the live speaks are filtered by this flag in
            // amendLists; comments on reports carry it unread.
            record["shown"] = first && fieldText(*first, "msg").find("审核") == std::string::npos;
        }
        // The key must come from keyOf, as it does in answer, or keptAlready would miss this row.
        db_.executeUpdate("INSERT INTO kept_writes (kind, key, member, record, at) VALUES (?, ?, ?, ?, ?)",
                          {rule->kind, keyOf(*rule, given), member, record.dump(), now_()});
        // The envelope won is the member's.
        if (Json* first = firstRecord(reply); first && first->contains("userid") && !scripted) {
            (*first)["userid"] = member;
            changed = true;
        }
        return;
    }
    if (!scripted) amendLists(api, method, given, reply, changed);
}

// ---- draws

long long Writes::prizesWon(const std::string& draw)
{
    // Counts the wins stored here alone. The fixtures' own count is added by the callers,
    // settleDraw and amendLists.
    const auto rows =
        db_.executeQuery("SELECT COUNT(*) AS won FROM kept_writes WHERE kind = 'drawwin' AND key = ?", {draw});
    return rows.empty() ? 0 : fieldInteger(rows.front(), "won");
}

// Plays are stored under draw, member and day, such as "3/12/2030-07-09". A new day makes a new
// key, so the count starts from 0 without anything being cleared.
long long Writes::drawsToday(const std::string& draw, const std::string& member)
{
    const auto rows = db_.executeQuery("SELECT COUNT(*) AS played FROM kept_writes WHERE kind = 'drawplay' AND key = ?",
                                       {draw + "/" + member + "/" + now_().substr(0, 10)});
    return rows.empty() ? 0 : fieldInteger(rows.front(), "played");
}

// Builds the whole reply for a draw that did not take place: no gift, no award and no draws left
// in "recode". It replaces the fixtures' reply, so award fields from a win do not linger.
Json Writes::drawOutcome(const std::string& member, int state, const std::string& message) const
{
    return recordReply(Json{{"userid", member},
                            {"state", state},
                            {"msg", message},
                            {"recode", 0},
                            {"gift", "0"},
                            {"awardname", ""},
                            {"level", 0}});
}

// Turns the fixtures' outcome into one that respects prizes and daily chances. The order matters:
// a win with no prize left ends before the play is stored and costs no chance, and a member out of
// chances ends before a win is stored.
void Writes::settleDraw(const Json& given, Json& reply, bool& changed, bool scripted)
{
    Json* first = firstRecord(reply);
    // A reply without a record yields 0, which is neither a win nor a loss, and nothing is kept.
    const long long outcome = first ? fieldInteger(*first, "state") : 0;
    // A scripted outcome is kept as it says; only a draw that took place (won or not) uses a chance.
    if (scripted || (outcome != 1 && outcome != kDrawNotWon)) return;
    const std::string draw = fieldText(given, "drawid");
    const std::string member = callMember(given);
    const auto detail = fixture_("news", "get.draw.detail", Json{{"DrawId", draw}});
    // May be null for a lost draw. A win without terms is turned into "over" just below, so the
    // code for wins further down can rely on the pointer. With a useCount of 8, two wins kept here
    // and a totalCount of 10, 8 + 2 reaches 10 and the win is withdrawn.
    const Json* terms = detail ? firstRecord(*detail) : nullptr;
    // A win gives one of the draw's prizes: none is left once the prizes given reach its count.
    if (outcome == 1 &&
        (!terms || fieldInteger(*terms, "useCount") + prizesWon(draw) >= fieldInteger(*terms, "totalCount"))) {
        reply = drawOutcome(member, kDrawOver, "奖品已抽完");
        changed = true;
        return;
    }
    // Counted before this play is stored. The first draw of a day finds 0 and leaves 2 in
    // "recode", the third finds 2 and leaves 0, and the fourth finds 3 and is refused.
    const long long played = drawsToday(draw, member);
    if (played >= kDrawsPerDay) {
        reply = drawOutcome(member, kDrawNoChance, kNoDrawLeft);
        changed = true;
        return;
    }
    // Read once, so that the stored play, the win's time and the day in its consume code agree
    // even when midnight passes in between.
    const std::string at = now_();
    // The record is empty because a play is only ever counted; its key carries all that drawsToday
    // needs.
    db_.executeUpdate("INSERT INTO kept_writes (kind, key, member, record, at) VALUES ('drawplay', ?, ?, '{}', ?)",
                      {draw + "/" + member + "/" + at.substr(0, 10), member, at});
    (*first)["recode"] = kDrawsPerDay - played - 1;
    changed = true;
    // A lost draw is complete here: the chance is used and the reply shows how many remain.
    if (outcome != 1) return;
    // The win is the member's own, numbered from the sequence, with its consume code: the day and
    // the number's last digits, as the paper writes them.
    const long long number = nextInSequence(db_, "drawwins", kFirstWin).value_or(0);
    const std::string awardName = fieldText(*first, "awardname");
    // Stays an empty object when no award has the name in the reply. If several share it, the last
    // one is taken, as the loop does not stop at a match.
    Json award = Json::object();
    if (terms && terms->contains("AwardInfo") && (*terms)["AwardInfo"].is_array()) {
        for (const auto& one : (*terms)["AwardInfo"]) {
            if (fieldText(one, "awardName") == awardName) award = one;
        }
    }
    // The draw's terms name the merchant. Without a shop record the win is still stored, with a
    // blank address and merchant name.
    const auto shop = fixture_("news", "get.draw.shopdetail", Json{{"MerchantID", fieldInteger(*terms, "MerchantID")}});
    const Json* merchant = shop ? firstRecord(*shop) : nullptr;
    // Takes the last three digits and pads them with zeros: 7201 gives "201", 8005 gives "5" and
    // then "005".
    std::string suffix = std::to_string(number % 1000);
    suffix.insert(0, 3 - std::min<std::size_t>(3, suffix.size()), '0');
    // The dashes are removed, so "2030-07-09" and "201" make the consume code "20300709201".
    std::string day = at.substr(0, 10);
    day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
    // Stored as a finished list row, which ownWins and "get.draw.awarddetail" return as it is. The
    // name, phone and address stay blank in the table for good; showClaim fills them into a copy
    // whenever the win is read.
    const Json win = {{"winnerid", number},
                      {"userid", member},
                      {"drawid", draw},
                      {"realname", ""},
                      {"userphone", ""},
                      {"address", ""},
                      {"winnernumber", day + suffix},
                      {"level", fieldText(*first, "level")},
                      {"winningtime", at},
                      {"winissue", 0},
                      {"validperiod", fieldText(*terms, "sopTime").substr(0, 10)},
                      {"getaddress", merchant ? fieldText(*merchant, "address") : std::string()},
                      {"awardtime", ""},
                      {"awardaddress", ""},
                      {"isexpire", 1},
                      {"isouttime", 0},
                      {"awardid", fieldInteger(award, "awardId")},
                      {"goodsname", awardName},
                      {"goodsdesc", fieldText(award, "awardIntroduce")},
                      {"QRCodeUrl", ""},
                      {"merchantName", merchant ? fieldText(*merchant, "name") : std::string()}};
    // The key is the draw, by which prizesWon counts. A win counts against the draw's prizes as
    // soon as it is stored, claimed or not.
    db_.executeUpdate("INSERT INTO kept_writes (kind, key, member, record, at) VALUES ('drawwin', ?, ?, ?, ?)",
                      {draw, member, win.dump(), at});
    (*first)["number"] = number;
}

// Newest first, each with its claim already filled in, so callers need not call showClaim again.
std::vector<Json> Writes::ownWins(const std::string& member)
{
    std::vector<Json> wins;
    for (const auto& row : db_.executeQuery(
             "SELECT record FROM kept_writes WHERE kind = 'drawwin' AND member = ? ORDER BY id DESC", {member})) {
        // A record that does not parse becomes a value that is no object and is skipped, not
        // thrown on.
        Json win = Json::parse(fieldText(row, "record"), nullptr, false);
        // Wins kept before they were numbered have no row to show.
        if (!win.is_object() || !win.contains("winnerid")) continue;
        showClaim(win);
        wins.push_back(std::move(win));
    }
    return wins;
}

// Overlays the claim's name, phone and address on a win, or leaves it untouched when there is
// none. Own and fixture wins can share one lookup because their numbers do not overlap.
void Writes::showClaim(Json& win)
{
    const auto rows = db_.executeQuery("SELECT record FROM kept_writes WHERE kind = 'prizeclaim' AND key = ?",
                                       {fieldText(win, "winnerid")});
    if (rows.empty()) return;
    const Json claim = Json::parse(fieldText(rows.front(), "record"), nullptr, false);
    win["realname"] = fieldText(claim, "username");
    win["userphone"] = fieldText(claim, "userphone");
    win["address"] = fieldText(claim, "useraddress");
}

// nullopt covers both no reply and a reply without a list. An empty list is returned as a list, so
// callers still have to test for a first record.
std::optional<Json> Writes::fixtureWins(const std::string& member, long long page)
{
    const auto listed = fixture_("news", "get.draw.userlist", Json{{"uid", member}, {"pageindex", page}});
    if (!listed || !hasRows(*listed)) return std::nullopt;
    return *listed;
}

// Judged by the userid in the first row of page 1, not by the number asked for, since the list may
// hold another member's wins. With an empty list the answer is false for everyone.
bool Writes::fixtureWinsAreOf(const std::string& member)
{
    const auto listed = fixtureWins(member, 1);
    const Json* first = listed ? firstRecord(*listed) : nullptr;
    return first && fieldText(*first, "userid") == member;
}

// Seeks the member's own stored wins first and the fixtures' pages after that. nullopt means this
// member has no win of that number.
std::optional<Json> Writes::winOf(const std::string& member, const std::string& number)
{
    for (const auto& win : ownWins(member)) {
        if (fieldText(win, "winnerid") == number) return win;
    }
    if (!fixtureWinsAreOf(member)) return std::nullopt;
    // The fixture member's wins, page by page, while pages bring rows not seen before.
    std::string previous;
    for (long long page = 1; page <= kFixtureWinPages; ++page) {
        const auto listed = fixtureWins(member, page);
        const Json* first = listed ? firstRecord(*listed) : nullptr;
        // Stops at an empty page, or at one that opens with the same win as the page before. If
        // pages open with 7001, 7011 and 7011 again, the third ends the search.
        if (!first || fieldText(*first, "winnerid") == previous) break;
        previous = fieldText(*first, "winnerid");
        for (const auto& win : (*listed)["data"]) {
            // The number alone is not enough: the row must also name this member.
            if (fieldText(win, "winnerid") != number || fieldText(win, "userid") != member) continue;
            Json shown = win;
            // A fixture row without a phone was claimed before the fixtures were written.
            if (!shown.contains("userphone") || shown["userphone"].is_null()) shown["userphone"] = "-";
            showClaim(shown);
            return shown;
        }
    }
    return std::nullopt;
}

// Replies to draw calls that the stored wins can settle and checks those the fixtures will answer.
// The draw itself is not decided here: its prizes and daily chances are applied in settleDraw,
// once the outcome is known.
std::optional<std::string> Writes::answerDraw(const std::string& method, const Json& given)
{
    const std::string member = callMember(given);
    if (method == "get.draw.awarddetail") {
        // A win the stand-in numbered is answered from its own record (the fixtures know the paper's).
        const std::string number = fieldText(given, "awardid");
        // The win's number stands only inside the record, while the key column holds the draw, so
        // the stored wins are read one after another until it matches.
        for (const auto& row : db_.executeQuery("SELECT record FROM kept_writes WHERE kind = 'drawwin'", {})) {
            Json win = Json::parse(fieldText(row, "record"), nullptr, false);
            if (!win.is_object() || fieldText(win, "winnerid") != number) continue;
            showClaim(win);
            return recordsReply(Json::array({std::move(win)})).dump();
        }
        return std::nullopt;
    }
    if (method == "get.draw.lucky" && (isGuest(member) || !known_(member))) return refusalText(0, kNoMember);
    if (method == "get.draw.userlist") {
        // A member's own wins; the fixtures' are the fixture member's (amended in amendLists).
        if (!isGuest(member) && known_(member) && fixtureWinsAreOf(member)) return std::nullopt;
        // A guest or an unknown member gets an empty list here, not a refusal.
        const auto wins = isGuest(member) || !known_(member) ? std::vector<Json>() : ownWins(member);
        // Ten rows a page unless the call says otherwise, and no more than kMaxWinsPage.
        const auto size =
            static_cast<std::size_t>(std::min(kMaxWinsPage, pageField(given, {"pagesize", "pageSize"}, 10)));
        const auto page = static_cast<std::size_t>(pageField(given, {"pageindex", "pageIndex", "PageIndex"}, 1));
        Json rows = Json::array();
        // Tested by division before the multiplication, so a huge page number cannot overflow the
        // offset. With 12 wins in tens, page 2 passes (1 <= 1) and gives the last two, and page 3
        // fails and gives an empty list.
        if (page - 1 <= wins.size() / size) {
            for (std::size_t at = (page - 1) * size; at < wins.size() && rows.size() < size; ++at)
                rows.push_back(wins[at]);
        }
        Json listed = recordsReply(std::move(rows));
        // Counts all the wins, not just the rows on this page.
        listed["total"] = static_cast<long long>(wins.size());
        return listed.dump();
    }
    if (method == "set.draw.addinfo") {
        if (isGuest(member) || !known_(member)) return refusalText(0, kNoMember);
        // Only the caller's own win, and only while it is unclaimed.
        const auto win = winOf(member, fieldText(given, "winnumber"));
        if (!win) return refusalText(0, kNotOwnWin);
        if (fieldText(*win, "userphone").size() > 1) return refusalText(0, kClaimedWin);
        return std::nullopt;
    }
    return std::nullopt;
}

// Overlays what was stored on the fixtures' lists. Most branches return when done, so a call gets
// the changes of its own branch and no later one. Unknown methods leave the reply as it is.
void Writes::amendLists(const std::string& api, const std::string& method, const Json& given, Json& reply,
                        bool& changed)
{
    if (!hasRows(reply)) return;
    const std::string member = callMember(given);
    // Puts rows ahead of the fixtures' and raises the total by as many: 25 with two rows added
    // becomes 27. Without rows it leaves `changed` alone. The old rows are moved out, so "data"
    // has to be replaced right after.
    auto prepend = [&](const std::vector<Json>& rows) {
        if (rows.empty()) return;
        Json joined = Json::array();
        for (const auto& row : rows) joined.push_back(row);
        for (auto& row : reply["data"]) joined.push_back(std::move(row));
        reply["data"] = std::move(joined);
        if (reply.contains("total"))
            reply["total"] = fieldInteger(reply, "total") + static_cast<long long>(rows.size());
        changed = true;
    };
    // Other members do not get this far with the fixtures' rows, since answerDraw lists their wins
    // itself; the same fixtureWinsAreOf test divides the two cases.
    if (api == "news" && method == "get.draw.userlist" && !isGuest(member) && fixtureWinsAreOf(member)) {
        // The fixture member's wins: its claims shown, and its own wins first on the first page.
        for (auto& row : reply["data"]) {
            if (row.is_object() && row.contains("winnerid") && fieldText(row, "userid") == member) showClaim(row);
        }
        // All own wins go onto the first page together; later pages hold the fixtures' rows alone.
        if (firstPage(given)) prepend(ownWins(member));
        changed = true;
        return;
    }
    if (api == "news" && method == "get.draw.detail") {
        // The prizes given count the wins kept here.
        for (auto& record : reply["data"]) {
            const long long won = record.is_object() ? prizesWon(fieldText(record, "drawid")) : 0;
            if (won == 0 || !record.contains("useCount")) continue;
            // The same sum that settleDraw compares with totalCount, so the count shown and the
            // refusal agree.
            record["useCount"] = fieldInteger(record, "useCount") + won;
            changed = true;
        }
        return;
    }
    if (api == "news") {
        for (const auto& list : kHiddenIn) {
            if (method != list.method) continue;
            // Rows that are not objects are kept, as they have no id to look up.
            dropRows(
                reply,
                [&](const Json& row) { return row.is_object() && hidden(list.group, fieldText(row, list.idField)); },
                changed);
        }
        // The comments on a report, newest first on its first page.
        if (method == "get.source.reply" && firstPage(given) && !fieldText(given, "sourceid").empty()) {
            // The comment was stored under "clueid" while the list asks by "sourceid"; both name
            // the report, and the values are compared as text.
            std::vector<Json> rows;
            for (const auto& kept : db_.executeQuery(
                     "SELECT member, record, at FROM kept_writes WHERE kind = 'reportcomment' ORDER BY id DESC")) {
                const Json record = Json::parse(fieldText(kept, "record"), nullptr, false);
                if (!record.is_object() || fieldText(record, "clueid") != fieldText(given, "sourceid")) continue;
                Json row = {{"username", fieldText(record, "username")}};
                // Runs before the fields below are added, because "replyusername" copies the row's
                // "username" and must see the name the signer leaves there.
                signer_(fieldText(kept, "member"), row);
                const std::string id = fieldText(record, "writingid");
                // Cuts the time to the minute: "2030-07-09 12:30:45" becomes "2030-07-09 12:30".
                const std::string time = fieldText(kept, "at").substr(0, 16);
                row.update({{"commentid", id},
                            {"userid", fieldText(kept, "member")},
                            {"comment", fieldText(record, "comment")},
                            {"commenttime", time},
                            {"bereply", ""},
                            {"replyid", id},
                            {"replyusername", row["username"]},
                            {"replycontent", fieldText(record, "comment")},
                            {"replytime", time}});
                rows.push_back(std::move(row));
            }
            prepend(rows);
        }
        // A member's audience speaks, on the first page of a live's audience speaks.
        if (method == "get.live.speak" && fieldText(given, "type") == "1" && !given.contains("lastspeaktime") &&
            !given.contains("orderby") && firstPage(given)) {
            // The condition above also leaves out calls with "lastspeaktime" or "orderby", so the
            // stored speaks are added only to the plain first page.
            std::vector<Json> rows;
            for (const auto& kept : db_.executeQuery(
                     "SELECT member, record, at FROM kept_writes WHERE kind = 'livespeak' ORDER BY id DESC")) {
                const Json record = Json::parse(fieldText(kept, "record"), nullptr, false);
                if (!record.is_object() || fieldText(record, "liveid") != fieldText(given, "liveid") ||
                    !record.value("shown", false))
                    continue;
                // The "speakid" is the stored "writingid", the same number that answerDelete looks
                // for when the speak is deleted.
                Json row = {{"speakid", record["writingid"]},
                            {"userid", fieldInteger(kept, "member")},
                            {"usertype", 2},
                            {"speaktime", fieldText(kept, "at")},
                            {"livespeak", fieldText(record, "content")},
                            {"speakimage", ""},
                            {"speakvideo", ""},
                            {"speakvideoimg", ""},
                            {"audio", ""},
                            {"nextreply", Json::array()}};
                signer_(fieldText(kept, "member"), row);
                rows.push_back(std::move(row));
            }
            prepend(rows);
        }
        return;
    }
    if (api != "mall") return;
    // A member who won the envelope has no grab left.
    if (method == "get.onlineshop.redpackedetail" && !isGuest(member)) {
        // This call only reads, so the rule is fetched by the name of the write. keyOf gives the
        // same key for both because the envelope's rule has no fields and depends on the member
        // alone.
        const Rule* grab = ruleOf("mall", "set.onlineshop.redpackedetail");
        Json* first = firstRecord(reply);
        if (grab && first && keptAlready(*grab, keyOf(*grab, given))) {
            (*first)["iswinner"] = 1;
            (*first)["residue"] = 0;
            changed = true;
        }
        return;
    }
    if (method == "get.goods.detial" && !isGuest(member)) {
        for (auto& record : reply["data"]) {
            if (!record.is_object() || !record.contains("iscollection")) continue;
            // A mark kept here wins over the fixtures. Without one, a member the state made gets
            // 0, and for others the fixtures' value stands.
            const auto on = favourite(member, fieldText(record, "goodsid"));
            if (!on && !own_(member)) continue;
            record["iscollection"] = on.value_or(false) ? 1 : 0;
            changed = true;
        }
        return;
    }
    if (method == "get.onlineshop.mycollection" && !isGuest(member) && firstPage(given)) {
        // Gives an empty id for a row that is no object, so that such a row matches no mark of a
        // real id.
        auto goodsOf = [](const Json& row) { return row.is_object() ? fieldText(row, "goodsid") : std::string(); };
        // Comparing the optional with false holds only for a stored removal; nullopt is not equal
        // to false, so goods without a mark keep their row.
        dropRows(
            reply, [&](const Json& row) { return favourite(member, goodsOf(row)) == false; }, changed);
        // Collected after the removals, so that favourites the fixtures already show are not added
        // a second time.
        std::vector<std::string> listed;
        for (const auto& row : reply["data"]) listed.push_back(goodsOf(row));
        std::vector<Json> added;
        // setFavourite inserts each mark afresh, so the rowid order puts the latest first.
        for (const auto& mark : db_.executeQuery(
                 "SELECT goodsid FROM goods_favourites WHERE member = ? AND value = 1 ORDER BY rowid DESC", {member})) {
            const std::string id = fieldText(mark, "goodsid");
            const auto record = goods(id);
            if (!record || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
            // Builds a list row from the goods' detail record, whose names differ: "name" becomes
            // "goodsname", "isdelivery" becomes a text for free or paid delivery, and the picture
            // falls back from "imgurl" to "indeximg".
            added.push_back({{"goodsid", fieldInteger(*record, "goodsid")},
                             {"goodsname", fieldText(*record, "name")},
                             {"imgurl", record->value("imgurl", record->value("indeximg", Json("")))},
                             {"freedelivery", fieldInteger(*record, "isdelivery") == 1 ? "包邮" : "不包邮"},
                             {"groupPrice", record->value("groupprice", Json(0))},
                             {"marketPrice", record->value("marketprice", Json(0))},
                             {"status", 1},
                             {"goodsurl", "goods/" + id + ".html"}});
        }
        prepend(added);
        return;
    }
    // The reviews of the goods, newest first, on the first page of its comments.
    if (method == "get.goods.comment" && firstPage(given) && !fieldText(given, "goodsid").empty()) {
        const bool picturesOnly = fieldText(given, "isimg") == "1";
        std::vector<Json> rows;
        for (const auto& kept : db_.executeQuery(
                 "SELECT member, record, at FROM kept_writes WHERE kind = 'mallreview' ORDER BY id DESC")) {
            const Json record = Json::parse(fieldText(kept, "record"), nullptr, false);
            // The review stored the goods as "gid", while the list asks by "goodsid". The filter
            // runs here because the stored key mixes member, order and goods.
            if (!record.is_object() || fieldText(record, "gid") != fieldText(given, "goodsid")) continue;
            if (picturesOnly && fieldText(record, "images").empty()) continue;
            Json row = {{"releasedtime", fieldText(kept, "at").substr(0, 16)},
                        {"content", fieldText(record, "content")},
                        {"fen", fieldInteger(record, "fen")},
                        {"commentimgs", fieldText(record, "images")}};
            // Signed apart from the review, so that only the name and portrait are taken over and
            // no other field the signer may set enters the row.
            Json signedRow = {{"username", fieldText(record, "realname")}};
            signer_(fieldText(kept, "member"), signedRow);
            // "ishowname" 1: the review is anonymous.
            row["realname"] = fieldText(record, "ishowname") == "1" ? Json("匿名用户") : signedRow["username"];
            row["headimg"] = signedRow["portrait"];
            rows.push_back(std::move(row));
        }
        prepend(rows);
    }
}

namespace {

// Built on the first call and kept for the whole run, so ruleOf can hand out pointers into it.
const std::vector<Writes::Rule>& rules()
{
    // Entries follow the order of Rule's fields: api, method, kind, key, perMember, repeated,
    // needsMember. Those that stop early take the defaults: per member, repeatable, open to
    // guests. "merchantreview" is not per member yet needs one, so an order is reviewed once,
    // whoever does it.
    static const std::vector<Writes::Rule> kept = {
        // Taken once, then refused in the paper's words.
        {"news", "set.coupon.check", "couponcheck", {"sn"}, false, "该消费券已被使用"},
        {"news", "set.member.appshop", "shopapplication", {}, true, "您已提交过申请，请耐心等待审核", true},
        {"news", "set.live.praise", "livesupport", {"liveid"}, true, "您已经支持过了！", true},
        {"news", "set.goodscomment.list", "goodsreview", {"orderid", "subjectid"}, true, "该订单已评价过了", true},
        {"news", "set.merchantreply.list", "merchantreview", {"orderid"}, false, "该订单已评价过了", true},
        {"mall", "set.onlineshop.mycomment", "mallreview", {"ordersid", "gid"}, true, kReviewedGoods, true},
        {"mall", "set.onlineshop.redpackedetail", "redpacket", {}, true, kOneEnvelope, true},
        // Kept each time.
        {"news", "set.live.speak", "livespeak", {"liveid"}},
        {"news", "set.live.masterspeak", "hostspeak", {"liveid"}},
        {"news", "set.live.speaktop", "speaktop", {"liveid", "speakid"}},
        {"news", "set.live.flowers", "flowers", {"liveid"}},
        {"news", "set.source.commentadd", "reportcomment", {"clueid"}},
        {"news", "set.discussreport.add", "report", {"commentid"}},
        {"news", "set.mnew.feedback", "feedback", {}},
        {"news", "set.mobile.pushuser", "device", {}},
        {"news", "set.interact.detial", "posttop", {"sourceid"}},
        {"news", "set.reservation.list", "booking", {"merchantid"}},
        {"news", "set.reward.pay", "reward", {}},
        {"news", "set.shop.check", "merchantpage", {"merchantid"}, false},
        {"news", "set.merchantcommend.list", "merchantpage", {"merchantid"}, false},
        {"news", "set.merchantcommend.del", "merchantpage", {"merchantid"}, false},
        {"news", "set.merchantpreferential.list", "merchantpage", {"merchantid"}, false},
        {"news", "set.merchantpreferential.detail", "merchantpage", {"merchantid"}, false},
        {"news", "update.merchantpreferential.detail", "merchantpage", {"merchantid"}, false},
    };
    return kept;
}

}  // namespace

}  // namespace nw::standin
