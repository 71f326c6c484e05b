/*
 * Turns family account replies into models and holds the rules that map their states, phones and
 * member counts to texts, pages and layouts. FamilyModel tidies its raw JSON while loading, so
 * that entries() can build one Relationlist per member without checking each one. The functions in
 * nw::gold keep no state: each result follows from the arguments alone, and screens can call them
 * in any order. replyState and replyMessage look only at the first record of a reply's data.
 */
#include "gold/family/family_records.hpp"

#include <algorithm>

#include "foundation/models/model_of_record.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

const nw::ModelSchema& Selfinfo::modelSchema()
{
    static const nw::ModelSchema schema("Selfinfo", &QJModel::modelSchema(),
                                        {
                                            nw::property("userid", &Selfinfo::userid),
                                            nw::property("portrait", &Selfinfo::portrait),
                                            nw::property("homeid", &Selfinfo::homeid),
                                            nw::property("isowner", &Selfinfo::isowner),
                                            nw::property("usermobile", &Selfinfo::usermobile),
                                            nw::property("relationrole", &Selfinfo::relationrole),
                                            nw::property("username", &Selfinfo::username),
                                            nw::property("relationid", &Selfinfo::relationid),
                                            nw::property("rolename", &Selfinfo::rolename),
                                            nw::property("homescore", &Selfinfo::homescore),
                                            nw::property("state", &Selfinfo::state),
                                        });
    return schema;
}

std::shared_ptr<Selfinfo> Selfinfo::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::modelOfRecord<Selfinfo>(dictionary);
}

const nw::ModelSchema& Relationlist::modelSchema()
{
    // Adds no properties of its own: a list entry is read with the same keys as Selfinfo, through
    // the parent schema.
    static const nw::ModelSchema schema("Relationlist", &Selfinfo::modelSchema(), {});
    return schema;
}

std::shared_ptr<Relationlist> Relationlist::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::modelOfRecord<Relationlist>(dictionary);
}

const nw::ModelSchema& FamilyModel::modelSchema()
{
    static const nw::ModelSchema schema("FamilyModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("selfinfo", &FamilyModel::selfinfo),
                                            nw::property("state", &FamilyModel::state),
                                            nw::property("msg", &FamilyModel::msg),
                                            nw::property("relationlist", &FamilyModel::relationlist),
                                        });
    return schema;
}

// The base call must come first, since it fills the members from the schema; the steps after it
// bring them into a fixed shape. Afterwards selfinfo is an object or null, and relationlist is an
// array holding only objects. For example, a relationlist of {a} becomes [{a}], [{a}, "x", {b}]
// becomes [{a}, {b}], and a string or null becomes [].
void FamilyModel::initWithDictionary(const Json& dictionary)
{
    QJModel::initWithDictionary(dictionary);
    if (!selfinfo.is_object()) selfinfo = nullptr;
    // One dictionary stands for a one-entry list; members that are not dictionaries are left out.
    Json entries = Json::array();
    if (relationlist.is_object()) entries.push_back(relationlist);
    else if (relationlist.is_array())
        for (const Json& entry : relationlist)
            if (entry.is_object()) entries.push_back(entry);
    relationlist = std::move(entries);
}

std::shared_ptr<FamilyModel> FamilyModel::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::modelOfRecord<FamilyModel>(dictionary);
}

// The models are built from the JSON again on each call, in list order; a relationlist that is not
// an array gives an empty result.
std::vector<std::shared_ptr<Relationlist>> FamilyModel::entries() const
{
    std::vector<std::shared_ptr<Relationlist>> list;
    if (relationlist.is_array())
        for (const Json& entry : relationlist) list.push_back(Relationlist::modelObjectWithDictionary(entry));
    return list;
}

