/*
 * Holds the fixed table of calls, one row for each pair of api and method, and judges an incoming
 * call against its row. callRule finds the row, and judgeCall takes it together with the call's
 * fields: it bounds lists, texts and JSON depth, clamps page fields in place, then compares the
 * member fields. For a known write it also asks for the member and the object ids the row demands.
 * The first check that fails ends the judgement with a Refusal, which pairs a reason with the
 * reply. A call without a row goes through the general checks too, and unknownCall builds its own
 * refusal.
 */
#include "standin/calls.hpp"

#include <algorithm>

#include "standin/fields.hpp"
#include "standin/orders.hpp"

namespace nw::standin {

namespace {

// Row values for the table below. On a kRead row judgeCall skips the member and object demands,
// but list, text, page and two-member checks still run. So "get.onlineshop.ordersure" is a read
// and its "products" is bounded all the same.
constexpr Access kRead = Access::kRead;
// Set by what a call does, not by its name: "get.draw.lucky" and "get.order.pay" are kWrite rows
// and so must name a member. Marking such a row kRead would silently drop that demand, and the
// check for "orderid" on the second one.
constexpr Access kWrite = Access::kWrite;
// No member is demanded. Besides the reads, the uploads "set.audio.add", "set.picture.add" and
// "set.video.add" carry this value although they are writes, so they pass judgeCall with no member
// field filled.
constexpr Acting kGuest = Acting::kGuest;
// Together with kWrite this makes judgeCall refuse a call whose callMember is empty. Presence is
// the whole test here; whether the id belongs to somebody is not asked in this file.
constexpr Acting kMember = Acting::kMember;
// judgeCall does not look for a phone number on these rows; it just lets them through without a
// member. A handler behind the gate cannot take from this value that a phone was sent.
constexpr Acting kPhone = Acting::kPhone;
// No member is demanded, yet two member fields that disagree still get the call refused, and the
// row's objects still count: "set.discuss.del" needs its "id" and "set.useraddress.list" its
// "uaid".
constexpr Acting kNoMember = Acting::kNoMember;

}  // namespace

// The pair of api and method is the key, since "get.ad.list", "get.goods.list" and
// "set.picture.add" stand under both "news" and "mall". Spellings such as "detial" are matched
// exactly and must stay as the caller sends them. In a row, the fifth value lists the objects a
// write has to name and the sixth the bounded list fields; a row with a list but no objects needs
// the empty {} between them. For example, "set.goods.morecollection" takes 100 entries in
// "goodsids", and the 101st gets the call refused.
const std::vector<CallRule>& callTable()
{
    // Every call the fixtures answer and every call the app's API layer sends. Objects are named
    // by the fields the app sends them in; a write's list fields hold no more than the app sends.
    static const std::vector<CallRule> table = {
        {"news", "get.aboutnews.list", kRead, kGuest},
        {"news", "get.active.list", kRead, kGuest},
        {"news", "get.activestates.list", kRead, kGuest},
        {"news", "get.activity.list", kRead, kGuest},
        {"news", "get.ad.list", kRead, kGuest},
        {"news", "get.area.list", kRead, kGuest},
        {"news", "get.atlas.detial", kRead, kGuest},
        {"news", "get.atlas.list", kRead, kGuest},
        {"news", "get.bbs.topiclist", kRead, kGuest},
        {"news", "get.blockguide.list", kRead, kGuest},
        {"news", "get.business.circle", kRead, kGuest},
        {"news", "get.contact.us", kRead, kGuest},
        {"news", "get.coupon.check", kRead, kGuest},
        {"news", "get.coupon.list", kRead, kGuest},
        {"news", "get.discuss.list", kRead, kGuest},
        {"news", "get.discuss.top", kRead, kGuest},
        {"news", "get.draw.awarddetail", kRead, kGuest},
        {"news", "get.draw.detail", kRead, kGuest},
        {"news", "get.draw.list", kRead, kGuest},
        {"news", "get.draw.lucky", kWrite, kMember},
        {"news", "get.draw.shopdetail", kRead, kGuest},
        {"news", "get.draw.userlist", kRead, kGuest},
        {"news", "get.draw.winner", kRead, kGuest},
        {"news", "get.goods.detial", kRead, kGuest},
        {"news", "get.goods.list", kRead, kGuest},
        {"news", "get.goodscomment.list", kRead, kGuest},
        {"news", "get.goodsgroup.list", kRead, kGuest},
        {"news", "get.goodsgroup.more", kRead, kGuest},
        {"news", "get.homerelation.check", kRead, kGuest},
        {"news", "get.homerelation.list", kRead, kGuest},
        {"news", "get.homerelation.mailstate", kRead, kGuest},
        {"news", "get.homerelationrole.list", kRead, kGuest},
        {"news", "get.hotsearch.list", kRead, kGuest},
        {"news", "get.institutions.classlist", kRead, kGuest},
        {"news", "get.institutions.comment", kRead, kGuest},
        {"news", "get.institutions.details", kRead, kGuest},
        {"news", "get.institutions.fieldlist", kRead, kGuest},
        {"news", "get.institutions.governordetail", kRead, kGuest},
        {"news", "get.institutions.governorlist", kRead, kGuest},
        {"news", "get.institutions.infodetail", kRead, kGuest},
        {"news", "get.institutions.infolist", kRead, kGuest},
        {"news", "get.institutions.list", kRead, kGuest},
        {"news", "get.institutions.questionclass", kRead, kGuest},
        {"news", "get.institutions.questiondetail", kRead, kGuest},
        {"news", "get.institutions.questionlist", kRead, kGuest},
        {"news", "get.institutions.subscribe", kRead, kGuest},
        {"news", "get.interact.columnlist", kRead, kGuest},
        {"news", "get.interact.commentlist", kRead, kGuest},
        {"news", "get.interact.commentlistv1", kRead, kGuest},
        {"news", "get.interact.commentsupportlist", kRead, kGuest},
        {"news", "get.interact.detial", kRead, kGuest},
        {"news", "get.interact.detialv1", kRead, kGuest},
        {"news", "get.interact.list", kRead, kGuest},
        {"news", "get.interact.note", kRead, kGuest},
        {"news", "get.interact.topicdetail", kRead, kGuest},
        {"news", "get.interact.topiclist", kRead, kGuest},
        {"news", "get.keyword.list", kRead, kGuest},
        {"news", "get.live.category", kRead, kGuest},
        {"news", "get.live.detial", kRead, kGuest},
        {"news", "get.live.flowers", kRead, kGuest},
        {"news", "get.live.mastersguest", kRead, kGuest},
        {"news", "get.live.mastersguestlist", kRead, kGuest},
        {"news", "get.live.online", kRead, kGuest},
        {"news", "get.live.picture", kRead, kGuest},
        {"news", "get.live.speak", kRead, kGuest},
        {"news", "get.media.classlist", kRead, kGuest},
        {"news", "get.media.comment", kRead, kGuest},
        {"news", "get.media.infodetail", kRead, kGuest},
        {"news", "get.media.infolist", kRead, kGuest},
        {"news", "get.media.list", kRead, kGuest},
        {"news", "get.media.subscribe", kRead, kGuest},
        {"news", "get.member.active", kRead, kGuest},
        {"news", "get.member.apply", kRead, kGuest},
        {"news", "get.member.appshop", kRead, kGuest},
        {"news", "get.member.balance", kRead, kGuest},
        {"news", "get.member.chat", kRead, kGuest},
        {"news", "get.member.collection", kRead, kGuest},
        {"news", "get.member.commentlist", kRead, kGuest},
        {"news", "get.member.friend", kRead, kGuest},
        {"news", "get.member.information", kRead, kGuest},
        {"news", "get.member.integralrole", kRead, kGuest},
        {"news", "get.member.levelinfo", kRead, kGuest},
        {"news", "get.member.message", kRead, kGuest},
        {"news", "get.member.messagecheck", kRead, kGuest},
        {"news", "get.member.notify", kRead, kGuest},
        {"news", "get.member.praiselist", kRead, kGuest},
        {"news", "get.member.scorelog", kRead, kGuest},
        {"news", "get.member.signlog", kRead, kGuest},
        {"news", "get.member.signrecord", kRead, kGuest},
        {"news", "get.member.systemnotify", kRead, kGuest},
        {"news", "get.member.tradrecords", kRead, kGuest},
        {"news", "get.member.validation", kRead, kGuest},
        {"news", "get.merchant.detial", kRead, kGuest},
        {"news", "get.merchant.list", kRead, kGuest},
        {"news", "get.merchant.orderlist", kRead, kGuest},
        {"news", "get.merchantcommend.list", kRead, kGuest},
        {"news", "get.merchantpreferential.detail", kRead, kGuest},
        {"news", "get.merchantpreferential.list", kRead, kGuest},
        {"news", "get.merchantreply.list", kRead, kGuest},
        {"news", "get.merchanttuan.list", kRead, kGuest},
        {"news", "get.mnew.aboutorguide", kRead, kGuest},
        {"news", "get.mobile.gclist", kRead, kGuest},
        {"news", "get.mobile.protocol", kRead, kGuest},
        {"news", "get.mobile.pushmsg", kRead, kGuest},
        {"news", "get.mobile.version", kRead, kGuest},
        {"news", "get.news.category", kRead, kGuest},
        {"news", "get.news.detial", kRead, kGuest},
        {"news", "get.news.list", kRead, kGuest},
        {"news", "get.news.picture", kRead, kGuest},
        {"news", "get.newsad.list", kRead, kGuest},
        {"news", "get.nextcolumn.list", kRead, kGuest},
        {"news", "get.order.detial", kRead, kGuest},
        {"news", "get.order.list", kRead, kGuest},
        {"news", "get.order.pay", kWrite, kMember, {{"orderid", "olderorder"}}},
        {"news", "get.other.openset", kRead, kGuest},
        {"news", "get.plug.list", kRead, kGuest},
        {"news", "get.project.detial", kRead, kGuest},
        {"news", "get.project.list", kRead, kGuest},
        {"news", "get.reporter.alipayurl", kRead, kGuest},
        {"news", "get.reporter.rewardlog", kRead, kGuest},
        {"news", "get.reporter.wxpayurl", kRead, kGuest},
        {"news", "get.reservation.list", kRead, kGuest},
        {"news", "get.shop.check", kRead, kGuest},
        {"news", "get.shopclass.list", kRead, kGuest},
        {"news", "get.source.commentlist", kRead, kGuest},
        {"news", "get.source.detial", kRead, kGuest},
        {"news", "get.source.fellows", kRead, kGuest},
        {"news", "get.source.list", kRead, kGuest},
        {"news", "get.source.praiselist", kRead, kGuest},
        {"news", "get.source.reply", kRead, kGuest},
        {"news", "get.source.sharelist", kRead, kGuest},
        {"news", "get.square.category", kRead, kGuest},
        {"news", "get.square.shopbrandname", kRead, kGuest},
        {"news", "get.square.support", kRead, kGuest},
        {"news", "get.start.page", kRead, kGuest},
        {"news", "get.survey.detial", kRead, kGuest},
        {"news", "get.survey.list", kRead, kGuest},
        {"news", "get.survey.show", kRead, kGuest},
        {"news", "get.tb.payuri", kRead, kGuest},
        {"news", "get.useraddress.list", kRead, kGuest},
        {"news", "get.userrecommend.list", kRead, kGuest},
        {"news", "get.video.detial", kRead, kGuest},
        {"news", "get.video.list", kRead, kGuest},
        {"news", "get.vote.detail", kRead, kGuest},
        {"news", "get.vote.list", kRead, kGuest},
        {"news", "get.wx.payuri", kRead, kGuest},
        {"news", "set.adread.add", kWrite, kMember},
        {"news", "set.audio.add", kWrite, kGuest},
        {"news", "set.coupon.check", kWrite, kNoMember},
        {"news", "set.delete.collection", kWrite, kMember, {{"connectid|collectionid", "collection"}}},
        {"news", "set.discuss.del", kWrite, kNoMember, {{"id", "comment"}}},
        {"news", "set.discuss.list", kWrite, kMember},
        {"news", "set.discuss.top", kWrite, kMember},
        {"news", "set.discussreport.add", kWrite, kMember},
        {"news", "set.draw.addinfo", kWrite, kMember},
        {"news", "set.goodscomment.list", kWrite, kMember, {{"orderid", "olderorder"}}},
        {"news", "set.homeaccount.add", kWrite, kMember},
        {"news", "set.homerelation.add", kWrite, kMember, {{"homeid", "family"}}},
        {"news", "set.institutions.comment", kWrite, kMember},
        {"news", "set.institutions.memberorder", kWrite, kMember},
        {"news", "set.institutions.questionadd", kWrite, kMember},
        {"news", "set.interact.add", kWrite, kMember},
        {"news", "set.interact.commentadd", kWrite, kMember},
        {"news", "set.interact.commentdelete", kWrite, kMember, {{"commentid", "showcomment"}}},
        {"news", "set.interact.commentsupport", kWrite, kMember},
        {"news", "set.interact.detial", kWrite, kMember},
        {"news", "set.interact.list", kWrite, kMember, {{"sourceid", "post"}}},
        {"news", "set.live.delspeak", kWrite, kMember, {{"speakid", "speak"}}},
        {"news", "set.live.flowers", kWrite, kMember},
        {"news", "set.live.masterspeak", kWrite, kMember},
        {"news", "set.live.praise", kWrite, kMember},
        {"news", "set.live.speak", kWrite, kMember},
        {"news", "set.live.speaktop", kWrite, kMember},
        {"news", "set.media.comment", kWrite, kMember},
        {"news", "set.media.userorder", kWrite, kMember},
        {"news", "set.member.apply", kWrite, kMember},
        {"news", "set.member.appshop", kWrite, kMember},
        {"news", "set.member.changephone", kWrite, kMember},
        {"news", "set.member.chat", kWrite, kMember},
        // A share report of a page with no report fields (an ad page's) names no member; it earns nothing.
        {"news", "set.member.collection", kWrite, kNoMember},
        {"news", "set.member.friend", kWrite, kMember},
        {"news", "set.member.information", kWrite, kMember},
        {"news", "set.member.login", kWrite, kPhone},
        {"news", "set.member.message", kWrite, kMember},
        {"news", "set.member.modifypwd", kWrite, kMember},
        {"news", "set.member.otherlogin", kWrite, kPhone},
        {"news", "set.member.otherregister", kWrite, kPhone},
        {"news", "set.member.register", kWrite, kPhone},
        {"news", "set.member.repwd", kWrite, kPhone},
        {"news", "set.member.signrecord", kWrite, kMember},
        {"news", "set.member.validation", kWrite, kMember},
        {"news", "set.merchant.detial", kWrite, kMember},
        {"news", "set.merchantcommend.del", kWrite, kMember},
        {"news", "set.merchantcommend.list", kWrite, kMember},
        {"news", "set.merchantpreferential.detail", kWrite, kMember},
        {"news", "set.merchantpreferential.list", kWrite, kMember},
        {"news", "set.merchantreply.list", kWrite, kMember, {{"orderid", "olderorder"}}},
        // Feedback carries the sender's name and phone, no member id (a guest sends it too).
        {"news", "set.mnew.feedback", kWrite, kNoMember},
        {"news", "set.mobile.pushuser", kWrite, kMember},
        {"news", "set.news.support", kWrite, kMember},
        {"news", "set.online.order", kWrite, kMember},
        {"news", "set.order.cancel", kWrite, kMember, {{"orderid", "olderorder"}}},
        {"news", "set.order.create", kWrite, kMember, {}, {{"products", kMostEntries}}},
        {"news", "set.order.delete", kWrite, kMember, {{"orderid", "olderorder"}}},
        {"news", "set.order.refundapply", kWrite, kMember, {{"orderId|orderid", "olderorder"}}},
        {"news", "set.picture.add", kWrite, kGuest},
        // A table booking names the guest by name and phone; a member's id only when one is signed in.
        {"news", "set.reservation.list", kWrite, kNoMember},
        {"news", "set.reward.pay", kWrite, kMember},
        {"news", "set.shop.check", kWrite, kMember},
        {"news", "set.sms.checkcode", kWrite, kPhone},
        {"news", "set.sms.sendcode", kWrite, kPhone},
        {"news", "set.source.add", kWrite, kMember},
        {"news", "set.source.commentadd", kWrite, kMember},
        {"news", "set.source.fellows", kWrite, kMember},
        {"news", "set.source.reply", kWrite, kMember},
        {"news", "set.source.sharepraise", kWrite, kMember},
        {"news", "set.survey.detial", kWrite, kMember},
        {"news", "set.useraddress.add", kWrite, kMember},
        {"news", "set.useraddress.list", kWrite, kNoMember, {{"uaid", "address"}}},
        {"news", "set.userrecommend.del", kWrite, kMember},
        {"news", "set.userrecommend.list", kWrite, kMember},
        {"news", "set.video.add", kWrite, kGuest},
        {"news", "update.homeaccount.add", kWrite, kMember},
        {"news", "update.homerelation.add", kWrite, kMember, {{"homeid", "family"}}},
        {"news", "update.member.appshop", kWrite, kMember},
        {"news", "update.member.balance", kWrite, kMember},
        {"news", "update.member.friend", kWrite, kMember},
        {"news", "update.merchantpreferential.detail", kWrite, kMember},
        {"mall", "get.ad.list", kRead, kGuest},
        {"mall", "get.goods.class", kRead, kGuest},
        {"mall", "get.goods.comment", kRead, kGuest},
        {"mall", "get.goods.detial", kRead, kGuest},
        {"mall", "get.goods.hotsearch", kRead, kGuest},
        {"mall", "get.goods.list", kRead, kGuest},
        {"mall", "get.onlineshop.alipayurl", kRead, kGuest},
        {"mall", "get.onlineshop.coupon", kRead, kGuest},
        {"mall", "get.onlineshop.instructions", kRead, kGuest},
        {"mall", "get.onlineshop.myaddresslist", kRead, kGuest},
        {"mall", "get.onlineshop.mycollection", kRead, kGuest},
        {"mall", "get.onlineshop.mycoupon", kRead, kGuest},
        {"mall", "get.onlineshop.myidcardcheck", kRead, kGuest},
        {"mall", "get.onlineshop.myorderdetail", kRead, kGuest},
        {"mall", "get.onlineshop.myorderlist", kRead, kGuest},
        {"mall", "get.onlineshop.myredpacket", kRead, kGuest},
        {"mall", "get.onlineshop.orderlogistics", kRead, kGuest},
        {"mall", "get.onlineshop.orderpay", kRead, kGuest},
        {"mall", "get.onlineshop.ordersure", kRead, kGuest, {}, {{"products", kMostEntries}}},
        {"mall", "get.onlineshop.redpackedetail", kRead, kGuest},
        {"mall", "get.onlineshop.wxpayurl", kRead, kGuest},
        {"mall", "get.read.alipayurl", kRead, kGuest},
        {"mall", "get.read.wxpayurl", kRead, kGuest},
        {"mall", "set.goods.collection", kWrite, kMember, {{"goodsid", "goods"}}},
        {"mall", "set.goods.morecollection", kWrite, kMember, {}, {{"goodsids", 100}}},
        {"mall", "set.onlineshop.confirmorder", kWrite, kMember, {{"ordersid|orderid", "order"}}},
        {"mall", "set.onlineshop.coupon", kWrite, kMember, {{"couponid", "coupon"}}},
        {"mall", "set.onlineshop.createorder", kWrite, kMember, {}, {{"products", kMostEntries}}},
        {"mall", "set.onlineshop.myaddressdetail", kWrite, kMember},
        {"mall", "set.onlineshop.myaddresslist", kWrite, kMember, {{"addressid|id", "address"}}},
        {"mall", "set.onlineshop.mycollection", kWrite, kMember, {{"collectid", "goodsfavourite"}}},
        {"mall", "set.onlineshop.mycomment", kWrite, kMember, {{"ordersid", "order"}}},
        {"mall", "set.onlineshop.mycoupon", kWrite, kMember},
        {"mall", "set.onlineshop.ordercancel", kWrite, kMember, {{"ordersid|orderid", "order"}}},
        {"mall", "set.onlineshop.orderdelete", kWrite, kMember, {{"ordersid|orderid", "order"}}},
        {"mall", "set.onlineshop.orderrefund", kWrite, kMember, {{"ordersid|orderid", "order"}}},
        {"mall", "set.onlineshop.redpackedetail", kWrite, kMember},
        {"mall", "set.picture.add", kWrite, kGuest},
    };
    // The table is built once, on the first call, and is never changed or moved afterwards. The
    // pointers callRule hands out rely on that.
    return table;
}

// A linear search that needs both names to match exactly, case included. The first match wins, so
// a second row for the same pair would never take effect.
const CallRule* callRule(const std::string& api, const std::string& method)
{
    const auto& table = callTable();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const CallRule& rule) { return api == rule.api && method == rule.method; });
    // The pointer leads into the static table, so the caller may keep it but does not own it. A
    // null result is a normal outcome that judgeCall accepts.
    return it == table.end() ? nullptr : &*it;
}

