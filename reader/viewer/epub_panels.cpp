/*
 * Builds the reader's progress bar, its settings panel and the list screens opened from it. Each
 * reaches the reader through a weak pointer and does nothing, or shows a default, once the reader
 * is gone. Control events change the reader, and refresh copies the reader's state back into the
 * controls. The list screens hand their answer to a callback when the back button is tapped. Views
 * are created first and get their frames in the layout calls, which wait for a real size.
 */
#include "reader/viewer/epub_panels.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"

namespace {

constexpr CGFloat kOptionRowHeight = 60;
constexpr CGFloat kOptionItemWidth = 60;
constexpr CGFloat kOptionItemHeight = 40;
constexpr CGFloat kListHeadHeight = 64;
const UIColor kRowColor = UIColor::colorWithRed(0.2, 0.2, 0.2, 1);

// The tag tells a shared handler which button was tapped; the caller still has to attach that
// handler.
std::shared_ptr<UIButton> panelButton(const std::string& title, long tag, CGFloat fontSize)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(fontSize);
    button->showsTouchWhenHighlighted = true;
    button->tag = tag;
    return button;
}

}  // namespace

// ---- progress panel

void EPUBPageProgressView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    pageLabel = UIView::make<UILabel>();
    pageLabel->setBackgroundColor(UIColor::blackColor());
    pageLabel->textColor = UIColor::whiteColor();
    pageLabel->textAlignment = NSTextAlignmentCenter;
    pageLabel->font = UIFont::systemFontOfSize(12);
    pageLabel->layer()->cornerRadius = 10;
    // Without clipping, the black background would not follow the rounded corners.
    pageLabel->setClipsToBounds(true);
    pageSlider = UIView::make<UISlider>();
    // The view must already be held by a shared pointer here, or shared_from_this fails. The
    // handlers get a weak pointer, since the view owns the slider they are attached to.
    std::weak_ptr<EPUBPageProgressView> weak = std::static_pointer_cast<EPUBPageProgressView>(shared_from_this());
    // Dragging only rewrites the label; the page turn waits for the release, inside or outside the
    // slider, so a long drag does not ask for a page at every step.
    pageSlider->addTarget(shared_from_this(),
                          "slidingStarted:", nw::weakCall(weak, &EPUBPageProgressView::slidingStarted),
                          UIControlEventValueChanged);
    pageSlider->addTarget(shared_from_this(), "slidingEnded:", nw::weakCall(weak, &EPUBPageProgressView::slidingEnded),
                          UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    addSubview(pageLabel);
    addSubview(pageSlider);
}

void EPUBPageProgressView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // At zero width the slider would get a width of -40.
    if (size.width < 1 || size.height < 1) return;
    // The label stands 40 points above the panel's top edge, outside its bounds, so it shows only
    // while the panel does not clip its subviews.
    pageLabel->setFrame(CGRectMake((size.width - 55) / 2, -40, 55, 30));
    pageSlider->setFrame(CGRectMake(20, 0, size.width - 40, size.height));
}

void EPUBPageProgressView::refresh()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    const auto count = reader->pageCountOfChapter(reader->currentPageRefIndex);
    // While the chapter is unmeasured, the slider and label keep what they showed before.
    if (count <= 0) return;
    // Page 4 of 10, counted from 0, sets the slider to 0.5 and the label to "50.0%".
    const float value = nw::reader::progressValue(reader->currentOffYIndexInPage, count);
    pageSlider->setValue(value);
    pageLabel->setText(nw::reader::progressText(value));
}

void EPUBPageProgressView::slidingStarted() { pageLabel->setText(nw::reader::progressText(pageSlider->value())); }

void EPUBPageProgressView::slidingEnded()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    // The slider's value becomes a page of the current chapter only: at 0.25 in a chapter of 10
    // pages, 2.5 is cut to page 2.
    const auto target = nw::reader::progressTarget(pageSlider->value(), reader->pageCountOfChapter(reader->currentPageRefIndex));
    // Released within the page already shown, the slider asks the reader for nothing.
    if (target == reader->currentOffYIndexInPage) return;
    reader->gotoPageWithPageRefIndex(reader->currentPageRefIndex, target);
}

// ---- option panel

