// The commands of ".txt" font descriptors. Each command converts its
// parameters in order; list entries that are not acceptable mark the command
// as failed while the other entries still take effect.

#include "TandoAppFramework/Text/FontData.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace Tando {

namespace {

const wchar_t* const BAD_TYPE = L"Invalid Paramater Type";
const wchar_t* const SIZE_MISMATCH = L"List Size Mismatch";

// The one layer image that keeps full colour depth.
const wchar_t* const COMMANDS_FULL_COLOUR_IMAGE = L"Overload24-Gradient";

// These values also travel as a plain int, since DoLayerSetInts takes one and compares it with the
// names here.
enum CommandId {
    CMD_DEFINE,
    CMD_CREATE_HORZ_SPAN_RECT_LIST,
    CMD_SET_DEFAULT_POINT_SIZE,
    CMD_SET_CHAR_MAP,
    CMD_CREATE_LAYER,
    CMD_CREATE_LAYER_FROM,
    CMD_LAYER_REQUIRE_TAGS,
    CMD_LAYER_EXCLUDE_TAGS,
    CMD_LAYER_POINT_RANGE,
    CMD_LAYER_SET_POINT_SIZE,
    CMD_LAYER_SET_HEIGHT,
    CMD_LAYER_SET_IMAGE,
    CMD_LAYER_SET_DRAW_MODE,
    CMD_LAYER_SET_COLOR_MULT,
    CMD_LAYER_SET_COLOR_ADD,
    CMD_LAYER_SET_ASCENT,
    CMD_LAYER_SET_ASCENT_PADDING,
    CMD_LAYER_SET_LINE_SPACING_OFFSET,
    CMD_LAYER_SET_OFFSET,
    CMD_LAYER_SET_CHAR_WIDTHS,
    CMD_LAYER_SET_SPACING,
    CMD_LAYER_SET_IMAGE_MAP,
    CMD_LAYER_SET_CHAR_OFFSETS,
    CMD_LAYER_SET_KERNING_PAIRS,
    CMD_LAYER_SET_BASE_ORDER,
    CMD_LAYER_SET_CHAR_ORDERS,
    CMD_LAYER_SET_EX_INFO,
    CMD_LAYER_SET_ALPHA_CORRECTION
};

// One row of the command table. The handlers index the parameters without checking how many there
// are, so mCount must cover the highest index a handler uses: LayerPointRange has 4, and its
// handler reads elements 1 to 3.
struct CommandInfo {
    const wchar_t* mName;
    size_t mCount; // elements, the command name included
    CommandId mId;
};

// HandleCommand searches this from the top and takes the first name that matches. A new command
// needs a row here, an id above, and a case either in HandleCommand or in DoLayerSetInts.
const CommandInfo COMMANDS[] = {
    {L"Define", 3, CMD_DEFINE},
    {L"CreateHorzSpanRectList", 4, CMD_CREATE_HORZ_SPAN_RECT_LIST},
    {L"SetDefaultPointSize", 2, CMD_SET_DEFAULT_POINT_SIZE},
    {L"SetCharMap", 3, CMD_SET_CHAR_MAP},
    {L"CreateLayer", 2, CMD_CREATE_LAYER},
    {L"CreateLayerFrom", 3, CMD_CREATE_LAYER_FROM},
    {L"LayerRequireTags", 3, CMD_LAYER_REQUIRE_TAGS},
    {L"LayerExcludeTags", 3, CMD_LAYER_EXCLUDE_TAGS},
    {L"LayerPointRange", 4, CMD_LAYER_POINT_RANGE},
    {L"LayerSetPointSize", 3, CMD_LAYER_SET_POINT_SIZE},
    {L"LayerSetHeight", 3, CMD_LAYER_SET_HEIGHT},
    {L"LayerSetImage", 3, CMD_LAYER_SET_IMAGE},
    {L"LayerSetDrawMode", 3, CMD_LAYER_SET_DRAW_MODE},
    {L"LayerSetColorMult", 3, CMD_LAYER_SET_COLOR_MULT},
    {L"LayerSetColorAdd", 3, CMD_LAYER_SET_COLOR_ADD},
    {L"LayerSetAscent", 3, CMD_LAYER_SET_ASCENT},
    {L"LayerSetAscentPadding", 3, CMD_LAYER_SET_ASCENT_PADDING},
    {L"LayerSetLineSpacingOffset", 3, CMD_LAYER_SET_LINE_SPACING_OFFSET},
    {L"LayerSetOffset", 3, CMD_LAYER_SET_OFFSET},
    {L"LayerSetCharWidths", 4, CMD_LAYER_SET_CHAR_WIDTHS},
    {L"LayerSetSpacing", 3, CMD_LAYER_SET_SPACING},
    {L"LayerSetImageMap", 4, CMD_LAYER_SET_IMAGE_MAP},
    {L"LayerSetCharOffsets", 4, CMD_LAYER_SET_CHAR_OFFSETS},
    {L"LayerSetKerningPairs", 4, CMD_LAYER_SET_KERNING_PAIRS},
    {L"LayerSetBaseOrder", 3, CMD_LAYER_SET_BASE_ORDER},
    {L"LayerSetCharOrders", 4, CMD_LAYER_SET_CHAR_ORDERS},
    {L"LayerSetExInfo", 4, CMD_LAYER_SET_EX_INFO},
    {L"LayerSetAlphaCorrection", 3, CMD_LAYER_SET_ALPHA_CORRECTION},
};

// An "int" parameter: a literal number as written, never a define.
bool LiteralInt(const DataElement* element, int* out)
{
    *out = 0;
    // The list test must come before the cast, because only an element that is not a list may be
    // treated as a SingleDataElement.
    if (element == nullptr || element->mIsList)
        return false;
    return StringToInt(static_cast<const SingleDataElement*>(element)->mString, out);
}

// A "name" parameter: the text as written, upper-cased.
bool NameOf(const DataElement* element, std::wstring* out)
{
    // Null and list elements are refused and leave *out alone. Upper-casing makes "Main" and
    // "MAIN" the same name.
    if (element == nullptr || element->mIsList)
        return false;
    *out = StringToUpper(static_cast<const SingleDataElement*>(element)->mString);
    return true;
}

// Empty text fails too, so callers may read text[0] once this has returned true.
bool OneChar(const std::wstring& text)
{
    return text.size() == 1;
}

} // namespace

