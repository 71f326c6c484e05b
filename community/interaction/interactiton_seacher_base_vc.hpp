#pragma once
// The base of the searches of the interaction channel and the reports: a white bar with a search
// box (magnifier and the field "请输入关键字") and "取消", which pops the screen; the result table
// below the bar, which the subclass adds to its view; the result rows; and the column the search
// was opened for. The field takes the keyboard once the screen has appeared.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class InteractitonSeacherBaseVC : public UIViewController {
public:
    static constexpr CGFloat kBarHeight = 64;
    static constexpr const char* kPlaceholder = "请输入关键字";
    static constexpr const char* kCancel = "取消";

    std::string columnid;
    std::shared_ptr<UIImageView> navigationBarImageView;
    std::shared_ptr<UITextField> textField;
    std::shared_ptr<UIButton> cancelButton;

    // Made on first read, below the bar to the bottom of the view; not added to the view here.
    std::shared_ptr<UITableView> myTableView();

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void cancelButtonClick();

private:
    std::shared_ptr<UITableView> table_;
};
