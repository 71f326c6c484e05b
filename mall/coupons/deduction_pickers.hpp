#pragma once
// "我的优惠券" (MyCouponsViewController) and "我的红包" (MyRedEnvelopeViewController): the member's
// coupons or red packets, in two modes set by `strType` before the push.
//
// List mode (the wallet, the older member centre; `strType` not "1"): usable entries, then under
// "已失效" the expired ones, asked at once from the mall API ("get.onlineshop.mycoupon" /
// "get.onlineshop.myredpacket", GET, "pageindex" 1, "usestate" 1 and 4, "userid", "siteid") under
// the indicator; a pull-down asks both again. A blank cover lies over the list until a counted
// reply decides: both lists empty shows the empty view ("暂无任何优惠券" / "暂无任何红包"). When an
// opening or a pull ends with neither reply counted, the kit's reload view covers the list and
// "重新加载" asks both again. "使用说明" opens the usage notes. The coupons' "+添加优惠券" adds a
// coupon by its code ("set.onlineshop.mycoupon": "添加成功" with its validity, or "添加失败" with
// the server's words); after a success the usable list is asked again.
//
// Picker mode (the order confirmation's rows; `strType` "1"): the order's own entries
// (`arrCoupon` / `arrMyRedPacket`) that deduct more than 0, nothing fetched. A tap marks a row; "确认" answers with the
// marked entry's amount (cents, as the reply gave it) and its id (a whole 64-bit number), or 0 and
// 0 when none is marked; back answers 0 and 0. The picker answers once, for the order that opened
// it, however it is left (an edge drag answers as back); a picker without a block only pops. A
// coupon added by code here does not enter the order's list.
//
// Rows are RQRedCouponsCell, drawn from RQCouponsModel / RQRedModel: the amount it deducts ("5",
// "5.5"). The section headers scroll away with the rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class RQNoDataView;
class XTNetReloader;
class BaseAlertView;
class RQRedCouponsCell;

namespace nw::coupons {

// The two lists and the one load in flight of list mode: a load asks both calls; replies of a
// load that a newer one replaced are dropped; the load ends when both have come back.
struct HeldLists {
    std::vector<Json> usable, expired;
    long generation = 0;
    int pending = 0, counted = 0;

    // Starts a load (emptying both lists); its generation.
    long start();
    // A reply of load `generation`, usable or expired; false when it belongs to an older load.
    // A counted reply replaces its list with `entries`.
    bool accept(long generation, bool usableList, const std::optional<std::vector<Json>>& entries);
    // The load has ended with neither reply counted.
    bool failedWhole() const { return pending == 0 && counted == 0; }
};

// The entries of a counted reply ("data" of a dictionary whose "data" is an array, objects only),
// or none.
std::optional<std::vector<Json>> countedEntries(const Json& reply, bool failed);

// Where an order's coupons and red packets carry their amounts (yuan) and their ids.
inline constexpr const char* kCouponAmountKey = "couponprices";
inline constexpr const char* kRedPacketAmountKey = "rpmoney";
inline constexpr const char* kCouponIdKey = "ucid";
inline constexpr const char* kRedPacketIdKey = "myrpid";

// The entries of an order's list that may be used: dictionaries whose amount under `amountKey`
// reads as more than 0. One of 0 or less, or none, is never offered.
std::vector<Json> offeredEntries(const Json& entries, const char* amountKey);

// The list and its answer, shared by the two screens.
class DeductionPicker : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kConfirmTitle = "确认";
    static constexpr const char* kNotesTitle = "使用说明";
    static constexpr const char* kExpiredTitle = "已失效";
    static constexpr const char* kLoading = "加载中";
    using Answer = std::function<void(money::Cents amount, std::int64_t id)>;

    std::string strType;
    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<RQNoDataView> NoView;
    std::shared_ptr<XTNetReloader> reloader;
    HeldLists lists;
    long chosenRow = -1;

    bool pickerMode() const { return strType == "1"; }
    // The threshold of the scrolling headers: 50, on tall screens height / 667 × 40 + 10.
    static CGFloat headerScrollLimit();

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    void confirm();
    void back();
    void openNotes();
    // Asks both lists again (opening, pull-down, "重新加载").
    void loadNewData();

protected:
    struct Kind {
        const char* title;
        const char* call;
        const char* amountKey;
        const char* idKey;
        const char* usableCard;
        const char* expiredCard;
        const char* emptyPicture;
        const char* emptyText;
        const char* notesType;
    };
    virtual Kind kind() const = 0;
    // The order's entries (picker mode).
    virtual const Json& entries() const = 0;
    // Hands the choice to the opener's block ("getCoupon" or "getRed"), when it gave one.
    void answerWith(money::Cents amount, std::int64_t id)
    {
        if (answer_) answer_(amount, id);
    }
    virtual void fillRow(RQRedCouponsCell& cell, const Json& entry) const = 0;
    // Section 0's header (the coupons' add button); none by default.
    virtual CGFloat firstHeaderHeight() const { return 0; }
    virtual std::shared_ptr<UIView> firstHeader() { return nullptr; }
    // The rows of a section: the order's entries or the member's lists.
    const std::vector<Json>& rows(long section) const;
    // Asks the usable list alone again, replacing section 0 (after a coupon is added).
    void reloadUsable();
    Answer answer_;

private:
    void answerOnce(money::Cents amount, std::int64_t id);
    void makeListViews();
    void ask(long generation, bool usableList);
    void replied(long generation, bool usableList, const std::optional<std::vector<Json>>& entries);
    bool answered_ = false;
    std::vector<Json> orderEntries_;
};

}  // namespace nw::coupons

class MyCouponsViewController : public nw::coupons::DeductionPicker {
public:
    static constexpr const char* kClassName = "MyCouponsViewController";
    static constexpr const char* kAddTitle = "+添加优惠券";
    Json arrCoupon = Json::array();
    void getCoupon(Answer block) { answer_ = std::move(block); }

    // The add dialog and its result, while shown.
    std::shared_ptr<BaseAlertView> addView, alertView;
    std::shared_ptr<UITextField> filedCode;
    long stateCoupon = 0;

    // "+添加优惠券", the dialog's "确定", the result's "确定".
    void openAddDialog();
    void addCoupon();
    void resultConfirmed();

protected:
    Kind kind() const override;
    const Json& entries() const override { return arrCoupon; }
    void fillRow(RQRedCouponsCell& cell, const Json& entry) const override;
    CGFloat firstHeaderHeight() const override { return headerScrollLimit(); }
    std::shared_ptr<UIView> firstHeader() override;

private:
    void added(const Json& reply, bool failed);
};

class MyRedEnvelopeViewController : public nw::coupons::DeductionPicker {
public:
    static constexpr const char* kClassName = "MyRedEnvelopeViewController";
    Json arrMyRedPacket = Json::array();
    void getRed(Answer block) { answer_ = std::move(block); }

protected:
    Kind kind() const override;
    const Json& entries() const override { return arrMyRedPacket; }
    void fillRow(RQRedCouponsCell& cell, const Json& entry) const override;
};

namespace nw::coupons {
// Registers the records, the coupon screens and rows by class name: the two lists take
// "strType" and "arrCoupon" or "arrMyRedPacket" and the block "getCoupon" or "getRed", told
// {"amount": cents, "id": id}.
void registerCouponScreens();
}  // namespace nw::coupons
