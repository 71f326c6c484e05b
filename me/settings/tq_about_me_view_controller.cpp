/*
 * Shows the about page in two stages. initViews stacks empty views down the screen and sets type;
 * initData then sends the request, which reads type, so the views have to be built first. The
 * reply is fetched on a background queue and comes back on the main queue to setWeather, which
 * fills those same views.
 */
#include "me/settings/tq_about_me_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/categories/base64_and_descriptions.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kPicture = 60, kPictureTop = 74, kLineInset = 50, kLineHeight = 30;

std::shared_ptr<UILabel> centredLine(CGFloat y, CGFloat size)
{
    auto label = UIView::make<UILabel>(
        CGRectMake(kLineInset, y, UIScreen::mainScreen()->bounds().size.width - 2 * kLineInset, kLineHeight));
    label->font = UIFont::systemFontOfSize(size);
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// A text field of the record; "" when missing or not text.
std::string textField(const Json& record, const char* key)
{
    // The lookup gives a pointer that may be null, so it is tested before the type check.
    const Json* value = nw::objectForKey(record, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

nw::FixedBarViewController::Look TQAboutMeViewController::look() const
{
    Look l = BaseNavViewController::look();
    l.titleHex = "#000000";
    l.titleSize = 16;
    l.rightHidden = true;
    return l;
}

void TQAboutMeViewController::initViews()
{
    BaseNavViewController::initViews();
    labelTitle->setText("关于我们");
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    // getWeatherRequest sends this number as text, "1"; the member starts at 0, so it has to be
    // set before initData runs.
    type = 1;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    topImage = UIView::make<UIImageView>(CGRectMake((screen.width - kPicture) / 2, kPictureTop, kPicture, kPicture));
    view()->addSubview(topImage);
    titlelable = centredLine(CGRectGetMaxY(topImage->frame()), 18);
    view()->addSubview(titlelable);
    versionLab = centredLine(CGRectGetMaxY(titlelable->frame()), 14);
    view()->addSubview(versionLab);
    const CGFloat top = CGRectGetMaxY(versionLab->frame());
    // The text takes what is left: on a 667-point screen it starts at 194 and is 473 high,
    // scrolling inside itself.
    aboutTextView = UIView::make<UITextView>(CGRectMake(0, top, screen.width, screen.height - top));
    aboutTextView->editable = false;
    aboutTextView->setBackgroundColor(UIColor::clearColor());
    aboutTextView->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(aboutTextView);
}

void TQAboutMeViewController::initData()
{
    BaseNavViewController::initData();
    getWeatherRequest();
}

void TQAboutMeViewController::getWeatherRequest()
{
    // Weak, so a request still running does not keep a closed page alive.
    std::weak_ptr<TQAboutMeViewController> weak = sharedAs<TQAboutMeViewController>();
    const Json parameters = {{"aboutorguide", std::to_string(type)}};
    // The parameters are captured by value because this function has returned by the time the
    // block runs.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters] {
        Json reply = TQHTTPRequset::getMorvelAbout(parameters);
        // UIKit views may be touched on the main thread only, so the reply is handed over before
        // anything is shown.
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &TQAboutMeViewController::setWeather, reply));
    });
}

void TQAboutMeViewController::setWeather(const Json& reply)
{
    // Each step tests the type before the next one looks inside, so a malformed reply ends as a
    // null record instead of a bad access.
    const Json* data = reply.is_object() ? nw::objectForKey(reply, "data") : nullptr;
    const Json* record = data && data->is_array() && !data->empty() ? &(*data)[0] : nullptr;
    if (record && !record->is_object()) record = nullptr;
    if (record) {
        aboutTextView->setText(textField(*record, "aboutorguidetext"));
        const std::string picture = textField(*record, "aboutorguidetimage");
        // With no picture address the image view is left as it is and no load is started.
        if (!picture.empty()) nw::showWebPicture(topImage, picture, "");
    }
    versionLab->setText("当前版本：" + NSObject_EXT::ai_version());
    if (record) titlelable->setText(textField(*record, "aboutorguidetitle"));
}
