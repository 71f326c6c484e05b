/*
 * Builds the page that exchanges a delivered gold good and sends the order once the member
 * confirms it. The address record is the shared state: loadAddress or the address list sets it,
 * the table draws it, and missingReceiver and receiver read it. submit only fills and shows the
 * pop-up; confirmAlert sends the exchange, and answered hands the reply on to the result.
 * initViews has to run before viewWillAppear and before an address reply arrives, because both use
 * the table without a check.
 */
#include "gold/mall/new_gold_mall_order_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/mall/gold_balance.hpp"
#include "gold/mall/gold_look.hpp"
#include "gold/mall/gold_mall_order_vc_view_controller.hpp"
#include "gold/mall/gold_details_view_controller.hpp"
#include "gold/mall/gold_mall_services.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"

namespace {

constexpr const char* kOrderTitle = "确认订单";
constexpr const char* kOrderHint = "请留下您的信息,方便客服与您联系";
constexpr const char* kNoAddress = "请选择收货地址";
// The notification is matched by this exact text, so its spelling has to stay the same as where it
// is posted.
constexpr const char* kPublished = "publishSucess";

std::shared_ptr<UILabel> alertLine(CGRect frame, CGFloat size)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    return label;
}

}  // namespace

namespace nw::gold {

// Joins the four parts without separators, so "浙江省", "杭州市", "西湖区" and "文一路1号" give
// "浙江省杭州市西湖区文一路1号". The pop-up shows this text and the order sends it as "receiveaddress".
std::string wholeAddress(const Json& address)
{
    return nw::gold::recordText(address, "province") + nw::gold::recordText(address, "city") +
           nw::gold::recordText(address, "county") + nw::gold::recordText(address, "address");
}

}  // namespace nw::gold

NewGoldMallOrderViewController::~NewGoldMallOrderViewController()
{
    // initData registers with this object's address as the observer, so the entry has to go before
    // that address becomes invalid.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void NewGoldMallOrderViewController::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    labelTitle->setText(kOrderTitle);
}

// Runs on each return from a pushed page too, so the address row is drawn afresh and a pop-up left
// open by confirmAlert is gone when the member comes back.
void NewGoldMallOrderViewController::viewWillAppear(bool animated)
{
    BaseMallViewController::viewWillAppear(animated);
    tableView->reloadData();
    goldAlertView->setHidden(true);
    goldAlert->setHidden(true);
}

void NewGoldMallOrderViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView = nw::gold::tableBelowBar(view(), UIColor::colorWithHexString("#F4F4F4"),
                                        sharedAs<UITableViewDataSource>(), sharedAs<UITableViewDelegate>());
    // The button sits in the table's footer and so scrolls with the address row instead of staying
    // fixed at the bottom.
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 80));
    subButton = UIButton::buttonWithType(UIButtonTypeCustom);
    subButton->setFrame(CGRectMake(10, 20, screen.width - 20, 40));
    subButton->setTitle(kOrderTitle, UIControlStateNormal);
    subButton->titleLabel()->font = UIFont::boldSystemFontOfSize(20);
    subButton->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    subButton->setBackgroundImage(UIImage::imageNamed("btn_after"), UIControlStateHighlighted);
    // The page owns the button and the button keeps its action, so a strong pointer in the action
    // would keep the page alive for good.
    std::weak_ptr<NewGoldMallOrderViewController> weak = sharedAs<NewGoldMallOrderViewController>();
    subButton->addTarget(nullptr, "submit", nw::weakCall(weak, &NewGoldMallOrderViewController::submit),
                         UIControlEventTouchUpInside);
    footer->addSubview(subButton);
    tableView->setTableFooterView(footer);
    // Comes after the table is in place, so that the pop-up's views are added later to the same
    // parent and lie above it.
    makeAlert();
}

