#pragma once
// What the reading pages do with a book link, shared by the reading channel and the single
// reading page: the book is looked for in Library/Caches/books by its link's file name, downloaded
// there when missing (only a whole zip archive up to the size cap, its central directory read, is
// kept, written beside and then moved into place) and opened in a new reader presented modally over
// the page, with the page's parser and a back block that logs the reading time, removes the stored
// book when it did not open (so its link downloads it again) and dismisses the reader.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "reader/channel/reading_channel.hpp"

class EPUBParser;
class UIViewController;
class UIWebView;

namespace nw::reader {

// The book file a link names when it is already stored.
std::optional<std::filesystem::path> storedBook(const BookLink& link);
// Removes a stored book file (one directly inside the books folder; nothing elsewhere).
void forgetBook(const std::filesystem::path& path);
// Downloads the book; `done` runs on the main queue with the stored file, or none when the
// download failed or brought no book.
void downloadBook(const BookLink& link, std::function<void(std::optional<std::filesystem::path>)> done);
// The reader over `presenter` for the book file at `path`; nothing while the presenter's screen
// already presents one.
void presentBook(UIViewController& presenter, const std::shared_ptr<EPUBParser>& parser, const std::string& path);
// Whether `webView` shows a page of the client's own hosts (book links count only there).
bool showsOwnPage(const UIWebView& webView);
// A book link the page in `webView` asked to load: on the client's own pages, `open` with the
// stored book's path (after writing `storedLine` to the log), or `download` when the book is not
// stored yet; elsewhere nothing.
void takeBookLink(const UIWebView& webView, const BookLink& link, const char* storedLine,
                  const std::function<void(const std::string&)>& open,
                  const std::function<void(const BookLink&)>& download);

}  // namespace nw::reader
