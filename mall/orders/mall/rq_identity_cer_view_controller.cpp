/*
 * Shows a form for the receiver's name and ID number, loads the instructions into a web view and
 * passes the completed order parameters on. initViews stacks the views downwards, each placed from
 * the frame of the one above, while the save button hangs from the bottom edge and the web view
 * fills the gap. initData fetches the text for that web view. The agreement mark switches the save
 * button on and off, and saving goes to placeOrder when it is set, otherwise to submitOrder.
 */
#include "mall/orders/mall/rq_identity_cer_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/html_text.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/mall/order_submission.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kIdentityTop = 74, kIdentityField = 44, kIdentitySide = 15, kIdentityMark = 22;
constexpr const char* kIntroduce = "为保证跨境商品顺利通关，请填写收货人的真实信息";
constexpr const char* kAgreement = "我已阅读并同意以下认证说明";
constexpr const char* kSaveTitle = "保存";

UIColor saveRed() { return UIColor::colorWithRed(0.933, 0.047, 0, 1); }

std::shared_ptr<UITextField> identityField(CGRect frame, const char* caption, const char* placeholder)
{
    // The caption is the field's own left view, 90 points wide and always shown, so typed text
    // starts to its right and the whole row is a single text field.
    auto row = UIView::make<UITextField>(frame);
    row->setPlaceholder(placeholder);
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 90, frame.size.height));
    label->setText(caption);
    label->font = UIFont::systemFontOfSize(15);
    label->textColor = UIColor::colorWithHexString("#333333");
    row->setLeftView(label);
    row->leftViewMode = UITextFieldViewModeAlways;
    return row;
}

}  // namespace

void RQIdentityCerViewController::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    labelTitle->setText(kTitle);
}

