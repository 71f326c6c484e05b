/*
 * Lays out one price bar from a goods record and a sale phase that the caller has already settled.
 * The two prices are measured first, because the market price is placed by the width of the price
 * before it. The phase then decides how the buy button looks and whether it takes touches, and an
 * ended sale gets a second button in the same place. Nothing is kept between calls, so a new phase
 * or record needs a new bar.
 */
#include "mall/catalogue/groupbuy/group_buy_price_bar.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

namespace nw::mall {

namespace {

constexpr const char* kPriceRed = "#E60006";
constexpr const char* kMarketGrey = "#8C8C8C";
constexpr CGFloat kPriceFont = 20, kMarketFont = 15, kButtonWidth = 90;

// Two decimals whatever the record holds: 12.5 becomes "￥12.50". The output is bounded by the
// 64-byte buffer, so an absurdly long number is cut short instead of overrunning it.
std::string yuan(const Json& value)
{
    char text[64];
    std::snprintf(text, sizeof text, "￥%0.2f", doubleValue(value));
    return text;
}

}  // namespace

GroupBuyPriceBar makeGroupBuyPriceBar(const Json& record, SalePhase phase, std::function<void()> onBuy)
{
    const CGFloat w = screenW();
    GroupBuyPriceBar bar;
    bar.view = UIView::make(CGRectMake(0, 0, w, GroupBuyPriceBar::kHeight));
    bar.view->setBackgroundColor(UIColor::whiteColor());

    const std::string price = yuan(fieldOf(record, "salePirce"));
    const UIFont priceFont = UIFont::boldSystemFontOfSize(kPriceFont);
    const CGFloat priceWidth = Unit::widthWithString(price, UIFont::systemFontOfSize(kPriceFont)) + 5;
    auto priceLab = Unit::createLable(CGRectMake(15, 10, priceWidth, 30), price, kPriceFont);
    priceLab->font = priceFont;
    priceLab->textColor = hex(kPriceRed);
    bar.view->addSubview(priceLab);

    const std::string market = yuan(fieldOf(record, "marketPrice"));
    const CGFloat marketWidth = Unit::widthWithString(market, UIFont::systemFontOfSize(kMarketFont)) + 5;
    // The price starts at 15, so this leaves 15 points between the labels: with a price width of
    // 80 the price ends at 95 and the market price starts at 110.
    auto marketLab = Unit::createLable(CGRectMake(priceWidth + 30, 10, marketWidth, 30), "", kMarketFont);
    marketLab->setAttributedText(Unit::string(market));
    marketLab->textColor = hex(kMarketGrey);
    bar.view->addSubview(marketLab);

    bar.buyBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button ends 20 points before the right edge: on a 320-point screen it runs from 210 to
    // 300.
    bar.buyBtn->setFrame(CGRectMake(w - 110, 9, kButtonWidth, 32));
    bar.buyBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    switch (phase) {
    case SalePhase::beforeStart:
        for (auto state : {UIControlStateNormal, UIControlStateSelected}) bar.buyBtn->setTitle("即将开始", state);
        bar.buyBtn->setTitleColor(hex(kPriceRed), UIControlStateNormal);
        bar.buyBtn->setTitleColor(hex(kPriceRed), UIControlStateDisabled);
        bar.buyBtn->setEnabled(false);
        break;
    case SalePhase::running:
        for (auto state : {UIControlStateNormal, UIControlStateSelected})
            bar.buyBtn->setBackgroundImage(UIImage::imageNamed("btn_short"), state);
        bar.buyBtn->setTitle("立即购买", UIControlStateNormal);
        bar.buyBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        break;
    // The buy button stays untitled and disabled here, since the cover carries the text.
    case SalePhase::ended:
        bar.buyBtn->setEnabled(false);
        bar.endBtn = UIButton::buttonWithType(UIButtonTypeCustom);
        bar.endBtn->setFrame(CGRectMake(w - 110, 9, kButtonWidth, 30));
        // The pattern picture drawn across the button, as its background.
        for (auto state : {UIControlStateNormal, UIControlStateDisabled})
            bar.endBtn->setBackgroundImage(UIImage::imageNamed("end_btn"), state);
        for (auto state : {UIControlStateNormal, UIControlStateSelected}) bar.endBtn->setTitle("已结束", state);
        bar.endBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        bar.endBtn->setEnabled(false);
        break;
    }
    // The target is attached in every phase; the disabled state set above is what keeps `onBuy`
    // from running before the start or after the end. An empty `onBuy` is allowed and makes the
    // touch do nothing.
    bar.buyBtn->addTarget(
        nullptr, "goShoping",
        [onBuy = std::move(onBuy)](const std::shared_ptr<UIControl>&) {
            if (onBuy) onBuy();
        },
        UIControlEventTouchUpInside);
    bar.view->addSubview(bar.buyBtn);
    // Added after the buy button so that it lies on top of it; the reverse order would hide the
    // title.
    if (bar.endBtn) bar.view->addSubview(bar.endBtn);

    auto line = UIView::make(CGRectMake(0, 49, w, 1));
    line->setBackgroundColor(hex("#EEEEEE"));
    bar.view->addSubview(line);
    return bar;
}

}  // namespace nw::mall
