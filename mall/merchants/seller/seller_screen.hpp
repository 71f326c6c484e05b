#pragma once
// What the seller screens share: the bar drawn by the screen itself, the way back, and the seller
// check run before a back-office screen loads anything. A screen that finds no kept answer asks the
// server (nw::seller::checkSeller); a failed check shows "获取商家信息失败" and the kit's reload
// view below the bar, whose "重新加载" asks again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/device/image_picker_controller.hpp"

#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

namespace nw::seller {

class SellerScreen : public UIViewController {
public:
    // Stops what `reloadOn` started.
    ~SellerScreen() override;
    void init() override { hidesBottomBarWhenPushed = true; }

    void back();

    std::shared_ptr<KWNavigationBar> navBar;

protected:
    // The bar across the screen, 64 high, with the title and a back button of those images; the
    // right button is hidden until `showRightTitle`.
    std::shared_ptr<KWNavigationBar> makeBar(const std::string& title, const std::string& backImage,
                                             const std::string& backHighlighted);
    void showRightTitle(const std::string& title, std::function<void()> action);
    // The back button runs `action` in place of going back.
    void replaceBack(std::function<void()> action);
    // Runs `then` once the member is known as a seller.
    void withSeller(std::function<void()> then);
    // Runs `reload` on each posting of the notification `name` while the screen lives.
    void reloadOn(const std::string& name, NSNotificationCenter::Block reload);
};

// The same for a screen of another base: runs `then` once the member is known as a seller, else
// tells the member and covers the screen below its 64-point bar with the reload view.
void requireSeller(const std::shared_ptr<UIViewController>& screen, std::function<void()> then);

// The picture source sheet over `screen` (its two buttons: the camera, the photo library on a
// device without one; then `album`); the picker lets the member crop and reports to `screen`.
void showPictureSourceSheet(const std::shared_ptr<UIViewController>& screen, const std::string& title,
                            const std::vector<std::string>& buttons, UIImagePickerControllerSourceType album);

// The titles of a grouped form's rows, section by section (rows carry their `title`).
template <class Row> std::vector<std::vector<std::string>> rowTitles(const std::vector<std::vector<Row>>& sections)
{
    std::vector<std::vector<std::string>> titles;
    for (const auto& section : sections) {
        titles.emplace_back();
        for (const Row& row : section) titles.back().emplace_back(row.title);
    }
    return titles;
}

// The colour of the back office's lines and grounds.
inline constexpr const char* kSellerLine = "#EEEEEE";
inline constexpr const char* kSellerGround = "#F4F4F4";

}  // namespace nw::seller
