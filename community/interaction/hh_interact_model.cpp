/*
 * Fetches the columns and draws their titles as a strip in which one title is current. The fetch
 * turns the records of a reply into models and hands them to a callback; the strip takes plain
 * title strings and knows nothing of the models. Buttons and marks are found again by tag, and a
 * button's tag also gives its index. A tap and a call from code both move the red mark through
 * moveMark, but only the tap goes on to the delegate.
 */
#include "community/interaction/hh_interact_model.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/ui/toast.hpp"

namespace {
constexpr const char* kColumnsLoading = "正在请求数据";
constexpr const char* kColumnsFailed = "数据请求失败";
constexpr const char* kColumnLine = "#EEEEEE";
constexpr double kColumnsFailedDuration = 0.6;
constexpr CGFloat kStart = 10, kSpacing = 10, kPadding = 30, kWideText = 120, kWideButton = 80, kMarkHeight = 5;
// Button n has tag 100 + n and mark n has tag 200 + n, so the two ranges stay apart for up to 100
// titles. moveMark counts on the distance of 100 between them.
constexpr long kButtonTag = 100, kMarkTag = 200;
}  // namespace

const nw::ModelSchema& HHInteractModel::modelSchema()
{
    static const nw::ModelSchema schema("HHInteractModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("isreporter", &HHInteractModel::isreporter),
                                            nw::property("issmallreporter", &HHInteractModel::issmallreporter),
                                            nw::property("outlink", &HHInteractModel::outlink),
                                            nw::property("isoutlink", &HHInteractModel::isoutlink),
                                            nw::property("ismerchant", &HHInteractModel::ismerchant),
                                            nw::property("columnname", &HHInteractModel::columnname),
                                            nw::property("columntemplate", &HHInteractModel::columntemplate),
                                            nw::property("columnid", &HHInteractModel::columnid),
                                            nw::property("notsmallreportertip", &HHInteractModel::notsmallreportertip),
                                        });
    return schema;
}

HHInteractModel::Columns HHInteractModel::columnsOfArray(const Json& array)
{
    Columns columns;
    if (!array.is_array()) return columns;
    // An entry that is no object is skipped, so the result can be shorter than the array: two
    // objects with a number between them give two columns.
    for (const auto& record : array)
        if (record.is_object()) columns.push_back(QJModel::modelOfDictionary<HHInteractModel>(record));
    return columns;
}

void HHInteractModel::getInteractClumnListonView(const std::shared_ptr<UIView>& view,
                                                 std::function<void(std::optional<Columns>)> block)
{
    if (view) TQTool::showHud(view, kColumnsLoading, true);
    // The pending request must not keep the view alive. If the view is gone when the reply comes,
    // the HUD and toast are skipped but the block still runs.
    std::weak_ptr<UIView> weakView = view;
    TQHTTPRequest::post(Json::object(), "get.interact.columnlist", "Method",
                        [weakView, block](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto shown = weakView.lock();
                            if (shown) TQTool::hideHud(shown, true);
                            // A failed call and a rejected reply both end as nullopt, which the
                            // caller can tell from the empty list of a good reply without columns.
                            if (error || !TQTool::checkData(reply)) {
                                if (block) block(std::nullopt);
                                if (shown)
                                    nw::makeToast(shown, kColumnsFailed, kColumnsFailedDuration,
                                                  nw::ToastPosition::center());
                                return;
                            }
                            if (block) block(columnsOfArray(reply["data"]));
                        });
}

// ---- HHColumnView

void HHColumnView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The base call has to come first, because the scroll view takes its size from bounds(). It
    // leaves the lowest point of height free for the grey line.
    addSubview(bgSrollView());
    auto line = UIView::make<UIView>(CGRectMake(0, frame.size.height - 1, frame.size.width, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kColumnLine));
    addSubview(line);
}

std::shared_ptr<UIScrollView> HHColumnView::bgSrollView()
{
    // Made on the first call and then reused. buttonAt, markAt and moveMark use scroll_ directly,
    // so they need this call to have happened; initWithFrame makes it.
    if (scroll_) return scroll_;
    scroll_ = UIView::make<UIScrollView>(CGRectMake(0, 0, bounds().size.width, bounds().size.height - 1));
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    return scroll_;
}

CGFloat HHColumnView::buttonWidthFor(const std::string& title)
{
    const CGFloat w = Unit::widthWithString(title, UIFont::systemFontOfSize(kTitleFont));
    // The limit is tested on the bare text, before the padding: a text 90 wide gives 120, one of
    // exactly 120 gives 150, and one of 121 falls to 80.
    return w > kWideText ? kWideButton : w + kPadding;
}

