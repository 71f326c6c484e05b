#pragma once
// The special topic page's header: the topic's picture (a tap opens the article it names), its name
// and one rounded tag per column in rows of four (a tap scrolls to the column), over a strip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class QJTopicHeaderDelegate {
public:
    virtual ~QJTopicHeaderDelegate() = default;
    virtual void topicImageDidClickedNewsId(std::int64_t /*newsId*/, const std::string& /*newsTitle*/,
                                            std::int64_t /*newsType*/) {}
    virtual void topicTagItemDidClicked(long /*index*/) {}
};

class QJTopicHeader : public UIView {
public:
    // Empty: no picture, title or tags until filled.
    void initWithFrame(CGRect frame) override;
    // `initDataTitle:topImage:tags:newsId:newsTitle:newsType:`.
    void initDataTitle(const std::string& title, const std::string& topImage, const std::vector<std::string>& tags,
                       std::int64_t newsId, const std::string& newsTitle, std::int64_t newsType);
    void layoutSubviews() override;
    // The tag's text: names of fewer than 5 characters whole, longer ones their first 4 and "...".
    static std::string tagText(const std::string& name);

    std::weak_ptr<QJTopicHeaderDelegate> delegate;
    std::int64_t newsId = 0;
    std::string newsTitle;
    std::int64_t newsTyle = 0;
    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    std::shared_ptr<UIView> packView() const { return packView_.lock(); }
    std::shared_ptr<UIView> lineView() const { return lineView_.lock(); }
    // The tags in column order.
    std::vector<std::shared_ptr<UILabel>> tags() const;

    void imgViewTap();
    void lblTitleTap(long tag);

private:
    std::weak_ptr<UIImageView> imgView_;
    std::weak_ptr<UILabel> lblTitle_;
    std::weak_ptr<UIView> packView_, lineView_;
};
