#pragma once
// The block at the top of an article: a small red tag, the title (at most three lines, cut at
// 75 points scaled by screen height / 568 on screens taller than 480 points), then the source (at
// most half the header wide) and the time, "M-d H:mm" within a year of now, else "yyyy-M-d H:mm"
// (nothing when the text is no "yyyy-MM-dd HH:mm:ss" time). Filling lays the header out and gives
// it its final height: the time's bottom + 10.
//
// The read-aloud button ("开始播报" / "停止播报") sits at the right of the time line, hidden until the
// owner shows it. A tap without a network says "无网络状态下不能播报" and changes nothing; otherwise it
// flips the button and tells the delegate (playNews).
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

class RQDetailHeadViewDelegate {
public:
    virtual ~RQDetailHeadViewDelegate() = default;
    // true: start reading, false: stop.
    virtual void playNews(bool /*play*/) {}
};

class DOVuzaDetailHeaderView : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    // `initDataTitle:source:timeStr:` with the server's time text.
    void initDataTitle(const std::string& title, const std::string& source, const std::string& timeStr);
    void layoutSubviews() override;
    // Built on first use.
    std::shared_ptr<UIButton> playBtn();
    void play();

    std::weak_ptr<RQDetailHeadViewDelegate> delegate;
    std::shared_ptr<UIView> tagView() const { return tagView_.lock(); }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    std::shared_ptr<UILabel> lblSource() const { return lblSource_.lock(); }
    std::shared_ptr<UILabel> lblTime() const { return lblTime_.lock(); }

private:
    std::shared_ptr<UIButton> playBtn_;
    std::weak_ptr<UIView> tagView_;
    std::weak_ptr<UILabel> lblTitle_, lblSource_, lblTime_;
};

namespace nw::news {
// The header's (and the older related row's) time text for a server time: the year is left out
// within a year of now.
std::string articleHeaderTime(const std::string& serverTime);
// The most height a title may take on the main screen.
CGFloat articleTitleLimit();
}  // namespace nw::news
