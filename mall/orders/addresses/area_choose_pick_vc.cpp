/*
 * Builds a three-column region wheel whose rows live in three vectors, which the picker view reads
 * back through the data source and delegate calls. A refill runs downward: provinces, then the
 * cities of the selected province, then the areas of the selected city, and each step reads the
 * row that the step before has just selected. When the user turns a wheel, the same chain is
 * entered one level below it. The choice is reported through a weakly held delegate, which is also
 * the one to take the screen down.
 */
#include "mall/orders/addresses/area_choose_pick_vc.hpp"

#include <utility>

#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr CGFloat kWheelHeight = 160, kPickerBarHeight = 35, kButtonSize = 35, kFinishInset = 10;
constexpr const char* kFinishColour = "#E60006";

// Turns a wheel row into a pointer into its column, or null for a row outside it: with three
// entries, rows -1 and 3 give null and row 2 gives the last entry. The pointer holds until that
// column is refilled.
const WMCityBaseClass* selectedIn(const std::vector<WMCityBaseClass>& column, long row)
{
    return row >= 0 && row < static_cast<long>(column.size()) ? &column[static_cast<std::size_t>(row)] : nullptr;
}

}  // namespace

// ---- UIViewController

void AreaChoosePickVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    const CGRect bounds = view()->bounds();
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    std::weak_ptr<AreaChoosePickVC> weak = sharedAs<AreaChoosePickVC>();

    coverButton = UIButton::buttonWithType(UIButtonTypeCustom);
    coverButton->setFrame(bounds);
    coverButton->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    // The frames are computed once, from the bounds at load time. The masks keep the cover filling
    // the view, and the bar and wheel at its bottom edge, when the owner resizes it later.
    coverButton->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    coverButton->addTarget(nullptr, "coverButtonClick", nw::weakCall(weak, &AreaChoosePickVC::closeButtonClick),
                           UIControlEventTouchUpInside);
    view()->addSubview(coverButton);

    // On a 320 by 568 view the bar starts at 568 - 160 - 35 = 373 and the wheel at 408, so they
    // meet without a gap. Both are added after the cover and therefore lie above it.
    menuView = UIView::make<UIView>(CGRectMake(0, h - kWheelHeight - kPickerBarHeight, w, kPickerBarHeight));
    menuView->setBackgroundColor(UIColor::whiteColor());
    menuView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
    closeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton->setFrame(CGRectMake(0, 0, kButtonSize, kButtonSize));
    closeButton->setImage(UIImage::imageNamed("close_btn"), UIControlStateNormal);
    closeButton->setImage(UIImage::imageNamed("close_btn_h"), UIControlStateHighlighted);
    closeButton->addTarget(nullptr, "closeButtonClick", nw::weakCall(weak, &AreaChoosePickVC::closeButtonClick),
                           UIControlEventTouchUpInside);
    menuView->addSubview(closeButton);
    finishButton = UIButton::buttonWithType(UIButtonTypeCustom);
    finishButton->setFrame(CGRectMake(w - kButtonSize - kFinishInset, 0, kButtonSize, kButtonSize));
    finishButton->setTitle(kFinishTitle, UIControlStateNormal);
    finishButton->titleLabel()->font = UIFont::systemFontOfSize(15);
    finishButton->setTitleColor(UIColor::colorWithHexString(kFinishColour), UIControlStateNormal);
    finishButton->setTitleColor(UIColor::lightGrayColor(), UIControlStateDisabled);
    finishButton->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    finishButton->addTarget(nullptr, "finishButtonClick", nw::weakCall(weak, &AreaChoosePickVC::finishButtonClick),
                            UIControlEventTouchUpInside);
    menuView->addSubview(finishButton);
    auto line = UIView::make<UIView>(CGRectMake(0, kPickerBarHeight - 1, w, 1));
    line->setBackgroundColor(UIColor::lightGrayColor());
    line->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    menuView->addSubview(line);
    view()->addSubview(menuView);

    myPickView = UIView::make<UIPickerView>(CGRectMake(0, h - kWheelHeight, w, kWheelHeight));
    myPickView->setBackgroundColor(UIColor::whiteColor());
    myPickView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
    myPickView->dataSource = sharedAs<UIPickerViewDataSource>();
    myPickView->delegate = sharedAs<UIPickerViewDelegate>();
    view()->addSubview(myPickView);
    // Has to come last, because the refill uses finishButton and myPickView at once, and the
    // picker needs its data source to reload.
    requestProvinceData();
}

