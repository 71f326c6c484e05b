/*
 * Covers an official's data and its two views: a model read from a record, a one-title news row,
 * and a header with photo, name, description and buttons. The row computes its height from the
 * entry with the same measurements it uses for its frames. The header creates its views once, and
 * setModel then places all of them for either a list or a detail page, so it must run again
 * whenever the official or the mode changes. Taps go to a weakly held delegate and are dropped
 * when it is gone.
 */
#include "government/hall/cells/official_rows.hpp"

#include <algorithm>

#include "foundation/tools/text_bounds.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kRowMargin = 10, kRowLineGap = 14;
constexpr const char* kRowLineColour = "#dedfe0";
constexpr CGFloat kPhotoSide = 120, kPhotoOrigin = 10, kNameTop = 15, kNameExtra = 20, kGap = 10;
constexpr CGFloat kToolHeight = 34, kToolGapBelowPhoto = 14, kHeaderBottomGap = 15;
constexpr const char* kTextColour = "#333333";
constexpr const char* kMoreColour = "#999999";
constexpr const char* kToolColour = "#bbbbbb";
constexpr const char* kSelectedColour = "#E60006";
constexpr const char* kOfficialLineColour = "#EEEEEE";

}  // namespace

using namespace nw::government;

// ---- RQGoverOfficalModel

std::shared_ptr<RQGoverOfficalModel> RQGoverOfficalModel::fromDictionary(const Json& record)
{
    auto model = std::make_shared<RQGoverOfficalModel>();
    model->governorid = textOf(record, "governorid");
    model->governorname = textOf(record, "governorname");
    model->image = textOf(record, "image");
    // Without "details" the setter is not called, so heightList keeps the model's initial value.
    if (nw::objectForKey(record, "details")) model->setDetails(textOf(record, "details"));
    // Only an array is taken over; a missing or differently typed "infolist" leaves the model's
    // own default.
    if (const Json* news = nw::objectForKey(record, "infolist"); news && news->is_array()) model->infolist = *news;
    return model;
}

// The list height is the same fixed value whatever the text's length, because a list header cuts
// its text to the room it has.
void RQGoverOfficalModel::setDetails(const std::string& text)
{
    details_ = text;
    heightList = kListHeaderHeight;
}

// ---- RQGoverOfficalCell

std::shared_ptr<RQGoverOfficalCell> RQGoverOfficalCell::creatCellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQGoverOfficalCell>(kReuseIdentifier);
}

// Must add up to what showCellWithDictionary lays out, with the same font and width. A title 40
// high gives 40 + 10 + 14 + 1 = 65: the label ends at 50 and the separator covers 64 to 65.
CGFloat RQGoverOfficalCell::heightFor(const Json& entry)
{
    return Unit::heightWithString(textOf(entry, "title"), UIFont::systemFontOfSize(kTitleFont),
                                  screenWidth() - 2 * kRowMargin) +
           kRowMargin + kRowLineGap + 1;
}

void RQGoverOfficalCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    desLab = UIView::make<UILabel>();
    desLab->numberOfLines = 0;
    desLab->font = UIFont::systemFontOfSize(kTitleFont);
    contentView()->addSubview(desLab);
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString(kRowLineColour));
    contentView()->addSubview(lineView);
}

// The label's lines are unlimited, so its frame is set to the measured height on each fill, and
// the separator follows its bottom.
void RQGoverOfficalCell::showCellWithDictionary(const Json& entry)
{
    const std::string title = textOf(entry, "title");
    const CGFloat width = screenWidth() - 2 * kRowMargin;
    const CGFloat height = Unit::heightWithString(title, desLab->font, width);
    desLab->setFrame(CGRect{kRowMargin, kRowMargin, width, height});
    desLab->setText(title);
    lineView->setFrame(CGRect{0, CGRectGetMaxY(desLab->frame()) + kRowLineGap, screenWidth(), 1});
}

// ---- RQGoverOfficalHeader