// The dimming layer and the white box are siblings in the page's view, not parent and child.
// Hiding one doesn't hide the other, so submit, cancelAlert and viewWillAppear set both.
void NewGoldMallOrderViewController::makeAlert()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    goldAlertView = UIView::make<UIView>(CGRectMake(0, 0, screen.width, screen.height));
    goldAlertView->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    goldAlertView->setHidden(true);
    view()->addSubview(goldAlertView);
    // Centres the box: on a screen of 320 by 568 its origin is (30, 194).
    goldAlert = UIView::make<UIView>(CGRectMake((screen.width - 260) / 2, (screen.height - 180) / 2, 260, 180));
    goldAlert->setBackgroundColor(UIColor::whiteColor());
    goldAlert->setHidden(true);
    view()->addSubview(goldAlert);
    auto title = alertLine(CGRectMake(0, 10, 260, 20), 16);
    title->textAlignment = NSTextAlignmentCenter;
    title->setText("确认信息");
    goldAlert->addSubview(title);
    labAlertName = alertLine(CGRectMake(10, 40, 250, 20), 14);
    labAlertTel = alertLine(CGRectMake(10, 67, 250, 20), 14);
    labAlertAddress = alertLine(CGRectMake(10, 90, 250, 35), 14);
    // Zero lifts the limit on lines, so a long address wraps within its 35 points, which end at
    // 125, ten above the red line.
    labAlertAddress->numberOfLines = 0;
    for (const auto& line : {labAlertName, labAlertTel, labAlertAddress}) goldAlert->addSubview(line);
    const UIColor red = UIColor::redColor();
    auto across = UIView::make<UIView>(CGRectMake(0, 135, 260, 1));
    across->setBackgroundColor(red);
    goldAlert->addSubview(across);
    auto between = UIView::make<UIView>(CGRectMake(130, 136, 1, 44));
    between->setBackgroundColor(red);
    goldAlert->addSubview(between);
    std::weak_ptr<NewGoldMallOrderViewController> weak = sharedAs<NewGoldMallOrderViewController>();
    // Makes one of the two lower buttons. Each is 130 wide and starts at 136, so the pair fills
    // the box's 260 points and ends at its height of 180. The action is a member pointer called
    // through a weak pointer, for the same reason as in initViews.
    const auto button = [&](const char* text, CGFloat x, void (NewGoldMallOrderViewController::*action)()) {
        auto made = UIButton::buttonWithType(UIButtonTypeCustom);
        made->setFrame(CGRectMake(x, 136, 130, 44));
        made->setTitle(text, UIControlStateNormal);
        made->setTitleColor(red, UIControlStateNormal);
        made->addTarget(
            nullptr, text,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto me = weak.lock()) (me.get()->*action)();
            },
            UIControlEventTouchUpInside);
        goldAlert->addSubview(made);
    };
    button("取消", 0, &NewGoldMallOrderViewController::cancelAlert);
    button("确定", 130, &NewGoldMallOrderViewController::confirmAlert);
}

void NewGoldMallOrderViewController::initData()
{
    std::weak_ptr<NewGoldMallOrderViewController> weak = sharedAs<NewGoldMallOrderViewController>();
    // Registered before the first load, so that an address saved at any later time leads to a new
    // request.
    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakCall(weak, &NewGoldMallOrderViewController::loadAddress), kPublished);
    loadAddress();
}

// Asks for the first ten addresses but keeps only the first record. That record also takes the
// place of one picked from the list earlier.
void NewGoldMallOrderViewController::loadAddress()
{
    std::weak_ptr<NewGoldMallOrderViewController> weak = sharedAs<NewGoldMallOrderViewController>();
    TQHTTPRequest::post({{"userid", UserInfoToolHB::userLoginID()}, {"pageIndex", "1"}, {"pageSize", "10"}},
                        "get.useraddress.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            // The page may be gone when the reply comes, hence the lock. A failed
                            // or refused reply returns before the record is touched.
                            if (!me || error || !TQTool::checkData(reply)) return;
                            const Json& data = reply["data"];
                            // An empty list gives null, which the row height, the tap and the
                            // missing-address check all read as no address.
                            me->userAddressModel = data.empty() ? Json() : data[0];
                            me->tableView->reloadData();
                        });
}

std::shared_ptr<UITableViewCell> NewGoldMallOrderViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                       const NSIndexPath&)
{
    const auto& rows = nw::gold::mallRows();
    CGFloat height = 0;
    // The row comes from a function registered in mallRows, which may be unset; a plain empty cell
    // then stands in, as the table needs a cell. The height it reports is not used here, since
    // heightForRowAtIndexPath decides that.
    if (rows.addressRow) return rows.addressRow(table, userAddressModel, height);
    return UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
}

std::optional<CGFloat> NewGoldMallOrderViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Has to change together with the record: 90 points with an address, 50 for the row without
    // one. That is why each change of the record is followed by reloadData.
    return userAddressModel.is_object() ? 90 : 50;
}

std::shared_ptr<UIView> NewGoldMallOrderViewController::viewForHeaderInSection(UITableView&, long)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    auto hint = UIView::make<UILabel>(CGRectMake(10, 0, W - 10, 40));
    hint->font = UIFont::boldSystemFontOfSize(16);
    hint->textColor = UIColor::lightGrayColor();
    hint->setText(kOrderHint);
    header->addSubview(hint);
    // The line takes the last of the header's 40 points, from 39 to 40; heightForHeaderInSection
    // has to keep to the same 40.
    auto line = UIView::make<UIView>(CGRectMake(0, 39, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    header->addSubview(line);
    return header;
}

void NewGoldMallOrderViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto& rows = nw::gold::mallRows();
    std::shared_ptr<UIViewController> next;
    // With an address and a registered list the member picks another one; in the other cases the
    // editor opens if it is registered. A new address made there comes back through the
    // notification, not through a callback.
    if (userAddressModel.is_object() && rows.addressList) {
        std::weak_ptr<NewGoldMallOrderViewController> weak = sharedAs<NewGoldMallOrderViewController>();
        next = rows.addressList(userAddressModel, [weak](const Json& address) {
            auto me = weak.lock();
            if (!me) return;
            // Anything but an object is stored as null, so that the record is either a full
            // address or none.
            me->userAddressModel = address.is_object() ? address : Json();
            me->tableView->reloadData();
        });
    } else if (rows.addressEditor) {
        next = rows.addressEditor();
    }
    nw::app::pushJumpScreen(navigationController(), next);
}

