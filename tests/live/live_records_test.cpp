// The live detail record and the speak records as the room reads them from the replies.
#include <gtest/gtest.h>

#include "live/models/rq_live_speak_model.hpp"
#include "live/models/rq_live_top_detail.hpp"
#include "platform/core/keyed_archive.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using LiveRecordsTest = PlatformTest;

// A record without "scr" gives an empty string instead of being skipped, so a picture that lost
// its address still shows up as a mismatch against the expected list.
std::vector<std::string> pictureAddresses(const nw::live::SpeakDisplay& speak)
{
    std::vector<std::string> addresses;
    for (const auto& picture : speak.livespeakPic) addresses.push_back(picture.value("scr", ""));
    return addresses;
}

TEST_F(LiveRecordsTest, DetailNumbersComeFromNumbersTextsAndFlagsAndKeysMatchExactly)
{
    // Guards the header and the host-push rule: "livestate" as text or number reads alike, nulls
    // and mis-cased keys read as a live that has not started.
    struct Case {
        // Both fields are doubles because a text such as " 3.5分" has to come through as 3.5, not
        // cut to a whole number.
        Json reply;
        double livestate;
        double liveclass;
    };
    // A text is read from its leading number: the blank before 3.5 is skipped and the text after
    // it ignored, while a text without digits gives 0. True counts as 1, an array as 0. The last
    // row swaps the capitals of both keys ("liveclass" for "Liveclass", "LiveState" for
    // "livestate"), and both numbers stay 0.
    const Case cases[] = {
        {{{"livestate", "2"}, {"Liveclass", 1}}, 2, 1},
        {{{"livestate", 2}, {"Liveclass", "1"}}, 2, 1},
        {{{"livestate", nullptr}}, 0, 0},
        {{{"livestate", " 3.5分"}}, 3.5, 0},
        {{{"livestate", "已结束"}}, 0, 0},
        {{{"livestate", true}}, 1, 0},
        {{{"livestate", Json::array({2})}}, 0, 0},
        {{{"liveclass", 1}, {"LiveState", 2}}, 0, 0},
    };
    for (const auto& c : cases) {
        auto detail = RQLiveTopDetail::modelObjectWithDictionary(c.reply);
        EXPECT_EQ(detail->livestate, c.livestate) << c.reply.dump();
        EXPECT_EQ(detail->liveclass, c.liveclass) << c.reply.dump();
    }
}

TEST_F(LiveRecordsTest, DetailTextsKeepWhatCameAndTheDictionaryLeavesOutEmptyTexts)
{
    // "liveimage" and "liveimgage" differ by one letter and carry different addresses here, so a
    // mix-up of the two would show. BluePraiseCount comes as a number but is held as text.
    auto detail = RQLiveTopDetail::modelObjectWithDictionary(
        {{"liveimage", "http://p/a.jpg"}, {"liveimgage", "http://p/b.jpg"}, {"liveid", nullptr},
         {"livename", "运河夜跑直播"}, {"onlinepeople", 12}, {"BluePraiseCount", 7}});
    EXPECT_EQ(detail->liveimgage, "http://p/b.jpg");
    EXPECT_EQ(detail->livename, "运河夜跑直播");
    EXPECT_EQ(detail->bluePraiseCount, "7");
    EXPECT_EQ(RQLiveTopDetail::modelObjectWithDictionary({{"liveid", 123}})->liveid, "123");

    // "liveid" came as null and is left out. "liveimage" came with a value and is left out as
    // well, because the record does not write that key. "flowers" was not sent, yet it appears as
    // 0.0, since numbers are written even at zero.
    const Json dictionary = detail->dictionaryRepresentation();
    EXPECT_FALSE(dictionary.contains("liveid"));
    EXPECT_FALSE(dictionary.contains("liveimage"));
    EXPECT_EQ(dictionary.at("flowers"), 0.0);
    EXPECT_EQ(dictionary.at("onlinepeople"), 12.0);
    // The 13 numbers always, then the three texts that have a value.
    EXPECT_EQ(dictionary.size(), 13u + 3u);

    // An array around a dictionary, a bare text and null each still give a usable record, not a
    // null pointer: 13 numbers, no texts, livestate 0.
    for (const Json& notADictionary : {Json::array({{{"livestate", 2}}}), Json("2"), Json()}) {
        auto empty = RQLiveTopDetail::modelObjectWithDictionary(notADictionary);
        EXPECT_EQ(empty->dictionaryRepresentation().size(), 13u);
        EXPECT_EQ(empty->livestate, 0);
        EXPECT_TRUE(empty->livename.empty());
    }
}

