#pragma once
// The citizen-report screens by class name, for the app's routers and the other features:
//
//   RQRebellionViewController  {}                               the report list "报料"
//   HHReportDetailVC           {"sourceModel": a report record}  a report from a list
//                              {"str": the report id}            a report from a jump
//   HHReportCommentDetail      {"sourceModel", "str", "dicData"}  its comments
//   BaoLiaoSeacherVC           {"columnid"}                     the report search
//   ReportNewsBaoLiaoVC        {"sourceType", "titleString", "baoLiaoPublicModel"}  the composer
//   BaoLiaoProtocolVC          {"baoLiaoPublicModel"}            the agreement page
namespace nw::reports {
void registerReportScreens();
}  // namespace nw::reports
