/*
 * Turns a column record into texts, colours and jump targets, without touching a view. Slots are
 * numbered 1 to 4 in the record's keys but arrive as tags counted from kFirstSlotTag, and both
 * schemes leave the number off for the first slot. Links typed by an editor are checked before a
 * target is built, and a bad one yields none instead of an error. The outside-link functions form
 * a separate chain: the stored member decides between an alert and an address, and the address is
 * signed here when the tile has none.
 */
#include "news/legacy/column/column_slots.hpp"

#include <cctype>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace nw::news::legacy {

namespace {

constexpr const char* kSlotFixedColours[] = {"#800080", "#33CCCC", "#99CC00"};

// Numbers are accepted as well as texts, because description turns either into text; a missing key
// and a JSON null both give "".
std::string columnSlotText(const Json& column, const std::string& key)
{
    const Json* value = objectForKey(column, key);
    return value && !value->is_null() ? description(value) : std::string();
}

// The "id" of an object link: a whole number, or a text of decimal digits; none otherwise.
const Json* slotLinkId(const Json& link)
{
    const Json* id = objectForKey(link, "id");
    if (!id) return nullptr;
    if (id->is_number_integer()) return id;
    if (!id->is_string()) return nullptr;
    const auto& text = id->get_ref<const std::string&>();
    // Eighteen digits always fit a signed 64-bit integer, while nineteen may not.
    if (text.empty() || text.size() > 18) return nullptr;
    // The cast matters: isdigit is undefined for negative values, which plain char can hold for
    // non-ASCII bytes.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return nullptr;
    return id;
}

std::string columnSlotKey(const char* base, int slot)
{
    return slot == 1 ? std::string(base) : std::string(base) + std::to_string(slot);
}

}  // namespace

ColumnSlots readColumnSlots(const Json& column)
{
    ColumnSlots slots;
    // Each pass adds one entry to every list, even when the key is missing, so all four lists have
    // four entries and slot n is at index n - 1.
    for (int slot = 1; slot <= 4; ++slot) {
        slots.titles.push_back(columnSlotText(column, columnSlotKey("positionname", slot)));
        slots.icons.push_back(columnSlotText(column, columnSlotKey("positionicon", slot)));
        slots.subtitles.push_back(columnSlotText(column, columnSlotKey("subtitle", slot)));
        slots.styles.push_back(columnSlotText(column, columnSlotKey("positionstyle", slot)));
    }
    return slots;
}

std::optional<std::string> slotStyleColour(const std::string& style)
{
    // Offset 6 plus 7 units makes 13, the least length the range below can be cut from.
    // "color:#FF0000" is exactly that long and gives "#FF0000".
    if (length(style) < 13) return std::nullopt;
    const std::string colour = substringWithRange(style, NSRange{6, 7});
    // This size is in bytes, so seven units with a non-ASCII character among them come out longer
    // and are refused.
    if (colour.size() != 7 || colour[0] != '#') return std::nullopt;
    for (std::size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(colour[i]))) return std::nullopt;
    return colour;
}

std::vector<std::string> compactSlotColours(const std::vector<std::string>& styles)
{
    std::vector<std::string> own;
    for (std::size_t i = 0; i < 3; ++i) {
        auto colour = i < styles.size() ? slotStyleColour(styles[i]) : std::nullopt;
        // It is all or nothing: if slot 2 alone has no colour, the colours of slots 1 and 3 are
        // dropped too, so own and fixed colours never mix. A list that is too short counts as
        // lacking a colour.
        if (!colour) return {kSlotFixedColours[0], kSlotFixedColours[1], kSlotFixedColours[2]};
        own.push_back(*colour);
    }
    return own;
}

std::string slotLinkKey(long tag)
{
    // Tag 2015 gives 2015 - 2013 = 2, hence "positionurl2". The tag's range is not checked, so
    // callers must pass a slot tag.
    return tag == kFirstSlotTag ? "positionurl" : "positionurl" + std::to_string(tag - (kFirstSlotTag - 1));
}

