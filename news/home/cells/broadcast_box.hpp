#pragma once
// The two-line form of the top notices, for the square tab's bulletin: a box showing the first and
// the last notice of its array as two tappable lines, each with the type mark in red on white
// ("普通" items show no mark and start their title at x 0).
#include <memory>
#include <vector>

#include "foundation/screens/article_types.hpp"
#include "news/article/article_records.hpp"
#include "platform/ui/label.hpp"

class QJBroadcastItemDelegate {
public:
    virtual ~QJBroadcastItemDelegate() = default;
    virtual void broadcastItemDidClick(const std::shared_ptr<DOVuzaPicture>& /*notice*/) {}
};

class QJBroadcastBoxDelegate {
public:
    virtual ~QJBroadcastBoxDelegate() = default;
    virtual void broadcastBoxItemDidClick(const std::shared_ptr<DOVuzaPicture>& /*notice*/) {}
};

class QJBroadcastItem : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // None hides the line.
    void setModel(const std::shared_ptr<DOVuzaPicture>& model);
    const std::shared_ptr<DOVuzaPicture>& model() const { return model_; }
    void itemDidClick();

    std::weak_ptr<QJBroadcastItemDelegate> delegate;
    std::shared_ptr<UILabel> lblMark, lblTitle;

private:
    std::shared_ptr<DOVuzaPicture> model_;
};

class QJBroadcastBox : public QJBaseView, public QJBroadcastItemDelegate {
public:
    static constexpr CGFloat kLineHeight = 21;
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // The first notice on the upper line, the last (of two or more) on the lower one.
    void setDatas(const std::vector<std::shared_ptr<DOVuzaPicture>>& datas);
    void broadcastItemDidClick(const std::shared_ptr<DOVuzaPicture>& notice) override;

    std::weak_ptr<QJBroadcastBoxDelegate> delegate;
    std::shared_ptr<QJBroadcastItem> firstItem, lastItem;

private:
    std::vector<std::shared_ptr<DOVuzaPicture>> datas_;
};
