#include <gtest/gtest.h>

#include "foundation/tools/unit.hpp"
#include "news/article/rq_ifly_speech.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/speech.hpp"
#include "platform/net/reachability.hpp"
#include "tests/news/article/article_fixture.hpp"
#include "ui-kit/alerts/alert_view.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using namespace article_page;

constexpr const char* kReadAloudBody = "<p>社区食堂开到家门口，一荤两素只要十二元。</p><img src=\"x.png\"><p>老人再减两元。</p>";

class ArticleReadAloudTest : public ArticleFixture {
protected:
    void SetUp() override
    {
        ArticleFixture::SetUp();
        SpeechSynthesizer::sharedInstance()->reset();
        SpeechSynthesizer::sharedInstance()->setAudioFolder(scratch() / "speech");
    }

    void TearDown() override
    {
        NetworkMonitor::shared().stopSimulating();
        SpeechSynthesizer::sharedInstance()->reset();
        ArticleFixture::TearDown();
    }

    std::shared_ptr<DOVuzaDetailViewController> openReadable(const std::string& isscreenread)
    {
        transport().on("", "get.news.detial", Reply::json(envelope(Json::array(
                                                    {articleRecord(kReadAloudBody, {{"isscreenread", isscreenread}})}))));
        return openArticle();
    }

    std::vector<std::string> alertMessages()
    {
        std::vector<std::string> messages;
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<QJAlertView>(view))
                if (auto message = alert->lblMessage()) messages.push_back(message->text());
        return messages;
    }
};

TEST(ArticleVoices, TheStoredVoiceNumberPicksTheKitsVoice)
{
    // Guards the voice table: nothing stored reads "xiaoyu", 1 to 6 their voices, anything else
    // sets no voice at all.
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> voice;
    };
    const Case cases[] = {{std::nullopt, "xiaoyu"}, {"1", "xiaoyu"}, {"2", "aisjying"}, {"5", "aisxying"},
                          {"6", "xiaomei"}, {"9", std::nullopt}, {"0", std::nullopt}, {"粤语", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(news::speechVoiceFor(c.stored), c.voice) << c.stored.value_or("(none)");
}

TEST_F(ArticleReadAloudTest, TheButtonShowsOnlyForReadableArticles)
{
    // Guards the offer: "isscreenread" "1" shows the button, "0" and absent hide it.
    for (const auto& [flag, shown] : std::vector<std::pair<std::string, bool>>{{"1", true}, {"0", false}, {"", false}}) {
        auto page = openReadable(flag);
        EXPECT_EQ(page->headerView->playBtn()->hidden(), !shown) << flag;
    }
}

TEST_F(ArticleReadAloudTest, ReadingSpeaksTheBodyTextWithTheKitsParametersAndBuffersUntilSpeaking)
{
    // Guards read-aloud on the real synthesizer and the virtual clock: the parameters as strings
    // with the member's voice, the body without its markup spoken, "正在缓冲..." until speaking
    // begins, "停止播报" while reading and after the end, and a second tap stopping.
    NSUserDefaults::standardUserDefaults().setObject("6", "RQSOUNDSTYPE");
    auto page = openReadable("1");
    auto synthesizer = SpeechSynthesizer::sharedInstance();
    EXPECT_EQ(synthesizer->parameter(SpeechParameter::speed), "50");
    EXPECT_EQ(synthesizer->parameter(SpeechParameter::volume), "50");
    EXPECT_EQ(synthesizer->parameter(SpeechParameter::pitch), "50");
    EXPECT_EQ(synthesizer->parameter(SpeechParameter::sampleRate), "16000");
    EXPECT_EQ(synthesizer->parameter(SpeechParameter::voiceName), "xiaomei");
    EXPECT_EQ(synthesizer->parameter(SpeechParameter::textEncoding), "unicode");

    auto button = page->headerView->playBtn();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(button->selected());
    auto indicator = page->iFlySpeech->inidicateView();
    EXPECT_EQ(indicator->textLabel->text(), RQIFlySpeech::kBuffering);
    EXPECT_EQ(indicator->alpha(), 1);
    ASSERT_EQ(synthesizer->spokenTexts().size(), 1u);
    EXPECT_EQ(synthesizer->spokenTexts()[0], RQTool::removeHTML(kReadAloudBody));

    for (int i = 0; i < 200 && indicator->alpha() != 0; ++i) {
        pump();
        advance(0.05);
    }
    EXPECT_EQ(indicator->alpha(), 0);
    EXPECT_TRUE(synthesizer->isSpeaking());
    for (int i = 0; i < 600 && synthesizer->isSpeaking(); ++i) advance(0.1);
    EXPECT_FALSE(synthesizer->isSpeaking());
    EXPECT_EQ(button->titleForState(UIControlStateSelected).value_or(""), "停止播报");
    EXPECT_TRUE(button->selected());

    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(button->selected());
    EXPECT_FALSE(synthesizer->isSpeaking());
}

TEST_F(ArticleReadAloudTest, OfflineTheButtonSaysSoAndChangesNothing)
{
    // Guards the offline tap: the alert "无网络状态下不能播报", the button unchanged, nothing spoken.
    auto page = openReadable("1");
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    auto button = page->headerView->playBtn();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_FALSE(button->selected());
    EXPECT_TRUE(SpeechSynthesizer::sharedInstance()->spokenTexts().empty());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"无网络状态下不能播报"});
}

TEST_F(ArticleReadAloudTest, AClosedPageLeavesTheReadingOfThePageUnderIt)
{
    // Guards the one synthesizer: a page closed over another stops nothing it no longer owns,
    // and a reader that fails before speaking takes its buffering text down.
    auto lower = openReadable("1");
    auto reader = lower->iFlySpeech;
    auto synthesizer = SpeechSynthesizer::sharedInstance();
    {
        auto upper = std::make_shared<RQIFlySpeech>();
        upper->initSynthesizer();
        reader->play("第一段");
    }
    EXPECT_TRUE(synthesizer->isSpeaking());
    EXPECT_EQ(synthesizer->delegate.lock(), reader);

    reader->play("第二段");
    reader->onCompleted(SpeechError{kSpeechErrorEngine, "engine"});
    EXPECT_EQ(reader->inidicateView()->alpha(), 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
