#pragma once
// "我的定制", the older news home's channel editor, pushed when a signed-in member taps the strip's
// arrow. The member's channels are a grid of tiles (the first pinned), the server's other channels
// a second grid; a tap moves a tile across, a drag reorders the member's tiles, and the bar's
// button or the arrow saves the list under "NEWS", hands it to the home and leaves. Below, up to
// three recommended media ("推荐阅读", "get.media.list") with a button to all subscriptions; their
// rows are the square's subscription row ("DingyueCell" from the row registry) or, until it is
// registered, a row of the editor's own with the name, the count and the subscribe button.
//
// Lists: "NEWS" (else "NEWS1") and "NEWS1"; when either is empty the channel list is asked first.
// A failed channel request shows "网络不给力呀" and never writes "NEWS"; a stored earlier reply
// only stands in for an empty "NEWS1". A failed media list shows "数据请求失败".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/legacy/legacy_lists.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

namespace nw::news::legacy {
// Where the editor's tiles go, for a screen width.
struct ChannelGrid {
    static constexpr CGFloat kTileWidth = 74, kTileHeight = 34, kRowPitch = 45;
    CGFloat width;
    CGFloat gap() const { return (width - 296) / 5; }
    CGFloat step() const { return (width - gap()) / 4; }
    static long rows(long count) { return (count + 3) / 4; }
    CGRect tile(long index, CGFloat top) const;
    // The "点击添加到我的订阅" line under n member tiles.
    static CGFloat moreLabelY(long memberTiles) { return static_cast<CGFloat>(rows(memberTiles)) * kRowPitch + 15; }
    // The slot under a dragged tile's origin.
    static long slot(CGPoint origin);
};
}  // namespace nw::news::legacy

class TQMyCustomViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public nw::news::legacy::CallbackScreen {
public:
    static constexpr long kPlaceholderTag = 1213;

    void setCallback(const std::string& name, std::function<void(const Json&)> callback) override;
    // The home's list, handed over when the editor is pushed.
    Json array = Json::array();

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the member's actions
    void removeSelectedButtonToNoSeclect(const std::shared_ptr<UIButton>& tile);
    void removeNoSelectedButtonToSelected(const std::shared_ptr<UIButton>& tile);
    void panSelectedButton(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void saveChannel();
    void nextAll();
    // A media row's button: `isTake` when the member is subscribed (the button unsubscribes). A
    // guest gets the login screen; a member's change goes to "set.media.userorder".
    void subscribeCell(const Json& record, bool isTake);

    // ---- what the screen holds, for tests
    Json selectedMutableArray = Json::array();
    Json noSelectMutableArray = Json::array();
    std::vector<std::shared_ptr<UIButton>> selectedButtonMutableArray;
    std::vector<std::shared_ptr<UIButton>> noSelectButtonMutableArray;
    std::shared_ptr<UIScrollView> wholeScrollView;
    std::shared_ptr<UILabel> moreLabel;
    std::shared_ptr<UITableView> myTableView;
    Json listArray = Json::array();

private:
    void getNewsColumn();
    void buildContent();
    void beginThreadGetData();
    void reSetAllViewFrame();
    void getInstitutionsList();
    std::shared_ptr<UIButton> makeTile(const Json& record, bool pinned, bool member);
    void wireTile(const std::shared_ptr<UIButton>& tile, bool member);
    void moveTile(const std::shared_ptr<UIButton>& tile, std::vector<std::shared_ptr<UIButton>>& from,
                  std::vector<std::shared_ptr<UIButton>>& to, Json& fromRecords, Json& toRecords);

    std::shared_ptr<KWNavigationBar> navBar_;
    std::shared_ptr<UIView> lineImageView_;
    std::shared_ptr<UIButton> clearColorButton_;
    Json dataArray_ = Json::array();
    long currentMoveToInteger_ = 0;
    CGPoint startMovePoint_{};
    long dragStartIndex_ = 0;
    std::function<void(const Json&)> userSetCustomArray_;
};
