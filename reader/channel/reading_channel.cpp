/*
 * Builds the addresses the channel's pages load from and takes apart what comes back from those
 * pages: book links, titles, tip amounts and addresses to share. The functions keep no state. A
 * token from channelToken goes into channelPageAddress, which adds it only when isOwnOrigin
 * accepts the address, and sharedAddress later strips the token parameters again.
 */
#include "reader/channel/reading_channel.hpp"

#include <cmath>
#include <vector>

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace nw::reader {

namespace {

constexpr double kTipMinimum = 1;
constexpr double kTipMaximum = 200;
constexpr const char* kTipRange = "此数值输入有误，请填写1-200金额！";
constexpr const char* kTipDecimals = "打赏金额应控制在小数点后两位";

// `path` put at the end of the address's path, before its query.
std::string onPath(const std::string& strUrl, const std::string& path, const std::string& query)
{
    const auto mark = strUrl.find('?');
    if (mark == std::string::npos) return strUrl + path + (query.empty() ? "" : "?" + query);
    const std::string joined = strUrl.substr(0, mark) + path + strUrl.substr(mark);
    if (query.empty()) return joined;
    return joined + (joined.back() == '?' || joined.back() == '&' ? "" : "&") + query;
}

}  // namespace

std::string channelToken()
{
    std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    // A signed-in member whose id is empty also gets the guest's token.
    if (member.empty()) member = kGuestMemberId;
    return FBEncryptorDES::encrypt(member, api::requestKey());
}

std::string channelPageAddress(const std::string& strUrl, ChannelPage page, const std::string& token, bool firstLoad)
{
    // Only the client's own hosts get the member's token.
    const bool own = api::isOwnOrigin(strUrl);
    switch (page) {
    case ChannelPage::Start: return onPath(strUrl, "", own ? "userid=" + token : "");
    case ChannelPage::Leafturn: return onPath(strUrl, "barlist", own && firstLoad ? "userid=" + token : "");
    case ChannelPage::Mine: return own ? onPath(strUrl, "member", "uid=" + token) : onPath(strUrl, "member", "");
    }
    return strUrl;
}

std::optional<BookLink> bookLinkOf(std::string_view decodedAddress)
{
    static constexpr std::string_view kMark = "objc://";
    const auto at = decodedAddress.rfind(kMark);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string address(decodedAddress.substr(at + kMark.size()));
    if (!hasPrefix(asciiLowercase(address), "http://") && !hasPrefix(asciiLowercase(address), "https://")) return std::nullopt;
    auto url = NSURL::URLWithString(address);
    if (!url || url->host().empty()) return std::nullopt;
    std::string path = url->path();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name. A
    // path that ends in a slash gives an empty name, refused below.
    std::string name = path.substr(path.rfind('/') + 1);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') c = '_';
    // "." and ".." would name a folder instead of a file inside the books folder.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return BookLink{address, name};
}

std::filesystem::path booksFolder() { return AppHome::caches() / "books"; }

// Tests for the signature of a zip's first file entry, so an archive with no entries is refused
// too.
bool looksLikeZip(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

TitleParts titleParts(const std::string& documentTitle)
{
    auto parts = componentsSeparatedByString(documentTitle, "-");
    TitleParts out;
    out.title = parts.front();
    // With fewer than three parts the fields share values: "A" fills all three, and "A-B" gives B
    // as both share title and picture.
    out.shareTitle = parts.size() > 1 ? parts[1] : parts.front();
    out.shareImage = parts.back();
    return out;
}

std::optional<std::string> tipAmountProblem(const std::string& amountText)
{
    const double amount = doubleValue(amountText);
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(amount >= kTipMinimum && amount <= kTipMaximum)) return std::string(kTipRange);
    const auto point = amountText.find('.');
    // Counts the characters after the point: "12.34" leaves 2 and passes, "12.345" leaves 3 and is
    // refused.
    if (point != std::string::npos && amountText.size() - point - 1 > 2) return std::string(kTipDecimals);
    return std::nullopt;
}

std::string sharedAddress(const std::string& address)
{
    std::string shared = stringByReplacingOccurrencesOfString(address, "appread", "read");
    const auto mark = shared.find('?');
    if (mark == std::string::npos) return shared;
    std::string kept;
    for (const auto& pair : componentsSeparatedByString(shared.substr(mark + 1), "&")) {
        const std::string name = asciiLowercase(pair.substr(0, pair.find('=')));
        if (name == "uid" || name == "userid" || pair.empty()) continue;
        kept += (kept.empty() ? "" : "&") + pair;
    }
    return shared.substr(0, mark) + (kept.empty() ? "" : "?" + kept);
}

}  // namespace nw::reader
