/*
 * Turns the fields of a JSON record into the texts, mark states and widths a row shows. The
 * composed texts read their fields through valueOf and textOf, so a missing field arrives as null
 * or empty text and needs no separate check. An empty result tells the row that there is nothing
 * to write. showRowPicture differs in acting directly on an image view, guided by a stored setting
 * and the network state.
 */
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"

#include <cstdio>

#include "foundation/models/network_probes.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/image_view.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw::merchants {

namespace {

constexpr const char* kRowPlaceholder = "list_default";

// Metres as "%fm" or kilometres as "%.1fkm", the distance read in single precision.
std::string distanceIn(float metres, bool inKilometres)
{
    // The largest float has 39 digits before the point; with sign, six decimals, unit and
    // terminator it still fits in 64 bytes.
    char text[64];
    if (inKilometres)
        std::snprintf(text, sizeof text, "%.1fkm", static_cast<double>(metres / 1000));
    else
        std::snprintf(text, sizeof text, "%fm", static_cast<double>(metres));
    return text;
}

}  // namespace

Json valueOf(const Json& record, const char* key)
{
    if (!record.is_object()) return Json();
    auto found = record.find(key);
    return found == record.end() ? Json() : *found;
}

std::string textOf(const Json& record, const char* key) { return mall::fieldText(record, key); }

std::string merchantDistanceText(const Json& distance)
{
    const float metres = floatValue(distance);
    if (metres == 0) return {};
    return distanceIn(metres, metres > 500);
}

std::string branchDistanceText(const Json& distance)
{
    const float metres = floatValue(distance);
    if (metres == 0) return {};
    // The switch includes the limit itself: 999 gives "999.000000m" and 1000 gives "1.0km".
    return distanceIn(metres, metres >= 1000);
}

std::string goodsDistanceText(const Json& distance)
{
    const float metres = floatValue(distance);
    // The limit is tested before rounding, so 99999 metres still shows, as "100.0km".
    if (metres == 0 || metres >= 100000) return {};
    return distanceIn(metres, metres > 500);
}

std::string perCapitaText(const Json& renjun)
{
    if (integerValue(renjun) == 0) return {};
    return "￥" + description(&renjun) + "/人";
}

RowMarks rowMarks(const Json& record)
{
    const auto group = integerValue(valueOf(record, "istuanshop"));
    const auto booking = integerValue(valueOf(record, "isding"));
    RowMarks marks;
    // The sum of the two flags picks the case. A single mark of either kind uses the right slot,
    // so it stays at the row's edge; with 1 and 1 the group picture takes the right slot and the
    // left one opens too.
    if (group + booking == 0) return marks;
    marks.rightShown = true;
    if (group + booking == 1) {
        marks.rightImage = group ? "group_pic" : "order_pic";
        return marks;
    }
    marks.leftShown = true;
    marks.rightImage = "group_pic";
    return marks;
}

CGFloat litStarWidth(const Json& level, CGFloat fullWidth)
{
    // A level of 3.5 on a bar 100 points wide lights 70.
    return static_cast<float>(fullWidth * (floatValue(level) / 5));
}

std::string goodsSubtitle(const Json& record)
{
    const std::string name = textOf(record, "name");
    const std::string count = textOf(record, "shopCount");
    if (integerValue(valueOf(record, "shopCount")) == 1) {
        const std::string circle = textOf(record, "bscirclename");
        return circle.empty() ? " " + name : "【" + circle + "】 " + name;
    }
    // The text is tested here and not the number, which keeps a missing count apart from one that
    // was sent.
    if (count.empty()) return " " + name;
    return "【" + std::to_string(integerValue(valueOf(record, "shopCount"))) + "店通用】 " + name;
}

std::string goodsPriceText(const Json& price)
{
    const auto cents = money::centsOfReplyYuan(price);
    // The test asks whether an amount came back, not whether it is zero, so a zero amount is still
    // written.
    return cents ? "￥" + money::yuanTextTwoDecimals(*cents) : std::string();
}

void showRowPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& address)
{
    // The network state is asked for only when the setting is on.
    if (NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture") &&
        CheckNetwork::checkCurrentNetWorkStatus() != 1) {
        // An empty address drops a load the reused row still had running.
        nw::showWebPicture(imageView, "", kRowPlaceholder);
        return;
    }
    nw::showWebPicture(imageView, address, kRowPlaceholder);
}

}  // namespace nw::merchants
