#include "app/launch/own_hosts.hpp"

#include "api/config/api_config.hpp"
#include "platform/web/web_view.hpp"

namespace nw::app {

void allowScriptsOnOwnHosts() { UIWebView::setScriptHostAllowList(nw::api::ownHosts()); }

}  // namespace nw::app
