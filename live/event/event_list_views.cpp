/*
 * Runs the loading cycle of a speaks list and makes the views shown around its rows. Both
 * refreshers lead to requestSpeaks(), whose reply reaches speaksAnswered(); that hands accepted
 * records to the subclass and then updates the empty view, the table and the refreshers. The base
 * class stores no rows and asks about them through holdsRows() and lastSpeakTime().
 * startRefreshers() has to come before againRequestData(), which works by starting the header that
 * it adds.
 */
#include "live/event/event_list_views.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "live/event/event_speaks.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kEventEmptyImage = "icon_zhibo";
constexpr const char* kEventSpeaksCall = "get.live.speak";

}  // namespace

namespace nw::live {

std::shared_ptr<UIView> makeEventEmptyView(UITableView& table, CGSize size, const std::string& text)
{
    // A table without a header counts as height 0. With a header of 120 in a size 500 high, the
    // view starts at 130 and is 370 high; a header taller than the size gives height 0 instead of
    // a negative one.
    const CGFloat h = table.tableHeaderView() ? table.tableHeaderView()->frame().size.height : 0;
    auto empty = UIView::make<UIView>(CGRectMake(0, h + 10, size.width, std::max<CGFloat>(0, size.height - h - 10)));
    auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, size.width, 100));
    picture->setImage(UIImage::imageNamed(kEventEmptyImage));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    empty->addSubview(picture);
    auto label = UIView::make<UILabel>(CGRectMake(0, 100, size.width, 30));
    label->textColor = UIColor::grayColor();
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    empty->addSubview(label);
    // Added to the table and not to the page, so it scrolls together with the header above it.
    table.addSubview(empty);
    return empty;
}

std::shared_ptr<XTNetReloader> showEventReloader(const std::shared_ptr<UIView>& view, std::function<void()> reload)
{
    auto reloader = XTNetReloader::make(view->bounds(), nullptr);
    // The block is stored in the reloader itself, so a strong pointer inside it would form a cycle
    // and keep the reloader alive.
    std::weak_ptr<XTNetReloader> weak = reloader;
    reloader->reloadButtonClickBlock = [weak, reload] {
        // The view goes away before the reload starts. With an empty `reload` the button just
        // dismisses it.
        if (auto shown = weak.lock()) shown->dismiss();
        if (reload) reload();
    };
    reloader->showInView(view);
    return reloader;
}

void endEventRefreshing(UITableView* table)
{
    if (!table) return;
    // Either control may be missing, and one that is not refreshing is left alone, so calling this
    // with nothing running is harmless.
    for (auto control : {table->refreshHeader(), table->refreshFooter()})
        if (control && control->isRefreshing()) control->endRefreshing();
}

// ---- SpeakRowCell

void SpeakRowCell::showSpeakParts(const SpeakPartFrames& frames, const std::string& portrait, const char* placeholder,
                                  const std::string& name, const std::string& time, const std::string& text)
{
    portraitImageView->setFrame(frames.portraitImageViewF);
    nw::showWebPicture(portraitImageView, portrait, placeholder);
    // Half the width turns a square frame into a circle, for example a radius of 15 for an avatar
    // 30 wide.
    portraitImageView->layer()->cornerRadius = frames.portraitImageViewF.size.width / 2;
    userNameLabel->setFrame(frames.userNameLabelF);
    userNameLabel->setText(name);
    speakTimeLabel->setFrame(frames.speakTimeLabelF);
    speakTimeLabel->setText(time);
    livespeakLabel->setFrame(frames.livespeakLabelF);
    livespeakLabel->setText(text);
    grayView->setFrame(frames.grayViewF);
}

// ---- EventSpeakListVC

void EventSpeakListVC::startRefreshers()
{
    auto table = tableView();
    std::weak_ptr<EventSpeakListVC> weak = sharedAs<EventSpeakListVC>();
    nw::addGifRefreshers(*table, shared_from_this(), "loadNewData", nw::weakCall(weak, &EventSpeakListVC::loadNewData),
                         "loadMoreData", nw::weakCall(weak, &EventSpeakListVC::loadMoreData));
    // The call above puts the header on the table, so beginning it has to come after.
    table->refreshHeader()->beginRefreshing();
}

void EventSpeakListVC::againRequestData()
{
    // Without a table or a header the request is dropped silently.
    if (auto header = tableView() ? tableView()->refreshHeader() : nullptr) header->beginRefreshing();
}

void EventSpeakListVC::requestSpeaks(bool more)
{
    std::optional<std::string> cursor;
    if (more) {
        cursor = lastSpeakTime();
        if (!cursor) {
            // No request goes out, so no answer would come to end the pull-up; it has to be ended
            // here.
            endRefreshing();
            return;
        }
    }
    std::weak_ptr<EventSpeakListVC> weak = sharedAs<EventSpeakListVC>();
    // `more` travels with the request, so the answer is handled as the kind of page that was asked
    // for. An answer for a list already released is ignored.
    TQHTTPRequest::post(eventSpeaksParameters(speaksLiveID(), discussion(), cursor), kEventSpeaksCall, "Method",
                        [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) self->speaksAnswered(more, reply, error.has_value());
                        });
}

void EventSpeakListVC::speaksAnswered(bool more, const Json& reply, bool failed)
{
    // A failure answered from the reply cache keeps the rows shown.
    const auto records = failed ? std::nullopt : eventSpeakRecords(reply);
    // A transport error and a reply that was not accepted both end up here. An accepted reply
    // without records does not: it holds an empty vector and counts as a page.
    if (!records) {
        NSLog("%s: a page of live %s did not come", logName(), speaksLiveID().c_str());
        // The reload view is kept for a first page with nothing on screen. With rows held, or on a
        // pull-up, the failure is just logged.
        if (!holdsRows() && !more) {
            std::weak_ptr<EventSpeakListVC> again = sharedAs<EventSpeakListVC>();
            reloader_ = showEventReloader(view(), nw::weakCall(again, &EventSpeakListVC::againRequestData));
        }
        endRefreshing();
        return;
    }
    // A reload view from an earlier failure may still be up, because a new load can also start
    // from the pull-down.
    if (reloader_) reloader_->dismiss();
    takeSpeaks(*records, more);
    // Has to follow takeSpeaks(), so that holdsRows() sees the new page. An empty later page
    // leaves the earlier rows, and the empty view stays hidden.
    showEmptyView(!holdsRows());
    tableView()->reloadData();
    endRefreshing();
}

void EventSpeakListVC::endRefreshing() { endEventRefreshing(tableView().get()); }

void EventSpeakListVC::showEmptyView(bool shown)
{
    // Made on first use, with the table header and bounds of that moment. Later calls just toggle
    // it and do not lay it out again.
    if (!emptyView_) emptyView_ = makeEventEmptyView(*tableView(), view()->bounds().size, emptyText());
    emptyView_->setHidden(!shown);
}

}  // namespace nw::live
