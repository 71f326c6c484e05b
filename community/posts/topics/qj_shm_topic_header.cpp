/*
 * Builds the head of a topic page, whose height follows from its texts. initWithFrame creates the
 * views without placing them; setModel fills them and ends with layoutHeader, which measures the
 * texts, stacks the views from the top down and then sets the header's own frame. The height is
 * therefore right only after setModel or layoutHeader has run.
 */
#include "community/posts/topics/qj_shm_topic_header.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_tool.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
std::shared_ptr<UILabel> headerLabel(const UIFont& font, const UIColor& color)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = color;
    return label;
}
// The two screen modes 640 wide; layoutHeader sets the lines closer together on them.
bool isSmallScreen() { return nw::isScreenMode(640, 960) || nw::isScreenMode(640, 1136); }
}  // namespace

void QJShmTopicHeader::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    bgView = UIView::make<UIImageView>();
    bgView->setImage(UIImage::imageNamed("woxiu_huati_bg_show"));
    addSubview(bgView);
    imgView = UIView::make<UIImageView>();
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    imgView->setClipsToBounds(true);
    addSubview(imgView);
    lblTitle = headerLabel(nw::posts::showFont(20, 18), UIColor::whiteColor());
    lblCreater = headerLabel(nw::posts::showFont(16, 14), UIColor::whiteColor());
    lblTime = headerLabel(nw::posts::showFont(16, 14), UIColor::whiteColor());
    lblCount = headerLabel(nw::posts::showFont(16, 14), UIColor::whiteColor());
    lblContent = headerLabel(nw::posts::showFont(17, 15), UIColor::grayColor());
    // Zero means no line limit, so the whole description shows at the height layoutHeader
    // measures.
    lblContent->numberOfLines = 0;
    for (const auto& label : {lblTitle, lblCreater, lblTime, lblCount, lblContent}) addSubview(label);
    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    addSubview(sepView);
}

void QJShmTopicHeader::setModel(const std::shared_ptr<QJShmHottopic>& record)
{
    model = record;
    const std::string images = model ? model->images : std::string();
    nw::showWebPicture(imgView, images, "list_default");
    lblTitle->setText(model ? model->title : "");
    lblCreater->setText(model ? "创建：" + model->username : "");
    // Keeps the first 10 characters, so a time in the form yyyy-MM-dd HH:mm:ss loses its clock
    // part. A shorter text is kept whole.
    std::string date = model ? model->addtime.substr(0, std::min<std::size_t>(model->addtime.size(), 10)) : "";
    if (model && date.empty()) date = QJShmTool::dateStr(std::string("yyyy-MM-dd"));
    lblTime->setText(model ? "时间：" + date : "");
    lblCount->setText(model ? "讨论：" + std::to_string(model->discusscount) : "");
    lblContent->setText(model ? model->details : "");
    // Has to come last, because the frames are computed from the texts set above.
    layoutHeader();
}

void QJShmTopicHeader::layoutHeader()
{
    const CGFloat W = nw::posts::screenW();
    const CGFloat g = nw::posts::scaledW(15), f = nw::posts::scaledH(20), side = nw::posts::scaledW(100);
    bgView->setFrame(CGRectMake(0, 0, W, nw::posts::scaledH(140)));
    imgView->setFrame(CGRectMake(g, f, side, side));
    // Leaves a gap g on both sides of the texts. At scale 1 with W 320 the picture ends at 115, so
    // x is 130 and the width 320 - 115 - 30 = 175, ending at 305.
    const CGFloat x = CGRectGetMaxX(imgView->frame()) + g, width = W - CGRectGetMaxX(imgView->frame()) - 2 * g;
    lblTitle->setFrame(CGRectMake(x, f + nw::posts::scaledH(4), width,
                                  NSString_QJExt::sizeOfTextWithFont(lblTitle->text(), lblTitle->font).height));
    // Measured once from the user name and used for all three lines below the title, which share
    // one font.
    const CGFloat L = NSString_QJExt::sizeOfTextWithFont(model ? model->username : "", lblCreater->font).height;
    lblCreater->setFrame(CGRectMake(x, CGRectGetMaxY(lblTitle->frame()) + f - (isSmallScreen() ? 2 : 0), width, L));
    const CGFloat c = nw::posts::scaledH(isSmallScreen() ? 3 : 7);
    lblTime->setFrame(CGRectMake(x, CGRectGetMaxY(lblCreater->frame()) + c, width, L));
    lblCount->setFrame(CGRectMake(x, CGRectGetMaxY(lblTime->frame()) + c, width, L));
    const CGFloat m = nw::posts::scaledW(10);
    const CGFloat contentHeight =
        NSString_QJExt::sizeOfTextWithMaxSize(lblContent->text(), CGSizeMake(W - 2 * m, 1e6), lblContent->font).height;
    lblContent->setFrame(CGRectMake(m, CGRectGetMaxY(bgView->frame()) + m, W - 2 * m, contentHeight));
    // The last 10 points are room for sepView. At scale 1 a description 40 high ends at 140 + 10 +
    // 40 = 190, which gives a height of 190 + 15 + 10 = 215.
    setFrame(CGRectMake(0, 0, W, CGRectGetMaxY(lblContent->frame()) + g + 10));
    // Reads the frame set just above, so the two lines can't change places.
    sepView->setFrame(CGRectMake(0, frame().size.height - 10, W, 10));
}