void EPUBPageOptionView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The loop takes the members' addresses because the rows do not exist yet and are created
    // through them.
    for (auto* line : {&lineView1, &lineView2, &lineView3, &lineView4}) {
        *line = UIView::make<UIView>();
        (*line)->setBackgroundColor(kRowColor);
        addSubview(*line);
    }
    imgViewMoon = UIView::make<UIImageView>();
    imgViewSun = UIView::make<UIImageView>();
    lightSlider = UIView::make<UISlider>();
    std::weak_ptr<EPUBPageOptionView> weak = std::static_pointer_cast<EPUBPageOptionView>(shared_from_this());
    lightSlider->addTarget(shared_from_this(),
                           "slidingStarted:", nw::weakCall(weak, &EPUBPageOptionView::slidingStarted),
                           UIControlEventValueChanged);
    lineView1->addSubview(imgViewMoon);
    lineView1->addSubview(lightSlider);
    lineView1->addSubview(imgViewSun);
    btnTextSize1 = panelButton("A-", kSmaller, 18);
    lbTextSize = UIView::make<UILabel>();
    // Shown until refresh puts in the reader's own size.
    lbTextSize->setText("20");
    lbTextSize->textColor = UIColor::whiteColor();
    lbTextSize->textAlignment = NSTextAlignmentCenter;
    lbTextSize->font = UIFont::systemFontOfSize(14);
    btnTextSize2 = panelButton("A+", kBigger, 18);
    btnFont = panelButton("字体 >", kFont, 14);
    btnTheme1 = panelButton("白天", kDay, 14);
    btnTheme2 = panelButton("夜间", kNight, 14);
    btnTheme3 = panelButton("护眼", kEyes, 14);
    btnOptionMore = panelButton("更多设置", kMore, 14);
    lineView2->addSubview(btnTextSize1);
    lineView2->addSubview(lbTextSize);
    lineView2->addSubview(btnTextSize2);
    lineView2->addSubview(btnFont);
    lineView3->addSubview(btnTheme1);
    lineView3->addSubview(btnTheme2);
    lineView3->addSubview(btnTheme3);
    lineView4->addSubview(btnOptionMore);
    for (const auto& button : {btnTextSize1, btnTextSize2, btnFont, btnTheme1, btnTheme2, btnTheme3, btnOptionMore}) {
        // The tag is bound into the call now, so one handler serves all these buttons; changing a
        // tag later would not change what its tap sends.
        const long tag = button->tag;
        button->addTarget(shared_from_this(), "btnClick:", nw::weakCall(weak, &EPUBPageOptionView::btnClick, tag),
                          UIControlEventTouchUpInside);
    }
}

void EPUBPageOptionView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat w = bounds().size.width;
    if (w < 1 || bounds().size.height < 1) return;
    int row = 0;
    for (const auto& line : {lineView1, lineView2, lineView3, lineView4})
        line->setFrame(CGRectMake(0, kOptionRowHeight * row++ + 1, w, kOptionRowHeight - 2));
    const CGFloat h = kOptionRowHeight - 2;
    imgViewMoon->setFrame(CGRectMake(10, 10, 40, 40));
    imgViewSun->setFrame(CGRectMake(w - 50, 10, 40, 40));
    lightSlider->setFrame(CGRectMake(60, 10, w - 120, 40));
    // Four items share the row with five equal gaps, cut to whole points. At a width of 320 the
    // gap is 16 and the items start at 16, 92, 168 and 244. The 60, 120 and 180 below are
    // multiples of kOptionItemWidth and must change with it.
    const CGFloat d = static_cast<int>((w - 4 * kOptionItemWidth) / 5);
    // Centres the items in the row: (58 - 40) / 2 gives 9.
    const CGFloat e = static_cast<int>((h - kOptionItemHeight) / 2);
    btnTextSize1->setFrame(CGRectMake(d, e, kOptionItemWidth, kOptionItemHeight));
    lbTextSize->setFrame(CGRectMake(2 * d + 60, e, kOptionItemWidth, kOptionItemHeight));
    btnTextSize2->setFrame(CGRectMake(3 * d + 120, e, kOptionItemWidth, kOptionItemHeight));
    btnFont->setFrame(CGRectMake(4 * d + 180, e, kOptionItemWidth, kOptionItemHeight));
    // Three items and four gaps: at a width of 320 the gap is 35 and the buttons start at 35, 130
    // and 225.
    const CGFloat f = static_cast<int>((w - 3 * kOptionItemWidth) / 4);
    btnTheme1->setFrame(CGRectMake(f, e, kOptionItemWidth, kOptionItemHeight));
    btnTheme2->setFrame(CGRectMake(2 * f + 60, e, kOptionItemWidth, kOptionItemHeight));
    btnTheme3->setFrame(CGRectMake(3 * f + 120, e, kOptionItemWidth, kOptionItemHeight));
    btnOptionMore->setFrame(CGRectMake(w - 20 - kOptionItemWidth, e, kOptionItemWidth, kOptionItemHeight));
}

