#pragma once
// One official follow-up under a report, 130 points high: the envelope icon and "受理回复" in red,
// the department and the reply time, the reply's HTML in a small web view (a longer reply scrolls
// inside the row), and a red timeline with two rings down the left that runs on from row to row.
// The reply is member-written HTML: its web view gets no native functions, and a tapped link
// loads nothing in the row.
#include <memory>

#include "community/reports/models/report_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/web/web_view.hpp"

class BaoLiaoDetailFellowCell : public UITableViewCell, public UIWebViewDelegate {
public:
    static constexpr const char* kIdentifier = "BaoLiaoDetailCellID";
    static constexpr CGFloat kHeight = 130;

    static std::shared_ptr<BaoLiaoDetailFellowCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setBaoLiaoDetailModel(const std::shared_ptr<BaoLiaoDetailFellowModel>& model);

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    std::shared_ptr<BaoLiaoDetailFellowModel> baoLiaoDetailModel;
    std::shared_ptr<UIImageView> jinDuImage;
    std::shared_ptr<UILabel> replyLabel, departLabel, replyTimeLabel;
    std::shared_ptr<UIWebView> contentWeb;
};