void RQGoverOfficalHeader::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The header owns the recognizer and the buttons, so their actions hold it weakly to avoid a
    // cycle.
    std::weak_ptr<RQGoverOfficalHeader> weak = sharedAs<RQGoverOfficalHeader>();
    addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &RQGoverOfficalHeader::headerTapped)));
    photoImgView = UIView::make<UIImageView>();
    // Aspect fill covers the whole square and lets the longer side run over; the clipping cuts off
    // that overflow.
    photoImgView->contentMode = UIViewContentModeScaleAspectFill;
    photoImgView->setClipsToBounds(true);
    addSubview(photoImgView);

    nameBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    nameBtn->titleLabel()->font = UIFont::systemFontOfSize(plusSize(17, 19));
    nameBtn->setTitleColor(UIColor::colorWithHexString(kTextColour), UIControlStateNormal);
    addSubview(nameBtn);

    desLab = UIView::make<UILabel>();
    desLab->numberOfLines = 0;
    desLab->font = UIFont::systemFontOfSize(plusSize(14, 16));
    desLab->textColor = UIColor::colorWithHexString(kTextColour);
    addSubview(desLab);

    moreNews = UIButton::buttonWithType(UIButtonTypeCustom);
    moreNews->titleLabel()->font = UIFont::systemFontOfSize(plusSize(13, 15));
    moreNews->setTitleColor(UIColor::colorWithHexString(kMoreColour), UIControlStateNormal);
    moreNews->addTarget(nullptr, "moreTapped", nw::weakCall(weak, &RQGoverOfficalHeader::moreTapped),
                        UIControlEventTouchUpInside);
    addSubview(moreNews);

    relatNews = makeToolButton(kNewsTitle, kNewsTag);
    resumeBtn = makeToolButton(kResumeTitle, kResumeTag);

    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString(kOfficialLineColour));
    addSubview(lineView);
}

