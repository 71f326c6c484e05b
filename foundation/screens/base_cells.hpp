#pragma once
// Base cells and views of the lists: the type-mark answers of the news cells (QJBaseCell; the item
// views' QJBaseView is in article_types.hpp), views built from their interface file (QJNibView),
// the mall-style cell with a refresh hook and a delegate for its buttons (BaseCell), and the
// message-style cell with a factory hook and a separator line at its bottom (RQBaseCell).
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/article_types.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class QJBaseCell : public UITableViewCell {
public:
    std::string getMarkStr(long type) const { return QJArticleTypeManager::getMarkStr(type); }
    std::shared_ptr<UIImage> getMarkImg(long type) const { return QJArticleTypeManager::getMarkImg(type); }
    std::optional<UIColor> getMarkImgBgColor(long type) const { return QJArticleTypeManager::getMarkImgBgColor(type); }
};

// A view designed in the interface file named after its class. Subclasses name it in kNibName and
// are made with fromNib<T>(frame), which yields the file's first view sized to the frame. Without
// a builder for that name (or when it makes no T) the result is a plain T with that frame, and the
// console says so.
class QJNibView : public UIView {
public:
    template <class T>
    static std::shared_ptr<T> fromNib(CGRect frame)
    {
        auto objects = nw::loadNibNamed(T::kNibName, nullptr);
        auto view = objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
        if (!view) {
            NSLog("no interface file \"%s\" with a view of its class; a plain view stands in", T::kNibName);
            return UIView::make<T>(frame);
        }
        view->setFrame(frame);
        return view;
    }
};

class BaseCell;

// The screen that lists BaseCell rows hears the taps on their buttons and controls.
class CellDelegate {
public:
    virtual ~CellDelegate() = default;
    virtual void btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell) = 0;
    virtual void controlClicked(const std::shared_ptr<UIControl>& control, const std::shared_ptr<BaseCell>& cell) = 0;
};

class BaseCell : public UITableViewCell {
public:
    std::weak_ptr<CellDelegate> delegate;
    // Fills the cell from its model; empty here.
    virtual void refershCell(const std::any& /*model*/) {}
};

// A cell with a 1-point "#EEEEEE" line at its bottom, placed once at creation (y 43 for a new
// cell) and not moved when the row is taller or shorter.
class RQBaseCell : public UITableViewCell {
public:
    // A dequeued or new cell of the subclass for the table; every subclass has its own. None here.
    static std::shared_ptr<RQBaseCell> creatCellWithTableView(const std::shared_ptr<UITableView>& /*tableView*/)
    {
        return nullptr;
    }
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    virtual void refershCell(const std::any& /*model*/) {}
    std::shared_ptr<UIView> lineView() const { return lineView_; }

private:
    std::shared_ptr<UIView> lineView_;
};
