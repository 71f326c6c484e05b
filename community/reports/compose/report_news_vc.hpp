#pragma once
// The interaction channel's composer by page type (ReportNewsVC), a sibling of the report composer
// with its bar, boxes, text box, tool bar, photo strip, photo picking and upload, and its texts:
//
//   type  inputs                      topic button  checks                  call
//   0     text (show post)            shown         -                       "set.interact.add"
//   1     title, text (column post)   hidden        title                   "set.interact.add"
//   2     phone, name, title, text    hidden        phone, name, title      "set.source.add"
//   3     title, text (little rep.)   hidden        title                   "set.interact.add"
//
// Type 0 posts may be photos alone, and carry topics: each picked topic (from the hot-topic list
// as a picker, or the one the opener gives) goes into the text as a chip that reads as its title;
// a submit sends the ids of the chips still in the text as "topicid". Posts other than reports
// go out in the member's "userName" and without a phone.
//
// Routes: the interaction channel's write button and its topic page (registry "ReportNewsVC",
// {"currentPageType", "sourceType", "titleString", "wxListTopicModel": {"id", "title"}}).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/interaction/hot_topic_list_vc.hpp"
#include "community/reports/compose/report_news_baoliao_vc.hpp"

namespace nw::reports {

// What a post form holds at "提交".
struct PostForm {
    long pageType = 0;
    std::string phone, name, title, details;
    std::size_t photos = 0;
};
// The first check the form fails, as its alert text; none when it passes.
std::optional<std::string> checkPostForm(const PostForm& form);

}  // namespace nw::reports

class ReportNewsVC : public ReportNewsBaoLiaoVC {
public:
    static constexpr const char* kClassName = "ReportNewsVC";

    long currentPageType = 0;
    std::shared_ptr<WXListTopicModel> wxListTopicModel;
    std::vector<std::shared_ptr<WXListTopicModel>> chooseTopicModelArray;
    std::string commitWXTopicid;
    std::shared_ptr<ReportNewsToolBar> toolBar;
    std::shared_ptr<UILabel> rulesLabel;

    ~ReportNewsVC() override;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textViewDidBeginEditing(UITextView& textView) override;

    // ---- topics
    void chooseTopic();
    // Inserts the topic's chip at the caret unless its title is already in the text.
    void addTopicModel(const std::shared_ptr<WXListTopicModel>& topic);
    // The ids of the topics whose chips are in the text, each followed by ",".
    std::string dealTopicFiled();

protected:
    std::optional<std::string> checkForm() override;
    void upLoadData(const std::string& memberId) override;
};

namespace nw::reports {
void registerPostComposer();
}  // namespace nw::reports
