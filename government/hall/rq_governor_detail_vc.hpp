#pragma once
// The page of one official, opened from the officials page of the government tab with the
// official and the list to show first: the official header in page mode (whole details, the tool
// buttons "相关新闻" and "履历介绍") over the résumé as a time line by year and month (type 0) or the
// related news (type 1, a row opens the article page).
//
// Calls "get.institutions.governordetail" {"governorid", "option": the type, "pageIndex",
// "pageSize": 10 (both numbers), "picwidth", "picheight": "120"}; the entries are the first
// record's "infolist". Each list keeps its own page number: a pull asks page 1, a pull-up the page
// after the last that came back. A list is asked when first shown and on each pull; switching to
// a list that holds entries sends nothing, and a late reply fills the list it was asked for.
// Failure: "数据请求失败" (centre, 0.6 s), the entries kept; every reply stops the pull controls.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "government/hall/cells/official_rows.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

// One résumé entry; `positionsF` is `positions` wrapped at W - 90 in 17 points.
struct RQResumeModel {
    static RQResumeModel fromDictionary(const Json& record);
    void setPositions(const std::string& text);

    std::string governorid, year, month, positions;
    CGSize positionsF{};
    double cellHeight = 0;
};

// One related news item; `titleF` is `title` wrapped at W - 130 in 17 points; the row is 100
// high, or the title's height + 20 when that passes 80.
struct RQGovernorNewsM {
    static RQGovernorNewsM fromDictionary(const Json& record);
    void setTitle(const std::string& text);

    std::string infoid, title, createtime, visitcount, indeximg;
    CGSize titleF{};
    double cellHeight = 0;
};

class RQGovernorResumeCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "resumeCell";
    static std::shared_ptr<RQGovernorResumeCell> creatCellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const RQResumeModel& model);

    std::shared_ptr<UILabel> yearLab, monthLab, positionsLab;
    std::shared_ptr<UIView> timeLine;
    std::shared_ptr<UIImageView> dot;
};

class RQGoverorNewsCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellID";
    static std::shared_ptr<RQGoverorNewsCell> creatCellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const RQGovernorNewsM& model);

    std::shared_ptr<UIImageView> picture, eye;
    std::shared_ptr<UILabel> titleLab, dateLab, visitLab;
    std::shared_ptr<UIView> band;
};

class RQGovernorDetailVC : public RQBaseVC, public UITableViewDataSource, public RQGoverOfficalHeaderDelegate {
public:
    static constexpr long kResume = 0, kNews = 1;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- RQGoverOfficalHeaderDelegate
    void clickBtn(RQGoverOfficalHeader& header, const std::shared_ptr<UIButton>& button) override;

    // ---- the page's own
    void requestNetworkWithGoverOfficalType(long type, bool isLoadMore);
    void refreshDate();
    void loadData();

    std::shared_ptr<RQGoverOfficalModel> officalModel;
    long selectedType = 0;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<RQGoverOfficalHeader> headerView;
    // The entries of each type, once asked.
    std::vector<RQResumeModel> resumes;
    std::vector<RQGovernorNewsM> news;
    std::map<long, nw::government::PageCounter> pageIndex;

private:
    long countOf(long type) const;
};
