#pragma once
// The player's picture on screen (what a player layer shows): a view that draws the current item's
// picture at the player's current time, fitted to its bounds with its shape kept (black around
// it). On the real clock it asks to be drawn again at the pictures' rate while it has a player; on
// a virtual clock the picture is taken when the screen is drawn.
#include <memory>

#include "platform/core/run_loop.hpp"
#include "platform/device/video.hpp"
#include "platform/ui/view.hpp"

namespace nw {

class PlayerLayerView : public UIView {
public:
    ~PlayerLayerView() override;
    void initWithFrame(CGRect frame) override;

    void setPlayer(std::shared_ptr<AVPlayer> player);
    const std::shared_ptr<AVPlayer>& player() const { return player_; }
    void drawRect(CGRect rect) override;

private:
    void tick();
    std::shared_ptr<AVPlayer> player_;
    RunLoop::EntryId ticker_ = 0;
};

}  // namespace nw
