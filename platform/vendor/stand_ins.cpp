#include "platform/vendor/stand_ins.hpp"

#include "platform/ui/kit_sheet.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/analytics.hpp"
#include "platform/vendor/map_kit.hpp"
#include "platform/vendor/push_service.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/short_video.hpp"
#include "platform/vendor/wechat.hpp"

namespace nw {

// Also turns the kits' sheets off, so the scripted answers hold.
void resetVendorStandIns()
{
    KitSheet::setEnabled(false);
    AlipayStandIn::reset();
    WeChatStandIn::reset();
    ShareStandIn::reset();
    PushStandIn::reset();
    AnalyticsStandIn::reset();
    ShortVideoStandIn::reset();
    VendorMapStandIn::reset();
}

}  // namespace nw
