#pragma once
// The keyboard model and the input traits of text fields and text views.
//
// When a text input becomes the first responder and no keyboard shows, the keyboard comes up: the
// default notification centre gets UIKeyboardWillChangeFrameNotification and
// UIKeyboardWillShowNotification at once, and UIKeyboardDidChangeFrameNotification and
// UIKeyboardDidShowNotification when the animation duration has passed on the clock. When the
// input resigns and no other input takes over, the hide notifications follow the same pattern.
// Moving between inputs keeps the keyboard up (a change of its height posts the will-change-frame
// and will-show pair again). The user info holds the begin and end frames (screen coordinates, as
// [x, y, width, height]; read them with nw::keyboardRectFromUserInfo), the duration and the curve.
//
// The keyboard's height is the input view's height when the input has one, else the configured
// height (216), plus the accessory view's height. Tests set the height, duration and curve, and
// may post the notifications themselves with postKeyboardNotification.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

class UIView;
class UIResponder;

enum UIKeyboardType {
    UIKeyboardTypeDefault = 0,
    UIKeyboardTypeASCIICapable = 1,
    UIKeyboardTypeNumbersAndPunctuation = 2,
    UIKeyboardTypeURL = 3,
    UIKeyboardTypeNumberPad = 4,
    UIKeyboardTypePhonePad = 5,
    UIKeyboardTypeNamePhonePad = 6,
    UIKeyboardTypeEmailAddress = 7,
    UIKeyboardTypeDecimalPad = 8,
    UIKeyboardTypeTwitter = 9,
    UIKeyboardTypeWebSearch = 10,
};

enum UIReturnKeyType {
    UIReturnKeyDefault = 0,
    UIReturnKeyGo = 1,
    UIReturnKeyGoogle = 2,
    UIReturnKeyJoin = 3,
    UIReturnKeyNext = 4,
    UIReturnKeyRoute = 5,
    UIReturnKeySearch = 6,
    UIReturnKeySend = 7,
    UIReturnKeyYahoo = 8,
    UIReturnKeyDone = 9,
    UIReturnKeyEmergencyCall = 10,
};

enum UIKeyboardAppearance { UIKeyboardAppearanceDefault, UIKeyboardAppearanceDark, UIKeyboardAppearanceLight };
enum UITextAutocapitalizationType {
    UITextAutocapitalizationTypeNone,
    UITextAutocapitalizationTypeWords,
    UITextAutocapitalizationTypeSentences,
    UITextAutocapitalizationTypeAllCharacters,
};
enum UITextAutocorrectionType { UITextAutocorrectionTypeDefault, UITextAutocorrectionTypeNo, UITextAutocorrectionTypeYes };


inline const char* const UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const char* const UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const char* const UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline const char* const UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline const char* const UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline const char* const UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline const char* const UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline const char* const UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline const char* const UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

namespace nw {

// The frame under `key` in a keyboard notification's user info; zero when absent or malformed.
CGRect keyboardRectFromUserInfo(const Json& userInfo, const std::string& key);

class Keyboard {
public:
    static constexpr CGFloat kDefaultHeight = 216;
    static constexpr double kDefaultDuration = 0.25;
    static constexpr int kDefaultCurve = 7;

    static bool isVisible();
    // Where the keyboard is (screen coordinates); zero while hidden.
    static CGRect frame();
    static void setHeight(CGFloat height);
    static CGFloat height();
    static void setAnimationDuration(double seconds);
    static void setAnimationCurve(int curve);

    // Posts a keyboard notification as the system would, with these frames (tests).
    static void postKeyboardNotification(const std::string& name, CGRect begin, CGRect end);

    // The text inputs' front: an input became the first responder, or resigned.
    static void inputDidBecomeActive(const UIResponder& input, const std::shared_ptr<UIView>& inputView,
                                     const std::shared_ptr<UIView>& accessoryView);
    static void inputDidResign(const UIResponder& input);
    // Set while one input hands the keyboard to the next, so the resign does not hide it.
    static void beginHandOver();
    static void endHandOver();

    // Back to hidden with the default settings, without notifications (between tests).
    static void reset();
};

}  // namespace nw
