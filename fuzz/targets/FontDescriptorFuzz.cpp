// The font descriptor language, run without an application (no pictures).

#include "fuzz/FuzzTarget.h"

#include "TandoAppFramework/Text/FontData.h"

ZINDLE_FUZZ_TARGET(FontDescriptor)
{
    Tando::FontData* font = new Tando::FontData();
    font->Ref();
    // Only safe reading matters here, not whether the font loads.
    (void)font->Load(nullptr, ZindleFuzz::ScratchFile("fonts/font.txt", data, size));
    font->DeRef();
    return 0;
}
