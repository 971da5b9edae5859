/*
 * Turns the characters delivered by the EncodingParser base into one XMLElement per NextElement
 * call. OpenFile or SetStringSource must supply the input first and reset the path, line and
 * character count, which then carry over from one call to the next. NextElement sorts characters
 * by the kind of node it is in and hands a finished tag to FinishStartTag or FinishEndTag, which
 * add to or cut the open-element path. Problems are recorded through Fail and end the call with
 * false.
 */
#include "TandoAppFramework/Resources/XMLParser.h"

#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

bool IsXMLSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool EndsWithSlash(const std::wstring& s)
{
    return !s.empty() && s.back() == L'/';
}

} // namespace

// What lives for one NextElement call: the attribute being read and the flags.
struct XMLParser::ReadState {
    std::wstring name;
    std::wstring value;
    // White space was seen but not yet acted on; the next kept character decides what it meant.
    bool pendingSpace = false;
    bool inQuotes = false;
    // Set when a quote closes and reset at '='. It tells the finished empty value in b="" from a
    // value that has not begun.
    bool quoteClosed = false;
    bool inAttributes = false;
    // Chooses the buffer: characters go to value when set, to name otherwise.
    bool afterEquals = false;
};

XMLParser::XMLParser()
    : mLineNum(0),
      mHasFailed(false),
      mCharsRead(0)
{
}

XMLParser::~XMLParser() = default;

bool XMLParser::OpenFile(const std::string& fileName)
{
    if (!EncodingParser::OpenFile(fileName)) {
        mLineNum = 0;
        Fail(L"Unable to open file " + StringToWString(fileName));
        return false;
    }
    mFileName = fileName;
    // Init wipes the failure of an earlier input, so it runs only once the new file is open.
    Init();
    return true;
}

void XMLParser::SetStringSource(const std::wstring& text)
{
    Init();
    EncodingParser::SetStringSource(text);
}

void XMLParser::SetStringSource(const std::string& text)
{
    Init();
    // The base widens the bytes and comes back through the wide override.
    EncodingParser::SetStringSource(text);
}

void XMLParser::Init()
{
    mPath.clear();
    mLineNum = 1;
    mHasFailed = false;
    mErrorText.clear();
    mCharsRead = 0;
}

void XMLParser::Fail(const std::wstring& text)
{
    mHasFailed = true;
    mErrorText = text;
}

bool XMLParser::HasFailed() const
{
    return mHasFailed;
}

std::wstring XMLParser::GetErrorText() const
{
    return mErrorText;
}

int XMLParser::GetCurrentLineNum() const
{
    return mLineNum;
}

std::string XMLParser::GetFileName() const
{
    return mFileName;
}

bool XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    // insert leaves an existing entry alone, so a repeated name gets its new value by assignment
    // and keeps its first place in the order list.
    std::pair<XMLElement::AttributeMap::iterator, bool> ins = element->mAttributes.insert({name, value});
    if (!ins.second) {
        ins.first->second = value;
        return false;
    }
    if (name != L"/")
        element->mAttributeOrder.push_back(ins.first);
    return true;
}

bool XMLParser::AddAttributeEncoded(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    std::pair<XMLElement::AttributeMap::iterator, bool> ins = element->mRawAttributes.insert({name, value});
    if (!ins.second) {
        ins.first->second = value;
        return false;
    }
    if (name != L"/")
        element->mRawAttributeOrder.push_back(ins.first);
    return true;
}

// With a limit of 1024, slack 0 accepts 1024 characters and slack 1 accepts 1025.
bool XMLParser::NameWithinLimit(const std::wstring& text, int slack)
{
    if (text.size() <= static_cast<size_t>(MAX_NAME_CHARS + slack))
        return true;
    Fail(L"Name Too Long");
    return false;
}

bool XMLParser::ValueWithinLimit(const std::wstring& text, int slack)
{
    if (text.size() <= static_cast<size_t>(MAX_VALUE_CHARS + slack))
        return true;
    Fail(L"Value Too Long");
    return false;
}

bool XMLParser::StoreAttribute(XMLElement* element, ReadState& state)
{
    // The limits apply to the text as written, before decoding. On failure neither map has been
    // changed.
    if (!NameWithinLimit(state.name) || !ValueWithinLimit(state.value))
        return false;
    AddAttribute(element, XMLDecodeString(state.name), XMLDecodeString(state.value));
    AddAttributeEncoded(element, state.name, state.value);
    // Besides making room for the next attribute, the empty name tells FinishStartTag that nothing
    // is left to store.
    state.name.clear();
    state.value.clear();
    return true;
}

