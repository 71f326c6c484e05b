/*
 * Hands the configured origins to UIWebView's static script allow-list.
 */
#include "app/launch/own_hosts.hpp"

#include "api/config/api_config.hpp"
#include "platform/web/web_view.hpp"

namespace nw::app {

void allowScriptsOnOwnHosts() { UIWebView::setScriptOriginAllowList(nw::api::ownOrigins()); }

}  // namespace nw::app
