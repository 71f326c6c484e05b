/*
 * Builds the two white cards that confirm a finished registration or password reset and hands
 * their parts back to the caller. Both start from the same base and ticked title. The registration
 * card then stacks its optional lines and its button and takes its height last, while the reset
 * card has a fixed height and a label that stays empty until setResetCountdown fills it. No tap
 * handler is attached and no timer runs here, so the caller wires the button and drives the
 * countdown.
 */
#include "account/login/success_card.hpp"

#include "platform/core/text.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace nw::account {
namespace {

constexpr CGFloat kSuccessCardWidthShare = 0.86;

// The width is settled here because title, lines and button are all laid out from the card's
// bounds. A 375-point screen gives 375 * 0.86 = 322.5.
std::shared_ptr<UIView> successCardBase(CGFloat height)
{
    const CGFloat width = nw::screenWidth() * kSuccessCardWidthShare;
    auto card = UIView::make<UIView>(CGRect{{0, 0}, {width, height}});
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->cornerRadius = 10;
    card->layer()->masksToBounds = true;
    return card;
}

std::shared_ptr<UIButton> successCardTitle(UIView& card, const std::string& title, CGFloat top)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRect{{0, top}, {card.bounds().size.width, 40}});
    button->setImage(UIImage::imageNamed("icon_duihao"), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(17);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    // The button only serves to set an icon beside text; with interaction off it takes no touch.
    button->userInteractionEnabled = false;
    card.addSubview(button);
    return button;
}

// A centred line under `top`; none takes no height.
CGFloat successCardLine(UIView& card, const std::optional<std::string>& text, CGFloat top, CGFloat font,
                        std::optional<UIColor> colour)
{
    // Handing back the same top lets the next line move up into the free place.
    if (!text) return top;
    auto label = UIView::make<UILabel>(CGRect{{0, top}, {card.bounds().size.width, 25}});
    label->setText(*text);
    label->font = UIFont::systemFontOfSize(font);
    label->textAlignment = NSTextAlignmentCenter;
    if (colour) label->textColor = *colour;
    card.addSubview(label);
    return top + 25;
}

}  // namespace

SuccessCardParts makeRegistrationCard(const std::string& title, const std::optional<std::string>& message,
                                      const std::optional<std::string>& note)
{
    SuccessCardParts parts;
    // Height 0 is provisional: the real one depends on which lines are present and is set at the
    // end. The card clips to its bounds, so without that last step nothing would show.
    parts.card = successCardBase(0);
    auto& card = *parts.card;
    successCardTitle(card, title, 20);
    // The bottom edge is passed from line to line. With message and note it runs 65, 90, 115 and
    // the button starts at 140; with neither it stays 65 and the button starts at 90.
    CGFloat bottom = successCardLine(card, message, 65, 14, std::nullopt);
    bottom = successCardLine(card, note, bottom, 12, UIColor::colorWithHexString("#5D5D5D"));
    CGSize size{150, 45};
    // Tall screens scale the button against a 375 by 667 base: at 414 by 736 it becomes about
    // 165.6 by 49.7.
    if (UIScreen::mainScreen()->bounds().size.height >= 736) {
        size.width *= nw::screenWidth() / 375;
        size.height *= UIScreen::mainScreen()->bounds().size.height / 667;
    }
    parts.button = UIButton::buttonWithType(UIButtonTypeCustom);
    parts.button->setFrame(CGRect{{(card.bounds().size.width - size.width) / 2, bottom + 25}, size});
    parts.button->setTitle("我知道了", UIControlStateNormal);
    parts.button->setTitleColor(UIColor::colorWithHexString("#999999"), UIControlStateNormal);
    parts.button->titleLabel()->font = UIFont::systemFontOfSize(20);
    parts.button->layer()->borderWidth = 1;
    parts.button->layer()->borderColor = UIColor::colorWithWhite(0.8, 1);
    parts.button->layer()->cornerRadius = 4;
    card.addSubview(parts.button);
    // The card ends 20 points below the button. With both lines and the unscaled button that is
    // 140 + 45 + 20 = 205.
    CGRect frame = card.frame();
    frame.size.height = parts.button->frame().origin.y + size.height + 20;
    card.setFrame(frame);
    return parts;
}

SuccessCardParts makeResetCard(const std::string& title)
{
    // The button part stays null on this card, just as timeLabel does on the registration card.
    SuccessCardParts parts;
    parts.card = successCardBase(200);
    successCardTitle(*parts.card, title, 50);
    parts.timeLabel = UIView::make<UILabel>(CGRect{{0, 115}, {parts.card->bounds().size.width, 25}});
    parts.timeLabel->textAlignment = NSTextAlignmentCenter;
    parts.timeLabel->textColor = UIColor::colorWithHexString("#999999");
    parts.timeLabel->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 14);
    parts.card->addSubview(parts.timeLabel);
    return parts;
}

void setResetCountdown(UILabel& label, long seconds)
{
    // Colour and font are read from the label, so they must be set before this call, as
    // makeResetCard does.
    NSMutableAttributedString text(std::to_string(seconds) + " 秒后自动跳转到登录页面",
                                   {{NSForegroundColorAttributeName, label.textColor},
                                    {NSFontAttributeName, label.font}});
    // The red range covers one character, which fits the whole number only while seconds is from 0
    // to 9.
    text.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithHexString("#ee0c00"), NSMakeRange(0, 1));
    label.setAttributedText(text);
}

}  // namespace nw::account
