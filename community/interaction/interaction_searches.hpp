#pragma once
// The searches of the interaction channel, both on the base search screen:
// - WXSeacherVC: the posts of one column ("get.interact.list" with "searchkey", "topicid" 0 and
//   the column as "sourcetype"); while the box is empty the column's hot keywords
//   ("get.hotsearch.list", type = the column) stand over the results, two to a 44-pt line, and a
//   tapped keyword is searched. A result is the post row and opens the post detail.
// - HotTopicListSeacherVC: the topics ("get.interact.topiclist" with "ishot" and "orderkey" 1);
//   while the box is empty the recommended topics stand over the results. A topic opens its
//   page, or in picking mode goes back to the composer below the topic list (or one screen back
//   when there is none).
// Every edit searches page 1 at once; pulling the results down searches page 1 again, pulling
// them up asks the next page and appends it. A page becomes the list's page only when its reply is
// taken, so a failed page is asked again. Each search is numbered and only the reply of the latest
// one is shown; a failed or refused reply keeps the rows, and both pull indicators end on every
// outcome. An empty result is an empty table.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "community/interaction/hot_topic_list_vc.hpp"
#include "platform/core/json.hpp"
#include "community/interaction/interactiton_seacher_base_vc.hpp"
#include "community/interaction/wx_cell.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"

// One hot keyword of a column ("get.hotsearch.list"): the report search's keyword record.
using HotSeacherWXListModel = HotSeacherBaoLiaoListModel;

// A panel of keyword buttons over the results: a "热门搜索" header and two buttons a line.
class HotSeacherWXListCell : public UIView {
public:
    static constexpr CGFloat kLineHeight = 44, kHeaderHeight = 40;
    // One 44-pt line per two keywords; 0 for none.
    static CGFloat gridHeightFor(std::size_t count) { return kLineHeight * ((count + 1) / 2); }
    void initWithFrame(CGRect frame) override;
    void setTitles(const std::vector<std::string>& titles);
    std::function<void(std::size_t index)> onTap;
    std::vector<std::shared_ptr<UIButton>> btns;
};

class WXSeacherVC : public InteractitonSeacherBaseVC,
                    public UITableViewDataSource,
                    public UITableViewDelegate,
                    public WXDelegate {
public:
    static constexpr const char* kClassName = "WXSeacherVC";
    ~WXSeacherVC() override;

    std::vector<std::shared_ptr<WXDataFrameModel>> dataModelArray;
    std::vector<std::shared_ptr<HotSeacherWXListModel>> hotSeacherWXListArrayModel;
    // The results page last taken (0 before the first).
    std::int64_t pageIndexWX = 0;
    std::shared_ptr<HotSeacherWXListCell> keywordPanel;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(dataModelArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- WXDelegate
    void deleteCell(WXCell& cell, const std::shared_ptr<WXDataFrameModel>& model) override;
    void wxCellClickLookAllButton(WXCell& cell) override;

    void textFieldDidChange();
    // Page 1, or with `isAddData` the page after the one last taken, of the results for the text.
    void requestMacthKeywordsData(bool isAddData, const std::string& searchkey);
    void addCommentSeacherData();
    void loadNewData() { requestMacthKeywordsData(false, textField->text()); }
    void loadMoreData() { requestMacthKeywordsData(true, textField->text()); }

private:
    std::vector<std::string> keywordTitles() const;
    std::uint64_t latestSearch_ = 0;
};

class HotTopicListSeacherVC : public InteractitonSeacherBaseVC,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "HotTopicListSeacherVC";

    bool isAutoPopController = false;
    std::string reportNewsVCsourceType;
    std::vector<std::shared_ptr<WXListTopicModel>> wxListTopicArrayModel;
    std::vector<std::shared_ptr<WXListTopicModel>> recommended;
    // The results page last taken (0 before the first).
    std::int64_t hotTopicListPageIndex = 0;
    std::shared_ptr<HotSeacherWXListCell> topicPanel;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(wxListTopicArrayModel.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return HotTopicListCell::kHeight;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void textFieldDidChange();
    void requestWXTopicData(bool isAddData, const std::string& searchkey);
    void loadNewData() { requestWXTopicData(false, textField->text()); }
    void loadMoreData() { requestWXTopicData(true, textField->text()); }
    void chooseTopic(const std::shared_ptr<WXListTopicModel>& topic);

private:
    void addPanel();
    std::vector<std::string> topicTitles() const;
    std::uint64_t latestSearch_ = 0;
};

namespace nw::interaction {
void registerSearchScreens();
}  // namespace nw::interaction
