/*
 * Reads an XML properties document and stores its values in the application under their ids. Both
 * entry points create a fresh XML reader and hand over to DoParseProperties, which walks the top
 * level and calls ParseProperties for each Properties section. The helpers below that consume one
 * entry up to its closing tag. Values are stored as they are read, so those before an error remain
 * in the application. The first failure is kept with its position, and the result is false once
 * one is recorded.
 */
#include "TandoAppFramework/Resources/PropertiesParser.h"

#include <cmath>
#include <cstdint>

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Resources/XMLParser.h"

namespace Tando {

namespace {

// True when every byte of the buffer belongs to a valid UTF-8 character, i.e.
// UTF8ToWideString converted all of it.
bool IsWholeUTF8(const Buffer& buffer)
{
    const char* text = reinterpret_cast<const char*>(buffer.GetDataPtr());
    int remaining = buffer.GetDataLen();
    while (remaining > 0) {
        wchar_t ch;
        // Zero means the bytes here form no valid character. Stopping then also keeps the loop
        // from running on without progress.
        int used = GetUTF8Char(&text, remaining, &ch);
        if (used == 0)
            return false;
        remaining -= used;
    }
    return true;
}

// StringToInt wraps silently; a decimal value must fit an int, a hexadecimal
// one 32 bits (it is a bit pattern, such as an 0xAARRGGBB colour). Follows
// StringToInt's syntax, which the text has already passed.
bool FitsInt32(const std::wstring& text)
{
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == L'-') {
        negative = true;
        i = 1;
    }
    uint64_t value = 0;
    bool hex = false;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        // The x counts only as the second character after a leading 0, as in 0x1F; the digits
        // after it are then taken in base 16.
        if (!hex && (c == L'x' || c == L'X') && i == 1 && value == 0) {
            hex = true;
            continue;
        }
        uint64_t digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else
            digit = c - L'A' + 10;
        value = value * (hex ? 16 : 10) + digit;
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    // Hexadecimal may use all 32 bits: 0xFF00FF00 passes, while the same number in decimal,
    // 4278255360, is refused below.
    if (hex)
        return true;
    // The negative side reaches one further: -2147483648 passes and 2147483648 does not.
    return value <= (negative ? 2147483648ull : 2147483647ull);
}

bool IsStart(const XMLElement& e, const wchar_t* name)
{
    return e.mKind == XML_START && e.mValue == name;
}

} // namespace

PropertiesParser::PropertiesParser(TandoAppBase* app)
    : mApp(app),
      mHasFailed(false),
      mInputCut(false)
{
}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParsePropertiesFile(const std::string& fileName)
{
    mXMLParser = std::make_unique<XMLParser>();
    mInputCut = false;
    if (!mXMLParser->OpenFile(fileName)) {
        // The failure must be recorded before the reader is dropped, because Fail asks the reader
        // for the text's position.
        Fail(mXMLParser->GetErrorText());
        mXMLParser.reset();
        return false;
    }
    return DoParseProperties();
}

bool PropertiesParser::ParsePropertiesBuffer(const Buffer& buffer)
{
    mXMLParser = std::make_unique<XMLParser>();
    // Remembered for DoParseProperties, since the converted text alone does not show that it was
    // cut at a bad byte.
    mInputCut = !IsWholeUTF8(buffer);
    mXMLParser->SetStringSource(buffer.UTF8ToWideString());
    return DoParseProperties();
}

TandoString PropertiesParser::GetErrorText() const
{
    return mErrorText;
}

void PropertiesParser::Fail(const std::wstring& text)
{
    // The first failure wins, since later ones are often its consequences. This lets callers
    // report again without losing the original text.
    if (mHasFailed)
        return;
    mHasFailed = true;
    mErrorText = text;
    if (mXMLParser == nullptr)
        return;
    int line = mXMLParser->GetCurrentLineNum();
    // The position is added only where the reader knows it; text parsed from a buffer may have no
    // file name.
    if (line > 0)
        mErrorText += StrFormat(L" on Line %d", line);
    std::string fileName = mXMLParser->GetFileName();
    if (!fileName.empty())
        mErrorText += L" in File '" + StringToWString(fileName) + L"'";
}

bool PropertiesParser::DoParseProperties()
{
    if (!mXMLParser->HasFailed()) {
        XMLElement e;
        // NextElement answers false both at the end and on a reading error, so the checks after
        // the loop ask the reader which it was.
        while (mXMLParser->NextElement(&e)) {
            if (e.mKind == XML_START) {
                if (e.mValue != L"Properties") {
                    Fail(L"Invalid Section '" + e.mValue + L"'");
                    break;
                }
                // False means that either Fail has been called already or the reader itself
                // failed, which is picked up after the loop.
                if (!ParseProperties())
                    break;
            } else if (e.mKind == XML_TEXT) {
                Fail(L"Element Not Expected '" + e.mValue + L"'");
                break;
            }
        }
    }

    // Bytes that are not UTF-8 cut the text short; reading that stops at the
    // cut is their failure, not a clean (or unexpected) end of the document.
    if (mInputCut && !mHasFailed &&
        (!mXMLParser->HasFailed() || mXMLParser->GetErrorText() == L"Unexpected End of File"))
        Fail(L"Illegal Character");
    // Has no effect when a failure was recorded above, so a more exact message is not replaced by
    // the reader's.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());

    mXMLParser.reset();
    return !mHasFailed;
}

