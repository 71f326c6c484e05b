#pragma once
// The coupon and red-packet pickers the order confirmation opens (`strType` "1"): "我的优惠券" lists
// the coupons of the offer (`arrCoupon`: "ucid", "couponprices" in yuan, "productclass",
// "begintime", "endtime", "uselimit"), "我的红包" its red packets (`arrMyRedPacket`: "myrpid",
// "rpmoney", "productclass", "stoptime"); nothing is fetched. A tap marks a row; "确认" answers
// with the marked entry's amount (cents) and id, or 0 and 0 when none is marked; back answers 0
// and 0. The picker answers exactly once, however it is left (an edge drag answers as back).
// Created without `strType` "1", the lists show without marks or "确认" (the member's own coupon
// and red-packet pages, which fetch their lists, come with the coupons' own screens).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/tools/money.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::coupons {

// The list and its answer, shared by the two pickers.
class DeductionPicker : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kConfirmTitle = "确认";
    static constexpr CGFloat kRowHeight = 100;
    using Answer = std::function<void(money::Cents amount, std::int64_t id)>;

    std::string strType;
    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UITableView> tableView;
    long chosenRow = -1;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the picker's own actions
    void confirm();
    void back();

protected:
    struct Kind {
        const char* title;
        const char* amountKey;
        const char* idKey;
        const char* card;
    };
    virtual Kind kind() const = 0;
    virtual const Json& entries() const = 0;
    // The grey line under the row's kind: validity and terms.
    virtual std::string terms(const Json& entry) const = 0;
    virtual void answerWith(money::Cents amount, std::int64_t id) = 0;

private:
    void answerOnce(money::Cents amount, std::int64_t id);
    bool answered_ = false;
};

}  // namespace nw::coupons

class MyCouponsViewController : public nw::coupons::DeductionPicker {
public:
    static constexpr const char* kClassName = "MyCouponsViewController";
    Json arrCoupon = Json::array();
    void getCoupon(Answer block) { answer_ = std::move(block); }

protected:
    Kind kind() const override { return {"我的优惠券", "couponprices", "ucid", "weishiyong_bg"}; }
    const Json& entries() const override { return arrCoupon; }
    std::string terms(const Json& entry) const override;
    void answerWith(nw::money::Cents amount, std::int64_t id) override;

private:
    Answer answer_;
};

class MyRedEnvelopeViewController : public nw::coupons::DeductionPicker {
public:
    static constexpr const char* kClassName = "MyRedEnvelopeViewController";
    Json arrMyRedPacket = Json::array();
    void getRed(Answer block) { answer_ = std::move(block); }

protected:
    Kind kind() const override { return {"我的红包", "rpmoney", "myrpid", "youhuiquan"}; }
    const Json& entries() const override { return arrMyRedPacket; }
    std::string terms(const Json& entry) const override;
    void answerWith(nw::money::Cents amount, std::int64_t id) override;

private:
    Answer answer_;
};

namespace nw::coupons {
// Registers the two pickers with the screen blocks: arguments "strType" and "arrCoupon" or
// "arrMyRedPacket", the block "getCoupon" or "getRed" told {"amount": cents, "id": id}.
void registerCouponScreens();
}  // namespace nw::coupons