// Tries the names between the bars from left to right and returns the first value with text in it.
// With "ordersid|orderid", a call sending an empty "ordersid" and "orderid" 52 yields "52". When
// both are filled the left one wins and the other is not compared with it, so the order inside the
// string matters.
std::string objectId(const CallObject& object, const Json& given)
{
    const std::string fields = object.fields;
    for (std::size_t at = 0; at <= fields.size();) {
        // The last name has no bar after it, so find returns npos and min turns that into the
        // length. For "ordersid|orderid" (16 characters) the bar is first 8, then 16, and the next
        // start of 17 ends the loop. Without the min, npos + 1 would wrap to 0 and the walk would
        // start over for ever.
        const std::size_t bar = std::min(fields.find('|', at), fields.size());
        const std::string value = fieldText(given, fields.substr(at, bar - at).c_str());
        // A field that is present but empty, null, a list or an object reads as empty text, so the
        // walk goes on to the next name instead of stopping at it.
        if (!value.empty()) return value;
        at = bar + 1;
    }
    return {};
}

// Counts characters and parses nothing, so it is cheap even on a long text. Two objects in a list
// give 2, "5,6,7" gives 3 and an empty text gives 0. Empty parts between commas count here, unlike
// in partsOf: "5," is 2 entries for this bound but one part there.
std::size_t listEntries(const std::string& text)
{
    // A JSON list of objects counts its objects; ids joined by commas count their parts.
    if (!text.empty() && text.front() == '[')
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '{'));
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
}

