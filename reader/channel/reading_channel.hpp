#pragma once
// The reading channel's rules apart from its screen: the three page addresses with the member's
// token, book links, the page title's parts, the tip amount check and the shared address.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw::reader {

// The member id a guest's token is made of.
inline constexpr const char* kGuestMemberId = "-10000";
// The largest book file kept from a download.
inline constexpr std::size_t kMaxBookBytes = 64 * 1024 * 1024;

enum class ChannelPage { Start = 0, Leafturn = 1, Mine = 2 };
// A page's address below `strUrl`: the start page and the first Leafturn load carry "userid=", the
// "我的" page "member?uid=" with the token; "barlist" and "member?uid=" go on the path before a query
// `strUrl` carries, so the query stays the address's own. `firstLoad` only matters for Leafturn.
std::string channelPageAddress(const std::string& strUrl, ChannelPage page, const std::string& token, bool firstLoad);
// The member's token, or the guest's when no member is signed in.
std::string channelToken();

// A book link: a page navigation to "...objc://http(s)://host[:port]/path/name.epub". The address
// after the last "objc://" is downloaded as it stands (port kept); the file keeps its last path
// segment, made safe, in Library/Caches/books. None when the address is no http(s) address or
// names no file.
struct BookLink {
    std::string download;
    std::string fileName;
};
std::optional<BookLink> bookLinkOf(std::string_view decodedAddress);
std::filesystem::path booksFolder();
// Whether bytes are a zip archive's (a downloaded book must be one to be kept).
bool looksLikeZip(std::string_view bytes);

// "书籍详情-标题-图片" split at "-": the title shown, the share title and the share picture.
struct TitleParts {
    std::string title, shareTitle, shareImage;
};
TitleParts titleParts(const std::string& documentTitle);

// The tip amount check: nothing when it may be paid, else the toast.
std::optional<std::string> tipAmountProblem(const std::string& amountText);

// A page address as it is shared: every "appread" becomes "read", and "uid" and "userid" leave
// the query (they carry a member's token).
std::string sharedAddress(const std::string& address);

}  // namespace nw::reader
