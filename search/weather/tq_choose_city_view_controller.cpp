/*
 * Shows the city list grouped by initial and hands the chosen city on. init reads and groups the
 * cities before the view is loaded, and the table methods then work from keyArray and sortDic.
 * Sections 0 and 1 are the located and the used cities, 2 and 3 stay empty, and section s from 4
 * on shows the letter keyArray[s − 2]. A tap is resolved by cityAt, reported to the delegate,
 * stored by saveUserDefault and followed by the pop. UsedCityArray is read again from the user
 * defaults whenever the screen is about to appear.
 */
#include "search/weather/tq_choose_city_view_controller.hpp"

#include <algorithm>

#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "search/weather/tq_pin_yin_letter.hpp"
#include "search/weather/weather_view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kChooserGrey = "#F4F4F4";
constexpr const char* kChooserUsedKey = "UsedCity";
constexpr const char* kChooserCell = "cell";
constexpr const char* kChooserLocatedTitle = "定位城市";
constexpr const char* kChooserUsedTitle = "最常访问城市";
constexpr CGFloat kChooserBarHeight = 64, kChooserButtonSide = 32;
// Sections before the letters: the located city, the used cities and the two empty keys.
constexpr long kChooserLocatedSection = 0, kChooserUsedSection = 1, kChooserFirstLetterSection = 4;
// The empty texts at the head of keyArray, and also the distance between a letter's section and
// its key: section 4 is keyArray[2], the first letter.
constexpr long kChooserLeadingKeys = 2;

}  // namespace

// ---- UIViewController

void TQChooseCityViewController::init()
{
    UIViewController::init();
    hidesBottomBarWhenPushed = true;
    allCityArray = ParseXML::make()->getADData();
    for (const auto& city : allCityArray) {
        // The parser drops records with an empty name, so there is a character at index 0.
        const char letter = TQPinYinLetter::pinyinFirstLetter(nw::characterAtIndex(city->cityName, 0));
        // Shifts a lower-case letter to upper case: 'c' is 99, less 97 plus 65 gives 67, 'C'. '#'
        // is kept as it is, since the shift would turn it into another character.
        const std::string key(1, letter == '#' ? '#' : static_cast<char>(letter - 'a' + 'A'));
        sortDic[key].push_back(city);
    }
    // These two stand for the located and the used section in the index strip; letterSection, the
    // headings and the index mapping all count on there being exactly two.
    keyArray = {"", ""};
    // The map runs in ascending key order, so '#' (35) comes before 'A' (65).
    for (const auto& [letter, cities] : sortDic) keyArray.push_back(letter);
}

void TQChooseCityViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(kChooserGrey));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;

    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screen.width, kChooserBarHeight));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setFrame(CGRectMake(10, 26, kChooserButtonSide, kChooserButtonSide));
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("close_btn"), UIControlStateNormal);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("close_btn"), UIControlStateHighlighted);
    // The button belongs to the bar and the bar to this screen, so the action holds the screen
    // weakly to avoid a ring of owners.
    std::weak_ptr<TQChooseCityViewController> weak = sharedAs<TQChooseCityViewController>();
    navBar->leftBtn->addTarget(shared_from_this(), "backLastViewController",
                               nw::weakCall(weak, &TQChooseCityViewController::backLastViewController),
                               UIControlEventTouchUpInside);
    navBar->titleLable->setFrame(CGRectMake(0, 31, screen.width, 20));
    navBar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    navBar->titleLable->font = UIFont::boldSystemFontOfSize(17);
    // With the title "长沙" the bar reads "定位城市-长沙".
    navBar->titleLable->setText(std::string(kChooserLocatedTitle) + "-" + title());
    view()->addSubview(navBar);

    // Takes the height left under the bar: 603 points on a screen 667 high.
    chooseCityTableView = UITableView::withStyle(
        CGRectMake(0, kChooserBarHeight, screen.width, screen.height - kChooserBarHeight), UITableViewStylePlain);
    chooseCityTableView->setBackgroundColor(UIColor::clearColor());
    chooseCityTableView->setDataSource(sharedAs<UITableViewDataSource>());
    chooseCityTableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(chooseCityTableView);
    readUsedCities();
}

void TQChooseCityViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent);
    readUsedCities();
    // The row count of the used section comes from UsedCityArray, so the table has to reload after
    // the array was read again.
    if (chooseCityTableView) chooseCityTableView->reloadData();
}

void TQChooseCityViewController::readUsedCities()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(kChooserUsedKey);
    // With nothing stored, or something other than a list, the names in memory stay as they are.
    if (!stored.is_array()) return;
    // Emptied first because viewDidLoad and viewWillAppear both read, which would otherwise double
    // the names.
    UsedCityArray.clear();
    for (const Json& name : stored)
        if (name.is_string()) UsedCityArray.push_back(name.get<std::string>());
}

// ---- UITableViewDataSource

long TQChooseCityViewController::numberOfSectionsInTableView(UITableView&)
{
    // keyArray already counts two entries besides the letters, and two more sections precede them.
    // With 23 letters there are 25 keys and 27 sections, the last one, 26, showing keyArray[24].
    return static_cast<long>(keyArray.size()) + 2;
}

