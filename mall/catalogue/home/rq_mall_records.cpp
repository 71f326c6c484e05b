/*
 * Turns raw reply rows into what the mall's tiles and labels show, and a tapped ad into the screen
 * it opens. Display helpers read a row either field by field as JSON or through the two models,
 * and fall back to empty text or zero instead of failing. Navigation runs in one line: an ad row
 * becomes a screen or null, the screen is marked to hide the bottom bar, and the push step accepts
 * null. The functions keep no state of their own; the user id is read from the user defaults on
 * each call.
 */
#include "mall/catalogue/home/rq_mall_records.hpp"

#include <charconv>
#include <limits>

#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/text/label_attributed.hpp"

// Built once, on the first call, and shared afterwards. Each string is the key looked up in the
// reply and must match it exactly, so renaming a member is harmless but changing its string loses
// the value.
const nw::ModelSchema& RQMallGoodsModel::modelSchema()
{
    static const nw::ModelSchema schema("RQMallGoodsModel", nullptr,
                                        {
                                            nw::property("isdownprice", &RQMallGoodsModel::isdownprice),
                                            nw::property("actualbuynum", &RQMallGoodsModel::actualbuynum),
                                            nw::property("imagesurl", &RQMallGoodsModel::imagesurl),
                                            nw::property("goodsname", &RQMallGoodsModel::goodsname),
                                            nw::property("herf", &RQMallGoodsModel::herf),
                                            nw::property("goodsid", &RQMallGoodsModel::goodsid),
                                            nw::property("virtualcount", &RQMallGoodsModel::virtualcount),
                                            nw::property("groupprice", &RQMallGoodsModel::groupprice),
                                        });
    return schema;
}

const nw::ModelSchema& RQMallAdModel::modelSchema()
{
    static const nw::ModelSchema schema("RQMallAdModel", nullptr,
                                        {
                                            nw::property("imgurl", &RQMallAdModel::imgurl),
                                            nw::property("url", &RQMallAdModel::url),
                                            nw::property("isshowhead", &RQMallAdModel::isshowhead),
                                            nw::property("pname", &RQMallAdModel::pname),
                                            nw::property("adshowstyle", &RQMallAdModel::adshowstyle),
                                            nw::property("ptype", &RQMallAdModel::ptype),
                                            nw::property("pid", &RQMallAdModel::pid),
                                        });
    return schema;
}

