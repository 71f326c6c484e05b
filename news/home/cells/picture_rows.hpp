#pragma once
// The full-width picture rows of the live (97), video (1000000) and album (84) channels, and the
// 40-point top-notice row of the headline channel. The list fixes the picture rows' height (160,
// scaled by the screen height on tall screens); each row lays itself out in its layout pass.
//
//   live   picture, dark gradient, title above the tag icon, state mark, and either the
//          participant count ("正在直播", other states) or the announcement tip ("直播预告")
//   video  a bordered card: picture with the play icon and the duration badge, title line with
//          the view count
//   album  picture under a half-black cover, title and date centred
//   top    the type mark on its colour, then the title on one line
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "news/article/article_records.hpp"
#include "news/home/news_records.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJGradientView;

class DOVuzaLiveCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "live_cell_identifier_qj";
    static std::shared_ptr<DOVuzaLiveCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const std::shared_ptr<DOVuzaLive>& model);
    const std::shared_ptr<DOVuzaLive>& model() const { return model_; }
    void layoutSubviews() override;
    // The date text ("yyyy-MM-dd HH:mm:ss") in another format; "" when it does not parse.
    static std::string timeFormatWithString(const std::string& text, const std::string& format);

    std::shared_ptr<UIImageView> imgView, imgLiveTag;
    std::shared_ptr<QJGradientView> cover;
    std::shared_ptr<UILabel> lblTitle, lblMark, lblTip;
    std::shared_ptr<UIButton> btnNumber;

private:
    std::shared_ptr<DOVuzaLive> model_;
};

class DOVuzaVideoCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "video_cell_identifier_qj";
    static std::shared_ptr<DOVuzaVideoCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const std::shared_ptr<DOVuzaVideo>& model);
    const std::shared_ptr<DOVuzaVideo>& model() const { return model_; }
    void layoutSubviews() override;

    std::shared_ptr<UIView> bgView, timePack;
    std::shared_ptr<UIImageView> imgView, playView, imgViewLook;
    std::shared_ptr<UILabel> lblTitle, lblTime, lblLook;

private:
    std::shared_ptr<DOVuzaVideo> model_;
};

class DOVuzaVisualCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "visual_cell_identifier_qj";
    static std::shared_ptr<DOVuzaVisualCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const std::shared_ptr<DOVuzaVisual>& model);
    const std::shared_ptr<DOVuzaVisual>& model() const { return model_; }
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UIView> cover;
    std::shared_ptr<UILabel> lblTitle, lblMark;

private:
    std::shared_ptr<DOVuzaVisual> model_;
};

class QJTopNewsCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "top_news_cell_identifier_qj";
    static std::shared_ptr<QJTopNewsCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setModel(const std::shared_ptr<DOVuzaPicture>& model);
    const std::shared_ptr<DOVuzaPicture>& model() const { return model_; }
    void layoutSubviews() override;

    std::shared_ptr<UILabel> lblMark, lblTitle;
    std::shared_ptr<UIView> lineView;

private:
    std::shared_ptr<DOVuzaPicture> model_;
};
