/*
 * Checks a table view against a scripted data source and delegate: what it asks and in which
 * order, the geometry it derives from the answers, and how it reuses, selects, deletes and
 * reloads. The table asks for counts and heights first and for cells only where rows are visible,
 * so the tests compare a log of questions as well as frames and offsets. The data object is shared
 * between fixture and table, and its rows must be changed before the table is told of an insertion
 * or deletion. Braced index paths read section then row, while indexPathForRow takes the row
 * first.
 */
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_controller.hpp"
#include "platform/ui/nib.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::test::UiTest;

// Counts how often the table prepares the cell for another use, which tells a reused cell from a
// fresh one.
struct CountingCell : UITableViewCell {
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// A data source and delegate that records what it is asked.
struct Lists : UITableViewDataSource, UITableViewDelegate {
    // One entry per section, holding its row count: three rows, then two. With the height of 50
    // below, the default content is 250 points high.
    std::vector<long> rows{3, 2};
    // A section without an entry gives no answer at all, which is not the same as answering 0.
    std::map<long, CGFloat> headerHeights, footerHeights;
    // Emptying this makes the delegate leave row heights unanswered, so that the table falls back
    // on its default.
    std::optional<CGFloat> height = 50;
    std::vector<std::string> log;
    bool deselectOnSelect = false;
    std::vector<NSIndexPath> committed;
    // Identifier per row: "row%ld" style when set.
    bool perRowIdentifiers = false;

    // Written as section.row, so "1.0" is the first row of the second section.
    static std::string ip(const NSIndexPath& p) { return std::to_string(p.section) + "." + std::to_string(p.row); }

    long numberOfSectionsInTableView(UITableView&) override
    {
        log.push_back("sections");
        return long(rows.size());
    }
    long numberOfRowsInSection(UITableView&, long s) override
    {
        log.push_back("rows " + std::to_string(s));
        return rows[s];
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override
    {
        log.push_back("cell " + ip(p));
        std::string id = perRowIdentifiers ? "Cell" + std::to_string(p.section) + std::to_string(p.row) : "Cell";
        // Ask the pool first and create only when it has nothing. The new cell carries the same
        // identifier, since that is what a later dequeue looks for.
        auto cell = table.dequeueReusableCellWithIdentifier(id);
        if (!cell) cell = UITableViewCell::withStyle<CountingCell>(UITableViewCellStyleSubtitle, id);
        // Set for reused cells too; otherwise a recycled cell would still show the row it came
        // from.
        cell->textLabel()->setText(ip(p));
        return cell;
    }
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& p) override
    {
        log.push_back("height " + ip(p));
        return height;
    }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long s) override
    {
        log.push_back("header height " + std::to_string(s));
        auto it = headerHeights.find(s);
        return it == headerHeights.end() ? std::nullopt : std::optional<CGFloat>(it->second);
    }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long s) override
    {
        log.push_back("footer height " + std::to_string(s));
        auto it = footerHeights.find(s);
        return it == footerHeights.end() ? std::nullopt : std::optional<CGFloat>(it->second);
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long s) override
    {
        log.push_back("header view " + std::to_string(s));
        return UIView::make();
    }
    void willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>&, const NSIndexPath& p) override
    {
        log.push_back("willDisplay " + ip(p));
    }
    void didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& p) override
    {
        log.push_back("didSelect " + ip(p));
        // Calls back into the table while it is still reporting the selection, so the table has to
        // cope with its selection changing during the callback.
        if (deselectOnSelect) table.deselectRowAtIndexPath(p, true);
    }
    void didDeselectRowAtIndexPath(UITableView&, const NSIndexPath& p) override { log.push_back("didDeselect " + ip(p)); }
    void commitEditingStyle(UITableView& table, UITableViewCellEditingStyle style, const NSIndexPath& p) override
    {
        ASSERT_EQ(style, UITableViewCellEditingStyleDelete);
        committed.push_back(p);
        // The count drops before the table is told. In the other order the table would find the
        // old count, which does not agree with one deleted row.
        --rows[p.section];
        table.deleteRowsAtIndexPaths({p}, UITableViewRowAnimationAutomatic);
    }
};