namespace nw::mall {

// A missing key and an explicit null both give an empty string; other values go through
// description, so a number comes back as text.
std::string fieldText(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    return value && !value->is_null() ? description(value) : "";
}

// Text is read up to the first character that is no digit: "42" gives 42, "9.9" gives 9, "-3"
// gives -3. A leading space or plus sign, a number too large for 64 bits, or no digits at all
// leaves the result at 0. Fractions in real numbers are cut off, not rounded.
std::int64_t integerOf(const Json& value)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
    if (!value.is_string()) return 0;
    const auto& text = value.get_ref<const std::string&>();
    std::int64_t result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

namespace {

// The flag has to be set before the push, because the navigation controller reads it while
// pushing. Null passes through, so callers can wrap a registry lookup without checking it first.
std::shared_ptr<UIViewController> bottomBarHidden(std::shared_ptr<UIViewController> screen)
{
    if (screen) screen->hidesBottomBarWhenPushed = true;
    return screen;
}

}  // namespace

// Works on its own copy of the parameters, so the caller's object stays as it was. For a guest no
// "userid" key is added, rather than an empty one being sent.
Json memberParameters(Json parameters)
{
    parameters["siteid"] = kSiteId;
    if (auto userId = storedUserId(); !userId.empty()) parameters["userid"] = userId;
    return parameters;
}

// The defaults may hold the id as text or as an integer, and both come back as text. Empty means
// no usable id is stored, which callers treat as a guest.
std::string storedUserId()
{
    const Json value = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return {};
}

// Uses find rather than operator[], so a lookup cannot add the key to the row. The result is a
// copy and stays valid after the row is gone.
Json fieldOf(const Json& row, const char* key)
{
    if (!row.is_object()) return Json();
    auto found = row.find(key);
    return found == row.end() ? Json() : *found;
}

// Goes through whole cents, so no binary fraction reaches the label: 9.9 becomes 990 cents and
// then "￥9.90".
std::string priceText(const Json& yuan)
{
    return "￥" + money::yuanTextTwoDecimals(money::centsOfReplyYuan(yuan).value_or(0));
}

money::Cents centsOf(const Json& row, const char* key)
{
    return money::centsOfReplyYuan(fieldOf(row, key)).value_or(0);
}

std::string sellText(const RQMallGoodsModel& goods) { return sellText(goods.actualbuynum, goods.virtualcount); }

std::string sellText(std::int64_t actualbuynum, std::int64_t virtualcount)
{
    std::int64_t sold = 0;
    // A sum can overflow only when both counts have the same sign, so the sign of the first tells
    // which limit applies: the largest count plus 1 stays at the largest count.
    if (__builtin_add_overflow(actualbuynum, virtualcount, &sold))
        sold = actualbuynum > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return "已售" + std::to_string(sold);
}

void showSellText(UILabel& label, const std::string& text)
{
    // The text goes in first because the grey range, start 0 and length 2, refers to the string
    // the label then holds.
    label.setText(text);
    UILabel_Attributed::setColor(label, hex(kGreyText), 0, 2);
}

void showGoodsRow(const Json& row, const char* placeholder, const std::shared_ptr<UIImageView>& picture, UILabel& title,
                  UILabel& price, UILabel& sold, UIView& badge)
{
    // A row that is no object is read as an empty one, so the tile shows its defaults: no badge,
    // the placeholder picture, an empty name, ￥0.00 and "已售0".
    const auto goods = modelOfDictionary<RQMallGoodsModel>(row.is_object() ? row : Json::object());
    badge.setHidden(!showsOfferBadge(*goods));
    showWebPicture(picture, goods->imagesurl, placeholder);
    title.setText(goods->goodsname);
    // Takes the price from the row itself, not from the model's double, so that text and number
    // prices share the cents conversion.
    price.setText(priceText(fieldOf(row, "groupprice")));
    showSellText(sold, sellText(*goods));
}

std::shared_ptr<UIViewController> registeredScreen(const std::string& className, const Json& arguments)
{
    return bottomBarHidden(ScreenRegistry::make(className, arguments));
}

std::shared_ptr<UIViewController> loginScreen() { return bottomBarHidden(LoginScreen::make()); }

std::shared_ptr<UIViewController> goodsDetailScreen(std::int64_t goodsId)
{
    return registeredScreen("RQWMallDetailsVC", {{"goodId", goodsId}});
}

// The url field carries either a web address or a small JSON text, and the prefix test decides
// first. For {"type": "goodsdetail", "id": "42"}, integerOf turns the text into 42 and
// goodsDetailScreen passes on the integer 42.
std::shared_ptr<UIViewController> adJumpScreen(const Json& adRow)
{
    const auto ad = nw::modelOfDictionary<RQMallAdModel>(adRow.is_object() ? adRow : Json::object());
    if (ad->url.starts_with("http"))
        return bottomBarHidden(ScreenRegistry::make("RQAdDetailsVC", {{"type", ad->isshowhead}, {"strUrl", ad->url}}));
    const Json jump = NSJSONSerialization::JSONObjectWithData(ad->url).value_or(Json());
    // Text that does not parse has become null by now, and valid JSON such as [1] is no object
    // either. Both must stop here, since value() throws on anything but an object.
    if (!jump.is_object()) return nullptr;
    const Json type = jump.value("type", Json());
    // get_ref below throws when the value is not a string, so {"type": 3} ends here.
    if (!type.is_string()) return nullptr;
    const std::int64_t id = integerOf(jump.value("id", Json()));
    const auto& word = type.get_ref<const std::string&>();
    if (word == "goodsdetail") return goodsDetailScreen(id);
    if (word == "goodslist")
        return bottomBarHidden(
            ScreenRegistry::make("RQMallSearchDetailsVC", {{"classId", id}, {"isHiddenSearch", 1}, {"isAdPush", 1}}));
    if (word == "newsdetail")
        return bottomBarHidden(ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", id}}));
    return nullptr;
}

// True means a screen was found for the ad; an owner outside a navigation stack still gets true,
// though pushScreen then does nothing.
bool pushAdDetails(UIViewController& owner, const Json& adRow)
{
    auto screen = adJumpScreen(adRow);
    if (!screen) return false;
    pushScreen(owner, screen);
    return true;
}

void pushScreen(UIViewController& owner, const std::shared_ptr<UIViewController>& screen)
{
    if (!screen) return;
    if (auto navigation = owner.navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace nw::mall
