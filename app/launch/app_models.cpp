/*
 * Fills the registry of record classes that are made by name: the general response class directly,
 * the others through one function per library.
 */
#include "app/launch/app_models.hpp"

#include "api/models/qj_response.hpp"
#include "app-kit/ads/list_ads.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "news/article/article_records.hpp"
#include "news/home/news_records.hpp"
#include "community/reports/models/tip_records.hpp"
#include "search/models/qj_search_key.hpp"
#include "mall/orders/addresses/address_records.hpp"
#include "mall/orders/payment/pay_records.hpp"

namespace nw::app {

void registerModelClasses()
{
    // Registered singly because it belongs to no group below. A class left out of these calls
    // cannot be made by its name.
    registerModelClass<QJResponse>();
    nw::news::registerHomeRecords();
    nw::news::registerArticleRecords();
    nw::comments::registerCommentRecords();
    nw::reports::registerTipRecords();
    nw::search::registerSearchRecords();
    registerAdRecords();
    nw::payment::registerPayRecords();
    nw::addresses::registerAddressRecords();
}

}  // namespace nw::app
