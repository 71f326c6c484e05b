/*
 * Builds the source notes and page addresses that shared texts carry, each put together on call
 * from the API settings.
 */
#include "app-kit/share/share_text.hpp"

#include "api/config/api_config.hpp"
#include "platform/net/url.hpp"

namespace nw::share {

namespace {
// Leaves its bracket open for each suffix to close. ShareView::contentFor searches for the opening
// "（来自" to place Weibo's link, so the two must agree.
constexpr const char* kShareTextSource = "\n（来自：Tarnwick客户端";
}  // namespace

std::string mobileSite() { return api::mobileSiteRoot(); }

std::string downloadPage() { return mobileSite() + "/down/download.html"; }

std::string siblingDownloadPage() { return api::siblingSiteRoot() + "/down/pc"; }

// Both values are escaped because a raw "&" in a nickname would start a new parameter.
std::string invitationPage(const std::string& referralCode, const std::string& nickname)
{
    return api::invitationRoot() + "/download/share.aspx?yqcode=" + percentEncode(referralCode) +
           "&username=" + percentEncode(nickname);
}

std::string siteSuffix() { return kShareTextSource + mobileSite() + "）"; }

std::string downloadSuffix() { return kShareTextSource + downloadPage() + "）"; }

std::string gallerySuffix() { return kShareTextSource + mobileSite() + ")"; }

std::string siblingArticleText(const std::string& title, const std::string& link)
{
    return title + " " + link + kShareTextSource + " " + siblingDownloadPage() + "）";
}

}  // namespace nw::share
