#pragma once
// The back button of the event live pages: a control target that pops the weakly held screen from
// its navigation stack; nothing once the screen is gone.
#include <memory>

#include "platform/ui/navigation_controller.hpp"

namespace nw::live {

template <class Screen> auto popsScreen(std::weak_ptr<Screen> weak)
{
    return [weak = std::move(weak)](auto&&...) {
        auto self = weak.lock();
        if (auto navigation = self ? self->navigationController() : nullptr)
            navigation->popViewControllerAnimated(true);
    };
}

}  // namespace nw::live