// Title colours follow the selected state by themselves, but background and border do not, so
// setModel and toolTapped set those by hand. The tag lets a listener tell the two buttons apart.
std::shared_ptr<UIButton> RQGoverOfficalHeader::makeToolButton(const std::string& title, long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(plusSize(16, 18));
    button->setTitleColor(UIColor::colorWithHexString(kToolColour), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
    button->tag = tag;
    button->layer()->cornerRadius = 4;
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = UIColor::colorWithHexString(kToolColour);
    button->setClipsToBounds(true);
    std::weak_ptr<RQGoverOfficalHeader> weak = sharedAs<RQGoverOfficalHeader>();
    button->addTarget(nullptr, "toolTapped:", nw::weakForward(weak, &RQGoverOfficalHeader::toolTapped),
                      UIControlEventTouchUpInside);
    addSubview(button);
    return button;
}

// Reads goverDetails, which must therefore be set before the call: 1 shows the whole description
// and lets the header set its own height. A type of 0 is the list mode, and any nonzero detailType
// preselects the news button.
void RQGoverOfficalHeader::setModel(const std::shared_ptr<RQGoverOfficalModel>& official, long type, long detailType)
{
    // A null official is replaced by an empty model, so the layout below needs no null checks.
    model = official ? official : std::make_shared<RQGoverOfficalModel>();
    headerViewType = type;
    const bool listMode = type == 0;
    const CGFloat width = screenWidth();
    setBackgroundColor(listMode ? UIColor::whiteColor() : UIColor::colorWithRed(0.937, 0.947, 0.947, 1));

    photoImgView->setFrame(CGRect{kPhotoOrigin, kPhotoOrigin, kPhotoSide, kPhotoSide});
    nw::showWebPicture(photoImgView, model->image, "list_default");
    // The photo ends at 10 + 120 = 130 in both directions, so the text column starts at 140.
    const CGFloat photoBottom = CGRectGetMaxY(photoImgView->frame());
    const CGFloat textX = CGRectGetMaxX(photoImgView->frame()) + kGap;

    // The name shows on one line within the row: it is measured no further than that.
    const CGSize name =
        nw::measureText(model->governorname, nameBtn->titleLabel()->font, width - textX - kNameExtra, 1);
    nameBtn->setFrame(CGRect{textX, kNameTop, name.width + kNameExtra, name.height});
    nameBtn->setTitle(" " + model->governorname, UIControlStateNormal);
    nameBtn->setImage(UIImage::imageNamed("banner_circle_red"), UIControlStateNormal);

    moreNews->setTitle(kMoreTitle, UIControlStateNormal);
    // The huge width means that the title is measured without a limit; the button is then placed
    // with its bottom level with the photo's.
    const CGSize more = nw::measureText(kMoreTitle, moreNews->titleLabel()->font, 1e9, 1);
    moreNews->setFrame(CGRect{textX, photoBottom - more.height, more.width, more.height});

    const CGFloat nameBottom = CGRectGetMaxY(nameBtn->frame());
    // The room between name and "more" button, less the gap above the text. With the button's top
    // at 114 and the name ending at 35 it is 114 - 35 - 10 = 69, so the text runs from 45 to 114.
    const CGFloat available = moreNews->frame().origin.y - nameBottom - kGap;
    const CGFloat textWidth = width - textX - 2 * kGap;
    // In a list the text is cut to the room it has, so it is measured no further than that.
    const CGFloat textHeight = goverDetails == 1 ? Unit::heightWithString(model->details(), desLab->font, textWidth)
                                                 : nw::heightWithinRoom(model->details(), desLab->font, textWidth,
                                                                        std::max<CGFloat>(0, available));
    desLab->setText(model->details());
    desLab->setFrame(CGRect{textX, nameBottom + kGap, textWidth,
                            goverDetails != 1 && textHeight > available ? available : textHeight});

    // The 30 points are the two side margins and the gap between the buttons: a width of 320 gives
    // 145 each, from 10 to 155 and from 165 to 310.
    const CGFloat toolWidth = (width - 30) * 0.5;
    CGFloat toolY = CGRectGetMaxY(moreNews->frame());
    if (!listMode) {
        toolY = photoBottom + kToolGapBelowPhoto;
        // The buttons normally start at 130 + 14 = 144. A full description that passes the photo
        // pushes them down: one ending at 200 puts them at 210.
        if (goverDetails == 1 && CGRectGetMaxY(desLab->frame()) > photoBottom)
            toolY = CGRectGetMaxY(desLab->frame()) + kGap;
    }
    relatNews->setFrame(CGRect{kPhotoOrigin, toolY, toolWidth, scaledV(kToolHeight)});
    resumeBtn->setFrame(CGRect{CGRectGetMaxX(relatNews->frame()) + kGap, toolY, toolWidth, scaledV(kToolHeight)});
    // The separator takes the last point of the model's list height, not of the header's current
    // frame.
    lineView->setFrame(CGRect{0, model->heightList - 1, width, 1});

    moreNews->setHidden(!listMode);
    relatNews->setHidden(listMode);
    resumeBtn->setHidden(listMode);
    lineView->setHidden(!listMode);

    // The header can be filled again with another selection showing, so both buttons go back to
    // the plain look before one is selected.
    for (const auto& tool : {relatNews, resumeBtn}) {
        tool->setSelected(false);
        tool->setBackgroundColor(UIColor::clearColor());
        tool->layer()->borderColor = UIColor::colorWithHexString(kToolColour);
    }
    selectedBtn = detailType != 0 ? relatNews : resumeBtn;
    selectedBtn->setSelected(true);
    selectedBtn->setBackgroundColor(UIColor::colorWithHexString(kSelectedColour));

    // The height hangs on the news button's bottom, so it can only be computed once the buttons
    // are placed. In the other case the frame's height is left to the owner.
    if (goverDetails == 1) {
        CGRect frame = this->frame();
        frame.size.height = CGRectGetMaxY(relatNews->frame()) + kHeaderBottomGap;
        setFrame(frame);
    }
}

void RQGoverOfficalHeader::toolTapped(const std::shared_ptr<UIControl>& sender)
{
    const auto button = std::dynamic_pointer_cast<UIButton>(sender);
    // Tapping the selected button again changes nothing and does not reach the listener.
    if (!button || button == selectedBtn) return;
    button->setSelected(true);
    button->setBackgroundColor(UIColor::colorWithHexString(kSelectedColour));
    button->layer()->borderColor = UIColor::clearColor();
    if (selectedBtn) {
        selectedBtn->setBackgroundColor(UIColor::clearColor());
        selectedBtn->setSelected(false);
        selectedBtn->layer()->borderColor = UIColor::colorWithHexString(kToolColour);
    }
    // The selection is updated before the listener is called, so a listener that reads selectedBtn
    // finds the new button.
    selectedBtn = button;
    if (auto listener = delegate.lock()) listener->clickBtn(*this, button);
}

// Uses the same callback as the two tool buttons, so a listener must look at the button it is
// given; the selection stays as it is.
void RQGoverOfficalHeader::moreTapped()
{
    if (auto listener = delegate.lock()) listener->clickBtn(*this, moreNews);
}

void RQGoverOfficalHeader::headerTapped()
{
    if (auto listener = delegate.lock()) listener->clickExceptMoreBtnHeader(*this);
}