// Runs at the closing '>'. It stores the last attribute, which no later character has flushed,
// finds out whether the tag closes itself, and only then adds the name to the path.
bool XMLParser::FinishStartTag(XMLElement* element, ReadState& state)
{
    bool closes = false;
    if (state.name == L"/") {
        // White space, then the slash: <a /> or <a b="1" />.
        closes = true;
    } else if (!state.name.empty()) {
        // The tag ended right after an attribute; a slash glued to its value
        // closes the tag. The slash goes before anything is decoded, so an
        // entity in the value is decoded exactly once.
        if (EndsWithSlash(state.value)) {
            state.value.pop_back();
            closes = true;
        }
        if (!StoreAttribute(element, state))
            return false;
    }
    // Without attributes the slash sits on the name: <a/> has been read as "a/".
    if (!closes && EndsWithSlash(element->mValue)) {
        element->mValue.pop_back();
        closes = true;
    }
    // Checked once the slash is gone: a name of 1024 characters plus its slash is 1025 long while
    // read and still passes here.
    if (!NameWithinLimit(element->mValue))
        return false;

    if (closes) {
        // The matching end tag comes out as a node of its own on the next call.
        PutString(L"</" + element->mValue + L">");
        state.name.clear();
    }

    // The name is still undecoded here, as it is in the generated end tag, so FinishEndTag
    // compares like with like. With "a" open, a start tag b makes the path "a/b".
    if (!mPath.empty())
        mPath += L'/';
    mPath += element->mValue;
    if (mPath.size() > static_cast<size_t>(MAX_PATH_CHARS)) {
        Fail(L"Nesting Too Deep");
        return false;
    }
    return true;
}

bool XMLParser::FinishEndTag(XMLElement* element)
{
    if (mPath.empty()) {
        Fail(L"Unexpected End");
        return false;
    }
    // For the path "a/b" the last slash is at 1, so the open name is "b" and the erase leaves "a".
    // With a single element open there is no slash and the path becomes empty.
    size_t slash = mPath.rfind(L'/');
    std::wstring open = (slash == std::wstring::npos) ? mPath : mPath.substr(slash + 1);
    if (open != element->mValue) {
        Fail(L"End '" + element->mValue + L"' Doesn't Match Start '" + open + L"'");
        return false;
    }
    mPath.erase(slash == std::wstring::npos ? 0 : slash);
    return true;
}