// Starts just after the opening Properties tag and runs to its closing tag. False means a failure,
// either recorded here or left in the reader.
bool PropertiesParser::ParseProperties()
{
    XMLElement e;
    for (;;) {
        if (!mXMLParser->NextElement(&e))
            return false;

        if (e.mKind == XML_START) {
            // The last branch below treats whatever is left as a Double, so a kind added to this
            // list needs a branch of its own.
            const wchar_t* kinds[] = {L"String", L"StringArray", L"Boolean", L"Integer", L"Double"};
            bool known = false;
            for (const wchar_t* k : kinds)
                known = known || e.mValue == k;
            if (!known) {
                Fail(L"Invalid Section '" + e.mValue + L"'");
                return false;
            }

            XMLElement::AttributeMap::const_iterator id = e.mAttributes.find(L"id");
            // An entry without an id is not refused; it is stored under the empty key.
            std::string key = (id != e.mAttributes.end()) ? WStringToString(id->second) : std::string();

            if (IsStart(e, L"StringArray")) {
                std::vector<std::string> list;
                if (!ParseStringArray(&list))
                    return false;
                // An existing list is kept (unlike the single values, which replace).
                mApp->mStringListProperties.insert({key, list});
                continue;
            }

            std::wstring text;
            // The helper reads into an element of its own, so e still names the entry when its
            // kind is tested below.
            if (!ParseSingleElement(&text))
                return false;

            if (IsStart(e, L"String")) {
                mApp->SetString(key, text);
            } else if (IsStart(e, L"Boolean")) {
                // Upper-casing makes the words case-insensitive: "yes", "Yes" and "YES" are all
                // true. An empty entry matches neither list and fails.
                std::wstring upper = Upper(text);
                if (upper == L"1" || upper == L"YES" || upper == L"ON" || upper == L"TRUE") {
                    mApp->SetBoolean(key, true);
                } else if (upper == L"0" || upper == L"NO" || upper == L"OFF" || upper == L"FALSE") {
                    mApp->SetBoolean(key, false);
                } else {
                    Fail(L"Invalid Boolean Value: '" + upper + L"'");
                    return false;
                }
            } else if (IsStart(e, L"Integer")) {
                int value = 0;
                // The syntax check comes first because FitsInt32 assumes a well-formed number and
                // takes any character that is not a digit or a to f for a capital hexadecimal
                // digit.
                if (!StringToInt(text, &value) || !FitsInt32(text)) {
                    Fail(L"Invalid Integer Value: '" + text + L"'");
                    return false;
                }
                mApp->SetInteger(key, value);
            } else {
                double value = 0.0;
                // Infinity and not-a-number are refused even if the conversion accepts them.
                if (!StringToDouble(text, &value) || !std::isfinite(value)) {
                    Fail(L"Invalid Double Value: '" + text + L"'");
                    return false;
                }
                mApp->SetDouble(key, value);
            }
        } else if (e.mKind == XML_TEXT) {
            Fail(L"Element Not Expected '" + e.mValue + L"'");
            return false;
        } else if (e.mKind == XML_END) {
            // The helpers consume the closing tags of the entries, so an end seen here closes the
            // Properties section itself.
            return true;
        }
    }
}

bool PropertiesParser::ParseSingleElement(std::wstring* out)
{
    // Cleared first, so an element without text gives an empty string and not what the caller held
    // before.
    out->clear();
    XMLElement e;
    for (;;) {
        if (!mXMLParser->NextElement(&e))
            return false;
        if (e.mKind == XML_START) {
            Fail(L"Unexpected Section: '" + e.mValue + L"'");
            return false;
        }
        if (e.mKind == XML_TEXT)
            *out = e.mValue; // of several texts split by comments, the last counts
        else if (e.mKind == XML_END)
            return true;
    }
}

bool PropertiesParser::ParseStringArray(std::vector<std::string>* out)
{
    out->clear();
    XMLElement e;
    for (;;) {
        if (!mXMLParser->NextElement(&e))
            return false;
        if (e.mKind == XML_START) {
            // Only String items may stand in the array, and an id on one is ignored. Items keep
            // their document order, and duplicates stay.
            if (e.mValue != L"String") {
                Fail(L"Invalid Section '" + e.mValue + L"'");
                return false;
            }
            std::wstring text;
            if (!ParseSingleElement(&text))
                return false;
            out->push_back(WStringToString(text));
        } else if (e.mKind == XML_TEXT) {
            Fail(L"Element Not Expected '" + e.mValue + L"'");
            return false;
        } else if (e.mKind == XML_END) {
            return true;
        }
    }
}

} // namespace Tando
