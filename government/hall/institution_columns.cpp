/*
 * Runs a two-table directory, classes on the left and the chosen class's institutions on the
 * right, for a screen that inherits it. makeColumns comes first, as it sets the tables and the
 * weak pointers used by every request; loadClasses then fetches the classes. Choosing a class
 * stores its index and calls instutionsList, whose reply replaces rightDatas and redraws the right
 * table. A tap on an institution goes to the screen through institutionChosen, and a subscribe tap
 * goes through subscribeCell, which lists the class again afterwards.
 */
#include "government/hall/institution_columns.hpp"

#include "government/hall/directory_support.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/view_controller.hpp"

using namespace nw::government;

namespace nw::government {

std::shared_ptr<RightCell> institutionRow(UITableView& tableView, const Json& record,
                                          const std::weak_ptr<TQSubscribeDelegate>& delegate, bool asking)
{
    // The cell may be a recycled one, so its delegate and its content are both set anew each time.
    auto cell = tableView.dequeueOrMakeCell<RightCell>(RightCell::kReuseIdentifier);
    cell->delegate = delegate;
    cell->refershCell(record, asking);
    return cell;
}

}  // namespace nw::government

void InstitutionColumns::makeColumns(const std::shared_ptr<UIViewController>& screen, CGFloat top)
{
    // The cast shares ownership with the screen, so columnsSelf_ expires together with it. It is
    // null when the screen does not inherit InstitutionColumns, and the tables then get no data
    // source.
    auto self = std::dynamic_pointer_cast<InstitutionColumns>(screen);
    columnsSelf_ = self;
    columnsScreen_ = screen;
    const CGFloat width = screenWidth(), height = screenHeight();
    // Both tables have the same data source and delegate; the tag is what tells them apart in the
    // methods below.
    auto table = [&](CGRect frame, long tag) {
        auto made = UITableView::withStyle(frame, UITableViewStylePlain);
        made->tag = tag;
        made->separatorStyle = UITableViewCellSeparatorStyleNone;
        made->setDataSource(self);
        made->setDelegate(self);
        screen->view()->addSubview(made);
        return made;
    };
    leftTabView = table(CGRect{0, top, width / 4, height - top}, kClassTable);
    rightTabView = table(CGRect{width / 4 + 1, top, 3 * width / 4, height - top}, kInstitutionTable);
}

// Null while the class list is empty or the index lies beyond it.
const Json* InstitutionColumns::chosenClass() const { return classAt(leftDatas, selectedCellIndex); }

// ---- UITableViewDataSource

long InstitutionColumns::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>(tableView.tag == kClassTable ? leftDatas.size() : rightDatas.size());
}

std::shared_ptr<UITableViewCell> InstitutionColumns::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    if (tableView.tag == kClassTable)
        return classRow(tableView, recordAt(leftDatas, indexPath.row), indexPath.row == selectedCellIndex);
    auto cell = institutionRow(tableView, recordAt(rightDatas, indexPath.row), columnsSelf_, asksInstitutions);
    // The weak forward keeps a cell, which the screen owns through its table, from owning the
    // screen in turn.
    if (asksInstitutions) cell->block = nw::weakForward(columnsSelf_, &InstitutionColumns::institutionAsked);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> InstitutionColumns::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    return tableView.tag == kClassTable ? classRowHeight() : institutionRowHeight();
}

void InstitutionColumns::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (tableView.tag == kClassTable) {
        // The index is stored before the request and the redraw: classRow marks the row by it, and
        // the reply check compares against it. The old institutions stay on the right until the
        // new list arrives.
        selectedCellIndex = indexPath.row;
        instutionsList(recordAt(leftDatas, indexPath.row));
        leftTabView->reloadData();
        return;
    }
    institutionChosen(recordAt(rightDatas, indexPath.row));
}

// ---- TQSubscribeDelegate

void InstitutionColumns::subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake)
{
    // The row is looked up at the moment of the tap, since a recycled cell has no fixed row. If
    // the table no longer shows the cell, nothing is sent.
    auto found = cell ? rightTabView->indexPathForCell(cell) : std::nullopt;
    auto screen = columnsScreen_.lock();
    if (!found || !screen) return;
    sendMemberOrder(recordAt(rightDatas, found->row), isTake, screen->view(), [weak = columnsSelf_] {
        // midDictionary is read when the reply arrives, not at the tap: if the member moves from
        // class A to class B in between, B is listed again.
        if (auto self = weak.lock()) self->instutionsList(self->midDictionary);
    });
}

// ---- the lists

void InstitutionColumns::loadClasses()
{
    requestClasses([weak = columnsSelf_, screenWeak = columnsScreen_](const Json& reply,
                                                                      const std::optional<nw::HttpError>& error) {
        // The handler holds weak pointers only, so a reply that comes after the screen has gone is
        // dropped without a toast.
        auto self = weak.lock();
        auto screen = screenWeak.lock();
        if (!self || !screen) return;
        if (!isGoodList(reply, error)) return failedToast(screen->view());
        takeClasses(*self, reply["data"]);
    });
}

void InstitutionColumns::instutionsList(const Json& classRecord)
{
    // Remembered before the request goes out, so a reload after subscribing asks for this class
    // even if this request fails.
    midDictionary = classRecord;
    // Copied into the handler as text, to know later which class the reply answers.
    const std::string cid = classIdOf(classRecord);
    requestInstitutions(classRecord, 1,
                        [weak = columnsSelf_, screenWeak = columnsScreen_, cid](
                            const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            auto screen = screenWeak.lock();
                            if (!self || !screen) return;
                            if (!isGoodList(reply, error)) return failedToast(screen->view());
                            if (self->keepsChosenClassOnly) {
                                // Replies may arrive out of order. If class A is asked, then B,
                                // and A's list comes last, A's cid differs from the chosen B's and
                                // the list is dropped, leaving B's rows in place.
                                const Json* chosen = self->chosenClass();
                                if (!chosen || classIdOf(*chosen) != cid) return;  // a class the member has left
                            }
                            // The rows are replaced before the redraw, because reloadData makes
                            // the table ask for counts and cells from rightDatas.
                            self->rightDatas = reply["data"];
                            self->rightTabView->reloadData();
                        });
}
