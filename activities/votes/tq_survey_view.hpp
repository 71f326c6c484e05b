#pragma once
// TQSurveyView: one survey question drawn natively, for the survey forms of the older article page
// and the oldest report detail (no screen creates one yet). The question (12 points, 280 wide) over
// a column of options, each a 35 x 35 toggle ("survey_select@2x.png", chosen
// "survey_select_h@2x.png") with its text beside it (the option's "" entry, 240 wide). Several
// options may be chosen; after each tap `isChoosed` tells whether any is, and the answer reads
// "{'id':'10093','value':'…'}" with the chosen options' texts in option order joined by ",".
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class TQSurveyView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // `initWithFrame:titleString:AnswerArray:`.
    static std::shared_ptr<TQSurveyView> make(CGRect frame, const std::string& titleString,
                                              const std::vector<Json>& answerArray);
    // `initWithDataDictionary:`.
    static std::shared_ptr<TQSurveyView> initWithDataDictionary(const Json& dataDictionary);

    void setTitleString(const std::string& title);
    const std::string& titleString() const { return titleString_; }
    void setAnswerArray(const std::vector<Json>& answers);
    const std::vector<Json>& answerArray() const { return answerArray_; }
    // A tap on the option at `index`.
    void tapOption(std::size_t index);

    Json dataDictionary;
    std::string userChoosedAnswerMutableString;
    bool isChoosed = false;
    std::shared_ptr<UILabel> titleLabel;
    std::vector<std::shared_ptr<UIButton>> optionButtons;
    std::vector<std::shared_ptr<UILabel>> optionLabels;

private:
    void layoutOptions();
    std::string titleString_;
    std::vector<Json> answerArray_;
};
