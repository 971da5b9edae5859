// Filling the catalogues from an XML resource manifest: the content of one
// group element at a time, read through mXMLParser, with defaults for paths
// and id prefixes. The game itself uses the binary maps.

#include "TandoAppFramework/Resources/ResourceManager.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Resources/XMLElement.h"
#include "TandoAppFramework/Resources/XMLParser.h"

#include <cwchar>

namespace Tando {

namespace {

// Points into the element's own attribute map, so the result holds only until the element is read
// over or destroyed. Null means the attribute is absent; one that is present but empty gives a
// pointer to an empty string, and callers rely on that difference. Names must match exactly, case
// included.
const std::wstring* Attribute(const XMLElement* element, const wchar_t* name)
{
    auto found = element->mAttributes.find(name);
    return found != element->mAttributes.end() ? &found->second : nullptr;
}

// Presence alone counts, whatever the value: bold="0" still switches bold on.
bool HasAttribute(const XMLElement* element, const wchar_t* name)
{
    return Attribute(element, name) != nullptr;
}

// Base 10, leading blanks skipped, stopping at the first non-digit; no digits give 0.
int ReadDecimal(const wchar_t* text)
{
    // Where long is 64 bits wide a value can lie outside the int range, and the two tests below
    // pin it to the nearest limit instead of letting the cast wrap. "5000000000" gives INT32_MAX.
    // Where long is 32 bits, wcstol has already limited it.
    long value = std::wcstol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

int ReadDecimal(const std::wstring& text)
{
    return ReadDecimal(text.c_str());
}

// 0 none, 1 once, 2 ping-pong, 3 loop; -1 for anything else.
int AnimType(const std::wstring& text)
{
    static const wchar_t* const kNames[] = {L"none", L"once", L"pingpong", L"loop"};
    for (int i = 0; i < 4; ++i) {
        if (wcsicmp(text.c_str(), kNames[i]) == 0)
            return i;
    }
    return -1;
}

// Takes off one slash at most. ParseSetDefaults puts one back on paths, so "images" and "images/"
// both end as "images/".
std::string WithoutTrailingSlash(std::string text)
{
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

// The list is replaced and never ends up empty. "3,,5" gives 3, 0, 5: the second read starts on a
// comma and finds no digits. "4," gives 4, 0, because the position after the last comma is the
// terminator, and an empty text gives a single 0.
void ReadIntVector(const std::wstring& text, std::vector<int>& list)
{
    list.clear();
    size_t pos = 0;
    for (;;) {
        // Read in place: a copy of the rest per number made long lists quadratic.
        list.push_back(ReadDecimal(text.c_str() + pos));
        size_t comma = text.find(L',', pos);
        if (comma == std::wstring::npos)
            break;
        pos = comma + 1;
    }
}

// Fills in what all kinds share and files the record in its catalogue and group. The result
// decides ownership: on true the map owns the record, on false nothing was filed and the caller
// must delete it. Atlas entries pass readPath as false, since they have no picture file of their
// own.
bool ResourceManager::ParseCommonResource(XMLElement* element, BaseRes* res, ResMap& map, bool readPath)
{
    if (readPath) {
        const std::wstring* path = Attribute(element, L"path");
        if (path == nullptr || path->empty())
            return Fail("No path specified.");
        res->mXMLAttributes = element->mAttributes;
        res->mFromProgram = false;
        std::string narrow = WStringToString(*path);
        // A leading '!' marks a special path, such as "!program", "!sys:" or "!ref:". It is kept
        // as written, because the default folder in front would hide the mark from the code that
        // tests for it.
        if (!narrow.empty() && narrow[0] == '!') {
            res->mPath = narrow;
            res->mFromProgram = narrow == "!program";
        } else {
            res->mPath = mDefaultPath + narrow;
        }
    }

    // An explicit id wins, then the file name from the path; the default prefix goes before both.
    // An entry without an id is filed under the bare prefix, so a second one under the same prefix
    // fails as a duplicate.
    std::string id;
    if (const std::wstring* value = Attribute(element, L"id"))
        id = mDefaultIdPrefix + WStringToString(*value);
    else if (readPath)
        id = mDefaultIdPrefix + GetFileName(res->mPath, true);
    else
        id = mDefaultIdPrefix;

    // Held across both insertions, so that no other thread finds the record in the catalogue while
    // its group does not list it yet.
    std::lock_guard<std::recursive_mutex> lock(mLock);
    res->mGroup = mCurGroup;
    res->mId = id;
    // emplace leaves the map untouched when the id is taken, so the earlier record stays and this
    // one still belongs to the caller.
    if (!map.emplace(id, res).second)
        return Fail("Resource already defined.");
    if (mCurGroupList != nullptr)
        mCurGroupList->push_back(res);
    else
        mGroupLists[mCurGroup].push_back(res);
    return true;
}

// Shared by images and atlases, as an atlas record is an image record too. It runs after the
// record is filed, so a failure here must not delete it: the catalogue and the group list already
// point to it.
bool ResourceManager::ParseImageResourceAttribs(XMLElement* element, ImageRes* res)
{
    res->mNoPalette = !HasAttribute(element, L"nopal");
    res->mDDSurface = HasAttribute(element, L"ddsurface");
    // Without an application the drawing counts as not accelerated, so "nobits2d" applies and
    // "nobits3d" does not.
    bool accelerated = mApp != nullptr && mApp->Is3DAccelerated();
    res->mNoBits = HasAttribute(element, L"nobits") || (HasAttribute(element, L"nobits3d") && accelerated) ||
                   (HasAttribute(element, L"nobits2d") && !accelerated);
    res->mNoAlpha = !HasAttribute(element, L"noalpha");

    // At most one of the four wishes ends up set. A missing or unknown format leaves all of them
    // false.
    res->mA4R4G4B4 = res->mA8R8G8B8 = res->mR5G6B5 = res->mA1R5G5B5 = false;
    if (const std::wstring* format = Attribute(element, L"format")) {
        res->mA4R4G4B4 = wcsicmp(format->c_str(), L"a4r4g4b4") == 0;
        res->mA8R8G8B8 = wcsicmp(format->c_str(), L"a8r8g8b8") == 0;
        res->mR5G6B5 = wcsicmp(format->c_str(), L"r5g6b5") == 0;
        res->mA1R5G5B5 = wcsicmp(format->c_str(), L"a1r5g5b5") == 0;
    }
    const std::wstring* properties = Attribute(element, L"properties");
    res->mMinSubdivide = properties != nullptr && wcsicmp(properties->c_str(), L"minsubdivide") == 0;

    const std::wstring* value = Attribute(element, L"alphaimage");
    res->mAlphaImage = value != nullptr ? mDefaultPath + WStringToString(*value) : std::string();
    res->mAlphaColor = 0x00FFFFFF;
    // Read as hexadecimal, with or without "0x": "ff8000" gives 0x00FF8000. Text that is not a
    // number keeps the white set above.
    if ((value = Attribute(element, L"alphacolor")) != nullptr) {
        unsigned long color = 0;
        if (std::swscanf(value->c_str(), L"%lx", &color) == 1)
            res->mAlphaColor = static_cast<uint32_t>(color);
    }
    value = Attribute(element, L"variant");
    res->mVariant = value != nullptr ? WStringToString(*value) : std::string();
    value = Attribute(element, L"alphagrid");
    res->mAlphaGridImage = value != nullptr ? mDefaultPath + WStringToString(*value) : std::string();
    value = Attribute(element, L"rows");
    res->mRows = value != nullptr ? ReadDecimal(*value) : 1;
    value = Attribute(element, L"cols");
    res->mCols = value != nullptr ? ReadDecimal(*value) : 1;

    res->mAnimInfo = AnimInfo();
    if ((value = Attribute(element, L"anim")) != nullptr) {
        int type = AnimType(*value);
        if (type < 0)
            return Fail("Invalid animation type.");
        res->mAnimInfo.mType = type;
    }
    // Delays and frame lists are looked at only for an animated image; with "none" or no "anim"
    // attribute they are ignored.
    if (res->mAnimInfo.mType != 0) {
        int beginDelay = 0;
        int endDelay = 0;
        if ((value = Attribute(element, L"framedelay")) != nullptr)
            res->mAnimInfo.mFrameDelay = ReadDecimal(*value);
        if ((value = Attribute(element, L"begindelay")) != nullptr)
            beginDelay = ReadDecimal(*value);
        if ((value = Attribute(element, L"enddelay")) != nullptr)
            endDelay = ReadDecimal(*value);
        if ((value = Attribute(element, L"perframedelay")) != nullptr)
            ReadIntVector(*value, res->mAnimInfo.mPerFrameDelays);
        if ((value = Attribute(element, L"framemap")) != nullptr)
            ReadIntVector(*value, res->mAnimInfo.mFrameMap);
        // Comes last because it needs the rows, columns and delays read above. The cel count
        // passed is the larger of the two dimensions: 1 row by 8 columns gives 8, and 2 by 4 gives
        // 4.
        res->mAnimInfo.Compute(res->mRows > res->mCols ? res->mRows : res->mCols, beginDelay, endDelay);
    }
    return true;
}

// The record is deleted only when filing it failed. Once ParseCommonResource returns true the
// catalogue owns it, even if the attributes then turn out invalid.
bool ResourceManager::ParseImageResource(XMLElement* element)
{
    ImageRes* res = new ImageRes();
    if (!ParseCommonResource(element, res, mImageMap, true)) {
        delete res;
        return false;
    }
    // A program-supplied image has no file to find.
    if (!res->mFromProgram)
        ResolveResPath(res);
    return ParseImageResourceAttribs(element, res);
}

bool ResourceManager::ParseAtlasResource(XMLElement* element)
{
    AtlasRes* res = new AtlasRes();
    if (!ParseCommonResource(element, res, mAtlasMap, true)) {
        delete res;
        return false;
    }
    if (!res->mFromProgram)
        ResolveResPath(res);
    // The atlas-entry elements that follow attach themselves to this record, until ParseResources
    // meets the atlas end tag and clears it.
    mCurrentAtlas = res;
    return ParseImageResourceAttribs(element, res);
}

bool ResourceManager::ParseSoundResource(XMLElement* element)
{
    SoundRes* res = new SoundRes();
    if (!ParseCommonResource(element, res, mSoundMap, true)) {
        delete res;
        return false;
    }
    if (!res->mFromProgram)
        ResolveResPath(res);
    res->mSoundId = -1;
    // A negative volume means none is applied, so a missing or unreadable "volume" leaves the
    // sound's level alone. In the same way a panning of 0 is not applied.
    res->mVolume = -1.0;
    res->mPanning = 0;
    if (const std::wstring* volume = Attribute(element, L"volume")) {
        double value = 0.0;
        if (std::swscanf(volume->c_str(), L"%lf", &value) == 1)
            res->mVolume = value;
    }
    if (const std::wstring* pan = Attribute(element, L"pan")) {
        int value = 0;
        if (std::swscanf(pan->c_str(), L"%d", &value) == 1)
            res->mPanning = value;
    }
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement* element)
{
    FontRes* res = new FontRes();
    if (!ParseCommonResource(element, res, mFontMap, true)) {
        delete res;
        return false;
    }
    if (!res->mFromProgram)
        ResolveResPath(res);
    res->mFont = nullptr;
    res->mImage = nullptr;
    const std::wstring* value = Attribute(element, L"image");
    res->mImagePath = value != nullptr ? WStringToString(*value) : std::string();
    value = Attribute(element, L"tags");
    res->mTags = value != nullptr ? WStringToString(*value) : std::string();

    // The prefix is still at the start because ParseCommonResource adds no default folder to paths
    // beginning with '!'. "!sys:Arial" becomes "Arial" below, while the id, formed earlier, does
    // not change. Size and style attributes are read for these fonts only.
    res->mSysFont = res->mPath.compare(0, 5, "!sys:") == 0;
    if (!res->mSysFont)
        return true;
    res->mPath.erase(0, 5);
    value = Attribute(element, L"size");
    res->mSize = value != nullptr ? ReadDecimal(*value) : 0;
    if (res->mSize <= 0)
        return Fail("SysFont needs point size");
    res->mBold = HasAttribute(element, L"bold");
    res->mItalic = HasAttribute(element, L"italic");
    res->mShadow = HasAttribute(element, L"shadow");
    res->mUnderline = HasAttribute(element, L"underline");
    return true;
}

// Each default changes only when its attribute is present. Inside an atlas readPath is false, so a
// "path" there is ignored and only the id prefix can change.
bool ResourceManager::ParseSetDefaults(XMLElement* element, bool readPath)
{
    const std::wstring* value = readPath ? Attribute(element, L"path") : nullptr;
    if (value != nullptr) {
        std::string path = WithoutTrailingSlash(WStringToString(*value));
        // An empty value clears the default rather than making paths absolute.
        mDefaultPath = path.empty() ? std::string() : path + "/";
    }
    if ((value = Attribute(element, L"idprefix")) != nullptr)
        mDefaultIdPrefix = WithoutTrailingSlash(WStringToString(*value));
    return true;
}

bool ResourceManager::ParseAtlasImageResource(XMLElement* element)
{
    AtlasImageRes* res = new AtlasImageRes();
    if (!ParseCommonResource(element, res, mAtlasImageMap, false)) {
        delete res;
        return false;
    }
    // From here on the record is filed; a failure leaves it as read so far.
    struct Required {
        // Pairs each compulsory attribute with the field it fills and its failure text. The loop
        // stops at the first one missing, with the fields before it already stored.
        const wchar_t* mName;
        int32_t* mField;
        const char* mFailure;
    } required[] = {
        {L"x", &res->mX, "AtlasEntry needs a 'x' attribute."},
        {L"y", &res->mY, "AtlasEntry needs a 'y' attribute."},
        {L"width", &res->mWidth, "AtlasEntry needs a 'width' attribute."},
        {L"height", &res->mHeight, "AtlasEntry needs a 'height' attribute."},
    };
    for (const Required& field : required) {
        const std::wstring* value = Attribute(element, field.mName);
        if (value == nullptr)
            return Fail(field.mFailure);
        *field.mField = ReadDecimal(*value);
    }
    const std::wstring* value = Attribute(element, L"rows");
    res->mRows = value != nullptr ? ReadDecimal(*value) : 1;
    value = Attribute(element, L"cols");
    res->mCols = value != nullptr ? ReadDecimal(*value) : 1;
    res->mAnimType = 0;
    if ((value = Attribute(element, L"anim")) != nullptr) {
        int type = AnimType(*value);
        if (type < 0)
            return Fail("Invalid animation type.");
        res->mAnimType = type;
    }
    // The delays stay as written in the entry; unlike for an image, no total is computed here.
    if (res->mAnimType != 0) {
        if ((value = Attribute(element, L"framedelay")) != nullptr)
            res->mFrameDelay = ReadDecimal(*value);
        if ((value = Attribute(element, L"begindelay")) != nullptr)
            res->mBeginDelay = ReadDecimal(*value);
        if ((value = Attribute(element, L"enddelay")) != nullptr)
            res->mEndDelay = ReadDecimal(*value);
        if ((value = Attribute(element, L"perframedelay")) != nullptr)
            ReadIntVector(*value, res->mPerFrameDelay);
        if ((value = Attribute(element, L"framemap")) != nullptr)
            ReadIntVector(*value, res->mFrameMap);
    }
    if (mCurrentAtlas == nullptr)
        return false;
    // The atlas's entry list is shared, so both directions of the link are made under the lock.
    // Appending keeps the entries in manifest order.
    std::lock_guard<std::recursive_mutex> lock(mLock);
    res->mAtlas = mCurrentAtlas;
    mCurrentAtlas->mEntries.push_back(res);
    return true;
}

// Expects the parser to stand just inside the group element, with mCurGroup already naming the
// group, since ParseCommonResource files records under it. Stops at the first failure; records
// filed before that stay in the catalogues.
bool ResourceManager::ParseResources()
{
    if (mXMLParser == nullptr)
        return false;
    mDefaultPath.clear();
    XMLElement element;
    for (;;) {
        if (!mXMLParser->NextElement(&element))
            return false;
        const std::wstring name = element.mValue;

        if (element.mKind == XML_START) {
            if (name == L"image" || name == L"sound" || name == L"font") {
                bool ok = name == L"image"   ? ParseImageResource(&element)
                          : name == L"sound" ? ParseSoundResource(&element)
                                             : ParseFontResource(&element);
                // Reads over the same element object, which from here on holds whatever follows
                // the start tag. That must be an end tag: these elements may have no content.
                if (!ok || !mXMLParser->NextElement(&element))
                    return false;
                if (element.mKind != XML_END)
                    return Fail("Unexpected element found.");
                continue;
            }
            if (name == L"SetDefaults") {
                ParseSetDefaults(&element, true);
                // Remembered so that a prefix set inside an atlas can be undone at its end.
                mSavedIdPrefix = mDefaultIdPrefix;
                if (!mXMLParser->NextElement(&element))
                    return false;
                if (element.mKind != XML_END)
                    return Fail("Unexpected element found.");
                continue;
            }
            if (name == L"atlas") {
                if (!ParseAtlasResource(&element) || !mXMLParser->NextElement(&element))
                    return false;
                if (element.mKind == XML_END)
                    return Fail("Atlas should contain AtlasEntry elements.");
                // On entry the element already holds the atlas's first child, so each round
                // handles the current element and then reads the next. End tags of entries and
                // SetDefaults match nothing and are simply passed over.
                for (;;) {
                    if (element.mValue == L"atlas") {
                        if (element.mKind != XML_END)
                            return Fail("Atlas end element not found.");
                        // With a group prefix "A_" and an atlas that sets "B_", the entries use
                        // "B_" and resources after the atlas use "A_" again.
                        mDefaultIdPrefix = mSavedIdPrefix;
                        mCurrentAtlas = nullptr;
                        break;
                    }
                    if (element.mKind != XML_END) {
                        if (element.mValue == L"SetDefaults") {
                            ParseSetDefaults(&element, false);
                        } else if (element.mValue == L"atlas-entry") {
                            if (!ParseAtlasImageResource(&element))
                                return false;
                        } else {
                            return Fail("Atlas group should only contain AtlasEntry and SetDefaults elements.");
                        }
                    }
                    if (!mXMLParser->NextElement(&element))
                        return false;
                }
                continue;
            }
            return Fail("Invalid Section '" + WStringToString(name) + "'");
        }
        if (element.mKind == XML_TEXT)
            return Fail("Element Not Expected '" + WStringToString(name) + "'");
        // The branches above consume the end tags of their own elements, so one arriving here
        // closes the group.
        if (element.mKind == XML_END) {
            mSavedIdPrefix.clear();
            return true;
        }
        // An instruction: passed over.
    }
}

} // namespace Tando
