/*
 * Answers the table for whichever tab is chosen: its list gives the row count, pulls go to its
 * request, and comment records become laid-out frames.
 */
#include "community/interaction/detail_tabs.hpp"

#include "foundation/models/qj_model.hpp"

long InteractionDetailTabs::numberOfRowsInSection(UITableView&, long)
{
    const std::size_t rows = showsComments() ? comments.size() : likers.size();
    // The extra row has no record behind it, so row code must check for an empty list before
    // indexing.
    return rows == 0 ? 1 : static_cast<long>(rows);
}

std::optional<CGFloat> InteractionDetailTabs::heightForHeaderInSection(UITableView&, long) { return kTabsHeight; }

void InteractionDetailTabs::loadPulledPage(bool more)
{
    requestDataButtonType(currentSelectButtonTag, more);
}

void InteractionDetailTabs::takeComments(const Json& records, bool more)
{
    if (!more) comments.clear();
    for (const auto& record : records) {
        if (!record.is_object()) continue;
        auto frame = std::make_shared<WXDeatilCommentFrameModel>();
        frame->setWxDeatilCommentDataModel(QJModel::modelOfDictionary<WXDeatilCommentModel>(record));
        comments.push_back(frame);
    }
}
