#pragma once
// The citizen reports' records: a report of the list (HHSourceModel) with its list call, the
// report notice (BaoLiaoPublicModel) whose text is indented around its picture, the notice row's
// frame (BaoLiaoPublicFrameModel), the official follow-up of a report (BaoLiaoDetailFellowModel),
// and the text tool that indents given lines (Indentation).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"

// One published report: every field a text, numbers taken as their decimal text. "image" holds
// picture addresses joined by ","; the first one is the row's picture.
class HHSourceModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string sourceid, title, notes, image, addtime, details, isreply, isfollow, username, phone, sourceway,
        providesource, integral, cluestate, video, audio;

    // The first address of `image` ("" when there is none).
    std::string firstImage() const;

    using Records = std::vector<std::shared_ptr<HHSourceModel>>;
    // "get.source.list" with the caller's parameters; the block runs on the main queue with the
    // records of "data", or none for a transport error, a reply that is no envelope with a "data"
    // array, and an empty "data" alike.
    static void postSourceDic(const Json& parameters, std::function<void(std::optional<Records>)> block);
    // The records of the dictionaries, in order (other values left out).
    static Records YYModel(const Json& array);
};

// The indentation tool: puts a prefix in front of given laid-out lines of a text.
class Indentation {
public:
    struct Rule {
        long row;            // zero-based line index
        std::string prefix;  // what goes in front of that line
    };
    struct Measure {
        std::string calculateText;
        UIFont calculateFont;
        CGFloat calculateWidth = 0;
    };
    // Applies the rules in order, laying the text out again before each, and answers the text.
    static std::string indentationRowsContent(const std::vector<Rule>& rules, Measure& measure);
    // One rule: a line after the first also ends the line before it with "\n". A line the text
    // does not reach is left alone (a one-line text keeps its one line).
    static void replaceTextRow(long row, const std::string& prefix, Measure& measure);
};

// The notice over the report list; "id" fills `ID`.
class BaoLiaoPublicModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    static constexpr CGFloat kFontSize = 17;
    static constexpr int kIndentSpaces = 17;

    std::int64_t ID = 0, notetype = 0, isenable = 0;
    std::string imageurl, contract, contractName, contractnote, telnumber, addtime;

    // A record from a reply dictionary, its `showNote` computed.
    static std::shared_ptr<BaoLiaoPublicModel> withDictionary(const Json& dictionary);
    const std::string& note() const { return note_; }
    // Stores the text and indents it: its first two laid-out lines open with 17 spaces, the
    // first ending in a line break, at the system font 17 and the screen width - 20.
    void setNote(const std::string& note);
    const std::string& showNote() const { return showNote_; }

private:
    std::string note_, showNote_;
};

// The notice row's layout for the screen width, computed once when the record is set.
class BaoLiaoPublicFrameModel {
public:
    void setBaoLiaoPublicModel(const std::shared_ptr<BaoLiaoPublicModel>& model);
    const std::shared_ptr<BaoLiaoPublicModel>& baoLiaoPublicModel() const { return model_; }
    CGRect publicImageViewF{}, descriptionLabelF{}, grayViewF{};
    CGFloat cellHeight = 0;

private:
    std::shared_ptr<BaoLiaoPublicModel> model_;
};

// One official follow-up of a report ("get.source.fellows"): the department, the time and the
// reply's HTML.
class BaoLiaoDetailFellowModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string fellowid, fellowtitle, fellowusername, fellowtime, fellowcontent;
};

namespace nw::reports {
// The width factor of the report rows: 1 on a 320-point screen, 375 / 320 and 414 / 320 on those
// widths, 1 on any other.
CGFloat widthFactor();
// Every report row, with or without a picture: 60 x factor + 20.
CGFloat reportRowHeight();
void registerReportRecords();
// A record's text, or its whole number written out; anything else (or nothing) as "".
std::string recordText(const Json& record, const char* key);
}  // namespace nw::reports