TEST_F(LiveRecordsTest, DetailSurvivesTheDictionaryTheArchiveAndACopy)
{
    nw::live::registerLiveRecords();
    const Json reply{{"Liveclass", 1},          {"livestate", 2},
                     {"liveid", "88"},          {"livename", "西湖龙舟赛"},
                     {"Livevideourl", "http://v/a.m3u8"}, {"onlinepeople", 12},
                     {"iscanspeak", 1},         {"livestarttime", "2016-05-12 09:30:00"},
                     {"RedFen", 2.5}};
    auto detail = RQLiveTopDetail::modelObjectWithDictionary(reply);
    // The comparisons use the record's own dictionary, not the reply, because the dictionary also
    // holds the zero numbers that the reply leaves out.
    const Json expected = detail->dictionaryRepresentation();

    // Holds only while the written keys are exactly the ones the reader accepts. A key written in
    // another case would come back as 0 or drop out.
    EXPECT_EQ(RQLiveTopDetail::modelObjectWithDictionary(expected)->dictionaryRepresentation(), expected);
    auto archived = NSKeyedUnarchiver::unarchiveObjectOfClass<RQLiveTopDetail>(
        NSKeyedArchiver::archivedDataWithRootObject(detail));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->dictionaryRepresentation(), expected);

    // The changed title must not reach the original. Putting the old title back then lets one
    // comparison cover the remaining fields of the copy.
    auto copy = detail->copy();
    copy->livename = "改过的标题";
    EXPECT_EQ(detail->livename, "西湖龙舟赛");
    copy->livename = detail->livename;
    EXPECT_EQ(copy->dictionaryRepresentation(), expected);
}

TEST_F(LiveRecordsTest, SpeakTextSplitsIntoDisplayTextVideoAndPictures)
{
    // Guards every row: what shows as text, whether a video row is drawn, which pictures show.
    struct Case {
        std::string livespeak;
        std::string text;
        std::string video;
        std::vector<std::string> pictures;
    };
    const std::string one = "<img src=\"http://p/1.jpg\">";
    const std::string two = "<img src=\"http://p/2.jpg\">";
    // The display text ends at the first [video] or [audio] marker, and tags, outer blanks and the
    // line break are taken out of it. Of two videos the first is kept, ending where the second
    // marker starts. A picture sent twice is listed once, a picture behind the video marker is
    // still collected, and a marker with nothing after it gives no video.
    const Case cases[] = {
        {"开幕式现场[video]http://v/a.mp4", "开幕式现场", "http://v/a.mp4", {}},
        {"两段视频[video]http://v/a.mp4[video]http://v/b.mp4", "两段视频", "http://v/a.mp4", {}},
        {"现场声音[audio]http://a/1.mp3", "现场声音", "", {}},
        {"先听后看[audio]http://a/1.mp3[video]http://v/c.mp4", "先听后看", "http://v/c.mp4", {}},
        {"  <p>看台座无虚席</p>\r\n" + one + two, "看台座无虚席", "", {"http://p/1.jpg", "http://p/2.jpg"}},
        {"同一张图" + one + one, "同一张图", "", {"http://p/1.jpg"}},
        {"图在视频后[video]http://v/d.mp4" + two, "图在视频后", "http://v/d.mp4" + two, {"http://p/2.jpg"}},
        {"结尾标记[video]", "结尾标记", "", {}},
        {"", "", "", {}},
    };
    for (const auto& c : cases) {
        auto speak = nw::modelOfDictionary<RQLiveSpeakModel>({{"livespeak", c.livespeak}});
        // The raw text stays as it came; the split results live in fields of their own beside it.
        EXPECT_EQ(speak->livespeak(), c.livespeak);
        EXPECT_EQ(speak->livespeakText, c.text) << c.livespeak;
        EXPECT_EQ(speak->liveVideoStr, c.video) << c.livespeak;
        EXPECT_EQ(pictureAddresses(*speak), c.pictures) << c.livespeak;
        // The nested reply type must split the same text in the same way, so the cases run through
        // it too.
        auto reply = nw::modelOfDictionary<RQLiveReplyModel>({{"livespeak", c.livespeak}});
        EXPECT_EQ(reply->livespeakText, c.text) << c.livespeak;
        EXPECT_EQ(reply->liveVideoStr, c.video) << c.livespeak;
    }
}

