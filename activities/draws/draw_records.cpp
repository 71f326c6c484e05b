/*
 * Ties the JSON keys of the draw replies to the members of the model classes, and names the prize
 * levels. Each modelSchema builds its table on the first call, with the QJModel schema as parent,
 * and hands out the same object from then on. A table pairs a key with a pointer to member, so a
 * field has to be declared in its class and listed here to be part of the schema. The compiler
 * checks the member but not the spelling of the key.
 */
#include "activities/draws/draw_records.hpp"

#include <array>

// The answer to a shake. The other schemas below follow the same pattern.
const nw::ModelSchema& QJShakeResponse::modelSchema()
{
    // A function-local static is built once, even when threads race for the first call, and lives
    // until the program ends, so the returned reference may be kept. Asking for the parent schema
    // inside the initializer makes sure that it is built before this one.
    static const nw::ModelSchema schema("QJShakeResponse", &QJModel::modelSchema(),
                                        {
                                            nw::property("userid", &QJShakeResponse::userid),
                                            nw::property("state", &QJShakeResponse::state),
                                            nw::property("msg", &QJShakeResponse::msg),
                                            nw::property("recode", &QJShakeResponse::recode),
                                            nw::property("gift", &QJShakeResponse::gift),
                                            nw::property("awardname", &QJShakeResponse::awardname),
                                            nw::property("level", &QJShakeResponse::level),
                                        });
    return schema;
}

// A won prize, with its winner, its validity and its collection details. TQWinningCell reads
// "userphone", "winnernumber", "level", "winningtime" and "goodsname" straight from the JSON, so a
// change to one of these keys has to be made there as well.
const nw::ModelSchema& QJPrize::modelSchema()
{
    // Case varies from key to key, as in "goodsname" beside "merchantName" and "QRCodeUrl". Keep
    // each string as it is when tidying member names, since the string stands for the key and the
    // member can be renamed apart from it.
    static const nw::ModelSchema schema("QJPrize", &QJModel::modelSchema(),
                                        {
                                            nw::property("winnerid", &QJPrize::winnerid),
                                            nw::property("userid", &QJPrize::userid),
                                            nw::property("realname", &QJPrize::realname),
                                            nw::property("userphone", &QJPrize::userphone),
                                            nw::property("address", &QJPrize::address),
                                            nw::property("winnernumber", &QJPrize::winnernumber),
                                            nw::property("level", &QJPrize::level),
                                            nw::property("winningtime", &QJPrize::winningtime),
                                            nw::property("winissue", &QJPrize::winissue),
                                            nw::property("validperiod", &QJPrize::validperiod),
                                            nw::property("getaddress", &QJPrize::getaddress),
                                            nw::property("awardtime", &QJPrize::awardtime),
                                            nw::property("awardaddress", &QJPrize::awardaddress),
                                            nw::property("isexpire", &QJPrize::isexpire),
                                            nw::property("isouttime", &QJPrize::isouttime),
                                            nw::property("awardid", &QJPrize::awardid),
                                            nw::property("goodsname", &QJPrize::goodsname),
                                            nw::property("goodsdesc", &QJPrize::goodsdesc),
                                            nw::property("QRCodeUrl", &QJPrize::QRCodeUrl),
                                            nw::property("merchantName", &QJPrize::merchantName),
                                        });
    return schema;
}

// One prize on offer, with its quantity and grade. The id is written "awardId" here but "awardid"
// in QJPrize, and the name "awardName" here but "awardname" in QJShakeResponse, so entries should
// not be copied between the tables unchanged.
const nw::ModelSchema& QJPrizeInfo::modelSchema()
{
    static const nw::ModelSchema schema("QJPrizeInfo", &QJModel::modelSchema(),
                                        {
                                            nw::property("awardId", &QJPrizeInfo::awardId),
                                            nw::property("awardName", &QJPrizeInfo::awardName),
                                            nw::property("quantity", &QJPrizeInfo::quantity),
                                            nw::property("awardIntroduce", &QJPrizeInfo::awardIntroduce),
                                            nw::property("grade", &QJPrizeInfo::grade),
                                        });
    return schema;
}

