#pragma once
// What the stand-in remembers between calls, kept in SQLite: in memory unless a file is given
// (nearwell-standin --state FILE), so a run started without one begins from the fixtures alone.
//
// The fixtures stay the answers; the state adds to them:
// - members: "set.sms.sendcode" gives each request its own random code (or the fixed one a test
//   sets), kept for that phone for kSmsCodeSeconds of the stand-in's clock and taken by the first
//   call that uses it; a new request replaces the phone's code. No reply carries it: a line on
//   standard error names the phone and the code, and latestSmsCode() gives it to the server's
//   "/_standin/sms". Each call that needs a code takes it with the phone it names and judges it:
//   "set.member.register" ("mobile"), "set.member.repwd" ("mobile", the phone whose member it
//   resets), "set.member.changephone" ("mobile"), "set.member.information" with a new "phone",
//   "set.member.otherregister" ("usermobile") and "set.sms.checkcode" ("mobile", the check before
//   a phone change). A code that answers no live request of that phone is "验证码不正确", and
//   counts as a wrong try: the kSmsCodeTries-th kills the code, so that the right one fails after,
//   and the kSmsPhoneTries-th within kSmsMissSeconds stops the phone's codes being taken until then.
//   "set.member.register" makes a member whose password is kept salted and hashed
//   (PBKDF2-HMAC-SHA256), "set.member.login" signs such a member in with its own password,
//   "set.member.repwd" sets it, "set.member.changephone" and "set.member.information" (with the
//   new phone's code) move the member's login phone, and "set.member.information" and
//   "set.member.modifypwd" change what later answers say of that member. The fixture members are
//   answered by their fixtures as they always were, but for a reset: a fixture member with a
//   login (setFixtureLogins) signs in after it with the new password alone.
// - who a call names: a member is an id the state or the fixtures gave, written exactly as given
//   ("60001", not "060001", "60001.0" or " 60001"); the calls on money, gold, orders, addresses and
//   a member's own record refuse any other ("用户不存在") and change nothing; one that names no
//   member at all (a guest's screen) reads what a member with nothing would (empty lists, the gold
//   rules with nothing done, a month with no sign-in), and writes nothing.
// - each member's own: what the fixtures say of "the member" is the fixture member's (13812345678),
//   so a member the state made starts empty: its identity not verified, and no addresses, orders,
//   subscriptions, favourites, notices, likes or comments of someone else's; the flags of the
//   paper's lists (subscribed, liked, kept) are its own marks alone;
// - addresses ("set.useraddress.add", "set.onlineshop.myaddressdetail" and their deletes), listed
//   by both APIs and offered by the order confirmation, the default first;
// - marks: subscriptions to institutions and media accounts (their lists in the order the paper
//   lists the accounts, however the subscriptions arrived), likes of articles, posts and comments
//   and favourites, which later lists and pages show in their flags and counts;
// - writings: comments and replies, questions to officials, posts and reports, which later lists
//   show first (and their counts include); a post's own page ("get.interact.detialv1") shows it;
// - the mall: orders with totals worked out from the goods, the chosen option ("规格"), shipping
//   and deductions, listed newest first before the paper's, their payment, cancellation (while
//   unpaid), deletion and refund (passed kRefundSeconds after its request), each the named
//   member's own (see orders.hpp);
// - uploaded pictures ("set.picture.add"): each, up to kMaxPictureBytes, kept in the store and
//   answered with its own address, "{{base}}/uploads/picture-NAME.png" (or .jpg, .gif) with a
//   random NAME (so that no picture is found by counting), which the server serves; a larger one,
//   or bytes that are no picture, are refused with "上传图片失败"; recordings ("set.audio.add": WAV,
//   MP3, AMR, M4A) and videos ("set.video.add": MP4) the same way, as "{{base}}/uploads/clip-NAME.wav"
//   (and the like) in the answer's "url", or refused with "上传失败";
// - the other writes (writes.hpp);
// - the wallet: the balance ("get.member.balance", the fixtures' until a withdrawal changes it; 0
//   for a member the state made) and the records ("get.member.tradrecords") of payments, passed
//   refunds and withdrawals, newest first.
// Numbers it gives (orders, exchange codes, writings, members' ids) come from kept sequences
// (sequence.hpp) and are never given twice. A call the state knows nothing of is answered as the
// fixtures say.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::standin {