// Reports the outcome of a command whose entries were all tried.
static bool Finish(FontData* data, bool badType, bool sizeMismatch)
{
    // A bad entry outranks a size mismatch when both are set, so one command reports one error.
    if (badType)
        return data->Error(BAD_TYPE);
    if (sizeMismatch)
        return data->Error(SIZE_MISMATCH);
    return true;
}

// The glyph that one entry of a per-character list describes, with the
// entry's `count` numbers in `values`; null when the entry is not acceptable.
static CharData* GlyphEntry(FontData* data, FontLayer* layer, const std::wstring& text, const DataElement* element,
                            size_t count, std::vector<int>* values)
{
    // The count is 4 for an image rectangle and 2 for an offset. The tests run left to right, so
    // text[0] is read only for text of exactly one character. `values` may have been filled even
    // when the result is null.
    if (!OneChar(text) || !data->DataToIntVector(element, values) || values->size() != count)
        return nullptr;
    return layer->GetCharData(text[0]);
}

// Looks the command up by its first element, checks the number of elements against the table, and
// hands the whole command to the method for it. Parameter types are left to that method, which can
// rely on the count being right.
bool FontData::HandleCommand(const ListDataElement& command)
{
    const std::vector<DataElement*>& elements = command.mElementVector;
    if (elements.empty() || elements[0] == nullptr || elements[0]->mIsList)
        return Error(L"Unknown Command");
    const std::wstring& name = static_cast<const SingleDataElement*>(elements[0])->mString;

    const CommandInfo* info = nullptr;
    for (const CommandInfo& candidate : COMMANDS) {
        // The comparison ignores case, so "define" and "Define" are the same command.
        if (wcsicmp(name.c_str(), candidate.mName) == 0) {
            info = &candidate;
            break;
        }
    }
    if (info == nullptr)
        return Error(L"Unknown Command");
    // The name counts as an element, so SetDefaultPointSize passes with exactly 2. Extra
    // parameters are refused just like missing ones.
    if (elements.size() != info->mCount)
        return Error(L"Invalid Number of Parameters");

    switch (info->mId) {
    case CMD_DEFINE: return DoDefine(command);
    case CMD_CREATE_HORZ_SPAN_RECT_LIST: return DoCreateHorzSpanRectList(command);
    case CMD_SET_DEFAULT_POINT_SIZE: {
        int size = 0;
        // The number goes into a local first, so a parameter that does not convert leaves the old
        // default size in place.
        if (!LiteralInt(elements[1], &size))
            return Error(BAD_TYPE);
        mDefaultPointSize = size;
        return true;
    }
    case CMD_SET_CHAR_MAP: return DoSetCharMap(command);
    // Both ways of creating a layer share one method. The flag tells it whether element 2, the
    // source layer, exists and may be read.
    case CMD_CREATE_LAYER: return DoCreateLayer(command, false);
    case CMD_CREATE_LAYER_FROM: return DoCreateLayer(command, true);
    case CMD_LAYER_REQUIRE_TAGS: return DoLayerTags(command, true);
    case CMD_LAYER_EXCLUDE_TAGS: return DoLayerTags(command, false);
    case CMD_LAYER_SET_IMAGE: return DoLayerSetImage(command);
    case CMD_LAYER_SET_IMAGE_MAP: return DoLayerSetImageMap(command);
    case CMD_LAYER_SET_CHAR_OFFSETS: return DoLayerSetCharOffsets(command);
    case CMD_LAYER_SET_KERNING_PAIRS: return DoLayerSetKerningPairs(command);
    case CMD_LAYER_SET_EX_INFO: return DoLayerSetExInfo(command);
    case CMD_LAYER_SET_CHAR_WIDTHS: return DoLayerSetCharInts(command, false);
    case CMD_LAYER_SET_CHAR_ORDERS: return DoLayerSetCharInts(command, true);
    // The remaining commands set plain values on a layer. An id without a case there ends as an
    // unknown command.
    default: return DoLayerSetInts(command, info->mId);
    }
}

