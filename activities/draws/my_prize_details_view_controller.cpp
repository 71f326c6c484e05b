/*
 * Shows one prize and resizes its description box to fit the text. initViews builds the page with
 * provisional frames, initData asks for the record by awardID, and initViewsForData fills the
 * labels and sets the final frames. The record stays in dicContent, which both the share button
 * and the code button need; until it arrives, sharing does nothing and the code button is not on
 * the page.
 */
#include "activities/draws/my_prize_details_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
namespace my_prize_details_view_controller_local {
// Used for both the label's font and the height measurement; if the two differed, the text would
// be cut off or leave a gap.
constexpr CGFloat kMdDescriptionSize = 14;
}  // namespace my_prize_details_view_controller_local
using namespace my_prize_details_view_controller_local;
}  // namespace

void MyPrizeDetailsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("我的奖品");
    btnRight->setHidden(false);
    btnRight->setTitle("分享", UIControlStateNormal);
    btnRight->setTitleColor(nw::draws::hexColor("#333333"), UIControlStateNormal);
}

void MyPrizeDetailsViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth();
    view()->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    auto top = UIView::make<UIView>(CGRectMake(0, 74, width, 95));
    top->setBackgroundColor(UIColor::whiteColor());
    labTitle = nw::draws::addLabel(*top, 17, "#333333", CGRectMake(10, 8, width - 20, 22));
    labTime = nw::draws::addLabel(*top, 13, "#909090", CGRectMake(10, 34, width - 20, 18));
    labCoding = nw::draws::addLabel(*top, 14, "#EE0C00", CGRectMake(10, 54, width - 20, 18));
    labAddress = nw::draws::addLabel(*top, 13, "#666666", CGRectMake(10, 74, width - 20, 18));
    view()->addSubview(top);

    // The height of 300 is provisional; initViewsForData replaces it once the text has been
    // measured.
    DesView = UIView::make<UIView>(CGRectMake(0, kDescriptionTop, width, 300));
    DesView->setBackgroundColor(UIColor::whiteColor());
    nw::draws::addLabel(*DesView, 15, "#333333", CGRectMake(10, 10, width - 20, 22))->setText("奖品说明");
    labDescription = nw::draws::addLabel(*DesView, kMdDescriptionSize, "#999999", CGRectMake(10, 41, width - 20, 100));
    // Zero lifts the line limit, so the description can wrap over as many lines as it needs.
    labDescription->numberOfLines = 0;
    view()->addSubview(DesView);

    // Built here but not yet added to a parent. initViewsForData puts it into DesView, so the
    // button appears only when there is a record to open.
    codingView = UIView::make<UIView>(CGRectMake(0, 151, width, 35));
    auto toCode = UIButton::buttonWithType(UIButtonTypeCustom);
    toCode->setFrame(CGRectMake((width - 200) / 2, 0, 200, 35));
    toCode->setTitle("查看二维码", UIControlStateNormal);
    toCode->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    toCode->setBackgroundImage(UIImage::imageNamed("btn_short"), UIControlStateNormal);
    std::weak_ptr<MyPrizeDetailsViewController> weak = sharedAs<MyPrizeDetailsViewController>();
    toCode->addTarget(nullptr, "btnClickedOnMyPrizeDetails:",
                      nw::weakCall(weak, &MyPrizeDetailsViewController::btnClickedOnMyPrizeDetails),
                      UIControlEventTouchUpInside);
    codingView->addSubview(toCode);
}

void MyPrizeDetailsViewController::initData()
{
    std::weak_ptr<MyPrizeDetailsViewController> weak = sharedAs<MyPrizeDetailsViewController>();
    nw::draws::askFirstRecord(*this, {{"awardid", awardID}}, "get.draw.awarddetail",
                              nw::weakForward(weak, &MyPrizeDetailsViewController::initViewsForData));
}

void MyPrizeDetailsViewController::initViewsForData(const Json* first)
{
    // Without a record the labels, frames and any earlier dicContent stay as they are.
    if (!first) return;
    dicContent = *first;
    const Json& record = *dicContent;
    auto text = [&](const char* key) { return nw::description(nw::objectForKey(record, key)); };
    labTitle->setText(text("goodsname"));
    labTime->setText("有效期到：" + text("validperiod"));
    labCoding->setText("消费码：" + text("winnernumber"));
    labAddress->setText("领取地址：" + text("getaddress"));
    labDescription->setText(text("goodsdesc"));
    const CGFloat width = nw::draws::screenWidth();
    // Measured at width - 20, the same width the label gets below, so that the line breaks agree.
    const CGFloat height = Unit::heightWithString(text("goodsdesc"), UIFont::systemFontOfSize(kMdDescriptionSize), width - 20);
    labDescription->setFrame(CGRectMake(10, 41, width - 20, height));
    // The button sits 10 below the text and ends flush with the box. For a text 60 high, the label
    // spans 41 to 101, the button 111 to 146, and the box is 60 + 86 = 146 high.
    codingView->setFrame(CGRectMake(0, height + 51, width, 35));
    DesView->addSubview(codingView);
    DesView->setFrame(CGRectMake(0, kDescriptionTop, width, height + 86));
}

void MyPrizeDetailsViewController::btnRightClicked()
{
    // The shared text needs the prize's name, so nothing is shared before the record has arrived.
    if (!dicContent) return;
    nw::draws::sharePrize(*this, nw::description(nw::objectForKey(*dicContent, "goodsname")));
}

void MyPrizeDetailsViewController::btnClickedOnMyPrizeDetails()
{
    // The whole record travels along, so the code page can fill itself without a request. The key
    // "dicContent" is the one its registered factory reads.
    if (dicContent) nw::draws::open(*this, {"MyPrizeCodeViewController", {{"dicContent", *dicContent}}});
}