class TableViewTest : public UiTest {
protected:
    // Hands over whatever object the fixture's lists points to at that moment, so a test that
    // needs its own data has to replace lists before calling this. No layout is forced here; a
    // test pumps, lays out or asks for cells itself.
    std::shared_ptr<UITableView> makeTable(UITableViewStyle style = UITableViewStylePlain, CGFloat height = 480)
    {
        auto table = UITableView::withStyle(CGRectMake(0, 0, 320, height), style);
        table->setDataSource(lists);
        table->setDelegate(lists);
        window->addSubview(table);
        return table;
    }

    std::shared_ptr<Lists> lists = std::make_shared<Lists>();
};

// Index titles for the section index test.
struct IndexedLists : Lists {
    std::vector<std::string> titles{"A", "B", "C"};
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView&) override { return titles; }
};

TEST_F(TableViewTest, TheSectionIndexStaysAtTheRightEdgeAndATapScrollsToItsSection)
{
    // Guards an index that only code could touch: the strip is on screen, stays put while the rows
    // scroll, and a finger on an entry brings its section to the top.
    auto indexed = std::make_shared<IndexedLists>();
    // Each section is 500 points high and the content 1500, so the greatest offset is 1020.
    // Section 1 starts at 500 and can therefore really reach the top.
    indexed->rows = {10, 10, 10};
    lists = indexed;
    auto table = makeTable();
    table->layoutIfNeeded();
    auto entries = table->sectionIndexEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]->titleForState(UIControlStateNormal), "C");
    // The second entry, for section 1.
    nw::tapView(entries[1]);
    table->layoutIfNeeded();
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(1).origin.y);
    // A null target view converts to window coordinates, so the check is about the place on screen
    // after the rows have moved by 500 points.
    const CGRect onScreen = entries[1]->convertRectToView(entries[1]->bounds(), nullptr);
    EXPECT_GE(onScreen.origin.x, 300);
    EXPECT_GE(onScreen.origin.y, 0);
    EXPECT_LT(onScreen.origin.y, 480);
    nw::tapView(entries[0]);
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentOffset().y, 0);
    // The titles are read again on a reload; emptying them must take the strip away, not leave the
    // old entries.
    indexed->titles.clear();
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_TRUE(table->sectionIndexEntries().empty());
}

TEST_F(TableViewTest, AsksDataSourceAndDelegateInOrder)
{
    lists->rows = {2, 1};
    lists->headerHeights = {{0, 30}, {1, 30}};
    auto table = makeTable();
    pump();
    // Everything is measured before anything is shown: each section's count, header, footer and
    // row heights, then for the visible part the header view and each cell, with willDisplay
    // straight after its cell. All rows fit into 480 points, so each of them appears.
    std::vector<std::string> expected{
        "sections",
        "rows 0", "header height 0", "footer height 0", "height 0.0", "height 0.1",
        "rows 1", "header height 1", "footer height 1", "height 1.0",
        "header view 0", "cell 0.0", "willDisplay 0.0", "cell 0.1", "willDisplay 0.1",
        "header view 1", "cell 1.0", "willDisplay 1.0",
    };
    EXPECT_EQ(lists->log, expected);
    EXPECT_EQ(table->contentSize().height, 30 + 100 + 30 + 50);
}

// Apps pass tiny heights to hide a grouped section's gap, because 0 asks for the default there.
// Rounding such a value to 0 would bring the 18 points back.
TEST_F(TableViewTest, ContentSizeSumsRowsHeadersAndFootersWithTinyHeightsKept)
{
    struct Case {
        UITableViewStyle style;
        CGFloat header, footer;
        CGFloat expectedHeader, expectedFooter;
    } cases[] = {
        {UITableViewStyleGrouped, 1e-8, 0.0001, 1e-8, 0.0001},
        {UITableViewStyleGrouped, 0.01, 0.1, 0.01, 0.1},
        {UITableViewStyleGrouped, 0, 0, 18, 18},  // zero means the grouped default
        {UITableViewStylePlain, 0, 0, 0, 0},
        {UITableViewStylePlain, 40, 1e-5, 40, 1e-5},
    };
    for (const auto& c : cases) {
        lists->headerHeights = {{0, c.header}, {1, c.header}};
        lists->footerHeights = {{0, c.footer}, {1, c.footer}};
        auto table = makeTable(c.style);
        table->reloadData();
        // Five rows of 50 and two sections. For the grouped zero case this is 250 + 2 * (18 + 18)
        // = 322.
        CGFloat expected = 5 * 50 + 2 * (c.expectedHeader + c.expectedFooter);
        EXPECT_DOUBLE_EQ(table->contentSize().height, expected) << "style " << c.style << " header " << c.header;
        // Above the second section's first row lie three rows, two headers and one footer; in the
        // grouped zero case 150 + 36 + 18 = 204.
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({1, 0}).origin.y,
                         3 * 50 + c.expectedHeader * 2 + c.expectedFooter);
        // Takes this case's table out of the window before the next one is added in the same
        // place.
        table->removeFromSuperview();
    }
}

