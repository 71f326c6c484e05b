/*
 * Answers questions about the screen and the device from one process-wide profile. UIScreen and
 * UIDevice hold no state of their own here: their getters read the current profile on each call,
 * so setProfile() changes the answers of objects handed out earlier too. It also passes the scale
 * on to the drawing code.
 */
#include "platform/ui/screen.hpp"

#include "platform/graphics/context.hpp"

namespace nw {

// The values fill points, scale and modePixels in declaration order; system version, idiom and
// model keep their defaults.
ScreenProfile ScreenProfile::phone35() { return {{320, 480}, 2, CGSize{640, 960}}; }
ScreenProfile ScreenProfile::phone4() { return {}; }
ScreenProfile ScreenProfile::phone47() { return {{375, 667}, 2, CGSize{750, 1334}}; }
ScreenProfile ScreenProfile::phone55() { return {{414, 736}, 3, CGSize{1242, 2208}}; }
ScreenProfile ScreenProfile::phone55Zoomed() { return {{375, 667}, 3, CGSize{1125, 2001}}; }
ScreenProfile ScreenProfile::pad()
{
    ScreenProfile p{{768, 1024}, 2, CGSize{1536, 2048}};
    p.idiom = UIUserInterfaceIdiomPad;
    p.model = "iPad";
    return p;
}

}  // namespace nw

namespace {

nw::ScreenProfile& current()
{
    static auto* profile = new nw::ScreenProfile;  // lives as long as the process
    return *profile;
}

}  // namespace

std::shared_ptr<UIScreen> UIScreen::mainScreen()
{
    static auto* screen = new std::shared_ptr<UIScreen>(std::make_shared<UIScreen>());  // lives as long as the process
    return *screen;
}

void UIScreen::setProfile(const nw::ScreenProfile& profile)
{
    current() = profile;
    // The graphics code keeps its own scale, so both must be set together.
    nw::setScreenScale(profile.scale);  // bitmap contexts of scale 0 draw at the screen's scale
}
const nw::ScreenProfile& UIScreen::profile() { return current(); }

CGRect UIScreen::bounds() const { return {{0, 0}, current().points}; }
CGFloat UIScreen::scale() const { return current().scale; }

std::shared_ptr<UIScreenMode> UIScreen::currentMode() const
{
    // A profile without mode pixels gives null, so callers must check before reading the size.
    if (!current().modePixels) return nullptr;
    auto mode = std::make_shared<UIScreenMode>();
    mode->size = *current().modePixels;
    return mode;
}

CGRect UIScreen::applicationFrame() const
{
    CGSize s = current().points;
    // Leaves out the top 20 points: a 320 x 568 screen gives origin (0, 20) and size 320 x 548.
    return {{0, 20}, {s.width, s.height - 20}};
}

std::shared_ptr<UIDevice> UIDevice::currentDevice()
{
    static auto* device = new std::shared_ptr<UIDevice>(std::make_shared<UIDevice>());  // lives as long as the process
    return *device;
}

std::string UIDevice::systemVersion() const { return current().systemVersion; }
std::string UIDevice::model() const { return current().model; }
UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const { return current().idiom; }
UIUserInterfaceIdiom UI_USER_INTERFACE_IDIOM() { return current().idiom; }

CGFloat nw::screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
