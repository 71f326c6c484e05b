/*
 * Decides what a member sees and opens on the way into the seller centre, and runs the information
 * screen behind it. A tap goes through the login test, then the merchant state, and for some
 * targets a server check before a screen is pushed by name. The information screen waits for its
 * own seller check, copies the kept seller record and the stored member record, and only then
 * builds its table. Its rows, titles and record keys come from one static table, so section and
 * row numbers used in the handlers depend on that table's order.
 */
#include "mall/merchants/seller/seller_centre.hpp"

#include <utility>

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "foundation/categories/image_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/application.hpp"
#include "mall/merchants/seller/certification.hpp"
#include "mall/merchants/seller/merchant_offers.hpp"
#include "mall/merchants/seller/recommendations.hpp"
#include "mall/merchants/seller/merchant_orders.hpp"
#include "mall/merchants/seller/reservations.hpp"
#include "mall/merchants/seller/seller_cells.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::seller {

namespace {

constexpr const char* kRed = "#E60006";
constexpr const char* kNoticeGrey = "#8C8C8C";
// Used both as the header height and as the limit in scrollViewDidScroll, which must stay equal.
constexpr CGFloat kSectionHeader = 10;

// Anything stored that is not an object, including nothing at all, comes back as an empty object,
// so callers can look up keys without testing first.
Json storedMemberRecord()
{
    Json record = NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberRecordKey);
    return record.is_object() ? record : Json::object();
}

std::int64_t merchantState(const Json& memberRecord)
{
    return nw::integerValue(nw::objectForKey(memberRecord, "appshopstate"));
}

// Does nothing without a navigation controller or when the registry yields no screen for the name.
void pushNamed(const std::shared_ptr<UINavigationController>& navigation, const std::string& name,
               const Json& arguments = Json::object())
{
    if (!navigation) return;
    if (auto screen = ScreenRegistry::make(name, arguments)) {
        // Set before the push, because the navigation controller looks at it while pushing.
        screen->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(screen, true);
    }
}

// Pushes the screen once the server answers the member as a seller.
void pushForSeller(const std::shared_ptr<UINavigationController>& navigation, const std::string& name)
{
    // The controller may be gone by the time the server answers. The lock then gives null and
    // pushNamed returns without doing anything. Here it is dereferenced at once, so callers must
    // pass one that is not null.
    std::weak_ptr<UINavigationController> weak = navigation;
    checkSeller(navigation->view(), [weak, name](std::optional<Json> record) {
        // No record covers a guest, a reply without a usable merchant, and a member who changed
        // during the call.
        if (!record) {
            TQTool::showAlert(kSellerCheckFailed);
            return;
        }
        pushNamed(weak.lock(), name);
    });
}

// The form's 10-point section header: two lines at its top and at y 9.
std::shared_ptr<UIView> sectionHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kSectionHeader));
    header->setBackgroundColor(UIColor::colorWithHexString(kSellerGround));
    // The second line is 1 point high at y 9, so it fills the last point of the 10-point header.
    for (CGFloat y : {0.0, 9.0}) {
        auto line = UIView::make<UIView>(CGRectMake(0, y, W, 1));
        line->setBackgroundColor(UIColor::colorWithHexString(kSellerLine));
        header->addSubview(line);
    }
    return header;
}

}  // namespace

// State −1 shares the default look here, although openSellerEntry sends it to a different screen
// from the other unlisted states.
SellerRowLook firstSellerRow(const Json& memberRecord)
{
    switch (merchantState(memberRecord)) {
    case 0: return {"我是商家", "shenhe.png"};
    case 1: return {"我是商家", "att_saler_pic.png"};
    case 2: return {"我是商家", "not-confirmed.png"};
    default: return {"成为商家", ""};
    }
}

// The first row is present for each signed-in member, whatever the state. With state 1 and "type"
// 1 the result is "我是商家", "订单管理", "验证消费"; with another type only the first remains.
std::vector<std::string> sellerSectionRows(const Json& memberRecord, bool signedIn)
{
    if (!signedIn) return {};
    std::vector<std::string> rows{firstSellerRow(memberRecord).text};
    if (nw::integerValue(nw::objectForKey(memberRecord, "type")) == 1) {
        rows.emplace_back("订单管理");
        rows.emplace_back("验证消费");
    }
    return rows;
}

