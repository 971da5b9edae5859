// The legacy font's width file, read without its glyph strip.

#include "fuzz/FuzzTarget.h"

#include "TandoAppFramework/Text/FontData.h"

ZINDLE_FUZZ_TARGET(FontLegacy)
{
    Tando::FontData* font = new Tando::FontData();
    font->Ref();
    font->LoadLegacy(nullptr, ZindleFuzz::ScratchFile("fonts/widths.txt", data, size));
    font->DeRef();
    return 0;
}
