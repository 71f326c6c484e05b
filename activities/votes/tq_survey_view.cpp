/*
 * Draws one survey question as a title over a column of toggles and updates the answer text as
 * they are tapped. Setting the answers, or a new title once there are answers, leads to
 * layoutOptions, which throws the old option views away and builds new ones. Each new toggle calls
 * tapOption with its index. Buttons, labels and answers share that index, so the three lists must
 * keep the same length and order.
 */
#include "activities/votes/tq_survey_view.hpp"

#include <algorithm>

#include "activities/votes/vote_rules.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {
namespace tq_survey_view_local {
constexpr CGFloat kTqSurveyViewTitleWidth = 280;
constexpr CGFloat kTqSurveyViewOptionWidth = 240;
constexpr CGFloat kTqSurveyViewToggle = 35;
constexpr CGFloat kTqSurveyViewFontSize = 12;
}  // namespace tq_survey_view_local
using namespace tq_survey_view_local;
}  // namespace

void TQSurveyView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    titleLabel = UIView::make<UILabel>(CGRectMake(20, 10, kTqSurveyViewTitleWidth, 0));
    titleLabel->font = UIFont::systemFontOfSize(kTqSurveyViewFontSize);
    titleLabel->numberOfLines = 0;
    titleLabel->setBackgroundColor(UIColor::clearColor());
    addSubview(titleLabel);
}

std::shared_ptr<TQSurveyView> TQSurveyView::make(CGRect frame, const std::string& titleString,
                                                 const std::vector<Json>& answerArray)
{
    auto view = UIView::make<TQSurveyView>(frame);
    view->setTitleString(titleString);
    view->setAnswerArray(answerArray);
    return view;
}

std::shared_ptr<TQSurveyView> TQSurveyView::initWithDataDictionary(const Json& dataDictionary)
{
    auto view = UIView::make<TQSurveyView>(CGRectZero);
    view->dataDictionary = dataDictionary;
    return view;
}

void TQSurveyView::setTitleString(const std::string& title)
{
    titleString_ = title;
    titleLabel->setText(title);
    CGRect frame = titleLabel->frame();
    frame.size.height = Unit::heightWithString(title, titleLabel->font, kTqSurveyViewTitleWidth);
    titleLabel->setFrame(frame);
    // A new title height shifts the options below it, so they are rebuilt. Without answers there
    // is nothing to move, so make() can set the title first and lay out once.
    if (!answerArray_.empty()) layoutOptions();
}

void TQSurveyView::setAnswerArray(const std::vector<Json>& answers)
{
    answerArray_ = answers;
    layoutOptions();
}

void TQSurveyView::layoutOptions()
{
    for (const auto& button : optionButtons) button->removeFromSuperview();
    for (const auto& label : optionLabels) label->removeFromSuperview();
    optionButtons.clear();
    optionLabels.clear();
    const CGRect title = titleLabel->frame();
    CGFloat y = title.origin.y + title.size.height + 15;
    CGFloat bottom = title.origin.y + title.size.height;
    // The view owns its buttons, so a strong pointer in their handlers would keep it alive for
    // ever. shared_from_this also needs the view to be held by a shared_ptr already.
    std::weak_ptr<TQSurveyView> weak = std::static_pointer_cast<TQSurveyView>(shared_from_this());
    for (std::size_t index = 0; index < answerArray_.size(); ++index) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(title.origin.x, y, kTqSurveyViewToggle, kTqSurveyViewToggle));
        button->setBackgroundImage(UIImage::imageNamed("survey_select@2x.png"), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed("survey_select_h@2x.png"), UIControlStateSelected);
        button->addTarget(nullptr, "chooseOption", nw::weakCall(weak, &TQSurveyView::tapOption, index),
                          UIControlEventTouchUpInside);
        addSubview(button);
        optionButtons.push_back(button);

        // An answer that is not an object yields an empty text but still gets its toggle, which
        // keeps the indexes aligned.
        const std::string text = nw::votes::textOf(answerArray_[index], "");
        const UIFont font = UIFont::systemFontOfSize(kTqSurveyViewFontSize);
        auto label = UIView::make<UILabel>(
            CGRectMake(title.origin.x + kTqSurveyViewToggle + 5, y + 10, kTqSurveyViewOptionWidth, Unit::heightWithString(text, font, kTqSurveyViewOptionWidth)));
        label->font = font;
        label->numberOfLines = 0;
        label->setBackgroundColor(UIColor::clearColor());
        label->setText(text);
        addSubview(label);
        optionLabels.push_back(label);

        // With a title 15 high, the first toggle runs from 10 + 15 + 15 = 40 to 75. A text 15 high
        // beside it ends at 65, so bottom is 75 and the next option starts at 90; a text 45 high
        // ends at 95, giving 95 and 120.
        const CGFloat labelBottom = label->frame().origin.y + label->frame().size.height;
        bottom = std::max(y + kTqSurveyViewToggle, labelBottom);
        y = labelBottom + 25;
    }
    if (answerArray_.empty()) return;
    CGRect frame = this->frame();
    frame.size = CGSize{UIScreen::mainScreen()->bounds().size.width, bottom};
    setFrame(frame);
}

void TQSurveyView::tapOption(std::size_t index)
{
    if (index >= optionButtons.size()) return;
    optionButtons[index]->setSelected(!optionButtons[index]->selected());
    std::vector<std::string> chosen;
    // Reads the toggles in order instead of recording taps, so choosing option 2 and then 0 still
    // lists 0 first. When the last choice is taken back, the answer keeps its wrapper around an
    // empty value, so isChoosed is what tells that nothing is chosen.
    for (std::size_t each = 0; each < optionButtons.size(); ++each)
        if (optionButtons[each]->selected()) chosen.push_back(optionLabels[each]->text());
    isChoosed = !chosen.empty();
    userChoosedAnswerMutableString = nw::votes::surveyAnswer(chosen);
}
