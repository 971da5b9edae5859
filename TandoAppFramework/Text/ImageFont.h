#pragma once

// The layered bitmap font. Its layers, glyph tables and character map live in
// a FontData shared (counted) by every copy; a font keeps only what differs
// between copies: point size, scale, tags and the layers active for them.
// Measuring and drawing are in ImageFontDraw.cpp.
//
// A font must not be changed (point size, scale, tags, layer fields) while
// another thread measures or draws with it.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Text/ActiveFontLayer.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Text/FontData.h"

#include <list>
#include <string>
#include <vector>

namespace Tando {

class Graphics;
class Image;
class TandoAppBase;

class ImageFont : public Font {
public:
    // Loads a ".txt" descriptor or a ".dat" binary font, chosen by the
    // extension in any letter case; any other path gives an unloaded font
    // (mFontData->mInitialized false).
    ImageFont(TandoAppBase* app, const std::string& path);
    // A legacy font from a glyph strip (taken over, see FontData::LoadLegacy)
    // and a width file.
    ImageFont(Image* image, const std::string& path);
    // Shares the font data; the active layers are copied only when valid.
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const std::wstring& text) override;
    int CharWidth(wchar_t ch) override;
    int CharWidthKern(wchar_t ch, wchar_t prev) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clipRect) override;
    // new ImageFont(*this), owned by the caller.
    Font* Duplicate() override;

    // Rebuilds the active layers and the six font metrics (nothing when the
    // data is not loaded).
    virtual void GenerateActiveFontLayers();
    // Draws text with its baseline at y from pen x. clipRect is unused. When
    // given, glyphRects receives one rectangle per queued glyph and width the
    // advance of the whole string.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                              const TRect<int>* clipRect, std::list<TRect<int>>* glyphRects, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    // Tags are kept upper-cased. AddTag is false when the tag is present,
    // RemoveTag when it is absent.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    // A define of the descriptor as text; empty when not defined.
    virtual std::wstring GetDefine(const std::wstring& name);
    // Rebuilds the active layers when point size, scale or tags changed.
    virtual void Prepare();
    // Does nothing.
    virtual void WriteToCache(const std::string& path, const std::string& name);

    // The substitute of ch from the character map, or ch itself.
    wchar_t GetMappedChar(wchar_t ch);

    FontData* mFontData; // shared and counted
    int mPointSize;
    std::vector<std::string> mTags; // upper-case
    bool mActiveListValid;
    std::list<ActiveFontLayer> mActiveLayerList; // in mFontLayerList order
    double mScale;                               // extra scale factor

private:
    // Steps shared by the loading constructors: point size from the data,
    // active layers built and marked valid.
    void FinishLoad();
};

} // namespace Tando
