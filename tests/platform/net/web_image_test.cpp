/*
 * Drives the picture loader against a scripted transport, so each test decides what a download
 * returns and when. A load looks in the memory cache, then on disk, then goes to the network, and
 * its completion comes on a later turn, which the tests bring about with pump. Loads are keyed by
 * a view and a number: a new load under the same key replaces the old one, and loads of the same
 * address share a download. The last test covers plain downloads of data and files, without the
 * picture caches.
 */
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/download.hpp"
#include "platform/net/url.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/application.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Begins with the PNG signature, but the rest is plain text; the tests compare it byte for byte
// and do not draw it.
const std::string kPicture = "\x89PNG\r\n\x1a\npicture-bytes";

class WebImageTest : public PlatformTest {
protected:
    WebImageManager& images() { return WebImageManager::shared(); }

    // Stands in for an image view: shows the placeholder at once, then what the loader hands over.
    struct View {
        std::vector<std::string> shown;
    };

    // Loads under the key of the view's address and 0, so a second call for the same view replaces
    // the first. The completion keeps a reference to the view, which must therefore live until the
    // load has ended or been replaced. Each completion adds a line with the address and either the
    // error code or the cache type.
    void setImage(View& view, const std::string& url)
    {
        view.shown.push_back("placeholder");
        images().loadImage({&view, 0}, url,
                           [this, &view](const WebImageRef& image, const std::optional<WebImageError>& error,
                                         ImageCacheType type, const std::string& address) {
                               if (image) view.shown.push_back(image->data);
                               log.push_back(address + (error ? " error " + std::to_string(error->code)
                                                              : " cache " + std::to_string(int(type))));
                           });
    }

    std::vector<std::string> log;
};

TEST_F(WebImageTest, PlaceholderAtOncePictureOnALaterTurnThenFromTheCaches)
{
    const std::string url = "http://img.test/a.png?v=1";
    transport().onURL(url, ScriptedTransport::Reply::text(kPicture, "image/png"));
    View view;
    setImage(view, url);
    EXPECT_EQ(view.shown, (std::vector<std::string>{"placeholder"}));
    pump();
    EXPECT_EQ(view.shown, (std::vector<std::string>{"placeholder", kPicture}));
    // The number tells where the picture came from: 0 after a download, 2 from memory and 1 from
    // disk.
    EXPECT_EQ(log.back(), url + " cache 0");

    View second;
    setImage(second, url);
    EXPECT_EQ(second.shown.size(), 1u);  // a memory hit too comes on a later turn
    pump();
    EXPECT_EQ(second.shown.back(), kPicture);
    EXPECT_EQ(log.back(), url + " cache 2");

    // Only memory is emptied, so the next load has to be answered from disk, without a second
    // request.
    images().clearMemory();
    setImage(second, url);
    pump();
    EXPECT_EQ(log.back(), url + " cache 1");
    EXPECT_EQ(transport().requests().size(), 1u);
    // The manager lists every load asked of it, including the two answered by a cache, while the
    // transport saw just one request.
    EXPECT_EQ(images().requestedURLs(), (std::vector<std::string>{url, url, url}));
    EXPECT_EQ(images().diskCount(), 1u);
    EXPECT_EQ(images().diskSize(), kPicture.size());

    // Both caches have to be emptied, since either one could answer the load and hide the missing
    // download.
    images().clearDisk();
    images().clearMemory();
    EXPECT_EQ(images().diskCount(), 0u);
    setImage(second, url);
    pump();
    EXPECT_EQ(transport().requests().size(), 2u);
}

