// The legacy font's width file, read without its glyph strip.

#include "fuzz/FuzzTarget.h"

#include "TandoAppFramework/Text/FontData.h"

ZINDLE_FUZZ_TARGET(FontLegacy)
{
    Tando::FontData* font = new Tando::FontData();
    font->Ref();
    // Only safe reading matters here, not whether the font loads.
    (void)font->LoadLegacy(nullptr, ZindleFuzz::ScratchFile("fonts/widths.txt", data, size));
    font->DeRef();
    return 0;
}
