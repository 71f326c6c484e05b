#include "community/reports/models/report_records.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kRecsNoticeMargin = 10, kRecsNoticeGap = 5, kRecsNoticeStrip = 20;
constexpr CGFloat kRecsReportRowBase = 60, kRecsReportRowExtra = 20;

std::string recsJoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) text += line;
    return text;
}

}  // namespace

// ---- HHSourceModel

const nw::ModelSchema& HHSourceModel::modelSchema()
{
    static const nw::ModelSchema schema("HHSourceModel", &QJModel::modelSchema(), {
        nw::property("sourceid", &HHSourceModel::sourceid),
        nw::property("title", &HHSourceModel::title),
        nw::property("notes", &HHSourceModel::notes),
        nw::property("image", &HHSourceModel::image),
        nw::property("addtime", &HHSourceModel::addtime),
        nw::property("details", &HHSourceModel::details),
        nw::property("isreply", &HHSourceModel::isreply),
        nw::property("isfollow", &HHSourceModel::isfollow),
        nw::property("username", &HHSourceModel::username),
        nw::property("phone", &HHSourceModel::phone),
        nw::property("sourceway", &HHSourceModel::sourceway),
        nw::property("providesource", &HHSourceModel::providesource),
        nw::property("integral", &HHSourceModel::integral),
        nw::property("cluestate", &HHSourceModel::cluestate),
        nw::property("video", &HHSourceModel::video),
        nw::property("audio", &HHSourceModel::audio),
    });
    return schema;
}

std::string HHSourceModel::firstImage() const { return image.substr(0, image.find(',')); }

void HHSourceModel::postSourceDic(const Json& parameters, std::function<void(std::optional<Records>)> block)
{
    TQHTTPRequest::post(parameters, "get.source.list", "Method",
                        [block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (error || !TQTool::checkData(reply) || reply["data"].empty()) {
            NSLog("report list: no records (%s)", error ? "transport" : "reply");
            block(std::nullopt);
            return;
        }
        block(YYModel(reply["data"]));
    });
}

HHSourceModel::Records HHSourceModel::YYModel(const Json& array)
{
    Records records;
    if (!array.is_array()) return records;
    for (const auto& dictionary : array)
        if (dictionary.is_object()) records.push_back(QJModel::modelOfDictionary<HHSourceModel>(dictionary));
    return records;
}

// ---- Indentation

std::string Indentation::indentationRowsContent(const std::vector<Rule>& rules, Measure& measure)
{
    for (const auto& rule : rules) replaceTextRow(rule.row, rule.prefix, measure);
    return recsJoinLines(GetEachLineText::getSeparatedLines(measure.calculateText, measure.calculateFont,
                                                        measure.calculateWidth));
}

void Indentation::replaceTextRow(long row, const std::string& prefix, Measure& measure)
{
    auto lines = GetEachLineText::getSeparatedLines(measure.calculateText, measure.calculateFont, measure.calculateWidth);
    if (row < 0 || static_cast<std::size_t>(row) >= lines.size()) return;
    if (row > 0) lines[static_cast<std::size_t>(row) - 1] += "\n";
    lines[static_cast<std::size_t>(row)] = prefix + lines[static_cast<std::size_t>(row)];
    measure.calculateText = recsJoinLines(lines);
}

// ---- BaoLiaoPublicModel

const nw::ModelSchema& BaoLiaoPublicModel::modelSchema()
{
    static const nw::ModelSchema schema("BaoLiaoPublicModel", &QJModel::modelSchema(), {
        nw::property("id", &BaoLiaoPublicModel::ID),
        nw::property("notetype", &BaoLiaoPublicModel::notetype),
        nw::property("isenable", &BaoLiaoPublicModel::isenable),
        nw::property("imageurl", &BaoLiaoPublicModel::imageurl),
        nw::property("contract", &BaoLiaoPublicModel::contract),
        nw::property("contractName", &BaoLiaoPublicModel::contractName),
        nw::property("contractnote", &BaoLiaoPublicModel::contractnote),
        nw::property("telnumber", &BaoLiaoPublicModel::telnumber),
        nw::property("addtime", &BaoLiaoPublicModel::addtime),
    });
    return schema;
}

std::shared_ptr<BaoLiaoPublicModel> BaoLiaoPublicModel::withDictionary(const Json& dictionary)
{
    auto model = QJModel::modelOfDictionary<BaoLiaoPublicModel>(dictionary);
    const Json note = dictionary.is_object() ? dictionary.value("note", Json()) : Json();
    model->setNote(note.is_string() ? note.get<std::string>() : std::string());
    return model;
}

void BaoLiaoPublicModel::setNote(const std::string& note)
{
    note_ = note;
    Indentation::Measure measure{note, UIFont::systemFontOfSize(kFontSize),
                                 UIScreen::mainScreen()->bounds().size.width - 2 * kRecsNoticeMargin};
    const std::string spaces(kIndentSpaces, ' ');
    showNote_ = Indentation::indentationRowsContent({{0, spaces}, {1, spaces}}, measure);
}

// ---- BaoLiaoPublicFrameModel

void BaoLiaoPublicFrameModel::setBaoLiaoPublicModel(const std::shared_ptr<BaoLiaoPublicModel>& model)
{
    model_ = model;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    publicImageViewF = CGRectMake(kRecsNoticeMargin, kRecsNoticeMargin, 77, 40);
    const CGSize text = NSString_QJExt::sizeOfTextWithMaxSize(model ? model->showNote() : std::string(),
                                                              CGSizeMake(W - 2 * kRecsNoticeMargin, CGFLOAT_MAX),
                                                              UIFont::systemFontOfSize(BaoLiaoPublicModel::kFontSize));
    descriptionLabelF = CGRectMake(kRecsNoticeMargin, kRecsNoticeMargin, text.width, text.height);
    grayViewF = CGRectMake(0, CGRectGetMaxY(descriptionLabelF) + kRecsNoticeGap, W, kRecsNoticeStrip);
    cellHeight = CGRectGetMaxY(grayViewF);
}

// ---- BaoLiaoDetailFellowModel

const nw::ModelSchema& BaoLiaoDetailFellowModel::modelSchema()
{
    static const nw::ModelSchema schema("BaoLiaoDetailFellowModel", &QJModel::modelSchema(), {
        nw::property("fellowid", &BaoLiaoDetailFellowModel::fellowid),
        nw::property("fellowtitle", &BaoLiaoDetailFellowModel::fellowtitle),
        nw::property("fellowusername", &BaoLiaoDetailFellowModel::fellowusername),
        nw::property("fellowtime", &BaoLiaoDetailFellowModel::fellowtime),
        nw::property("fellowcontent", &BaoLiaoDetailFellowModel::fellowcontent),
    });
    return schema;
}

namespace nw::reports {

std::string recordText(const Json& record, const char* key)
{
    const Json* found = nw::objectForKey(record, key);
    if (!found) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    return "";
}

CGFloat widthFactor() { return AutoFitWidthHeight::autoFitWidthBase5S(1); }

CGFloat reportRowHeight() { return kRecsReportRowBase * widthFactor() + kRecsReportRowExtra; }

void registerReportRecords()
{
    registerModelClass<HHSourceModel>();
    registerModelClass<BaoLiaoPublicModel>();
    registerModelClass<BaoLiaoDetailFellowModel>();
}

}  // namespace nw::reports
