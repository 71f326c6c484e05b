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
// Every edit searches page 1 at once. Each search is numbered and only the reply of the latest
// one is shown; a failed or refused reply keeps the rows. An empty result is an empty table.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "community/interaction/hot_topic_list_vc.hpp"
#include "community/interaction/interactiton_seacher_base_vc.hpp"
#include "community/interaction/wx_cell.hpp"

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
    std::vector<std::string> hotKeywords;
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
    void requestMacthKeywordsData(const std::string& searchkey);
    void addCommentSeacherData();

private:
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
    void requestWXTopicData(const std::string& searchkey);
    void chooseTopic(const std::shared_ptr<WXListTopicModel>& topic);

private:
    void addPanel();
    std::uint64_t latestSearch_ = 0;
};

namespace nw::interaction {
void registerSearchScreens();
}  // namespace nw::interaction