// How long an SMS code answers its request, in seconds of the stand-in's clock.
inline constexpr double kSmsCodeSeconds = 300;
// The wrong tries that kill a code.
inline constexpr long long kSmsCodeTries = 5;
// The wrong tries a phone takes, over all its codes, within kSmsMissSeconds of the first of them;
// past them no code of that phone is taken until that time has passed (new codes would otherwise
// give a guesser five tries each).
inline constexpr long long kSmsPhoneTries = 20;
inline constexpr double kSmsMissSeconds = 3600;
// How long after its request the paper passes a refund ("退款中" becomes "已退款").
inline constexpr double kRefundSeconds = 60;

class StandinState {
public:
    // The fixture answer to (api, call name, parameters), as the server would give it; none when
    // the fixtures have none.
    using FixtureLookup =
        std::function<std::optional<std::string>(const std::string& api, const std::string& method, const Json& given)>;

    // `file` empty: in memory.
    StandinState(std::filesystem::path file, FixtureLookup fixtures);
    ~StandinState();
    StandinState(const StandinState&) = delete;
    StandinState& operator=(const StandinState&) = delete;

    // Opens (or makes) the store; false with a console line when it cannot.
    bool open();

    // The ids of the fixtures' members (see fixtureMemberIds in fixtures.hpp).
    void setFixtureMembers(std::set<std::string> ids);
    // The fixtures' successful login answers by the phone they name (see fixtureLogins in
    // fixtures.hpp): the fixture members whose password a reset may set.
    void setFixtureLogins(std::map<std::string, Json> logins);
    // Every SMS code from now on is `code` rather than a random one (for a script that types it).
    void fixSmsCode(std::string code);
    // The code of the phone's latest request while it answers it; none after it was taken or ran out.
    std::optional<std::string> latestSmsCode(const std::string& mobile);

    // The state's own answer to a call, before the fixtures; none leaves the call to them.
    std::optional<std::string> answer(const std::string& api, const std::string& method, const Json& given);
    // A file a call carried (a part of a multipart body with a file name).
    struct Upload {
        std::string contentType;
        std::string bytes;
    };
    // The largest picture kept.
    static constexpr std::size_t kMaxPictureBytes = 10 * 1024 * 1024;
    // The uploads kept: each member's latest, and the latest of all up to a size.
    static constexpr std::size_t kMostUploadsEach = 50;
    static constexpr std::size_t kMostUploadBytes = 500 * 1024 * 1024;

    // Takes in what an answered call changed (a write the answer accepted) and returns the answer
    // with what the state adds to it (a list's own rows, flags and counts). An answer a test or
    // script set (`scripted`) keeps its rows and amounts: the state adds no rows to it, prices no
    // order from it and keeps none of the `uploads`.
    std::string settle(const std::string& api, const std::string& method, const Json& given, std::string body,
                       bool scripted = false, const std::vector<Upload>& uploads = {});

    // Whether the state made the member with this id.
    bool hasMember(const std::string& id);
    // An activity page took a member's vote, answers or sign-up (`activity` as ActivityPages
    // tells it): the member's "个人动态" shows it, and a vote or a survey earns its gold.
    void activityTaken(const std::string& member, const Json& activity);
    // Whether the id is a member's, the state's or the fixtures', exactly as written.
    bool knownMember(const std::string& id);
    // The ids of the rows the fixtures' lists show, by the kind of object (see holds).
    void setFixtureObjects(std::map<std::string, std::set<std::string>> ids);
    // Whether a write of `member` (empty: a call whose protocol names none) may act on the object
    // `id` of `kind` (calls.hpp), kOwn: one the state holds and the member owns ("order", "olderorder",
    // "comment", "showcomment", "post", "speak", "address", "collection"), or one of the fixtures'
    // rows for a fixture member (for a call naming no member, any reader); a family the state or
    // the fixtures hold and a coupon of the coupon centre's, whoever names them; goods and goods
    // favourites are judged by their writes (writes.hpp). kOthers: one that is another member's
    // (a fixture row, for a member the state made); kNone: none held.
    enum class Holding { kNone, kOthers, kOwn };
    Holding holds(const std::string& kind, const std::string& member, const std::string& id);
    // Every table of the store as JSON text (for the tests that compare it before and after).
    std::string dump();

    // A kept picture by the name its address ends in ("picture-NAME.png"), with its content type;
    // none for a name the state did not give.
    std::optional<Upload> uploadedPicture(const std::string& name) const;

    // Hashes a password with a salt as the store keeps it (PBKDF2-HMAC-SHA256), for tests.
    static std::string passwordHash(const std::string& password, const std::string& salt, int rounds);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nw::standin
