// The stand-in's own data: every row, carousel picture, notice, ad and link its lists offer opens
// content of its own (an article, album, topic, video, live or web page with text and pictures the
// stand-in serves), the way the newer and the older news lists open it; an unknown id is refused.
// Keyword searches answer from the rows that hold the words, every city of the weather page's
// chooser has a forecast, and the reading and service pages show covers, pictures and links.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device/media_decoder.hpp"
#include "standin/fixtures.hpp"
#include "standin/search.hpp"
#include "standin/server.hpp"
#include "standin/weather.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;

constexpr const char* kBase = "{{base}}/";

// The calls whose answers are lists a reader taps, and the calls whose answers offer nothing to
// open (comments, members, settings, the mall's goods and the media accounts' pages, which have
// no screen yet).
const std::set<std::string> kListCalls = {"get.news.list",   "get.news.picture", "get.aboutnews.list", "get.atlas.list",
                                          "get.video.list",  "get.live.online",  "get.newsad.list",    "get.ad.list",
                                          "get.project.detial", "get.media.list", "get.source.list"};
const std::set<std::string> kOtherCalls = {
    "get.homerelation.check", "get.homerelation.mailstate", "get.homerelation.list", "get.homerelationrole.list",
    "get.blockguide.list",
    "get.discuss.list", "get.goods.list", "get.keyword.list", "get.media.subscribe", "get.member.information",
    "get.member.signrecord", "get.mobile.version", "get.nextcolumn.list", "get.other.openset", "get.shopclass.list",
    "get.source.detial", "get.source.reply", "get.news.detial", "get.atlas.detial", "get.video.detial",
    "get.live.detial", "get.live.speak", "get.interact.note", "get.source.fellows", "get.hotsearch.list",
    // The show posts' calls: their lists' posts and topics have detail answers of their own, which
    // the community tests check.
    "get.interact.list", "get.interact.detialv1", "get.interact.topiclist", "get.interact.topicdetail",
    "get.interact.commentlistv1", "get.source.praiselist",
    // The square's services and shop showcase: web pages and goods, not news items.
    "get.plug.list", "get.square.category", "get.square.support",
    // The live room's guests and flowers.
    "get.live.mastersguestlist", "get.live.flowers",
    // The person pages' calls: their rows open the details the community tests check.
    "get.activestates.list", "get.discuss.top", "get.interact.commentsupportlist",
    // The media accounts' classes and articles: the articles open the institutions' article page.
    "get.media.classlist", "get.media.infolist",
    // The older square's tiles: web pages and typed jumps.
    "get.mobile.gclist",
    // The little-reporter posts' reporter data and the tips to reporters: order parameters and the
    // member's tips, which open nothing.
    "get.interact.detial", "get.reporter.alipayurl", "get.reporter.wxpayurl", "get.reporter.rewardlog",
    // The government tab: officials (their news are articles of get.news.detial), institutions,
    // their classes, news and questions, which open the institution screens.
    "get.institutions.governorlist", "get.institutions.governordetail", "get.institutions.infolist",
    "get.institutions.list", "get.institutions.classlist", "get.institutions.questionlist",
    "get.institutions.subscribe",
    // Votes, surveys, sign-up events and activities: their rows open the vote and survey pages (by
    // their own ids or web addresses) and the events' articles, which the activities tests check.
    "get.vote.list", "get.vote.detail", "get.survey.list", "get.survey.detial", "get.active.list",
    "get.activity.list",
    // An institution's introduction and its news details: pages of their own, which open nothing.
    "get.institutions.details", "get.institutions.infodetail", "get.media.infodetail",
    // The news items' comments: names and texts, which open nothing.
    "get.institutions.comment", "get.media.comment",
    // The interaction home's columns and a post's comments: names and texts, which open nothing.
    "get.interact.columnlist", "get.interact.commentlist",
    // The questions to officials: the form's pickers and rules, a question's page and its
    // comments, which open nothing further.
    "get.institutions.fieldlist", "get.institutions.questionclass", "get.mobile.protocol",
    "get.institutions.questiondetail",
    // The forum's topics: each opens its forum page (a static page) through the sign-on.
    "get.bbs.topiclist",
    // The member's shipping addresses: picked, never opened.
    "get.useraddress.list",
    // The group-buy goods page: a goods and the merchant's other offers, each offer with a detail
    // answer of its own, which the mall tests check.
    "get.goods.detial", "get.merchanttuan.list",
    // The newer group buying: reviews, a shop and a brand's branches, which the merchant tests check.
    "get.merchantreply.list", "get.merchant.detial", "get.square.shopbrandname",
    // The member's group-buy orders: each opens its state page from its own order answer.
    "get.order.list", "get.order.detial",
    // A group-buy payment's parameters and report: they open nothing.
    "get.tb.payuri", "get.wx.payuri", "get.order.pay",
    // The member centre: the contact number, the new-message flags, the about record and system
    // notices open nothing; the favourites and push messages are walked by their own test below.
    "get.contact.us", "get.member.messagecheck", "get.mnew.aboutorguide", "get.member.systemnotify",
    "get.member.collection", "get.mobile.pushmsg",
    // The older user centre's message lists: likes, comments and notices, whose rows open by their
    // kind (the me tests check the taps).
    "get.member.praiselist", "get.member.commentlist", "get.member.notify",
    // The older merchant screens: every merchant and deal of their lists has a detail answer of its
    // own, which the merchant tests check; reviews, recommendations and areas open nothing.
    "get.merchant.list", "get.merchant.detial", "get.goodsgroup.list", "get.goodsgroup.more", "get.area.list",
    "get.merchantcommend.list", "get.userrecommend.list", "get.merchantreply.list", "get.goodscomment.list",
    // The wallet: the balance, a withdrawal's answer and the income and expense records open nothing.
    "get.member.balance", "update.member.balance", "get.member.tradrecords",
    // The seller centre's back office: the shop's record, orders, offers, recommendations and
    // bookings, opened by the seller screens, not news items.
    "get.member.appshop", "get.business.circle", "get.merchant.orderlist", "get.merchantpreferential.list",
    "get.merchantpreferential.detail", "get.reservation.list",
    // The gold screens: the sign-in month, the ways to earn gold, the gold records and the rules'
    // texts open nothing; the exchanges ("get.order.list") open their goods' details.
    "get.member.signlog", "get.member.integralrole", "get.member.scorelog", "get.member.levelinfo",
    // The lottery draws: draws, prizes and winners, each with pictures and details of its own,
    // which the activities tests check.
    "get.draw.list", "get.draw.detail", "get.draw.shopdetail", "get.draw.winner", "get.draw.lucky",
    "get.draw.userlist", "get.draw.awarddetail",
    // A consumption code's check: the code's goods and validity, which open nothing.
    "get.coupon.check"};

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string textOf(const Json& record, const char* key)
{
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::int64_t numberOf(const Json& record, const char* key)
{
    const std::string text = textOf(record, key);
    return text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
}

// Every `<tag ...src="...">` address in an HTML text, found by plain search.
std::vector<std::string> pictureAddresses(const std::string& html)
{
    std::vector<std::string> found;
    for (auto at = html.find("<img"); at != std::string::npos; at = html.find("<img", at + 4)) {
        auto src = html.find("src=\"", at);
        auto close = html.find('>', at);
        if (src == std::string::npos || src > close) continue;
        auto end = html.find('"', src + 5);
        found.push_back(html.substr(src + 5, end - src - 5));
    }
    return found;
}

// A paragraph with at least a sentence of text.
bool hasText(const std::string& html)
{
    for (auto at = html.find("<p"); at != std::string::npos; at = html.find("<p", at + 2)) {
        auto start = html.find('>', at);
        auto end = html.find('<', start);
        if (start != std::string::npos && end != std::string::npos && end - start > 30) return true;
    }
    return false;
}

class FixtureContentTest : public PlatformTest {
protected:
    fs::path data = standin::defaultDataFolder();
    fs::path news = data / "news";
    std::vector<std::string> faults;

    void fault(const std::string& where, const std::string& what) { faults.push_back(where + ": " + what); }

    // An address the stand-in serves from a file of its own.
    void served(const std::string& where, const std::string& address)
    {
        if (address.rfind(kBase, 0) != 0) return fault(where, "not the stand-in's address: " + address);
        std::string path = address.substr(std::string(kBase).size());
        path = path.substr(0, path.find('?'));
        // Clips come from the folder the build makes them in when the data has none of its own.
        const bool clip = path.rfind("media/", 0) == 0 && fs::is_regular_file(standin::defaultMediaFolder() / path.substr(6));
        if (!clip && !fs::is_regular_file(data / path) && !fs::is_regular_file(data / path / "index.html"))
            fault(where, "no file for " + address);
    }

    // A web page of its own: text and a picture, not a bare page.
    void page(const std::string& where, const std::string& address)
    {
        served(where, address);
        const std::string prefix = std::string(kBase) + "static/";
        if (address.rfind(prefix, 0) != 0) return;
        const std::string html = readText(data / "static" / address.substr(prefix.size(), address.find('?') - prefix.size()));
        if (pictureAddresses(html).empty() || !hasText(html)) fault(where, address + " is a bare page");
    }

    // The first record of a detail call's answer, which must come from a rule of its own.
    std::optional<Json> detail(const std::string& where, const std::string& method, const Json& parameters)
    {
        auto answer = standin::pickFixture(news, method, parameters);
        if (!answer || answer->file.parent_path().filename() != method) {
            fault(where, method + " " + parameters.dump() + " has no answer of its own");
            return std::nullopt;
        }
        Json reply = Json::parse(answer->body, nullptr, false);
        const Json* records = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
        if (!records || !records->is_array() || records->empty() || !(*records)[0].is_object()) {
            fault(where, answer->file.filename().string() + " holds no record");
            return std::nullopt;
        }
        return reply;
    }

    // A citizen report: its detail by its id, with the row's title; its pictures served.
    void report(const std::string& where, const Json& row)
    {
        const std::string image = textOf(row, "image");
        for (std::size_t from = 0; !image.empty() && from <= image.size();) {
            const std::size_t comma = std::min(image.find(',', from), image.size());
            served(where, image.substr(from, comma - from));
            from = comma + 1;
        }
        auto reply = detail(where, "get.source.detial", {{"sourceid", numberOf(row, "sourceid")}});
        if (reply && textOf((*reply)["data"][0], "title") != textOf(row, "title"))
            fault(where, "report " + textOf(row, "sourceid") + " has another title in its detail");
    }

    void article(const std::string& where, std::int64_t newsId, const Json& row)
    {
        auto reply = detail(where, "get.news.detial", {{"newsid", newsId}, {"userid", "0"}});
        if (!reply) return;
        const Json& record = (*reply)["data"][0];
        const std::string name = "article " + std::to_string(newsId);
        if (numberOf(record, "newsid") != newsId) fault(where, name + " answers for another id");
        // The row's title is the article's title.
        std::set<std::string> titles;
        for (const char* key : {"tlilte", "cellphonetlilte", "title", "newstitle", "padtlilte"})
            if (!textOf(row, key).empty()) titles.insert(textOf(row, key));
        if (!titles.empty() && !titles.count(textOf(record, "cellphonetlilte")))
            fault(where, name + " is titled " + textOf(record, "cellphonetlilte"));
        const std::string body = textOf(record, "bodys");
        if (!hasText(body)) fault(where, name + " has no text");
        const auto pictures = pictureAddresses(body);
        const bool video = numberOf(record, "articletype") == 9;
        if (pictures.empty() && !video) fault(where, name + " has no picture");
        for (const auto& picture : pictures) served(name, picture);
        if (video) this->video(name, numberOf(record, "connectid"));
    }

    void video(const std::string& where, std::int64_t videoId)
    {
        auto reply = detail(where, "get.video.detial", {{"videoid", videoId}});
        if (!reply) return;
        const Json& record = (*reply)["data"][0];
        if (numberOf(record, "videoid") != videoId) fault(where, "video " + std::to_string(videoId) + " answers for another id");
        std::string clips = textOf(record, "videourl");
        for (std::size_t at = 0; at <= clips.size();) {
            auto comma = clips.find(',', at);
            if (comma == std::string::npos) comma = clips.size();
            served(where, clips.substr(at, comma - at));
            at = comma + 1;
        }
    }

    void album(const std::string& where, std::int64_t newsId, std::int64_t albumId)
    {
        auto reply = detail(where, "get.atlas.detial", {{"newsid", newsId}, {"albumid", albumId}, {"userid", "0"}});
        if (!reply) return;
        for (const auto& picture : (*reply)["data"]) {
            served(where, textOf(picture, "imagesUrl"));
            if (textOf(picture, "explain").empty()) fault(where, "an album picture without its text");
        }
    }

    void topic(const std::string& where, std::int64_t topicId)
    {
        auto reply = detail(where, "get.project.detial", {{"projectid", topicId}});
        if (reply && numberOf((*reply)["data"][0], "projectid") != topicId)
            fault(where, "topic " + std::to_string(topicId) + " answers for another id");
    }

    // A live room: its header (the detail), the stream of a video live (class 1) and, once it has
    // begun (state 0 is "not yet"), a timeline of its own.
    void live(const std::string& where, std::int64_t liveId)
    {
        const std::string id = std::to_string(liveId);
        auto reply = detail(where, "get.live.detial", {{"liveid", id}, {"userid", "0"}});
        if (!reply) return;
        const Json& record = (*reply)["data"][0];
        if (numberOf(record, "liveid") != liveId) fault(where, "live " + id + " answers for another id");
        if (textOf(record, "livename").empty()) fault(where, "live " + id + " has no name");
        served(where, textOf(record, "liveimgage"));
        if (numberOf(record, "Liveclass") == 1) {
            if (textOf(record, "Livevideourl").empty()) fault(where, "live " + id + " has no stream");
            else served(where, textOf(record, "Livevideourl"));
        }
        if (numberOf(record, "livestate") == 0) return;
        auto timeline = detail(where, "get.live.speak", {{"liveid", id}, {"type", 0}, {"pageSize", 20}});
        if (timeline && standin::pickFixture(news, "get.live.speak", {{"liveid", id}, {"type", 0}, {"pageSize", 20}})
                                ->file.filename()
                                .string()
                                .find("liveid=" + id) == std::string::npos)
            fault(where, "live " + id + " has no timeline of its own");
    }

    // A news row opens one way in the newer lists (by its link type) and another in the older ones
    // (by its article type); both must lead somewhere. A topic's column may say what its rows are.
    void newsRow(const std::string& where, const Json& row, std::int64_t columnType = 0)
    {
        const std::int64_t newsId = numberOf(row, "newsid"), link = numberOf(row, "linktype"),
                           connect = numberOf(row, "connectid"), type = numberOf(row, "articletype");
        const std::string veer = textOf(row, "veer");
        if (columnType == 9) return article(where, newsId, row);
        if (columnType == 10) return album(where, newsId, row.contains("albumId") ? numberOf(row, "albumId") : connect);
        if (!veer.empty()) page(where, veer);
        else if (connect >= 1 && (link == 1 || link == 7 || link == 10)) page(where, textOf(row, "connecturl"));
        else if (connect >= 1 && link == 4) live(where, connect);
        else if (link == 8) topic(where, connect);
        else if (link == 6) album(where, newsId, connect);
        else article(where, newsId, row);

        if (type == 10) album(where, newsId, connect);
        else if (!veer.empty()) return;
        else if (type == 5) live(where, connect);
        else if (type == 11 || type == 3) topic(where, connect);
        else article(where, newsId, row);
    }

    // An ad opens its address: a page of the stand-in, or a typed jump ("web" names a page).
    void adRow(const std::string& where, const Json& ad)
    {
        served(where, textOf(ad, "imgurl"));
        const std::string url = textOf(ad, "url");
        // The back office's placeholder of an ad without a link: the app opens nothing for it.
        if (url == "请输入广告链接地址") return;
        if (url.rfind('{', 0) == 0 && url.rfind(kBase, 0) != 0) {
            Json jump = Json::parse(url, nullptr, false);
            if (jump.is_object() && textOf(jump, "type") == "web") page(where, textOf(jump, "url"));
            return;
        }
        page(where, url);
    }

    void walk(const std::string& call, const std::string& where, const Json& record)
    {
        if (call == "get.live.online") return live(where, numberOf(record, "LiveID"));
        if (call == "get.atlas.list") return album(where, numberOf(record, "newsid"), numberOf(record, "albumId"));
        if (call == "get.video.list") {
            video(where, numberOf(record, "videoid"));
            return article(where, numberOf(record, "newsid"), record);
        }
        if (call == "get.ad.list") return adRow(where, record);
        if (call == "get.source.list") return report(where, record);
        if (call == "get.newsad.list") {
            for (const char* list : {"adlist", "lunbolist"})
                for (const auto& ad : record.value(list, Json::array())) adRow(where, ad);
            return;
        }
        if (call == "get.media.list") {
            served(where, textOf(record, "icon"));
            if (numberOf(record, "ordernum") < 1) fault(where, "a media account without its subscriber count");
            return;
        }
        if (call == "get.project.detial") {
            if (const std::int64_t head = numberOf(record, "imgtonewsid"); head > 0) {
                const std::int64_t kind = numberOf(record, "imgtonewstype");
                if (kind == 10) album(where, 0, head);
                else if (kind == 13) topic(where, head);
                else article(where, head, Json::object());
            }
            for (const auto& column : record.value("column", Json::array()))
                for (const auto& row : column.value("news", Json::array())) newsRow(where, row, numberOf(column, "typeid"));
            return;
        }
        newsRow(where, record);
    }
};

TEST_F(FixtureContentTest, EveryListItemOpensContentOfItsOwn)
{
    std::size_t items = 0;
    for (const auto& entry : fs::recursive_directory_iterator(news)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const fs::path relative = entry.path().lexically_relative(news);
        // "<call>.json" or "<call>/<rule>.json".
        const std::string call = std::next(relative.begin()) == relative.end() ? relative.stem().string()
                                                                                : relative.begin()->string();
        if (call.rfind("get.", 0) != 0) continue;
        // A new list fixture is walked here or named as offering nothing to open.
        if (!kListCalls.count(call)) {
            EXPECT_TRUE(kOtherCalls.count(call)) << relative << ": a call this test does not know";
            continue;
        }
        Json reply = Json::parse(readText(entry.path()), nullptr, false);
        ASSERT_TRUE(reply.is_object()) << relative;
        const Json records = reply.value("data", Json::array());
        for (std::size_t i = 0; i < records.size(); ++i) {
            walk(call, relative.string() + " #" + std::to_string(i), records[i]);
            ++items;
        }
    }
    EXPECT_GT(items, 150u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << [&] {
                                       std::string text;
                                       for (std::size_t i = 0; i < faults.size() && i < 20; ++i) text += faults[i] + "\n";
                                       return text;
                                   }();
}

TEST_F(FixtureContentTest, EveryFavouriteAndPushMessageOpensContentOfItsOwn)
{
    // A favourite opens its article, album or live by "othertype" (0 opens nothing); a push message
    // opens the article, topic or live its content's first two fields name.
    std::size_t items = 0;
    for (const auto& file : {"get.member.collection/collectiontype=1,pageindex=1.json",
                             "get.member.collection/collectiontype=1,pageindex=2.json"}) {
        const Json reply = Json::parse(readText(news / file));
        for (const auto& row : reply["data"]) {
            const std::string where = std::string(file) + " " + textOf(row, "connectname");
            switch (numberOf(row, "othertype")) {
            case 1: article(where, numberOf(row, "connectid"), Json::object()); break;
            case 2: album(where, numberOf(row, "aboutnewsid"), numberOf(row, "connectid")); break;
            case 3: live(where, numberOf(row, "connectid")); break;
            default: continue;
            }
            ++items;
        }
    }
    for (const auto& file : {"get.mobile.pushmsg.json", "get.mobile.pushmsg/pageIndex=2.json"}) {
        const Json reply = Json::parse(readText(news / file));
        for (const auto& row : reply["data"]) {
            std::vector<std::string> fields;
            std::stringstream content(textOf(row, "content"));
            for (std::string field; std::getline(content, field, '|');) fields.push_back(field);
            if (fields.size() < 4) continue;
            const std::string where = std::string(file) + " " + fields[2];
            const std::int64_t id = std::strtoll(fields[0].c_str(), nullptr, 10);
            served(where, fields.back());
            switch (std::strtoll(fields[1].c_str(), nullptr, 10)) {
            case 0: article(where, id, Json::object()); break;
            case 11: topic(where, id); break;
            case 5: live(where, id); break;
            default: continue;
            }
            ++items;
        }
    }
    EXPECT_GE(items, 8u);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// Every goods row shows its own goods: the mall's and the group buying's goods, the deals of the
// merchants and their recommended dishes, the reviews of a goods, and the rows of the member's and
// the seller centre's orders. Each picture such a row shows is a goods picture whose words
// (pictures.txt's fourth column) include one its name contains: a dish shows a dish, a ticket a
// ticket, never a street or another goods. A shop's own pictures and a prize's code are not the
// goods'.
TEST_F(FixtureContentTest, EveryGoodsRowShowsItsOwnGoods)
{
    std::map<std::string, std::vector<std::string>> words;
    std::stringstream listing(readText(data / "pictures" / "pictures.txt"));
    for (std::string line; std::getline(listing, line);) {
        std::vector<std::string> fields;
        std::stringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
        if (fields.size() < 4) continue;
        std::stringstream list(fields[3]);
        for (std::string word; list >> word;) words[fields[0]].push_back(word);
    }
    ASSERT_GE(words.size(), 20u);

    // The calls whose records with a plain id are deals or dishes.
    const std::set<std::string> dealCalls = {"get.goods.list", "get.goods.detial", "get.goodsgroup.list",
                                             "get.goodsgroup.more", "get.merchanttuan.list",
                                             "get.merchantcommend.list"};
    // A shop's pictures inside a goods row, a reviewer's portrait and a prize's code.
    const std::set<std::string> notTheGoods = {"shopimg", "simg", "headimg", "portrait", "QRCodeUrl"};
    std::size_t rows = 0;
    const std::string marker = "/pictures/";
    // The pictures a text names.
    const auto picturesIn = [&](const std::string& text) {
        std::vector<std::string> found;
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const auto start = at + marker.size();
            auto end = text.find_first_of("\",; )'", start);
            if (end == std::string::npos) end = text.size();
            found.push_back(text.substr(start, end - start));
        }
        return found;
    };
    const auto goodsName = [&](const Json& record, const std::string& call) -> std::optional<std::string> {
        bool goods = dealCalls.count(call) > 0 && record.contains("id");
        for (const char* id : {"goodsid", "GoodsId", "goodsId", "goodid", "GoodsID", "goodsID", "ProductID",
                               "goodsname", "ProductName"})
            goods = goods || record.contains(id);
        if (!goods) return std::nullopt;
        for (const char* name : {"goodsname", "GoodsName", "goodsName", "goodname", "goodstitle", "goodsTitle",
                                 "GoodsTitle", "ProductName", "name", "title", "Title"})
            if (!textOf(record, name).empty()) return textOf(record, name);
        return std::nullopt;
    };
    // Checks every picture under `value` against the goods `name` (a nested goods row checks its own,
    // a nested shop record shows the shop).
    std::function<void(const std::string&, const std::string&, const Json&, const std::optional<std::string>&)> walk =
        [&](const std::string& where, const std::string& call, const Json& value, const std::optional<std::string>& inherited) {
            if (value.is_string()) {
                if (!inherited) return;
                for (const auto& picture : picturesIn(value.get<std::string>())) {
                    const auto it = words.find(picture);
                    const bool fits = it != words.end() && std::any_of(it->second.begin(), it->second.end(), [&](const auto& w) {
                                          return inherited->find(w) != std::string::npos;
                                      });
                    if (!fits) fault(where, *inherited + " shows " + picture);
                }
                return;
            }
            if (!value.is_structured()) return;
            std::optional<std::string> name = inherited;
            if (value.is_object()) {
                if (auto own = goodsName(value, call)) {
                    name = own;
                    ++rows;
                } else if (value.contains("sname") || value.contains("shopname")) {
                    name = std::nullopt;
                }
                for (const auto& [key, item] : value.items())
                    if (!notTheGoods.count(key)) walk(where, call, item, name);
                return;
            }
            for (const auto& item : value) walk(where, call, item, name);
        };
    for (const auto& folder : {news, data / "mall"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // The call is the file's name or the name of the folder of its asked variants.
            const fs::path relative = entry.path().lexically_relative(folder);
            const std::string call = relative.has_parent_path() ? relative.begin()->string() : relative.stem().string();
            walk(entry.path().lexically_relative(data).string(), call,
                 Json::parse(readText(entry.path()), nullptr, false), std::nullopt);
        }
    }
    EXPECT_GT(rows, 400u) << rows;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << (faults.empty() ? "" : faults.front());
}

// The news tab's ordinary channels each answer their first page with stories of their own.
TEST_F(FixtureContentTest, NoTwoChannelsShareTheirFirstPage)
{
    const Json channels = Json::parse(readText(news / "get.nextcolumn.list.json"));
    std::map<std::int64_t, std::string> storyChannel;
    std::size_t walked = 0;
    for (const auto& channel : channels["data"]) {
        const std::int64_t id = numberOf(channel, "mobilecolumnid");
        if (id == 84 || id == 97 || id == 1000000) continue;  // the album, live and video channels
        const std::string name = textOf(channel, "mobilecolumnname");
        // The first page as the news list asks for it.
        const bool headline = id == 8;
        const Json asked = {{"gallery", 2}, {"coulmntype", headline ? 0 : id}, {"articletype", 0},
                            {"place", headline ? 103 : 0}, {"istop", 0}, {"iscommend", 0}, {"pageSize", 10}, {"pageIndex", 1}};
        auto answer = standin::pickFixture(news, "get.news.list", asked);
        ASSERT_TRUE(answer) << name;
        const Json reply = Json::parse(answer->body, nullptr, false);
        EXPECT_FALSE(reply.value("data", Json::array()).empty()) << name << " has no stories";
        for (const auto& row : reply.value("data", Json::array())) {
            const auto [at, fresh] = storyChannel.emplace(numberOf(row, "newsid"), name);
            EXPECT_TRUE(fresh) << name << " repeats " << textOf(row, "tlilte") << " of " << at->second;
            newsRow(answer->file.filename().string() + " " + name, row);
        }
        ++walked;
    }
    EXPECT_GE(walked, 7u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << (faults.empty() ? "" : faults.front());
}

// A video row's stated length is its clip's, within a second.
TEST_F(FixtureContentTest, EveryVideoRowStatesItsClipsLength)
{
    std::size_t rows = 0;
    for (const auto& file : {"get.video.list.json", "get.video.list/pageIndex=2.json"}) {
        const Json reply = Json::parse(readText(news / file));
        for (const auto& row : reply["data"]) {
            const std::string stated = textOf(row, "lenght");
            if (stated.empty()) continue;
            SCOPED_TRACE(std::string(file) + " " + textOf(row, "title"));
            const auto colon = stated.find(':');
            ASSERT_NE(colon, std::string::npos) << stated;
            const double seconds = std::stod(stated.substr(0, colon)) * 60 + std::stod(stated.substr(colon + 1));
            auto video = detail(file, "get.video.detial", {{"videoid", numberOf(row, "videoid")}});
            ASSERT_TRUE(video);
            std::string clip = textOf((*video)["data"][0], "videourl");
            clip = clip.substr(0, clip.find(','));
            const std::string prefix = std::string(kBase) + "media/";
            ASSERT_EQ(clip.rfind(prefix, 0), 0u) << clip;
            const std::string name = clip.substr(prefix.size());
            const fs::path path = fs::is_regular_file(data / "media" / name) ? data / "media" / name
                                                                           : standin::defaultMediaFolder() / name;
            const auto probed = probeMedia(path.string());
            ASSERT_TRUE(probed.info) << path << ": " << probed.error;
            EXPECT_NEAR(probed.info->duration, seconds, 1.0) << stated << " for " << name;
            ++rows;
        }
    }
    EXPECT_GE(rows, 4u);
}

// A served page shows what it was made for, never the parameters it was asked with.
TEST_F(FixtureContentTest, NoServedPageEchoesItsParameters)
{
    std::size_t pages = 0;
    for (const auto& folder : {data / "static", data / "web"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".html" && extension != ".htm")) continue;
            // What the page shows: its text outside the tags (a script may still pass its own
            // address on, as a share does).
            const std::string html = readText(entry.path());
            std::string shown;
            bool inTag = false;
            for (char c : html) {
                if (c == '<') inTag = true;
                else if (c == '>') inTag = false;
                else if (!inTag) shown += c;
            }
            EXPECT_EQ(shown.find("{{query}}"), std::string::npos) << entry.path().lexically_relative(data);
            ++pages;
        }
    }
    EXPECT_GT(pages, 15u);
}

TEST_F(FixtureContentTest, AnUnknownIdIsRefused)
{
    const struct {
        const char* method;
        Json parameters;
    } rows[] = {
        {"get.news.detial", {{"newsid", 987654}, {"userid", "0"}}},
        {"get.atlas.detial", {{"newsid", 987654}, {"albumid", 987654}, {"userid", "0"}}},
        {"get.project.detial", {{"projectid", 987654}}},
        {"get.video.detial", {{"videoid", 987654}}},
        {"get.live.detial", {{"liveid", "987654"}, {"userid", "0"}}},
        {"get.goods.detial", {{"goodid", "987654"}, {"userid", ""}, {"picwidth", "640"}, {"picheight", "300"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        auto answer = standin::pickFixture(news, row.method, row.parameters);
        ASSERT_TRUE(answer);
        Json reply = Json::parse(answer->body, nullptr, false);
        EXPECT_EQ(reply["data"], Json::array());
        EXPECT_EQ(reply["verification"], 0);
        EXPECT_FALSE(textOf(reply, "msg").empty());
    }
}

// ---- keyword searches

// The searches the screens make, with what they send besides the words.
struct SearchCase {
    const char* what;
    const char* api;
    const char* method;
    Json parameters;
    // Whether a story's title is a word that lists it first (lists whose rows have titles).
    bool titled;
    // A word that several rows hold.
    const char* common;
    // Where the story searched for is listed, when not on the screen's own list without words.
    Json listedBy = nullptr;
};

std::vector<SearchCase> searchCases()
{
    const Json general = {{"picwidth", "160"}, {"picheight", "120"}, {"pageSize", 20}, {"pageIndex", 1}};
    return {
        {"news search", "news", "get.news.list", {{"pageSize", 10}, {"pageIndex", 1}}, true, "市"},
        {"general search: news", "news", "get.news.list", general, true, "市"},
        {"general search: goods", "news", "get.goods.list", general, true, "塔恩威克"},
        {"general search: merchants", "news", "get.merchant.list", general, true, "餐"},
        {"reports",
         "news",
         "get.source.list",
         {{"pageIndex", "1"}, {"pageSize", "10"}, {"sourcetype", "3"}},
         true,
         "市"},
        {"posts",
         "news",
         "get.interact.list",
         {{"pageIndex", 1}, {"pageSize", 10}, {"sourcetype", 4}, {"topicid", 0}, {"userid", ""}},
         false,
         "了"},
        {"interaction channel",
         "news",
         "get.interact.list",
         {{"pageIndex", "1"}, {"pageSize", "10"}, {"topicid", "0"}, {"sourcetype", "5"}},
         true,
         "了"},
        {"hot topics",
         "news",
         "get.interact.topiclist",
         {{"pageIndex", "1"}, {"pageSize", "10"}, {"ishot", "1"}},
         true,
         "的"},
        {"mall goods",
         "mall",
         "get.goods.list",
         {{"classid", 0}, {"ordertype", 0}, {"pageindex", 1}},
         true,
         "茶",
         {{"classid", 21}}},
    };
}

Json searched(const fs::path& folder, const SearchCase& c, const std::string& words,
              const Json& changes = Json::object())
{
    Json given = c.parameters;
    given["searchkey"] = words;
    for (const auto& [name, value] : changes.items()) given[name] = value;
    const auto answer = standin::searchAnswer(folder, c.method, given);
    return answer ? Json::parse(*answer, nullptr, false) : Json();
}

std::string titleOf(const Json& row)
{
    for (const char* name : {"title", "tlilte", "goodsname", "name"})
        if (row.contains(name)) return textOf(row, name);
    return "";
}

// Guards the searches that answered every word with the same rows: words no row holds list
// nothing, a title lists its story first, every row listed holds the words (rows whose titles
// hold them before the others), and the pages follow one another to an empty one.
TEST_F(FixtureContentTest, KeywordSearchesAnswerFromTheRowsThatHoldTheWords)
{
    for (const auto& c : searchCases()) {
        SCOPED_TRACE(c.what);
        const fs::path folder = data / c.api;
        const Json none = searched(folder, c, "不存在的词语");
        ASSERT_TRUE(none.is_object());
        EXPECT_EQ(none["data"], Json::array());
        EXPECT_EQ(none["total"], 0);

        // The last row of its kind on the page the screen shows without words.
        const auto plain = standin::pickFixture(folder, c.method, c.listedBy.is_null() ? c.parameters : c.listedBy);
        ASSERT_TRUE(plain);
        const Json listed = Json::parse(plain->body);
        Json story;
        for (const auto& row : listed["data"]) {
            if (!row.contains("sourceType") || textOf(row, "sourceType") == textOf(c.parameters, "sourcetype"))
                story = row;
        }
        ASSERT_TRUE(story.is_object());
        const std::string words = c.titled ? titleOf(story) : textOf(story, "details");
        ASSERT_FALSE(words.empty());
        const Json found = searched(folder, c, words)["data"];
        ASSERT_FALSE(found.empty()) << words;
        if (c.titled)
            EXPECT_EQ(found[0], story) << words;
        else
            EXPECT_NE(std::find(found.begin(), found.end(), story), found.end()) << words;

        // A common word: every row holds it, title hits first; pages of one row follow the list.
        const Json all = searched(folder, c, c.common, {{"pageSize", 100}})["data"];
        ASSERT_GE(all.size(), 2u);
        bool pastTitles = false;
        for (const auto& row : all) {
            EXPECT_NE(row.dump().find(c.common), std::string::npos) << row.dump();
            const bool inTitle = titleOf(row).find(c.common) != std::string::npos;
            EXPECT_FALSE(pastTitles && inTitle) << "a title hit after the others: " << row.dump();
            pastTitles = pastTitles || !inTitle;
        }
        const Json pageName = c.parameters.contains("pageindex") ? Json("pageindex") : Json("pageIndex");
        for (std::size_t page = 1; page <= 2; ++page) {
            const Json one = searched(folder, c, c.common, {{pageName.get<std::string>(), page}, {"pageSize", 1}});
            ASSERT_EQ(one["data"].size(), 1u);
            EXPECT_EQ(one["data"][0], all[page - 1]);
            EXPECT_EQ(one["total"], all.size());
        }
        EXPECT_EQ(
            searched(folder, c, c.common, {{pageName.get<std::string>(), all.size() + 1}, {"pageSize", 1}})["data"],
            Json::array());
    }
}

// Guards the mall's sort buttons: a search's goods come newest first, best-selling first, cheapest
// first or dearest first as asked.
TEST_F(FixtureContentTest, TheMallsGoodsSearchSortsAsAsked)
{
    const SearchCase mall = searchCases().back();
    const struct {
        int order;
        const char* field;
        bool descending;
    } sorts[] = {{1, "goodsid", true}, {2, "actualbuynum", true}, {3, "groupprice", false}, {4, "groupprice", true}};
    for (const auto& sort : sorts) {
        SCOPED_TRACE(sort.order);
        const Json found = searched(data / "mall", mall, "茶", {{"ordertype", sort.order}})["data"];
        ASSERT_GE(found.size(), 3u);
        for (std::size_t i = 1; i < found.size(); ++i) {
            const double before = found[i - 1][sort.field].get<double>(), after = found[i][sort.field].get<double>();
            EXPECT_TRUE(sort.descending ? before >= after : before <= after) << found[i - 1].dump() << found[i].dump();
        }
    }
}

// ---- forecasts

std::vector<std::string> chooserCities()
{
    std::vector<std::string> names;
    for (const char* list : {"citys.xml", "LanData.xml"}) {
        const std::string xml = readText(fs::path(build::kSourceDir) / "resources" / "bundle" / list);
        const std::string head = "<City><Data>";
        for (auto at = xml.find(head); at != std::string::npos; at = xml.find(head, at + head.size())) {
            const auto start = at + head.size();
            const std::string name = xml.substr(start, xml.find('<', start) - start);
            if (name != "City" && name != "Name" && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

// Guards "定位失败" for most chosen cities: every city of the chooser's lists has a forecast of
// days with readable figures, the same for a city on a day (tomorrow's first day is today's
// second); a place the service does not know has none.
TEST_F(FixtureContentTest, EveryChooserCityHasAForecast)
{
    // 1797235200 is Monday 14 Dec 2026, 16:00 in Shanghai; four days on, Friday 18 Dec
    // (`TZ=Asia/Shanghai date -d @1797235200 '+%-d %b %Y %a'`, and the same at +345600).
    constexpr double kMonday = 1797235200, kDay = 86400;
    const fs::path weather = data / "weather";
    const auto cities = chooserCities();
    ASSERT_GE(cities.size(), 40u);
    for (const auto& city : cities) {
        SCOPED_TRACE(city);
        const Json today = standin::forecastResults(weather, city, kMonday, "Asia/Shanghai");
        ASSERT_TRUE(today.is_object());
        const Json days = today["channel"]["item"]["forecast"];
        ASSERT_FALSE(days.empty());
        for (const auto& day : days) {
            EXPECT_LE(std::stoi(textOf(day, "low")), std::stoi(textOf(day, "high"))) << day.dump();
            EXPECT_FALSE(textOf(day, "code").empty());
            EXPECT_FALSE(textOf(day, "text").empty());
        }
        EXPECT_EQ(standin::forecastResults(weather, city, kMonday + 3600, "Asia/Shanghai"), today);
        if (std::string(textOf(days[0], "date")) != "14 Dec 2026") continue;  // a forecast kept as written
        ASSERT_EQ(days.size(), 5u);
        EXPECT_EQ(textOf(days[0], "day"), "Mon");
        EXPECT_EQ(textOf(days[4], "date"), "18 Dec 2026");
        EXPECT_EQ(textOf(days[4], "day"), "Fri");
        const Json tomorrow = standin::forecastResults(weather, city, kMonday + kDay, "Asia/Shanghai");
        EXPECT_EQ(tomorrow["channel"]["item"]["forecast"][0], days[1]);
    }
    EXPECT_EQ(standin::forecastResults(weather, "洛阳", kMonday, "Asia/Shanghai")["channel"]["title"],
              "Forecast - 洛阳");
    EXPECT_TRUE(standin::forecastResults(weather, "不存在市", kMonday, "Asia/Shanghai").is_null());
    EXPECT_TRUE(standin::forecastResults(weather, "", kMonday, "Asia/Shanghai").is_null());
}

// ---- the reading channel and the service pages

// Every address a page links to or opens on a tap: hrefs and "location.href='...'" targets.
std::vector<std::string> linksOf(const std::string& html)
{
    std::vector<std::string> found;
    for (const std::string head : {"href=\"", "location.href='"}) {
        const char close = head.back();
        for (auto at = html.find(head); at != std::string::npos; at = html.find(head, at + head.size())) {
            const auto start = at + head.size();
            const std::string link = html.substr(start, html.find(close, start) - start);
            if (!link.empty() && link[0] != '#') found.push_back(link);
        }
    }
    return found;
}

std::string titleTextOf(const std::string& html)
{
    const auto start = html.find("<title>");
    if (start == std::string::npos) return "";
    return html.substr(start + 7, html.find("</title>", start) - start - 7);
}

// Guards pages that looked like placeholders: each book of the reading channel shows its cover and
// a short text and opens its page or its book; each service page has a title and links that open
// pages of their own, with a title, a picture and text.
TEST_F(FixtureContentTest, ReadingAndServicePagesShowCoversTitlesAndLinks)
{
    const std::string shelf = readText(data / "web" / "read" / "appread" / "barlist" / "index.html");
    std::size_t books = 0;
    for (auto at = shelf.find("class=\"book\""); at != std::string::npos; at = shelf.find("class=\"book\"", at + 1)) {
        ++books;
        const std::string entry = shelf.substr(at, shelf.find("</div>", at) - at);
        const auto covers = pictureAddresses(entry);
        ASSERT_EQ(covers.size(), 1u) << entry;
        served("the reading channel", covers[0]);
        EXPECT_TRUE(hasText(entry)) << entry;
        const auto opens = linksOf(entry);
        ASSERT_EQ(opens.size(), 1u) << entry;
        const std::string book = opens[0].rfind("objc://", 0) == 0 ? opens[0].substr(7) : opens[0];
        served("the reading channel", book);
    }
    EXPECT_EQ(books, 3u);

    for (const char* name : {"square-services.html", "city-service.html"}) {
        SCOPED_TRACE(name);
        const std::string html = readText(data / "static" / name);
        EXPECT_FALSE(titleTextOf(html).empty());
        const auto links = linksOf(html);
        EXPECT_GE(links.size(), 4u);
        for (const auto& link : links) {
            page(name, link);
            const std::string prefix = std::string(kBase) + "static/";
            ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
            EXPECT_FALSE(titleTextOf(readText(data / "static" / link.substr(prefix.size()))).empty()) << link;
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
