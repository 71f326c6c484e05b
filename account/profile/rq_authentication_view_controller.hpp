#pragma once
// "身份认证": the member's identity verification as the profile editor fetched it
// ("get.onlineshop.myidcardcheck" on the mall API, handed over as `infoDic`). State 1 shows the
// verified badge with the nickname and the masked legal name and ID number; state 2 the
// unverified badge and the hint; any other state (or none) only the header. Sends nothing.
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class UIImageView;
class UILabel;

namespace nw::account {
// "**" and the last character; one character unchanged, empty stays empty.
std::string maskRealName(const std::string& name);
// The first four characters and everything after the fourteenth kept, the rest "*"; a shorter
// number is masked from its fifth character to its end.
std::string maskIdCard(const std::string& number);
// The identity record's "state" as a number (text read as a number); 0 when missing.
long identityState(const Json& record);
}  // namespace nw::account

class RQAuthenticationViewController : public BaseMallViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    // ---- BaseMallViewController
    void initViews() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 55; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 10; }

    void refreshView();

    Json infoDic;
    std::shared_ptr<UIImageView> bgImgV;
    std::shared_ptr<UIImageView> userHeadImgV;
    std::shared_ptr<UILabel> userNameLB;
    std::shared_ptr<UIImageView> userStateImgV;
    std::shared_ptr<UIImageView> promptImgV;
    std::shared_ptr<UILabel> promptLabel;
    std::shared_ptr<UILabel> promptInfoLabel;
    std::shared_ptr<UITableView> userInfoTable;
};