TEST_F(TableViewTest, UnansweredHeightsAndTableHeaderView)
{
    lists->height.reset();
    auto table = makeTable();
    table->reloadData();
    EXPECT_EQ(table->contentSize().height, 5 * 44) << "rows default to 44, plain headers without titles to 0";

    auto header = UIView::make(CGRectMake(0, 0, 320, 40));
    table->setTableHeaderView(header);
    EXPECT_EQ(table->contentSize().height, 40 + 5 * 44);
    // The height is taken when the header is set. Resizing the header later changes nothing until
    // it is set again, even if it is the same view.
    header->setFrame(CGRectMake(0, 0, 320, 100));
    EXPECT_EQ(table->contentSize().height, 40 + 5 * 44) << "the table keeps the height it took";
    table->setTableHeaderView(header);
    EXPECT_EQ(table->contentSize().height, 100 + 5 * 44);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).origin.y, 100);
    auto fresh = UITableViewCell::withStyle(UITableViewCellStyleDefault, "x");
    EXPECT_EQ(fresh->frame().size.height, 44);
}

TEST_F(TableViewTest, ReloadReusesCellsByIdentifier)
{
    // With an identifier of its own per row, a cell can only come back to the row it had, so a
    // mix-up between identifiers would show.
    lists->perRowIdentifiers = true;
    auto table = makeTable();
    auto before = table->visibleCells();
    ASSERT_EQ(before.size(), 5u);
    std::map<std::string, std::shared_ptr<UITableViewCell>> byId;
    // Holding the old cells here also keeps them alive, so an equal pointer after the reload
    // really means the same cell.
    for (auto& c : before) byId[c->reuseIdentifier()] = c;

    table->reloadData();
    auto after = table->visibleCells();
    ASSERT_EQ(after.size(), 5u);
    for (auto& c : after) {
        EXPECT_EQ(c, byId[c->reuseIdentifier()]) << "each per-row identifier gets its own cell back";
        // One reload prepares each cell exactly once. The cast holds because the data source
        // creates only CountingCell.
        EXPECT_EQ(std::static_pointer_cast<CountingCell>(c)->reuses, 1);
    }
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->reuseIdentifier(), "Cell11");
    EXPECT_EQ(table->indexPathForCell(byId["Cell10"]), NSIndexPath::indexPathForRow(0, 1));

    struct NibCell : UITableViewCell {
        bool awoken = false;
        void awakeFromNib() override { awoken = true; }
    };
    // The loader stands in for a nib file and returns its top-level views; here that is a single
    // cell without an identifier.
    nw::registerNib("TestLiveCell", [](const std::shared_ptr<void>&) {
        return std::vector<std::shared_ptr<UIView>>{UIView::make<NibCell>()};
    });
    // Ties the nib to an identifier. The dequeue below finds no pooled cell, so it builds one from
    // the nib, wakes it and gives it the registered identifier.
    table->registerNibNamed("TestLiveCell", "testCell");
    auto fromNib = std::dynamic_pointer_cast<NibCell>(table->dequeueReusableCellWithIdentifier("testCell"));
    ASSERT_TRUE(fromNib);
    EXPECT_TRUE(fromNib->awoken);
    EXPECT_EQ(fromNib->reuseIdentifier(), "testCell");
}

