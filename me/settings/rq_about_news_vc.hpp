#pragma once
// "关于我们", opened by the settings' "关于我们" row: the paper's picture, title and text from
// "get.mnew.aboutorguide" {"aboutorguide": "1"} (the first record's "aboutorguidetimage",
// "aboutorguidetitle", "aboutorguidetext") under the version line "当前版本： 3.1", which shows at
// once. Until a good reply (or for good, without network) the title reads "Tarnwick" with no
// picture and no text; nothing else is said.
#include <memory>

#include "foundation/screens/rq_base_vc.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_view.hpp"

class RQAboutNewsVC : public RQBaseVC {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    void requestData();
    // Fills the page from a reply; a reply without a usable first record changes nothing.
    void fill(const Json& reply);

    std::shared_ptr<UIScrollView> myScrollerView;
    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UILabel> versonLab;
    std::shared_ptr<UITextView> contentView;
};
