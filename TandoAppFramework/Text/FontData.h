#pragma once

// The shared definition of a bitmap font: its layers with their glyph and
// kerning tables, and its character substitutions. Loaded once, from a ".txt"
// descriptor (Load, the commands of HandleCommand), a binary ".dat" file
// (LoadBinary) or a legacy glyph strip with a width file (LoadLegacy), and then
// shared with a reference count by every ImageFont copied from the first.
//
// Font files may arrive by download, so the readers treat them as untrusted:
// counts and lengths are checked against the bytes there are, tables are put
// in order before they are searched, and image names may not leave the folder
// they are relative to.

#include "TandoAppFramework/Text/CharMapping.h"
#include "TandoAppFramework/Text/DescParser.h"
#include "TandoAppFramework/Text/FontLayer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Tando {

class Color;
class Image;
class TandoAppBase;

class FontData : public DescParser {
public:
    // First and last four bytes of a binary font file.
    static constexpr uint32_t BINARY_MARKER = 0xFF0000BB;
    // Largest binary font file read.
    static constexpr size_t MAX_BINARY_SIZE = 64u << 20;
    // Longest string of a binary font file.
    static constexpr size_t MAX_BINARY_STRING = 255;

    FontData();
    ~FontData() override;

    // Prints the message with the descriptor's path, line and statement;
    // always false.
    bool Error(const std::wstring& message) override;
    // Executes one descriptor command; false stops loading.
    bool HandleCommand(const ListDataElement& command) override;

    // Reads a ".txt" descriptor. False only when the data was already loaded;
    // whether the descriptor ran without error is mInitialized.
    [[nodiscard]] bool Load(TandoAppBase* app, const std::string& path);
    // Reads a ".dat" font; the result is also stored in mInitialized. Layers
    // read before a failure stay.
    [[nodiscard]] bool LoadBinary(TandoAppBase* app, const std::string& path);
    // Builds one layer from a strip of glyphs side by side and a text file of
    // widths. Unless the data was already loaded (false, image untouched), the
    // layer takes the image over; it must be a MemoryImage (the loaders'
    // images are), any other image is deleted and the layer has none.
    [[nodiscard]] bool LoadLegacy(Image* image, const std::string& path);

    void Ref();
    // The last DeRef deletes the data.
    void DeRef();

    // The layer named by a single element (compared upper-cased, as written).
    bool DataToLayer(const DataElement* element, FontLayer** out);
    // A colour from a list of four numbers 0..1 (red, green, blue, alpha) or
    // a literal packed 0xAARRGGBB integer.
    bool GetColorFromDataElement(const DataElement* element, Color* out);

    // Whether an image name written in a font file stays below the folder it
    // is relative to: not empty, not absolute, no ".." component.
    static bool IsSafeRelativePath(const std::string& name);

    bool mInitialized; // a load succeeded
    int mRefCount;
    TandoAppBase* mApp; // loads the layer images; not owned
    int mDefaultPointSize;
    CharMapping* mCharMap; // owned array, sorted by source character
    int32_t mCharMapCount;
    std::list<FontLayer> mFontLayerList;             // creation order; elements never move
    std::map<std::string, FontLayer*> mFontLayerMap; // upper-case name to a layer of the list
    std::string mSourceFile;
    std::wstring mErrorHeader; // "Font Descriptor Error in <path>\r\n"

private:
    // Reads a whole font file of at most maxSize bytes; *tooLarge tells a
    // refused size from a missing or unreadable file.
    [[nodiscard]] static bool ReadCappedFile(const std::string& path, size_t maxSize, std::vector<unsigned char>* out,
                                             bool* tooLarge);

    // The descriptor commands; each answers the command's result.
    bool DoDefine(const ListDataElement& command);
    bool DoCreateHorzSpanRectList(const ListDataElement& command);
    bool DoSetCharMap(const ListDataElement& command);
    bool DoCreateLayer(const ListDataElement& command, bool fromLayer);
    bool DoLayerTags(const ListDataElement& command, bool required);
    bool DoLayerSetImage(const ListDataElement& command);
    bool DoLayerSetImageMap(const ListDataElement& command);
    bool DoLayerSetCharOffsets(const ListDataElement& command);
    bool DoLayerSetKerningPairs(const ListDataElement& command);
    bool DoLayerSetExInfo(const ListDataElement& command);
    // "LayerSetCharWidths" and "LayerSetCharOrders": one int per character.
    bool DoLayerSetCharInts(const ListDataElement& command, bool orders);
    // Commands that set one or two int fields of a layer.
    bool DoLayerSetInts(const ListDataElement& command, int which);

    // The key of a layer name as written: upper-cased and narrowed. False for
    // a name the narrowing cannot express, which would otherwise collide with
    // every other such name.
    static bool LayerKey(const std::wstring& name, std::string* key);
    // Replaces the character map by a copy of the records, sorted.
    void SetCharMap(const std::vector<CharMapping>& records);

    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
};

} // namespace Tando