// Stores a value under a name, either a resolved list or a copy of a single element. Once the name
// has been accepted the old define is gone, so a value that then fails leaves the name without
// one.
bool FontData::DoDefine(const ListDataElement& command)
{
    const DataElement* nameElement = command.mElementVector[1];
    std::wstring name;
    // A name that IsImmediate accepts is refused along with an empty one.
    if (!NameOf(nameElement, &name) || name.empty() || IsImmediate(name))
        return Error(BAD_TYPE);

    // Removed first, so the value cannot refer to the name being redefined.
    RemoveDefine(name);
    const DataElement* value = command.mElementVector[2];
    if (value == nullptr)
        return Error(BAD_TYPE);
    if (value->mIsList) {
        // The smart pointer frees the half-built list when GetValues fails. On success release()
        // gives up ownership, and SetDefine receives the raw pointer.
        std::unique_ptr<ListDataElement> resolved(new ListDataElement());
        if (!GetValues(*static_cast<const ListDataElement*>(value), resolved.get()))
            return false;
        return SetDefine(name, resolved.release());
    }
    // A single value that names another define takes that define's content as it is now. SetDefine
    // gets a duplicate, so the new entry does not share an element with the other define or with
    // the command.
    const DataElement* named = Dereference(static_cast<const SingleDataElement*>(value)->mString);
    if (named != nullptr)
        return SetDefine(name, named->Duplicate());
    return SetDefine(name, value->Duplicate());
}