// The full description of a draw. prizesLeft and drawTarget read "totalCount" and "useCount" from
// raw JSON, and drawTarget also reads "drawid" and "state", so these keys are spelled in two
// places that must agree.
const nw::ModelSchema& QJPrizeDetail::modelSchema()
{
    // Two entries need care. "AwardInfo" goes to a member with another name, AwardInfoRecords, so
    // key and member cannot be assumed equal. "sopTime" is the key as this table has it, and
    // respelling the string would make the schema name a different key.
    static const nw::ModelSchema schema("QJPrizeDetail", &QJModel::modelSchema(),
                                        {
                                            nw::property("drawid", &QJPrizeDetail::drawid),
                                            nw::property("drawname", &QJPrizeDetail::drawname),
                                            nw::property("isnoaward", &QJPrizeDetail::isnoaward),
                                            nw::property("introduce", &QJPrizeDetail::introduce),
                                            nw::property("probability", &QJPrizeDetail::probability),
                                            nw::property("startTime", &QJPrizeDetail::startTime),
                                            nw::property("sopTime", &QJPrizeDetail::sopTime),
                                            nw::property("nowtime", &QJPrizeDetail::nowtime),
                                            nw::property("state", &QJPrizeDetail::state),
                                            nw::property("DrawImgUrl", &QJPrizeDetail::DrawImgUrl),
                                            nw::property("MerchantID", &QJPrizeDetail::MerchantID),
                                            nw::property("totalCount", &QJPrizeDetail::totalCount),
                                            nw::property("useCount", &QJPrizeDetail::useCount),
                                            nw::property("AwardInfo", &QJPrizeDetail::AwardInfoRecords),
                                            nw::property("detailimages", &QJPrizeDetail::detailimages),
                                        });
    return schema;
}

// The shop of a prize, with address, opening hours and telephone. "Id" and "IsCheck" begin with a
// capital while the other keys do not.
const nw::ModelSchema& QJPrizeShopInfo::modelSchema()
{
    static const nw::ModelSchema schema("QJPrizeShopInfo", &QJModel::modelSchema(),
                                        {
                                            nw::property("Id", &QJPrizeShopInfo::Id),
                                            nw::property("name", &QJPrizeShopInfo::name),
                                            nw::property("indexImg", &QJPrizeShopInfo::indexImg),
                                            nw::property("IsCheck", &QJPrizeShopInfo::IsCheck),
                                            nw::property("bewrite", &QJPrizeShopInfo::bewrite),
                                            nw::property("address", &QJPrizeShopInfo::address),
                                            nw::property("worktime", &QJPrizeShopInfo::worktime),
                                            nw::property("tel", &QJPrizeShopInfo::tel),
                                        });
    return schema;
}

// One winner in a list. WinListCell::setRecord reads five of these keys directly from JSON:
// "Photo", "username", "winnertype", "winnernumber" and "winningtime". The model and the row
// therefore have to change together.
const nw::ModelSchema& QJPrizeLucklyUserItem::modelSchema()
{
    static const nw::ModelSchema schema("QJPrizeLucklyUserItem", &QJModel::modelSchema(),
                                        {
                                            nw::property("winnerid", &QJPrizeLucklyUserItem::winnerid),
                                            nw::property("winnernumber", &QJPrizeLucklyUserItem::winnernumber),
                                            nw::property("winnertype", &QJPrizeLucklyUserItem::winnertype),
                                            nw::property("winningtime", &QJPrizeLucklyUserItem::winningtime),
                                            nw::property("userid", &QJPrizeLucklyUserItem::userid),
                                            nw::property("username", &QJPrizeLucklyUserItem::username),
                                            nw::property("Photo", &QJPrizeLucklyUserItem::Photo),
                                        });
    return schema;
}

// A merchant's name together with its list of winners.
const nw::ModelSchema& QJPrizeLucklyUser::modelSchema()
{
    // The key "awardlist" fills awardlistRecords; as with "AwardInfo" above, the member's name
    // differs from the key.
    static const nw::ModelSchema schema("QJPrizeLucklyUser", &QJModel::modelSchema(),
                                        {
                                            nw::property("MerchantName", &QJPrizeLucklyUser::MerchantName),
                                            nw::property("awardlist", &QJPrizeLucklyUser::awardlistRecords),
                                        });
    return schema;
}

namespace nw::draws {

// Level 1 reads index 0 and gives "一等奖"; level 10 reads index 9 and gives "十等奖". Levels such as 0,
// 11 or -1 give the caller's own text, `other`.
std::string levelText(std::int64_t level, const std::string& other)
{
    static const std::array<const char*, 10> kLevels{"一等奖", "二等奖", "三等奖", "四等奖", "五等奖",
                                                     "六等奖", "七等奖", "八等奖", "九等奖", "十等奖"};
    // Has to come before the cast, which would turn a negative level into a huge index. The 10 is
    // also the array's size, so both must change together if levels are added.
    if (level < 1 || level > 10) return other;
    return kLevels[static_cast<std::size_t>(level - 1)];
}

}  // namespace nw::draws