TEST_F(LiveRecordsTest, SpeakFieldsReadNumbersAndTextsAlikeAndTheLastReplyIsShown)
{
    // Guards the row actions (ids sent back) and the nested reply (the last element of "nextreply").
    const Json asNumbers{{"speakid", 301}, {"userid", 27}, {"usertype", 1}, {"username", "记者 林舟"},
                         {"speaktime", "2016-05-12 09:30:00"}};
    const Json asTexts{{"speakid", "301"}, {"userid", "27"}, {"usertype", "1"}, {"username", "记者 林舟"},
                       {"speaktime", "2016-05-12 09:30:00"}};
    auto a = nw::modelOfDictionary<RQLiveSpeakModel>(asNumbers);
    auto b = nw::modelOfDictionary<RQLiveSpeakModel>(asTexts);
    // Comparing whole dictionaries covers the fields not named below. The two values checked after
    // it rule out records that match merely because both failed to read.
    EXPECT_EQ(a->dictionary(), b->dictionary());
    EXPECT_EQ(a->speakid, 301);
    EXPECT_EQ(b->usertype, 1);

    // The reply has no "livespeak", but it does carry the names of the two split fields. Those
    // must stay empty, since they are worked out from "livespeak" and not read from a reply.
    auto speak = nw::modelOfDictionary<RQLiveSpeakModel>(
        {{"username", nullptr},
         {"livespeakText", "不从回复里读"},
         {"liveVideoStr", "http://v/x.mp4"},
         {"nextreply", Json::array({{{"username", "读者甲"}, {"livespeak", "第一条"}},
                                    {{"username", "主持人 周宁"}, {"usertype", 1}, {"livespeak", "第二条<img src=\"http://p/3.jpg\">"}}})}});
    EXPECT_TRUE(speak->username.empty());
    EXPECT_TRUE(speak->livespeakText.empty());
    EXPECT_TRUE(speak->liveVideoStr.empty());
    // Two replies came and the second is taken. Its text goes through the same split, so the image
    // tag leaves the text and becomes a picture.
    auto reply = speak->lastReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->username, "主持人 周宁");
    EXPECT_EQ(reply->usertype, 1);
    EXPECT_EQ(reply->livespeakText, "第二条");
    EXPECT_EQ(pictureAddresses(*reply), std::vector<std::string>{"http://p/3.jpg"});

    // An empty array and a text in place of the array both give no reply, so callers have to check
    // the pointer before using it.
    EXPECT_FALSE(nw::modelOfDictionary<RQLiveSpeakModel>({{"nextreply", Json::array()}})->lastReply());
    EXPECT_FALSE(nw::modelOfDictionary<RQLiveSpeakModel>({{"nextreply", "无"}})->lastReply());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
