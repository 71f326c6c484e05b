#pragma once
// The rows of the older square page: the type-list tiles in three shapes and the citizen-report
// button. The cells hold no data: the page writes the texts and pictures into their parts, tags
// the buttons and decides what a tag means. A tap on a button reports its tag through
// `buttonClickBlock` (nothing when it is unset). Each is laid out for its row: `RQTypeBaseCell`
// and `RQTypeFoundationCell` for a row of scaled 120 points (one tall block and two stacked ones,
// or four blocks), `RQTypeMoreCell` for scaled 60 (two blocks under a line), `RQBrokeCell` for 55.
// Scaled: × screen height / 568 on screens taller than 480 points.
//
// One button lies over each block. `creatCellinTableView` reuses a row under the class's name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

namespace nw::square {

// The design height h on this screen.
CGFloat typeCellScaled(CGFloat h);

// What the three tile rows share: their blocks, the separators and the tap.
class TypeCell : public UITableViewCell {
public:
    std::function<void(long tag)> buttonClickBlock;

    // One entry block: its picture, title, sub-title and the button over it.
    struct Block {
        std::shared_ptr<UIImageView> image;
        std::shared_ptr<UILabel> title, subtitle;
        std::shared_ptr<UIButton> button;
    };
    const std::vector<Block>& blocks() const { return blocks_; }
    // The separators, in the order they were laid.
    const std::vector<std::shared_ptr<UIView>>& separators() const { return separators_; }

protected:
    // Blocks with the picture beside the texts (a wide block) or above them (the tall one).
    Block makeBlock(CGRect frame, bool pictureAbove);
    void addSeparator(CGRect frame);
    void buttonTapped(const std::shared_ptr<UIButton>& button);

private:
    std::vector<Block> blocks_;
    std::vector<std::shared_ptr<UIView>> separators_;
};

}  // namespace nw::square

class RQTypeBaseCell : public nw::square::TypeCell {
public:
    static constexpr const char* kClassName = "RQTypeBaseCell";
    static std::shared_ptr<RQTypeBaseCell> creatCellinTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIView> TypeBaseOneView, TypeBaseTwoView, TypeBaseThreeView;
    std::shared_ptr<UIImageView> iconImage, iconImage2, iconImage3;
    std::shared_ptr<UILabel> titleLabel, titleLabel2, titleLabel3, titleSubLabel, titleSubLabel2, titleSubLabel3;
    std::shared_ptr<UIButton> button1, button2, button3;
};

class RQTypeFoundationCell : public nw::square::TypeCell {
public:
    static constexpr const char* kClassName = "RQTypeFoundationCell";
    static std::shared_ptr<RQTypeFoundationCell> creatCellinTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> typeOneImg, typeTwoImg, typeThrImg, typeFourImg;
    std::shared_ptr<UILabel> typeOneLabel, typeTwoLabel, typeThrLabel, typeFourLabel;
    std::shared_ptr<UILabel> typeOneSubLabel, typeTwoSubLabel, typeThrSubLabel, typeFourSubLabel;
    std::shared_ptr<UIButton> button1, button2, button3, button4;
};

class RQTypeMoreCell : public nw::square::TypeCell {
public:
    static constexpr const char* kClassName = "RQTypeMoreCell";
    static std::shared_ptr<RQTypeMoreCell> creatCellinTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> typeMoreOneImg, typeMoreTwoImg;
    std::shared_ptr<UILabel> typeMoreOneLabel, typeMoreTwoLabel, typeMoreOneSubLabel, typeMoreTwoSubLabel;
    std::shared_ptr<UIButton> button1, button2;
};

class RQBrokeCell : public UITableViewCell {
public:
    static constexpr const char* kClassName = "RQBrokeCell";
    static constexpr const char* kTitle = "我要报料";
    static std::shared_ptr<RQBrokeCell> creatCellinTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIButton> baoliaoButton;
    std::function<void(long tag)> buttonClickBlock;
};