void RQIdentityCerViewController::initViews()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height, fieldWidth = W - 2 * kIdentitySide;
    const auto font = UIFont::systemFontOfSize(nw::orders::largeOr(16, 14));

    // Two fields of 44 and a line of 1 make the panel 89 high. From its top at 74 it ends at 163,
    // and the introduction starts 10 below, at 173.
    auto panel = UIView::make<UIView>(CGRectMake(0, kIdentityTop, W, 2 * kIdentityField + 1));
    panel->setBackgroundColor(UIColor::whiteColor());
    filedName = identityField(CGRectMake(kIdentitySide, 0, fieldWidth, kIdentityField), "真实姓名", "请输入收货人姓名");
    filedName->font = font;
    panel->addSubview(filedName);
    auto line = UIView::make<UIView>(CGRectMake(kIdentitySide, kIdentityField, fieldWidth, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    panel->addSubview(line);
    filedIdentity = identityField(CGRectMake(kIdentitySide, kIdentityField + 1, fieldWidth, kIdentityField), "身份证号",
                                  "请输入收货人身份证号码");
    filedIdentity->font = font;
    // A Chinese ID number can end in X, which a pad with digits alone could not type; this
    // keyboard can switch to letters.
    filedIdentity->keyboardType = UIKeyboardTypeNumbersAndPunctuation;
    panel->addSubview(filedIdentity);
    view()->addSubview(panel);

    CGFloat y = CGRectGetMaxY(panel->frame()) + 10;
    labIntroduce = UIView::make<UILabel>(CGRectMake(kIdentitySide, y, fieldWidth, 20));
    labIntroduce->setText(kIntroduce);
    labIntroduce->font = font;
    labIntroduce->textColor = UIColor::colorWithHexString("#666666");
    labIntroduce->numberOfLines = 0;
    // Must come after the text, font and line count are set, since the height follows from them,
    // and before the next y is read from this frame.
    UILabel_AutoSize::resizeLabelVertical(*labIntroduce);
    view()->addSubview(labIntroduce);

    y = CGRectGetMaxY(labIntroduce->frame()) + 10;
    // The handlers are kept by buttons that the screen owns, so a strong pointer in them would
    // keep the screen alive for good.
    std::weak_ptr<RQIdentityCerViewController> weak = sharedAs<RQIdentityCerViewController>();
    btnSelect = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSelect->setFrame(CGRectMake(kIdentitySide, y, fieldWidth, kIdentityMark));
    btnSelect->setImage(UIImage::imageNamed("choose_btn_01"), UIControlStateNormal);
    btnSelect->setImage(UIImage::imageNamed("choose_btn_01_after"), UIControlStateSelected);
    btnSelect->setTitle(kAgreement, UIControlStateNormal);
    btnSelect->setTitleColor(UIColor::colorWithHexString("#666666"), UIControlStateNormal);
    btnSelect->titleLabel()->font = UIFont::systemFontOfSize(13);
    btnSelect->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    btnSelect->addTarget(nullptr,
                         "btnClickedForSelect:", nw::weakCall(weak, &RQIdentityCerViewController::btnClickedForSelect),
                         UIControlEventTouchUpInside);
    // Set directly and not through btnClickedForSelect, which needs btnSave, and that is not made
    // yet. The save button below starts red and tappable, which matches a ticked mark.
    btnSelect->setSelected(true);
    view()->addSubview(btnSelect);

    // The button ends 20 above the bottom edge: on a screen 667 high its top is at 603, and the
    // web view stops 10 above it, at 593. A longer introduction therefore shrinks the web view and
    // leaves the button where it is.
    const CGFloat saveHeight = 44, saveTop = H - saveHeight - 20;
    y = CGRectGetMaxY(btnSelect->frame()) + 5;
    webIntroduce = UIView::make<UIWebView>(CGRectMake(0, y, W, saveTop - y - 10));
    webIntroduce->pageScriptsEnabled = false;
    // Keeps numbers and dates in the instructions from being turned into tappable links.
    webIntroduce->dataDetectorTypes = UIDataDetectorTypeNone;
    webIntroduce->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    webIntroduce->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(webIntroduce);

    btnSave = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSave->setFrame(CGRectMake(kIdentitySide, saveTop, fieldWidth, saveHeight));
    btnSave->setTitle(kSaveTitle, UIControlStateNormal);
    btnSave->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnSave->setBackgroundColor(saveRed());
    UIView_Corner::setCornerRadius(*btnSave, 4);
    btnSave->addTarget(nullptr, "btnClickedForSaveIdentity:",
                       nw::weakCall(weak, &RQIdentityCerViewController::btnClickedForSaveIdentity),
                       UIControlEventTouchUpInside);
    view()->addSubview(btnSave);
}

void RQIdentityCerViewController::initData()
{
    // Taken down at the end of the reply, whether or not instructions came. The reply writes to
    // webIntroduce, so initViews must have made that view by then.
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQIdentityCerViewController> weak = sharedAs<RQIdentityCerViewController>();
    WHTTPRequest::getParameters(
        {{"type", 4}}, "get.onlineshop.instructions",
        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (!error && TQTool::checkData(reply) && !reply["data"].empty()) {
                const Json* info = nw::objectForKey(reply["data"][0], "info");
                // A missing info, or one that is not text, gives an empty body; the page still
                // loads, with its grey background.
                const std::string body = info && info->is_string() ? info->get<std::string>() : "";
                // The same choice between 16 and 14 as in initViews, so the web text matches the
                // size of the labels around it.
                const std::string size = nw::orders::largeOr(16, 14) == 16 ? "16" : "14";
                // The style rule with * covers all elements of the text. The body tag comes last,
                // yet its margins and background still count: an HTML parser adds the attributes
                // of a late body tag to the body already open, except those it already has.
                self->webIntroduce->loadHTMLString(
                    "<style type=\"text/css\">*{font-size:" + size + "px;color:#999999 } </style>" +
                        nw::pictureTagsAsPlaceholder(body) +
                        "<body style=\"background-color: #F4F4F4;margin-right:15px;margin-left:15px;;\">",
                    std::nullopt);
            }
            TQTool::hideHud(self->view(), true);
        });
}

bool RQIdentityCerViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&,
                                                             UIWebViewNavigationType)
{
    // Loads the page starts itself, such as a followed link, are refused; the loadHTMLString call
    // in initData still goes through.
    return !webView.navigationStartedByPage();
}

void RQIdentityCerViewController::btnClickedForSelect()
{
    // The mark is flipped first and then read back, so the button follows the new state. Taps are
    // stopped through userInteractionEnabled, which does not change a button's look, so the grey
    // is set by hand.
    btnSelect->setSelected(!btnSelect->selected());
    const bool ticked = btnSelect->selected();
    btnSave->userInteractionEnabled = ticked;
    btnSave->setBackgroundColor(ticked ? saveRed() : UIColor::colorWithRed(0.8, 0.8, 0.8, 1));
}

void RQIdentityCerViewController::btnClickedForSaveIdentity()
{
    // Both texts have to be in orderDic before either way on: placeOrder is handed that
    // dictionary, and submissionOf copies it from the screen.
    orderDic["realname"] = filedName->text();
    orderDic["receiveidnumber"] = filedIdentity->text();
    // The opener's handler takes over completely, so this screen then sends nothing and its own
    // orderID stays as it was.
    if (placeOrder) return placeOrder(sharedAs<UIViewController>(), orderDic);
    // Sets neither replaces nor finished, so the order is created straight after the notice. The
    // id of an accepted reply ends up in this screen's orderID, and the goods leave the cart only
    // when shopCartIndex is not empty.
    nw::orders::submitOrder(sharedAs<UIViewController>(), kSavedNotice,
                            nw::orders::submissionOf(sharedAs<RQIdentityCerViewController>(), goods));
}