// Cuts a row of side-by-side rectangles and stores it as a define. The start rectangle (10, 0, 99,
// 20) with widths 5 and 7 gives (10, 0, 5, 20) and (15, 0, 7, 20). The third number of the start
// rectangle must be present but does not affect the result.
bool FontData::DoCreateHorzSpanRectList(const ListDataElement& command)
{
    const std::vector<DataElement*>& elements = command.mElementVector;
    std::wstring name;
    std::vector<int> rect;
    std::vector<int> widths;
    if (!NameOf(elements[1], &name) || !DataToIntVector(elements[2], &rect) || rect.size() != 4 ||
        !DataToIntVector(elements[3], &widths))
        return Error(BAD_TYPE);

    std::unique_ptr<ListDataElement> list(new ListDataElement());
    // Unsigned, so that sums past the int range wrap instead of overflowing.
    uint32_t x = static_cast<uint32_t>(rect[0]);
    for (int width : widths) {
        ListDataElement* entry = new ListDataElement();
        list->mElementVector.push_back(entry);
        const int values[4] = {static_cast<int>(x), rect[1], width, rect[3]};
        // The numbers are stored as text, the form in which single elements hold their values.
        for (int value : values)
            entry->mElementVector.push_back(new SingleDataElement(StrFormat(L"%d", value)));
        x += static_cast<uint32_t>(width);
    }
    // No widths at all give a define that holds an empty list.
    return SetDefine(name, list.release());
}

bool FontData::DoSetCharMap(const ListDataElement& command)
{
    std::vector<std::wstring> from;
    std::vector<std::wstring> to;
    if (!DataToStringVector(command.mElementVector[1], &from) || !DataToStringVector(command.mElementVector[2], &to))
        return Error(BAD_TYPE);
    // Checked before anything is changed, so lists of unequal length leave the present map alone.
    if (from.size() != to.size())
        return Error(SIZE_MISMATCH);

    bool badType = false;
    std::vector<CharMapping> records;
    for (size_t j = 0; j < from.size(); ++j) {
        if (!OneChar(from[j]) || !OneChar(to[j])) {
            badType = true;
            continue;
        }
        // Both sides of a mapping are kept as 16-bit values, the width of the fields in
        // CharMapping.
        records.emplace_back(static_cast<uint16_t>(from[j][0] & 0xFFFF), static_cast<uint16_t>(to[j][0] & 0xFFFF));
    }
    // Runs even when some entries were skipped. The good pairs take effect, and the command still
    // reports the bad ones.
    SetCharMap(records);
    return Finish(this, badType, false);
}

// Adds a layer to the end of the list, either fresh or copied from an existing one, and registers
// it under its upper-cased name.
bool FontData::DoCreateLayer(const ListDataElement& command, bool fromLayer)
{
    std::wstring wideName;
    std::string name;
    if (!NameOf(command.mElementVector[1], &wideName) || !LayerKey(wideName, &name))
        return Error(BAD_TYPE);
    FontLayer* source = nullptr;
    // Resolved before the list grows, so an unknown source adds no layer.
    if (fromLayer && !DataToLayer(command.mElementVector[2], &source))
        return Error(BAD_TYPE);

    if (source != nullptr)
        mFontLayerList.emplace_back(*source);
    else
        mFontLayerList.emplace_back(this);
    FontLayer& layer = mFontLayerList.back();
    // Name and order are set after the copy, so a layer made from another does not keep the
    // source's own. The third layer in the list gets base order 2.
    layer.mLayerName = name;
    layer.mBaseOrder = static_cast<int>(mFontLayerList.size() - 1);

    // On a repeated name the error is reported but the command returns true. The map goes on
    // pointing to the earlier layer, while the new one stays in the list and counts towards the
    // base order of the layers after it.
    if (mFontLayerMap.find(layer.mLayerName) != mFontLayerMap.end()) {
        Error(L"Layer Already Exists");
        return true;
    }
    // The address is kept, so mFontLayerList must leave its elements where they are as it grows.
    mFontLayerMap[layer.mLayerName] = &layer;
    return true;
}

bool FontData::DoLayerTags(const ListDataElement& command, bool required)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> tags;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToStringVector(command.mElementVector[2], &tags))
        return Error(BAD_TYPE);
    // One loop serves both commands, with the flag choosing the list. Tags are appended, so
    // repeating the command adds to the earlier tags instead of replacing them.
    std::vector<std::string>& list = required ? layer->mRequiredTags : layer->mExcludedTags;
    for (const std::wstring& tag : tags)
        list.push_back(WStringToString(StringToUpper(tag)));
    return true;
}

