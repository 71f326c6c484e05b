#include "community/reports/report_screens.hpp"

#include "community/interaction/hot_topic_list_vc.hpp"
#include "community/reports/compose/report_news_baoliao_vc.hpp"
#include "community/reports/compose/report_news_vc.hpp"
#include "community/reports/compose/report_news_view_controller.hpp"
#include "community/reports/detail/hh_report_comment_detail.hpp"
#include "community/reports/detail/hh_report_detail_vc.hpp"
#include "community/reports/detail/report_detail_controller.hpp"
#include "community/reports/list/rq_rebellion_view_controller.hpp"
#include "community/reports/search/baoliao_seacher_vc.hpp"
#include "community/reports/search/little_report_seacher_vc.hpp"
#include "community/reports/tips/qj_reporter_award_view_controller.hpp"
#include "community/reports/detail/little_report_detail_vc.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace {

std::shared_ptr<BaoLiaoPublicModel> noticeOf(const Json& arguments)
{
    const Json* record = nw::objectForKey(arguments, "baoLiaoPublicModel");
    if (!record || !record->is_object()) return nullptr;
    return BaoLiaoPublicModel::withDictionary(*record);
}

std::shared_ptr<HHSourceModel> recordOf(const Json& arguments)
{
    const Json* record = nw::objectForKey(arguments, "sourceModel");
    if (!record || !record->is_object()) return nullptr;
    return QJModel::modelOfDictionary<HHSourceModel>(*record);
}

// A post page made with {"otherCellDataModel": the row record, "isFromLittleReport": YES or NO}.
template <class Page>
void registerPostPage()
{
    nw::ScreenRegistry::registerScreen(Page::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<Page>();
        const Json* record = nw::objectForKey(arguments, "otherCellDataModel");
        screen->otherCellDataModel = QJModel::modelOfDictionary<OtherCellDataModel>(record ? *record : Json::object());
        screen->isFromLittleReport = nw::boolValue(nw::objectForKey(arguments, "isFromLittleReport"));
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace

namespace nw::reports {

void registerReportScreens()
{
    registerReportRecords();
    registerHotSearchRecords();
    nw::interaction::registerInteractionRecords();
    registerPostComposer();
    registerOlderReportDetail();
    registerMediaComposer();
    nw::interaction::registerTopicPicker();
    ScreenRegistry::registerScreen(RQRebellionViewController::kClassName, [](const Json&) {
        auto screen = UIViewController::make<RQRebellionViewController>();
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(HHReportDetailVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<HHReportDetailVC>();
        screen->sourceModel = recordOf(arguments);
        screen->str = nw::reports::recordText(arguments, "str");
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(ReportNewsBaoLiaoVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<ReportNewsBaoLiaoVC>();
        screen->sourceType = nw::reports::recordText(arguments, "sourceType");
        screen->titleString = nw::reports::recordText(arguments, "titleString");
        screen->baoLiaoPublicModel = noticeOf(arguments);
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(BaoLiaoProtocolVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<BaoLiaoProtocolVC>();
        screen->baoLiaoPublicModel = noticeOf(arguments);
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(BaoLiaoSeacherVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<BaoLiaoSeacherVC>();
        screen->columnid = nw::reports::recordText(arguments, "columnid");
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(LittleReportSeacherVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<LittleReportSeacherVC>();
        screen->columnid = nw::reports::recordText(arguments, "columnid");
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(QJReporterAwardViewController::kClassName, [](const Json& arguments) {
        const Json* record = nw::objectForKey(arguments, "model");
        auto screen = QJReporterAwardViewController::initWithModel(
            QJModel::modelOfDictionary<DOVuzaDetail>(record ? *record : Json::object()));
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    registerPostPage<LittleReportDetailVC>();
    registerPostPage<OtherDetailVC>();
    ScreenRegistry::registerScreen(HHReportCommentDetail::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<HHReportCommentDetail>();
        screen->sourceModel = recordOf(arguments);
        screen->str = nw::reports::recordText(arguments, "str");
        const Json* detail = nw::objectForKey(arguments, "dicData");
        if (detail && detail->is_object()) screen->dicData = *detail;
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::reports
