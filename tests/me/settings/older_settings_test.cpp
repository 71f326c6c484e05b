// The older settings screens: the font rows, the switches, the two-step clearing and the offline
// download's channel list.
#include <filesystem>
#include <fstream>

#include "foundation/stores/cache_clearing.hpp"
#include "me/settings/older_settings.hpp"
#include "news/legacy/download/tq_download_view.hpp"
#include "platform/ui/alert.hpp"
#include "tests/me/me_test.hpp"
#include "ui-kit/controls/small_controls.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// Takes the section first, the reverse of indexPathForRow, so cellAt(0, 4) is row 4 of section 0.
// Both numbers are long, so a swapped pair still compiles.
NSIndexPath cellAt(long section, long row) { return NSIndexPath::indexPathForRow(row, section); }

class OlderSettingsTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        standIn("TQFeedBackViewController");
        standIn("TQAboutMeViewController");
        standIn("RQSetFontVC");
        standIn("RQAboutNewsVC");
    }
    // Asks the screen itself for the cell instead of reading one the table holds, so a call made
    // after a change shows the current state. A cell of another type comes back null and the
    // callers dereference it at once, so use this only for rows built as TQSettingCell.
    std::shared_ptr<TQSettingCell> row(SettingViewController& screen, long section, long r)
    {
        return std::dynamic_pointer_cast<TQSettingCell>(
            screen.cellForRowAtIndexPath(*screen.settingTableView, cellAt(section, r)));
    }
};

TEST_F(OlderSettingsTest, TheFontWordShowsOnBothScreensAndTheFontPageStoresIt)
{
    // Guards the absent-word defaults ("中   " and "特大") and that a choice shows on return.
    auto settings = open(UIViewController::make<SettingViewController>());
    // The padding is part of the label's text: three trailing spaces here, four leading ones on
    // the font page, while the stored word has none.
    EXPECT_EQ(row(*settings, 0, 0)->markLable->text(), "中   ");
    auto older = open(UIViewController::make<RQSettingVC>());
    auto olderRow = std::dynamic_pointer_cast<RQSetCell>(older->cellForRowAtIndexPath(*older->myTableView, cellAt(0, 0)));
    EXPECT_EQ(olderRow->markLab->text(), "特大");

    auto font = open(UIViewController::make<TQSetFontViewController>());
    auto& table = *font->fontTypeTableView;
    // Nothing is stored yet, so row 2 is the page's default, and it is the row that has to lose
    // its mark after the choice below.
    EXPECT_EQ(font->cellForRowAtIndexPath(table, cellAt(0, 2))->accessoryType, UITableViewCellAccessoryCheckmark);
    font->didSelectRowAtIndexPath(table, cellAt(0, 0));
    EXPECT_EQ(defaults().objectForKey("font_type"), "超大");
    EXPECT_EQ(font->cellForRowAtIndexPath(table, cellAt(0, 0))->textLabel()->text(), "    超大");
    EXPECT_EQ(font->cellForRowAtIndexPath(table, cellAt(0, 0))->accessoryType, UITableViewCellAccessoryCheckmark);
    EXPECT_EQ(font->cellForRowAtIndexPath(table, cellAt(0, 2))->accessoryType, UITableViewCellAccessoryNone);
    // This screen was opened before the choice and is not reopened, so the new word can only
    // appear if the cell reads the stored value when it is built.
    EXPECT_EQ(row(*settings, 0, 0)->markLable->text(), "超大   ");
}

TEST_F(OlderSettingsTest, SwitchesStoreAtOnce)
{
    // Guards the two switches writing their own keys the moment they change.
    auto settings = open(UIViewController::make<SettingViewController>());
    for (const auto& [r, key] : std::vector<std::pair<long, std::string>>{{1, "isTuiSong"}, {3, "isHavePicture"}}) {
        auto cell = row(*settings, 0, r);
        ASSERT_FALSE(cell->switch_TQ->hidden()) << key;
        // On comes before off for a reason: boolForKey also gives false for an absent key, so the
        // off half alone would pass even if nothing were written.
        cell->switch_TQ->seton(true, false);
        EXPECT_TRUE(defaults().boolForKey(key)) << key;
        cell->switch_TQ->seton(false, false);
        EXPECT_FALSE(defaults().boolForKey(key)) << key;
    }
}

