#include "reader/channel/book_opening.hpp"

#include <fstream>
#include <system_error>

#include "api/config/api_config.hpp"
#include "platform/core/log.hpp"
#include "platform/data/zip_archive.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"

namespace nw::reader {

std::optional<std::filesystem::path> storedBook(const BookLink& link)
{
    const auto local = booksFolder() / link.fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(local, ec)) return local;
    return std::nullopt;
}

void forgetBook(const std::filesystem::path& path)
{
    std::error_code ec;
    if (path.parent_path().lexically_normal() != booksFolder().lexically_normal()) return;
    std::filesystem::remove(path, ec);
    if (ec) NSLog("could not remove the book %s (%s)", path.c_str(), ec.message().c_str());
}

void downloadBook(const BookLink& link, std::function<void(std::optional<std::filesystem::path>)> done)
{
    nw::HttpRequest request;
    request.url = link.download;
    request.maxBodyBytes = kMaxBookBytes;
    const std::string fileName = link.fileName;
    nw::startRequest(std::move(request), [fileName, done = std::move(done)](const nw::HttpResult& result) {
        // Only a whole zip archive is kept: an error page or a cut transfer is not a book.
        const bool book = !result.failed() && result.response && result.response->isSuccess() &&
                          looksLikeZip(result.response->body);
        std::error_code ec;
        const auto folder = booksFolder();
        const auto path = folder / fileName;
        bool stored = false;
        if (book) {
            std::filesystem::create_directories(folder, ec);
            const auto partial = folder / ("." + fileName + ".part");
            {
                std::ofstream out(partial, std::ios::binary | std::ios::trunc);
                out.write(result.response->body.data(), static_cast<std::streamsize>(result.response->body.size()));
                stored = static_cast<bool>(out);
            }
            // A transfer cut short still starts like a zip; only an archive whose central directory
            // (at its end) reads is whole.
            std::string error;
            if (stored && !nw::ZipArchive::open(partial, &error)) {
                NSLog("book download %s is no whole archive (%s)", fileName.c_str(), error.c_str());
                stored = false;
            }
            if (stored) std::filesystem::rename(partial, path, ec);
            stored = stored && !ec;
            if (!stored) std::filesystem::remove(partial, ec);
        }
        if (done) done(stored ? std::optional<std::filesystem::path>(path) : std::nullopt);
    });
}

void presentBook(UIViewController& presenter, const std::shared_ptr<EPUBParser>& parser, const std::string& path)
{
    // A link whose element and address both navigate asks twice: one reader at a time.
    auto root = presenter.self<UIViewController>();
    while (auto parent = root->parentViewController()) root = parent;
    if (root->presentedViewController()) return;
    auto reader = UIViewController::make<EPUBReadMainViewController>();
    reader->epubParser = parser;
    reader->fileInfo = {{"fileFullPath", path}};
    // The reader dismisses itself: the page may sit in a navigation controller that presented it.
    std::weak_ptr<EPUBReadMainViewController> shown = reader;
    reader->epubReadBackBlock = [shown, path](const Json& fileInfo) {
        NSLog("回调=%s", fileInfo.dump().c_str());
        auto self = shown.lock();
        if (!self) return;
        // A stored book that does not open is no book: the next tap on its link downloads it again.
        if (self->openFailed()) forgetBook(path);
        self->dismissViewControllerAnimated(true);
    };
    presenter.presentViewController(reader, true);
}

bool showsOwnPage(const UIWebView& webView)
{
    return webView.request() && nw::api::isOwnOrigin(webView.request()->URL().absoluteString());
}

void takeBookLink(const UIWebView& webView, const BookLink& link, const char* storedLine,
                  const std::function<void(const std::string&)>& open,
                  const std::function<void(const BookLink&)>& download)
{
    if (!showsOwnPage(webView)) return;
    if (auto local = storedBook(link)) {
        NSLog("%s", storedLine);
        open(local->string());
    } else {
        download(link);
    }
}

}  // namespace nw::reader
