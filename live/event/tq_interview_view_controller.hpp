#pragma once
// "直播内容": the page of content of article type 5 (a live or an interview): a gray bar with the
// title and a back button, nothing else. What the opener passes is kept and not read.
//
// Route: push type 5 (the app's push routing), article type 5 in the older news lists and the
// column page, a special-topic picture of type 5 (registry "TQInterviewViewController",
// {"stuioDictionary"}). It makes no request.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class TQInterviewViewController : public UIViewController {
public:
    static constexpr const char* kClassName = "TQInterviewViewController";
    static constexpr const char* kTitle = "直播内容";

    static std::shared_ptr<TQInterviewViewController> initWithStuioDictionary(const Json& dictionary);
    static std::shared_ptr<TQInterviewViewController> initWithNewsDictionary(const Json& dictionary);

    Json dataDictionary;
    std::shared_ptr<KWNavigationBar> navigationBar;

    // ---- UIViewController
    void viewDidLoad() override;
};