namespace {}  // namespace

// The reply has an empty "data" and an "error", but no state record like the one refused builds.
// firstRecord finds nothing in it, so accepted is false for it as well.
Refusal unknownCall(const std::string& method)
{
    return {"no such call", Json{{"data", Json::array()}, {"error", "unknown call name " + method}}.dump()};
}

namespace {

// Pairs the reason with a reply whose single record has state 0 and the message to show.
// recordsReply still writes "verification" 1 into it, so the state of 0 is what makes accepted
// return false; a positive state here would turn the refusal into a success.
Refusal refused(std::string reason, const std::string& message)
{
    return {std::move(reason), stateReply(0, message).dump()};
}

// A page field as a number within [1, most] (a text that is no whole number is left as it is: it
// reads as the first page).
void clamp(Json& given, const char* name, long long most)
{
    // Checked first because the non-const operator[] below would insert a null under a missing
    // name. A call that sends no page field must stay without one, or pageField would find the
    // name and no longer return its default.
    if (!given.contains(name)) return;
    const Json& value = given[name];
    long long number = 0;
    if (value.is_number_integer()) {
        // An unsigned value can lie above the range of long long and would turn negative in the
        // conversion, ending up as 1 instead of the upper bound. Taking the minimum while it is
        // still unsigned avoids that; signed values fit as they are.
        number = value.is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                                  value.get<std::uint64_t>(), static_cast<std::uint64_t>(most)))
                                            : value.get<long long>();
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        // Casting NaN or a number out of range to an integer is undefined, so NaN becomes 1 and
        // the rest is bounded before the cast. With a bound of 200, 1e300 gives 200 and 2.7 gives
        // 2; a negative number stops at -1 or nearer zero and is raised to 1 further down.
        number = real != real ? 1 : static_cast<long long>(std::clamp(real, -1.0, static_cast<double>(most)));
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // A minus counts as a sign at the front and nowhere else. "12-3" is therefore left
        // untouched, and fieldInteger later reads it as 0, which pageField raises to 1.
        const bool digits = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos &&
                            text.find('-', 1) == std::string::npos;
        if (!digits) return;
        // Past 18 digits the number is past any bound: read as the bound, never as an overflow.
        number = text.size() > 18 ? (text.front() == '-' ? 1 : most) : std::stoll(text);
        // Text stays text: with a bound of 200, "500" becomes "200" and "0" becomes "1". A text
        // already in range is not rewritten, so "007" keeps its zeros.
        const long long kept = std::clamp(number, 1LL, most);
        if (kept != number) given[name] = std::to_string(kept);
        return;
    } else {
        return;
    }
    const long long kept = std::clamp(number, 1LL, most);
    // Fractions are written back even when their whole part is in range. Left as 2.7, the field
    // would reach fieldInteger as the text "2.7", read as 0 and become page 1; stored as 2 it
    // reads as page 2. Unsigned numbers are stored again as signed ones with the same bounded
    // value.
    if (kept != number || !value.is_number_integer() || value.is_number_unsigned()) given[name] = kept;
}

}  // namespace

