#pragma once
// The vote and survey web pages: a vote or survey the server publishes as a page of its own, in a
// full-screen web view under the older bar (back button; no share button).
//
//   NewCastVoteDetailViewController   registry {"jumpUrl"}: the vote list's rows with a "jumpurl",
//                                     "votedetail" with an address, news rows of link type 10,
//                                     the activities list's votes
//   NewSurveyDetailViewController     registry {"jumpUrl"}: the survey rows with a "jumpurl",
//                                     "surveydetail" with an address, link type 1, the activities
//                                     list's surveys
//
// The address: a signed-in member's token on an own-host address; a guest's, or another host's,
// as given. The bar's title is the page's document title on the visit's first page and empty
// further in; back steps back in the page, then leaves. After every load the page's context gets
// "urlshare" and "gologin" (only own-host pages reach them: the web views' script allow-list).
// "gologin" does nothing for a member; a guest gets the login screen, after which a signed-in
// member's visit starts again at the first address with the token. "urlshare"(address, -, title,
// picture) opens the vote's share pop-up; the survey's "urlshare"(address, title, text, picture)
// the share panel with the text and the download suffix. A shared address never carries "uid".
// A page that fails to load shows what the web view shows.
#include <memory>
#include <string>

#include "activities/votes/pop_share.hpp"
#include "activities/votes/vote_rules.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/web_view.hpp"

namespace nw::votes {

class VoteWebPage : public BaseViewController, public UIWebViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void initViews() override;
    // The bar's back button.
    void leftBarClicked() override { back(); }
    void back();

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;

    // "gologin".
    void gologin();
    // "urlshare" with the page's four values.
    virtual void shareGoods(const HandedShare& values) = 0;

    std::string jumpUrl;
    std::shared_ptr<UIWebView> detailWeb;
    std::shared_ptr<JSContext> context;

private:
    void installFunctions();
};

}  // namespace nw::votes

class NewCastVoteDetailViewController : public nw::votes::VoteWebPage, public XXSharePopDelagate {
public:
    // The share pop-up: title text "%@\n", the address without "uid"; the second value is unused.
    void shareGoods(const nw::votes::HandedShare& values) override;
    void bgViewClickedDismissShare() { share.close(); }
    // ---- XXSharePopDelagate
    bool shareClose() override;
    // Closes the pop and says "分享成功!".
    bool shareOver() override;

    nw::votes::PopShare share;
};

class NewSurveyDetailViewController : public nw::votes::VoteWebPage {
public:
    void shareGoods(const nw::votes::HandedShare& values) override;
    std::shared_ptr<ShareView> shareView;
};
