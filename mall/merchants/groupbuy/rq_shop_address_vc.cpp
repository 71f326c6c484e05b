/*
 * Lists shops from one of two sources, chosen by isAllShop: a request for the brand in shopId, or
 * the records the opener left in dataArray. Both fill branches, which the table callbacks read,
 * and both set the head through showHead. A tap on a row's phone button goes from the cell through
 * its weak delegate to the screen, which stores the number, shows the dial sheet and calls once
 * the sheet answers. The opener must set isAllShop and the matching source before the view loads.
 */
#include "mall/merchants/groupbuy/rq_shop_address_vc.hpp"

#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"
#include "mall/catalogue/home/mall_tables.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/core/values.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/application.hpp"
#include "ui-kit/lists/list_load_state.hpp"

using namespace nw::groupbuy;

namespace {
constexpr CGFloat kBranchHead = 40;
constexpr CGFloat kBranchPhone = 44;
constexpr CGFloat kBranchInset = 15;
}  // namespace

// ---- RQTShopAddressCell

std::shared_ptr<RQTShopAddressCell> RQTShopAddressCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQTShopAddressCell>(kIdentifier);
}

void RQTShopAddressCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat w = screenW();
    // The texts stop 10 points short of the phone button: on a screen 375 wide this gives 375 - 30
    // - 44 - 10 = 291. The width stays the same when the button is hidden.
    const CGFloat textWidth = w - 2 * kBranchInset - kBranchPhone - 10;
    nameLab = makeLabel(font(18, 17, 16), kText);
    nameLab->setFrame(CGRectMake(kBranchInset, 12, textWidth, 24));
    contentView()->addSubview(nameLab);
    addressLab = makeLabel(font(16, 15, 14), kGrey);
    addressLab->numberOfLines = 2;
    addressLab->setFrame(CGRectMake(kBranchInset, 38, textWidth, 30));
    contentView()->addSubview(addressLab);
    phoneBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // Centred in the fixed row height: (75 - 44) / 2 puts the top at 15.5. A change to kRowHeight
    // moves the button but not the labels, whose positions are fixed.
    phoneBtn->setFrame(CGRectMake(w - kBranchInset - kBranchPhone, (RQShopAddressVC::kRowHeight - kBranchPhone) / 2,
                                  kBranchPhone, kBranchPhone));
    phoneBtn->setImage(UIImage::imageNamed("icon_phone"), UIControlStateNormal);
    nw::mall::onTouchUp(phoneBtn, sharedAs<RQTShopAddressCell>(),
                        "callPhone:", [](RQTShopAddressCell& self, auto) { self.callPhone(); });
    contentView()->addSubview(phoneBtn);
}

void RQTShopAddressCell::refershData(const RQAddressModel& branch, bool isAllShop)
{
    // The two sources carry the shop's name in different fields, so the flag must match the source
    // the record came from.
    nameLab->setText(isAllShop ? branch.name : branch.sname);
    addressLab->setText(branch.address);
    tel = branch.tel;
    // Set on every refresh, not only when the number is bad, because a reused cell still has the
    // state of the row it showed before.
    phoneBtn->setHidden(!nw::mall::isDiallable(tel));
}

void RQTShopAddressCell::callPhone()
{
    if (auto listener = delegate.lock()) listener->shopAddressCellClickPhone(tel);
}

// ---- RQShopAddressVC

std::shared_ptr<RQGoodsHeadView> RQShopAddressVC::headView()
{
    if (!headView_) headView_ = RQGoodsHeadView::make(CGRectMake(0, 0, screenW(), kBranchHead), 0);
    return headView_;
}

std::shared_ptr<UITableView> RQShopAddressVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = nw::mall::tableBelowBar(*this);
        // An empty footer stops a plain table from drawing separator lines for blank rows below
        // the last shop.
        myTableView_->setTableFooterView(UIView::make(CGRectZero));
    }
    return myTableView_;
}

void RQShopAddressVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("店铺");
    branches.clear();
    auto table = myTableView();
    view()->insertSubview(table, 0);
    if (isAllShop) {
        if (shopId.empty()) {
            // No shop to ask for.
            std::shared_ptr<RQNoDataView> empty;
            nw::showListEmptyView(empty, view(), table->frame(), {60, "暂无数据", nullptr});
            return;
        }
        getAddressList();
        return;
    }
    // Anything but an array is treated as no shops, and entries that are not objects are skipped.
    // The head counts the kept records, so two objects and one stray string read "2店通用".
    if (dataArray.is_array())
        for (const auto& entry : dataArray)
            if (entry.is_object()) branches.push_back(nw::modelOfDictionary<RQAddressModel>(entry));
    if (!branches.empty()) showHead(nw::format("%ld店通用", static_cast<long>(branches.size())));
    table->reloadData();
}

void RQShopAddressVC::showHead(const std::string& title)
{
    headView()->setAddressString(title);
    myTableView()->setTableHeaderView(headView());
}

void RQShopAddressVC::getAddressList()
{
    std::weak_ptr<RQShopAddressVC> weak = sharedAs<RQShopAddressVC>();
    RQModel::postCacheParames<RQAddressModel>(
        {{"shopid", shopId}}, "get.square.shopbrandname",
        [weak](std::vector<std::shared_ptr<RQAddressModel>> records, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            // The reply may arrive after the screen is gone, or fail; in both cases nothing is
            // touched. A good reply replaces the whole list, and an empty one sets no head.
            if (!self || error) return;
            self->branches = std::move(records);
            if (!self->branches.empty())
                self->showHead(nw::format("共%ld家分店", static_cast<long>(self->branches.size())));
            self->myTableView()->reloadData();
        });
}

std::shared_ptr<UITableViewCell> RQShopAddressVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto cell = RQTShopAddressCell::cellWithTableView(tableView);
    cell->delegate = sharedAs<RQTShopAddressCellDelegate>();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < branches.size() && branches[row]) cell->refershData(*branches[row], isAllShop);
    return cell;
}

void RQShopAddressVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= branches.size() || !branches[row]) return;
    nw::mall::pushScreen(
        *this, nw::mall::registeredScreen("MapViewController", {{"lat", nw::doubleValue(branches[row]->lat)},
                                                                {"lng", nw::doubleValue(branches[row]->lon)}}));
}

void RQShopAddressVC::shopAddressCellClickPhone(const std::string& tel)
{
    if (!nw::mall::isDiallable(tel)) return;
    // Kept before the sheet opens because didClickedItem uses only the index of the chosen entry
    // and needs this field to know which shop was meant.
    phoneNumber = tel;
    showDialSheet(tel, sharedAs<QJActionSheetDelegate>());
}

void RQShopAddressVC::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>&)
{
    if (index == 1) callWithNumber(phoneNumber, true);
}

bool RQShopAddressVC::callWithNumber(const std::string& number, bool appearAlert)
{
    if (!nw::mall::isDiallable(number)) return false;
    const std::string dialled = dialNumber(number);
    const std::string address = (appearAlert ? "telprompt://" : "tel:") + dialled;
    auto application = UIApplication::sharedApplication();
    // The system is asked first whether it can open the address, so a device without calling gets
    // false instead of a failed open.
    if (!application->canOpenURL(address)) return false;
    return application->openURL(address);
}
