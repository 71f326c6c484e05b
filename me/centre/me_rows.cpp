/*
 * Decides what the member centre lists and opens, as plain functions of their arguments with no
 * state of their own. The row lists, the gaps and the row targets share one numbering of sections,
 * so a row added or moved in one has to be matched in the others.
 */
#include "me/centre/me_rows.hpp"

#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"

namespace nw::me {

std::vector<std::vector<MeRow>> meRows(bool merchant)
{
    std::vector<std::vector<MeRow>> rows{
        {{"user_dongtai", "个人动态", true}, {"user_dingdan", "我的订单", true}, {"user_qianbao", "我的钱包", true}},
        {},
        {{"user_set", "设置", false}, {"user_lianxi", "联系我们", false}},
    };
    // Section 1 stays in the list even when empty, so settings keep the index 2 that `rowTarget`
    // expects.
    if (merchant) rows[1].push_back({"xiaofei", "消费券", false});
    return rows;
}

double meSectionGap(long section, bool merchant)
{
    // Tiny instead of zero, since grouped UIKit tables have taken a zero height as a request for
    // the default one.
    if (section == 1 && !merchant) return 0.000000001;
    return 10;
}

std::optional<MeTarget> rowTarget(long section, long row)
{
    static const char* const kTargets[3][3] = {
        {"RQPersonDynamicVC", "RQMyOrderViewController", "RQWalletViewController"},
        {"RQVouchersViewController", nullptr, nullptr},
        {"RQSetViewController", nullptr, nullptr},
    };
    if (section < 0 || section > 2 || row < 0 || row > 2 || !kTargets[section][row]) return std::nullopt;
    return MeTarget{kTargets[section][row]};
}

std::optional<MeTarget> shortcutTarget(long tag, const std::string& isMemberOfHomeAccount, const std::string& homeid)
{
    switch (tag) {
    case 50: return MeTarget{"GoldMallViewController"};
    case 51: return MeTarget{"RQCollectionVC"};
    case 52: return MeTarget{"RQMsgViewController"};
    case 53:
        // The field is text: "1" opens the family page, while "0" goes to the entry page.
        if (nw::integerValue(std::string_view(isMemberOfHomeAccount)) != 0)
            return MeTarget{"FamilyViewController", Json{{"homeid", homeid}}};
        return MeTarget{"FamilyNewViewController", Json{{"ISTwoPop", true}}};
    default: return std::nullopt;
    }
}

std::optional<bool> newMessageDot(const Json& reply)
{
    // The checks run before the indexing below, which needs a first record to exist.
    if (!TQTool::checkData(reply) || reply["data"].empty()) return std::nullopt;
    const Json& first = reply["data"][0];
    if (!first.is_object()) return std::nullopt;
    const Json* count = nw::objectForKey(first, "NewMessage");
    return count && nw::integerValue(*count) > 0;
}

}  // namespace nw::me
