#pragma once
// The result of a tip, pushed by the tip screen when the payment's result came: with the tip
// record, "赞赏成功", "可在我的赞赏中查看赞赏记录" and the award block (the amount of the order, "￥18",
// "￥8.5", and the article title); without one, "赞赏失败", "请返回重新选择金额支付" and no award block.
// White bar "赞赏结果"; back returns to the tip screen.
#include <memory>

#include "community/reports/models/tip_records.hpp"
#include "community/reports/tips/award_bars.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class QJReporterAwardResultViewController : public QJReporterAwardBackViewController {
public:
    static constexpr const char* kClassName = "QJReporterAwardResultViewController";
    static constexpr const char* kTitle = "赞赏结果";
    static constexpr const char* kSucceeded = "赞赏成功";
    static constexpr const char* kSucceededNote = "可在我的赞赏中查看赞赏记录";
    static constexpr const char* kFailed = "赞赏失败";
    static constexpr const char* kFailedNote = "请返回重新选择金额支付";

    static std::shared_ptr<QJReporterAwardResultViewController>
    initWithModel(std::shared_ptr<QJReporterAwardMe> record);

    std::shared_ptr<QJReporterAwardMe> model;
    std::shared_ptr<UIView> tipView, awardView;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> tipText, tipTextDes, awardPrice, awardEvent;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
