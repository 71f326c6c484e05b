/*
 * Describes how a favourites record maps onto its typed fields, and derives two display values
 * from a filled record: the sale state mark and the web page address. Both helpers only read the
 * record they are given, so it has to be filled first.
 */
#include "mall/catalogue/cart/rq_mall_collection_model.hpp"

#include "mall/catalogue/web/mall_web_page.hpp"

const nw::ModelSchema& RQMallCollectionModel::modelSchema()
{
    // Built on the first call and shared by later ones. Each entry ties a key to a member, so a
    // new field needs both its declaration and an entry here.
    static const nw::ModelSchema schema("RQMallCollectionModel", nullptr,
                                        {
                                            nw::property("freedelivery", &RQMallCollectionModel::freedelivery),
                                            nw::property("goodsType", &RQMallCollectionModel::goodsType),
                                            nw::property("begintime", &RQMallCollectionModel::begintime),
                                            nw::property("imgurl", &RQMallCollectionModel::imgurl),
                                            nw::property("endtime", &RQMallCollectionModel::endtime),
                                            nw::property("marketPrice", &RQMallCollectionModel::marketPrice),
                                            nw::property("groupPrice", &RQMallCollectionModel::groupPrice),
                                            nw::property("goodsurl", &RQMallCollectionModel::goodsurl),
                                            nw::property("goodsid", &RQMallCollectionModel::goodsid),
                                            nw::property("statuinfo", &RQMallCollectionModel::statuinfo),
                                            nw::property("status", &RQMallCollectionModel::status),
                                            nw::property("goodsname", &RQMallCollectionModel::goodsname),
                                        });
    return schema;
}

namespace nw::mall {

std::string statusMark(const RQMallCollectionModel& goods)
{
    switch (goods.status) {
    case 2: return "未开始";
    case 3: return "已结束";
    case 4: return "已下架";
    // Status 0, the field's default, ends here too, so an unfilled record shows no mark.
    default: return {};
    }
}

std::string goodsPageAddress(const RQMallCollectionModel& goods)
{
    // A leading slash in the record does not double the one between host and path.
    const auto& path = goods.goodsurl;
    // One slash at most is dropped: "/a/b" is passed on as "a/b", while "a/b" and an empty path go
    // through unchanged.
    return mallWebAddress(path.starts_with('/') ? path.substr(1) : path);
}

}  // namespace nw::mall
