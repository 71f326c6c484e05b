/*
 * Checks the square's data calls, and the jumps that open screens from its records, against
 * scripted server replies. The first fixture starts a call through ask(), pumps so that the reply
 * arrives, and then reads the kept Answer and the status database. The second registers screen
 * factories that note their name and arguments, so a jump is judged by what it asked the registry
 * for. Reachability, the database, the signed-in member and the registry are shared state, so the
 * cases set what they depend on before they act.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/square/data/qj_dis_data.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "community/square/discover/qj_discover_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "news/article/article_records.hpp"
#include "news/home/news_records.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// A good reply has its list under "data" and a "verification" of 1.
Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

// The answer of one facade operation: whether it came, when, and what.
template <class T> struct Answer {
    bool called = false;
    // True when the callback ran before the operation had returned to its caller.
    bool insideTheCall = false;
    // No value after an answer means the call failed; an empty list is a result of its own, and
    // the tests tell the two apart.
    std::optional<QJDisData::List<T>> records;
};

// Starts the operation and hands back a record that its callback fills in, possibly later. The
// callback shares ownership of both objects, so it may run after this function has returned.
// Callers pump before they read the records.
template <class T> std::shared_ptr<Answer<T>> ask(void (*operation)(QJDisData::Answer<T>))
{
    auto answer = std::make_shared<Answer<T>>();
    auto returned = std::make_shared<bool>(false);
    operation([answer, returned](auto records) {
        EXPECT_FALSE(answer->called) << "answered twice";
        answer->called = true;
        // The flag behind returned is set only once operation() is back, so it is still false here
        // exactly when the callback runs synchronously.
        answer->insideTheCall = !*returned;
        answer->records = std::move(records);
    });
    *returned = true;
    return answer;
}

// The base fixture is set up first, then the model classes and the square's record types are
// registered, because the tests turn JSON into models and store them.
class SquareDataTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        app::registerModelClasses();
        square::registerSquareRecords();
    }
    // Changes only what the monitor reports; the scripted transport is left as it is.
    static void goOffline() { NetworkMonitor::shared().simulate(NetworkConditions::offline()); }

    Json sentParams(const std::string& callName) { return callParameters(transport(), callName); }
};

TEST_F(SquareDataTest, EachListSendsItsParametersWithTheirTypes)
{
    // Guards the wire form: "place" and "gallery" go as numbers, the column id as the text "2",
    // the plug-ins with no business parameter.
    transport().setFallback(Reply::json(page(Json::array())));
    // The four calls start in this order before the one pump, so the carousel's picture request is
    // recorded ahead of the bulletin's.
    ask(&QJDisData::disAdvOfTop);
    ask(&QJDisData::disBroadcast);
    ask(&QJDisData::disCategory);
    ask(&QJDisData::disPlugin);
    pump();
    const Json pictures = sentParams("get.news.picture");
    EXPECT_EQ(sentParams("get.nextcolumn.list"), Json({{"mobilecolumnid", "2"}}));
    // These are the bulletin's parameters, with place 107; the carousel's, with place 106, are
    // read from the first recorded request below.
    EXPECT_EQ(pictures, Json({{"gallery", 2}, {"place", 107}, {"topnum", 4}}));
    ASSERT_EQ(transport().requestsNamed("get.news.picture").size(), 2u);
    auto first = NSURL::URLWithString(transport().requestsNamed("get.news.picture").front().url);
    for (const auto& [name, value] : first->queryItems()) {
        if (name == "Params") {
            // The business parameters travel encrypted in one query item, so they are decrypted
            // and parsed before the comparison. Comparing as JSON also tells the number 2 from the
            // text "2".
            EXPECT_EQ(Json::parse(*api::decryptParams(value, "abcd1234")), Json({{"gallery", 2}, {"place", 106}}));
        }
    }
    EXPECT_EQ(sentParams("get.plug.list"), Json::object());
}

TEST_F(SquareDataTest, AnswersOnlineOfflineAndAfterFailures)
{
    // Guards the facade's table: fresh records online (stored after the answer), a failure as none
    // with the copy kept, offline the copy (or an empty list) on a later turn, never inside the call.
    const Json columns = Json::array({{{"mobilecolumnid", 7}, {"mobilecolumnname", "房产"}},
                                      {{"mobilecolumnid", 9}, {"mobilecolumnname", "汽车"}}});
    struct Case {
        const char* name;
        std::optional<Reply> reply;  // none: offline
        std::size_t stored;          // records stored before the call
        // No value expects a failure, while 0 expects a list that came and is empty.
        std::optional<std::size_t> answered;
        std::size_t storedAfter;
    } cases[] = {
        {"online with records", Reply::json(page(columns)), 0, 2, 2},
        {"online, empty reply", Reply::json(page(Json::array())), 2, 0, 2},
        {"online, failed call", Reply::failure(HttpError::TimedOut), 2, std::nullopt, 2},
        {"offline with a copy", std::nullopt, 2, 2, 2},
        {"offline without a copy", std::nullopt, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The database and the monitor outlive a case, so both are set afresh; otherwise the
        // records or the offline state of one case would leak into the next.
        QJStatusDatabase::sharedDatabase().deleteDatabase();
        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
        if (c.stored) {
            // The copy goes under "discolumn", where the facade has to find it for the case
            // "offline with a copy" to answer with two records.
            QJStatusDatabase::sharedDatabase().saveStatusDictArray(
                std::vector{QJModel::modelOfDictionary<DOVuzaCategory>(columns[0]),
                            QJModel::modelOfDictionary<DOVuzaCategory>(columns[1])},
                "discolumn", "discolumn", "mobilecolumnid");
        }
        if (c.reply) transport().once("", "get.nextcolumn.list", *c.reply);
        else goOffline();
        auto answer = ask(&QJDisData::disCategory);
        // Checked before the pump: an operation that answered synchronously would already have set
        // this flag.
        EXPECT_FALSE(answer->insideTheCall);
        pump();
        ASSERT_TRUE(answer->called);
        EXPECT_EQ(answer->records.has_value(), c.answered.has_value());
        if (c.answered && answer->records) {
            EXPECT_EQ(answer->records->size(), *c.answered);
            if (*c.answered) {
                // back() needs a non-empty list. The second column coming last shows that the
                // order is kept, both from the reply and from the stored copy.
                EXPECT_EQ(answer->records->back()->mobilecolumnname, "汽车");
            }
        }
        // Asks the database itself, so the kept copy is proved apart from the answer: after an
        // empty reply the caller gets 0 records while the 2 stored ones remain.
        QJStatusParam param;
        param.access_token = "discolumn";
        param.channel = "discolumn";
        EXPECT_EQ(QJStatusDatabase::sharedDatabase().cachedStatusesWithParam(param).size(), c.storedAfter);
    }
}

// Nine fields go in, and "sort" and "Plugtype" are the two that do not come out. The online call
// both answers and stores; the offline call then reads that copy, so the two dictionaries must
// agree.
TEST_F(SquareDataTest, AStoredPluginComesBackWithExactlyItsSevenFields)
{
    const Json plugin = {{"Plugid", "12"},       {"isshowhead", 1},   {"Plugname", "公交查询"},
                         {"Plugaddress", "http://m.test/bus"}, {"Plugdescription", "实时公交"},
                         {"Plugstate", "1"},     {"icon", "http://m.test/bus.png"},
                         {"sort", 3},            {"Plugtype", "城市"}};
    transport().once("", "get.plug.list", Reply::json(page(Json::array({plugin}))));
    auto online = ask(&QJDisData::disPlugin);
    pump();
    ASSERT_TRUE(online->records);
    goOffline();
    auto offline = ask(&QJDisData::disPlugin);
    pump();
    ASSERT_TRUE(offline->records);
    ASSERT_EQ(offline->records->size(), 1u);
    const auto& back = *offline->records->front();
    // The reply gave the text "12" here and the text "1" for Plugstate; the model turns them into
    // a number and a flag.
    EXPECT_EQ(back.Plugid, 12);
    EXPECT_EQ(back.isshowhead, 1);
    EXPECT_EQ(back.Plugname, "公交查询");
    EXPECT_EQ(back.Plugaddress, "http://m.test/bus");
    EXPECT_EQ(back.Plugdescription, "实时公交");
    EXPECT_TRUE(back.Plugstate);
    EXPECT_EQ(back.icon, "http://m.test/bus.png");
    EXPECT_EQ(back.dictionary(), online->records->front()->dictionary());
    EXPECT_EQ(back.dictionary().size(), 7u);
}

// ---- the jump manager

struct Recorded {
    std::string className;
    Json arguments;
};

// Records the screens a jump asks for, in order, instead of building the real ones.
class SquareJumpTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
        // A plain controller is enough for the jump to push. The name is kept as a string inside
        // the closure, since the factory runs long after this loop has ended.
        for (const char* name : {"RQWebView", "HHBookViewController", "RQActivityViewController", "QJShowmeViewController",
                                 "RQLiveListController", "RQRebellionViewController", "ShakeTableViewController"})
            ScreenRegistry::registerScreen(name, [this, name = std::string(name)](const Json& arguments) {
                opened.push_back({name, arguments});
                return UIViewController::make<UIViewController>();
            });
        nav = showNavigation();
    }
    void TearDown() override
    {
        // The factories hold a pointer to this fixture, so they are removed before it goes away.
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    std::vector<Recorded> opened;
    std::shared_ptr<UINavigationController> nav;
};

TEST_F(SquareJumpTest, AColumnCarriesTheMemberTokenOnlyToTheClientsOwnHosts)
{
    // The tokens are DES-CBC (key and vector "abcd1234", PKCS#7) of the member id, as openssl gives
    // them: `printf -- -10000 | openssl enc -des-cbc -K 6162636431323334 -iv 6162636431323334`.
    const std::string guest = "E6BEF1A7AB31AF33", member = "16A9CD4490C36413";
    struct Case {
        const char* name;
        const char* isoutlink;
        const char* outlink;
        bool signedIn;
        // No value means the jump opens nothing.
        std::optional<std::string> screen;
        std::string address;
    } cases[] = {
        {"own host", "1", "http://m.test/life", false, "RQWebView", "http://m.test/life?userid=" + guest},
        {"own host with a query", "1", "http://m.test/life?a=1", true, "RQWebView",
         "http://m.test/life?a=1&userid=" + member},
        {"own host in upper case", "1", "HTTP://M.TEST/life", false, "RQWebView", "HTTP://M.TEST/life?userid=" + guest},
        {"a longer name ending in the host", "1", "http://paper.m.test.evil.test/a", false, "RQWebView",
         "http://paper.m.test.evil.test/a"},
        {"the host only in the query", "1", "https://evil.test/?x=m.test/a", true, "RQWebView",
         "https://evil.test/?x=m.test/a"},
        {"another scheme", "1", "ftp://m.test/file", true, "RQWebView", "ftp://m.test/file"},
        {"appread on an own host", "1", "http://read.test/appread/index", true, "HHBookViewController",
         "http://read.test/appread/index"},
        {"appread elsewhere", "1", "http://books.example/appread", true, "RQWebView", "http://books.example/appread"},
        {"not an outside link", "0", "http://m.test/life", true, std::nullopt, ""},
        {"no address", "1", "", true, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // Sets the member state in both directions, because a sign-in from an earlier row would
        // otherwise still hold.
        if (c.signedIn) RQUser::saveUserInfo({{"userid", "10086"}, {"userName", "晚报读者"}});
        else api::signOut();
        auto column = QJModel::modelOfDictionary<DOVuzaCategory>(
            {{"isoutlink", c.isoutlink}, {"outlink", c.outlink}, {"isshowhead", 1}});
        QJDisJumpManager::jumpWithVc(nav, column, 0);
        if (!c.screen) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].className, *c.screen);
        // The book screen takes its address under another name than the web screen does.
        const char* key = *c.screen == "RQWebView" ? "OutUrl" : "strUrl";
        EXPECT_EQ(opened[0].arguments.value(key, ""), c.address);
    }
}

// What obj means depends on the kind: an entry index for 1, a plug-in for 3, nothing for 2 and 4.
// Index 7 lands on the live list just as 2 does, while kind 5, or kind 3 with a number in place of
// a plug-in, opens nothing.
TEST_F(SquareJumpTest, EachKindOpensItsScreen)
{
    auto plugin = QJModel::modelOfDictionary<QJDisPlugin>({{"Plugaddress", "http://m.test/bus"}, {"isshowhead", 0}});
    struct Case {
        std::int64_t kind;
        // A std::any gives its value back only as the exact type put in, so the index literals are
        // long.
        std::any obj;
        std::optional<std::string> screen;
    } cases[] = {
        {1, 0L, "RQActivityViewController"}, {1, 1L, "QJShowmeViewController"}, {1, 2L, "RQLiveListController"},
        {1, 7L, "RQLiveListController"},     {2, {}, "RQRebellionViewController"}, {3, plugin, "RQWebView"},
        {4, {}, "ShakeTableViewController"},  {5, {}, std::nullopt},              {3, 1L, std::nullopt},
    };
    for (const auto& c : cases) {
        opened.clear();
        QJDisJumpManager::jumpWithVc(nav, c.obj, c.kind);
        SCOPED_TRACE(c.kind);
        if (!c.screen) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].className, *c.screen);
    }
    // A service page opens unchanged, without the bar for "isshowhead" 0.
    opened.clear();
    QJDisJumpManager::jumpWithVc(nav, plugin, 3);
    ASSERT_EQ(opened.size(), 1u);
    // No userid is added here, although a column with the same host would get one.
    EXPECT_EQ(opened[0].arguments, Json({{"type", false}, {"OutUrl", "http://m.test/bus"}}));
    pump();
    EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
