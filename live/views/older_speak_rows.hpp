#pragma once
// Three rows of an earlier generation that show one speak dictionary as the server sends it
// ("username", "speaktime", "livespeak", "speakimage", "usertype", "supportnum"). They only show:
// nothing goes back to their owner.
//
// - LiveSpeakCell: the author's picture, name and time over the speak's HTML in a small web view;
//   92 points high whatever the speak (the web view shows its first 40 points).
// - LiveDetailCell: picture and name on the left, the HTML in a speech bubble; 75 points high.
// - LiveUserCell: picture, name, time and the speak's text without its tags, with a like counter.
//
// Speaks are written by members, so the web views of the first two run none of the page's
// scripts and follow none of its links: the row is their delegate and refuses every navigation
// the page starts.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/web/web_view.hpp"

namespace nw::live {

// The speak HTML a web row loads: the picture and size styles, then the speak's text.
std::string olderSpeakHTML(const Json& speak);

// The delegate of a web row's view: lets the row's own load through, refuses the page's.
class SpeakWebGuard : public UIWebViewDelegate {
public:
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType) override
    {
        return !webView.navigationStartedByPage();
    }
};

}  // namespace nw::live

class LiveSpeakCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "cell2";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& speak);
    double cellHeight() const { return cellHeight_; }

    std::shared_ptr<UIImageView> userIMG;
    std::shared_ptr<UILabel> userNameLabel, dateLabel;
    std::shared_ptr<UIWebView> webView;

private:
    std::shared_ptr<nw::live::SpeakWebGuard> guard_ = std::make_shared<nw::live::SpeakWebGuard>();
    double cellHeight_ = 0;
};

class LiveDetailCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& speak);
    double cellHeight() const { return cellHeight_; }

    std::shared_ptr<UIImageView> userIMG, bgImgView;
    std::shared_ptr<UILabel> userNameLabel;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UIView> lineView;

private:
    std::shared_ptr<nw::live::SpeakWebGuard> guard_ = std::make_shared<nw::live::SpeakWebGuard>();
    double cellHeight_ = 0;
};

// Built in code with the outlets its interface file would connect.
class LiveUserCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setCellDetailWithAttribute(const Json& speak);
    // The height of a text in the system font 17 wrapped within the screen width less 80.
    static CGFloat detailTextHeight(const std::string& text);
    // Kept only: the row's like button has no action.
    void zanButtonClikedWithBlock(std::function<void()> block);

    std::shared_ptr<UILabel> testLabel, userNameLabel, testTimeLabel;
    std::shared_ptr<UIImageView> testUserImgV;
    std::shared_ptr<UIView> zanView;
    std::shared_ptr<UIButton> zanButton;
    std::shared_ptr<UILabel> zanLabel;
    std::function<void()> zanBlock;
    bool zhidingFlag = false;
    bool isZhiding() const { return zhidingFlag; }
};
