#pragma once
// Two small views of the government screens.
//
// RQAffairColumnView: a white bar of equal title buttons (width-scaled 80 each, centred in equal
// slots, tags 300 + index) with a red underline 3 points high at the bar's bottom, and a 1-point
// line under the bar. It lays itself out once, starts with the first title selected and only
// reports taps; its owner moves the underline and changes `selectedBtn` as its pages scroll.
//
// RQAffairNullView: an empty list's picture with a grey caption under it on light grey.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class RQAffairColumnView;

class RQAffairColumnViewDelegate {
public:
    virtual ~RQAffairColumnViewDelegate() = default;
    // `RQAffairColumnView:clickSubButton:`, also for the title already selected.
    virtual void clickSubButton(RQAffairColumnView& columnView, const std::shared_ptr<UIButton>& button) = 0;
};

class RQAffairColumnView : public UIView {
public:
    static constexpr long kButtonTagBase = 300;

    // `initWithFrame:titleArray:`.
    static std::shared_ptr<RQAffairColumnView> make(CGRect frame, const std::vector<std::string>& titleArray);
    void initWithFrame(CGRect frame, const std::vector<std::string>& titleArray);

    void buttonClick(const std::shared_ptr<UIControl>& sender);
    // Follows a pager of one page per title scrolled to `offset` (pages `pageWidth` wide): the
    // underline at offset / pageWidth x (the bar's width / titles) + spacing / 2, the title of the
    // page under the offset's whole part selected.
    void followPages(CGFloat offset, CGFloat pageWidth);

    long titleCount = 0;
    // The free width of each slot: (bar width - button width x n) / n.
    double margn = 0;
    double spacing = 0;
    std::shared_ptr<UILabel> lineLabel;
    std::shared_ptr<UIButton> selectedBtn;
    std::weak_ptr<RQAffairColumnViewDelegate> delegate;
};

class RQAffairNullView : public UIView {
public:
    // `initWithFrame:imgString:labTitleString:`.
    static std::shared_ptr<RQAffairNullView> make(CGRect frame, const std::string& imgString,
                                                  const std::string& labTitleString);
    // `initWithFrame:withImgWidth:imgHeight:`: no picture and no caption; the owner fills them.
    static std::shared_ptr<RQAffairNullView> make(CGRect frame, CGFloat imgWidth, CGFloat imgHeight);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;

private:
    void build(CGFloat imgWidth, CGFloat imgHeight);
};
