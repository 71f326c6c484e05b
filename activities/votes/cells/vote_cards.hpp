#pragma once
// The picture cards of the vote and survey tabs. A card is white, 10 points from the left, screen
// width - 20 wide: the picture ((W - 20) x 0.4 high, placeholder "zhanwei4_3") with the state mark
// (65 x 21) at its top right and a dark strip over its lower 30 points holding an icon and the
// title (white, 14); under it a white strip 34 high with the count icon, "已有%@人参与投票" (12,
// "#cdcdcd") and the date (12, ending 5 points before the right edge). The state decides:
// "进行中" mark "mark@2_01", date "#fe5555"; "已结束" "mark@2_05", no date; any other "mark@2_03",
// date "#ffcc4e".
//
//   CastVoteTableViewCell   `refershCell:` with a "get.vote.list" row: "voteimg", "votename" (or
//                           "暂无人投票"), "votecount", "voteDate", "activestate"; strip alpha 0.5
//   SurveyTableViewCell     with a "get.survey.list" row: "images", "ThemeName" (or ""),
//                           "ThemeCount", "surveyDate", "stateinfo"; strip alpha 0.6
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::votes {

// What a card shows, read from a row.
struct CardTexts {
    std::string picture, title, count, date, state;
};

class VoteCard : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void show(const CardTexts& texts);
    // The card's height without the row's gap: (W - 20) x 0.4 + 34.
    static CGFloat cardHeight();

    std::shared_ptr<UIView> backView, shadowView, bottomView;
    std::shared_ptr<UIImageView> backImgView, stateImgView, nameImgView, countImgView;
    std::shared_ptr<UILabel> nameLabel, countLabel, dateLabel;

protected:
    virtual const char* titleIcon() const = 0;
    virtual CGFloat stripAlpha() const = 0;
};

}  // namespace nw::votes

class CastVoteTableViewCell : public nw::votes::VoteCard {
public:
    static constexpr const char* kIdentifier = "voteCell1";
    void refershCell(const Json& record);
    static nw::votes::CardTexts textsOf(const Json& record);

protected:
    const char* titleIcon() const override { return "icon@2_05"; }
    CGFloat stripAlpha() const override { return 0.5; }
};

class SurveyTableViewCell : public nw::votes::VoteCard {
public:
    static constexpr const char* kIdentifier = "voteCell2";
    void refershCell(const Json& record);
    static nw::votes::CardTexts textsOf(const Json& record);

protected:
    const char* titleIcon() const override { return "icon@2_01"; }
    CGFloat stripAlpha() const override { return 0.6; }
};
