// The binary ".dat" font, read without an application (no layer pictures).

#include "fuzz/FuzzTarget.h"

#include "TandoAppFramework/Text/FontData.h"

ZINDLE_FUZZ_TARGET(FontBinary)
{
    Tando::FontData* font = new Tando::FontData();
    font->Ref();
    // Only safe reading matters here, not whether the font loads.
    (void)font->LoadBinary(nullptr, ZindleFuzz::ScratchFile("fonts/font.dat", data, size));
    font->DeRef();
    return 0;
}