// The pictures come from the reader, so epubVC must be set before this is called; otherwise both
// image views stay empty.
void EPUBPageOptionView::initAfter()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    imgViewMoon->setImage(reader->bundleImage("epub_button_moon.png"));
    imgViewSun->setImage(reader->bundleImage("epub_button_sun.png"));
}

void EPUBPageOptionView::refresh()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    // The slider shows brightness while the reader keeps darkness: a mask of 0.3 puts the slider
    // at 0.7. slidingStarted turns it back the same way.
    lightSlider->setValue(static_cast<float>(1 - reader->maskValue));
    lbTextSize->setText(std::to_string(reader->currentTextSize));
}

void EPUBPageOptionView::slidingStarted()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    const double mask = 1 - lightSlider->value();
    NSLog("%f", mask);
    // The value is stored for the next refresh, and the black layer is recoloured at once, so the
    // light follows the finger during the drag.
    reader->maskValue = mask;
    reader->maskLightView->setBackgroundColor(UIColor::colorWithRed(0, 0, 0, mask));
}

void EPUBPageOptionView::btnClick(long tag)
{
    auto reader = epubVC.lock();
    if (!reader) return;
    switch (tag) {
    // The refresh after the change shows the size the reader settled on, which stays the same when
    // the reader allows no further step.
    case kSmaller: reader->decreaseTextSize(); refresh(); break;
    case kBigger: reader->increaseTextSize(); refresh(); break;
    case kFont: reader->showFontSelect(); break;
    // The three theme buttons send fixed indexes, so the reader's themes must keep the order day,
    // night, eye care.
    case kDay: reader->changeThemeAtIndex(0); break;
    case kNight: reader->changeThemeAtIndex(1); break;
    case kEyes: reader->changeThemeAtIndex(2); break;
    case kMore: reader->showMoreOption(); break;
    default: break;
    }
}

// ---- list screens

void EPUBListScreen::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    headView = UIView::make<UIView>();
    headView->setBackgroundColor(UIColor::blackColor());
    lbTitle = UIView::make<UILabel>();
    lbTitle->setText(screenTitle());
    lbTitle->textColor = UIColor::whiteColor();
    lbTitle->font = UIFont::boldSystemFontOfSize(16);
    lbTitle->textAlignment = NSTextAlignmentCenter;
    btnBack = panelButton("返回", 200, 14);
    // The button belongs to this screen's own view, so a strong pointer in its handler would keep
    // the screen alive through itself.
    std::weak_ptr<EPUBListScreen> weak = self<EPUBListScreen>();
    btnBack->addTarget(shared_from_this(), "btnClick:", [weak](const auto&) {
        auto self = weak.lock();
        // The answer is asked for at the tap, so it reflects the choice as it stands then. Without
        // a backBlock the tap does nothing.
        if (self && self->backBlock) self->backBlock(self->answer());
    }, UIControlEventTouchUpInside);
    headView->addSubview(lbTitle);
    headView->addSubview(btnBack);
    contentView = UIView::make<UIView>();
    tableView = UITableView::withStyle<UITableView>(CGRectZero, UITableViewStyleGrouped);
    tableView->setDataSource(self<EPUBListScreen>());
    tableView->setDelegate(self<EPUBListScreen>());
    contentView->addSubview(tableView);
    view()->addSubview(contentView);
    view()->addSubview(headView);
    // Comes last because a screen's refresh may rely on the title, table and other views made
    // above.
    refresh();
}

