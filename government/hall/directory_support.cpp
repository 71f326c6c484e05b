/*
 * Supplies the class row and the server requests that an institution directory is built from. The
 * functions keep no state of their own: the caller passes the record, the page number and a block,
 * and gets the answer in that block. requestClasses and requestInstitutions hand the raw reply
 * over unchecked, so their callers must test it, whereas sendMemberOrder judges its reply itself,
 * toasts the outcome and then calls reload.
 */
#include "government/hall/directory_support.hpp"

#include "api/requests/tq_http_request.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/nib.hpp"
#include "ui-kit/controls/plain_views.hpp"

namespace {

constexpr const char* kClassBackground = "#f4f4f4";
constexpr const char* kClassLine = "#e6e6e6";
constexpr const char* kClassChosenColour = "#E60006";
constexpr long kClassLineTag = 39;
constexpr CGFloat kClassRowHeight = 40, kClassRowScaled = 14, kClassRowFixed = 26;
constexpr const char* kInstitutionsPageSize = "20";
constexpr const char* kPictureSize = "160";

}  // namespace

namespace nw::government {

// The scaled form meets the fixed height at the design size: on a 568-point screen 14 + 26 = 40,
// on a 667-point one 14 x 667 / 568 + 26, about 42.4. Only the 14 grows with the screen.
CGFloat classRowHeight() { return screenHeight() > 480 ? scaledV(kClassRowScaled) + kClassRowFixed : kClassRowHeight; }

std::shared_ptr<UITableViewCell> classRow(UITableView& tableView, const Json& classRecord, bool selected)
{
    auto cell =
        std::dynamic_pointer_cast<LeftCell>(tableView.dequeueReusableCellWithIdentifier(LeftCell::kReuseIdentifier));
    // One-time setup belongs in this branch. A recycled cell already carries its separator and
    // font, and adding the line outside would stack another one at each reuse.
    if (!cell) {
        auto built = loadNibNamed(LeftCell::kNibName, nullptr);
        cell = built.empty() ? nullptr : std::dynamic_pointer_cast<LeftCell>(built.front());
        // Falls back to a cell made in code when the nib is empty or its first object is not a
        // LeftCell, so `cell` is set from here on.
        if (!cell) cell = UITableViewCell::withStyle<LeftCell>(UITableViewCellStyleDefault, LeftCell::kReuseIdentifier);
        const CGFloat width = screenWidth() / 4;
        cell->setFrame(CGRect{0, 0, width, classRowHeight()});
        auto line = UIView::make<UIView>(CGRect{0, classRowHeight() - 1, width, 1});
        line->setBackgroundColor(UIColor::colorWithHexString(kClassLine));
        line->tag = kClassLineTag;
        cell->contentView()->addSubview(line);
        if (auto title = cell->titleLabel.lock()) title->font = UIFont::systemFontOfSize(plusSize(14, 16));
    }
    auto title = cell->titleLabel.lock();
    if (title) {
        title->setText(textOf(classRecord, "classname"));
        title->textColor = UIColor::colorWithHexString(selected ? kClassChosenColour : LeftCell::kTitleColour);
    }
    // Marker and backgrounds are set for both states, since a recycled cell may last have shown a
    // chosen class.
    if (auto marker = cell->leftImg.lock()) marker->setHidden(!selected);
    const UIColor background = selected ? UIColor::whiteColor() : UIColor::colorWithHexString(kClassBackground);
    cell->setBackgroundColor(background);
    cell->contentView()->setBackgroundColor(background);
    return cell;
}

void requestClasses(ReplyBlock block)
{
    TQHTTPRequest::post(Json::object(), "get.institutions.classlist", "Method", std::move(block));
}

void requestInstitutions(const Json& classRecord, long pageIndex, ReplyBlock block)
{
    Json parameters = {{"userid", memberIdOrEmpty()},
                       {"cid", classIdOf(classRecord)},
                       {"pageSize", kInstitutionsPageSize},
                       {"picwidth", kPictureSize},
                       {"picheight", kPictureSize}};
    // Zero and negative page numbers also ask for the first page.
    if (pageIndex <= 1)
        parameters["pageIndex"] = "1";
    else
        parameters["pageIndex"] = pageIndex;
    TQHTTPRequest::post(parameters, "get.institutions.list", "Method", std::move(block));
}

void sendMemberOrder(const Json& institution, bool isTake, const std::weak_ptr<UIView>& toastView,
                     std::function<void()> reload)
{
    // isTake tells that the member is subscribed now, so true sends "0" to leave and false sends
    // "1" to join.
    const Json parameters = {
        {"userid", memberIdOrEmpty()}, {"institutionid", textOf(institution, "id")}, {"type", isTake ? "0" : "1"}};
    TQHTTPRequest::post(
        parameters, "set.institutions.memberorder", "Method",
        [toastView, reload = std::move(reload)](const Json& reply, const std::optional<HttpError>& error) {
            auto view = toastView.lock();
            // Testing the error first keeps an unusable reply from being searched; each kind of
            // failure ends as a null or non-array `data`, and then reload does not run.
            const Json* data = error || !reply.is_object() ? nullptr : objectForKey(reply, "data");
            if (!data || !data->is_array()) {
                failedToast(view);
                return;
            }
            // An empty array still counts as accepted: recordAt gives an empty object, the text is
            // "", and the reload follows.
            toast(view, textOf(recordAt(*data, 0), "msg"));
            if (reload) reload();
        });
}

std::string classIdOf(const Json& classRecord) { return textOf(classRecord, "cid"); }

const Json* classAt(const Json& classes, long index)
{
    // The sign is tested before the cast, because -1 as a size_t would become a huge index.
    return index >= 0 ? objectAtIndex(classes, static_cast<std::size_t>(index)) : nullptr;
}

}  // namespace nw::government
