#include <gtest/gtest.h>

#include "mall/orders/mall/order_records.hpp"
#include "platform/core/keyed_archive.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Guards the goods entry as openers hand it over: numbers and texts alike, null as absent, extra
// keys ignored, anything but a dictionary empty; and it survives archiving.
TEST(OrderRecordsTest, AGoodsEntryTakesWhatTheOpenerGives)
{
    const auto asText = RQSureGoodsBaseClass::modelObjectWithDictionary(
        {{"goodsid", "103"}, {"quantity", "2"}, {"totalprice", "59.80"}, {"attrname", nullptr}, {"isSelect", "1"}});
    const auto asNumber = RQSureGoodsBaseClass::modelObjectWithDictionary(
        {{"goodsid", 103}, {"quantity", 2}, {"totalprice", 59.8}, {"groupprice", 50}});
    EXPECT_EQ(asText.quantityValue(), 2);
    EXPECT_EQ(asNumber.quantityValue(), 2);
    EXPECT_EQ(asText.totalCents(), 5980);
    EXPECT_EQ(asNumber.totalCents(), 5980);
    EXPECT_EQ(asText.dictionaryRepresentation(),
              (Json{{"goodsid", "103"}, {"quantity", "2"}, {"totalprice", "59.80"}}));
    EXPECT_EQ(asNumber.dictionaryRepresentation(), (Json{{"goodsid", 103}, {"quantity", 2}, {"totalprice", 59.8}}));
    EXPECT_EQ(RQSureGoodsBaseClass::modelObjectWithDictionary(Json::array({1, 2})).dictionaryRepresentation(),
              Json::object());

    orders::registerOrderRecords();
    auto stored = std::make_shared<RQSureGoodsBaseClass>(asText);
    auto back = NSKeyedUnarchiver::unarchiveObjectOfClass<RQSureGoodsBaseClass>(
        NSKeyedArchiver::archivedDataWithRootObject(stored));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dictionaryRepresentation(), asText.dictionaryRepresentation());
}

// Guards the goods argument: an array, its JSON text, and anything else (a text nested past the
// reader's depth limit too) as no goods.
TEST(OrderRecordsTest, GoodsComeAsAnArrayOrItsText)
{
    const Json one = Json::array({{{"goodsid", "1"}}});
    EXPECT_EQ(orders::goodsOfArgument(one).size(), 1u);
    EXPECT_EQ(orders::goodsOfArgument(Json(one.dump())).size(), 1u);
    const Json deep = R"([{"goodsid": "1", "x": )" + std::string(40000, '[') + std::string(40000, ']') + "}]";
    for (const Json& bad :
         {Json("[{bad"), Json(5), Json(nullptr), Json("{\"goodsid\": 1}"), Json::array({1, "x"}), deep})
        EXPECT_TRUE(orders::goodsOfArgument(bad).empty()) << bad.dump();
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
