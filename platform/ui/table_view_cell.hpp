#pragma once
// Table cells: a content view that holds the cell's own views, the text label, detail label and
// image view of the four styles (made on first use and added to the content view), an accessory,
// the selected and highlighted states with their background, the editing state and reuse.
//
// A new cell is 320 x 44 points. Its content view covers the bounds less the accessory: 33 points
// for an accessory type, or the accessory view's width plus 20. A touch that ends on the cell asks
// its table to select it (unless a drag took the touch over).
#include <memory>
#include <string>

#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class UITableView;

enum UITableViewCellStyle {
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};

enum UITableViewCellSelectionStyle {
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
    UITableViewCellSelectionStyleDefault = 3,
};

enum UITableViewCellAccessoryType {
    UITableViewCellAccessoryNone = 0,
    UITableViewCellAccessoryDisclosureIndicator = 1,
    UITableViewCellAccessoryDetailDisclosureButton = 2,
    UITableViewCellAccessoryCheckmark = 3,
    UITableViewCellAccessoryDetailButton = 4,
};

enum UITableViewCellEditingStyle {
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};

class UITableViewCell : public UIView {
public:
    static constexpr CGFloat kDefaultHeight = 44;

    // `initWithStyle:reuseIdentifier:` on a new cell of class T.
    template <class T = UITableViewCell>
    static std::shared_ptr<T> withStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
    {
        auto cell = std::make_shared<T>();
        cell->initWithStyle(style, reuseIdentifier);
        return cell;
    }

    // The default style without an identifier, then the frame.
    void initWithFrame(CGRect frame) override;
    virtual void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier);

    UITableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }
    std::shared_ptr<UIView> contentView() const { return contentView_; }
    std::shared_ptr<UILabel> textLabel();
    // Null for the default style.
    std::shared_ptr<UILabel> detailTextLabel();
    std::shared_ptr<UIImageView> imageView();

    UITableViewCellAccessoryType accessoryType = UITableViewCellAccessoryNone;
    std::shared_ptr<UIView> accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<UIView>& view);
    UITableViewCellAccessoryType editingAccessoryType = UITableViewCellAccessoryNone;

    UITableViewCellSelectionStyle selectionStyle = UITableViewCellSelectionStyleBlue;
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<UIView>& view);

    bool selected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool editing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    UITableViewCellEditingStyle editingStyle = UITableViewCellEditingStyleDelete;
    bool showsReorderControl = false;
    bool shouldIndentWhileEditing = true;

    UIEdgeInsets separatorInset{0, 15, 0, 0};
    UIEdgeInsets layoutMargins{8, 8, 8, 8};
    bool preservesSuperviewLayoutMargins = false;
    long indentationLevel = 0;
    CGFloat indentationWidth = 10;

    // Called by the table before it hands the cell out again.
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

    // The table showing the cell, if any.
    std::shared_ptr<UITableView> tableView() const { return table_.lock(); }

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    friend class UITableView;
    void updateStateViews();
    CGFloat accessoryWidth() const;

    UITableViewCellStyle style_ = UITableViewCellStyleDefault;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> accessoryView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    std::weak_ptr<UITableView> table_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

// Section header and footer views: a content view and a text label; reusable by identifier.
class UITableViewHeaderFooterView : public UIView {
public:
    template <class T = UITableViewHeaderFooterView>
    static std::shared_ptr<T> withReuseIdentifier(const std::string& reuseIdentifier)
    {
        auto view = UIView::make<T>();
        view->reuseIdentifier_ = reuseIdentifier;
        return view;
    }
    void initWithFrame(CGRect frame) override;
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<UIView> contentView() const { return contentView_; }
    std::shared_ptr<UILabel> textLabel() const { return textLabel_; }
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
};