// Gives the cities of a letter's section, or null for sections 0 to 3 and those past the last key.
// The pointer leads into sortDic, so it holds only while that entry stays in the map.
const std::vector<std::shared_ptr<TQCityData>>* TQChooseCityViewController::letterSection(long section) const
{
    if (section < kChooserFirstLetterSection) return nullptr;
    const auto key = static_cast<std::size_t>(section - kChooserLeadingKeys);
    if (key >= keyArray.size()) return nullptr;
    auto found = sortDic.find(keyArray[key]);
    return found == sortDic.end() ? nullptr : &found->second;
}

long TQChooseCityViewController::numberOfRowsInSection(UITableView&, long section)
{
    if (section == kChooserLocatedSection) return 1;
    if (section == kChooserUsedSection) return static_cast<long>(UsedCityArray.size());
    const auto* cities = letterSection(section);
    // The empty sections 2 and 3 end here with no rows.
    return cities ? static_cast<long>(cities->size()) : 0;
}

std::shared_ptr<UITableViewCell> TQChooseCityViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>(kChooserCell);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    std::string text;
    if (indexPath.section == kChooserLocatedSection) {
        text = title();
    } else if (indexPath.section == kChooserUsedSection) {
        if (indexPath.row >= 0 && indexPath.row < static_cast<long>(UsedCityArray.size()))
            text = UsedCityArray[static_cast<std::size_t>(indexPath.row)];
    } else if (const auto* cities = letterSection(indexPath.section);
               cities && indexPath.row >= 0 && indexPath.row < static_cast<long>(cities->size())) {
        text = (*cities)[static_cast<std::size_t>(indexPath.row)]->cityName;
    }
    // Set even when the text is empty, since a reused cell still carries the text of its former
    // row.
    cell->textLabel()->setText(text);
    return cell;
}

std::optional<std::string> TQChooseCityViewController::titleForHeaderInSection(UITableView&, long section)
{
    if (section == kChooserLocatedSection) return kChooserLocatedTitle;
    if (section == kChooserUsedSection) return kChooserUsedTitle;
    // The empty sections get no heading at all, unlike an empty one.
    if (section < kChooserFirstLetterSection) return std::nullopt;
    const auto key = static_cast<std::size_t>(section - kChooserLeadingKeys);
    if (key >= keyArray.size()) return std::nullopt;
    return keyArray[key];
}

std::vector<std::string> TQChooseCityViewController::sectionIndexTitlesForTableView(UITableView&) { return keyArray; }

long TQChooseCityViewController::sectionForSectionIndexTitle(UITableView&, const std::string&, long index)
{
    // The first two index entries lead to sections 0 and 1, the letters skip the empty sections:
    // index 2 goes to 4, index 5 to 7.
    return index < kChooserLeadingKeys ? index : index + kChooserLeadingKeys;
}

// ---- UITableViewDelegate

std::shared_ptr<TQCityData> TQChooseCityViewController::cityAt(const NSIndexPath& indexPath) const
{
    // The title may be longer than the list's name for the city, so it is matched by prefix and
    // not by equality.
    if (indexPath.section == kChooserLocatedSection) return nw::weather::lastCityPrefixing(allCityArray, title());
    if (indexPath.section == kChooserUsedSection) {
        if (indexPath.row < 0 || indexPath.row >= static_cast<long>(UsedCityArray.size())) return nullptr;
        // The defaults keep names alone, so the record with its code is looked up in the list
        // again; null when no city matches.
        return nw::weather::lastCityPrefixing(allCityArray, UsedCityArray[static_cast<std::size_t>(indexPath.row)]);
    }
    const auto* cities = letterSection(indexPath.section);
    if (!cities || indexPath.row < 0 || indexPath.row >= static_cast<long>(cities->size())) return nullptr;
    return (*cities)[static_cast<std::size_t>(indexPath.row)];
}

void TQChooseCityViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (auto city = cityAt(indexPath)) {
        // The delegate is held weakly; if it is gone, the choice is still remembered and the
        // screen still closes.
        if (auto delegate = chooseDelegate.lock()) delegate->backToTQWeatherViewController(city);
        // Stores the list's own name and not the title: a located "长沙市" matched to "长沙" is kept as
        // "长沙".
        saveUserDefault(city->cityName);
    }
    backLastViewController();
}

// ---- the chooser's own actions

void TQChooseCityViewController::saveUserDefault(const std::string& name)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The first choice ever stored: the list is written out as it stands, with no search for a
    // duplicate and no trimming.
    if (defaults.objectForKey(kChooserUsedKey).is_null()) {
        UsedCityArray.push_back(name);
        defaults.setObject(Json(UsedCityArray), kChooserUsedKey);
        defaults.synchronize();
        return;
    }
    // A name chosen before keeps its place.
    if (std::find(UsedCityArray.begin(), UsedCityArray.end(), name) != UsedCityArray.end()) return;
    UsedCityArray.insert(UsedCityArray.begin(), name);
    // With five names stored, a new one in front makes six, and the last, the oldest, is left out
    // of the stored list. UsedCityArray itself keeps all six until it is read again.
    const std::size_t kept = std::min(UsedCityArray.size(), kUsedCitiesKept);
    defaults.setObject(Json(std::vector<std::string>(UsedCityArray.begin(), UsedCityArray.begin() + kept)),
                       kChooserUsedKey);
    defaults.synchronize();
}

void TQChooseCityViewController::backLastViewController()
{
    // Does nothing when the screen is not inside a navigation controller.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
