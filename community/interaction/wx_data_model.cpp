/*
 * Fills posts from JSON records through a schema and builds the styled text in which topic names
 * carry link attributes. The schema routes "details" and "topics" through their setters, and
 * either setter rebuilds the styled text from what both fields hold at that moment, so the two
 * keys may arrive in either order. The picture list is not stored but filtered from the raw
 * "image" value on request.
 */
#include "community/interaction/wx_data_model.hpp"

#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace {
constexpr CGFloat kPostFontSize = 15;

// A "topicname" or "topicid" as text: strings as they are, numbers in decimal.
std::string textOf(const Json* value)
{
    // A missing or null value becomes empty text, which makes matchTopic pass over a topic without
    // a name.
    if (!value || value->is_null()) return {};
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
    // Other kinds are written as JSON, so 1.5 becomes "1.5" and true becomes "true".
    return value->dump();
}
}  // namespace

UIColor nw::interaction::linkColor() { return UIColor::colorWithRed(88 / 255.0, 161 / 255.0, 253 / 255.0, 1); }

// The schema is built on the first call and then shared. Naming the parent's schema brings in the
// inherited fields, and a new field is filled from a record only once it is listed here.
const nw::ModelSchema& WXDataModel::modelSchema()
{
    static const nw::ModelSchema schema("WXDataModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("userid", &WXDataModel::userid),
                                            nw::property("title", &WXDataModel::title),
                                            nw::property("sourceid", &WXDataModel::sourceid),
                                            nw::property("username", &WXDataModel::username),
                                            nw::property("portrait", &WXDataModel::portrait),
                                            nw::property("addtime", &WXDataModel::addtime),
                                            nw::property("details", &WXDataModel::details, &WXDataModel::setDetails),
                                            nw::property("topics", &WXDataModel::topics, &WXDataModel::setTopics),
                                            nw::property("image", &WXDataModel::image),
                                            nw::property("sharecount", &WXDataModel::sharecount),
                                            nw::property("commentcount", &WXDataModel::commentcount),
                                            nw::property("praisecount", &WXDataModel::praisecount),
                                            nw::property("isparised", &WXDataModel::isparised),
                                        });
    return schema;
}

std::shared_ptr<WXDataModel> WXDataModel::withDictionary(const Json& record)
{
    if (!record.is_object()) return nullptr;
    return QJModel::modelOfDictionary<WXDataModel>(record);
}

const nw::ModelSchema& HuDongModel::modelSchema()
{
    // Built on the post's schema, so "details" and "topics" still go through the setters and this
    // type gets its links without code of its own.
    static const nw::ModelSchema schema("HuDongModel", &WXDataModel::modelSchema(),
                                        {
                                            nw::property("sourceType", &HuDongModel::sourceType),
                                            nw::property("columname", &HuDongModel::columname),
                                        });
    return schema;
}

std::shared_ptr<HuDongModel> HuDongModel::withDictionary(const Json& record)
{
    if (!record.is_object()) return nullptr;
    return QJModel::modelOfDictionary<HuDongModel>(record);
}

void WXDataModel::setDetails(const std::optional<std::string>& details)
{
    details_ = details;
    createAttributedText();
}

void WXDataModel::setTopics(const Json& topics)
{
    topics_ = topics;
    createAttributedText();
}

void WXDataModel::createAttributedText()
{
    // After the first of the two setters the other part is still null and nothing is built; the
    // second one produces the text.
    if (auto built = matchTopic(details_, topics_)) attributedText_ = std::move(built);
}

std::optional<NSAttributedString> WXDataModel::matchTopic(const std::optional<std::string>& details, const Json& topics)
{
    // Null topics give no styled text, but an empty array does: the plain text with its font and
    // no links.
    if (!details || topics.is_null()) return std::nullopt;
    NSMutableAttributedString text(*details);
    if (topics.is_array()) {
        for (const auto& topic : topics) {
            if (!topic.is_object()) continue;
            const std::string name = textOf(nw::objectForKey(topic, "topicname"));
            if (name.empty()) continue;
            // The search runs on the original text, and its ranges fit the styled copy because
            // attributes change no characters. In "go #run# now" the name "#run#" gives location 3
            // and length 5.
            const NSRange range = nw::rangeOfString(*details, name);
            if (range.location == NSNotFound || range.length == 0) continue;
            text.addAttribute(NSForegroundColorAttributeName, nw::interaction::linkColor(), range);
            text.addAttribute(nw::interaction::kTopicLinkText, name, range);
            text.addAttribute(nw::interaction::kTopicLinkID, textOf(nw::objectForKey(topic, "topicid")), range);
        }
    }
    // Set over the whole length, beside the link attributes and without replacing them, so text
    // outside the links gets the size too.
    text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(kPostFontSize), NSMakeRange(0, text.length()));
    return NSAttributedString(text);
}

std::vector<std::string> WXDataModel::images() const { return nw::interaction::pictureAddresses(image); }

namespace nw::interaction {

// What is no array gives an empty list, and entries that are numbers or empty are dropped: ["a",
// "", 5, "b"] gives "a" and "b". The row layout sizes the picture grid by this count.
std::vector<std::string> pictureAddresses(const Json& image)
{
    std::vector<std::string> addresses;
    if (!image.is_array()) return addresses;
    for (const auto& address : image)
        if (address.is_string() && !address.get_ref<const std::string&>().empty())
            addresses.push_back(address.get<std::string>());
    return addresses;
}

void registerPostRecords() { registerModelClass<WXDataModel>(); }
}  // namespace nw::interaction