// Finds the layer's image relative to the descriptor's own folder. It has to come before
// LayerSetImageMap for the same layer, which needs the size of the image.
bool FontData::DoLayerSetImage(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    std::wstring fileText;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToString(command.mElementVector[2], &fileText))
        return Error(BAD_TYPE);

    const std::string fileName = ToString(fileText);
    // Descriptors may come from downloads: their images stay below the
    // descriptor's folder.
    if (!IsSafeRelativePath(fileName))
        return Error(L"Image path must stay inside the font's folder");

    const std::string path = GetPathFrom(fileName, GetFileDir(mSourceFile, false));
    // Recorded before loading, so the name is kept even when the image cannot be had. mImage
    // changes only on success.
    layer->mImageFileName = path;
    // The name is compared as the descriptor wrote it, without a folder, so the same image reached
    // through a subfolder gets the smaller format.
    const PixelFormat format =
        wcsicmp(fileText.c_str(), COMMANDS_FULL_COLOUR_IMAGE) == 0 ? PIXEL_FORMAT_RGBA8888 : PIXEL_FORMAT_RGBA4444;
    SharedImageRef image;
    if (mApp != nullptr)
        image = mApp->GetSharedImage(path, format, std::string());
    // Also taken when there is no app, because the reference then stays empty.
    if (static_cast<Image*>(image) == nullptr)
        return Error(L"Failed to Load Image");
    layer->mImage = image;
    return true;
}

// Writes one number for each character, into either the order or the width of its glyph, matching
// the two lists by position.
bool FontData::DoLayerSetCharInts(const ListDataElement& command, bool orders)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    std::vector<int> values;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToStringVector(command.mElementVector[2], &chars) ||
        !DataToIntVector(command.mElementVector[3], &values))
        return Error(BAD_TYPE);

    // Comes before the glyphs are looked up, since GetCharData can find only characters the layer
    // has. It also comes before the sizes are compared, so a mismatch still leaves this character
    // list applied.
    layer->SetLayerCharacterMap(chars);
    if (chars.size() != values.size())
        return Error(SIZE_MISMATCH);

    bool badType = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        // A character outside the layer's set has no record to write.
        CharData* glyph = OneChar(chars[i]) ? layer->GetCharData(chars[i][0]) : nullptr;
        if (glyph == nullptr) {
            badType = true;
            continue;
        }
        if (orders)
            glyph->mOrder = values[i];
        else
            glyph->mWidth = values[i];
    }
    return Finish(this, badType, false);
}

// Gives each listed character its rectangle in the layer's image, then works out the tallest glyph
// and the default height. LayerSetImage must have succeeded for this layer first.
bool FontData::DoLayerSetImageMap(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement rects;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToStringVector(command.mElementVector[2], &chars) ||
        !DataToList(command.mElementVector[3], &rects))
        return Error(BAD_TYPE);
    // Here the sizes are compared before the character list reaches the layer, unlike in the
    // methods for widths, orders and offsets.
    if (chars.size() != rects.mElementVector.size())
        return Error(SIZE_MISMATCH);

    layer->SetLayerCharacterMap(chars);
    Image* image = static_cast<Image*>(layer->mImage);
    if (image == nullptr)
        return Error(L"Layer image not set");
    // Held in 64 bits so that the bounds test below adds without overflow: 2147483647 + 1 would
    // not fit in an int.
    const int64_t imageWidth = image->GetWidth();
    const int64_t imageHeight = image->GetHeight();

    bool badType = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> rect;
        CharData* glyph = GlyphEntry(this, layer, chars[i], rects.mElementVector[i], 4, &rect);
        if (glyph == nullptr) {
            badType = true;
            continue;
        }
        // A rectangle may end exactly on the edge: x 90 with width 10 fits an image 100 wide, x 91
        // does not. A failure ends the command at once; glyphs before it keep their new
        // rectangles, and the default height is not worked out again.
        if (rect[0] < 0 || rect[1] < 0 || static_cast<int64_t>(rect[0]) + rect[2] > imageWidth ||
            static_cast<int64_t>(rect[1]) + rect[3] > imageHeight)
            return Error(L"Image rectangle out of bounds");
        glyph->mImageRect = TRect<int>(rect[0], rect[1], rect[2], rect[3]);
        // Only a strictly greater height counts, so the first of several equally tall glyphs is
        // kept. The index is the position in this command's list, not in mCharData, and the
        // layer's name is stored beside it for LayerSetCharOffsets to compare.
        if (rect[3] > layer->mMaxCharHeight) {
            layer->mMaxCharHeight = rect[3];
            layer->mTallestCharIndex = static_cast<int>(i);
            layer->mTallestCharLayerName = layer->mLayerName;
        }
    }

    // The lowest point that a glyph reaches: height 20 at offset 3 gives 23 and beats height 22 at
    // offset 0. All glyphs of the layer count, not just those listed. The offsets are the ones
    // known now, and LayerSetCharOffsets does not repeat this sum.
    int64_t defaultHeight = 0;
    for (uint16_t i = 0; i < layer->mCharDataCount; ++i) {
        const CharData& glyph = layer->mCharData[i];
        defaultHeight = std::max(defaultHeight, static_cast<int64_t>(glyph.mImageRect.mHeight) + glyph.mOffset.mY);
    }
    // The 64-bit sum may exceed the int range, so it is capped before the cast. Starting from 0
    // means the result is not negative.
    layer->mDefaultHeight = static_cast<int>(std::min<int64_t>(defaultHeight, std::numeric_limits<int>::max()));
    return Finish(this, badType, false);
}

