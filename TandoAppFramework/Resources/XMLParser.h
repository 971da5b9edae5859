#pragma once

// Forgiving pull reader of the framework's small XML files (properties files,
// the resource manifest, the other-games list). Knows start, end and
// self-closing tags, attributes, text, comments and processing instructions,
// and nothing else of XML. Each NextElement call returns one node; the names
// of the elements still open are kept so every end tag is checked against its
// start tag. Callers stop at the first failure.
//
// What one input may make it read is bounded (see the limits below), so a
// runaway or hostile file fails with an error text instead of exhausting
// memory or time.

#include <cstdint>
#include <string>

#include "TandoAppFramework/Resources/EncodingParser.h"
#include "TandoAppFramework/Resources/XMLElement.h"

namespace Tando {

class XMLParser : public EncodingParser {
public:
    // Characters delivered by the character source since the input was given
    // (the end tags generated for self-closing tags count too).
    static constexpr int MAX_DOCUMENT_CHARS = 8 * 1024 * 1024;
    // A tag name, attribute name or instruction target.
    static constexpr int MAX_NAME_CHARS = 1024;
    // A text node, attribute value, instruction body or comment.
    static constexpr int MAX_VALUE_CHARS = 1024 * 1024;
    // The joined names of the open elements ("a/b/c"); every node carries a copy.
    static constexpr int MAX_PATH_CHARS = 4096;

    XMLParser();
    ~XMLParser() override;

    // On failure: line 0 and the failure "Unable to open file <name>".
    // On success the name is kept and the reading state starts afresh.
    [[nodiscard]] bool OpenFile(const std::string& fileName) override;
    // Starts afresh, then reads the string (before any open file).
    void SetStringSource(const std::wstring& text) override;
    // Reads the next node into the element (reset first). False at the end of
    // the input with HasFailed() false, or on a failure with HasFailed() true.
    virtual bool NextElement(XMLElement* element);
    // Widens each byte to one character; decode UTF-8 text to a wide string first.
    virtual void SetStringSource(const std::string& text);

    // Empty path, line 1, no failure.
    void Init();
    // Records a failure; a later one replaces the text.
    void Fail(const std::wstring& text);

    bool HasFailed() const;
    std::wstring GetErrorText() const;
    // 1 after Init, plus one for every line feed read; 0 after a failed OpenFile.
    int GetCurrentLineNum() const;
    // The name of the last file opened successfully.
    std::string GetFileName() const;

    // Inserts or replaces a decoded attribute; true when the name is new. A
    // new name joins the order list, except "/".
    bool AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);
    // The same on the raw (as written) attributes.
    bool AddAttributeEncoded(XMLElement* element, const std::wstring& name, const std::wstring& value);

protected:
    std::string mFileName;
    std::wstring mErrorText;
    int mLineNum;
    bool mHasFailed;
    std::wstring mPath; // open elements, outermost first, joined by "/"
    int mCharsRead;     // towards MAX_DOCUMENT_CHARS

private:
    struct ReadState;

    // Stores the buffered attribute and empties the buffers; false (failed)
    // when the name or value is over its limit.
    bool StoreAttribute(XMLElement* element, ReadState& state);
    bool FinishStartTag(XMLElement* element, ReadState& state);
    bool FinishEndTag(XMLElement* element);
    // Fail with "Name Too Long" / "Value Too Long" and answer false when the
    // text is longer than its limit plus slack.
    bool NameWithinLimit(const std::wstring& text, int slack = 0);
    bool ValueWithinLimit(const std::wstring& text, int slack = 0);
};

} // namespace Tando
