/*
 * Turns a tap into a screen push: jumpWithVc picks the case by kind, unpacks the object that kind
 * expects, has the screen registry make the screen by class name and pushes it on the given stack.
 * Column taps take a detour through columnTarget, which decides whether the link opens at all and
 * in which screen, and through addressWithMemberToken for own-host links. Nothing is kept between
 * calls.
 */
#include "community/square/discover/qj_dis_jump_manager.hpp"

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "community/square/data/qj_dis_data.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/news_records.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

constexpr const char* kGuestMemberId = "-10000";
constexpr const char* kReadingMark = "appread";

// The discover page passes these kinds as plain numbers 0 to 4, so the values must stay as they
// are.
enum DisJumpKind : std::int64_t { kColumn = 0, kAround = 1, kReport = 2, kPlugin = 3, kDraw = 4 };

template <class T> std::shared_ptr<T> disObject(const std::any& obj)
{
    // any_cast matches only the exact stored type: a shared_ptr to a derived class, or an empty
    // any, gives null and the caller opens nothing.
    if (const auto* value = std::any_cast<std::shared_ptr<T>>(&obj)) return *value;
    return nullptr;
}

std::int64_t disLeadingInteger(const std::string& text)
{
    return nw::integerValue(std::string_view(text));
}

}  // namespace

namespace nw::square {

std::string addressWithMemberToken(const std::string& address)
{
    std::string member = QJUser::isLogin() ? QJUser::share()->userid : std::string();
    if (member.empty()) member = kGuestMemberId;
    const std::string token = FBEncryptorDES::encrypt(member, nw::api::requestKey());
    const std::size_t mark = address.find('?');
    // With the token T, "/p" becomes "/p?userid=T", "/p?a=1" becomes "/p?a=1&userid=T", and "/p?"
    // or "/p?a=1&" gets "userid=T" with no joint. back() needs no empty check, as a found mark
    // means at least one character.
    std::string joint = "?";
    if (mark != std::string::npos) joint = (address.back() == '?' || address.back() == '&') ? "" : "&";
    return address + joint + "userid=" + token;
}

std::optional<ColumnTarget> columnTarget(const DOVuzaCategory& column)
{
    if (disLeadingInteger(column.isoutlink) == 0 || column.outlink.empty()) return std::nullopt;
    // The host decides first: a foreign link that contains the reading mark still goes to
    // RQWebView, and without the token.
    const bool own = nw::api::isOwnHost(column.outlink);
    if (own && column.outlink.find(kReadingMark) != std::string::npos)
        return ColumnTarget{"HHBookViewController", column.outlink, false};
    return ColumnTarget{"RQWebView", own ? addressWithMemberToken(column.outlink) : column.outlink,
                        column.isshowhead != 0};
}

}  // namespace nw::square

void QJDisJumpManager::jumpWithVc(const std::shared_ptr<UINavigationController>& vc, const std::any& obj,
                                  std::int64_t type)
{
    using nw::ScreenRegistry;
    switch (type) {
    case kColumn: {
        auto column = disObject<DOVuzaCategory>(obj);
        if (!column) return;
        auto target = nw::square::columnTarget(*column);
        if (!target) return;
        if (target->className == "HHBookViewController")
            nw::app::pushJumpScreen(vc, ScreenRegistry::make(target->className, {{"strUrl", target->address}}));
        else
            nw::app::pushJumpScreen(
                vc, ScreenRegistry::make(target->className, {{"type", target->head}, {"OutUrl", target->address}}));
        return;
    }
    case kAround: {
        // The any must hold a long; an int or any other integer type fails the cast and opens
        // nothing.
        const long* index = std::any_cast<long>(&obj);
        if (!index) return;
        const char* screen = *index == 0   ? "RQActivityViewController"
                             : *index == 1 ? "QJShowmeViewController"
                                           : "RQLiveListController";
        nw::app::pushJumpScreen(vc, ScreenRegistry::make(screen));
        return;
    }
    case kReport:
        nw::app::pushJumpScreen(vc, ScreenRegistry::make("RQRebellionViewController"));
        return;
    case kPlugin: {
        auto plugin = disObject<QJDisPlugin>(obj);
        if (!plugin) return;
        nw::app::pushJumpScreen(vc, ScreenRegistry::make("RQWebView", {{"type", plugin->isshowhead != 0},
                                                                       {"OutUrl", plugin->Plugaddress}}));
        return;
    }
    case kDraw:
        nw::app::pushJumpScreen(vc, ScreenRegistry::make("ShakeTableViewController"));
        return;
    default:
        return;
    }
}
