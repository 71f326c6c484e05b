#pragma once
// The head of a topic's page: its picture on a background band with the title, "创建：", "时间："
// (the date of the topic's addtime; today's date only when it has none) and "讨论：", then the
// description. Without a record it shows the placeholder and empty texts.
#include <memory>

#include "community/posts/models/show_records.hpp"
#include "foundation/screens/article_types.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class QJShmTopicHeader : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void setModel(const std::shared_ptr<QJShmHottopic>& model);
    // Lays the header out and sets its own height.
    void layoutHeader();

    std::shared_ptr<UIImageView> bgView, imgView;
    std::shared_ptr<UILabel> lblTitle, lblCreater, lblTime, lblCount, lblContent;
    std::shared_ptr<UIView> sepView;
    std::shared_ptr<QJShmHottopic> model;
};
