#pragma once
// The officials of the government tab.
//
// RQGoverOfficalModel: one official of "get.institutions.governorlist" ("governorid",
// "governorname", "image", "details", "infolist": the latest news, each with "title" and
// "infoid"). `heightList`, the height of the official's header on the tab, is 140 once "details"
// is set (even to an empty text), 0 while it never was.
//
// RQGoverOfficalCell: one news title of an official, 17 points wrapped to W - 20 at (10, 10), a
// separator 14 points under its last line; the row is the title's height + 25.
//
// RQGoverOfficalHeader: photo (120 x 120 at 10, 10), name with a red dot, details. List mode (type
// 0) cuts the details above the link "更多新闻动态 》" at the photo's bottom; page mode
// (`goverDetails` 1) shows the whole details and the tool buttons "相关新闻" (tag 3331) and
// "履历介绍" (tag 3330) under the photo or the text, and grows to the buttons' bottom + 15.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view.hpp"

class RQGoverOfficalModel {
public:
    static constexpr double kListHeaderHeight = 140;

    // The mapper: keys equal to the property names fill them; other keys are ignored.
    static std::shared_ptr<RQGoverOfficalModel> fromDictionary(const Json& record);
    void setDetails(const std::string& text);
    const std::string& details() const { return details_; }

    std::string governorid, governorname, image;
    Json infolist = Json::array();
    double heightList = 0;

private:
    std::string details_;
};

class RQGoverOfficalCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellID";
    static constexpr CGFloat kTitleFont = 17;

    // `creatCellWithTableView:`.
    static std::shared_ptr<RQGoverOfficalCell> creatCellWithTableView(UITableView& tableView);
    // The row height of a news entry: its title's height at W - 20, + 25.
    static CGFloat heightFor(const Json& entry);

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void showCellWithDictionary(const Json& entry);

    std::shared_ptr<UILabel> desLab;
    std::shared_ptr<UIView> lineView;
};

class RQGoverOfficalHeader;

class RQGoverOfficalHeaderDelegate {
public:
    virtual ~RQGoverOfficalHeaderDelegate() = default;
    // `RQGoverOfficalHeader:clickBtn:`: the link (tag 0) or a tool button that became selected.
    virtual void clickBtn(RQGoverOfficalHeader& header, const std::shared_ptr<UIButton>& button) = 0;
    // `clickExceptMoreBtnHeader:`: a tap outside the buttons; a listener that has none ignores it.
    virtual void clickExceptMoreBtnHeader(RQGoverOfficalHeader&) {}
};

class RQGoverOfficalHeader : public UIView {
public:
    static constexpr long kResumeTag = 3330, kNewsTag = 3331;
    static constexpr const char* kMoreTitle = "更多新闻动态 》";
    static constexpr const char* kNewsTitle = "相关新闻";
    static constexpr const char* kResumeTitle = "履历介绍";

    void initWithFrame(CGRect frame) override;
    // `setModel:WithGoverOfficalType:GovernorDetailType:`: type 0 list mode, else page mode; a
    // non-zero detail type selects "相关新闻", 0 "履历介绍".
    void setModel(const std::shared_ptr<RQGoverOfficalModel>& model, long type, long detailType);

    std::shared_ptr<UIImageView> photoImgView;
    std::shared_ptr<UIButton> nameBtn, moreNews, relatNews, resumeBtn, selectedBtn;
    std::shared_ptr<UILabel> desLab;
    std::shared_ptr<UIView> lineView;
    std::shared_ptr<RQGoverOfficalModel> model;
    long headerViewType = 0;
    long section = 0;
    long goverDetails = 0;
    std::weak_ptr<RQGoverOfficalHeaderDelegate> delegate;

private:
    void toolTapped(const std::shared_ptr<UIControl>& sender);
    void moreTapped();
    void headerTapped();
    std::shared_ptr<UIButton> makeToolButton(const std::string& title, long tag);
};
