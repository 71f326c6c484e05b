#pragma once
// The reporter box under an article's like button: the reporter's round picture, name, an orange
// "记者" tag and a grey line from the server; right of a thin divider a red "赏" disc with the
// number of tips ("%ld人赞赏") under it. Taps on the picture or name and on "赏" go to the delegate
// (the article page), which decides what opens.
#include <memory>

#include "foundation/screens/article_types.hpp"
#include "news/article/article_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class DOVuzaReporterDelegate {
public:
    virtual ~DOVuzaReporterDelegate() = default;
    virtual void reporterIconDidClick(const std::shared_ptr<DOVuzaDetail>& /*model*/) {}
    virtual void reporterDidClick(const std::shared_ptr<DOVuzaDetail>& /*model*/) {}
};

class DOVuzaReporter : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    // Fills the views from the record and lays them out at once.
    void setModel(const std::shared_ptr<DOVuzaDetail>& model);
    const std::shared_ptr<DOVuzaDetail>& model() const { return model_; }
    void layoutSubviews() override;

    std::weak_ptr<DOVuzaReporterDelegate> delegate;
    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UILabel> lblName() const { return lblName_.lock(); }
    std::shared_ptr<UILabel> lblMark() const { return lblMark_.lock(); }
    std::shared_ptr<UILabel> lblDes() const { return lblDes_.lock(); }
    std::shared_ptr<UIView> lineView() const { return lineView_.lock(); }
    std::shared_ptr<UILabel> lblAward() const { return lblAward_.lock(); }
    std::shared_ptr<UILabel> lblAwardTag() const { return lblAwardTag_.lock(); }

private:
    void reportTap(bool award);
    std::shared_ptr<DOVuzaDetail> model_;
    std::weak_ptr<UIImageView> imgView_;
    std::weak_ptr<UILabel> lblName_, lblMark_, lblDes_, lblAward_, lblAwardTag_;
    std::weak_ptr<UIView> lineView_;
};
