#pragma once
// The parts of the tip screen: the reporter on a red curved band (QJReporterAwardUser), the amount
// picker (QJReporterAwardPrice: 1, 5, 8, 18 and 68 yuan or "其它", an own amount of 1 to 200 yuan
// with at most two decimals) and the payment-way box (QJReporterAwardPayment, one row per way).
//
// Amounts are whole cents (foundation/tools/money.hpp): an own amount is read digit by digit, so
// 8.8 yuan is 880 cents. The own-amount field is cleared when editing ends on a text that is no
// such decimal ("12.345", "12.") or above 200 yuan; an amount below 1 yuan stays and is refused on
// confirming.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tools/money.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

namespace nw::reports {
// N by height and by width: scaled from the 320 x 568 design on screens taller than 480 points.
CGFloat tipByHeight(CGFloat n);
CGFloat tipByWidth(CGFloat n);
// The larger of two font sizes on a large screen.
CGFloat tipFontSize(CGFloat large, CGFloat other);
}  // namespace nw::reports

// The red band: from the top corners down to 30% of the height, joined by a curve that dips to
// the middle of the bottom edge.
class QJReporterAwardUserBackground : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void drawRect(CGRect rect) override;
};

class QJReporterAwardUser : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void settingDataWithIcon(const std::string& icon, const std::string& name);

    std::shared_ptr<QJReporterAwardUserBackground> bgView;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> lblName;
};

class QJReporterAwardPrice : public UIView, public UITextFieldDelegate {
public:
    static constexpr const char* kOther = "其它";
    static constexpr nw::money::Cents kMostCents = 20000;

    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::vector<std::string> arrPrice = {"1", "5", "8", "18", "68", kOther};
    std::shared_ptr<UIView> pack;
    std::vector<std::shared_ptr<UILabel>> items;
    std::weak_ptr<UILabel> sender;
    std::shared_ptr<UITextField> txtField;

    // The chosen amount: the selected preset, or the own amount while the field shows (0 when it
    // is empty or was cleared).
    nw::money::Cents price() const;
    void itemTap(const std::shared_ptr<UILabel>& label);

    // ---- UITextFieldDelegate
    void textFieldDidEndEditing(UITextField& textField) override;

private:
    void select(const std::shared_ptr<UILabel>& label);
    bool laidOut_ = false;
};

class QJReporterAwardPaymentItem : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    bool state() const { return state_; }
    void setState(bool state);
    void setImage(const std::string& imageName);
    void setTitle(const std::string& title);

    std::shared_ptr<UIButton> btnPayment, btnState;
    std::shared_ptr<UIView> lineView;

private:
    bool state_ = false;
};

class QJReporterAwardPayment : public UIView {
public:
    // (image name, row title) in row order.
    using Items = std::vector<std::pair<std::string, std::string>>;

    void setItems(const Items& items);
    const Items& items() const { return items_; }
    void layoutSubviews() override;
    void itemTap(const std::shared_ptr<QJReporterAwardPaymentItem>& row);
    // The selected row's tag: 0 Alipay, 1 WeChat Pay.
    long paymentType() const;

    std::vector<std::shared_ptr<QJReporterAwardPaymentItem>> rows;
    std::weak_ptr<QJReporterAwardPaymentItem> payment;

private:
    Items items_;
    bool laidOut_ = false;
};
