/*
 * Checks the tool functions for time texts, colours, patterns, rows, stored settings, HTML and
 * network state by their exact results, along with small models, scroll reports and pinch sizes.
 * Tables pair an input with its expected output; relative times are built backwards from the
 * current time, while the fixed dates rest on a known now. Several tests work on state that
 * outlives a single call, such as the stored settings, the network monitor with its probe host and
 * the last reported scroll position. Those set the state before they read it, so the order of
 * their steps matters.
 */
#include <gtest/gtest.h>

#include "foundation/models/network_probes.hpp"
#include "foundation/models/small_models.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/web/web_view.hpp"
#include "tests/support/platform_test.hpp"

namespace {
namespace NW_UNITY_ID {

// Tests that touch the clock, stored settings, views or the network monitor run on this fixture;
// the HTML and model tests are plain TESTs and do without it.
class QJToolTest : public nw::test::PlatformTest {
protected:
    // The time text of `secondsAgo` before now, in the device's zone.
    static std::string ago(double secondsAgo)
    {
        // The pattern ends at whole seconds, so the text is exact to the second. A negative
        // argument gives a time ahead of now: -90 adds 90 seconds.
        NSDateFormatter formatter;
        formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
        return formatter.stringFromDate(NSDate::date().dateByAddingTimeInterval(-secondsAgo));
    }
};

TEST_F(QJToolTest, RelativeTimeTextsAtTheirBoundaries)
{
    // Lengths in seconds, which lets a row sit right beside a boundary: 6 * day + 23 * hour is
    // 601200, one hour short of the week where the text changes.
    const double minute = 60, hour = 3600, day = 86400;
    struct Case {
        double seconds;
        const char* text;
    };
    // Amounts are cut to whole units: 30 days are 4 weeks and 2 days, so 4周前. Months take over by
    // 31 days, and 365 days still read as 12 months, which fits a 30-day month (365 / 30 = 12) but
    // not a 31-day one (365 / 31 = 11). The last row lies 90 seconds ahead of now and reads like
    // 90 seconds ago, so the sign of the difference does not show.
    const Case cases[] = {
        {59, "刚刚"},
        {90, "1分钟前"},
        {59 * minute + 59, "59分钟前"},
        {hour, "1小时前"},
        {6 * day + 23 * hour, "6天前"},
        {7 * day, "1周前"},
        {30 * day, "4周前"},
        {31 * day, "1个月前"},
        {365 * day, "12个月前"},
        {366 * day, "1年前"},
        {-90, "1分钟前"},
    };
    for (const auto& c : cases) EXPECT_EQ(QJTool::timeAgoWith(ago(c.seconds)), c.text) << c.seconds;
    // A text in another pattern than yyyy-MM-dd HH:mm:ss gives the same words as a time under a
    // minute old, not an empty text.
    EXPECT_EQ(QJTool::timeAgoWith("2026/12/14 08:00"), "刚刚");
}

TEST_F(QJToolTest, TimeFormatsDropTheYearWithinAYear)
{
    // Now is 2026-12-14 16:00 in Shanghai.
    EXPECT_EQ(QJTool::timeOfTextWithDefaultFormatter("2026-03-05 10:00:00"), "3-5");
    // This is 365 days and one hour before now, just past the year, so the year stays.
    EXPECT_EQ(QJTool::timeOfTextWithDefaultFormatter("2025-12-14 15:00:00"), "2025-12-14");
    // With these flags the year part is taken off the caller's pattern for a time within the year,
    // leaving MM-dd HH:mm; the 2024 time below keeps the pattern whole.
    EXPECT_EQ(QJTool::timeOfText("2026-03-05 10:00:00", "yyyy-MM-dd HH:mm", false, true), "03-05 10:00");
    EXPECT_EQ(QJTool::timeOfText("2024-03-05 10:00:00", "yyyy-MM-dd HH:mm", false, true), "2024-03-05 10:00");
    // Without the flags the pattern is used as given, and without a pattern the full text comes
    // back, year included, even for a time within the year.
    EXPECT_EQ(QJTool::timeOfText("2026-03-05 10:00:00", "HH:mm"), "10:00");
    EXPECT_EQ(QJTool::timeOfText("2026-03-05 10:00:00"), "2026-03-05 10:00:00");
    EXPECT_EQ(QJTool::timeOfText("yesterday"), "");
}

TEST_F(QJToolTest, HexColourRules)
{
    // 0x88 is 136, so 136 / 255 is the exact green that the hex texts below must give.
    const UIColor orange = UIColor::colorWithRed(1, 136 / 255.0, 0, 1);
    // Blanks and line ends around the text, the case of the digits and the prefixes #, 0X and even
    // 0x# together make no difference, as long as six characters are left.
    for (const char* text : {"#FF8800", "0XFF8800", "  ff8800 \n", "FF8800", "0x#ff8800"})
        EXPECT_EQ(QJTool::colorWithHex(text), orange) << text;
    // After the prefix is gone these have a length other than six (#FFF has 3, FF88001 has 7,
    // #FF880 has 5) and fall back to black, the default when the caller names no other colour.
    for (const char* text : {"#FFF", "FF88001", "", "#FF880"}) EXPECT_EQ(QJTool::colorWithHex(text), UIColor::blackColor()) << text;
    EXPECT_EQ(QJTool::colorWithHex("#12345", UIColor::whiteColor()), UIColor::whiteColor());
    // A pair reads as far as its digits go.
    EXPECT_EQ(QJTool::colorWithHex("1G00ZZ"), UIColor::colorWithRed(1 / 255.0, 0, 0, 1));

    // Components come back as whole steps of 1/255: 0.5 * 255 = 127.5 becomes 128, and 0.2 * 255 =
    // 51. The alpha of 0.4 does not scale them, or the first would be 51 too.
    auto rgb = QJTool::RGBWithColor(UIColor::colorWithRed(0.5, 0.2, 1, 0.4));
    EXPECT_DOUBLE_EQ(rgb[0], 128 / 255.0);
    EXPECT_DOUBLE_EQ(rgb[1], 51 / 255.0);
    EXPECT_DOUBLE_EQ(rgb[2], 1.0);
    // A pattern colour has no red, green and blue to give, so the result is empty and callers must
    // test it before use.
    EXPECT_FALSE(QJTool::RGBOnlyWithColor(UIColor::colorWithPatternImage("tile")));
}

TEST_F(QJToolTest, BlankTestsTrimmingAndPatterns)
{
    // A null value counts as empty, as do spaces and tabs, but a line feed counts as content.
    EXPECT_TRUE(QJTool::isEmptyString(Json()));
    EXPECT_TRUE(QJTool::isEmptyString(" \t "));
    EXPECT_FALSE(QJTool::isEmptyString("\n"));
    EXPECT_FALSE(QJTool::isEmptyString(" a "));
    // Trimming takes spaces and tabs from both ends and stops at the line feed, so the space in
    // front of it survives.
    EXPECT_EQ(QJTool::trimWithString("\t a b \n "), "a b \n");
    EXPECT_EQ(QJTool::trimFullWithString(" a b "), "ab");

    // The pattern has to cover the whole text: 123a fails although it starts with digits. A
    // missing pattern is a plain false.
    EXPECT_TRUE(QJTool::regexWithPattern("[0-9]+", "123"));
    EXPECT_FALSE(QJTool::regexWithPattern("[0-9]+", "123a"));
    EXPECT_FALSE(QJTool::regexWithPattern(std::nullopt, "1"));
    // This search minds the case and skips the B, giving bb; the next one ignores case and starts
    // at the B, giving Bbb.
    EXPECT_EQ(QJTool::regexRWithPattern("b+", "aBbbc"), "bb");
    EXPECT_EQ(QJTool::regexEFWithPattern("b+", "aBbbc"), "Bbb");
    EXPECT_FALSE(QJTool::regexRWithPattern("x", std::nullopt));
    EXPECT_EQ(*QJTool::regexEMWithPattern("新闻", "新闻a新闻"), (std::vector<std::string>{"新闻", "新闻"}));
    // No match gives a list that is present but empty, so it can be read without a null test.
    EXPECT_TRUE(QJTool::regexEMWithPattern("z", "abc")->empty());

    // The address ends at the blank, and draw is one of the listed path parts. The refused text
    // differs twice: it has words in front, and its path part is not in the list.
    EXPECT_EQ(QJTool::domainPatternWithString("http://m.paper.cn/draw/1 more", {"draw", "vote"}),
              "http://m.paper.cn/draw/1");
    EXPECT_FALSE(QJTool::domainPatternWithString("see http://m.paper.cn/news/1", {"draw"}));
}

TEST_F(QJToolTest, RowsOfAnArray)
{
    // Reduces the rows to their lengths, as the first checks are about where the rows are cut; the
    // last check compares the contents.
    auto sizes = [](const Json& rows) {
        std::vector<std::size_t> out;
        for (const auto& row : rows) out.push_back(row.size());
        return out;
    };
    EXPECT_EQ(sizes(QJTool::subarrayOfArray(Json{1, 2, 3, 4, 5, 6, 7}, 3)), (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(sizes(QJTool::subarrayOfArray(Json{1, 2, 3, 4, 5, 6, 7, 8}, 3)), (std::vector<std::size_t>{3, 3, 2}));
    // An array shorter than a row comes back flat, not wrapped in a row of its own, and so does an
    // array with a row width of 0. Callers must expect both shapes.
    EXPECT_EQ(QJTool::subarrayOfArray(Json{1}, 2), Json{1});
    EXPECT_EQ(QJTool::subarrayOfArray(Json{1, 2}, 0), (Json{1, 2}));
    EXPECT_EQ(QJTool::subarrayOfArray(Json{1, 2, 3}, 2), Json::parse("[[1, 2], [3]]"));
}

TEST_F(QJToolTest, ClearingStoredSettingsByPrefix)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json(1), "reader.size");
    defaults.setObject(Json(2), "reader.theme");
    defaults.setObject(Json(3), "userid");
    // Both keys starting with reader. go and userid stays; the call without a prefix further down
    // then removes userid as well.
    QJTool::clearUserDefaultsDataWithPrefix("reader.");
    EXPECT_TRUE(defaults.objectForKey("reader.size").is_null());
    EXPECT_TRUE(defaults.objectForKey("reader.theme").is_null());
    EXPECT_EQ(defaults.objectForKey("userid"), 3);
    QJTool::clearUserDefaultsDataWithPrefix(std::nullopt);
    EXPECT_TRUE(defaults.objectForKey("userid").is_null());
}

TEST(HtmlTools, PictureTagsBecomeLinksOrPlaceholders)
{
    // Three pictures: an upper-case tag with an http address, one with a javascript address and
    // one with no src. The raw strings use the delimiter h because the markup itself contains )",
    // which would end a plain raw string.
    const std::string body =
        R"h(<p>a<IMG SRC="http://p.cn/1.jpg?w=2&(x)" alt="x"><img src="javascript:alert(1)"><img alt="none"></p>)h";
    // Just the http picture is wrapped in a link, its address copied unchanged with the & and the
    // brackets; the other two stay as they were.
    EXPECT_EQ(QJTool::htmlWithString(body),
              R"h(<p>a<a href="http://p.cn/1.jpg?w=2&(x)"><IMG SRC="http://p.cn/1.jpg?w=2&(x)" alt="x"></a>)h"
              R"h(<img src="javascript:alert(1)"><img alt="none"></p>)h");
    EXPECT_EQ(QJTool::htmlWithString(body, true, false), body);
    // The placeholder replaces the address in both tags that have a src, the javascript one
    // included, and the tag without one gets none.
    EXPECT_EQ(QJTool::htmlWithString(body, false, false, "file:///app/gallery_pic_d.png"),
              R"h(<p>a<IMG SRC="file:///app/gallery_pic_d.png" alt="x"><img src="file:///app/gallery_pic_d.png">)h"
              R"h(<img alt="none"></p>)h");
    EXPECT_EQ(QJTool::htmlWithString(R"h(<img src="http://a/b.png">)h", false, true),
              R"h(<img src="">)h");
}

TEST(HtmlTools, ElementsAndAttributeValues)
{
    const std::string body = R"h(<a href="http://x/1">one</a><abbr title="t">t</abbr><A HREF="http://x/2">two</A>)h";
    // Tag and attribute names match in either case, and the values keep the order of the page.
    EXPECT_EQ(QJTool::elementWithHtml(body, "a", "href"), (std::vector<std::string>{"http://x/1", "http://x/2"}));
    EXPECT_EQ(QJTool::elementWithHtml(body, "a").size(), 3u);  // "abbr" starts with "a"
    EXPECT_TRUE(QJTool::elementWithHtml("<p>no links</p>", "a", "href").empty());
    EXPECT_EQ(QJTool::imgWithHtml(R"h(<img src="1.png"><img src="2.png">)h"), (std::vector<std::string>{"1.png", "2.png"}));
}

TEST(HtmlTools, PlainTextAndPictureAddress)
{
    // Each tag turns into one space beside the space already there, hence the double spaces around
    // bold.
    EXPECT_EQ(nw::replaceTags("a <b>bold</b> c&nbsp;d", " ", true), "a  bold  c;d");
    EXPECT_EQ(TestHtmlDesCode::filterHTML(" \t<p>a <b>bold</b></p>\r\n "), "a bold");
    EXPECT_EQ(TestHtmlDesCode::filterHTML(""), "");
    // A line feed inside the text is removed without a space in its place, so the two words join.
    EXPECT_EQ(TestHtmlDesCode::filterHTML("  plain\ntext  "), "plaintext");
    // With two fitting pictures the second address is the answer. Below, a path without a host and
    // an upper-case extension both fail to count, leaving nothing.
    EXPECT_EQ(TestHtmlDesCode::filterHTMLJpg(R"h(<img src="http://a/1.jpg"><img src="http://a/2.png">)h"),
              "http://a/2.png");
    EXPECT_FALSE(TestHtmlDesCode::filterHTMLJpg(R"h(<img src="/local/1.jpg"><img src="http://a/2.JPG">)h"));
}

TEST_F(QJToolTest, NetworkProbesReadTheMonitorsConditions)
{
    struct Case {
        nw::NetworkConditions conditions;
        int state;
        int status;
    };
    // The two probes differ in the second row: Wi-Fi without internet is still 1 for the
    // connection state but 0 for the status, which wants the internet reached.
    const Case cases[] = {
        {nw::NetworkConditions::wifi(), 1, 1},
        {nw::NetworkConditions::wifiWithoutInternet(), 1, 0},
        {nw::NetworkConditions::cellular(), 2, 2},
        {nw::NetworkConditions::offline(), 0, 0},
    };
    for (const auto& c : cases) {
        nw::NetworkMonitor::shared().simulate(c.conditions);
        EXPECT_EQ(QJNetwork::checkNetworkState(), c.state);
        EXPECT_EQ(CheckNetwork::checkCurrentNetWorkStatus(), c.status);
    }
    // This reads the monitor as the loop left it, so the offline row has to stay last.
    EXPECT_FALSE(CheckNetwork::isExistenceNetwork());

    // The probe judged by the API's own host: with no Wi-Fi nor internet but that host up (a
    // server on this machine), the network counts as there.
    CheckNetwork::setProbeHost("127.0.0.1");
    nw::NetworkConditions onlyTheApi = nw::NetworkConditions::offline();
    onlyTheApi.hostOverrides["127.0.0.1"] = ReachableViaWiFi;
    nw::NetworkMonitor::shared().simulate(onlyTheApi);
    EXPECT_EQ(CheckNetwork::checkCurrentNetWorkStatus(), 1);
    EXPECT_EQ(QJNetwork::checkNetworkState(), 1);
    // Now the hosts swap roles: the API's host is down and the default probe host is up, and the
    // status must drop to 0.
    onlyTheApi.hostOverrides["127.0.0.1"] = NotReachable;
    onlyTheApi.hostOverrides[CheckNetwork::kProbeHost] = ReachableViaWiFi;
    nw::NetworkMonitor::shared().simulate(onlyTheApi);
    EXPECT_EQ(CheckNetwork::checkCurrentNetWorkStatus(), 0) << "a public host says nothing of the API";
    // The probe host is static and would carry over into later tests, so it is put back to the
    // default here.
    CheckNetwork::setProbeHost("");
    EXPECT_EQ(CheckNetwork::probeHost(), CheckNetwork::kProbeHost);
}

TEST(SmallModels, RecordsStartEmptyAndTheSafeObjectOutlivesNothing)
{
    RefershModel page;
    EXPECT_TRUE(page.dataArray.is_array());
    EXPECT_TRUE(page.dataArray.empty());
    EXPECT_FALSE(page.isLoad);

    // Values are converted to the type of the field: the number 3 becomes the text 3, and the text
    // 1 becomes true.
    auto row = nw::modelOfDictionary<DataModel>(Json::parse(R"h({"newsid": 3, "tlilte": "标题", "isDownLoad": "1"})h"));
    EXPECT_EQ(row->newsid, "3");
    EXPECT_EQ(row->tlilte, "标题");
    EXPECT_TRUE(row->isDownLoad);

    int runs = 0;
    auto target = std::make_shared<int>(0);
    // The count goes up on the first excute. Once reset() drops the last owner of the target, the
    // second one does nothing, so runs stays at 1; a safe object that owned its target would make
    // it 2.
    NSSafeObject<int> safe(target, [&](int&) { ++runs; });
    NSSafeObject<int> withoutAction(target);
    safe.excute();
    withoutAction.excute();
    target.reset();
    safe.excute();
    EXPECT_EQ(runs, 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace

namespace {
namespace NW_UNITY_ID {

TEST_F(QJToolTest, ScrollStepReportsOnlyBeyondTheStepAndInsideTheLimit)
{
    auto scroll = UIView::make<UIScrollView>(CGRect{{0, 0}, {320, 480}});
    scroll->setContentSize(CGSize{320, 5000});
    std::vector<long> ups, downs;
    // Moves the view first and then reports, as the tool reads the offset from the view; 1000 is
    // the limit and 10 the step.
    auto report = [&](CGFloat y) {
        scroll->setContentOffset(CGPoint{0, y});
        QJTool::scrollViewDidPosition_toUp_toDown(*scroll, 1000, 10, [&](long d) { ups.push_back(d); },
                                                  [&](long d) { downs.push_back(d); });
    };
    // The last report is kept for the process: two long moves make it 100 whatever came before.
    report(900);
    report(100);
    // The two moves above may have been reported, so the lists are emptied and just the base of
    // 100 remains.
    ups.clear();
    downs.clear();

    report(105.7);  // 5 is not more than the step
    report(111.9);  // whole number 111: up by 11
    report(101);    // back by exactly the step: down by 10
    report(0.5);    // above the top: nothing
    report(1000);   // at the limit: nothing
    // A move too small to report leaves the base alone: 105 did not replace 100, or the next
    // report would be 6 and not 11.
    EXPECT_EQ(ups, std::vector<long>{11});
    EXPECT_EQ(downs, std::vector<long>{10});
}

TEST_F(QJToolTest, PinchTextSizeStepsFromTheStartSizeAndAppliesThePercentage)
{
    auto webView = UIView::make<UIWebView>(CGRect{{0, 64}, {320, 400}});
    webView->loadHTMLString("<html><body><p>text</p></body></html>", std::nullopt);
    // The page has to be loaded before the pinch, which sets a style on its body.
    nw::RunLoop::main().runUntilIdle();
    // The recognizer has no target; apply calls the tool by hand after each simulated state.
    auto pinch = UIGestureRecognizer::make<UIPinchGestureRecognizer>(nullptr, "", nullptr);
    webView->addGestureRecognizer(pinch);
    // Both are passed by reference: fontSize is the size now, changeSize receives the size at
    // which the pinch began.
    long fontSize = 16, changeSize = 0;
    int laidOut = 0;
    auto apply = [&](UIGestureRecognizerState state, CGFloat scale) {
        pinch->scale = scale;
        pinch->simulate(state);
        QJTool::changeWebViewFontSizeWithPinchGestureRecognizer(*pinch, *webView, fontSize, changeSize,
                                                               [&](UIWebView&) { ++laidOut; });
    };

    apply(UIGestureRecognizerStateBegan, 1.5);  // 16 + 2 x 2
    EXPECT_EQ(changeSize, 16);
    EXPECT_EQ(fontSize, 20);
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString(
                  "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust"),
              "140%");
    // Origin and width are kept while the height collapses to almost nothing. The callback here
    // just counts, so the frame is seen as the tool leaves it.
    EXPECT_EQ(webView->frame().origin, (CGPoint{0, 64}));
    EXPECT_EQ(webView->frame().size.width, 320);
    EXPECT_LT(webView->frame().size.height, 0.001);
    EXPECT_EQ(laidOut, 1);

    // The scale applies to the start size of 16, giving 20 again; applied to the current 20 it
    // would have grown the text.
    apply(UIGestureRecognizerStateChanged, 1.5);  // same size: nothing again
    EXPECT_EQ(laidOut, 1);
    apply(UIGestureRecognizerStateChanged, 0.1);  // 16 - 2 x 4 raised to 12
    EXPECT_EQ(fontSize, 12);
    apply(UIGestureRecognizerStateChanged, 4.0);  // capped at 22
    EXPECT_EQ(fontSize, 22);
    // Three changes of size: 20, 12 and 22. The repeated 20 did not count.
    EXPECT_EQ(laidOut, 3);
    apply(UIGestureRecognizerStateEnded, 1.0);  // neither began nor changed
    EXPECT_EQ(fontSize, 22);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
