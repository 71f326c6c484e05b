#pragma once
// The least of the search kit the show searches need: a search field with the icon "sousuo_new"
// and a "取消" button in "#ee0c00", and the keyword tags (one bordered button per word, two per
// row of 44 points; the view's height (n div 2) × 44 + 56).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

class QJSearchBox;

class QJSearchBoxDelegate {
public:
    virtual ~QJSearchBoxDelegate() = default;
    virtual void searchWillBoxDoSearch(QJSearchBox& /*box*/) {}
    virtual void searchBoxDoSearch(const std::string& /*text*/) {}
    virtual void searchBoxCancel() {}
};

class QJSearchBox : public UIView, public UITextFieldDelegate {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void setPlaceholder(const std::string& placeholder);
    void setText(const std::string& text);
    std::string text() const;
    void setDelegate(const std::shared_ptr<QJSearchBoxDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<UITextField> field() const { return field_; }
    std::shared_ptr<UIButton> cancelButton() const { return cancel_; }

    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& field) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    std::weak_ptr<QJSearchBoxDelegate> delegate_;
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancel_;
};

class QJSearchTagsDelegate {
public:
    virtual ~QJSearchTagsDelegate() = default;
    virtual void searchTagDidClick(const std::string& /*keyword*/) {}
};

class QJSearchTags : public UIView {
public:
    static constexpr CGFloat kRowHeight = 44;
    static std::shared_ptr<QJSearchTags> make(CGRect frame, const std::vector<std::string>& tags);
    void setDelegate(const std::shared_ptr<QJSearchTagsDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

private:
    std::weak_ptr<QJSearchTagsDelegate> delegate_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
