/*
 * Turns a bundled XML file into city records through parser callbacks. BeiginParXML empties the
 * lists and finds the file, parseXMLFileAtURL reads it whole, and parseData runs the parser to its
 * end before returning. Meanwhile the element callbacks gather one value at a time in value_, and
 * valueRead groups the values in threes. The parser gets its delegate as a weak pointer, so the
 * object must be owned by a shared_ptr, which make provides.
 */
#include "search/weather/parse_xml.hpp"

#include <fstream>
#include <sstream>

#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"

namespace {

constexpr const char* kCityListFile = "citys";
constexpr const char* kLanguageListFile = "LanData";
constexpr const char* kCityValueElement = "Data";
constexpr int kCityValuesPerRecord = 3;

// Whether the text's first UTF-16 unit takes three bytes in UTF-8 (U+0800 to U+FFFF).
bool beginsWithWideCharacter(const std::string& text)
{
    if (text.empty()) return false;
    const char16_t first = nw::characterAtIndex(text, 0);
    // "长" is U+957F and passes; "A" is U+0041 and does not.
    return first >= 0x0800;
}

}  // namespace

std::shared_ptr<TQCityData> TQCityData::data() { return std::make_shared<TQCityData>(); }

std::shared_ptr<ParseXML> ParseXML::make() { return std::shared_ptr<ParseXML>(new ParseXML()); }

std::vector<std::shared_ptr<TQCityData>> ParseXML::getADData()
{
    BeiginParXML(kCityListFile);
    // Returned as a copy, so the list outlives a parser made just for this call; the records
    // themselves are shared.
    return result;
}

std::vector<std::shared_ptr<TQCityData>> ParseXML::getLANdata()
{
    BeiginParXML(kLanguageListFile);
    return result;
}

void ParseXML::BeiginParXML(const std::string& name)
{
    // A file can end in the middle of a record. Values or a count left from it would shift the
    // name, code and pinyin of the next file.
    result.clear();
    dataArr.clear();
    isData = false;
    count_ = 0;
    const std::string path = NSBundle::mainBundle().pathForResource(name, "xml");
    if (path.empty()) {
        NSLog("ParseXML: the city list %s.xml is not in the bundle", name.c_str());
        return;
    }
    parseXMLFileAtURL(path);
}

void ParseXML::parseXMLFileAtURL(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        NSLog("ParseXML: cannot read %s", path.c_str());
        return;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    parseData(bytes.str(), path);
}

void ParseXML::parseData(std::string bytes, const std::string& source)
{
    NSXMLParser parser(std::move(bytes));
    parser.delegate = weak_from_this();
    parser.shouldProcessNamespaces = false;
    // Reset here as well, because parseXMLFileAtURL can be called without BeiginParXML, and an
    // earlier parse may have stopped inside an element.
    isData = false;
    value_.clear();
    if (!parser.parse())
        NSLog("ParseXML: %s stops at line %d: %s", source.c_str(), parser.lineNumber(),
                parser.parserError().c_str());
}

void ParseXML::didStartElement(NSXMLParser&, const std::string& elementName, const std::string&,
                               const std::string& qualifiedName, const std::map<std::string, std::string>&)
{
    const std::string& name = qualifiedName.empty() ? elementName : qualifiedName;
    if (name != kCityValueElement) return;
    isData = true;
    value_.clear();
}

void ParseXML::didEndElement(NSXMLParser&, const std::string&, const std::string&, const std::string&)
{
    // Any end closes a value: a "Data" element's text is one value, read once it is complete.
    if (!isData) return;
    isData = false;
    valueRead(std::move(value_));
    // A moved-from string has no specified content, so it is emptied explicitly.
    value_.clear();
}

void ParseXML::foundCharacters(NSXMLParser&, const std::string& string)
{
    if (isData) value_ += string;
}

// Collects values until three are there, then builds a city from them. dataArr is emptied after
// each triple, kept or dropped, so the three reads from its end are its whole content.
void ParseXML::valueRead(std::string value)
{
    dataArr.push_back(std::move(value));
    ++count_;
    if (count_ % kCityValuesPerRecord != 0) return;
    auto city = TQCityData::data();
    city->cityName = dataArr[dataArr.size() - 3];
    city->zipCode = dataArr[dataArr.size() - 2];
    city->CityPY = dataArr[dataArr.size() - 1];
    dataArr.clear();
    // Leaving count_ at 3 does no harm to the grouping: the next triple ends at 6, again a
    // multiple of three, and a kept city sets it back to 0.
    if (!beginsWithWideCharacter(city->cityName)) return;
    result.push_back(std::move(city));
    count_ = 0;
}

namespace nw::weather {

std::shared_ptr<TQCityData> lastCityPrefixing(const std::vector<std::shared_ptr<TQCityData>>& cities,
                                              const std::string& place)
{
    // Runs through the whole list, so position decides and not length: for "长沙县", a list with "长沙"
    // before "长沙县" gives "长沙县", the reverse order gives "长沙".
    std::shared_ptr<TQCityData> found;
    for (const auto& city : cities)
        if (city && nw::hasPrefix(place, city->cityName)) found = city;
    return found;
}

}  // namespace nw::weather
