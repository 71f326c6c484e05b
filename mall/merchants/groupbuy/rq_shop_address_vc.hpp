#pragma once
// "店铺": the branches of a merchant brand or the shops where a group buy can be used. The shop
// page opens it for the brand (screen registry "RQShopAddressVC", `isAllShop` YES, `shopId`): it
// asks "get.square.shopbrandname" (cached GET, "shopid") and heads the rows "共3家分店". The goods
// page hands over its "othershop" list (`dataArray`): no call, the head reads "2店通用". A row shows
// the name and address; its phone button offers "拨打电话" + the number (only numbers made of
// digits, "+", "-" and blanks are offered; a branch without one has no button); a tap opens the
// branch on the map. Without a shop id nothing is asked and the kit's empty view shows; a failed
// call keeps the list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/merchants/groupbuy/rq_comment_views.hpp"
#include "mall/orders/addresses/address_records.hpp"
#include "platform/ui/button.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class RQTShopAddressCellDelegate {
public:
    virtual ~RQTShopAddressCellDelegate() = default;
    virtual void shopAddressCellClickPhone(const std::string& /*tel*/) {}
};

class RQTShopAddressCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQTShopAddressCell";
    static std::shared_ptr<RQTShopAddressCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershData(const RQAddressModel& branch, bool isAllShop);
    void callPhone();

    std::shared_ptr<UILabel> nameLab, addressLab;
    std::shared_ptr<UIButton> phoneBtn;
    std::string tel;
    std::weak_ptr<RQTShopAddressCellDelegate> delegate;
};

class RQShopAddressVC : public RQBaseVC,
                        public UITableViewDataSource,
                        public RQTShopAddressCellDelegate,
                        public QJActionSheetDelegate {
public:
    static constexpr const char* kClassName = "RQShopAddressVC";
    static constexpr CGFloat kRowHeight = 75;

    bool isAllShop = false;
    std::string shopId;
    Json dataArray = Json::array();
    std::vector<std::shared_ptr<RQAddressModel>> branches;
    std::string phoneNumber;

    std::shared_ptr<UITableView> myTableView();
    std::shared_ptr<RQGoodsHeadView> headView();

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(branches.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- RQTShopAddressCellDelegate / QJActionSheetDelegate
    void shopAddressCellClickPhone(const std::string& tel) override;
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

    void getAddressList();
    // Opens "telprompt://" (asking first) or "tel:" with the number; false when it cannot.
    static bool callWithNumber(const std::string& number, bool appearAlert);

private:
    void showHead(const std::string& title);
    std::shared_ptr<UITableView> myTableView_;
    std::shared_ptr<RQGoodsHeadView> headView_;
};
