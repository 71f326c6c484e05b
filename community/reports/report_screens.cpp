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
#include "foundation/screens/screen_makers.hpp"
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
    nw::registerPushedScreen<Page>(Page::kClassName, [](Page& screen, const Json& arguments) {
        const Json* record = nw::objectForKey(arguments, "otherCellDataModel");
        screen.otherCellDataModel = QJModel::modelOfDictionary<OtherCellDataModel>(record ? *record : Json::object());
        screen.isFromLittleReport = nw::boolValue(nw::objectForKey(arguments, "isFromLittleReport"));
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
    registerPushedScreen<RQRebellionViewController>(RQRebellionViewController::kClassName);
    registerPushedScreen<HHReportDetailVC>(HHReportDetailVC::kClassName, [](HHReportDetailVC& screen, const Json& arguments) {
        screen.sourceModel = recordOf(arguments);
        screen.str = nw::reports::recordText(arguments, "str");
    });
    registerPushedScreen<ReportNewsBaoLiaoVC>(ReportNewsBaoLiaoVC::kClassName, [](ReportNewsBaoLiaoVC& screen, const Json& arguments) {
        screen.sourceType = nw::reports::recordText(arguments, "sourceType");
        screen.titleString = nw::reports::recordText(arguments, "titleString");
        screen.baoLiaoPublicModel = noticeOf(arguments);
    });
    registerPushedScreen<BaoLiaoProtocolVC>(BaoLiaoProtocolVC::kClassName, [](BaoLiaoProtocolVC& screen, const Json& arguments) {
        screen.baoLiaoPublicModel = noticeOf(arguments);
    });
    registerPushedScreen<BaoLiaoSeacherVC>(BaoLiaoSeacherVC::kClassName, [](BaoLiaoSeacherVC& screen, const Json& arguments) {
        screen.columnid = nw::reports::recordText(arguments, "columnid");
    });
    registerPushedScreen<LittleReportSeacherVC>(LittleReportSeacherVC::kClassName, [](LittleReportSeacherVC& screen, const Json& arguments) {
        screen.columnid = nw::reports::recordText(arguments, "columnid");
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
    registerPushedScreen<HHReportCommentDetail>(HHReportCommentDetail::kClassName, [](HHReportCommentDetail& screen, const Json& arguments) {
        screen.sourceModel = recordOf(arguments);
        screen.str = nw::reports::recordText(arguments, "str");
        const Json* detail = nw::objectForKey(arguments, "dicData");
        if (detail && detail->is_object()) screen.dicData = *detail;
    });
}

}  // namespace nw::reports
