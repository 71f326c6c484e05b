#pragma once
// "二维码", the code page of a prize in the older pages: the merchant, the prize, the server's QR
// picture ("QRCodeUrl", placeholder "bg_shop icon"), the validity and the consume code. Opened by
// the older prize page with its record; it makes no call of its own.
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"

class MyPrizeCodeViewController : public BaseViewController {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;

    Json dicContent = Json::object();
    std::shared_ptr<UILabel> labTitle, labDetails, labTime, labCoding;
    std::shared_ptr<UIImageView> imgCoding;
};