bool XMLParser::NextElement(XMLElement* element)
{
    if (element == nullptr) {
        Fail(L"Internal Error");
        return false;
    }

    for (;;) {
        element->Clear();
        // Copied before this node changes the path: for <b> inside <a> the start tag carries "a"
        // and the end tag "a/b".
        element->mPath = mPath;
        ReadState st;
        bool finished = false;

        while (!finished) {
            wchar_t c = 0;
            switch (GetChar(&c)) {
            case CHAR_OK: break;
            case CHAR_INVALID: Fail(L"Illegal Character"); return false;
            case CHAR_FAILED: Fail(L"Internal Error"); return false;
            case CHAR_END:
            default:
                // Input that ends between nodes is the normal end and records no failure; trailing
                // white space counts as that too, since it leaves the kind at XML_NONE. Text is
                // finished only by a following '<', so text running into the end fails.
                if (element->mKind == XML_NONE)
                    return false;
                Fail(L"Unexpected End of File");
                return false;
            }

            // A character that was put back is counted again when it is read again.
            if (mCharsRead >= MAX_DOCUMENT_CHARS) {
                Fail(L"Document Too Large");
                return false;
            }
            ++mCharsRead;

            if (c == L'\n')
                ++mLineNum;

            // Quotes and angle brackets mean nothing inside a comment; only "-->" ends it. A body
            // of "x-->" has 4 characters and is cut to "x".
            if (element->mKind == XML_COMMENT) {
                std::wstring& body = element->mBody;
                body += c;
                if (!ValueWithinLimit(body))
                    return false;
                size_t n = body.size();
                if (c == L'>' && n > 2 && body[n - 2] == L'-' && body[n - 3] == L'-') {
                    body.resize(n - 3);
                    finished = true;
                }
                continue;
            }

            if (element->mKind == XML_INSTRUCTION) {
                // The first white space switches from the target to the body and is itself kept:
                // <?x y?> gives the target "x" and the body " y".
                bool inBody = !element->mBody.empty() || IsXMLSpace(c);
                std::wstring& target = inBody ? element->mBody : element->mValue;
                target += c;
                if (!(inBody ? ValueWithinLimit(target) : NameWithinLimit(target)))
                    return false;
                size_t n = target.size();
                if (c == L'>' && n > 1 && target[n - 2] == L'?') {
                    target.resize(n - 2);
                    finished = true;
                }
                continue;
            }

            bool keep = false;
            if (c == L'"') {
                st.inQuotes = !st.inQuotes;
                if (!st.inQuotes)
                    st.quoteClosed = true;
                // In text a quote mark is content; in a tag it only delimits and is dropped.
                keep = (element->mKind == XML_NONE || element->mKind == XML_TEXT);
            } else if (st.inQuotes) {
                keep = true;
            } else if (c == L'<') {
                if (element->mKind == XML_TEXT) {
                    // The '<' belongs to the next node, so it goes back to the source and opens
                    // the tag on the next call.
                    PutChar(c);
                    finished = true;
                } else if (element->mKind == XML_NONE) {
                    element->mKind = XML_START;
                } else {
                    Fail(L"Unexpected '<'");
                    return false;
                }
            } else if (c == L'>') {
                if (element->mKind == XML_START) {
                    if (!FinishStartTag(element, st))
                        return false;
                    finished = true;
                } else if (element->mKind == XML_END) {
                    if (!FinishEndTag(element))
                        return false;
                    finished = true;
                } else {
                    Fail(L"Unexpected '>'");
                    return false;
                }
            } else if (c == L'/' && element->mKind == XML_START && element->mValue.empty()) {
                // This holds only before the first character of the name; a later slash is kept
                // and settled in FinishStartTag.
                element->mKind = XML_END;
            } else if (c == L'?' && element->mKind == XML_START && element->mValue.empty()) {
                element->mKind = XML_INSTRUCTION;
            } else if (IsXMLSpace(c)) {
                // Leading white space is dropped because nothing is pending until the node has a
                // character. Trailing white space goes too, as no kept character follows to act on
                // it.
                if (!element->mValue.empty())
                    st.pendingSpace = true;
            } else if (static_cast<uint32_t>(c) <= 0x20) {
                // White space was handled above, so this refuses the other control characters.
                // Inside quotes, comments and instructions they never get this far.
                Fail(L"Illegal Character");
                return false;
            } else {
                keep = true;
            }
            if (!keep)
                continue;

            if (element->mKind == XML_NONE)
                element->mKind = XML_TEXT;

            if (element->mKind == XML_START) {
                if (st.pendingSpace) {
                    if (!st.inAttributes) {
                        st.inAttributes = true;
                        st.afterEquals = false;
                    } else if (!st.inQuotes) {
                        // White space ends an attribute when another name follows, or when its
                        // value is complete, as between b="1" and c. White space before '=' does
                        // not, so b = "1" stays one attribute.
                        if ((!st.afterEquals && c != L'=') ||
                            (st.afterEquals && (!st.value.empty() || st.quoteClosed))) {
                            if (!StoreAttribute(element, st))
                                return false;
                        }
                        st.afterEquals = false;
                    }
                    st.pendingSpace = false;
                }
                // Names and values may run one over their limit while read: room
                // for a slash that closes the tag; the exact limit is checked
                // when they are stored.
                if (!st.inAttributes) {
                    element->mValue += c;
                    if (!NameWithinLimit(element->mValue, 1))
                        return false;
                    // Tested after each character, so <!--x turns into a comment although no white
                    // space follows the dashes.
                    if (element->mValue == L"!--")
                        element->mKind = XML_COMMENT;
                    continue;
                }
                if (!st.inQuotes && c == L'=') {
                    st.afterEquals = true;
                    st.quoteClosed = false;
                    continue;
                }
                if (st.afterEquals) {
                    st.value += c;
                    if (!ValueWithinLimit(st.value, 1))
                        return false;
                } else {
                    st.name += c;
                    if (!NameWithinLimit(st.name, 1))
                        return false;
                }
                continue;
            }

            // Text or end tag: runs of white space become one space between
            // other characters; quoted parts are kept as written.
            if (st.pendingSpace) {
                element->mValue += L' ';
                st.pendingSpace = false;
            }
            element->mValue += c;
            if (!(element->mKind == XML_TEXT ? ValueWithinLimit(element->mValue) : NameWithinLimit(element->mValue)))
                return false;
        }

        // Saved first because decoding replaces the value. The tag checks have already run on the
        // undecoded name.
        element->mRawValue = element->mValue;
        element->mValue = XMLDecodeString(element->mValue);
        if (element->mKind != XML_COMMENT)
            return true;
        // A comment is dropped; read on for the next node.
    }
}

} // namespace Tando
