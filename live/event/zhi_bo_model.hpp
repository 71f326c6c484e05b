#pragma once
// The event live record, its row layout and its row, shared by the square's live list, the live
// column of the interaction home and the header of the live timeline.
//
// ZhiBoModel: one "get.live.online" row, filled field by field in the order below, each from the
// key of its own name. Setting "LiveState" picks the state picture ("bg_weikaishi" for 0,
// "bg_zhibozhong" for 2, "bg_yijieshu" otherwise); "LiveOnlinePeople" makes "【N人参与】" and
// " N人参与 "; "LiveClassname" is kept as "#name#"; "LiveTime" ("yyyy-MM-dd HH:mm:ss") replaces
// "LiveStartTime" and gives "HH:mm" and "MM-dd" (neither for a text of another form). A missing
// key leaves its field and what derives from it empty. `dictionary()` gives the fields back.
// ZhiBoFrameModel: every frame of a row and its height, computed once when the record is set
// (`isZhiBoDetail` first, for the timeline's header with the participants badge on the cover).
// ZhiBoCell: applies the frames and texts.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/model.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class ZhiBoModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int32_t LiveID = 0;
    std::int32_t IsToday = 0;
    std::int32_t LiveType = 0;
    std::int32_t LiveModel = 0;
    std::int32_t LiveState = 0;
    std::int32_t LiveOnlinePeople = 0;
    std::string LiveName;
    std::string LiveStartTime;
    std::string MGNickName;
    std::string HeadImage;
    std::string LiveEndTime;
    std::string LiveClassname;  // "#name#"
    std::string LiveStateImageName;
    std::string LiveIntroduce;
    std::string LiveOnlinePeopleString;            // "【N人参与】"
    std::string LiveOnlinePeopleStringOfTopImage;  // " N人参与 "
    std::string LiveTime;                          // input only: stays empty
    std::string LiveHoursTime;                     // "HH:mm"
    std::string LiveDayTime;                       // "MM-dd"
    std::string liveimage;

    void setLiveState(std::int32_t state);
    void setLiveOnlinePeople(std::int32_t people);
    void setLiveClassname(const std::string& name);
    void setLiveTime(const std::string& time);

    // The row as it came, which the event live page is opened with.
    Json row;
    static std::shared_ptr<ZhiBoModel> withDictionary(const Json& row);
};

class ZhiBoFrameModel {
public:
    // Set before the record.
    bool isZhiBoDetail = false;
    void setZhiBoModel(const std::shared_ptr<ZhiBoModel>& model);
    const std::shared_ptr<ZhiBoModel>& zhiBoModel() const { return model_; }

    CGRect topImageViewF{}, personCountLabelBgImageViewF{}, personCountLabelOfTopImageF{}, deatilTextLabelF{},
        iconImageViewF{}, authorLabelF{}, personCountLabelF{}, liveClassnameButtonF{}, zhiBoStateViewF{},
        zhiBoStateImageViewF{}, zhiTimeHoursLabelF{}, zhiTimeDayLabelF{}, bgViewF{}, grayViewF{};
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
    const std::shared_ptr<ZhiBoFrameModel>& zhiBoFrameModel() const { return frameModel_; }

    std::shared_ptr<UIView> bgView, grayView;
    std::shared_ptr<UIImageView> topImageView, personCountLabelBgImageView, iconImageView, zhiBoStateView,
        zhiBoStateImageView;
    std::shared_ptr<UILabel> personCountLabelOfTopImage, deatilTextLabel, authorLabel, personCountLabel,
        zhiTimeHoursLabel, zhiTimeDayLabel;
    std::shared_ptr<UIButton> liveClassnameButton;

private:
    std::shared_ptr<ZhiBoFrameModel> frameModel_;
};
