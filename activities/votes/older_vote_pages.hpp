#pragma once
// The older vote and survey pages: under the older bar (the name as title, back, share) a scroll
// view holds a header (title, the organiser and date line, a hairline), the introduction (HTML of
// the detail) and the server's page in which the member votes or answers. Both web views grow to
// their page's height + 10 and scroll with the header; a short page still scrolls 20 points.
//
//   VoteDetailsViewController   registry {"str": vote id} ("votedetail" with an id) or
//                               {"dicContent": a "get.vote.list" row}; "get.vote.detail"
//                               {"voteid", "userid" ("" for a guest), "picheight" "80",
//                               "picwidth" "80"}
//   SurveyViewController        {"str"} ("surveydetail") or {"dicContent": a "get.survey.list"
//                               row}; "get.survey.detial" {"themeid", "userid"}
//
// The server's page: the detail's "url" with the member id replaced in place by its token (own
// hosts only; see vote_rules.hpp). Share: the panel with the name, a line break and the site
// suffix, the address without "uid", the "indexpic" picture (before the detail came: the list
// row's name and picture, no address). The comment bars are built but stay hidden. Failure: the
// "网络不给力呀" notice; an empty reply shows nothing.
#include <memory>
#include <string>

#include "activities/votes/comment_bars.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/web/web_view.hpp"

namespace nw::votes {

// The keys that tell the two pages apart.
struct OlderPageKind {
    const char* call;
    const char* idParameter;
    const char* listIdKey;
    const char* listNameKey;
    const char* nameKey;
    const char* dateKey;
    bool pictureSizes;
};

class OlderVotePage : public BaseNavViewController, public UIWebViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void initViews() override;
    void initData() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void btnRightClicked() override;

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;

    // The detail call's parameters.
    Json detailParameters() const;
    // Lays the header, the two web views and the content out again.
    void layoutContent();

    std::string str;
    Json dicContent = Json::object();
    Json dataDic;
    std::shared_ptr<UIScrollView> scrView;
    std::shared_ptr<UIView> headView;
    std::shared_ptr<UILabel> labTitle, labTime, labIntroduce;
    std::shared_ptr<UIWebView> contentWeb, webView;
    std::shared_ptr<CommentBars> bars;
    std::shared_ptr<ShareView> shareView;

protected:
    virtual const OlderPageKind& kind() const = 0;

private:
    const Json& sourceRecord() const { return str.empty() ? dicContent : dataDic; }
    void showDetail(const Json& record);
};

}  // namespace nw::votes

class VoteDetailsViewController : public nw::votes::OlderVotePage {
protected:
    const nw::votes::OlderPageKind& kind() const override;
};

class SurveyViewController : public nw::votes::OlderVotePage {
protected:
    const nw::votes::OlderPageKind& kind() const override;
};
