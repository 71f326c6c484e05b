/*
 * Fills a table with question records from one request and hands a tapped record's two texts to an
 * answer page. The list screen sets up its table first and sends the request last, so the table
 * starts with no rows and is reloaded once the reply has been turned into models in dataArry. That
 * vector is the state shared by the row count, the cells and the tap handler. The answer page
 * makes no request of its own and lays itself out from the strings it was given.
 */
#include "gold/family/family_questions.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/model_of_record.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view_cell.hpp"

const nw::ModelSchema& ProblemModel::modelSchema()
{
    // Built once, on the first call, and chained to the QJModel schema; each entry ties a record
    // key to the member that receives its value.
    static const nw::ModelSchema schema("ProblemModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("guidetitle", &ProblemModel::guidetitle),
                                            nw::property("guideid", &ProblemModel::guideid),
                                            nw::property("guidecontent", &ProblemModel::guidecontent),
                                        });
    return schema;
}

std::shared_ptr<ProblemModel> ProblemModel::setProblemValueWithDictionary(const Json& dictionary)
{
    return nw::modelOfRecord<ProblemModel>(dictionary);
}

// ---- ProblemViewController

void ProblemViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    // The height follows the width at a ratio of 1.53 to 1, so a 320 point wide screen gets a
    // banner about 209 points high.
    headerView = UIView::make<UIView>(CGRectMake(0, 0, W, W / 1.53));
    auto picture = UIView::make<UIImageView>(headerView->bounds());
    picture->setImage(UIImage::imageNamed("family_banner"));
    picture->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill can scale the picture past its frame, so without clipping it could be drawn over
    // the rows below.
    picture->setClipsToBounds(true);
    headerView->addSubview(picture);
    tableView = UITableView::withStyle(CGRectMake(0, 64, W, familyScreenHeight() - 64), UITableViewStylePlain);
    tableView->setTableHeaderView(headerView);
    // An empty footer keeps a plain table from drawing separator lines for blank rows below the
    // last question.
    tableView->setTableFooterView(UIView::make<UIView>(CGRectZero));
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);
    send<ProblemViewController>("get.blockguide.list", Json::object(),
                                [](ProblemViewController& me, const Json& reply, bool ok) {
                                    if (!ok) {
                                        TQTool::showAlert("获取家庭账户失败");
                                        return;
                                    }
                                    // Records are appended in reply order, and the row index is
                                    // later used directly as the index into dataArry.
                                    for (const Json& record : reply["data"])
                                        me.dataArry.push_back(ProblemModel::setProblemValueWithDictionary(record));
                                    // The table asks for its row count again only on a reload, so
                                    // this has to follow the loop.
                                    me.tableView->reloadData();
                                });
}

long ProblemViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArry.size()); }

std::shared_ptr<UITableViewCell> ProblemViewController::cellForRowAtIndexPath(UITableView& table,
                                                                              const NSIndexPath& indexPath)
{
    // Cells are reused while scrolling, so everything that depends on the row, such as the title
    // and separator inset, is set on each pass.
    auto cell = table.dequeueOrMakeCell<UITableViewCell>("cell", UITableViewCellStyleSubtitle);
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->textLabel()->font = UIFont::systemFontOfSize(14);
    cell->textLabel()->textColor = UIColor::colorWithRed(89 / 255.0, 87 / 255.0, 87 / 255.0, 1);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(row < dataArry.size() ? dataArry[row]->guidetitle : "");
    // The fourth row (index 3) gets a separator across the full width; the others are inset by 10
    // on the left and 20 on the right.
    cell->separatorInset = indexPath.row == 3 ? UIEdgeInsetsZero : UIEdgeInsetsMake(0, 10, 0, 20);
    return cell;
}

std::shared_ptr<UIView> ProblemViewController::viewForHeaderInSection(UITableView&, long)
{
    auto line = UIView::make<UIView>(CGRectMake(0, 0, familyScreenWidth(), 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    return line;
}

void ProblemViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row turns into a huge value in the unsigned cast, so this one comparison rejects
    // both ends of the range.
    if (row >= dataArry.size()) return;
    push(nw::gold::makeFamilyScreen("ProblemHelpViewController", {{"titleStr", dataArry[row]->guidetitle},
                                                                  {"contentStr", dataArry[row]->guidecontent}}));
}

// ---- ProblemHelpViewController

void ProblemHelpViewController::viewDidLoad()
{
    // titleStr and contentStr must be set before this runs, because they are read here once and
    // later changes would not reach the labels.
    FamilyScreen::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = familyScreenWidth();
    titleLabel = addLabel(CGRectMake(15, 80, W - 30, 44), titleStr, 17, "#333333");
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, 130, W, familyScreenHeight() - 130));
    detailView = scroll;
    view()->addSubview(scroll);
    const auto font = UIFont::systemFontOfSize(14);
    // Measured with the same font and width as the label below; if either differed, the text could
    // be cut off or leave a gap.
    const CGFloat height = nw::measureText(contentStr, font, W - 30).height;
    answerLabel = UIView::make<UILabel>(CGRectMake(15, 8, W - 30, height));
    answerLabel->font = font;
    // Zero lifts the line limit, letting the answer wrap over the whole measured height.
    answerLabel->numberOfLines = 0;
    answerLabel->textColor = UIColor::colorWithHexString("#595757");
    answerLabel->setText(contentStr);
    scroll->addSubview(answerLabel);
    // The extra 16 is the 8 points above the label and 8 below it: a 200 point answer spans 8 to
    // 208 in a content height of 216.
    scroll->setContentSize(CGSizeMake(W, height + 16));
}
