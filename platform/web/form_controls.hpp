#pragma once
// The form controls of a page: what each input, textarea, select and button is, the value and
// checked state it holds, what its form sends, and how it is drawn.
//
// A control keeps its state in the document, so that the page's scripts, the layout and the
// form's sending read one place: an input's value is its "value" attribute, a textarea's its text,
// a select's the value of its option marked "selected" (the first option when none is), and a
// radio button's or check box's state its "checked" attribute. Turning a radio button on turns off
// the others of its name in the same form (in the document, for one outside a form).
//
// Drawn as a phone's web view draws them: text inputs and selects as a white box with a light grey
// rounded border showing the value (a password as dots) or, when empty, the placeholder in grey, a
// select with a chevron at its right end; a button as a rounded box (the page's background colour,
// else light grey) with its label in the middle; a radio button as a ring, filled blue with a white
// dot when on; a check box as a rounded square, filled blue with a white tick when on.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/geometry.hpp"
#include "platform/web/html_document.hpp"

class CGContext;

namespace nw {

struct LayoutBox;

enum class FormControl { None, Hidden, Text, Password, TextArea, Select, Button, Radio, Checkbox };

// What the element is as a control; None for an element that is no form control (an input of a
// type not drawn here, such as file, counts as a text input).
FormControl formControlOf(const HtmlNode& node);
// Controls that take typing.
inline bool takesTyping(FormControl control)
{
    return control == FormControl::Text || control == FormControl::Password || control == FormControl::TextArea;
}
// A control that answers no tap and sends nothing.
bool isDisabled(const HtmlNode& node);

// The value a control holds and sends.
std::string controlValue(const HtmlNode& node);
// Sets a control's value: an input's attribute, a textarea's text, the select's option of that
// value (none chosen when no option has it).
void setControlValue(HtmlDocument& document, HtmlNode& node, const std::string& value);
bool controlChecked(const HtmlNode& node);
// Sets the checked state; a radio button turned on turns off the others of its group. Returns
// whether anything changed.
bool setControlChecked(HtmlDocument& document, HtmlNode& node, bool checked);

// The select's options in order, and which is chosen (-1 for a select without options).
std::vector<std::shared_ptr<HtmlNode>> selectOptions(const HtmlNode& select);
int selectedIndex(const HtmlNode& select);
void setSelectedIndex(HtmlDocument& document, HtmlNode& select, int index);
// What an option shows and what it sends.
std::string optionLabel(const HtmlNode& option);
// An option the member cannot pick: disabled itself, or in a disabled optgroup.
bool optionDisabled(const HtmlNode& option);
std::string optionValue(const HtmlNode& option);

// The text a button shows: an input's value (its type's word when it has none), a button's text.
std::string buttonLabel(const HtmlNode& node);
// Whether a tap on the control sends its form (a submit input, a button other than type
// "button" or "reset").
bool isSubmitControl(const HtmlNode& node);
// The form a control belongs to: its "form" attribute's form, else the nearest form around it.
std::shared_ptr<HtmlNode> formOf(const HtmlDocument& document, HtmlNode& control);

// What the form sends, in document order: named controls that are not disabled, checked radio
// buttons and check boxes only ("on" for one without a value), the select's chosen value, and of
// the buttons only the one that sent it (`submitter`, may be null).
std::vector<std::pair<std::string, std::string>> formFields(const HtmlNode& form, const HtmlNode* submitter);
// The fields as application/x-www-form-urlencoded text.
std::string encodeFormFields(const std::vector<std::pair<std::string, std::string>>& fields);

// The room inside a text control's border where its text stands.
CGRect controlTextRect(const LayoutBox& box);
// Draws a control's box; `editing` leaves out the text (a native field shows it over the box).
void drawFormControl(CGContext& context, const LayoutBox& box, bool editing);

}  // namespace nw
