/*
 * Shows only a title under the kit's bar. make sets both fields before handing the screen out,
 * because viewDidLoad reads them.
 */
#include "app/root/placeholder_screen.hpp"

namespace nw::app {

std::shared_ptr<PlaceholderScreen> PlaceholderScreen::make(const std::string& title, bool dismissable)
{
    auto screen = UIViewController::make<PlaceholderScreen>();
    screen->titleText = title;
    screen->dismissable = dismissable;
    return screen;
}

void PlaceholderScreen::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    setCenterTitle(titleText);
    // Must follow the base viewDidLoad and removes the left view at a tab's root.
    if (!dismissable) setLeftView(nullptr);
}

bool PlaceholderScreen::navgationBarPlusDidClicked(long side, long /*index*/)
{
    if (side == QJNavgationBarProtocol::SideLeft && dismissable) dismissViewControllerAnimated(true);
    return true;
}

}  // namespace nw::app
