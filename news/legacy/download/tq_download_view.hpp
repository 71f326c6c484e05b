#pragma once
// The offline download's screens. TQDownLoadView: a dimming overlay with a white bottom panel
// ("正在下载 i/n 个频道" with its bar, "10.3MB", " 离线设置", "开始下载"); the start works on
// Wi-Fi only (otherwise an alert), then shows "正在下载" until every channel is done, "下载完成"
// after, and "网络不给力呀" when anything failed. A tap outside its buttons, or its close button,
// closes it. TQDownLoadVC, "离线设置" (opened by class name): one switch per channel of "NEWS1",
// chosen by "MODEL"; "完成" hands the chosen channels on, the back button saves "MODEL" and
// "NEWSDOWNLOAD" and hands them on.
#include <functional>
#include <memory>
#include <string>

#include "news/legacy/legacy_lists.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/controls/small_controls.hpp"

class KWNavigationBar;
namespace nw::news::legacy {
class OfflineDownload;
}

class TQDownLoadView : public UIView {
public:
    // `initWithFrame:withArray:`.
    static std::shared_ptr<TQDownLoadView> make(CGRect frame, const Json& channels);

    Json dataArray = Json::array();
    std::size_t index = 0;
    std::shared_ptr<UIView> downLoadView;
    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIProgressView> progressView;
    std::shared_ptr<UILabel> totalMB;
    std::shared_ptr<UIButton> downLoadBtn;
    std::function<void()> rightBlock;
    std::function<void()> dismissBlock;

    void setDataArray(const Json& channels);
    void start();
    void close();
    // "正在下载 i/n 个频道", the numbers in red.
    static NSAttributedString progressTitle(std::size_t done, std::size_t total);

    static bool isExistPath(const std::string& address);
    static bool storeData(const std::string& bytes, const std::string& address);

private:
    void build();
    void refreshTitle();
    std::shared_ptr<nw::news::legacy::OfflineDownload> download_;
};

class TQDownLoadCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<TQSwitch> switch_TQ;
};

class TQDownLoadVC : public UIViewController,
                     public UITableViewDataSource,
                     public UITableViewDelegate,
                     public nw::news::legacy::CallbackScreen {
public:
    Json dataArray = Json::array();
    Json array = Json::array();
    std::vector<bool> chosen;
    std::function<void(const Json&)> myBlock;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> myTableView;

    void viewDidLoad() override;
    void setCallback(const std::string& name, std::function<void(const Json&)> callback) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 44; }

    Json chosenChannels() const;
    void done();
    void back();
};

namespace nw::news::legacy {
// The opener's part, for the settings' "离线下载" row: the overlay over the screen with
// "NEWSDOWNLOAD" (or "NEWS1"), its " 离线设置" opening the choice screen.
std::shared_ptr<TQDownLoadView> showOfflineDownload(UIViewController& opener);
void registerOfflineDownload();
}  // namespace nw::news::legacy
