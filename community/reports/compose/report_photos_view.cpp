/*
 * Builds the strip's tiles, orders them and lays them out, and sets up the tool bar's background
 * and two buttons. The strip keeps no separate list of photos: its subviews are the list, so
 * adding, deleting and reading photos all work on them. Adding and deleting end in setNeedsLayout,
 * and the layout pass then puts the add tile last, places the tiles and reports the resulting
 * frame to the delegate. The code relies on a fixed order inside a photo tile, picture first and
 * delete button last.
 */
#include "community/reports/compose/report_photos_view.hpp"

namespace {

using PhotoButtonAction = void (ReportPhotosView::*)(const std::shared_ptr<UIButton>&);

// A tap on `button` calls `action` of the strip with the button, while both live.
void callOnTap(const std::shared_ptr<ReportPhotosView>& strip, const std::shared_ptr<UIButton>& button,
               const char* selector, PhotoButtonAction action)
{
    // Both pointers are weak because the button keeps this handler and the strip owns the button;
    // strong captures would form a cycle that is never freed.
    std::weak_ptr<ReportPhotosView> weak = strip;
    std::weak_ptr<UIButton> weakButton = button;
    button->addTarget(nullptr, selector, [weak, weakButton, action](const std::shared_ptr<UIControl>&) {
        auto self = weak.lock();
        auto tapped = weakButton.lock();
        if (self && tapped) ((*self).*action)(tapped);
    }, UIControlEventTouchUpInside);
}

}  // namespace

std::shared_ptr<UIView> ReportPhotosView::lastView()
{
    // Creates the tile once and hands back the same one afterwards. It is not attached here;
    // layoutSubviews does that, so an untouched strip stays empty.
    if (addTile_) return addTile_;
    addTile_ = UIView::make<UIView>();
    addButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addButton_->setImage(UIImage::imageNamed("addpicture"), UIControlStateNormal);
    addButton_->contentMode = UIViewContentModeScaleAspectFit;
    callOnTap(sharedAs<ReportPhotosView>(), addButton_, "addButtonClick", &ReportPhotosView::addButtonClick);
    addTile_->addSubview(addButton_);
    return addTile_;
}

void ReportPhotosView::addImage(const std::shared_ptr<UIImage>& image)
{
    auto tile = UIView::make<UIView>();
    auto picture = UIView::make<UIImageView>();
    picture->setImage(image);
    picture->contentMode = UIViewContentModeScaleAspectFill;
    picture->setClipsToBounds(true);
    picture->userInteractionEnabled = true;
    // The picture must go in before the delete button: images() reads the first child and
    // layoutSubviews sizes the first and last children by role.
    tile->addSubview(picture);
    auto remove = UIButton::buttonWithType(UIButtonTypeCustom);
    remove->setBackgroundImage(UIImage::imageNamed("wx_delete"), UIControlStateNormal);
    remove->setBackgroundImage(UIImage::imageNamed("wx_delete_h"), UIControlStateHighlighted);
    callOnTap(sharedAs<ReportPhotosView>(), remove, "deleteButtonClick", &ReportPhotosView::deleteButtonClick);
    tile->addSubview(remove);
    addSubview(tile);
    setNeedsLayout();
}

std::vector<std::shared_ptr<UIImage>> ReportPhotosView::images() const
{
    std::vector<std::shared_ptr<UIImage>> found;
    for (const auto& tile : subviews()) {
        // Before the first layout addTile_ is null and matches no tile, so the photos are still
        // all found.
        if (tile == addTile_ || tile->subviews().empty()) continue;
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(tile->subviews().front()))
            found.push_back(picture->image());
    }
    return found;
}

void ReportPhotosView::deleteButtonClick(const std::shared_ptr<UIButton>& button)
{
    if (auto tile = button->superview()) tile->removeFromSuperview();
    // Once layout has run, a single remaining view is the add tile. Removing it empties the strip,
    // and layoutSubviews then returns early without calling the delegate.
    if (subviews().size() == 1) subviews().front()->removeFromSuperview();
    setNeedsLayout();
}

void ReportPhotosView::addButtonClick(const std::shared_ptr<UIButton>& button)
{
    if (auto listener = delegate.lock()) listener->ReportPhotosView_andClickAddButton(*this, button);
}

void ReportPhotosView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (subviews().empty()) return;
    auto add = lastView();
    // Removing and adding again moves the tile to the end of the subviews. Skipping this when it
    // is already last avoids changing the hierarchy on each pass.
    if (subviews().back() != add) {
        add->removeFromSuperview();
        addSubview(add);
    }
    const CGFloat side = tileSide(bounds().size.width);
    const auto tiles = subviews();
    CGFloat bottom = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& tile = tiles[i];
        // Width 335 gives a side of 80; tile 5 is then in column 1, row 1, at (85, 85), and the
        // bottom becomes 165.
        tile->setFrame(CGRectMake((side + kGap) * static_cast<CGFloat>(i % 4), (side + kGap) * static_cast<CGFloat>(i / 4),
                                  side, side));
        bottom = tile->frame().origin.y + side;
        if (tile == add) {
            addButton_->setFrame(CGRectMake(0, kDeleteSide / 2, side - kDeleteSide / 2, side - kDeleteSide / 2));
            continue;
        }
        const auto& parts = tile->subviews();
        if (parts.size() < 2) continue;
        parts.back()->setFrame(CGRectMake(side - kDeleteSide, 0, kDeleteSide, kDeleteSide));
        // With a side of 80 the picture fills 67 by 67 from (0, 13) and the button covers 26 by 26
        // from (54, 0), so the button is centred on the picture's top right corner.
        parts.front()->setFrame(CGRectMake(0, kDeleteSide / 2, side - kDeleteSide / 2, side - kDeleteSide / 2));
    }
    // The strip does not resize itself; it passes its present origin and width with the new height
    // and leaves applying them to the host.
    const CGRect own = frame();
    if (auto listener = delegate.lock())
        listener->ReportPhotosView_andDidFinishLayoutFrame(*this, CGRectMake(own.origin.x, own.origin.y, own.size.width, bottom));
}

void ReportNewsToolBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat W = frame.size.width, H = frame.size.height;
    imgView = UIView::make<UIImageView>(CGRectMake(0, 0, W, H));
    addSubview(imgView);
    imgBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // At width 320 this button spans 278 to 313 and the topic button 229 to 264, leaving a margin
    // of 7 and a gap of 14. The positions are computed once, from the initial frame.
    imgBtn->setFrame(CGRectMake(W - 42, 7, 35, 35));
    imgBtn->setBackgroundImage(UIImage::imageNamed("tip-off_pic_btn"), UIControlStateNormal);
    imgBtn->setBackgroundImage(UIImage::imageNamed("tip-off_pic_btn_after"), UIControlStateHighlighted);
    addSubview(imgBtn);
    topicBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    topicBtn->setFrame(CGRectMake(W - 91, 7, 35, 35));
    topicBtn->setBackgroundImage(UIImage::imageNamed("btn_huati"), UIControlStateNormal);
    topicBtn->setBackgroundImage(UIImage::imageNamed("btn_huati"), UIControlStateHighlighted);
    addSubview(topicBtn);
}
