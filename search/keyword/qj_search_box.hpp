#pragma once
// The search kit of the keyword searches.
//
//   QJSearchBox   a box 40 points high: the kit's search bar (icon "sousuo_new", field inset 3)
//                 and right of it a "取消" button in "#ee0c00", B points wide (B is 35 on screens
//                 up to 480 points high, else W / 320 × 35). The bar's field beginning to edit,
//                 its search key and 取消 are reported to the delegate.
//   QJSearchTags  one rounded, bordered button per word, two a row: each (W − 48) / 2 × 32, at
//                 x 12 or 36 + that width, rows 44 points apart from y 12; the view itself is
//                 (n div 2) × 44 + 56 high.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"
#include "ui-kit/text/qj_search_bar.hpp"

class QJSearchBox;

class QJSearchBoxDelegate {
public:
    virtual ~QJSearchBoxDelegate() = default;
    // The field begins editing; its current text.
    virtual void searchWillBoxDoSearch(const std::string& /*text*/) {}
    // The search key was pressed; the text to search.
    virtual void searchBoxDoSearch(const std::string& /*text*/) {}
    virtual void searchBoxCancel() {}
};

class QJSearchBox : public UIView, public QJSearchBarDelegate {
public:
    static constexpr CGFloat kHeight = 40;
    // Keeps the frame's origin and width; the height is always 40.
    void initWithFrame(CGRect frame) override;
    void setPlaceholder(const std::string& placeholder);
    void setText(const std::string& text);
    std::string text() const;
    bool becomeFirstResponder() override;
    void setDelegate(const std::shared_ptr<QJSearchBoxDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<QJSearchBar> searchBar() const { return bar_; }
    std::shared_ptr<UITextField> field() const { return bar_ ? bar_->txtField() : nullptr; }
    std::shared_ptr<UIButton> cancelButton() const { return cancel_; }

    // ---- QJSearchBarDelegate
    void willDoSearch(QJSearchBar& bar, const std::string& text) override;
    void doSearch(QJSearchBar& bar, const std::string& text) override;

private:
    std::weak_ptr<QJSearchBoxDelegate> delegate_;
    std::shared_ptr<QJSearchBar> bar_;
    std::shared_ptr<UIButton> cancel_;
};

class QJSearchTagsDelegate {
public:
    virtual ~QJSearchTagsDelegate() = default;
    virtual void searchTagDidClick(const std::string& /*keyword*/) {}
};

class QJSearchTags : public UIView {
public:
    static constexpr CGFloat kRowHeight = 44, kTagHeight = 32;
    static std::shared_ptr<QJSearchTags> make(CGRect frame, const std::vector<std::string>& tags);
    // Places the buttons and sets the view's own height from their number.
    void layoutSubviews() override;
    void setDelegate(const std::shared_ptr<QJSearchTagsDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

private:
    std::weak_ptr<QJSearchTagsDelegate> delegate_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