std::optional<JumpTarget> slotLinkTarget(const Json& column, long tag)
{
    const Json* value = objectForKey(column, slotLinkKey(tag));
    if (!value || value->is_null()) return std::nullopt;
    const std::string link = description(value);
    // Text that fails to parse becomes a JSON null, so it takes the web-address path below
    // together with valid JSON that is no object.
    const Json parsed = NSJSONSerialization::JSONObjectWithData(link).value_or(Json());
    // A link that is no JSON object is a web address.
    if (!parsed.is_object()) return JumpTarget{"KWAdViewController", {{"URL", link}}};
    // An object link is typed by an editor: one whose "type" is not one of the four or whose "id" is
    // missing or no whole number opens nothing.
    const Json* type = objectForKey(parsed, "type");
    const std::string word = type && type->is_string() ? type->get<std::string>() : std::string();
    // This points into the parsed link and may be used only while that object lives; the targets
    // below take its value.
    const Json* id = slotLinkId(parsed);
    const bool known = word == "goodsdetail" || word == "shopdetail" || word == "goodslist" || word == "shoplist";
    if (!known || !id) {
        NSLog("column page: slot %ld's link has %s; it opens nothing", tag,
              !known ? "no known \"type\"" : "no whole-number \"id\"");
        return std::nullopt;
    }
    if (word == "goodsdetail") return JumpTarget{"GoodsDetailViewController", {{"dataDic", parsed}}};
    if (word == "shopdetail")
        return JumpTarget{"SellerDetailViewController", {{"goodID", description(id)}, {"strType", "1"}}};
    if (word == "goodslist")
        return JumpTarget{"GoodsListViewController", {{"place", description(id)}, {"dataDic", column}, {"strType", "1"}}};
    // Only "shoplist" can get here. The id keeps its JSON type, number or text, whereas the two
    // branches above pass it as text.
    return JumpTarget{"SellerListViewController", {{"dataDic", {{"mobilecolumnid", *id}}}}};
}

OutsideLinkStep outsideLinkStep(const std::string& outlink)
{
    if (!TQUser::isLogin()) return {OutsideLinkStep::Kind::AskLogin, {}};
    // Without stored member data an empty object stands in, so the phone reads as empty and the
    // step becomes AskPhone.
    const Json member = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    const std::string phone = columnSlotText(member, "usermobile");
    if (phone.empty()) return {OutsideLinkStep::Kind::AskPhone, {}};
    // Anything under four units counts as no address, and the signed partner link is opened
    // instead. Login and phone are required even when the tile has its own address.
    if (length(outlink) >= 4) return {OutsideLinkStep::Kind::Open, outlink};
    return {OutsideLinkStep::Kind::Open,
            partnerLink(columnSlotText(member, "userid"), columnSlotText(member, "Nolvet"), phone)};
}

std::string partnerPassword(const std::string& userid) { return TQ3DESEncrypt::md5(userid); }

std::string partnerLink(const std::string& userid, const std::string& nickname, const std::string& phone)
{
    const std::string password = partnerPassword(userid);
    const std::string salt = api::partnerSigningSalt();
    // The signature covers the raw values in this fixed order, with the salt at both ends. They
    // are percent-encoded only in the address below; encoding them first would change the result
    // for a nickname with a space.
    const std::string sign = TQ3DESEncrypt::md5(salt + api::partnerBusinessNumber() + api::partnerSecret() + userid +
                                                nickname + phone + password + salt);
    // The first parameter already begins with "&", so the configured address has to contain its
    // "?" part.
    return api::partnerAuthorizeAddress() + "&userid=" + percentEncode(userid) + "&username=" + percentEncode(nickname) +
           "&mobile=" + percentEncode(phone) + "&password=" + password + "&sign=" + sign;
}

}  // namespace nw::news::legacy
