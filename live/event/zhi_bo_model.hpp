#pragma once
// The least of the event live pages that the square's live list needs: the event live record, the
// row layout computed once from it, and the row.
//
// ZhiBoModel: one "get.live.online" row, each key into the property of its name. Setting
// "LiveState" picks the state picture ("bg_weikaishi" for 0, "bg_zhibozhong" for 2, "bg_yijieshu"
// otherwise); "LiveOnlinePeople" makes "【N人参与】" and " N人参与 "; "LiveClassname" is kept as
// "#name#".
// ZhiBoFrameModel: the row's frames for the screen width: the cover (W - 20 wide, 130 / 290 of that
// high) with the state picture on it, the title under it, then the class and the participants; the
// row is `cellHeight` high.
// ZhiBoCell: shows a record with those frames.
#include <memory>
#include <string>

#include "platform/data/model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class ZhiBoModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string LiveName;
    std::string LiveID;
    std::string LiveStartTime;
    std::string IsToday;
    std::string MGNickName;
    std::string HeadImage;
    std::string LiveEndTime;
    std::string LiveType;
    std::string LiveClassname;  // "#name#"
    std::string LiveModel;
    std::int64_t LiveState = 0;
    std::string LiveIntroduce;
    std::int64_t LiveOnlinePeople = 0;
    std::string LiveTime;
    std::string liveimage;

    // Derived when the fields are set.
    std::string stateImageName;
    std::string peopleText;      // "【N人参与】"
    std::string peopleTagText;   // " N人参与 "
    // The row as it came, which the event live page is opened with.
    Json row;

    void setLiveState(std::int64_t state);
    void setLiveOnlinePeople(std::int64_t people);
    void setLiveClassname(const std::string& name);

    static std::shared_ptr<ZhiBoModel> withDictionary(const Json& row);
};

class ZhiBoFrameModel {
public:
    void setZhiBoModel(const std::shared_ptr<ZhiBoModel>& model);
    const std::shared_ptr<ZhiBoModel>& zhiBoModel() const { return model_; }

    CGRect coverFrame{}, stateFrame{}, titleFrame{}, classFrame{}, peopleFrame{}, lineFrame{};
    CGFloat cellHeight = 0;

private:
    std::shared_ptr<ZhiBoModel> model_;
};

class ZhiBoCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "ZhiBoCellID";
    static std::shared_ptr<ZhiBoCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setZhiBoFrameModel(const std::shared_ptr<ZhiBoFrameModel>& frameModel);

    std::shared_ptr<UIImageView> coverView;
    std::shared_ptr<UIImageView> stateView;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UILabel> classLabel;
    std::shared_ptr<UILabel> peopleLabel;

private:
    std::shared_ptr<UIView> card_, line_;
};
