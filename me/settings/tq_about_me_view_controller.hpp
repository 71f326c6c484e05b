#pragma once
// The older "关于我们" page: the paper's picture, title and text from "get.mnew.aboutorguide"
// {"aboutorguide": "1"} over a text that scrolls, with the version line "当前版本：3.1" (no space),
// which shows only once the reply is in. The synchronous call runs off the main thread and the
// page is filled on the main queue. A reply that is no dictionary, has no "data" array or no
// first record leaves the title, picture and text empty, and a field that is not text counts as
// missing; the version line shows in every case. Opened by class name.
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_view.hpp"

class TQAboutMeViewController : public BaseNavViewController {
public:
    static constexpr const char* kClassName = "TQAboutMeViewController";

    std::shared_ptr<UIImageView> topImage;
    std::shared_ptr<UILabel> titlelable, versionLab;
    std::shared_ptr<UITextView> aboutTextView;
    long type = 0;

    void init() override { hidesBottomBarWhenPushed = true; }
    void initViews() override;
    void initData() override;

    // Sends the request for the about record; the reply fills the page (setWeather).
    void getWeatherRequest();
    // Fills the page from the reply dictionary.
    void setWeather(const Json& reply);

protected:
    Look look() const override;
};
