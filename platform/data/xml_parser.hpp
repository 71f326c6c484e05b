#pragma once
// A streaming XML parser in the manner of the phone's: it reads a document from start to end and
// tells its delegate about each element start, element end and run of text as it goes.
//
// Namespace processing is off by default: an element's name is then reported as written
// ("dc:title") and its namespace address and qualified name are empty. With it on, the name is the
// local name, with the namespace address and the qualified name beside it.
//
// The document is never allowed to reach outside: no network, no DTD or external entity is loaded,
// and a document that declares entities of its own is refused (reported as a parse error before
// any of its entities is expanded). Malformed input ends the parse with an error; it never
// crashes. Text is reported in the runs the parser finds it in; CDATA sections count as text.
#include <map>
#include <memory>
#include <string>

class NSXMLParser;

class NSXMLParserDelegate {
public:
    virtual ~NSXMLParserDelegate() = default;
    virtual void didStartDocument(NSXMLParser&) {}
    virtual void didEndDocument(NSXMLParser&) {}
    // Attributes by qualified name.
    virtual void didStartElement(NSXMLParser&, const std::string& /*elementName*/, const std::string& /*namespaceURI*/,
                                 const std::string& /*qualifiedName*/,
                                 const std::map<std::string, std::string>& /*attributes*/)
    {
    }
    virtual void didEndElement(NSXMLParser&, const std::string& /*elementName*/, const std::string& /*namespaceURI*/,
                               const std::string& /*qualifiedName*/)
    {
    }
    virtual void foundCharacters(NSXMLParser&, const std::string& /*string*/) {}
    // Called once when the parse fails (malformed input, a refused declaration, an abort).
    virtual void parseErrorOccurred(NSXMLParser&, const std::string& /*error*/) {}
};

class NSXMLParser {
public:
    // The document's bytes.
    explicit NSXMLParser(std::string data);
    ~NSXMLParser();
    NSXMLParser(const NSXMLParser&) = delete;
    NSXMLParser& operator=(const NSXMLParser&) = delete;

    std::weak_ptr<NSXMLParserDelegate> delegate;
    bool shouldProcessNamespaces = false;

    // Runs the whole parse on the calling thread; true when the document was read to its end
    // without error.
    bool parse();
    // From a delegate callback: stops the parse, which then fails.
    void abortParsing();
    // The error of a failed parse; empty otherwise.
    const std::string& parserError() const { return error_; }
    // The line of the current position (during callbacks) or of the error.
    int lineNumber() const;

    struct Session;  // the state of a running parse (internal)

private:
    std::string data_;
    std::string error_;
    Session* session_ = nullptr;
    int line_ = 0;
};