// An empty text means that nothing is missing; otherwise the text is the message submit shows.
// Being virtual, it lets a derived page set its own condition together with receiver.
std::string NewGoldMallOrderViewController::missingReceiver() const
{
    return userAddressModel.is_object() ? std::string() : kNoAddress;
}

// submit shows this value and confirmAlert sends it, so the pop-up and the order are built in the
// same way from the current record.
nw::gold::GoldReceiver NewGoldMallOrderViewController::receiver() const
{
    return {nw::gold::recordText(userAddressModel, "receivename"),
            nw::gold::recordText(userAddressModel, "mobilephone"), nw::gold::wholeAddress(userAddressModel)};
}

// Sends nothing itself: it stops with a message when something is missing, and otherwise puts away
// the keyboard and fills the pop-up from the receiver.
void NewGoldMallOrderViewController::submit()
{
    if (const std::string missing = missingReceiver(); !missing.empty()) {
        TQTool::showAlert(missing);
        return;
    }
    goldAlertView->setHidden(false);
    goldAlert->setHidden(false);
    view()->endEditing(true);
    const auto who = receiver();
    labAlertName->setText("姓名：" + who.name);
    labAlertTel->setText("手机：" + who.phone);
    labAlertAddress->setText("地址：" + who.address);
}

void NewGoldMallOrderViewController::cancelAlert()
{
    goldAlertView->setHidden(true);
    goldAlert->setHidden(true);
}

void NewGoldMallOrderViewController::confirmAlert()
{
    // The flag keeps a second tap from creating a second order while the first is under way. The
    // address is checked again because a reply to loadAddress can clear it while the pop-up is
    // open.
    if (exchanging_ || !missingReceiver().empty()) return;
    exchanging_ = true;
    // Read anew rather than taken from the labels, whose texts carry the prefixes "姓名：", "手机：" and
    // "地址：".
    const auto who = receiver();
    const Json parameters = {
        {"userid", UserInfoToolHB::userLoginID()},
        {"merchantid", nw::gold::recordText(dataDic, "sid")},
        {"ordertype", "3"},
        {"receivename", who.name},
        {"usermobile", who.phone},
        {"receiveaddress", who.address},
        {"products", nw::gold::exchangeProducts(dataDic.contains("id") ? dataDic["id"] : Json(""))},
        {"deliverycode", "0"}};
    std::weak_ptr<NewGoldMallOrderViewController> weak = sharedAs<NewGoldMallOrderViewController>();
    nw::gold::sendExchange(parameters, view(), nw::weakForward(weak, &NewGoldMallOrderViewController::answered));
}

void NewGoldMallOrderViewController::answered(const Json& reply)
{
    // Cleared whatever the reply says, so that the member can try again after a refusal.
    exchanging_ = false;
    nw::gold::showExchangeReply(*this, reply, dataDic,
                                {{"ISFamilyDetail", ISFamilyDetail}, {"ISFamilyMainAcc", ISFamilyMainAcc}});
}

namespace nw::gold {

void fillGoldOrder(NewGoldMallOrderViewController& page, const Json& arguments)
{
    // A missing or malformed record leaves the empty object the page starts with, so the later
    // look-ups still work on an object.
    if (const Json* record = objectForKey(arguments, "dataDic"); record && record->is_object()) page.dataDic = *record;
    page.ISFamilyDetail = boolValue(objectForKey(arguments, "ISFamilyDetail"));
    page.ISFamilyMainAcc = boolValue(objectForKey(arguments, "ISFamilyMainAcc"));
    // Takes effect at the moment of the push, so it has to be set while the page is being
    // prepared.
    page.hidesBottomBarWhenPushed = true;
}

void registerGoldOrderScreens()
{
    ScreenRegistry::registerScreen(NewGoldMallOrderViewController::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<NewGoldMallOrderViewController>();
        fillGoldOrder(*page, arguments);
        return std::static_pointer_cast<UIViewController>(page);
    });
    // Registers the older order page along with this one, so one call covers both.
    registerOlderGoldOrderScreen();
}

}  // namespace nw::gold
