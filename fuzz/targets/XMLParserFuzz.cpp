// The XML pull reader over a file in each of the character encodings, or over
// a string, reading every node to the end.

#include "fuzz/FuzzTarget.h"

#include <string>

#include "TandoAppFramework/Resources/XMLElement.h"
#include "TandoAppFramework/Resources/XMLParser.h"

ZINDLE_FUZZ_TARGET(XMLParser)
{
    if (size < 1)
        return 0;
    uint8_t mode = data[0];
    Tando::XMLParser parser;
    if (mode & 0x80) {
        parser.SetStringSource(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        parser.SetEncodingType(static_cast<Tando::EncodingType>(mode % 5));
        if (!parser.OpenFile(ZindleFuzz::ScratchFile("doc.xml", data + 1, size - 1)))
            return 0;
    }
    Tando::XMLElement element;
    while (parser.NextElement(&element)) {}
    parser.GetErrorText();
    parser.GetCurrentLineNum();
    return 0;
}