TEST_F(TableViewTest, ScrollingRecyclesCellsThroughThePool)
{
    lists->rows = {100};
    // 200 points show four rows of 50, out of 100 rows and 5000 points of content.
    auto table = makeTable(UITableViewStylePlain, 200);
    EXPECT_EQ(table->visibleCells().size(), 4u);
    EXPECT_EQ(table->contentSize().height, 5000);
    // Remembers the first four cells by address, to recognise them after the scroll.
    std::set<UITableViewCell*> made;
    for (auto& c : table->visibleCells()) made.insert(c.get());

    // Offset 1000 is the top of row 20. None of the first rows stays visible, so all four cells
    // have to pass through the pool.
    table->setContentOffset({0, 1000});
    auto rows = table->indexPathsForVisibleRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), NSIndexPath::indexPathForRow(20, 0));
    for (auto& c : table->visibleCells()) EXPECT_TRUE(made.count(c.get())) << "no new cell while scrolling";
    // A row that is not on screen has no cell, so callers must expect null.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // Points are in content coordinates: 1049 is the last whole point of row 20, which ends at
    // 1050.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 1049}), NSIndexPath::indexPathForRow(20, 0));

    table->scrollToRowAtIndexPath({0, 50}, UITableViewScrollPositionMiddle, false);
    // The row's centre, 2525, minus half the table's height gives 2425.
    EXPECT_EQ(table->contentOffset().y, 50 * 50 + 25 - 100);
    // Row 99 starts at 4950, but the last offset that keeps the table filled is 4800.
    table->scrollToRowAtIndexPath({0, 99}, UITableViewScrollPositionTop, false);
    EXPECT_EQ(table->contentOffset().y, 5000 - 200) << "held within the content";
}

TEST_F(TableViewTest, TapSelectsThroughTheDelegateAndDragDoesNot)
{
    auto table = makeTable();
    pump();
    lists->log.clear();
    nw::tapAt({100, 75});  // row 0.1
    // The whole log is compared, so a tap must ask for no cells and no heights, only report the
    // selection.
    EXPECT_EQ(lists->log, std::vector<std::string>{"didSelect 0.1"});
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(1, 0));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->selected());

    lists->log.clear();
    nw::tapAt({100, 175});  // row 1.0
    // The old row is given up before the new one is reported. Row 1.0 starts at 150, below the
    // three rows of section 0.
    std::vector<std::string> expected{"didDeselect 0.1", "didSelect 1.0"};
    EXPECT_EQ(lists->log, expected);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->selected());

    lists->deselectOnSelect = true;
    nw::tapAt({100, 25});
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "the delegate's deselect leaves no selection";

    lists->log.clear();
    // A touch that moves 80 points is a drag, so the row under its start must not be selected when
    // it lifts.
    nw::drag({100, 200}, {100, 120});
    advance(2);
    EXPECT_TRUE(std::none_of(lists->log.begin(), lists->log.end(), [](auto& s) { return s.starts_with("didSelect"); }));
}

// Guards the opt-in swipe to delete: a leftward swipe over a row shows the delete button at its
// right end (nothing without the opt-in), its tap commits that row once, and a reload takes an
// unanswered button away.
TEST_F(TableViewTest, SwipeToDeleteShowsTheButtonAndCommitsItsRow)
{
    auto table = makeTable();
    pump();
    nw::drag({280, 75}, {60, 75}, 0.2);
    advance(1);
    EXPECT_FALSE(table->deleteConfirmationButton()) << "not without the opt-in";

    // The same swipe is played before and after this call, so the opt-in is the only difference.
    table->enableSwipeToDelete();
    nw::drag({280, 75}, {60, 75}, 0.2);
    advance(1);
    auto button = table->deleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "删除");
    // The swipe ran at y 75, inside row 0.1, which covers 50 to 100; the button takes that row's
    // top and the table's right edge.
    EXPECT_EQ(button->frame().origin.y, 50);
    EXPECT_EQ(CGRectGetMaxX(button->frame()), 320);
    // Showing the button must delete nothing; only the tap below commits.
    EXPECT_TRUE(lists->committed.empty());
    nw::tapView(button);
    ASSERT_EQ(lists->committed.size(), 1u);
    // Row 1 of section 0. The commit also removes the row from the table, and the button goes with
    // it.
    EXPECT_EQ(lists->committed[0], NSIndexPath::indexPathForRow(1, 0));
    EXPECT_FALSE(table->deleteConfirmationButton());
    EXPECT_EQ(button->superview(), nullptr);

    nw::drag({280, 25}, {60, 25}, 0.2);
    advance(1);
    ASSERT_TRUE(table->deleteConfirmationButton());
    table->reloadData();
    EXPECT_FALSE(table->deleteConfirmationButton());
    // Still the one commit from before: the reload drops the second button without treating it as
    // an answer.
    EXPECT_EQ(lists->committed.size(), 1u);
}

