#include "platform/vendor/stand_ins.hpp"

#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"

namespace nw {

void resetVendorStandIns()
{
    AlipayStandIn::reset();
    WeChatStandIn::reset();
}

}  // namespace nw