namespace nw::gold {

void registerFamilyModels()
{
    nw::registerModelClass<Selfinfo>();
    nw::registerModelClass<Relationlist>();
    nw::registerModelClass<FamilyModel>();
}

// Keeps the first three characters and whatever follows the seventh, with four stars between:
// "12345678901" becomes "123****8901". With four to six characters there is no tail, so "12345"
// becomes "123****"; three or fewer come back unmasked.
std::string maskedPhone(const std::string& phone)
{
    const std::size_t length = nw::length(phone);
    if (length <= 3) return phone;
    const std::string head = nw::substringToIndex(phone, 3);
    if (length < 7) return head + "****";
    return head + "****" + nw::substringFromIndex(phone, 7);
}

// Unlisted states, among them 0, 3 and 4, fall to the default and read as declined.
std::string rowStateText(long state)
{
    switch (state) {
    case 1: return "";
    case 2: return "等待对方确认";
    case 5: return "对方已退出";
    default: return "对方已拒绝";
    }
}

// Differs from rowStateText: state 3 gives no value at all, which a caller can tell apart from the
// empty text, and unlisted states give empty text instead of the declined one.
std::optional<std::string> detailStateText(long state)
{
    switch (state) {
    case 2: return "等待对方确认";
    case 4: return "对方已拒绝";
    case 5: return "对方已退出";
    case 3: return std::nullopt;
    default: return "";
    }
}

// Has three outcomes: no value when the reply fails checkData, 0 when it passes but has no usable
// first record, and otherwise that record's state as a number. Callers must test for the missing
// value before using the number.
std::optional<long> replyState(const Json& reply)
{
    if (!TQTool::checkData(reply)) return std::nullopt;
    const Json& data = reply["data"];
    if (data.empty() || !data[0].is_object()) return 0;
    return static_cast<long>(nw::integerValue(nw::objectForKey(data[0], "state")));
}

// A failed reply and one without a usable first record both give an empty string, so a caller can
// fall back to its own text.
std::string replyMessage(const Json& reply)
{
    if (!TQTool::checkData(reply) || reply["data"].empty() || !reply["data"][0].is_object()) return "";
    return nw::description(nw::objectForKey(reply["data"][0], "msg"));
}

// State 0, which replyState also returns for an empty reply, leads to the no-invitation page;
// unlisted states such as 5 lead to no page.
CheckPage checkPage(long state)
{
    switch (state) {
    case 0:
    case 1:
    case 4:
    case -2: return CheckPage::NoInvitation;
    case 2: return CheckPage::Invitation;
    case 3: return CheckPage::Dissolved;
    case 6: return CheckPage::Removed;
    default: return CheckPage::None;
    }
}

std::string mailImage(long state) { return state == 0 ? "news_dian" : "news"; }

// True only if the tapped entry is joined (state 1) and no other entry is. With states 1, 2, 5,
// tapping index 0 gives true and index 1 false; with states 1, 1 either tap gives false.
bool dissolvesAccount(const Json& entries, std::size_t tapped)
{
    // The index must be checked before joined reads entries[tapped].
    if (!entries.is_array() || tapped >= entries.size()) return false;
    const auto joined = [&](std::size_t i) {
        return entries[i].is_object() && nw::integerValue(nw::objectForKey(entries[i], "state")) == 1;
    };
    if (!joined(tapped)) return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != tapped && joined(i)) return false;
    return true;
}

// Places buttons four to a row. On a 320 by 568 screen the scale is 1, so index 5 lands in row 1,
// column 1: x is 16 + 76 = 92, y is barBottom + 75, and the size is 60 by 30. Horizontal sizes
// scale with the width and the button height with the screen height, while the offsets 20 and 55
// stay fixed. Screens up to 480 high are not scaled.
RoleGrid roleButtonFrame(std::size_t index, double barBottom, double screenWidth, double screenHeight)
{
    const bool scaled = screenHeight > 480;
    const auto s = [&](double x) { return scaled ? screenWidth / 320 * x : x; };
    const auto t = [&](double x) { return scaled ? screenHeight / 568 * x : x; };
    // The division is done on integers before the cast, which drops the remainder; dividing
    // doubles would give fractional rows.
    const double row = static_cast<double>(index / 4), column = static_cast<double>(index % 4);
    return {s(16) + column * s(76), barBottom + 20 + row * 55, s(60), t(30)};
}

// Rounds up to whole rows of four: 0 roles need 0 rows, 4 need 1 and 5 need 2.
std::size_t roleRowCount(std::size_t roles) { return (roles + 3) / 4; }

RoleRows roleRows(long n)
{
    RoleRows rows;
    // Clamped at zero, so a list of five entries gives 0 free places, not -2; an empty list gives
    // 3.
    rows.freePlaces = std::max(0L, 3 - n);
    if (n == 2) {
        rows.secondRow = false;
        rows.substitute2 = true;
        rows.thirdIsMore = true;
        rows.freePlacesLabel = false;
    } else if (n >= 3) {
        // From three entries on both role rows go and the first substitute takes their place;
        // below two, the RoleRows defaults stand apart from the count.
        rows.firstRow = rows.secondRow = false;
        rows.substitute1 = true;
        rows.freePlacesLabel = false;
    }
    return rows;
}

std::string bareRoleName(const std::string& title)
{
    const std::string prefix = " + ";
    // Searching backwards from position 0 can match only at the very start, so " + 爸爸" becomes
    // "爸爸" while a title without the prefix, or with it further in, is returned unchanged.
    return title.rfind(prefix, 0) == 0 ? title.substr(prefix.size()) : title;
}

}  // namespace nw::gold
