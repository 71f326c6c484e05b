/*
 * Lays out a scrolling page from top to bottom, then asks the server for one record and writes its
 * title, picture and text into the views already on screen. viewDidLoad builds the views and
 * starts requestData last; the reply comes back through fill, which depends on those views
 * existing. Each field of the record is optional, and one that is missing or not text leaves its
 * view as it was.
 */
#include "me/settings/rq_about_news_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/categories/base64_and_descriptions.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kAboutIcon = 60, kAboutGap = 15, kAboutLine = 20, kAboutContentHeight = 700;

std::shared_ptr<UILabel> aboutLine(CGFloat y, const std::string& text)
{
    auto label = UIView::make<UILabel>(CGRectMake(0, y, nw::screenWidth(), kAboutLine));
    label->font = UIFont::systemFontOfSize(18);
    label->textAlignment = NSTextAlignmentCenter;
    label->setText(text);
    return label;
}

// A text field of the record; none when missing or not text.
std::optional<std::string> aboutText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

void RQAboutNewsVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("关于我们");
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myScrollerView = UIView::make<UIScrollView>(CGRectMake(0, 64, screen.width, screen.height - 64));
    myScrollerView->showsVerticalScrollIndicator = false;
    view()->addSubview(myScrollerView);

    // Each view starts 15 points below the one above: the icon ends at 74, the title runs from 89
    // to 109, the version line from 124 to 144, and the text starts at 159.
    iconView = UIView::make<UIImageView>(CGRectMake((screen.width - kAboutIcon) / 2, 14, kAboutIcon, kAboutIcon));
    myScrollerView->addSubview(iconView);
    titleLab = aboutLine(CGRectGetMaxY(iconView->frame()) + kAboutGap, "Tarnwick");
    myScrollerView->addSubview(titleLab);
    versonLab = aboutLine(CGRectGetMaxY(titleLab->frame()) + kAboutGap,
                          nw::format("当前版本：%s", nw::format(" %s", NSObject_EXT::ai_version().c_str()).c_str()));
    myScrollerView->addSubview(versonLab);
    const CGFloat top = CGRectGetMaxY(versonLab->frame()) + kAboutGap;
    contentView = UIView::make<UITextView>(CGRectMake(10, top, screen.width - 20, screen.height - 64 - top));
    contentView->setBackgroundColor(UIColor::clearColor());
    contentView->setFont(UIFont::systemFontOfSize(17));
    contentView->editable = false;
    contentView->showsVerticalScrollIndicator = false;
    // Lets drags over the text reach the scroll view underneath.
    contentView->userInteractionEnabled = false;
    myScrollerView->addSubview(contentView);
    requestData();
}

void RQAboutNewsVC::requestData()
{
    // Held weakly so that a pending request does not keep a closed page alive; a reply that comes
    // after that is dropped.
    std::weak_ptr<RQAboutNewsVC> weak = UIViewController::self<RQAboutNewsVC>();
    HHTTPRequest::postParameters({{"aboutorguide", "1"}}, "get.mnew.aboutorguide",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto page = weak.lock();
                                     if (page && !error) page->fill(reply);
                                 });
}

void RQAboutNewsVC::fill(const Json& reply)
{
    // Tested left to right, so the first record is looked at only once the list is known to hold
    // one.
    if (!TQTool::checkData(reply) || reply["data"].empty() || !reply["data"][0].is_object()) return;
    const Json& record = reply["data"][0];
    if (auto title = aboutText(record, "aboutorguidetitle")) titleLab->setText(*title);
    if (auto picture = aboutText(record, "aboutorguidetimage")) nw::showWebPicture(iconView, *picture, "");
    if (auto text = aboutText(record, "aboutorguidetext")) contentView->setText(*text);
    // Width 0 rules out sideways scrolling. On a screen 667 points high the scroll view shows 603,
    // so 700 leaves 97 to scroll.
    myScrollerView->setContentSize(CGSizeMake(0, kAboutContentHeight));
}
