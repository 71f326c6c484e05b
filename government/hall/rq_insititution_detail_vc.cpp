/*
 * Shows one institution: a centred header filled from the record the page was opened with, above a
 * web view holding the introduction fetched by that record's id. The registry entry must set
 * recieveDic before initViews runs, because both the request and the header read it. The reply
 * ends up in dataDic, from which loadWebView builds the HTML. The header does not depend on the
 * call, so a failed one leaves it standing above an empty web view.
 */
#include "government/hall/rq_insititution_detail_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kProfileBar = 64, kProfileHeader = 150, kProfileIcon = 50;
constexpr const char* kProfilePictureRule = "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>";
constexpr const char* kProfileBody = "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">";

}  // namespace

void RQInsititutionDetailVC::initViews()
{
    dataDic = Json::object();
    // The request leaves before the views exist; the check on webView in loadWebView covers a
    // reply handled ahead of initMainUI.
    requestNetWork();
    initMainUI();
}

void RQInsititutionDetailVC::initMainUI()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    // The bar's own dark back arrow stays: the white "back2_new" of the black gallery bar would not
    // show on this white bar.
    if (btnRight) btnRight->setHidden(true);
    if (labelTitle) labelTitle->setText("");

    scrollView = UIView::make<UIScrollView>(CGRect{0, kProfileBar, width, height - kProfileBar});
    scrollView->setBackgroundColor(UIColor::whiteColor());
    scrollView->pagingEnabled = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    // Content as large as the bounds leaves the outer view nothing to scroll; a long introduction
    // scrolls inside the web view.
    scrollView->setContentSize(scrollView->bounds().size);
    view()->addSubview(scrollView);

    topView = UIView::make<UIView>(CGRect{0, 0, width, scaledV(kProfileHeader)});
    scrollView->addSubview(topView);

    imageBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    imageBtn->setFrame(CGRect{0, scaledV(20), scaledH(kProfileIcon), scaledH(kProfileIcon)});
    imageBtn->setCenter(CGPoint{width / 2, imageBtn->center().y});
    imageBtn->userInteractionEnabled = false;
    imageBtn->imageView()->contentMode = UIViewContentModeScaleAspectFill;
    imageBtn->imageEdgeInsets = UIEdgeInsets{2, 2, 2, 2};
    imageBtn->layer()->borderWidth = 1;
    imageBtn->layer()->borderColor = UIColor::colorWithWhite(0.957, 1);
    imageBtn->setClipsToBounds(true);
    nw::showWebPicture(imageBtn, UIControlStateNormal, textOf(recieveDic, "icon"), "list_default");
    topView->addSubview(imageBtn);

    titleLab = UIView::make<UILabel>(CGRect{0, CGRectGetMaxY(imageBtn->frame()) + scaledV(16), width, 20});
    titleLab->textAlignment = NSTextAlignmentCenter;
    titleLab->font = UIFont::systemFontOfSize(plusSize(17, 19));
    titleLab->textColor = UIColor::colorWithHexString("#333333");
    titleLab->setText(textOf(recieveDic, "name"));
    // The title gets its final height before subTitleLab is placed, since that frame starts 5
    // below the title's bottom edge.
    UILabel_AutoSize::resizeLabelVertical(*titleLab);
    titleLab->setCenter(CGPoint{width / 2, titleLab->center().y});
    topView->addSubview(titleLab);

    subTitleLab = UIView::make<UILabel>(CGRect{0, CGRectGetMaxY(titleLab->frame()) + 5, width, 16});
    subTitleLab->textAlignment = NSTextAlignmentCenter;
    subTitleLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    subTitleLab->textColor = UIColor::colorWithHexString("#999999");
    subTitleLab->setText("订阅量：" + textOf(recieveDic, "ordernum"));
    UILabel_AutoSize::resizeLabelVertical(*subTitleLab);
    topView->addSubview(subTitleLab);

    const CGFloat top = CGRectGetMaxY(topView->frame());
    // Takes the height left under the bar and header: with a 667 screen and a header ending at
    // 150, 667 - 64 - 150 = 453.
    webView = UIView::make<UIWebView>(CGRect{0, top, width, height - kProfileBar - top});
    // The note is written by others: its own scripts do not run.
    webView->pageScriptsEnabled = false;
    webView->dataDetectorTypes = UIDataDetectorTypeNone;
    scrollView->addSubview(webView);
}

void RQInsititutionDetailVC::requestNetWork()
{
    std::weak_ptr<RQInsititutionDetailVC> weak = sharedAs<RQInsititutionDetailVC>();
    HHTTPRequest::postParameters({{"id", textOf(recieveDic, "id")}, {"picwidth", 100}, {"picheight", 80}},
                                 "get.institutions.details",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     // Leaves dataDic as the empty object set in initViews, and
                                     // loads no page.
                                     if (!isGoodList(reply, error)) return failedToast(self->view());
                                     self->dataDic = recordAt(reply["data"], 0);
                                     self->loadWebView();
                                 });
}

std::string RQInsititutionDetailVC::pageFor(const std::string& note)
{
    // The body tag follows the note on purpose of effect, not position: an HTML parser that has
    // already opened a body adds the attributes of a later body tag to it, so the margins and
    // background still cover the whole note.
    return std::string(kProfilePictureRule) + TQHTML(note).htmlString() + kProfileBody;
}

void RQInsititutionDetailVC::loadWebView()
{
    if (!webView) return;
    webView->loadHTMLString(pageFor(textOf(dataDic, "note")), std::nullopt);
}

namespace nw::government {

void registerInstitutionProfile()
{
    registerPushedScreen<RQInsititutionDetailVC>(
        RQInsititutionDetailVC::kClassName, [](auto& page, const Json& arguments) {
            // A missing or non-object "recieveDic" is ignored and the page keeps its empty object,
            // so later lookups still run on an object.
            if (const Json* record = nw::objectForKey(arguments, "recieveDic"); record && record->is_object())
                page.recieveDic = *record;
        });
}

}  // namespace nw::government