// Sets the drawing offset of each listed glyph. The tallest glyph's vertical offset is picked up
// on the way, which works only if the image map was set earlier and lists the characters in the
// same order.
bool FontData::DoLayerSetCharOffsets(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement offsets;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToStringVector(command.mElementVector[2], &chars) ||
        !DataToList(command.mElementVector[3], &offsets))
        return Error(BAD_TYPE);

    layer->SetLayerCharacterMap(chars);
    if (chars.size() != offsets.mElementVector.size())
        return Error(SIZE_MISMATCH);

    bool badType = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> offset;
        CharData* glyph = GlyphEntry(this, layer, chars[i], offsets.mElementVector[i], 2, &offset);
        if (glyph == nullptr) {
            badType = true;
            continue;
        }
        glyph->mOffset = TPoint<int>(offset[0], offset[1]);
        // Entries match the image map's by position.
        if (layer->mTallestCharIndex >= 0 && static_cast<size_t>(layer->mTallestCharIndex) == i &&
            layer->mTallestCharLayerName == layer->mLayerName)
            layer->mTallestCharOffsetY = offset[1];
    }
    return Finish(this, badType, false);
}

// Replaces all the layer's kerning pairs. The new set is built on the side first, so bad
// parameters or a size mismatch leave the old pairs in use.
bool FontData::DoLayerSetKerningPairs(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> pairs;
    std::vector<int> adjustments;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToStringVector(command.mElementVector[2], &pairs) ||
        !DataToIntVector(command.mElementVector[3], &adjustments))
        return Error(BAD_TYPE);
    if (pairs.size() != adjustments.size())
        return Error(SIZE_MISMATCH);

    bool badType = false;
    std::vector<KernPair> records;
    for (size_t j = 0; j < pairs.size(); ++j) {
        // A pair is written as two characters, such as "AV". Any other length is skipped and
        // reported at the end.
        if (pairs[j].size() != 2) {
            badType = true;
            continue;
        }
        KernPair pair;
        pair.mKey = KernPair::MakeKey(pairs[j][0], pairs[j][1]);
        // Keeps the low 16 bits, going through unsigned types: -3 stays -3, while 70000 becomes
        // 4464.
        pair.mOffset = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(adjustments[j]) & 0xFFFF));
        records.push_back(pair);
    }
    // The count is 16-bit in memory and in binary files.
    if (records.size() > std::numeric_limits<uint16_t>::max())
        return Error(BAD_TYPE);

    // Pointer and count are cleared before the new array is allocated, so the layer does not point
    // to freed memory if that allocation throws. A list without usable pairs ends here with no
    // kerning.
    delete[] layer->mKerningPairs;
    layer->mKerningPairs = nullptr;
    layer->mKerningPairCount = 0;
    if (!records.empty()) {
        layer->mKerningPairs = new KernPair[records.size()];
        std::copy(records.begin(), records.end(), layer->mKerningPairs);
        layer->mKerningPairCount = static_cast<uint16_t>(records.size());
        // Uses the same comparison as the binary reader, so pairs from either kind of font end up
        // in the same order. Equal keys keep the order of the command.
        std::stable_sort(layer->mKerningPairs, layer->mKerningPairs + records.size(), CompareKerningPairs);
    }
    return Finish(this, badType, false);
}

