#pragma once
// The writes the stand-in judges that no other part keeps: each one it answers as taken is kept in
// the state's SQLite store (table "kept_writes"), and refused where the paper refuses it.
// - taken once: a consumer coupon checked ("set.coupon.check", by its code: later "该消费券已被使用"),
//   a member's shop application
//   ("set.member.appshop"), a member's support of a live's side ("set.live.praise"), a review of
//   an order's goods ("set.onlineshop.mycomment", "set.goodscomment.list") and of a merchant
//   order ("set.merchantreply.list"), a red envelope won ("set.onlineshop.redpackedetail", whose
//   detail then says no grab is left): a second is refused with the paper's words;
// - kept and shown: the mall's goods favourites ("set.goods.collection", "set.goods.morecollection",
//   taken back by "set.onlineshop.mycollection") in the member's favourites list and the goods
//   page's flag; a goods review in the goods' comments; an audience speak the paper shows at once
//   ("发言成功", not "审核后显示") in the live's audience speaks;
// - deletes of what members wrote (comments under articles, institutions' and media items and
//   posts, posts and reports, live speaks): a member's own goes; another member's is refused
//   ("只能删除自己的评论", "只能删除自己的发言"); one of the fixtures' rows goes from the lists for
//   everyone when a fixture member deletes it, and is refused to a member the state made;
// - kept without a list to show them in: reports, feedback, device registrations, flowers, the
//   host's top marks and replies, comments on reports, bookings, the merchant's own pages, a
//   post's top mark and a reward paid;
// - a draw ("get.draw.lucky") won gives one of the draw's prizes, counted in its detail's
//   "useCount"; once they are all given a win is "奖品已抽完"; a member draws three times a day
//   in a draw ("recode" the draws left), then "-6"; each win is the member's own, numbered from a
//   sequence ("number", its "winnerid") with its consume code, listed first in the member's
//   prizes ("get.draw.userlist": a member the state made has only its own); a claim
//   ("set.draw.addinfo", by the win's number) is taken only of the caller's own unclaimed win,
//   which then shows the claim's name and phone;
// - a write naming a member by an id not written as ids are given (" 60001", "60001.0",
//   "010086") is refused ("用户不存在").
// A scripted answer is kept as it says, and no list is amended for it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw {
class Database;
}

namespace nw::standin {

class Writes {
public:
    // The fixture answer to (api, call name, parameters), parsed; none when there is none.
    using Fixture =
        std::function<std::optional<Json>(const std::string& api, const std::string& method, const Json& given)>;
    // Whether the state made the member with this id.
    using Member = std::function<bool(const std::string& id)>;
    // Puts the member's name ("username") and picture ("portrait") into a row it wrote.
    using Signer = std::function<void(const std::string& member, Json& row)>;

    // `now` gives "yyyy-MM-dd HH:mm:ss" in the server's zone.
    // `own`: whether the state made the member; `known`: whether the id is a member's at all (the
    // state's or the fixtures'), exactly as written.
    Writes(Database& database, Fixture fixture, Member own, Member known, Signer signer,
           std::function<std::string()> now);

    // Makes the tables; false when the store refuses.
    bool createTables();

    // The refusal (or own answer) of a write judged here, before the fixtures; none leaves the
    // call to them (and `settle` keeps what their answer took).
    std::optional<std::string> answer(const std::string& api, const std::string& method, const Json& given);
    // Keeps what an answered write took, and puts what is kept into the lists that show it.
    void settle(const std::string& api, const std::string& method, const Json& given, Json& reply, bool& changed,
                bool scripted);

    // What a write kept here is (writes.cpp lists them).
    struct Rule;

private:
    Database& db_;
    Fixture fixture_;
    Member own_;
    Member known_;
    Signer signer_;
    std::function<std::string()> now_;

    const Rule* ruleOf(const std::string& api, const std::string& method) const;
    std::string keyOf(const Rule& rule, const Json& given) const;
    bool keptAlready(const Rule& rule, const std::string& key);
    // ---- goods favourites
    std::optional<Json> goods(const std::string& id);
    std::optional<bool> favourite(const std::string& member, const std::string& goodsid);
    void setFavourite(const std::string& member, const std::string& goodsid, bool on);
    bool inFixtureFavourites(const std::string& member, const std::string& goodsid);
    // ---- deletes of writings
    std::optional<std::string> answerDelete(const std::string& method, const Json& given);
    bool hidden(const std::string& kind, const std::string& id);
    // ---- draws: the wins kept of a draw, a draw's outcome judged by the prizes left and the
    // member's draws of the day, a member's own wins and their claims
    long long prizesWon(const std::string& draw);
    long long drawsToday(const std::string& draw, const std::string& member);
    Json drawOutcome(const std::string& member, int state, const std::string& message) const;
    void settleDraw(const Json& given, Json& reply, bool& changed, bool scripted);
    std::vector<Json> ownWins(const std::string& member);
    void showClaim(Json& win);
    std::optional<Json> fixtureWins(const std::string& member, long long page);
    bool fixtureWinsAreOf(const std::string& member);
    std::optional<Json> winOf(const std::string& member, const std::string& number);
    std::optional<std::string> answerDraw(const std::string& method, const Json& given);
    void amendLists(const std::string& api, const std::string& method, const Json& given, Json& reply, bool& changed);
};

}  // namespace nw::standin
