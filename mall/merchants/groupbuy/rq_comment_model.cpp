/*
 * Ties reply keys to model fields through schema tables, and holds the helpers that read loose
 * JSON values and picture lists for the group-buy pages. Each schema is a static built on first
 * use; the record types derived from RQModel chain to its schema. The helpers answer missing or
 * unsuitable values with empty results, so callers test for emptiness and not for null.
 */
#include "mall/merchants/groupbuy/rq_comment_model.hpp"

#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/core/values.hpp"

// clang-format off
const nw::ModelSchema& RQCommentModel::modelSchema()
{
    // Being local to the function, the table is built at the first call, when the parent schema
    // can be fetched too, without relying on the order in which files initialise their statics. A
    // new field needs an entry here as well as its declaration.
    static const nw::ModelSchema schema("RQCommentModel", &RQModel::modelSchema(), {
        nw::property("userid", &RQCommentModel::userid),
        nw::property("portrait", &RQCommentModel::portrait),
        nw::property("username", &RQCommentModel::username),
        nw::property("showname", &RQCommentModel::showname),
        nw::property("comment", &RQCommentModel::comment),
        nw::property("commenttime", &RQCommentModel::commenttime),
        nw::property("totalfen", &RQCommentModel::totalfen),
        nw::property("tastefen", &RQCommentModel::tastefen),
        nw::property("serverfen", &RQCommentModel::serverfen),
        nw::property("environmentfen", &RQCommentModel::environmentfen),
        nw::property("parkingfen", &RQCommentModel::parkingfen),
        nw::property("goodsname", &RQCommentModel::goodsname),
        nw::property("imglist", &RQCommentModel::imglist),
        nw::property("commentid", &RQCommentModel::commentid),
        nw::property("avg", &RQCommentModel::avg),
        nw::property("list", &RQCommentModel::list),
    });
    return schema;
}

const nw::ModelSchema& RQAvgModel::modelSchema()
{
    // No parent is passed because RQAvgModel derives from nw::Model directly and not from RQModel.
    static const nw::ModelSchema schema("RQAvgModel", nullptr, {
        nw::property("totalfen", &RQAvgModel::totalfen),
        nw::property("total", &RQAvgModel::total),
    });
    return schema;
}

const nw::ModelSchema& RQGroupBuyModel::modelSchema()
{
    static const nw::ModelSchema schema("RQGroupBuyModel", &RQModel::modelSchema(), {
        nw::property("goodsid", &RQGroupBuyModel::goodsid),
        nw::property("name", &RQGroupBuyModel::name),
        nw::property("img", &RQGroupBuyModel::img),
        nw::property("GroupPrice", &RQGroupBuyModel::GroupPrice),
        nw::property("MarketPrice", &RQGroupBuyModel::MarketPrice),
        nw::property("classid", &RQGroupBuyModel::classid),
    });
    return schema;
}

const nw::ModelSchema& RQShopDetailModel::modelSchema()
{
    static const nw::ModelSchema schema("RQShopDetailModel", &RQModel::modelSchema(), {
        nw::property("list", &RQShopDetailModel::list),
        nw::property("shopcount", &RQShopDetailModel::shopcount),
        nw::property("preferential", &RQShopDetailModel::preferential),
        nw::property("url", &RQShopDetailModel::url),
        nw::property("iscollection", &RQShopDetailModel::iscollection),
    });
    return schema;
}
// clang-format on

std::vector<std::shared_ptr<RQCommentModel>> RQCommentModel::jsonArray(const Json& array)
{
    return RQModel::jsonModel<RQCommentModel>(array);
}

// The flag has the same sense as the one RQCommentVC sends: "0" for an anonymous review, "1" for a
// named one.
std::string RQCommentModel::shownName() const { return nw::integerValue(showname) != 0 ? username : "匿名用户"; }

std::vector<std::string> RQCommentModel::images() const
{
    // The length is that of the whole joined text in bytes, tested before splitting: "a.jpg" (5)
    // gives no picture, "a.jpeg" (6) gives one.
    if (imglist.size() < 6) return {};
    return nw::groupbuy::splitPictures(imglist);
}

std::string RQShopDetailModel::shop(const char* key) const { return nw::groupbuy::scalarText(list, key); }

namespace nw::groupbuy {

std::string scalarText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    // Null and containers are turned away before the conversion, so their printed form can't end
    // up as an id or a label.
    if (!value || value->is_null() || value->is_object() || value->is_array()) return "";
    return nw::description(value);
}

std::vector<std::string> splitPictures(const std::string& joined)
{
    std::vector<std::string> pictures;
    std::size_t start = 0;
    while (start <= joined.size()) {
        // When no comma is left, find gives npos and min turns it into the text's end, which
        // yields the last piece. For "a,,b" the pieces end at 1, 2 and 4: "a" is kept, the empty
        // one skipped, "b" kept, and start becomes 5, past the size of 4, which ends the loop.
        const std::size_t comma = std::min(joined.find(',', start), joined.size());
        if (comma > start) pictures.push_back(joined.substr(start, comma - start));
        start = comma + 1;
    }
    return pictures;
}

}  // namespace nw::groupbuy