bool FontData::DoLayerSetExInfo(const ListDataElement& command)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> names;
    std::vector<std::wstring> values;
    if (!DataToLayer(command.mElementVector[1], &layer) || !DataToStringVector(command.mElementVector[2], &names) ||
        !DataToStringVector(command.mElementVector[3], &values))
        return Error(BAD_TYPE);
    if (names.size() != values.size())
        return Error(SIZE_MISMATCH);
    // Names and values are matched by position and added to what the layer already holds; nothing
    // is cleared first.
    for (size_t i = 0; i < names.size(); ++i)
        layer->mExInfo.insert(std::make_pair(names[i], values[i]));
    return true;
}

// Handles the layer commands that set one value or a small group. The first switch takes those
// with a parameter form of their own and returns from each; the rest fall through to a single
// literal number.
bool FontData::DoLayerSetInts(const ListDataElement& command, int which)
{
    const std::vector<DataElement*>& elements = command.mElementVector;
    FontLayer* layer = nullptr;
    if (!DataToLayer(elements[1], &layer))
        return Error(BAD_TYPE);

    int value = 0;
    switch (which) {
    case CMD_LAYER_POINT_RANGE: {
        int low = 0;
        int high = 0;
        // Both ends are converted before either is stored, so a bad second number does not leave
        // half a range behind.
        if (!LiteralInt(elements[2], &low) || !LiteralInt(elements[3], &high))
            return Error(BAD_TYPE);
        layer->mMinPointSize = low;
        layer->mMaxPointSize = high;
        return true;
    }
    case CMD_LAYER_SET_COLOR_MULT:
    case CMD_LAYER_SET_COLOR_ADD: {
        Color color;
        if (!GetColorFromDataElement(elements[2], &color))
            return Error(BAD_TYPE);
        (which == CMD_LAYER_SET_COLOR_MULT ? layer->mColorMult : layer->mColorAdd) = color;
        return true;
    }
    case CMD_LAYER_SET_OFFSET: {
        std::vector<int> offset;
        if (!DataToIntVector(elements[2], &offset) || offset.size() != 2)
            return Error(BAD_TYPE);
        layer->mOffset = TPoint<int>(offset[0], offset[1]);
        return true;
    }
    case CMD_LAYER_SET_ALPHA_CORRECTION:
        if (!DataToInt(elements[2], &value))
            return Error(BAD_TYPE);
        // Any number other than 0 turns the correction on.
        layer->mUseAlphaCorrection = value != 0;
        return true;
    default: break;
    }

    // Shared by the commands in the switch below. The conversion comes first, so a parameter that
    // is not a literal number leaves the layer's field unchanged.
    if (!LiteralInt(elements[2], &value))
        return Error(BAD_TYPE);
    switch (which) {
    case CMD_LAYER_SET_POINT_SIZE: layer->mPointSize = value; break;
    case CMD_LAYER_SET_HEIGHT: layer->mHeight = value; break;
    case CMD_LAYER_SET_DRAW_MODE:
        // Draw mode is the one value here with a fixed range; 2 or -1 is refused and the old mode
        // stays.
        if (value != 0 && value != 1)
            return Error(BAD_TYPE);
        layer->mDrawMode = value;
        break;
    case CMD_LAYER_SET_ASCENT: layer->mAscent = value; break;
    case CMD_LAYER_SET_ASCENT_PADDING: layer->mAscentPadding = value; break;
    case CMD_LAYER_SET_LINE_SPACING_OFFSET: layer->mLineSpacingOffset = value; break;
    case CMD_LAYER_SET_SPACING: layer->mSpacing = value; break;
    // Overrides the position in the list that DoCreateLayer gave the layer as its base order.
    case CMD_LAYER_SET_BASE_ORDER: layer->mBaseOrder = value; break;
    // Reached by an id that neither switch knows, but only after its layer and number were
    // accepted.
    default: return Error(L"Unknown Command");
    }
    return true;
}

} // namespace Tando
