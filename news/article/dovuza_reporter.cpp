/*
 * Builds a bordered box showing an article's reporter and turns taps into delegate calls.
 * initWithFrame() creates the subviews and puts tap recognisers on the picture, the name and the
 * award disc; setModel() fills the views from a record and lays them out. The view tree owns the
 * subviews, the members being weak handles to them. A tap ends in reportTap(), which passes on the
 * record last given to setModel().
 */
#include "news/article/dovuza_reporter.hpp"

#include "comments/views/comment_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr const char* kReporterLineColour = "#f4f4f4";
constexpr const char* kReporterNameColour = "#333333";
constexpr const char* kReporterGreyColour = "#bbbbbb";
constexpr const char* kReporterAwardColour = "#ee0c00";
constexpr const char* kReporterMark = "记者";
constexpr const char* kReporterAward = "赏";
constexpr const char* kReporterAwardCount = "人赞赏";

std::shared_ptr<UILabel> reporterLabel(CGFloat size, const UIColor& colour, NSTextAlignment alignment)
{
    auto label = nw::comments::commentLabel(UIFont::systemFontOfSize(size), colour);
    label->textAlignment = alignment;
    return label;
}

}  // namespace

void DOVuzaReporter::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    layer()->borderWidth = 1;
    layer()->borderColor = UIColor::colorWithHexString(kReporterLineColour);
    std::weak_ptr<DOVuzaReporter> weak = sharedAs<DOVuzaReporter>();
    // The recogniser holds the box weakly: the box owns its subviews and they own their
    // recognisers, so a strong pointer here would close a cycle and keep the box alive. The flag
    // is true for the award disc and false for picture and name.
    auto tapOn = [weak](bool award) {
        return UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &DOVuzaReporter::reportTap, award));
    };
    auto picture = UIView::make<UIImageView>();
    // Image views and labels ignore touches by default in UIKit, so the tappable ones are switched
    // on by hand.
    picture->userInteractionEnabled = true;
    picture->addGestureRecognizer(tapOn(false));
    addSubview(picture);
    imgView_ = picture;
    auto name = reporterLabel(16, UIColor::colorWithHexString(kReporterNameColour), NSTextAlignmentLeft);
    name->userInteractionEnabled = true;
    name->addGestureRecognizer(tapOn(false));
    addSubview(name);
    lblName_ = name;
    auto mark = reporterLabel(12, UIColor::whiteColor(), NSTextAlignmentCenter);
    mark->setBackgroundColor(UIColor::colorWithRed(1.0, 133 / 255.0, 0, 1));
    addSubview(mark);
    lblMark_ = mark;
    auto description = reporterLabel(14, UIColor::colorWithHexString(kReporterGreyColour), NSTextAlignmentLeft);
    addSubview(description);
    lblDes_ = description;
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kReporterLineColour));
    addSubview(line);
    lineView_ = line;
    auto award = reporterLabel(14, UIColor::whiteColor(), NSTextAlignmentCenter);
    award->setBackgroundColor(UIColor::colorWithHexString(kReporterAwardColour));
    award->userInteractionEnabled = true;
    award->addGestureRecognizer(tapOn(true));
    addSubview(award);
    lblAward_ = award;
    auto count = reporterLabel(13, UIColor::colorWithHexString(kReporterGreyColour), NSTextAlignmentCenter);
    addSubview(count);
    lblAwardTag_ = count;
}

void DOVuzaReporter::setModel(const std::shared_ptr<DOVuzaDetail>& model)
{
    // Stored before the null check: a null record silences the taps, while the previous texts and
    // picture stay in view.
    model_ = model;
    if (!model) return;
    nw::comments::showPortrait(imgView(), model->reporterportrait);
    lblName()->setText(model->reportername);
    lblMark()->setText(kReporterMark);
    lblDes()->setText(model->reportercheck);
    lblAward()->setText(kReporterAward);
    lblAwardTag()->setText(std::to_string(model->admirecount) + kReporterAwardCount);
    // The tag's place depends on the width of the name just set, so layout has to follow the
    // texts.
    layoutSubviews();
}

void DOVuzaReporter::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    auto picture = imgView();
    picture->setFrame(CGRectMake(10, 10, 44, 44));
    picture->layer()->cornerRadius = 22;
    picture->setClipsToBounds(true);
    auto name = lblName();
    CGFloat nameWidth = nw::sizeWithFont(name->text(), name->font).width;
    if (nameWidth > W - 174) nameWidth = W - 194;
    name->setFrame(CGRectMake(64, 10, nameWidth, 20));
    auto mark = lblMark();
    // Placed from the name's frame, which must be set first: a name 60 wide ends at 124 and the
    // tag starts at 130.
    mark->setFrame(CGRectMake(CGRectGetMaxX(name->frame()) + 6, 12, 30, 16));
    mark->layer()->cornerRadius = 3;
    mark->setClipsToBounds(true);
    // Ends at 64 + W - 154 = W - 90, 9 points short of the divider at W - 81.
    lblDes()->setFrame(CGRectMake(64, CGRectGetMaxY(name->frame()) + 2, W - 154, 20));
    lineView()->setFrame(CGRectMake(W - 81, 10, 1, H - 20));
    auto award = lblAward();
    award->setFrame(CGRectMake(W - 53, 10, 26, 26));
    award->layer()->cornerRadius = 13;
    award->setClipsToBounds(true);
    lblAwardTag()->setFrame(CGRectMake(W - 81, CGRectGetMaxY(award->frame()) + 2, 80, 20));
}

// The flag, not the view, selects the callback: award calls reporterDidClick(), picture or name
// calls reporterIconDidClick(). Without a live delegate or a record the tap is dropped.
void DOVuzaReporter::reportTap(bool award)
{
    auto listener = delegate.lock();
    if (!listener || !model_) return;
    if (award) listener->reporterDidClick(model_);
    else listener->reporterIconDidClick(model_);
}
