// Reading headless scripts: every word with its arguments, and each kind of bad line with its
// line number.
#include "app/shell/script.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using shell::parseScript;
using shell::Script;

// One script holds the words in a fixed order, so an index into `steps` is the position among the
// 20 lines that are neither blank nor a comment.
TEST(ScriptTest, ReadsEveryWordSkippingCommentsAndBlankLines)
{
    Script script;
    // Set before parsing and not opened here; its folder, /tours/a, is what `resolve` puts before
    // a relative name.
    script.file = "/tours/a/tour.txt";
    auto error = parseScript("# the launch\n"
                             "\n"
                             "tap 96 543.5\n"
                             "press 10 20 1.5\n"
                             "drag 160 400 160 100\n"
                             "drag 1 2 3 4 0.8\n"
                             "type 晚报 today \r\n"
                             "key backspace\n"
                             "wait 3\n"
                             "idle\n"
                             "shot news-home_2.x\n"
                             "expect 新闻 头条\n"
                             "open tqvb://open?type=newsdetail&id=12\n"
                             "push {\"type\": 5, \"newsid\": \"12\"}\n"
                             "network cellular\n"
                             "relaunch\n"
                             "answer mall:get.goods.list answers/goods.json\n"
                             "kit alipay 9000 url\n"
                             "live {\"dotype\":\"2\"}\n"
                             "live drop\n"
                             "screen KWAdViewController {\"jumpUrl\": \"{{base}}/static/page.html\"}\n"
                             "screen RQMallViewController\n",
                             script);
    ASSERT_FALSE(error) << error->why;
    ASSERT_EQ(script.steps.size(), 20u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].numbers, (std::vector<double>{96, 543.5}));
    // A drag without a duration gets 0.3 as its fifth number; the next one gives 0.8 itself.
    EXPECT_EQ(s[2].numbers, (std::vector<double>{160, 400, 160, 100, 0.3}));
    EXPECT_EQ(s[3].numbers.back(), 0.8);
    // The space and the carriage return at the line's end are dropped, while the space between the
    // two words stays.
    EXPECT_EQ(s[4].text, "晚报 today");
    EXPECT_EQ(s[5].text, "backspace");
    EXPECT_EQ(s[9].text, "新闻 头条");
    EXPECT_EQ(s[10].text, "tqvb://open?type=newsdetail&id=12");
    EXPECT_EQ(s[11].json, (Json{{"type", 5}, {"newsid", "12"}}));
    EXPECT_EQ(s[14].text, "mall:get.goods.list");
    // `answer` splits in two: the call with its API prefix stays in `text`, and the file is the
    // first of `words`, resolved against the script's folder.
    EXPECT_EQ(script.resolve(s[14].words[0]), "/tours/a/answers/goods.json");
    // The kit's name, alipay, is not among the words; they hold only what follows it.
    EXPECT_EQ(s[15].words, (std::vector<std::string>{"9000", "url"}));
    EXPECT_EQ(s[16].text, "{\"dotype\":\"2\"}");
    EXPECT_EQ(s[18].json["jumpUrl"], "{{base}}/static/page.html");
    // A screen named without arguments carries an empty object, not a null value.
    EXPECT_EQ(s[19].json, Json::object());
}

TEST(ScriptTest, BadLinesAreReportedWithTheirLineNumber)
{
    struct Row {
        std::string line;
        std::string why;
    };
    // Each `why` is a fragment of the message. Some rows look like valid input: "-1" is a number
    // but no waiting time, "nan" is refused although C's number parsing accepts it, "[1]" is valid
    // JSON but no object, and "../escape" would lead out of a folder.
    const Row rows[] = {
        {"fly 10 20", "unknown word \"fly\""},
        {"tap 10", "missing number: tap X Y"},
        {"tap 10 y", "not a number: \"y\""},
        {"tap 1 2 3", "too many arguments"},
        {"press 1 2", "missing number"},
        {"wait", "missing number: wait SECONDS"},
        {"wait -1", "cannot be negative"},
        {"wait nan", "not a number"},
        {"idle now", "idle takes no argument"},
        {"shot ../escape", "a shot's name"},
        {"shot", "missing NAME"},
        {"expect", "missing TEXT"},
        {"key enter", "\"enter\" is not return|backspace"},
        {"network 5g", "is not off|wifi|cellular"},
        {"push [1]", "push needs a JSON object"},
        {"answer get.ad.list", "answer needs a call name and a file"},
        {"answer web:get.ad.list a.json", "the API is news or mall"},
        {"kit", "kit needs a kit name"},
        {"kit radio photo.png", "unknown kit \"radio\""},
        {"screen", "missing class name"},
        {"screen Foo {bad", "the arguments must be a JSON object"},
    };
    for (const auto& row : rows) {
        Script script;
        // The bad line always stands third, after a comment and a good step, so a count of steps
        // would give 2 instead of 3. The good line after it must not hide the error.
        auto error = parseScript("# a comment\nidle\n" + row.line + "\nshot after\n", script);
        ASSERT_TRUE(error) << row.line;
        EXPECT_EQ(error->line, 3) << row.line;
        EXPECT_NE(error->why.find(row.why), std::string::npos) << row.line << ": " << error->why;
    }
    // The file, the line and the reason are joined by colons, with a space only before the reason.
    EXPECT_EQ(shell::describe("tour.txt", {7, "unknown word \"x\""}), "tour.txt:7: unknown word \"x\"");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
