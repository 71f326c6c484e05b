#include "search/keyword/qj_search_box.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"

namespace {
constexpr const char* kSearchCancelRed = "#ee0c00";
constexpr const char* kSearchBorder = "#dddddd";
constexpr CGFloat kSearchCancelWidth = 50;
}  // namespace

// ---- QJSearchBox

void QJSearchBox::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    field_ = UIView::make<UITextField>();
    field_->font = UIFont::systemFontOfSize(15);
    field_->returnKeyType = UIReturnKeySearch;
    field_->layer()->cornerRadius = 5;
    field_->layer()->borderWidth = 1;
    field_->layer()->borderColor = UIColor::colorWithHexString(kSearchBorder);
    auto icon = UIView::make<UIImageView>(CGRectMake(0, 0, 30, 16));
    icon->setImage(UIImage::imageNamed("sousuo_new"));
    icon->contentMode = UIViewContentModeScaleAspectFit;
    field_->setLeftView(icon);
    field_->leftViewMode = UITextFieldViewModeAlways;
    field_->setDelegate(sharedAs<UITextFieldDelegate>());
    addSubview(field_);
    cancel_ = UIButton::buttonWithType(UIButtonTypeCustom);
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->setTitleColor(UIColor::colorWithHexString(kSearchCancelRed), UIControlStateNormal);
    cancel_->titleLabel()->font = UIFont::systemFontOfSize(16);
    std::weak_ptr<QJSearchBox> weak = sharedAs<QJSearchBox>();
    cancel_->addTarget(
        shared_from_this(), "cancel:",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate_.lock()) listener->searchBoxCancel();
        },
        UIControlEventTouchUpInside);
    addSubview(cancel_);
}

void QJSearchBox::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    field_->setFrame(CGRectMake(50, 5, W - 50 - kSearchCancelWidth, H - 10));
    cancel_->setFrame(CGRectMake(W - kSearchCancelWidth, 0, kSearchCancelWidth, H));
}

void QJSearchBox::setPlaceholder(const std::string& placeholder) { field_->setPlaceholder(placeholder); }
void QJSearchBox::setText(const std::string& text) { field_->setText(text); }
std::string QJSearchBox::text() const { return field_->text(); }

void QJSearchBox::textFieldDidBeginEditing(UITextField&)
{
    if (auto listener = delegate_.lock()) listener->searchWillBoxDoSearch(*this);
}

bool QJSearchBox::textFieldShouldReturn(UITextField& field)
{
    if (auto listener = delegate_.lock()) listener->searchBoxDoSearch(field.text());
    return true;
}

// ---- QJSearchTags

std::shared_ptr<QJSearchTags> QJSearchTags::make(CGRect frame, const std::vector<std::string>& tags)
{
    auto view = UIView::make<QJSearchTags>(frame);
    const CGFloat W = frame.size.width, width = (W - 36) / 2;
    std::weak_ptr<QJSearchTags> weak = view->sharedAs<QJSearchTags>();
    for (std::size_t index = 0; index < tags.size(); ++index) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(12 + static_cast<CGFloat>(index % 2) * (width + 12),
                                    22 + static_cast<CGFloat>(index / 2) * kRowHeight, width, 34));
        button->setTitle(tags[index], UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString("#333333"), UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(15);
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = UIColor::colorWithHexString(kSearchBorder);
        button->layer()->cornerRadius = 4;
        const std::string word = tags[index];
        button->addTarget(
            view, "tagClick:",
            [weak, word](const auto&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto listener = self->delegate_.lock()) listener->searchTagDidClick(word);
            },
            UIControlEventTouchUpInside);
        view->addSubview(button);
        view->buttons_.push_back(button);
    }
    view->setFrame(
        CGRectMake(frame.origin.x, frame.origin.y, W, static_cast<CGFloat>(tags.size() / 2) * kRowHeight + 56));
    return view;
}