TEST_F(OlderSettingsTest, ClearingShowsItsStepsAndEmptiesTheCaches)
{
    // Guards the interim title, the work after one turn of the run loop, the alert and the title back.
    const auto leftover = nw::cachesFolderPath() / "older-settings-leftover.bin";
    // An ofstream creates no folders; without this the file would silently not be written.
    std::filesystem::create_directories(leftover.parent_path());
    // The temporary stream closes at the end of this statement, so the 4096 bytes are on disk
    // before the clearing starts.
    std::ofstream(leftover) << std::string(4096, 'x');
    auto settings = open(UIViewController::make<SettingViewController>());
    settings->didSelectRowAtIndexPath(*settings->settingTableView, cellAt(0, 4));
    EXPECT_EQ(row(*settings, 0, 4)->titleLabel->text(), "清除中……");
    // No pump has run since the tap, so the file must still be there; deleting it inside the tap
    // would fail here.
    EXPECT_TRUE(std::filesystem::exists(leftover));
    pump();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(row(*settings, 0, 4)->titleLabel->text(), "清除缓存");
    EXPECT_TRUE(nw::findAlert("清除缓存成功"));
}

TEST_F(OlderSettingsTest, TheOfflineDownloadListsTheDownloadChannelsOrElseTheServerList)
{
    // Guards the overlay's list: "NEWSDOWNLOAD" when it holds a list, else "NEWS1"; the dismiss
    // forgets the holder.
    const Json server = {{{"mobilecolumnid", 8}, {"mobilecolumnname", "头条"}}, {{"mobilecolumnid", 9}, {"mobilecolumnname", "本地"}}};
    // Only channel 9 of the two, so the overlay's list tells which key it came from.
    const Json chosen = {{{"mobilecolumnid", 9}, {"mobilecolumnname", "本地"}}};
    // A null first value means "NEWSDOWNLOAD" is absent. "NEWS1" is set in both rounds, so in the
    // second the chosen list has to win over a server list that is also present.
    for (const auto& [download, want] : std::vector<std::pair<Json, Json>>{{Json(), server}, {chosen, chosen}}) {
        defaults().setObject(server, "NEWS1");
        if (download.is_null())
            defaults().removeObjectForKey("NEWSDOWNLOAD");
        else
            defaults().setObject(download, "NEWSDOWNLOAD");
        auto settings = open(UIViewController::make<SettingViewController>());
        settings->didSelectRowAtIndexPath(*settings->settingTableView, cellAt(0, 2));
        ASSERT_TRUE(settings->clearView);
        auto overlay = std::dynamic_pointer_cast<TQDownLoadView>(settings->clearView->subviews().front());
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->dataArray, want);
        // The local pointer keeps the overlay alive while its own block makes the screen drop the
        // holder.
        overlay->dismissBlock();
        EXPECT_FALSE(settings->clearView);
    }
}

TEST_F(OlderSettingsTest, AGuestAskingForFeedbackGetsTheLoginScreen)
{
    // Guards the feedback row's login gate on the older screen only (RQSettingVC asks nothing).
    signOut();
    auto settings = open(UIViewController::make<SettingViewController>());
    settings->didSelectRowAtIndexPath(*settings->settingTableView, cellAt(1, 0));
    auto older = open(UIViewController::make<RQSettingVC>());
    older->didSelectRowAtIndexPath(*older->myTableView, cellAt(1, 0));
    older->didSelectRowAtIndexPath(*older->myTableView, cellAt(0, 0));
    // Three taps, three screens. It has to stop the test on a mismatch because the next line
    // indexes the third entry.
    ASSERT_EQ(opened.size(), 3u);
    // RQSetFontVC serves more than one choice through setType, so its name alone would not show
    // that the font choice was asked for.
    EXPECT_EQ(opened[2].second["setType"], 1);
    EXPECT_EQ(takeOpened(), (std::vector<std::string>{"LoginViewController", "TQFeedBackViewController", "RQSetFontVC"}));
}

}  // namespace NW_UNITY_ID
}  // namespace
