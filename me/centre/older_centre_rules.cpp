/*
 * Works out the rows, the family page, the strip widths and the message flags of the two older
 * centres from the member record and server replies. Each result depends on the arguments alone,
 * so a screen has to ask again after a login or a new reply. Ids, counts and types are compared
 * through `integerValue`, so they may arrive as text or as numbers.
 */
#include "me/centre/older_centre_rules.hpp"

#include "foundation/models/tq_tool.hpp"
#include "mall/merchants/seller/seller_centre.hpp"
#include "platform/core/values.hpp"

namespace nw::me {

namespace {

bool merchantMember(const Json& memberRecord) { return integerValue(objectForKey(memberRecord, "type")) == 1; }

// The state row is always first; `all` adds the two rows meant for merchants.
std::vector<OlderRow> merchantRows(const Json& memberRecord, bool all)
{
    std::vector<OlderRow> rows{{seller::firstSellerRow(memberRecord).text, "wo_icon09"}};
    if (all) {
        rows.push_back({"订单管理", "wo_icon10"});
        rows.push_back({"验证消费", "wo_icon11"});
    }
    return rows;
}

}  // namespace

std::vector<std::vector<OlderRow>> adminRows(bool signedIn, const Json& memberRecord)
{
    std::vector<std::vector<OlderRow>> rows{{{"个人信息", "wo_icon05"},
                                             {"我的订单", "wo_icon06"},
                                             {"我的家庭账户", "jiating"},
                                             {"我的红包", "icon_user_hongbao"},
                                             {"我的优惠券", "icon_user_youhuiquan"},
                                             {"新商城", "icon_user_youhuiquan"},
                                             {"我的互动", "user_hudong"}},
                                            {{"设置", "wo_icon08"}}};
    // A guest gets two sections. A signed-in member gets a third, which holds just the state row
    // unless "type" is 1.
    if (signedIn) rows.push_back(merchantRows(memberRecord, merchantMember(memberRecord)));
    return rows;
}

std::vector<std::vector<OlderRow>> userCenterRows(bool signedIn, const Json& memberRecord)
{
    std::vector<std::vector<OlderRow>> rows{{{"个人信息", "wo_icon05"},
                                             {"我的订单", "wo_icon06"},
                                             {"我的家庭账户", "jiating"},
                                             {"我的红包", "icon_user_hongbao"},
                                             {"我的优惠券", "icon_user_youhuiquan"},
                                             {"我的互动", "user_hudong"}},
                                            {{"设置", "wo_icon08"}}};
    // A member who is no merchant still gets the third section, but empty, so the section count
    // depends on sign-in alone.
    if (signedIn)
        rows.push_back(merchantMember(memberRecord) ? merchantRows(memberRecord, true) : std::vector<OlderRow>{});
    return rows;
}

MeTarget adminFamilyTarget(const std::string& numRow, double isowner, const std::string& familyId)
{
    // The empty text is what an unanswered relation request leaves, so it is treated like a count
    // of 0.
    if (numRow.empty() || integerValue(numRow) == 0)
        return {"FamilyNewViewController", {{"ISTwoPop", true}}};
    // With "numRow" "3", an `isowner` of 1 gives `ISSmall` false; 0 gives true.
    return {"FamilyViewController", {{"homeid", familyId}, {"ISSmall", isowner != 1}}};
}

std::string familyIdOf(const std::string& createhomeid, const std::string& homeid)
{
    // With "0" and "25" the result is "25"; with "12" and "25" it is "12", since the created
    // family wins.
    return integerValue(createhomeid) != 0 ? createhomeid : homeid;
}

Json homeRelationParameters(const std::string& createhomeid, const std::string& homeid, const std::string& userid)
{
    if (integerValue(createhomeid) == 0 && integerValue(homeid) == 0) return Json::object();
    return {{"homeid", familyIdOf(createhomeid, homeid)}, {"userid", userid}};
}

double adminLevelStripWidth(long level)
{
    const long n = level % 5;
    // Level 7 gives 2 * 24 + 37 = 85. Levels 0 and 5 both give 157, the width of five steps.
    return n != 0 ? static_cast<double>(n * 24 + 37) : 157;
}

double userCenterBadgeWidth(long level)
{
    long n = level % 5;
    // Level 10 counts as five steps, 5 * 24 + 36 = 156, while level 0 stays at 36.
    if (n == 0 && level != 0) n = 5;
    return static_cast<double>(n * 24 + 36);
}

std::optional<std::vector<long>> messageFlags(const Json& reply)
{
    if (!TQTool::checkData(reply) || reply["data"].empty() || !reply["data"][0].is_object()) return std::nullopt;
    const Json& first = reply["data"][0];
    std::vector<long> flags;
    // The order of the keys is the order of the result, which callers read by position.
    for (const char* key : {"NewPraise", "NewComment", "NewNotify", "NewMessage"})
        flags.push_back(static_cast<long>(integerValue(objectForKey(first, key))));
    return flags;
}

}  // namespace nw::me
