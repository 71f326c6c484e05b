#pragma once
// Registers the older merchant screens and rows by class name: SellerListViewController,
// SellerDetailViewController, GoodsListViewController, OnlineBookViewController,
// GoodCommentViewController, MapViewController, and the rows ChannelDetailCell and GoodsCell.

namespace nw::merchants {
void registerLegacyMerchantScreens();
}  // namespace nw::merchants