// The login test comes before the row is looked at, so a guest reaches the login screen from any
// of them. Orders and verification leave in the first switch; only the first row goes on to the
// merchant state.
void openSellerEntry(const std::shared_ptr<UINavigationController>& navigation, SellerEntry row)
{
    if (!navigation) return;
    if (!NSUserDefaults::standardUserDefaults().boolForKey(nw::api::kIsLoginKey))
        return pushNamed(navigation, "LoginViewController");
    switch (row) {
    case SellerEntry::orders: return pushForSeller(navigation, "MerOrderListViewController");
    // Opened without asking the server, unlike the orders row.
    case SellerEntry::verify: return pushNamed(navigation, "VouchersViewController");
    case SellerEntry::first: break;
    }
    // Read from the store at the moment of the tap, not from the record the rows were drawn with,
    // so a state saved in between decides what opens.
    switch (merchantState(storedMemberRecord())) {
    case 1: return pushForSeller(navigation, "SellerInfoViewController");
    case 0: return pushNamed(navigation, "MerAuditViewController");
    case -1: return pushNamed(navigation, "BecomeSellerViewController");
    default: return pushNamed(navigation, "BeMerchantViewController");
    }
}

// Screens are pushed by these names, so a name changed here must change in the pushNamed and
// pushForSeller calls too. Run this before the first tap can ask for a screen.
void registerSellerScreens()
{
    registerPlainScreen<SellerInfoViewController>("SellerInfoViewController");
    registerPlainScreen<MerAuditViewController>("MerAuditViewController");
    registerPlainScreen<TuanViewController>("TuanViewController");
    registerOfferScreens();
    registerRecommendScreens();
    registerOrderScreens();
    registerReservationScreens();
    registerCertificationScreens();
    registerApplicationScreens();
}

}  // namespace nw::seller

// ---- SellerInfoViewController

namespace {

// One line of the information table: its title, and the key under which the seller record holds
// its value.
struct InfoRow {
    const char* title;
    const char* key;  // "" for the photo and the state rows
};

// The order is part of the logic. Row 0 of section 0 is drawn as the photo, section 1 as the
// certification state, and section 4 leads to the back-office screens. Moving a group means
// changing those index tests as well.
const std::vector<std::vector<InfoRow>>& infoRows()
{
    static const std::vector<std::vector<InfoRow>> rows{
        {{"封面", ""}, {"商户名称", "shopname"}, {"地址", "shopaddress"}},
        {{"认证状态", ""}},
        {{"营业时间", "worktime"}, {"电话", "shoptel"}, {"经营类别", "classname"}, {"经营商圈", "bscirlcename"}},
        {{"管理员姓名", "shopadminname"}, {"管理员电话", "shopadmintel"}},
        {{"优惠信息管理", ""}, {"商家推荐", ""}, {"订座管理", ""}},
    };
    return rows;
}

// Index of the last group in infoRows, counted from 0.
constexpr long kBackOfficeSection = 4;

}  // namespace

void SellerInfoViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    std::weak_ptr<SellerInfoViewController> weak = self<SellerInfoViewController>();
    bar = TQBarView::make(CGRectMake(0, 0, screen.width, 64), "商户信息");
    bar->myblock = nw::weakCall(weak, &SellerInfoViewController::back);
    view()->addSubview(bar);
    // The row counts come from dataArray and the cells from infoRows. Filling one from the other
    // keeps their indices in step, and it must be done before the table first asks for its counts.
    for (auto& titles : nw::seller::rowTitles(infoRows())) dataArray.push_back(std::move(titles));
    // The table does not exist until this continuation runs, so nothing can draw a row before both
    // records are in place.
    withSeller([weak] {
        auto me = weak.lock();
        if (!me) return;
        // Falls back to an empty object, which leaves the value labels blank instead of failing on
        // a lookup.
        me->infoDic = nw::seller::keptSellerRecord().value_or(Json::object());
        me->userInfoDic = NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberRecordKey);
        // The stored value may be null for lack of a record; the row code expects an object.
        if (!me->userInfoDic.is_object()) me->userInfoDic = Json::object();
        me->mainView();
    });
}

void SellerInfoViewController::mainView()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Starts below the 64-point bar and is shortened by the same amount, so it ends at the bottom
    // of the screen.
    myTableView = UITableView::withStyle(CGRectMake(0, 64, screen.width, screen.height - 64), UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 1));
    footer->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerLine));
    myTableView->setTableFooterView(footer);
    // shared_from_this() yields a pointer to a base type, so the cast finds the table interface
    // that this class also inherits. The result shares ownership with the screen.
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(myTableView);
    myTableView->reloadData();
}

long SellerInfoViewController::numberOfSectionsInTableView(UITableView&) { return static_cast<long>(dataArray.size()); }

