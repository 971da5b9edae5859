#pragma once

// Reads a properties file, a small XML document of typed, named values:
//
//   <Properties>
//     <String id="Title">Zindle</String>
//     <StringArray id="Names"><String>a</String><String>b</String></StringArray>
//     <Boolean id="Sound">yes</Boolean>
//     <Integer id="Colour">0xFF8000</Integer>
//     <Double id="Speed">1.5</Double>
//   </Properties>
//
// Each value goes into the application's property maps as soon as it is read,
// so a failure keeps everything read before it. String properties with a
// numeric id also fill the localisation table (through TandoAppBase::SetString).
// Use one reader per file: the first failure sticks.

#include <memory>
#include <string>
#include <vector>

#include "TandoAppFramework/Base/TandoString.h"

namespace Tando {

class Buffer;
class TandoAppBase;
class XMLParser;

class PropertiesParser {
public:
    // The application receives the values; it is not owned.
    explicit PropertiesParser(TandoAppBase* app);
    virtual ~PropertiesParser();

    // The file is decoded by its byte-order mark (none: one byte per character).
    [[nodiscard]] bool ParsePropertiesFile(const std::string& fileName);
    // The buffer holds UTF-8 text.
    [[nodiscard]] bool ParsePropertiesBuffer(const Buffer& buffer);

    // The first failure, with " on Line <n>" and " in File '<name>'" when known.
    TandoString GetErrorText() const;
    // Records the failure unless one is recorded already.
    void Fail(const std::wstring& text);

protected:
    bool DoParseProperties();
    // The inside of one Properties element.
    bool ParseProperties();
    // Reads up to a value element's end tag; *out is its (last) text.
    bool ParseSingleElement(std::wstring* out);
    // Reads the String elements of a StringArray up to its end tag.
    bool ParseStringArray(std::vector<std::string>* out);

    TandoAppBase* mApp;
    std::unique_ptr<XMLParser> mXMLParser; // only while a parse runs
    std::wstring mErrorText;
    bool mHasFailed;
    // The buffer being read had bytes that are not UTF-8; the text stops before them.
    bool mInputCut;

private:
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;
};

} // namespace Tando
