/*
 * Builds a subscription row once, refills it from a record on each use, and turns button taps into
 * reports. The button's title carries the state: `refershCell` sets it from the record, and
 * `dingyue` reads it back to tell an ask, a subscribe and an unsubscribe apart. `reportTo` puts a
 * `RowReporter` between the row and a plain callback. The row must own that reporter, because its
 * delegate pointer is weak. The registry's builder sets the callback and then the record every
 * time a row is handed out.
 */
#include "government/hall/subscribe_table_view_cell.hpp"

#include "foundation/screens/row_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kSubscribeTitle = "订阅";
constexpr const char* kUnsubscribeTitle = "退订";
constexpr const char* kAskTitle = "提问";
constexpr const char* kSubtitleColour = "#8C8C8C";
constexpr CGFloat kSubIconOrigin = 10, kSubIconSide = 60, kLargeIconSide = 80, kRowGap = 10;
constexpr CGFloat kSubButtonRight = 63, kButtonY = 27, kLargeButtonY = 37, kButtonWidth = 48, kButtonHeight = 26;
constexpr CGFloat kSubNameGap = 10, kNameWidthLess = 103, kNameHeight = 20;
constexpr CGFloat kSubtitleGap = 8, kSubtitleY = 51, kLargeSubtitleY = 71, kSubtitleHeight = 16;

// Hands a row's button to the row registry's action.
class RowReporter : public TQSubscribeDelegate {
public:
    explicit RowReporter(std::function<void(const std::string&, const Json&)> action) : action_(std::move(action)) {}
    // `isTake` true becomes "unsubscribe" and false "subscribe". The cell arrives as a plain
    // UITableViewCell, so it is cast to the two row types whose record can be read here; a cell of
    // another type is ignored, as is every tap when the action is empty.
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override
    {
        if (!action_) return;
        if (auto row = std::dynamic_pointer_cast<SubscribeTableViewCell>(cell))
            action_(isTake ? "unsubscribe" : "subscribe", row->record());
        else if (auto institution = std::dynamic_pointer_cast<RightCell>(cell))
            action_(isTake ? "unsubscribe" : "subscribe", institution->record());
    }

private:
    std::function<void(const std::string&, const Json&)> action_;
};

}  // namespace

void SubscribeTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    using nw::government::plusSize;
    const CGFloat width = nw::government::screenWidth();
    const CGFloat side = plusSize(kSubIconSide, kLargeIconSide);

    // The picture is placed first because the name and the subtitle take their x from its right
    // edge, which differs between the two icon sizes.
    imgView = Unit::createImageView(CGRect{kSubIconOrigin, kSubIconOrigin, side, side}, false);
    imgView->setImage(UIImage::imageNamed("list_default"));
    contentView()->addSubview(imgView);

    buton = UIButton::buttonWithType(UIButtonTypeCustom);
    // On a 320-wide screen the button runs from x 257 to 305, leaving 15 free at the right.
    buton->setFrame(CGRect{width - kSubButtonRight, plusSize(kButtonY, kLargeButtonY), kButtonWidth, kButtonHeight});
    buton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The button belongs to the row, so its action holds the row weakly; a strong pointer would
    // form a cycle and keep both alive.
    std::weak_ptr<SubscribeTableViewCell> weak = sharedAs<SubscribeTableViewCell>();
    buton->addTarget(nullptr, "dingyue:", nw::weakForward(weak, &SubscribeTableViewCell::dingyue),
                     UIControlEventTouchUpInside);
    contentView()->addSubview(buton);

    // With a 60-wide picture on a 320-wide screen the name starts at 10 + 60 + 10 = 80 and is 0.75
    // * 320 - 103 = 137 wide, so it ends at 217, 40 short of the button.
    titleLab = UIView::make<UILabel>(CGRect{CGRectGetMaxX(imgView->frame()) + kSubNameGap, kSubIconOrigin,
                                            0.75 * width - kNameWidthLess, nw::government::scaledH(kNameHeight)});
    titleLab->setText("暂无信息");
    titleLab->numberOfLines = 2;
    titleLab->font = UIFont::systemFontOfSize(plusSize(17, 18));
    contentView()->addSubview(titleLab);

    // The subtitle has a fixed y and takes the name's width; it does not move when `refershCell`
    // changes the name's height.
    organizationSubmitLab = UIView::make<UILabel>(CGRect{CGRectGetMaxX(imgView->frame()) + kSubtitleGap,
                                                         plusSize(kSubtitleY, kLargeSubtitleY),
                                                         titleLab->frame().size.width, kSubtitleHeight});
    organizationSubmitLab->setText("Tarnbury交通权威发布");
    organizationSubmitLab->numberOfLines = 2;
    organizationSubmitLab->textColor = UIColor::colorWithHexString(kSubtitleColour);
    organizationSubmitLab->font = UIFont::systemFontOfSize(plusSize(15, 16));
    contentView()->addSubview(organizationSubmitLab);
}

