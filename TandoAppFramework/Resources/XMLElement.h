#pragma once

// One node read by XMLParser::NextElement. The caller owns it and may reuse it:
// the parser resets it before filling it.

#include <list>
#include <map>
#include <string>

namespace Tando {

enum XMLElementKind {
    XML_NONE = 0,        // nothing read yet (only while a node is being read)
    XML_START = 1,       // start tag; an empty-element tag too, its end tag follows as its own node
    XML_END = 2,         // end tag
    XML_TEXT = 3,        // character data between tags
    XML_INSTRUCTION = 4, // processing instruction
    XML_COMMENT = 5      // comment; skipped, never returned
};

class XMLElement {
public:
    // Ordered by name (plain comparison of wide characters).
    typedef std::map<std::wstring, std::wstring> AttributeMap;
    // Positions in the map in order of first appearance in the document.
    typedef std::list<AttributeMap::iterator> AttributeOrder;

    int mKind;                         // an XMLElementKind
    std::wstring mPath;                // parser's open-element path when the node began
    std::wstring mValue;               // tag name, text or instruction target; entities decoded
    std::wstring mRawValue;            // mValue before entity decoding
    std::wstring mBody;                // an instruction's remainder after its target; not decoded
    AttributeMap mAttributes;          // names and values entity-decoded
    AttributeMap mRawAttributes;       // as written
    AttributeOrder mAttributeOrder;    // positions in mAttributes
    AttributeOrder mRawAttributeOrder; // positions in mRawAttributes

    XMLElement();
    // The order lists hold positions in this element's own maps, so a copy
    // rebuilds them against its own maps instead of pointing into the source.
    XMLElement(const XMLElement& other);
    XMLElement(XMLElement&& other) noexcept;
    XMLElement& operator=(const XMLElement& other);
    XMLElement& operator=(XMLElement&& other) noexcept;
    ~XMLElement();

    // Back to the empty state: kind XML_NONE, empty strings, maps and lists.
    void Clear();
    void swap(XMLElement& other) noexcept;
};

} // namespace Tando
