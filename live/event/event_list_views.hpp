#pragma once
// What the two lists of the live detail page show beside their rows: the empty view (the picture
// "icon_zhibo" over a grey text, under the table's header), the kit's reload view after a failed
// first load, and the end of both refreshers; and the loading both lists run (EventSpeakListVC).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_controller.hpp"

class XTNetReloader;

namespace nw::live {

// Made once, added to the table below its header; shown or hidden by the caller.
std::shared_ptr<UIView> makeEventEmptyView(UITableView& table, CGSize size, const std::string& text);
// Over `view`; its button takes it away and runs `reload`.
std::shared_ptr<XTNetReloader> showEventReloader(const std::shared_ptr<UIView>& view, std::function<void()> reload);
void endEventRefreshing(UITableView* table);

// The speaks pages of one list of the live detail page: the pull-down asks "get.live.speak" for
// the first page, the pull-up for the page after the last row's time (with no row it asks
// nothing). An accepted first page replaces the rows, a later one is appended; a failure keeps
// the rows, and a failed first load with no row shows the reload view. Each answer ends both
// refreshers; an answered page shows the empty view when no row is held.
class EventSpeakListVC : public UITableViewController {
public:
    // Starts the pull-down, which reloads the first page.
    void againRequestData();
    void loadNewData() { requestSpeaks(false); }
    void loadMoreData() { requestSpeaks(true); }

    std::shared_ptr<UIView> emptyView() const { return emptyView_; }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_; }

protected:
    // The live's id, the discussion's parameters or the timeline's, the empty text, and the
    // list's name in the log.
    virtual std::string speaksLiveID() const = 0;
    virtual bool discussion() const = 0;
    virtual const char* emptyText() const = 0;
    virtual const char* logName() const = 0;
    // The last row's time; none while no row is held.
    virtual std::optional<std::string> lastSpeakTime() const = 0;
    virtual bool holdsRows() const = 0;
    // Replaces the rows (`more` false) or appends to them.
    virtual void takeSpeaks(const std::vector<Json>& records, bool more) = 0;

    // Puts the two refreshers on the table and starts the pull-down.
    void startRefreshers();

private:
    void requestSpeaks(bool more);
    void speaksAnswered(bool more, const Json& reply, bool failed);
    void endRefreshing();
    void showEmptyView(bool shown);

    std::shared_ptr<UIView> emptyView_;
    std::shared_ptr<XTNetReloader> reloader_;
};

// The frames both speak rows lay out: the round avatar, the name, the time, the speak's text and
// the grey strip closing the row, whose foot is the row's height.
struct SpeakPartFrames {
    CGRect portraitImageViewF{}, userNameLabelF{}, speakTimeLabelF{}, livespeakLabelF{}, grayViewF{};
    CGFloat cellHeight = 0;
};

// A row of either list: the parts every speak row shows, placed from its frames and filled.
class SpeakRowCell : public UITableViewCell {
public:
    std::shared_ptr<UIImageView> portraitImageView;
    std::shared_ptr<UILabel> userNameLabel, speakTimeLabel, livespeakLabel;
    std::shared_ptr<UIView> grayView;

protected:
    // The avatar (round, from `portrait` over `placeholder`), the name, the time and `text`.
    void showSpeakParts(const SpeakPartFrames& frames, const std::string& portrait, const char* placeholder,
                        const std::string& name, const std::string& time, const std::string& text);
};

// The rows of a speaks list, one frame per speak, each frame set from its record through `set`.
// A first page (`more` false) replaces the frames, a later one is appended.
template <class Frame, class Model>
void takeSpeakFrames(std::vector<std::shared_ptr<Frame>>& frames, const std::vector<Json>& records, bool more,
                     void (Frame::*set)(const std::shared_ptr<Model>&))
{
    if (!more) frames.clear();
    for (const auto& record : records) {
        auto frame = std::make_shared<Frame>();
        ((*frame).*set)(nw::modelOfDictionary<Model>(record));
        frames.push_back(frame);
    }
}

// The last row's speak time (`model` names the frame's speak); none while no row is held.
template <class Frame, class Model>
std::optional<std::string> lastFrameSpeakTime(const std::vector<std::shared_ptr<Frame>>& frames,
                                              const std::shared_ptr<Model>& (Frame::*model)() const)
{
    if (frames.empty()) return std::nullopt;
    return ((*frames.back()).*model)()->speaktime;
}

// The frame of a row; null past the end.
template <class Frame>
std::shared_ptr<Frame> frameAt(const std::vector<std::shared_ptr<Frame>>& frames, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < frames.size() ? frames[row] : nullptr;
}

}  // namespace nw::live