TEST_F(TableViewTest, ProgrammaticSelectionScrollsAndCallsNoDelegate)
{
    lists->rows = {40};
    auto table = makeTable(UITableViewStylePlain, 200);
    lists->log.clear();
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(10, 0), false, UITableViewScrollPositionMiddle);
    // Row 10 has its centre at 525; less half of the 200 points, that is 425.
    EXPECT_EQ(table->contentOffset().y, 10 * 50 + 25 - 100);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 10})->selected());
    // The prefix covers both didSelect and didDeselect, while the willDisplay entries caused by
    // the scroll may stay in the log.
    EXPECT_TRUE(std::none_of(lists->log.begin(), lists->log.end(), [](auto& s) { return s.starts_with("did"); }));
    // A selection belongs to the rows as they were and does not outlive a reload.
    table->reloadData();
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, DeletingAndInsertingRowsKeepsCellsOnTheirRows)
{
    auto table = makeTable();
    // Taken before the deletion, to check that the same cell object follows its row and is not
    // replaced.
    auto third = table->cellForRowAtIndexPath({0, 2});
    EXPECT_EQ(table->deleteConfirmationTitleForRowAtIndexPath({0, 0}), "删除");
    // Goes through the data source's commit, which lowers the count and then deletes the row from
    // the table.
    ASSERT_TRUE(table->commitEditingForRowAtIndexPath({0, 0}));
    EXPECT_EQ(lists->committed, std::vector<NSIndexPath>{NSIndexPath::indexPathForRow(0, 0)});
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), third) << "the cell moved up with its row";
    EXPECT_EQ(third->frame().origin.y, 50);
    EXPECT_EQ(table->contentSize().height, 4 * 50);

    // The data grows first, then the table is told of one inserted row: 2 + 1 agrees with 3.
    lists->rows[1] = 3;
    table->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 1)}, UITableViewRowAnimationTop);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->contentSize().height, 5 * 50);
    EXPECT_EQ(table->lastRowAnimation, UITableViewRowAnimationTop);

    // A change that does not agree with the data source reloads everything instead of crashing.
    table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 1)}, UITableViewRowAnimationFade);
    // The data source still says 3, and its count wins over the announced deletion.
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->visibleCells().size(), 5u);
}

// Lists that reload the table from inside one of their answers, once, with other rows.
struct ReloadingLists : Lists {
    std::string reloadIn;
    bool reloaded = false;

    void reloadOnce(UITableView& table, const std::string& where)
    {
        if (where != reloadIn || reloaded) return;
        // Set before reloadData, so that a question asked during the reload cannot start another
        // one.
        reloaded = true;
        // The new counts must be in place before the table asks for them again.
        rows = {1, 2};
        table.reloadData();
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& table, long s) override
    {
        reloadOnce(table, "header");
        // After the reload the old question is still answered. That works for a row that no longer
        // exists too, because the base answers do not look into rows.
        return Lists::viewForHeaderInSection(table, s);
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override
    {
        reloadOnce(table, "cell");
        return Lists::cellForRowAtIndexPath(table, p);
    }
    void willDisplayCell(UITableView& table, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath& p) override
    {
        reloadOnce(table, "willDisplay");
        Lists::willDisplayCell(table, cell, p);
    }
};

TEST_F(TableViewTest, AReloadFromInsideTheLayoutEndsThatPassAndTheNextShowsTheNewRows)
{
    // One run for each callback during layout from which a reload can come.
    for (const std::string where : {"header", "cell", "willDisplay"}) {
        SCOPED_TRACE(where);
        auto reloading = std::make_shared<ReloadingLists>();
        reloading->reloadIn = where;
        reloading->headerHeights = {{0, 30}, {1, 30}};
        lists = reloading;
        auto table = makeTable();
        pump();
        EXPECT_TRUE(reloading->reloaded);
        std::vector<std::string> texts;
        for (const auto& cell : table->visibleCells()) texts.push_back(cell->textLabel()->text());
        // The rows went from {3, 2} to {1, 2} in the middle of the pass. Had the old pass gone on,
        // it would have left cells for 0.1 and 0.2, which no longer exist.
        EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "1.0", "1.1"}));
        EXPECT_EQ(table->contentSize().height, 2 * 30 + 3 * 50);
        table->removeFromSuperview();
    }
}

