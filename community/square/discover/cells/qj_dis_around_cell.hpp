#pragma once
// Two fixed rows of the discover page that read nothing from the server.
//
// The "Nearwell精彩" box: three square pictures under the section title, each with a round
// translucent badge in its centre ("活动" blue, "我秀" orange, "直播" yellow) and a hidden red dot;
// a tap reports the entry's index (0, 1, 2). Entries are height-scaled 95 points square, the outer
// margins width-scaled 10, the two gaps equal (x 10, 112.5, 215 at 320 wide).
//
// The "报料" row: the report icon, "报料" and "百姓无小事 只在您Nearwell" as one centred block; a
// tap anywhere reports it.
#include <memory>
#include <string>

#include "community/square/discover/cells/qj_dis_cell_header.hpp"
#include "platform/ui/image_view.hpp"

class QJDisAroundViewItem : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // Colours the disc, not the item.
    void setBackgroundColor(std::optional<UIColor> color) override;
    void setTitle(const std::string& title);
    void setShowState(bool showState);

    std::shared_ptr<UIView> coverView;
    std::shared_ptr<UILabel> lblTitle;
    std::shared_ptr<UIView> hudView;
};

class QJDisAroundView : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void setTitle(const std::string& title);
    // The name of a picture among the app's artwork.
    void setImage(const std::string& name);
    void setBgColor(const UIColor& color);
    void setShowState(bool showState);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<QJDisAroundViewItem> item;
};

class QJDisAroundBoxDelegate {
public:
    virtual ~QJDisAroundBoxDelegate() = default;
    virtual void disAroundBoxItemDidClick(long /*index*/) {}
};

class QJDisAroundBox : public QJBaseView {
public:
    static constexpr const char* kTitle = "Nearwell精彩";
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void setActivityNew(bool on) { itemActivity->setShowState(on); }
    void setShowNew(bool on) { itemShow->setShowState(on); }
    void setLiveNew(bool on) { itemLive->setShowState(on); }

    std::shared_ptr<QJDisCellHeader> headerView;
    std::shared_ptr<QJDisAroundView> itemActivity, itemShow, itemLive;
    std::weak_ptr<QJDisAroundBoxDelegate> delegate;

private:
    std::shared_ptr<QJDisAroundView> makeEntry(long tag, const char* title, const char* image, const char* colour);
};

class QJDisAroundCellDelegate {
public:
    virtual ~QJDisAroundCellDelegate() = default;
    virtual void disAroundCellItemDidClick(long /*index*/) {}
};

class QJDisAroundCell : public QJBaseCell, public QJDisAroundBoxDelegate {
public:
    static constexpr const char* kIdentifier = "disaround_cell_identifier_qj";
    static std::shared_ptr<QJDisAroundCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // The row: 155 up to 480 points high, else 145 × H / 568 + 10.
    static CGFloat rowHeight();

    void setActivityNew(bool on) { box->setActivityNew(on); }
    void setShowNew(bool on) { box->setShowNew(on); }
    void setLiveNew(bool on) { box->setLiveNew(on); }

    std::shared_ptr<QJDisAroundBox> box;
    std::shared_ptr<UIView> sepView;
    std::weak_ptr<QJDisAroundCellDelegate> delegate;

    // ---- QJDisAroundBoxDelegate
    void disAroundBoxItemDidClick(long index) override;
};

class QJDisReportCellDelegate {
public:
    virtual ~QJDisReportCellDelegate() = default;
    virtual void disReportCellDidClick() {}
};

class QJDisReportCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "disreport_cell_identifier_qj";
    static constexpr const char* kTitle = "报料";
    static constexpr const char* kTip = "百姓无小事 只在您Nearwell";
    static constexpr CGFloat kRowHeight = 85;
    static std::shared_ptr<QJDisReportCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> lblTitle, lblTip;
    std::shared_ptr<UIView> sepView;
    std::weak_ptr<QJDisReportCellDelegate> delegate;
};
