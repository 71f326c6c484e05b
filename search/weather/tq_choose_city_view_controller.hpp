#pragma once
// The city chooser of the weather page ("TQChooseCityViewController" {"title"}): the bundle's
// city list by initial letter under "定位城市" (the page's city, `title`) and "最常访问城市" (the
// cities chosen lately, newest first, at most five, kept in the user defaults under "UsedCity"),
// with the letters as the section index. A choice goes to `chooseDelegate` and is remembered;
// the chooser then pops itself, also when the located city matches no city of the list.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "search/weather/parse_xml.hpp"

class KWNavigationBar;
class TQchooseViewControllerDelegate;

class TQChooseCityViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TQChooseCityViewController";
    static constexpr std::size_t kUsedCitiesKept = 5;

    std::weak_ptr<TQchooseViewControllerDelegate> chooseDelegate;
    std::vector<std::shared_ptr<TQCityData>> allCityArray;
    // Upper-case initial → that letter's cities in list order.
    std::map<std::string, std::vector<std::shared_ptr<TQCityData>>> sortDic;
    // Two empty texts, then the letters in ascending order.
    std::vector<std::string> keyArray;
    std::vector<std::string> UsedCityArray;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> chooseCityTableView;

    // ---- UIViewController
    // Reads the city list and groups it (`initWithNibName:bundle:`).
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(UITableView& tableView, long section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView& tableView) override;
    long sectionForSectionIndexTitle(UITableView& tableView, const std::string& title, long index) override;

    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the chooser's own actions
    // Remembers a chosen city's name in "UsedCity".
    void saveUserDefault(const std::string& name);
    void backLastViewController();

private:
    void readUsedCities();
    // The city a row shows; null for the located row when no city names it.
    std::shared_ptr<TQCityData> cityAt(const NSIndexPath& indexPath) const;
    const std::vector<std::shared_ptr<TQCityData>>* letterSection(long section) const;
};
