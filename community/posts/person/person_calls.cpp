/*
 * Gives the person screens one way to send calls, read the answers and handle guests. A reply
 * passes through rowsBlock, which hands on either the "data" rows or none, and firstRecord then
 * narrows the rows of an action to one dictionary for succeeded and messageOf. The remaining
 * helpers find a navigation controller for the login screen, end a page's load, post row
 * notifications and pick the page behind a commented news item. The functions hold no state of
 * their own.
 */
#include "community/posts/person/person_calls.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "community/posts/models/person_records.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "platform/ui/window.hpp"

namespace nw::posts::person {

namespace {

// Folds a failed call and a refused reply into the same std::nullopt, so callers cannot tell them
// apart. An accepted reply with no rows still arrives as an empty array, which is how a page knows
// the call itself worked.
HHTTPRequest::DataBlock rowsBlock(Rows done)
{
    return [done = std::move(done)](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (!done) return;
        // checkData must pass before reply["data"] is read below, because operator[] on a const
        // value does not add a missing key.
        if (error || !TQTool::checkData(reply)) return done(std::nullopt);
        done(reply["data"]);
    };
}

// Finds the navigation controller to push on, following presented screens. If a root without
// navigation presents A and A presents B, both navigation controllers, the answer is B. If A
// presents a plain controller instead, the walk stops and the answer is A.
std::shared_ptr<UINavigationController> navigationOf(std::shared_ptr<UIViewController> controller)
{
    while (controller) {
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(controller)) {
            while (auto shown = nav->presentedViewController())
                if (auto inner = std::dynamic_pointer_cast<UINavigationController>(shown))
                    nav = inner;
                else
                    break;
            return nav;
        }
        if (auto nav = controller->navigationController()) return nav;
        controller = controller->presentedViewController();
    }
    return nullptr;
}

}  // namespace

void get(const std::string& method, const Json& parameters, Rows done)
{
    HHTTPRequest::getParameters(parameters, method, rowsBlock(std::move(done)));
}

void post(const std::string& method, const Json& parameters, Rows done)
{
    HHTTPRequest::postParameters(parameters, method, rowsBlock(std::move(done)));
}

std::optional<Json> firstRecord(const std::optional<Json>& rows)
{
    // The order matters: front() needs a non-empty array, and the last test guarantees a
    // dictionary to succeeded and messageOf, which call value() on it.
    if (!rows || !rows->is_array() || rows->empty() || !rows->front().is_object()) return std::nullopt;
    return rows->front();
}

void endPageLoad(const std::shared_ptr<UIView>& page, UITableView& table)
{
    if (auto header = table.refreshHeader()) header->endRefreshing();
    if (auto footer = table.refreshFooter()) footer->endRefreshing();
    TQTool::hideHud(page, true);
    table.setHidden(false);
}

Json jsonRowAt(const std::vector<std::any>& rows, std::size_t index)
{
    if (index >= rows.size()) return nullptr;
    // The pointer form of any_cast gives null for a row of another type, where the reference form
    // would throw.
    const auto* row = std::any_cast<Json>(&rows[index]);
    return row ? *row : Json();
}

// Strictly 1, so a "state" of 2 is not a success here.
bool succeeded(const Json& record) { return nw::integerValue(record.value("state", Json())) == 1; }

std::string messageOf(const Json& record)
{
    const Json msg = record.value("msg", Json());
    return msg.is_string() ? msg.get<std::string>() : std::string();
}

std::string memberId() { return QJUser::isLogin() ? QJUser::share()->userid : std::string(); }

std::string memberName() { return QJUser::isLogin() ? QJUser::share()->Nolvet : std::string(); }

bool askGuestToLogin(const std::shared_ptr<UIView>& from)
{
    // Goes by the id text, so a signed-in member with an empty userid is treated as a guest too.
    if (!memberId().empty()) return false;
    auto window = from && from->window() ? from->window() : UIApplication::sharedApplication()->keyWindow();
    auto nav = window ? navigationOf(window->rootViewController()) : nullptr;
    if (auto login = nw::LoginScreen::make(); login && nav) nav->pushViewController(login, true);
    // True even if no login screen or navigation was found: the caller must still send nothing.
    return true;
}

std::int64_t reportTypeOfKind(std::int64_t mainclass)
{
    if (mainclass == 1) return 0;
    if (mainclass == 3) return 1;
    return 2;
}

UIColor levelRingColor(std::int64_t level)
{
    return UIColor::colorWithHexString(TQLevelView::ringColourText(static_cast<long>(level)));
}

void toast(const std::shared_ptr<UIView>& over, const std::string& text)
{
    std::shared_ptr<UIView> view = over;
    if (!view) view = UIApplication::sharedApplication()->keyWindow();
    if (view) nw::makeToast(view, text, kToastSeconds, nw::ToastPosition::center());
}

void postRowNotification(const char* name, const Json& row)
{
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, row);
}

std::shared_ptr<UIViewController> commentedItemPage(const Json& row)
{
    const auto record = RQPersonModel::of(row);
    // Null is a normal answer here, so callers test it before pushing. For a comment on news,
    // `subclass` holds the news id as text, and an album also needs `connectid`.
    if (record->mainclass != 1) return nullptr;
    const std::int64_t newsId = nw::integerValue(record->subclass);
    if (record->articleType == 0 || record->articleType == 9)
        return nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", newsId}});
    if (record->articleType == 10)
        return nw::ScreenRegistry::make("DOVuzaAlbumViewController", {{"newsId", newsId},
                                                                       {"albumId", record->connectid},
                                                                       {"title", record->title},
                                                                       {"image", record->firstPicture()}});
    return nullptr;
}

}  // namespace nw::posts::person
