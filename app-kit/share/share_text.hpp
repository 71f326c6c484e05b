#pragma once
// What every sharing screen of the client appends to what it shares, and the addresses it names.
//
// The site suffix reads "\n（来自：Tarnwick客户端<mobile site>）", the download suffix the same
// with the download page ("<mobile site>/down/download.html"); the gallery closes its suffix with
// an ASCII ")". The addresses come from the API settings (api_config.hpp), so a run against the
// stand-in shares the stand-in's pages.
#include <string>

namespace nw::share {

inline constexpr const char* kShareTitle = "来自Tarnwick的分享";
// The ad page's, the general web page's and the city-service page's title, spelt as they have it.
inline constexpr const char* kAdShareTitle = "来自Tarnwick分分享";
inline constexpr const char* kShakeTitle = "摇一摇，中大奖！！！";
inline constexpr const char* kSourceOpening = "（来自";

std::string mobileSite();
std::string downloadPage();
// The sibling paper's download page ("/down/pc" on its site).
std::string siblingDownloadPage();
// The invitation download page with the member's referral code and nickname (percent-escaped as
// UTF-8).
std::string invitationPage(const std::string& referralCode, const std::string& nickname);

std::string siteSuffix();
std::string downloadSuffix();
std::string gallerySuffix();
// The older article page that names the sibling paper: title, a blank, the link, then the source
// with the sibling's download page.
std::string siblingArticleText(const std::string& title, const std::string& link);

}  // namespace nw::share
