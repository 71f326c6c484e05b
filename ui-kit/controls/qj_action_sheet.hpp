#pragma once
// The app's bottom action sheet: a full-screen view that dims the screen and slides up a panel of
// rows (an optional title row, an optional destructive row, the ordinary rows) over a grey gap and
// a cancel button. Every choice goes to the delegate with an index; the sheet never acts on it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"

class QJActionSheet;

// One row; `style` 0 = ordinary, 1 = destructive, 2 = title.
class QJActionSheetItem : public UIButton {
public:
    long style = 0;
};

class QJActionSheetDelegate {
public:
    virtual ~QJActionSheetDelegate() = default;
    // Index: -1 cancel, 0 the title row, 1...n the ordinary rows in the given order, n + 1 the
    // destructive row.
    virtual void didClickedItem(QJActionSheet& /*sheet*/, long /*index*/, const std::shared_ptr<void>& /*object*/) {}
};

class QJActionSheet : public UIView {
public:
    static std::shared_ptr<QJActionSheet> make(const std::optional<std::string>& title,
                                               const std::optional<std::string>& cancelButtonTitle,
                                               const std::optional<std::string>& destructiveButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles,
                                               std::shared_ptr<void> object = nullptr);

    UIColor itemBackgroundColor = UIColor::whiteColor();
    UIColor titleColor = UIColor::blackColor();
    UIFont titleFont = UIFont::systemFontOfSize(12);
    double titleHeight = 44;
    UIColor itemColor = UIColor::blackColor();
    UIColor destItemColor = UIColor::redColor();
    UIFont itemFont = UIFont::systemFontOfSize(14);
    double itemHeight = 44;
    UIColor separColor = UIColor::colorWithRed(245 / 255.0, 245 / 255.0, 245 / 255.0, 1);
    double separHieght = 1;
    UIColor lineColor = separColor;
    double lineHeight = 1;
    UIColor coverColor = UIColor::blackColor();
    double coverAlpha = 0.3;

    std::weak_ptr<QJActionSheetDelegate> delegate;
    std::shared_ptr<void> object;

    std::shared_ptr<UIView> cover() const { return cover_.lock(); }
    std::shared_ptr<UIView> pack() const { return pack_.lock(); }
    std::shared_ptr<UIView> others() const { return others_.lock(); }
    std::shared_ptr<UIView> separatorView() const { return separatorView_.lock(); }
    std::shared_ptr<UIButton> btnCancel() const { return btnCancel_.lock(); }
    std::shared_ptr<QJActionSheetItem> btnDestructive() const { return btnDestructive_.lock(); }
    std::shared_ptr<QJActionSheetItem> btnTitle() const { return btnTitle_.lock(); }

    // Over the application's key window.
    void show();
    void showInView(const std::shared_ptr<UIView>& view);
    // Slides the panel down and removes the sheet; tells nobody.
    void hideAnimation();

    void layoutSubviews() override;

private:
    void build(const std::optional<std::string>& title, const std::optional<std::string>& cancelButtonTitle,
               const std::optional<std::string>& destructiveButtonTitle,
               const std::vector<std::string>& otherButtonTitles);
    void report(long index);
    std::shared_ptr<QJActionSheetItem> addRow(const std::string& title, long style, long tag);

    std::weak_ptr<UIView> cover_, pack_, others_, separatorView_;
    std::weak_ptr<UIButton> btnCancel_;
    std::weak_ptr<QJActionSheetItem> btnDestructive_, btnTitle_;
};