long SellerInfoViewController::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(dataArray.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<UITableViewCell> SellerInfoViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    const InfoRow& row =
        infoRows()[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    if (indexPath.section == 0 && indexPath.row == 0) {
        // The photo row has its own reuse identifier because its cell class differs from that of
        // the other rows.
        auto cell = tableView.dequeueOrMakeCell<HeadViewCell>("cell2");
        cell->titleLab->setText(row.title);
        cell->refershUI(infoDic);
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<HeadCell>("cell1");
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // On screens taller than 480 points the width grows with the screen: 220 at 320 points wide,
    // about 258 at 375. Shorter screens keep 220.
    const CGFloat width = screen.height > 480 ? 220 * screen.width / 320 : 220;
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    cell->textField->setHidden(true);
    cell->titleLab->setText(row.title);
    cell->contentLab->setFrame(CGRectMake(75, 12, width, 20));
    cell->contentLab->textAlignment = NSTextAlignmentRight;
    // Font and colour are set again for each row, because a reused cell may still carry the bold
    // red look of the certification row.
    cell->contentLab->font = UIFont::systemFontOfSize(14);
    cell->contentLab->textColor = UIColor::blackColor();
    // Stays empty for rows without a key, which also clears what a reused cell showed before.
    std::string value;
    if (indexPath.section == 1) {
        // The state comes from the member record, not from the seller record that feeds the other
        // rows.
        value = nw::integerValue(nw::objectForKey(userInfoDic, "appshopstate")) == 1 ? "已认证" : "未认证";
        cell->contentLab->font = UIFont::boldSystemFontOfSize(16);
        cell->contentLab->textColor = UIColor::colorWithHexString(nw::seller::kRed);
    } else if (*row.key) {
        // A value the record lacks shows empty.
        const Json* stored = nw::objectForKey(infoDic, row.key);
        if (stored && !stored->is_null()) value = nw::description(stored);
    }
    cell->contentLab->setText(value);
    return cell;
}

std::optional<CGFloat> SellerInfoViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) return HeadViewCell::kHeight;
    return 44.0;
}

std::optional<CGFloat> SellerInfoViewController::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? 0.0 : nw::seller::kSectionHeader;
}

std::shared_ptr<UIView> SellerInfoViewController::viewForHeaderInSection(UITableView&, long section)
{
    // No view for the first section, matching its header height of 0.
    return section == 0 ? nullptr : nw::seller::sectionHeader();
}

void SellerInfoViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (indexPath.section == 1) {
        const bool certified = nw::integerValue(nw::objectForKey(userInfoDic, "appshopstate")) == 1;
        // Tells the certification screen whether the member is already certified, by the same test
        // that chose the row's text.
        nw::seller::pushNamed(navigation, "BeMerchantViewController", Json{{"isChecked", certified}});
        return;
    }
    // Rows in the other sections only show data, so a tap just clears the selection.
    if (indexPath.section != kBackOfficeSection) return;
    // Indexed by the tapped row, so names must follow the order and number of the last group in
    // infoRows. Row 2, "订座管理", opens the third name.
    static const char* const kBackOffice[] = {"OVPreferentialViewController", "OVRecommendViewController",
                                              "OVReservationsViewController"};
    nw::seller::pushNamed(navigation, kBackOffice[indexPath.row]);
}

// A plain table pins section headers to its top edge. Pulling the top inset up by the scrolled
// distance, at most one header height, lets them scroll away with the rows. At offset 6 the inset
// is −6, at 50 it is −10. A negative offset, as when pulling down, leaves the inset as it was.
void SellerInfoViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    const CGFloat y = scrollView.contentOffset().y;
    if (y >= 0 && y <= nw::seller::kSectionHeader)
        scrollView.setContentInset(UIEdgeInsetsMake(-y, 0, 0, 0));
    else if (y > nw::seller::kSectionHeader)
        scrollView.setContentInset(UIEdgeInsetsMake(-nw::seller::kSectionHeader, 0, 0, 0));
}

// ---- MerAuditViewController

void MerAuditViewController::initViews() { labelTitle->setText("商户注册"); }

// ---- TuanViewController

void TuanViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("团购管理", "back_btn_white", "back_btn_white_h");
    navBar->rightBtn->setHidden(false);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto sorry = Unit::createLable(CGRectMake(0, 64 + 20, W, 20), "抱歉您无权使用该功能", 16);
    sorry->textAlignment = NSTextAlignmentCenter;
    sorry->textColor = UIColor::colorWithHexString(nw::seller::kNoticeGrey);
    view()->addSubview(sorry);
    const std::string notice = "#温馨提示：团购管理功能由Tarnwick统一审核发布，暂不支持手机上传。有意向者可致电：" +
                               nw::api::serviceTelephone() + " 咨询";
    // Must use the font size of the label below. The text is measured 5 points narrower than the
    // label, and 10 points are added, which leaves room to spare: at a width of 320 it is measured
    // at 300 and drawn in 305.
    const CGFloat height = Unit::heightWithString(notice, UIFont::systemFontOfSize(14), W - 20) + 10;
    // The line above ends at 104, so the box starts at 124.
    auto box = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(sorry->frame()) + 20, W, height));
    box->setBackgroundColor(UIColor::whiteColor());
    auto label = Unit::createLable(CGRectMake(10, 0, W - 15, height), notice, 14);
    label->numberOfLines = 0;
    label->textColor = UIColor::colorWithHexString(nw::seller::kNoticeGrey);
    box->addSubview(label);
    view()->addSubview(box);
}