TEST_F(WebImageTest, TheMemoryCacheKeepsItsBudgetDroppingTheLeastRecentlyUsedAndAWarningEmptiesIt)
{
    // Fault guarded: the memory cache kept every picture ever loaded, and a memory warning left it.
    const std::string picture(1000, 'p');
    auto url = [](int i) { return "http://img.test/" + std::to_string(i) + ".jpg"; };
    // Room for two pictures of 1000 bytes, but not for three.
    images().setMemoryBudget(2500);
    for (int i : {1, 2}) images().storeImage(url(i), picture);
    // A lookup counts as a use. Storing 3 then brings the cost to 3000, over the budget of 2500,
    // and 2 is the one to go.
    EXPECT_NE(images().imageFromMemoryCache(url(1)), nullptr);  // 1 is now used after 2
    images().storeImage(url(3), picture);
    struct Row {
        int picture;
        bool kept;
    };
    for (const Row& row : {Row{1, true}, Row{2, false}, Row{3, true}})
        EXPECT_EQ(images().imageFromMemoryCache(url(row.picture)) != nullptr, row.kept) << row.picture;
    // Pictures 1 and 3 remain, at 1000 bytes each.
    EXPECT_EQ(images().memoryCost(), 2000u);
    // A picture beyond the whole budget is not kept in memory; the disk still has every one.
    images().storeImage(url(4), std::string(3000, 'q'));
    // At 3000 bytes it exceeds 2500 on its own.
    EXPECT_EQ(images().imageFromMemoryCache(url(4)), nullptr);
    EXPECT_EQ(images().diskCount(), 4u);
    // A smaller budget drops at once what no longer fits.
    images().setMemoryBudget(1500);
    // Of the 2000 bytes held, one picture has to go to get below 1500.
    EXPECT_EQ(images().memoryCost(), 1000u);

    // The warning empties memory only; the copy on disk is still found afterwards.
    UIApplication::sharedApplication()->receiveMemoryWarning();
    EXPECT_EQ(images().memoryCost(), 0u);
    EXPECT_EQ(images().imageFromMemoryCache(url(3)), nullptr);
    EXPECT_NE(images().imageFromDiskCache(url(3)), nullptr);
}

TEST_F(WebImageTest, FailuresCompleteLaterWithTheirErrorAndShowOnlyThePlaceholder)
{
    transport().onURL("http://img.test/missing.png", ScriptedTransport::Reply::text("<html>", "text/html", 404));
    transport().onURL("http://img.test/down.png", ScriptedTransport::Reply::failure(HttpError::NotConnectedToInternet));
    transport().onURL("http://img.test/text.png", ScriptedTransport::Reply::text("not a picture", "text/plain"));
    // Accepts only data that begins with the PNG marker; a null result makes the load fail as not
    // being a picture.
    images().setDecoder([](const std::string& data) -> std::shared_ptr<const void> {
        return data.rfind("\x89PNG", 0) == 0 ? std::make_shared<int>(1) : nullptr;
    });
    struct Row {
        const char* url;
        WebImageError::Code code;
    };
    // The first two rows have no scripted reply, because an empty address and one with a raw space
    // fail on their own account.
    const Row rows[] = {
        {"", WebImageError::EmptyURL},
        {"http://img.test/a b.png", WebImageError::InvalidURL},
        {"http://img.test/missing.png", WebImageError::BadStatus},
        {"http://img.test/down.png", WebImageError::DownloadFailed},
        {"http://img.test/text.png", WebImageError::NotAnImage},
    };
    for (const auto& row : rows) {
        // A new view for each row, so that its list holds nothing but its own placeholder.
        View fresh;
        setImage(fresh, row.url);
        // Even a failure that could be known at once is not reported inside the call.
        EXPECT_EQ(log.size(), 0u) << row.url;
        pump();
        EXPECT_EQ(fresh.shown, (std::vector<std::string>{"placeholder"})) << row.url;
        // The comparison covers the whole log, so a completion that ran twice would show. For the
        // empty address the line begins with the space before "error".
        EXPECT_EQ(log, (std::vector<std::string>{std::string(row.url) + " error " + std::to_string(row.code)}));
        log.clear();
    }
    View last;
    // Calls the loader directly to look at the arguments themselves: a failed load hands over a
    // null image together with its error.
    images().loadImage({&last, 0}, "",
                       [&](const WebImageRef& image, const std::optional<WebImageError>& error, ImageCacheType,
                           const std::string&) {
                           EXPECT_FALSE(image);
                           ASSERT_TRUE(error);
                           EXPECT_EQ(error->code, WebImageError::EmptyURL);
                           log.push_back("done");
                       });
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    // Neither the page sent with status 404 nor the plain text may be stored as a picture.
    EXPECT_EQ(images().diskCount(), 0u);
}

