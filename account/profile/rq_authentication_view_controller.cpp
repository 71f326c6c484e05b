#include "account/profile/rq_authentication_view_controller.hpp"

#include "api/session/member_session.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr CGFloat kIdentityHeaderHeight = 199;
const char* const kIdentityGrey = "#999999";

CGFloat identityFontSize() { return nw::isLargePhoneScreen() ? 16 : 14; }

// The page's own title size, larger than the mall bar's: 22 on the large phones, 21 on the
// 4.7-inch (750 x 1334 pixels), else 20.
CGFloat identityTitleSize()
{
    if (nw::isLargePhoneScreen()) return 22;
    return nw::isScreenMode(750, 1334) ? 21 : 20;
}

}  // namespace

namespace nw::account {

std::string maskRealName(const std::string& name)
{
    std::u16string units = utf16(name);
    if (units.size() <= 1) return name;
    return "**" + utf8(units.substr(units.size() - 1));
}

std::string maskIdCard(const std::string& number)
{
    std::u16string units = utf16(number);
    if (units.size() <= 4) return number;
    const std::size_t end = std::min<std::size_t>(units.size(), 14);
    return utf8(units.substr(0, 4)) + std::string(end - 4, '*') + utf8(units.substr(end));
}

long identityState(const Json& record)
{
    if (!record.is_object()) return 0;
    return static_cast<long>(integerValue(objectForKey(record, "state")));
}

}  // namespace nw::account

void RQAuthenticationViewController::initViews()
{
    labelTitle->setText("身份认证");
    labelTitle->textColor = UIColor::colorWithHexString(kIdentityGrey);
    labelTitle->font = UIFont::systemFontOfSize(identityTitleSize());
    const CGFloat width = nw::screenWidth();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));

    bgImgV = UIView::make<UIImageView>(CGRect{{0, 64}, {width, kIdentityHeaderHeight}});
    bgImgV->setImage(UIImage::imageNamed("renzheng_bj"));
    view()->addSubview(bgImgV);
    userHeadImgV = UIView::make<UIImageView>(CGRect{{(width - 151) / 2, 25.5}, {151, 120}});
    userHeadImgV->contentMode = UIViewContentModeScaleAspectFit;
    bgImgV->addSubview(userHeadImgV);
    userNameLB = UIView::make<UILabel>(CGRect{{0, 40}, {151, 120}});
    userNameLB->textColor = UIColor::whiteColor();
    userNameLB->textAlignment = NSTextAlignmentCenter;
    userNameLB->setText(RQUser::share()->Nolvet);
    userHeadImgV->addSubview(userNameLB);
    userStateImgV = UIView::make<UIImageView>(CGRect{{(width - 61) / 2, kIdentityHeaderHeight - 25.5 - 21}, {61, 21}});
    bgImgV->addSubview(userStateImgV);

    const CGFloat hintTop = 64 + kIdentityHeaderHeight + 26;
    promptImgV = UIView::make<UIImageView>(CGRect{{20, hintTop}, {17, 17}});
    promptImgV->setImage(UIImage::imageNamed("yao_tishi"));
    view()->addSubview(promptImgV);
    promptLabel = UIView::make<UILabel>(CGRect{{42, hintTop - 1}, {width - 62, 19}});
    promptLabel->setText("温馨提示:");
    promptLabel->textColor = UIColor::colorWithHexString("#333333");
    promptLabel->font = UIFont::systemFontOfSize(identityFontSize());
    view()->addSubview(promptLabel);
    promptInfoLabel = UIView::make<UILabel>(CGRect{{20, hintTop + 22}, {width - 40, 19}});
    promptInfoLabel->setText("身份验证将在您购买全球购商品时进行验证");
    promptInfoLabel->textColor = UIColor::colorWithHexString(kIdentityGrey);
    promptInfoLabel->font = UIFont::systemFontOfSize(identityFontSize());
    view()->addSubview(promptInfoLabel);

    const CGFloat tableTop = 64 + kIdentityHeaderHeight;
    userInfoTable = UIView::make<UITableView>(CGRect{{0, tableTop}, {width, UIScreen::mainScreen()->bounds().size.height - tableTop}});
    userInfoTable->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    userInfoTable->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    userInfoTable->setTableFooterView(UIView::make<UIView>());
    view()->addSubview(userInfoTable);

    for (const auto& part : std::vector<std::shared_ptr<UIView>>{userNameLB, promptImgV, promptLabel, promptInfoLabel, userInfoTable})
        part->setHidden(true);
    refreshView();
}

void RQAuthenticationViewController::refreshView()
{
    const long state = nw::account::identityState(infoDic);
    if (state == 1) {
        userHeadImgV->setImage(UIImage::imageNamed("renzheng_badge01"));
        userStateImgV->setImage(UIImage::imageNamed("renzheng_yellow"));
        userNameLB->setHidden(false);
        userInfoTable->setHidden(false);
        userInfoTable->reloadData();
    } else if (state == 2) {
        userHeadImgV->setImage(UIImage::imageNamed("renzheng_badge02"));
        userStateImgV->setImage(UIImage::imageNamed("renzheng_gray"));
        for (const auto& part : std::vector<std::shared_ptr<UIView>>{promptImgV, promptLabel, promptInfoLabel})
            part->setHidden(false);
    }
}

long RQAuthenticationViewController::numberOfRowsInSection(UITableView&, long)
{
    return nw::account::identityState(infoDic) == 1 ? 2 : 0;
}

std::shared_ptr<UITableViewCell> RQAuthenticationViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "RQAuthenticationCell");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const bool name = indexPath.row == 0;
    cell->textLabel()->setText(name ? "真实姓名" : "身份证号");
    auto value = UIView::make<UILabel>(CGRect{{nw::screenWidth() - 165, 17}, {150, 21}});
    value->textAlignment = NSTextAlignmentRight;
    value->textColor = UIColor::colorWithHexString(kIdentityGrey);
    value->font = UIFont::systemFontOfSize(identityFontSize());
    const std::string text = nw::description(nw::objectForKey(infoDic, name ? "realname" : "IdCard"));
    value->setText(name ? nw::account::maskRealName(text) : nw::account::maskIdCard(text));
    cell->contentView()->addSubview(value);
    return cell;
}