void EPUBListScreen::viewWillLayoutSubviews()
{
    const CGSize size = view()->bounds().size;
    if (size.width < 1 || size.height < 1) return;
    headView->setFrame(CGRectMake(0, 0, size.width, kListHeadHeight));
    // The title and button start at 20 and are 44 high, which fills the head's 64 points and
    // leaves its top 20 to the status bar. The 80 points kept free on both sides hold the title
    // centred and clear of the button.
    lbTitle->setFrame(CGRectMake(80, 20, size.width - 160, 44));
    btnBack->setFrame(CGRectMake(10, 20, 60, 44));
    contentView->setFrame(CGRectMake(0, kListHeadHeight, size.width, size.height - kListHeadHeight));
    tableView->setFrame(contentView->bounds());
}

// A reused cell still carries the text and accessory of its earlier row, so callers have to set
// them again.
std::shared_ptr<UITableViewCell> EPUBListScreen::listCell(UITableView& table)
{
    auto cell = table.dequeueOrMakeCell<UITableViewCell>("Cell");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->textLabel()->font = UIFont::boldSystemFontOfSize(14);
    return cell;
}

void EPUBFontViewController::refresh()
{
    // The reader's font replaces the screen's choice at every refresh, so a pick not yet handed
    // back is lost if refresh runs again.
    if (auto reader = epubVC.lock()) fontIndex = reader->fontSelectIndex;
    EPUBListScreen::refresh();
}

long EPUBFontViewController::numberOfRowsInSection(UITableView&, long)
{
    auto reader = epubVC.lock();
    // Without a reader the list is empty.
    return reader ? static_cast<long>(reader->arrFont.size()) : 0;
}

std::shared_ptr<UITableViewCell> EPUBFontViewController::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    auto cell = listCell(table);
    auto reader = epubVC.lock();
    // The row is checked against the list again, since the reader may be gone or its fonts fewer
    // than when the rows were counted.
    if (reader && path.row < static_cast<long>(reader->arrFont.size()))
        cell->textLabel()->setText(reader->arrFont[static_cast<std::size_t>(path.row)].value("name", ""));
    // The other rows are set to no mark explicitly, or a reused cell would show a second one.
    cell->accessoryType = path.row == fontIndex ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone;
    return cell;
}

void EPUBFontViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    // Only the screen's own choice changes here; the reader is not told. The reload moves the
    // check mark from the old row to the new one.
    fontIndex = path.row;
    table.reloadData();
}

std::shared_ptr<UITableViewCell> EPUBPageOptionMoreViewController::cellForRowAtIndexPath(UITableView& table, const NSIndexPath&)
{
    auto cell = listCell(table);
    auto reader = epubVC.lock();
    // Style 0 reads "仿真" and any other "简约"; without a reader the row also reads "仿真".
    const bool scroll = reader && reader->pageViewTransitionStyle() != 0;
    cell->textLabel()->setText(std::string("翻页方式 - ") + (scroll ? "简约" : "仿真"));
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    return cell;
}

void EPUBPageOptionMoreViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    auto sheet = UIAlertController::alertControllerWithTitle("选择", "翻页方式", UIAlertControllerStyleActionSheet);
    std::weak_ptr<EPUBPageOptionMoreViewController> weak = self<EPUBPageOptionMoreViewController>();
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyleCancel, nullptr));
    // The 0 and 1 bound to the two choices must agree with the way cellForRowAtIndexPath names the
    // styles.
    sheet->addAction(UIAlertAction::actionWithTitle(
        "仿真", UIAlertActionStyleDefault, nw::weakCall(weak, &EPUBPageOptionMoreViewController::chooseStyle, 0)));
    sheet->addAction(UIAlertAction::actionWithTitle(
        "简约", UIAlertActionStyleDefault, nw::weakCall(weak, &EPUBPageOptionMoreViewController::chooseStyle, 1)));
    presentViewController(sheet, true);
}

void EPUBPageOptionMoreViewController::chooseStyle(std::int64_t style)
{
    auto reader = epubVC.lock();
    // Picking the style already in use changes nothing and leaves `changed` as it was.
    if (!reader || reader->pageViewTransitionStyle() == style) return;
    reader->setPageViewTransitionStyle(style);
    // Stays 1 even if the user then goes back to the first style, so it tells that a switch took
    // place, not that the style differs in the end.
    changed = 1;
    // The row's text names the current style, so it has to be built again.
    tableView->reloadData();
}
