#pragma once
// The city list of the app bundle: `ParseXML` reads the files "citys.xml" (the weather page, the
// city chooser and the member centre's weather row) and "LanData.xml" into `TQCityData` records.
//
// A city file is a run of "Data" elements holding text only; every three values make one city:
// name, code, pinyin. Other elements and text outside "Data" are ignored. A triple whose name does
// not begin with a character of the Basic Multilingual Plane beyond U+07FF (a Chinese name, not
// a heading in Latin letters) is dropped, and the next triple is read as usual. A "Data" element
// gives one value: its text joined, whatever runs the parser reports it in (entities, CDATA).
// A missing or malformed file gives the records read before the fault (none for a missing one),
// and the fault goes to the console.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/xml_parser.hpp"

class TQCityData {
public:
    // A new empty record.
    static std::shared_ptr<TQCityData> data();

    std::string cityName;
    // The city's code in the list.
    std::string zipCode;
    std::string CityPY;
};

class ParseXML : public NSXMLParserDelegate, public std::enable_shared_from_this<ParseXML> {
public:
    static std::shared_ptr<ParseXML> make();

    // The records of the last parse.
    std::vector<std::shared_ptr<TQCityData>> result;
    // The values of the record being read.
    std::vector<std::string> dataArr;
    bool isData = false;

    // Parses "citys.xml" afresh and returns its records in file order.
    std::vector<std::shared_ptr<TQCityData>> getADData();
    // The same with "LanData.xml".
    std::vector<std::shared_ptr<TQCityData>> getLANdata();
    // Parses the bundle file NAME.xml into `result`, starting afresh.
    void BeiginParXML(const std::string& name);
    // Parses the file at `path` with the same rules, adding to the current lists.
    void parseXMLFileAtURL(const std::string& path);

    // ---- NSXMLParserDelegate
    void didStartElement(NSXMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
                         const std::string& qualifiedName,
                         const std::map<std::string, std::string>& attributes) override;
    void didEndElement(NSXMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
                       const std::string& qualifiedName) override;
    void foundCharacters(NSXMLParser& parser, const std::string& string) override;

private:
    ParseXML() = default;
    void parseData(std::string bytes, const std::string& source);
    void valueRead(std::string value);

    // Values read towards the record in progress.
    int count_ = 0;
    // The text of the "Data" element being read, joined across the parser's runs.
    std::string value_;
};

namespace nw::weather {

// The last record, in list order, whose name is a prefix of `place` (so "长沙市" finds "长沙");
// null when none is.
std::shared_ptr<TQCityData> lastCityPrefixing(const std::vector<std::shared_ptr<TQCityData>>& cities,
                                              const std::string& place);

}  // namespace nw::weather