TEST_F(WebImageTest, TheNewestRequestWinsOnAReusedView)
{
    // No decoder is set in this test, so short texts can serve as pictures.
    transport().onURL("http://img.test/old.png", ScriptedTransport::Reply::text("old", "image/png"));
    transport().onURL("http://img.test/new.png", ScriptedTransport::Reply::text("new", "image/png"));
    // Holds both replies back, so the old one is still on its way when the new address is asked
    // for.
    transport().setHolding(true);
    View cell;
    setImage(cell, "http://img.test/old.png");
    setImage(cell, "http://img.test/new.png");
    transport().releaseAll();
    pump();
    // Each call shows its placeholder, but only the newer picture follows. The replaced load does
    // not complete at all, not even with an error, so the log has a single line.
    EXPECT_EQ(cell.shown, (std::vector<std::string>{"placeholder", "placeholder", "new"}));
    EXPECT_EQ(log, (std::vector<std::string>{"http://img.test/new.png cache 0"}));

    // A button keeps one load per state.
    transport().setHolding(false);
    log.clear();
    // The same view with different numbers gives separate keys, so neither load replaces the other
    // and both complete.
    images().loadImage({&cell, 1}, "http://img.test/old.png", [&](auto&, auto&, auto, auto&) { log.push_back("1"); });
    images().loadImage({&cell, 2}, "http://img.test/new.png", [&](auto&, auto&, auto, auto&) { log.push_back("2"); });
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
}

TEST_F(WebImageTest, LoadsOfOnePictureInFlightShareOneDownload)
{
    // Fault guarded: every view asking for an address sent a request of its own while the first
    // was still on its way (a page asking for its sections' pictures twice sent each twice).
    const std::string url = "http://img.test/shared.png";
    transport().onURL(url, ScriptedTransport::Reply::text(kPicture, "image/png"));
    transport().onURL("http://img.test/bad.png", ScriptedTransport::Reply::text("<html>", "text/html", 500));
    // While replies are held, the loads that follow all find the first download still running.
    transport().setHolding(true);
    View first, second, replaced;
    setImage(first, url);
    setImage(second, url);
    setImage(replaced, url);
    std::vector<std::string> ownerless;
    // An empty key names no view; such a load still joins the shared download and gets its
    // picture.
    images().loadImage({}, url, [&](const WebImageRef& image, auto&, auto, auto&) {
        ownerless.push_back(image ? image->data : "none");
    });
    setImage(replaced, "http://img.test/bad.png");  // leaves the shared download to the others
    // Four loads of the shared address and one of the other make two requests.
    EXPECT_EQ(transport().requestedURLs(), (std::vector<std::string>{url, "http://img.test/bad.png"}));
    transport().releaseAll();
    pump();
    for (View* view : {&first, &second})
        EXPECT_EQ(view->shown, (std::vector<std::string>{"placeholder", kPicture}));
    EXPECT_EQ(ownerless, (std::vector<std::string>{kPicture}));
    // Its first load was replaced and its second failed, so the view shows two placeholders and no
    // picture.
    EXPECT_EQ(replaced.shown, (std::vector<std::string>{"placeholder", "placeholder"}));
    EXPECT_EQ(log, (std::vector<std::string>{url + " cache 0", url + " cache 0", "http://img.test/bad.png error 3"}));
    // The reply with status 500 left nothing on disk.
    EXPECT_EQ(images().diskCount(), 1u);

    // A view that cancels and asks again at once (a list reloading its rows) keeps the download; one
    // every waiting view has left is cancelled on a later turn, and a later load starts a fresh one,
    // which the cancelled one's late reply does not disturb.
    images().clearMemory();
    // Disk and memory are both emptied so that the next loads need the network again; the
    // transport is still holding replies.
    images().clearDisk();
    log.clear();
    View leaving, staying;
    setImage(leaving, url);
    images().cancelLoad({&leaving, 0});
    setImage(leaving, url);
    // The cancelled download was taken up again before the next turn, so no second one was
    // started.
    EXPECT_EQ(transport().heldCount(), 1u);
    images().cancelLoad({&leaving, 0});
    pump();
    // Nobody asked again before this turn, so the download is gone.
    EXPECT_EQ(transport().heldCount(), 0u);
    setImage(leaving, url);
    setImage(staying, url);
    images().cancelLoad({&leaving, 0});
    pump();
    EXPECT_EQ(transport().heldCount(), 1u);  // still wanted by the other view
    transport().releaseAll();
    pump();
    // Three calls gave three placeholders, and since the last load was cancelled too, no picture
    // followed.
    EXPECT_EQ(leaving.shown, (std::vector<std::string>{"placeholder", "placeholder", "placeholder"}));
    EXPECT_EQ(staying.shown, (std::vector<std::string>{"placeholder", kPicture}));
    EXPECT_EQ(log, (std::vector<std::string>{url + " cache 0"}));
    // One request each for the shared and the bad address, one for the load cancelled and taken up
    // again, and one for the fresh start.
    EXPECT_EQ(transport().requests().size(), 4u);
}