// A controller that answers for its own table. It gives no section count, so the table uses a
// single section.
struct Channels : UITableViewController {
    std::vector<std::string> names{"要闻", "本地"};
    int counts = 0;
    long numberOfRowsInSection(UITableView&, long) override
    {
        ++counts;
        return long(names.size());
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("channel");
        if (!cell) cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "channel");
        cell->textLabel()->setText(names[ip.row]);
        return cell;
    }
};

TEST_F(TableViewTest, TableControllerServesItsOwnTableAndClearsTheSelectionOnReturn)
{
    auto controller = UITableViewController::withStyle<Channels>(UITableViewStyleGrouped);
    window->setRootViewController(controller);
    pump();
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->style(), UITableViewStyleGrouped);
    ASSERT_EQ(table->visibleCells().size(), 2u);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "本地");

    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), false, UITableViewScrollPositionNone);
    // Plays the screen going away and coming back, both without animation. The selection set above
    // must be gone after this round trip.
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, TheDisclosureIndicatorDrawsItsChevronAtTheRight)
{
    // Guards the disclosure indicator: a row that asks for it shows a grey chevron 15 points from
    // its right edge, centred; a row without it, or with its own accessory view, shows none.
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
    cell->setFrame({0, 0, 320, 44});
    const auto white = RGBA8{255, 255, 255, 255};
    auto pixel = [&](int x, int y) {
        // The accessory type is assigned directly, so the layout is asked for here before each
        // snapshot. Scale 1 makes one pixel one point.
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        return nw::snapshotView(cell, 1)->pixelAt(x, y);
    };
    EXPECT_EQ(pixel(303, 22), white);
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    // The chevron's point (right middle, x 297 + 8) is grey; its open side and the row stay white.
    const auto tip = pixel(303, 22);
    // Darker than the row but not black-tested: below 230 is enough, and equal red and green stand
    // for grey.
    EXPECT_LT(tip[0], 230);
    EXPECT_EQ(tip[0], tip[1]);
    // The two arms, above and below the middle line at 22. The pixel between them at 298 stays
    // white, which tells a chevron from a filled shape.
    EXPECT_LT(pixel(299, 18)[0], 230);
    EXPECT_LT(pixel(299, 25)[0], 230);
    EXPECT_EQ(pixel(298, 22), white);
    EXPECT_EQ(pixel(280, 22), white);
    EXPECT_EQ(pixel(310, 22), white);

    // The view has no colour of its own, so white here means that the chevron is gone although the
    // type still asks for it.
    cell->setAccessoryView(UIView::make(CGRectMake(0, 0, 20, 20)));
    EXPECT_EQ(pixel(303, 22), white);
    cell->setAccessoryView(nullptr);
    cell->accessoryType = UITableViewCellAccessoryNone;
    EXPECT_EQ(pixel(303, 22), white);
}

// Guards a form's one switch shown by whichever cell shows its row: the cell it left must not
// take it away from the cell it moved to when that cell is given another accessory.
TEST(TableViewCellAccessory, AnAccessoryThatMovedToAnotherCellStaysThere)
{
    auto toggle = UIView::make(CGRectMake(0, 0, 51, 31));
    auto first = UITableViewCell::withStyle(UITableViewCellStyleDefault, "row");
    auto second = UITableViewCell::withStyle(UITableViewCellStyleDefault, "row");
    first->setAccessoryView(toggle);
    // The view moves to the second cell without the first being told, so the first may still
    // remember it.
    second->setAccessoryView(toggle);
    // Clearing the first cell may remove the view only if it is still inside that cell; an
    // unconditional removal would take the switch off the second.
    first->setAccessoryView(nullptr);
    EXPECT_EQ(toggle->superview(), second);
    // The cell that really holds the view does remove it.
    second->setAccessoryView(nullptr);
    EXPECT_EQ(toggle->superview(), nullptr);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
