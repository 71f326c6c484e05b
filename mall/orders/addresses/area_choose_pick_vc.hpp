#pragma once
// The region wheel: province, city and county from the app's region resources, in three columns
// under a white bar (close button, "确定") over a half-transparent black cover. The address editor
// lays it over itself as a child screen. Every opening starts at the first province, its first
// city and that city's first county; a new province resets city and county, a new city the county.
// "确定" reports the three (city or county none when its column is empty) and then asks to close;
// the close button and the cover only ask to close. The owner removes it.
#include <memory>
#include <vector>

#include "mall/orders/addresses/address_records.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/view_controller.hpp"

class AreaChoosePickVC;

class AreaChoosePickVCDelegate {
public:
    virtual ~AreaChoosePickVCDelegate() = default;
    virtual void didSelectProvinceModel(AreaChoosePickVC&, const WMCityBaseClass& /*province*/,
                                        const WMCityBaseClass* /*city*/, const WMCityBaseClass* /*area*/)
    {}
    virtual void areaChoosePickVCDidClose(AreaChoosePickVC&) {}
};

class AreaChoosePickVC : public UIViewController, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    static constexpr const char* kFinishTitle = "确定";

    std::weak_ptr<AreaChoosePickVCDelegate> delegate;
    std::vector<WMCityBaseClass> provinceModelArray, cityModelArray, areaModelArray;
    std::shared_ptr<UIPickerView> myPickView;
    std::shared_ptr<UIView> menuView;
    std::shared_ptr<UIButton> finishButton, coverButton, closeButton;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UIPickerViewDataSource
    long numberOfComponentsInPickerView(UIPickerView&) override { return 3; }
    long numberOfRowsInComponent(UIPickerView&, long component) override;
    // ---- UIPickerViewDelegate
    std::optional<std::string> titleForRow(UIPickerView&, long row, long component) override;
    void didSelectRow(UIPickerView&, long row, long component) override;

    // ---- the picker's own actions
    void requestProvinceData();
    void requestCityData();
    void requestAreaData();
    void dealSelectedData();
    void finishButtonClick();
    void closeButtonClick();

private:
    const std::vector<WMCityBaseClass>& column(long component) const;
    // The regions of `level` inside the one selected in `component`; none when none is selected.
    std::vector<WMCityBaseClass> regionsInSelected(long component, const char* level) const;
    // Shows the regions in that column with its first row selected.
    void fillColumn(long component, std::vector<WMCityBaseClass> regions);
};