// ---- UIPickerViewDataSource

const std::vector<WMCityBaseClass>& AreaChoosePickVC::column(long component) const
{
    return component == 0 ? provinceModelArray : component == 1 ? cityModelArray : areaModelArray;
}

long AreaChoosePickVC::numberOfRowsInComponent(UIPickerView&, long component)
{
    return static_cast<long>(column(component).size());
}

// ---- UIPickerViewDelegate

std::optional<std::string> AreaChoosePickVC::titleForRow(UIPickerView&, long row, long component)
{
    const auto* region = selectedIn(column(component), row);
    return region ? std::optional<std::string>(region->name) : std::nullopt;
}

void AreaChoosePickVC::didSelectRow(UIPickerView&, long, long component)
{
    // Turning the third wheel changes no other column, so component 2 needs no refill.
    if (component == 0)
        requestCityData();
    else if (component == 1)
        requestAreaData();
}

// ---- the picker's own actions

void AreaChoosePickVC::requestProvinceData()
{
    finishButton->setEnabled(false);
    fillColumn(0, nw::addresses::regions("province"));
    requestCityData();
}

void AreaChoosePickVC::requestCityData()
{
    finishButton->setEnabled(false);
    fillColumn(1, regionsInSelected(0, "city"));
    requestAreaData();
}

void AreaChoosePickVC::requestAreaData()
{
    finishButton->setEnabled(false);
    fillColumn(2, regionsInSelected(1, "area"));
    // The province and city refills both end in this method, so the button comes back once all
    // three columns agree.
    finishButton->setEnabled(true);
}

std::vector<WMCityBaseClass> AreaChoosePickVC::regionsInSelected(long component, const char* level) const
{
    // Reads the parent column's current row, so that column must already be filled and positioned.
    // An empty parent gives an empty child, and the emptiness passes down the chain.
    const auto* region = selectedIn(column(component), myPickView->selectedRowInComponent(component));
    return region ? nw::addresses::regions(level, region->areaid) : std::vector<WMCityBaseClass>{};
}

void AreaChoosePickVC::fillColumn(long component, std::vector<WMCityBaseClass> regions)
{
    (component == 0 ? provinceModelArray : component == 1 ? cityModelArray : areaModelArray) = std::move(regions);
    // The reload follows the assignment so that the picker counts the new rows. Going back to row
    // 0 keeps a row number from the old list, say 12, from pointing past a shorter new one.
    myPickView->reloadComponent(component);
    myPickView->selectRow(0, component, true);
}

void AreaChoosePickVC::dealSelectedData()
{
    const auto* province = selectedIn(provinceModelArray, myPickView->selectedRowInComponent(0));
    auto listener = delegate.lock();
    // Without a province there is nothing to report, while a missing city or area is passed on as
    // null. The pointers lead into this picker's own vectors, so a listener copies what it wants
    // to keep.
    if (!province || !listener) return;
    listener->didSelectProvinceModel(*this, *province,
                                     selectedIn(cityModelArray, myPickView->selectedRowInComponent(1)),
                                     selectedIn(areaModelArray, myPickView->selectedRowInComponent(2)));
}

void AreaChoosePickVC::finishButtonClick()
{
    // Reporting comes before closing, because the listener may release the picker while handling
    // the close.
    dealSelectedData();
    closeButtonClick();
}

void AreaChoosePickVC::closeButtonClick()
{
    if (auto listener = delegate.lock()) listener->areaChoosePickVCDidClose(*this);
}
