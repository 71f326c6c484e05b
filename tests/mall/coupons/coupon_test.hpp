#pragma once
// The coupon screens' fixture: the mall fixture with the coupon screens registered, a signed-in
// member, and what a member sees on screen.
#include <algorithm>
#include <string>
#include <vector>

#include "mall/coupons/deduction_pickers.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {

class CouponTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        coupons::registerCouponScreens();
        for (const char* name : {"LoginViewController", "GoodsDetailViewController", "SureOrderViewController",
                                 "ScheduleViewController", "ScanViewController"})
            record(name);
        signIn("880");
        // The seller check's answer is kept for the run; every test starts without one.
        seller::forgetSellerRecord();
    }

    // The texts of the visible labels, buttons and fields under a view, in tree order.
    static void collectTexts(const std::shared_ptr<UIView>& view, std::vector<std::string>& texts)
    {
        if (!view || view->hidden()) return;
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
            texts.push_back(label->text());
        if (auto field = std::dynamic_pointer_cast<UITextField>(view); field && !field->text().empty())
            texts.push_back(field->text());
        for (const auto& subview : view->subviews()) collectTexts(subview, texts);
    }
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        collectTexts(window, texts);
        return texts;
    }
    bool shows(const std::string& text) const
    {
        const auto texts = shownTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The first visible button titled so under a view.
    static std::shared_ptr<UIButton> buttonTitled(const std::shared_ptr<UIView>& view, const std::string& title)
    {
        if (!view || view->hidden()) return nullptr;
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title)
            return button;
        for (const auto& subview : view->subviews())
            if (auto found = buttonTitled(subview, title)) return found;
        return nullptr;
    }
    void press(const std::shared_ptr<UIButton>& button)
    {
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
    }
};

inline Json replyOf(Json data) { return {{"verification", 1}, {"data", std::move(data)}}; }

}  // namespace nw::test
