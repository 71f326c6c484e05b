#include "government/hall/subscribe_table_view_cell.hpp"

#include "foundation/screens/row_registry.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kSubscribeTitle = "订阅";
constexpr const char* kUnsubscribeTitle = "退订";
constexpr const char* kAskTitle = "提问";
constexpr CGFloat kSubscribeRowHeight = 80, kSubscribeLargeRowHeight = 100;
constexpr const char* kNameColour = "#333333";
constexpr const char* kSubtitleColour = "#8C8C8C";
constexpr const char* kLineColour = "#EEEEEE";
constexpr CGFloat kMargin = 10;
constexpr CGFloat kButtonWidth = 60, kButtonHeight = 28;

// Hands a row's button to the row registry's action.
class RowReporter : public TQSubscribeDelegate {
public:
    explicit RowReporter(std::function<void(const std::string&, const Json&)> action) : action_(std::move(action)) {}
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override
    {
        auto row = std::dynamic_pointer_cast<SubscribeTableViewCell>(cell);
        if (action_ && row) action_(isTake ? "unsubscribe" : "subscribe", row->record());
    }

private:
    std::function<void(const std::string&, const Json&)> action_;
};

}  // namespace

void SubscribeTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const bool large = nw::isLargePhoneScreen();

    iconImage = UIView::make<UIImageView>(CGRect{});
    iconImage->setClipsToBounds(true);
    contentView()->addSubview(iconImage);

    nameLabel = UIView::make<UILabel>(CGRect{});
    nameLabel->font = UIFont::systemFontOfSize(large ? 18 : 16);
    nameLabel->textColor = UIColor::colorWithHexString(kNameColour);
    contentView()->addSubview(nameLabel);

    subtitleLabel = UIView::make<UILabel>(CGRect{});
    subtitleLabel->font = UIFont::systemFontOfSize(large ? 15 : 13);
    subtitleLabel->textColor = UIColor::colorWithHexString(kSubtitleColour);
    subtitleLabel->numberOfLines = 2;
    contentView()->addSubview(subtitleLabel);

    orderButton = UIButton::buttonWithType(UIButtonTypeCustom);
    std::weak_ptr<SubscribeTableViewCell> weak = sharedAs<SubscribeTableViewCell>();
    orderButton->addTarget(
        nullptr, "subscribe",
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto self = weak.lock()) self->buttonTapped();
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(orderButton);

    auto line = UIView::make<UIView>(CGRect{});
    line->setBackgroundColor(UIColor::colorWithHexString(kLineColour));
    line->tag = 1;
    contentView()->addSubview(line);
}

void SubscribeTableViewCell::refershCell(const Json& record, bool iaAsk)
{
    record_ = record.is_object() ? record : Json::object();
    nw::showWebPicture(iconImage, nw::government::textOf(record_, "icon"), "default_icon");
    nameLabel->setText(nw::government::textOf(record_, "name"));
    subtitleLabel->setText(nw::government::textOf(record_, "subtitle"));
    const bool subscribed = nw::integerValue(nw::objectForKey(record_, "isorder")) == 1;
    const char* picture = iaAsk ? "baoliao_ask_btn" : subscribed ? "tuiding_btn" : "dingyue_btn";
    orderButton->setTitle(iaAsk ? kAskTitle : subscribed ? kUnsubscribeTitle : kSubscribeTitle, UIControlStateNormal);
    orderButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    orderButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    orderButton->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    orderButton->setBackgroundImage(UIImage::imageNamed(std::string(picture) + "_h"), UIControlStateHighlighted);
    cellHeigh = nw::isLargePhoneScreen() ? kSubscribeLargeRowHeight : kSubscribeRowHeight;
    setNeedsLayout();
}

void SubscribeTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const CGFloat side = bounds.size.height - 2 * kMargin;
    iconImage->setFrame(CGRect{kMargin, kMargin, side, side});
    const CGFloat textX = 2 * kMargin + side;
    const CGFloat textWidth = bounds.size.width - textX - kButtonWidth - 2 * kMargin;
    nameLabel->setFrame(CGRect{textX, kMargin + 2, textWidth, 20});
    subtitleLabel->setFrame(CGRect{textX, kMargin + 26, textWidth, side - 26});
    orderButton->setFrame(CGRect{bounds.size.width - kButtonWidth - kMargin, (bounds.size.height - kButtonHeight) / 2,
                                 kButtonWidth, kButtonHeight});
    if (auto line = contentView()->viewWithTag(1))
        line->setFrame(CGRect{kMargin, bounds.size.height - 0.5, bounds.size.width - kMargin, 0.5});
}

void SubscribeTableViewCell::reportTo(std::function<void(const std::string& action, const Json& record)> action)
{
    rowReporter_ = std::make_shared<RowReporter>(std::move(action));
    delegate = rowReporter_;
}

void SubscribeTableViewCell::buttonTapped()
{
    // The button says what a tap means: an ask goes to the block, the rest to the delegate, as an
    // unsubscribe only while it reads "退订".
    const std::string title = orderButton->currentTitle();
    if (title == kAskTitle) {
        if (block) block(sharedAs<SubscribeTableViewCell>());
        return;
    }
    if (auto listener = delegate.lock())
        listener->subscribeCell(sharedAs<SubscribeTableViewCell>(), title == kUnsubscribeTitle);
}

namespace nw::government {

void registerSubscribeRow()
{
    RowRegistry::registerRow(SubscribeTableViewCell::kRowName, [](UITableView& tableView, const RowRequest& request) {
        auto cell = std::dynamic_pointer_cast<SubscribeTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(request.identifier));
        if (!cell)
            cell = UITableViewCell::withStyle<SubscribeTableViewCell>(UITableViewCellStyleDefault, request.identifier);
        cell->reportTo(request.onAction);
        cell->refershCell(request.record, false);
        return cell;
    });
}

}  // namespace nw::government