std::shared_ptr<UIButton> HHColumnView::buttonAt(long index) const
{
    // An index without a button gives null. The cast also turns away a mark, which is a plain
    // UIView, when index 100 lands on tag 200.
    return std::dynamic_pointer_cast<UIButton>(scroll_->viewWithTag(kButtonTag + index));
}

std::shared_ptr<UIView> HHColumnView::markAt(long index) const { return scroll_->viewWithTag(kMarkTag + index); }

void HHColumnView::setColumnArray(const std::vector<std::string>& titles)
{
    columns_ = titles;
    auto scroll = bgSrollView();
    const auto old = scroll->subviews();  // a copy: removing changes the list
    for (const auto& view : old) view->removeFromSuperview();
    // An earlier short list may have narrowed the frame, so the full width is put back before the
    // titles are measured against it below.
    scroll->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height - 1));
    scroll->setContentSize(CGSizeZero);
    if (titles.empty()) return;
    const CGFloat height = bounds().size.height;
    // The button's closure is held inside this view's own subviews, so a strong pointer here would
    // make a cycle and the view would never be freed.
    std::weak_ptr<HHColumnView> weak = sharedAs<HHColumnView>();
    CGFloat x = kStart, right = 0;
    for (long index = 0; index < static_cast<long>(titles.size()); ++index) {
        const CGFloat width = buttonWidthFor(titles[index]);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, width, height - kMarkHeight));
        button->setTitle(titles[index], UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kMarkRed), UIControlStateSelected);
        button->titleLabel()->font = UIFont::systemFontOfSize(kTitleFont);
        button->tag = kButtonTag + index;
        button->addTarget(
            nullptr, "clicked:",
            [weak](const std::shared_ptr<UIControl>& sender) {
                if (auto self = weak.lock()) self->clicked(std::static_pointer_cast<UIButton>(sender));
            },
            UIControlEventTouchUpInside);
        auto mark = UIView::make<UIView>(CGRectMake(x, height - kMarkHeight, width, kMarkHeight));
        mark->setBackgroundColor(UIColor::whiteColor());
        mark->tag = kMarkTag + index;
        // The first title starts as the current one, and the delegate is not told of it.
        if (index == 0) {
            button->setSelected(true);
            mark->setBackgroundColor(UIColor::colorWithHexString(kMarkRed));
            current_ = button;
            currentMark_ = mark;
        }
        scroll->addSubview(button);
        scroll->addSubview(mark);
        right = x + width;
        x = right + kSpacing;
    }
    // Text widths 40 and 60 give buttons at 10 to 80 and 90 to 180, so right is 180. In a strip
    // 320 wide that fits, and the frame shrinks to 190; a longer row keeps the full frame and gets
    // a content size instead.
    if (right > scroll->bounds().size.width) {
        scroll->setContentSize(CGSizeMake(right + kSpacing, 0));
    } else {
        CGRect frame = scroll->frame();
        frame.origin.x = 0;
        frame.size.width = right + kSpacing;
        scroll->setFrame(frame);
    }
}

void HHColumnView::clicked(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    // Tapping the current title again changes nothing in the strip, but the delegate is still
    // called. It is called last, when the new title is already marked.
    if (button != current_.lock()) {
        if (auto old = current_.lock()) old->setSelected(false);
        button->setSelected(true);
        current_ = button;
        moveMark(button);
    }
    if (auto listener = delegate.lock()) listener->HHColumnSelectIndex(button->tag - kButtonTag);
}

void HHColumnView::selectColumn(long index)
{
    auto button = buttonAt(index);
    if (!button || button == current_.lock()) return;
    if (auto old = current_.lock()) old->setSelected(false);
    button->setSelected(true);
    current_ = button;
    moveMark(button);
}

void HHColumnView::moveMark(const std::shared_ptr<UIButton>& button)
{
    // The same index in the marks' range: button 102 belongs to mark 202.
    auto mark = scroll_->viewWithTag(button->tag + 100);
    if (auto old = currentMark_.lock()) old->setBackgroundColor(UIColor::whiteColor());
    if (mark) mark->setBackgroundColor(UIColor::colorWithHexString(kMarkRed));
    currentMark_ = mark;
    const CGFloat visible = scroll_->bounds().size.width, content = scroll_->contentSize().width;
    // A short list has a content size of zero and stops here. The test also keeps the upper bound
    // of the clamp from falling below 0, which std::clamp does not allow.
    if (content <= visible) return;
    // With content 600 and 320 visible, a button centred at 400 scrolls to 240, one at 100 stays
    // at 0, and one at 580 stops at 280.
    const CGFloat x = std::clamp(CGRectGetMidX(button->frame()) - visible / 2, CGFloat(0), content - visible);
    scroll_->setContentOffset(CGPointMake(x, scroll_->contentOffset().y), true);
}

namespace nw::interaction {
void registerColumnRecords() { registerModelClass<HHInteractModel>(); }
}  // namespace nw::interaction
