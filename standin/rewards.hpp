#pragma once
// What the stand-in keeps of a member's rewards, in the state's SQLite store:
// - sign-ins by member and day (the stand-in's own date): the first of a day adds the answer's
//   "SignInScore" to the gold and stamps the day in "get.member.signlog"; a second is refused;
//   "get.member.signrecord" and the member record's "isSigned" say the same;
// - gold: one balance per member (a fixture member starts from the fixtures' "userscore", a
//   member the state made from 0) in every answer that names it, raised by sign-ins and by what
//   the rules ("get.member.integralrole") pay for a comment, an article read (once an article a
//   day), a share, an ad read, a vote or a survey, up to the daily limit of the rule's entry (the
//   reply's "gift" says what was added; past the limit it promises nothing), spent by
//   exchanges of gold goods and by an order's gold deduction once the order is paid (orders.hpp);
//   an exchange beyond what is neither spent nor held by an unpaid order is refused;
//   "get.member.scorelog" lists each
//   change, and "get.member.integralrole" counts the day's earnings; a family account has a
//   balance of its own that family goods spend;
// - coupons and red packets held by a member: received from the coupon centre or added by a
//   code, each once; one a paid order used shows as used;
// - family accounts opened by members the state made: one each, with invitations and their
//   answers (the fixture member's family stays the fixtures').
#include <functional>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw {
class Database;
}

namespace nw::standin {

class Rewards {
public:
    // The fixture answer to (api, call name, parameters), parsed; none when there is none.
    using Fixture = std::function<std::optional<Json>(const std::string& api, const std::string& method, const Json& given)>;
    // Whether the state made this member (its data starts empty).
    using OwnMember = std::function<bool(const std::string& id)>;

    // `now` gives "yyyy-MM-dd HH:mm:ss" in the server's zone.
    Rewards(Database& database, Fixture fixture, OwnMember ownMember, std::function<std::string()> now);

    // Makes the tables; false when the store refuses.
    bool createTables();

    // The answer of a call the rewards decide (a refusal, or a record they keep); none leaves the
    // call to the others.
    std::optional<std::string> answer(const std::string& api, const std::string& method, const Json& given);
    // Takes in what an answered call changed and puts the member's own figures into the answer.
    // A scripted answer keeps its rows and amounts.
    void settle(const std::string& api, const std::string& method, const Json& given, Json& reply, bool& changed,
                bool scripted);

    // ---- what an order spends (orders.hpp judges the order)
    // A gold account's balance, a member's own account and the family account whose gold the
    // member spends, if any.
    long long gold(const std::string& account);
    std::string memberAccount(const std::string& member);
    std::optional<std::string> familyAccount(const std::string& member);
    // Gold for what the rules pay for: the amount of the rules' entry titled `title`, added to the
    // member's own gold while the day's count of that entry is below the entry's limit (no entry,
    // or one without a limit, pays nothing). `item` names what pays once a day (the article of a
    // read); empty when every action counts. The gold added, 0 when none.
    long long earn(const std::string& member, const std::string& title, const std::string& item = {});
    // What an account can spend: its gold less what unpaid orders hold of it.
    long long spendable(const std::string& account);
    // The family the member belongs to: its "home" id and "master".
    std::optional<Json> homeOf(const std::string& member);
    // Changes an account's gold by `amount` in one statement that never takes it below 0, and
    // logs the change; false (nothing changed) when it would.
    bool changeGold(const std::string& member, const std::string& account, long long amount, const std::string& source);
    // The coupons ("coupon") or red packets ("redpacket") the member received, usable or not.
    Json heldCoupons(const std::string& member, const std::string& kind, bool usable);
    // Whether a paid order used one, and marking it so (or free again).
    bool used(const std::string& member, const std::string& kind, const std::string& id);
    void markUsed(const std::string& member, const std::string& kind, const std::string& id, bool spent);
    // Whether an older order ("set.order.create") names gold goods: an exchange, not an order to
    // pay (orders.hpp judges those).
    bool isExchange(const Json& given);

private:
    Database& db_;
    Fixture fixture_;
    OwnMember own_;
    std::function<std::string()> now_;

    std::string today() const;
    // How often the member earned by the rules' entry `title` today.
    long long earnedToday(const std::string& member, const std::string& title);
    // ---- sign-ins
    bool signedOn(const std::string& member, const std::string& day);
    Json signMonth(const std::string& member);
    // ---- family
    std::optional<std::string> answerFamily(const std::string& method, const Json& given);
    Json familyEntry(const Json& row, const std::string& homeid);
    // ---- exchanges of gold goods ("set.order.create" naming one): none for any other order
    struct Exchange {
        std::string id;
        std::string name;
        long long price = 0;
        bool family = false;
        // The account that pays: none for a family good of a member outside any family.
        std::optional<std::string> account;
    };
    std::optional<Exchange> exchangeOf(const Json& given);
    // The goods page of a gold good, none for any other goods.
    std::optional<Json> goldGoods(const std::string& id);
    // ---- the parts of settle
    void settleGold(const std::string& method, const Json& given, Json& reply, bool& changed);
    void settleMall(const std::string& method, const Json& given, Json& reply, bool& changed);
};

}  // namespace nw::standin