// No value means the call may go on. The order matters: the general checks come first because they
// also apply without a rule, and the demands of a write come last. Page fields may already be
// changed in `given` when a later check refuses the call. Whether a named member or object exists,
// or belongs to the caller, is not decided here.
std::optional<Refusal> judgeCall(const CallRule* rule, Json& given)
{
    // A list longer than the app sends is refused in the paper's words for its call.
    for (const auto& list : rule ? rule->lists : std::vector<CallList>()) {
        // A missing list field reads as empty text, counts 0 entries and passes, so this sets an
        // upper bound and does not demand the list. Exactly `most` entries are still allowed. The
        // field name is compared through std::string because two plain character pointers would
        // compare addresses, not text.
        if (listEntries(fieldText(given, list.field)) > list.most)
            return refused(std::string("list ") + list.field + " is too long",
                           list.field == std::string("products") ? "订单信息有误" : "提交的内容过长");
    }
    for (const auto& [name, value] : given.items()) {
        // Numbers, booleans and nulls have no text to bound. The loop does not change `given`, so
        // its iterators stay valid; the clamping that does write to it waits until the loop is
        // over.
        if (!value.is_string()) continue;
        const auto& text = value.get_ref<const std::string&>();
        // The bound is in bytes, and exactly 65536 still pass. Chinese characters mostly take
        // three bytes in UTF-8, so such a text reaches the limit at about 21845 characters.
        if (text.size() > kMostTextBytes) return refused("field " + name + " is too long", "提交的内容过长");
        // Comes after the length check, so the depth scan runs on texts of bounded length.
        if (nestsDeeperThan(text, kMostJsonDepth))
            return refused("field " + name + " nests too deep", "提交的内容无法读取");
    }
    // The spellings are clamped one by one, since a call may carry several of them and a later
    // reader may pick a different one. A page of 0 becomes 1, and 250000 becomes 100000.
    for (const char* name : kPageFields) clamp(given, name, kMostPage);
    for (const char* name : kPageSizeFields) clamp(given, name, kMostPageSize);
    // The member is read once: fields naming two members name none.
    const std::string member = callMember(given);
    for (const char* name : kMemberFields) {
        // Values are compared as text, so the number 7 and the string "7" agree, while "07" and
        // "7" do not. Empty fields are ignored. Without this check, "userid" 7 beside "uid" 8
        // would let two readers of the same call act for different members.
        const std::string other = fieldText(given, name);
        if (!other.empty() && other != member) return refused("the call names two members", "用户不存在");
    }
    // Everything below reads the rule, so a call without one has to leave here. Its list bounds
    // were skipped too, as those come from the rule.
    if (!rule) return std::nullopt;
    if (rule->access == Access::kWrite && rule->acting == Acting::kMember && member.empty())
        return refused("a write names no member", "用户不存在");
    // Objects are demanded of writes alone; no read row in the table names one.
    if (rule->access == Access::kWrite) {
        for (const auto& object : rule->objects) {
            // Each object of the row must be named, while the names joined by a bar within one
            // object are alternatives. The kind goes into the reason, and the reply says no more
            // than that the thing does not exist.
            if (objectId(object, given).empty()) return refused(std::string("names no ") + object.kind, "不存在");
        }
    }
    return std::nullopt;
}

}  // namespace nw::standin
