/*
 * Builds the government hall's rows, headers, column bar and empty view directly from small JSON
 * records and compares their frames, texts and reported taps with hand-computed numbers. Most
 * tests follow one path: a record goes into a view or model, the layout is read back, and where a
 * static height function exists it must agree with the row that was laid out. The fixture switches
 * text to a fixed metric, so a line count converts to an exact height; one test goes back to the
 * real metric to measure layout cost. Small listener classes record what the views report, and
 * views that are tapped are first placed in the fixture's window. The screen profile is shared
 * state, so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "government/hall/cells/hall_rows.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/cells/official_rows.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "government/hall/rq_governor_detail_vc.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Lines of a 17-point text in the fixed metric: as measured, rounded up, + 0.5.
CGFloat linesHeight(int lines, CGFloat size = 17) { return std::ceil(lines * kFixedLineHeightFactor * size) + 0.5; }

// Builds filler text whose wrapping can be worked out by hand: a character is as wide as the font
// size, so 17 of them at 17 points take 289 points. The count is in characters, not bytes; zero
// gives an empty string.
std::string chars(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "政";
    return text;
}

// Keeps the tags in tap order, repeats included, so a test can tell a tap that was reported twice
// from one that was dropped.
class ColumnListener : public RQAffairColumnViewDelegate {
public:
    void clickSubButton(RQAffairColumnView&, const std::shared_ptr<UIButton>& button) override
    {
        tags.push_back(button->tag);
    }
    std::vector<long> tags;
};

// Records tool button reports by tag; a tap that the header swallows leaves no entry.
class HeaderListener : public RQGoverOfficalHeaderDelegate {
public:
    void clickBtn(RQGoverOfficalHeader&, const std::shared_ptr<UIButton>& button) override
    {
        tags.push_back(button->tag);
    }
    std::vector<long> tags;
};

// Keeps only the flag of each report, so the number of entries is also the number of taps that
// reached the delegate.
class SubscribeListener : public TQSubscribeDelegate {
public:
    void subscribeCell(const std::shared_ptr<UITableViewCell>&, bool isTake) override { takes.push_back(isTake); }
    std::vector<bool> takes;
};

// Heights expected here come from linesHeight, which holds only under the fixed metric, so the
// metric is set for each test after the base set-up.
class HallRowsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }
    void TearDown() override
    {
        // The empty view's test walks through several profiles; without this the last one would
        // stay set for whatever test runs next, and widths computed from 320 points would be off.
        UIScreen::setProfile(ScreenProfile::phone4());
        UiTest::TearDown();
    }
};

TEST_F(HallRowsTest, TheColumnBarSlotsItsTitlesAndReportsEveryTap)
{
    // Guards the bar the pager's underline is placed by: equal slots, the underline under the
    // first title, every tap reported (the selected one too), and nothing without a listener.
    struct Case {
        // A button is 80 wide and centred in an equal share of the 320 points. Three titles: a
        // slot is 106.67, so the first button starts at (106.67 - 80) / 2 = 13.33 and the next at
        // 120. Two titles: a slot is 160, giving 40 and 200.
        std::vector<std::string> titles;
        std::vector<CGFloat> xs;
    } cases[] = {{{"人事大厅", "政务资讯", "机构列表"}, {40.0 / 3, 120, 680.0 / 3}}, {{"新闻", "提问"}, {40, 200}}};
    for (const auto& c : cases) {
        auto bar = RQAffairColumnView::make(CGRectMake(0, 65, 320, 40), c.titles);
        window->addSubview(bar);
        ASSERT_EQ(bar->titleCount, static_cast<long>(c.titles.size()));
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            // Buttons are tagged from 300 in title order, and the same tags are what the delegate
            // reads to know which title was tapped.
            auto button = bar->viewWithTag(300 + static_cast<long>(i));
            ASSERT_TRUE(button);
            EXPECT_NEAR(button->frame().origin.x, c.xs[i], 0.01);
            EXPECT_EQ(button->frame().size.width, 80);
        }
        EXPECT_NEAR(bar->lineLabel->frame().origin.x, c.xs[0], 0.01);
        EXPECT_EQ(bar->lineLabel->frame().origin.y, 37);
        EXPECT_EQ(bar->spacing, bar->margn);
        EXPECT_EQ(bar->selectedBtn->tag, 300);
        EXPECT_TRUE(tapView(bar->viewWithTag(300)));  // no listener: nothing
        // Held in a local for the rest of the case, so the listener is alive during the taps
        // however the bar keeps its delegate.
        auto listener = std::make_shared<ColumnListener>();
        bar->delegate = listener;
        tapView(bar->viewWithTag(300));
        tapView(bar->viewWithTag(301));
        EXPECT_EQ(listener->tags, (std::vector<long>{300, 301}));
        EXPECT_EQ(bar->selectedBtn->tag, 300);  // the owner moves the selection
        // The next case puts its bar at the same frame, so this one leaves the window first and
        // cannot overlap it.
        bar->removeFromSuperview();
    }
}

TEST_F(HallRowsTest, TheEmptyViewsPictureStartsLowerOnTallScreens)
{
    struct Case {
        ScreenProfile profile;
        // The top stays at 125 on the two smaller profiles and scales with the width only on the
        // largest: 125 * 414 / 375 = 138.
        CGFloat top;
    } cases[] = {
        {ScreenProfile::phone4(), 125}, {ScreenProfile::phone47(), 125}, {ScreenProfile::phone55(), 125 * 414.0 / 375}};
    for (const auto& c : cases) {
        // The profile has to be set before the width is read and the view is made, since both the
        // frame and the expected centre follow from it.
        UIScreen::setProfile(c.profile);
        const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
        auto empty = RQAffairNullView::make(CGRectMake(0, 0, width, 400), "kw_wudingyue", "您还没有订阅任何机构~");
        EXPECT_NEAR(empty->imgView->frame().origin.y, c.top, 0.01);
        EXPECT_NEAR(empty->imgView->center().x, width / 2, 0.01);
        EXPECT_EQ(empty->labTitle->frame().origin.y, CGRectGetMaxY(empty->imgView->frame()) + 40);
    }
}

TEST_F(HallRowsTest, OfficialRecordsAndNewsRows)
{
    // Guards the header heights the officials page gives each section and the title rows.
    auto withDetails = RQGoverOfficalModel::fromDictionary({{"governorname", "王建国"}, {"details", ""}, {"extra", 1}});
    // The height depends on the "details" key being present, not on its text: the record above has
    // it empty and still gets 140, while this one lacks it and gets 0. The extra braces make
    // "infolist" an array holding one object.
    auto without = RQGoverOfficalModel::fromDictionary({{"governorname", "李志明"}, {"infolist", {{{"title", "一"}}}}});
    EXPECT_EQ(withDetails->heightList, 140);
    EXPECT_EQ(without->heightList, 0);
    EXPECT_EQ(without->infolist.size(), 1u);

    auto row = UITableViewCell::withStyle<RQGoverOfficalCell>(UITableViewCellStyleDefault, "cellID");
    for (int lines : {1, 3}) {
        // One line is 15 characters and three lines are 49, that is 17 + 17 + 15. Stopping two
        // short of a full line keeps the count away from the wrapping edge.
        const Json entry = {{"title", chars(lines * 17 - 2)}, {"infoid", 101}};  // W - 20 = 300: 17 a line
        row->showCellWithDictionary(entry);
        EXPECT_EQ(row->desLab->frame().size.height, linesHeight(lines));
        EXPECT_EQ(row->lineView->frame().origin.y, CGRectGetMaxY(row->desLab->frame()) + 14);
        // The table asks for the height without a laid-out row, so the static result must match
        // the label height measured above plus 25.
        EXPECT_EQ(RQGoverOfficalCell::heightFor(entry), linesHeight(lines) + 25);
    }
}

TEST_F(HallRowsTest, TheOfficialHeaderInItsTwoModes)
{
    // Guards the list header's cut above the link and the page header's tool buttons and height.
    const CGFloat detailsLine = std::ceil(kFixedLineHeightFactor * 14) + 0.5;
    struct Case {
        const char* name;
        // Type 0 is the header inside the officials list, with a fixed height and a "more" link;
        // type 1 is the header of an official's own page, which grows with its text and shows the
        // two tool buttons instead.
        long type;
        int detailLines;
    } cases[] = {{"list, long", 0, 8}, {"list, short", 0, 1}, {"page, short", 1, 1}, {"page, long", 1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model =
            RQGoverOfficalModel::fromDictionary({{"governorname", "王"}, {"details", chars(c.detailLines * 10)}});
        auto header = UIView::make<RQGoverOfficalHeader>(CGRectMake(0, 0, 320, 150));
        // Page mode is given in two places, this flag and the type passed to setModel; the flag is
        // set first so that it is in place when the model is laid out.
        if (c.type != 0) header->goverDetails = 1;
        header->setModel(model, c.type, 0);
        const CGFloat nameWidth = 17 + 20;  // one character of 17 points, + room for the dot
        EXPECT_EQ(header->nameBtn->frame().size.width, nameWidth);
        EXPECT_EQ(header->nameBtn->frame().origin.x, 140);
        const CGFloat textBottom = CGRectGetMaxY(header->desLab->frame());
        if (c.type == 0) {
            EXPECT_FALSE(header->moreNews->hidden());
            EXPECT_TRUE(header->relatNews->hidden());
            EXPECT_EQ(CGRectGetMaxY(header->moreNews->frame()), 130);
            // A long text is cut so that its bottom meets the top of the link; a short one keeps
            // its natural single-line height and is not stretched down to it.
            if (c.detailLines > 1)
                EXPECT_EQ(textBottom, header->moreNews->frame().origin.y);
            else
                EXPECT_EQ(header->desLab->frame().size.height, detailsLine);
            EXPECT_EQ(header->frame().size.height, 150);
        } else {
            EXPECT_TRUE(header->moreNews->hidden());
            // The buttons sit at 144 unless the text reaches below 130, and then 10 under it: a
            // text ending at 100 leaves them at 144, one ending at 150 moves them to 160.
            const CGFloat toolY = textBottom > 130 ? textBottom + 10 : 144;
            EXPECT_EQ(header->relatNews->frame().origin.y, toolY);
            EXPECT_EQ(header->resumeBtn->frame().origin.y, toolY);
            EXPECT_EQ(header->frame().size.height, CGRectGetMaxY(header->relatNews->frame()) + 15);
            // The last argument of setModel picks the tool button selected at the start: 0 here
            // gives the résumé, and 1 in the tool button test gives the related news.
            EXPECT_EQ(header->selectedBtn, header->resumeBtn);
        }
    }
}

TEST_F(HallRowsTest, AHugeOfficialCostsWhatTheListHeaderShows)
{
    // Guards the officials against a long name or text: 40,000 characters froze the list (the
    // name measured on one line a billion points wide, the text measured whole to be cut to the
    // room above the link). Now the header costs about a screenful of layout and cuts the text as
    // it cuts a text of 2,000 characters.
    setTextMetric(TextMetric::real);
    const std::string huge = chars(100000), shorter = chars(2000);
    // The counter is read before the header is made and subtracted afterwards, so layout done
    // earlier does not count against the limit.
    const std::size_t before = realEngineUnitsLaidOut();
    auto header = UIView::make<RQGoverOfficalHeader>(CGRectMake(0, 0, 320, 150));
    header->setModel(RQGoverOfficalModel::fromDictionary({{"governorname", huge}, {"details", huge}}), 0, 0);
    // The limit is below a third of either text's 100,000 characters, so laying out just one of
    // them whole would already exceed it.
    EXPECT_LT(realEngineUnitsLaidOut() - before, 30000u);
    auto cut = UIView::make<RQGoverOfficalHeader>(CGRectMake(0, 0, 320, 150));
    cut->setModel(RQGoverOfficalModel::fromDictionary({{"governorname", shorter}, {"details", shorter}}), 0, 0);
    // Both texts overflow the room above the link, so the frames must be equal; a difference would
    // mean that shortening the input for speed had changed what is shown.
    EXPECT_EQ(header->desLab->frame(), cut->desLab->frame());
    EXPECT_EQ(header->nameBtn->frame(), cut->nameBtn->frame());
    EXPECT_LE(CGRectGetMaxX(header->nameBtn->frame()), 320);
}

// Unlike the column bar, which reports repeated taps and leaves the selection to its owner, this
// header ignores a tap on the selected button and moves the selection itself.
TEST_F(HallRowsTest, ToolButtonsKeepOneSelectedAndReportOnlyAChange)
{
    auto header = UIView::make<RQGoverOfficalHeader>(CGRectMake(0, 0, 320, 200));
    auto listener = std::make_shared<HeaderListener>();
    header->delegate = listener;
    header->goverDetails = 1;
    header->setModel(RQGoverOfficalModel::fromDictionary({{"governorname", "王建国"}, {"details", "简历"}}), 1, 1);
    window->addSubview(header);
    EXPECT_TRUE(header->relatNews->selected());
    tapView(header->relatNews);  // already selected: nothing
    tapView(header->resumeBtn);
    // Only the second tap is recorded; 3330 is the résumé button's tag.
    EXPECT_EQ(listener->tags, std::vector<long>{3330});
    EXPECT_TRUE(header->resumeBtn->selected());
    EXPECT_FALSE(header->relatNews->selected());
    EXPECT_EQ(header->selectedBtn, header->resumeBtn);
}

TEST_F(HallRowsTest, RecommendedNewsRowsWithAndWithoutAPicture)
{
    // Guards the reused row: a record without a picture must not keep the last one's narrow,
    // two-line title.
    auto row = UITableViewCell::withStyle<AffairHallTopCell>(UITableViewCellStyleDefault, "affairHallTopCell");
    // An empty "indeximg" means no picture: full width and no line limit. A record without the key
    // is laid out as if it had one, at 190 and two lines. The empty case stands between the other
    // two, so the single row has to change layout in both directions.
    struct Case {
        Json picture;
        CGFloat titleWidth;
        int lines;
    } cases[] = {{"{{base}}/pictures/art-service-hall.jpg", 190, 2}, {"", 300, 0}, {nullptr, 190, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.dump());
        Json record = {{"title", chars(20)}, {"institutionname", "市公安局"}};
        // A null picture stands for a missing key, so nothing is written to the record; storing
        // the null would test a different input.
        if (!c.picture.is_null()) record["indeximg"] = c.picture;
        row->refershCell(record);
        EXPECT_EQ(row->titleLab->frame().size.width, c.titleWidth);
        EXPECT_EQ(row->titleLab->numberOfLines, c.lines);
        EXPECT_EQ(row->addressLab->text(), "市公安局");
        if (c.lines == 2) {
            EXPECT_FALSE(row->photoView->hidden());
            EXPECT_EQ(row->photoView->frame().origin.x, 210);
            EXPECT_EQ(CGRectGetMaxY(row->imgView->frame()), CGRectGetMaxY(row->photoView->frame()));
        } else {
            EXPECT_TRUE(row->photoView->hidden());
            EXPECT_EQ(row->imgView->frame().origin.y, CGRectGetMaxY(row->titleLab->frame()) + 8);
        }
        // The separator goes under whichever ends lower, the picture or the institution's name. If
        // that is 90, the separator is at 100 and the row is 101 high.
        const CGFloat lower = std::max(CGRectGetMaxY(row->photoView->frame()), CGRectGetMaxY(row->addressLab->frame()));
        EXPECT_EQ(row->lineView->frame().origin.y, lower + 10);
        EXPECT_EQ(row->cellHeigh, lower + 11);
        EXPECT_EQ(AffairHallTopCell::heightFor(record), row->cellHeigh);
    }
}

TEST_F(HallRowsTest, TheHotInstitutionsGrid)
{
    // Guards the grid's lines and the index a tap reports.
    const CGFloat side = 40, gap = (320 - 4 * side) / 5, linePitch = side + 40;
    for (int count : {1, 4, 5, 8}) {
        SCOPED_TRACE(count);
        Json records = Json::array();
        for (int i = 0; i < count; ++i) records.push_back({{"name", "机构" + std::to_string(i)}, {"icon", ""}});
        auto row =
            UITableViewCell::withStyle<AffairHallMiddleCell>(UITableViewCellStyleDefault, "affairHallMiddleCell");
        row->refershCell(records);
        // Rounds up to whole lines of four: 1 and 4 records give one line and a grid of 100, 5 and
        // 8 give two lines and 180.
        const int lines = (count + 3) / 4;
        EXPECT_EQ(row->bottomView->frame().size.height, lines * linePitch + 20);
        EXPECT_EQ(row->cellHeigh, CGRectGetMaxY(row->bottomView->frame()) + 1);
        EXPECT_EQ(AffairHallMiddleCell::heightFor(records), row->cellHeigh);
        if (count >= 5) {
            // Item tags start at 520, so 524 is the fifth record, which must wrap back to the
            // first column at x = 32.
            EXPECT_EQ(row->bottomView->viewWithTag(524)->frame().origin.x, gap);
        }
    }
    Json records = Json::array();
    for (int i = 0; i < 4; ++i) records.push_back({{"name", "机构" + std::to_string(i)}});
    auto row = UITableViewCell::withStyle<AffairHallMiddleCell>(UITableViewCellStyleDefault, "affairHallMiddleCell");
    // The row needs a frame that covers the grid, and a layout pass before the taps, for its items
    // to be where a touch can reach them.
    row->setFrame(CGRectMake(0, 0, 320, 200));
    row->refershCell(records);
    window->addSubview(row);
    row->layoutIfNeeded();
    std::vector<long> tapped;
    row->block = [&](long index) { tapped.push_back(index); };
    tapView(row->bottomView->viewWithTag(522));
    tapView(row->bottomView->viewWithTag(1316));
    pump();
    // The views tagged 522 and 1316 belong to the same item, so a tap on either must report the
    // record's index, 2, and not the tag.
    EXPECT_EQ(tapped, (std::vector<long>{2, 2}));
    // With no records the grid is taken out of the row, and the static height must still agree
    // with the row's own.
    row->refershCell(Json::array());
    EXPECT_FALSE(row->bottomView->superview());
    EXPECT_EQ(AffairHallMiddleCell::heightFor(Json::array()), row->cellHeigh);
}

TEST_F(HallRowsTest, AnsweredQuestionRows)
{
    auto row = UITableViewCell::withStyle<AffairHallBottCell>(UITableViewCellStyleDefault, "affairHallBottCell");
    struct Case {
        // The state arrives as a number or as text, hence the "2". States 1 to 3 have their own
        // colours, 0 is clear and 5 falls to white. An empty class name also drops the bullet, so
        // the field is followed directly by the spaces and the date.
        Json state;
        const char* classname;
        const char* detail;
        UIColor tag;
    } cases[] = {
        {0, "咨询", "交通出行•咨询    2026-12-15", UIColor::clearColor()},
        {1, "", "交通出行    2026-12-15", UIColor::colorWithHexString("#009FE8")},
        {"2", "投诉", "交通出行•投诉    2026-12-15", UIColor::colorWithHexString("#ee0c00")},
        {3, "建议", "交通出行•建议    2026-12-15", UIColor::colorWithHexString("#8DC21F")},
        {5, "求助", "交通出行•求助    2026-12-15", UIColor::whiteColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.dump());
        const Json record = {{"title", "公交12路末班车能否延后？"},
                             {"filedname", "交通出行"},
                             {"classname", c.classname},
                             {"releasetime", "2026-12-15"},
                             {"stateinfo", "已解决"},
                             {"state", c.state}};
        row->refershCell(record);
        EXPECT_EQ(row->addressLab->text(), c.detail);
        EXPECT_EQ(row->stateLab->backgroundColor(), std::optional<UIColor>(c.tag));
        EXPECT_EQ(row->stateLab->frame().origin.y, row->addressLab->frame().origin.y + 1);
        EXPECT_EQ(row->cellHeigh, CGRectGetMaxY(row->addressLab->frame()) + 11);
        EXPECT_EQ(AffairHallBottCell::heightFor(record), row->cellHeigh);
    }
}

TEST_F(HallRowsTest, OfficialPageRows)
{
    // 11 characters of 17 points a line at W - 130.
    struct NewsCase {
        // At 320 - 130 = 190 points a line holds 11 characters. Three lines still get the fixed
        // height of 100, while five get their text height plus 20.
        int lines;
        double height;
    } news[] = {{3, 100}, {5, linesHeight(5) + 20}};
    for (const auto& c : news) {
        // The height is worked out when the record is parsed, so it can be checked without a cell.
        auto model = RQGovernorNewsM::fromDictionary({{"title", chars(c.lines * 11)}});
        EXPECT_EQ(model.cellHeight, c.height) << c.lines;
    }
    auto newsRow = UITableViewCell::withStyle<RQGoverorNewsCell>(UITableViewCellStyleDefault, "cellID");
    struct DateCase {
        // A time after the date is dropped and a bare date stays as it is. An empty visit count is
        // shown as "0".
        const char* createtime;
        const char* visitcount;
        const char* date;
        const char* visits;
    } dates[] = {{"2026-12-15 09:30:00", "1200", "2026-12-15", "1200"}, {"2026-12-11", "", "2026-12-11", "0"}};
    for (const auto& c : dates) {
        newsRow->setModel(RQGovernorNewsM::fromDictionary(
            {{"title", "题"}, {"createtime", c.createtime}, {"visitcount", c.visitcount}}));
        EXPECT_EQ(newsRow->dateLab->text(), c.date);
        EXPECT_EQ(newsRow->visitLab->text(), c.visits);
        // The count is anchored at its right edge, so a longer number grows to the left and the
        // eye icon has to move with it, staying 30 points before the label.
        EXPECT_EQ(CGRectGetMaxX(newsRow->visitLab->frame()), 310);
        EXPECT_EQ(newsRow->eye->frame().origin.x, newsRow->visitLab->frame().origin.x - 30);
    }
    // W - 90 = 230: 13 characters of 17 points a line.
    auto resume = RQResumeModel::fromDictionary(
        {{"year", "2018"}, {"month", "1"}, {"positions", chars(13) + "\n" + chars(3) + "\n" + chars(3)}});
    EXPECT_EQ(resume.cellHeight, linesHeight(3) + 25);
    auto resumeRow = UITableViewCell::withStyle<RQGovernorResumeCell>(UITableViewCellStyleDefault, "resumeCell");
    resumeRow->setModel(resume);
    EXPECT_EQ(resumeRow->yearLab->text(), "2018年");
    EXPECT_EQ(resumeRow->monthLab->text(), "1月");
    // The line starts at the top of the cell and takes its whole height, so that the lines of
    // neighbouring rows join into one.
    EXPECT_EQ(resumeRow->timeLine->frame(), CGRectMake(75, 0, 1, resume.cellHeight));
    EXPECT_EQ(resumeRow->positionsLab->frame().origin.x, 91);
}

TEST_F(HallRowsTest, InstitutionRowsButtonsAndWhatTheyReport)
{
    // Guards the subscribe state read from "isorder" in either type, the ask mode, and isTake.
    struct Case {
        // Only 1, as a number or as text, counts as subscribed; "0", "2", an empty text and a
        // missing key all offer to subscribe. isTake carries the state before the tap, so true
        // comes with the unsubscribe title. In ask mode the title ignores the order state.
        Json isorder;
        bool ask;
        const char* title;
        bool reported;
        bool isTake;
    } cases[] = {{1, false, "-退订", true, true},    {"1", false, "-退订", true, true},
                 {"0", false, "+订阅", true, false}, {"2", false, "+订阅", true, false},
                 {"", false, "+订阅", true, false},  {nullptr, false, "+订阅", true, false},
                 {1, true, "提问", false, false}};
    for (bool wide : {false, true}) {
        std::shared_ptr<RightCell> row =
            wide ? UITableViewCell::withStyle<DingyueCell>(UITableViewCellStyleDefault, "dingyueCell")
                 : UITableViewCell::withStyle<RightCell>(UITableViewCellStyleDefault, "rightCell");
        row->setFrame(CGRectMake(0, 0, 320, 70));
        window->addSubview(row);
        // The two kinds differ in content width, not in frame: both rows are set to 320, yet the
        // narrow one puts its button's right edge at 225 and the wide one at 305.
        EXPECT_EQ(CGRectGetMaxX(row->buton->frame()), (wide ? 320 : 240) - 15);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.isorder.dump());
            // A new listener and a counter from zero for each case, because the row is reused and
            // earlier reports would add to the counts.
            auto listener = std::make_shared<SubscribeListener>();
            int asked = 0;
            row->delegate = listener;
            // Set in every case, so a count of zero shows that a subscribe tap goes to the
            // delegate alone; in ask mode the tap goes to this block alone.
            row->block = [&](const std::shared_ptr<RightCell>&) { ++asked; };
            Json record = {{"id", "11"}, {"name", "市公安局"}, {"ordernum", 30000}};
            if (!c.isorder.is_null()) record["isorder"] = c.isorder;
            row->refershCell(record, c.ask);
            EXPECT_EQ(row->buton->currentTitle(), c.title);
            EXPECT_EQ(row->addressLab->text(), "订阅量： 30000");
            tapView(row->buton);
            EXPECT_EQ(listener->takes.size(), c.reported ? 1u : 0u);
            if (c.reported) {
                EXPECT_EQ(listener->takes[0], c.isTake);
            }
            EXPECT_EQ(asked, c.ask ? 1 : 0);
        }
        row->removeFromSuperview();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
