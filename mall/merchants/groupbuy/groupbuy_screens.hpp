#pragma once
// Registers the newer group-buy screens by class name, with the arguments their openers set:
//   RQGoodsDetailVC     "goodsId", "shopId"
//   RQShopDetailVC      "goodsId" (the merchant id), "shopLogo"
//   RQShopAddressVC     "isAllShop" and "shopId", or "dataArray" (the goods' branch dictionaries)
//   RQcommetListVC      "commentArray" (review dictionaries), "isShop", "commentId", "avg"
//   RQRecomentListVC    "goodsListId", "titleName", "recomment"
//   RQCommentVC         "model" (the group-buy order record)
//   ShopViewController  nothing
// Ids may come as texts or numbers.

namespace nw::groupbuy {
void registerMerchantGroupBuyScreens();
}  // namespace nw::groupbuy
