// The settings: the size texts and the clearing of a real caches folder with the stores working
// afterwards, the font and voice pages, the push switch, the about page's version line.
#include <filesystem>
#include <fstream>

#include "foundation/stores/cache_clearing.hpp"
#include "foundation/stores/kw_library_sqlite.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "foundation/stores/tq_library_sqlite.hpp"
#include "me/settings/rq_about_news_vc.hpp"
#include "me/settings/rq_set_view_controller.hpp"
#include "me/settings/rq_wset_cell.hpp"
#include "me/settings/tq_about_me_view_controller.hpp"
#include "news/article/dovuza_default.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/vendor/push_service.hpp"
#include "tests/me/me_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;
namespace fs = std::filesystem;

void writeFile(const fs::path& path, std::size_t bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

class MeSettingsTest : public MeTest {
protected:
    std::shared_ptr<RQSetFontVC> openChoice(long setType)
    {
        auto page = UIViewController::make<RQSetFontVC>();
        page->setType = setType;
        return open(page);
    }
    // The rows that carry the check mark.
    static std::vector<long> checkedRows(RQSetFontVC& page)
    {
        std::vector<long> rows;
        for (long r = 0; r < page.numberOfRowsInSection(*page.tableView, 0); ++r)
            if (page.cellForRowAtIndexPath(*page.tableView, NSIndexPath::indexPathForRow(r, 0))->accessoryType ==
                UITableViewCellAccessoryCheckmark)
                rows.push_back(r);
        return rows;
    }
    static void choose(RQSetFontVC& page, long row)
    {
        page.didSelectRowAtIndexPath(*page.tableView, NSIndexPath::indexPathForRow(row, 0));
    }
};

TEST(MeCacheSizeTest, SizesReadInTheUnitThePhoneShows)
{
    // Guards the unit edges: 1022 is the last count in bytes, 1023 already reads as kilobytes.
    const std::vector<std::pair<std::uint64_t, std::string>> cases{
        {0, "0 B"}, {1022, "1022 B"}, {1023, "1.0 KB"}, {1536, "1.5 KB"}, {1047552, "1.0 MB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(RQFileTool::stringFromFileSize(bytes), text) << bytes;
}

TEST_F(MeSettingsTest, ClearingEmptiesTheCachesAndEveryStoreWorksAfterwardsTwiceInARow)
{
    // Guards the decided clearing: no store may write into a deleted file, nothing outside the
    // caches folder may go, and the folder itself must stay.
    const fs::path caches = nw::cachesFolderPath();
    const fs::path outside = scratch() / "kept" / "photo.jpg";
    writeFile(outside, 10);
    writeFile(caches / "TQCaches" / "ImageCache" / "a.png", 3000);
    fs::create_directory_symlink(outside.parent_path(), caches / "link-out");
    auto& feed = QJStatusDatabase::sharedDatabase();
    QJStatusParam news;
    news.access_token = "news";
    news.channel = "5";
    for (int round = 0; round < 2; ++round) {
        feed.saveStatusDictArray(Json::array({{{"newsid", "1"}, {"title", "旧的头条"}}}), "news", "5", "newsid");
        {
            auto marks = TQLibrarySqlite::sharedLibrarySqlite().openDataBase();
            ASSERT_TRUE(marks);
            marks.insertID(Json(7), Json(1), 1);
        }
        nw::clearCachesFolder();
        EXPECT_TRUE(fs::is_directory(caches)) << round;
        EXPECT_FALSE(fs::exists(caches / "TQCaches")) << round;
        std::error_code linkError;
        EXPECT_FALSE(fs::exists(fs::symlink_status(caches / "link-out", linkError))) << round;
        EXPECT_TRUE(fs::exists(outside)) << round;
        EXPECT_TRUE(fs::exists(TQLibrarySqlite::sharedLibrarySqlite().filePath())) << round;
        EXPECT_TRUE(feed.cachedStatusesWithParam(news).empty()) << round;
        // Written again after the clearing, into files that exist.
        feed.saveStatusDictArray(Json::array({{{"newsid", "2"}, {"title", "新的头条"}}}), "news", "5", "newsid");
        const auto rows = feed.cachedStatusesWithParam(news);
        ASSERT_EQ(rows.size(), 1u) << round;
        EXPECT_EQ(rows[0].value("title", ""), "新的头条");
        EXPECT_TRUE(fs::exists(feed.dataBasePath())) << round;
        auto marks = TQLibrarySqlite::sharedLibrarySqlite().openDataBase();
        ASSERT_TRUE(marks);
        EXPECT_FALSE(marks.queryExistID(Json(7), Json(1), 1)) << round;
        EXPECT_TRUE(marks.insertID(Json(8), Json(1), 1)) << round;
        marks.closeDataBase();
        EXPECT_TRUE(KWLibrarySqlite::sharedLibrarySqlite().insertData({{"newsid", "3"}, {"tlilte", "离线"}}, 0))
            << round;
        EXPECT_TRUE(fs::exists(KWLibrarySqlite::sharedLibrarySqlite().filePath())) << round;
    }
}

TEST_F(MeSettingsTest, TheCacheRowShowsWhatIsLeftAndTheToastSlidesInAndGoes)
{
    // Guards the row and toast on the clock: the size after a clearing is what is really left.
    writeFile(nw::cachesFolderPath() / "TQCaches" / "big.bin", 2 * 1024 * 1024);
    auto settings = open(UIViewController::make<RQSetViewController>());
    EXPECT_EQ(settings->sizeString.substr(settings->sizeString.size() - 2), "MB");
    settings->didSelectRowAtIndexPath(*settings->tableViewDefault, NSIndexPath::indexPathForRow(0, 2));
    auto toast = settings->clearedToast.lock();
    ASSERT_TRUE(toast);
    EXPECT_EQ(settings->sizeString, RQFileTool::fileSize());
    EXPECT_EQ(settings->sizeString.find("MB"), std::string::npos);
    advance(RQSetViewController::kToastSlideSeconds + 0.01);
    EXPECT_EQ(toast->center().y, UIScreen::mainScreen()->bounds().size.height / 2);
    advance(RQSetViewController::kToastFadeSeconds + 0.01);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(MeSettingsTest, TheFontPageChecksTheStoredSizeAndStoresSizeAndIndex)
{
    // Guards the reversed table: row 0 is the largest size and index 3.
    auto page = openChoice(RQSetFontVC::kFontMode);
    EXPECT_EQ(page->titleLable()->text(), "正文字号");
    EXPECT_EQ(checkedRows(*page), std::vector<long>{3});  // nothing stored: 小
    const std::vector<std::tuple<long, std::int64_t, std::int64_t>> cases{{0, 22, 3}, {3, 16, 0}, {1, 20, 2}};
    for (const auto& [row, size, index] : cases) {
        choose(*page, row);
        EXPECT_EQ(DOVuzaDefault::newsFontSize(), size) << row;
        EXPECT_EQ(DOVuzaDefault::newsFontSizeIndex(), index) << row;
        EXPECT_EQ(checkedRows(*page), std::vector<long>{row});
    }
}

TEST_F(MeSettingsTest, TheVoicePageChecksTheStoredVoiceAndStoresItsNumber)
{
    // Guards the voice numbers: a number outside the table marks no row.
    auto page = openChoice(2);
    EXPECT_EQ(page->titleLable()->text(), "语音模式");
    EXPECT_EQ(checkedRows(*page), std::vector<long>{0});
    choose(*page, 5);
    EXPECT_EQ(defaults().objectForKey("RQSOUNDSTYPE"), Json("6"));
    defaults().setObject(Json("9"), "RQSOUNDSTYPE");
    EXPECT_TRUE(checkedRows(*openChoice(2)).empty());
}

TEST_F(MeSettingsTest, ThePushSwitchStoresTheFlagAndOffUnregistersTheDevice)
{
    // Guards the decided switch: turning push off must stop the pushes, not only store a flag.
    nw::PushStandIn::reset();
    defaults().setBool(true, "isTuiSong");
    auto settings = open(UIViewController::make<RQSetViewController>());
    auto row = std::dynamic_pointer_cast<RQWSetCell>(
        settings->tableViewDefault->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->switch_TQ->hidden());
    EXPECT_TRUE(row->switch_TQ->on());
    row->switch_TQ->setOn(false);
    row->switch_TQ->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_FALSE(defaults().boolForKey("isTuiSong"));
    EXPECT_EQ(nw::PushStandIn::unregistrations(), 1);
    row->switch_TQ->setOn(true);
    row->switch_TQ->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_TRUE(defaults().boolForKey("isTuiSong"));
    EXPECT_EQ(nw::PushStandIn::unregistrations(), 1);
    nw::PushStandIn::reset();
}

TEST_F(MeSettingsTest, TheAboutPageShowsItsVersionAtOnceAndTheRecordWhenItComes)
{
    // Guards the version line's space and the untouched page on a failure.
    NSBundle::mainBundle().setInfoDictionary(Json{{"CFBundleShortVersionString", "3.1"}});
    transport().once("", "get.mnew.aboutorguide", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    auto offline = open(UIViewController::make<RQAboutNewsVC>());
    EXPECT_EQ(offline->versonLab->text(), "当前版本： 3.1");
    EXPECT_EQ(offline->titleLab->text(), "Tarnwick");
    EXPECT_EQ(offline->contentView->text(), "");
    transport().once(
        "", "get.mnew.aboutorguide",
        Reply::json(meEnvelope({{{"aboutorguidetitle", "塔恩威克晚报"}, {"aboutorguidetext", "创刊于1983年"}}})));
    auto page = open(UIViewController::make<RQAboutNewsVC>());
    EXPECT_EQ(page->titleLab->text(), "塔恩威克晚报");
    EXPECT_EQ(page->contentView->text(), "创刊于1983年");
    EXPECT_EQ(page->myScrollerView->contentSize().height, 700);
    EXPECT_EQ(sentParameters(transport(), "get.mnew.aboutorguide").back(), (Json{{"aboutorguide", "1"}}));
}

// Guards the older about page: the version line "当前版本：3.1" (no space) only once the reply is
// in, whatever the reply; a reply read by type, so that a missing "data", a "data" that is no list
// or a field that is no text leaves that part empty instead of failing.
TEST_F(MeSettingsTest, TheOlderAboutPageReadsTheReplyByType)
{
    NSBundle::mainBundle().setInfoDictionary(Json{{"CFBundleShortVersionString", "3.1"}});
    struct Case {
        const char* what;
        Reply reply;
        const char* title;
        const char* text;
    } cases[] = {
        {"no reply", Reply::failure(nw::HttpError::Code::NotConnectedToInternet), "", ""},
        {"no list", Reply::json({{"verification", 1}, {"data", {{"aboutorguidetitle", "塔恩威克晚报"}}}}), "", ""},
        {"no record", Reply::json(meEnvelope(Json::array())), "", ""},
        {"a number", Reply::json(meEnvelope({{{"aboutorguidetitle", 1983}, {"aboutorguidetext", "创刊于1983年"}}})), "",
         "创刊于1983年"},
        {"the record",
         Reply::json(meEnvelope({{{"aboutorguidetitle", "塔恩威克晚报"}, {"aboutorguidetext", "创刊于1983年"}}})),
         "塔恩威克晚报", "创刊于1983年"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().once("", "get.mnew.aboutorguide", c.reply);
        auto page = open(UIViewController::make<TQAboutMeViewController>());
        ASSERT_TRUE(pumpUntil([&] { return !page->versionLab->text().empty(); }));
        EXPECT_EQ(page->versionLab->text(), "当前版本：3.1");
        EXPECT_EQ(page->titlelable->text(), c.title);
        EXPECT_EQ(page->aboutTextView->text(), c.text);
        EXPECT_EQ(sentParameters(transport(), "get.mnew.aboutorguide").back(), (Json{{"aboutorguide", "1"}}));
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