TEST_F(WebImageTest, TheInstalledCacheKeyRuleDropsTheQuery)
{
    transport().onURL("http://img.test/p.png?t=1", ScriptedTransport::Reply::text("one", "image/png"));
    // A different body for the second address, so a download made by mistake would show up as
    // "two".
    transport().onURL("http://img.test/p.png?t=2", ScriptedTransport::Reply::text("two", "image/png"));
    // Without a filter the key is the full address.
    EXPECT_EQ(images().cacheKeyForURL("http://img.test/p.png?t=1"), "http://img.test/p.png?t=1");
    images().setCacheKeyFilter(&WebImageManager::keyWithoutQuery);
    // The filter cuts off the query but keeps the port.
    EXPECT_EQ(images().cacheKeyForURL("http://img.test:8080/p.png?t=1"), "http://img.test:8080/p.png");

    View view;
    setImage(view, "http://img.test/p.png?t=1");
    pump();
    View other;
    setImage(other, "http://img.test/p.png?t=2");
    pump();
    EXPECT_EQ(other.shown.back(), "one");
    EXPECT_EQ(transport().requests().size(), 1u);
}

TEST_F(WebImageTest, RawDownloads)
{
    // A name with a space and non-ASCII letters, so the path must be escaped in the address and
    // decoded again for reading.
    auto file = scratch() / "本地 file.bin";
    {
        std::ofstream out(file, std::ios::binary);
        // The explicit length keeps the zero byte in the middle; a plain literal would end at "a".
        out << std::string("a\0b", 3);
    }
    EXPECT_EQ(dataWithContentsOfURL(NSURL::fileURLWithPath(file.string()).absoluteString()), std::string("a\0b", 3));
    EXPECT_EQ(dataWithContentsOfURL(NSURL::fileURLWithPath((scratch() / "none").string()).absoluteString()),
              std::nullopt);

    transport().onURL("http://files.test/share.jpg", ScriptedTransport::Reply::text("jpeg", "image/jpeg"));
    transport().onURL("http://files.test/down.jpg", ScriptedTransport::Reply::failure(HttpError::TimedOut));
    EXPECT_EQ(dataWithContentsOfURL("http://files.test/share.jpg"), std::optional<std::string>("jpeg"));
    EXPECT_EQ(dataWithContentsOfURL("http://files.test/down.jpg"), std::nullopt);

    // The outer optional tells whether the callback has run, the inner one whether it brought
    // data.
    std::optional<std::optional<std::string>> got;
    loadDataWithContentsOfURL("http://files.test/share.jpg", [&](std::optional<std::string> data) { got = data; });
    EXPECT_FALSE(got);
    pump();
    EXPECT_EQ(got, std::optional<std::optional<std::string>>(std::string("jpeg")));

    // The server names the file; only its last component is used.
    ScriptedTransport::Reply book = ScriptedTransport::Reply::text("epub", "application/epub+zip");
    // Used as it stands, this name would lead out of the target folder.
    book.suggestedFilename = "../../etc/book.epub";
    transport().onURL("http://files.test/get?id=3", book);
    HttpRequest request;
    request.url = "http://files.test/get?id=3";
    std::optional<std::filesystem::path> stored;
    downloadToFolder(request, scratch() / "books", [&](auto path, auto error) {
        EXPECT_FALSE(error);
        stored = path;
    });
    pump();
    ASSERT_TRUE(stored);
    // Only "book.epub" is left of the suggested name, placed inside the folder that was asked for.
    EXPECT_EQ(*stored, scratch() / "books" / "book.epub");
    EXPECT_EQ(dataWithContentsOfURL(NSURL::fileURLWithPath(stored->string()).absoluteString()),
              std::optional<std::string>("epub"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