void SubscribeTableViewCell::refershCell(const Json& record, bool iaAsk)
{
    // Anything but an object becomes an empty object, so the lookups below and `record()` always
    // work on an object.
    record_ = record.is_object() ? record : Json::object();
    nw::showWebPicture(imgView, nw::government::textOf(record_, "icon"), "default_icon");
    const std::string name = nw::government::textOf(record_, "name");
    titleLab->setText(name);
    CGRect nameFrame = titleLab->frame();
    // The height is measured again on every refill, since a reused row still has the height of its
    // former name. The label's font and width must be set before this.
    nameFrame.size.height = Unit::heightWithString(name, titleLab->font, nameFrame.size.width);
    titleLab->setFrame(nameFrame);
    organizationSubmitLab->setText(nw::government::textOf(record_, "subtitle"));
    const bool subscribed = nw::integerValue(nw::objectForKey(record_, "isorder")) == 1;
    // Ask mode wins over the subscription state, for the picture as for the title below. Each
    // picture name needs a partner ending in "_h" for the pressed button.
    const char* picture = iaAsk ? "baoliao_ask_btn" : subscribed ? "tuiding_btn" : "dingyue_btn";
    // `dingyue` compares this title with the same constants, so a title set from elsewhere would
    // change what a tap means.
    buton->setTitle(iaAsk ? kAskTitle : subscribed ? kUnsubscribeTitle : kSubscribeTitle, UIControlStateNormal);
    buton->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    buton->setBackgroundImage(UIImage::imageNamed(std::string(picture) + "_h"), UIControlStateHighlighted);
    cellHeigh = CGRectGetMaxY(imgView->frame()) + kRowGap;
}

void SubscribeTableViewCell::reportTo(std::function<void(const std::string& action, const Json& record)> action)
{
    // `delegate` is weak, so without `rowReporter_` the reporter would be gone as soon as this
    // method returned. A second call replaces the former reporter.
    rowReporter_ = std::make_shared<RowReporter>(std::move(action));
    delegate = rowReporter_;
}

// Defined here because `RowReporter` is visible in this source only; the ownership is the same as
// for the other row.
void RightCell::reportTo(std::function<void(const std::string& action, const Json& record)> action)
{
    rowReporter_ = std::make_shared<RowReporter>(std::move(action));
    delegate = rowReporter_;
}

void SubscribeTableViewCell::dingyue(const std::shared_ptr<UIControl>& sender)
{
    const auto button = std::dynamic_pointer_cast<UIButton>(sender);
    // The button says what a tap means: an ask goes to the block, the rest to the delegate, as an
    // unsubscribe only while it reads "退订".
    if (!button) return;
    const std::string title = button->currentTitle();
    if (title == kAskTitle) {
        if (block) block(sharedAs<SubscribeTableViewCell>());
        return;
    }
    // A tap is dropped when the listener no longer exists.
    if (auto listener = delegate.lock())
        listener->subscribeCell(sharedAs<SubscribeTableViewCell>(), title == kUnsubscribeTitle);
}

namespace nw::government {

void registerSubscribeRow()
{
    RowRegistry::registerRow(SubscribeTableViewCell::kRowName, [](UITableView& tableView, const RowRequest& request) {
        auto cell = tableView.dequeueOrMakeCell<DingyueCell>(request.identifier);
        // Set on every request, not just for new cells: a dequeued row would otherwise report to
        // the action of its earlier use.
        cell->reportTo(request.onAction);
        cell->refershCell(request.record, false);
        return cell;
    });
}

}  // namespace nw::government
