#pragma once
// What the family screens share: the white bar ("top_white_64", the black back arrow, a black
// title) over a plain screen, the member's id and record, one call at a time per screen (an
// action sends nothing while its call runs), the confirmations whose "#00A0E9" tint colours that
// alert only, and the invitation check with its pages.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

// Shared by the family screens' drawing.
inline CGFloat familyScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
inline CGFloat familyScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }
inline std::string familyText(const Json& record, const char* key) { return nw::description(nw::objectForKey(record, key)); }
inline UIColor familyRGB(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

class FamilyScreen : public UIViewController {
public:
    void viewDidLoad() override;
    // Pops one screen; the entry and members screens go further.
    virtual void backClicked();

    std::shared_ptr<KWNavigationBar> navBar;

protected:
    virtual std::string screenTitle() const = 0;
    // The stored member record and id.
    static Json memberRecord();
    static std::string memberId();
    // Writes the member's family into the stored member record, where the me tab's shortcut and
    // the gold screens read it: none (its family fields cleared), the master of `homeid` (kept in
    // "createhomeid", as the server's record has it), or one of its members ("homeid").
    enum class FamilyRole { none, master, member };
    static void keepFamily(FamilyRole role, const std::string& homeid = {});
    // Sends the call unless one of this screen's calls runs; the block runs with the screen alive.
    // False when it sent nothing.
    template <class Screen>
    bool send(const std::string& call, const Json& parameters,
              std::function<void(Screen& screen, const Json& reply, bool ok)> done);
    bool busy() const { return busy_; }
    void push(const std::shared_ptr<UIViewController>& screen);
    // An alert with "确定" (the cancel style, runs `sure`) and "取消", tinted "#00A0E9".
    void confirm(const std::string& title, const std::string& message, std::function<void()> sure);
    // The invitation check from the bar's message button: `fromEntry` hands ISNew to the
    // invitation page.
    void runInvitationCheck(bool fromEntry);
    void setMailButton(long state);
    // "get.homerelation.mailstate": the message button's dot; a failed call changes nothing.
    void askMailState();

    std::shared_ptr<UILabel> addLabel(CGRect frame, const std::string& text, CGFloat size, const char* colour);
    std::shared_ptr<UIButton> addButton(CGRect frame, const std::string& title, const char* colour,
                                        std::function<void()> action);
    std::shared_ptr<UIImageView> addAvatar(CGRect frame, const std::string& url);

private:
    bool busy_ = false;
    void sendRaw(const std::string& call, const Json& parameters, std::function<void(const Json&, bool)> done);
};

template <class Screen>
bool FamilyScreen::send(const std::string& call, const Json& parameters,
                        std::function<void(Screen& screen, const Json& reply, bool ok)> done)
{
    if (busy_) return false;
    std::weak_ptr<Screen> weak = sharedAs<Screen>();
    sendRaw(call, parameters, [weak, done](const Json& reply, bool ok) {
        if (auto screen = weak.lock()) done(*screen, reply, ok);
    });
    return true;
}

namespace nw::gold {
// The sender of the member detail's "info" notification, which names the family to show.
const void* familySender();
// The family screens by class name, with their properties as arguments.
void registerFamilyScreens();
// The screen a family screen opens next, made with its properties.
std::shared_ptr<UIViewController> makeFamilyScreen(const std::string& className, const Json& arguments);
}  // namespace nw::gold
