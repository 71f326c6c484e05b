#pragma once
// A related-news row of the older form: the title, "来源：" and the source, and the time at the
// right ("M-d H:mm" within a year, else "yyyy-M-d H:mm"). The row has no height of its own: the
// table gives it one.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "news/article/article_records.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class DOVuzaDetailAboutCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "news_about_cell_identifier_qj";

    static std::shared_ptr<DOVuzaDetailAboutCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setModel(const std::shared_ptr<DOVuzaAbout>& model);
    const std::shared_ptr<DOVuzaAbout>& model() const { return model_; }
    void setHideLine(bool hide);
    void layoutSubviews() override;

    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    std::shared_ptr<UILabel> lblSource() const { return lblSource_.lock(); }
    std::shared_ptr<UILabel> lblTime() const { return lblTime_.lock(); }

private:
    std::shared_ptr<DOVuzaAbout> model_;
    std::weak_ptr<UILabel> lblTitle_, lblSource_, lblTime_;
    std::weak_ptr<UIView> lineView_;
};
