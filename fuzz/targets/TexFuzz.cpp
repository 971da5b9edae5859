// The raw texture file, read below the texture upload.

#include "fuzz/FuzzTarget.h"

#include "TandoAppFramework/Graphics/TextureFile.h"

ZINDLE_FUZZ_TARGET(Tex)
{
    Tando::TextureFileData out;
    if (Tando::ReadTexFile(ZindleFuzz::ScratchFile("texture.tex", data, size).c_str(), &out)) {
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < out.mByteCount; ++i)
            sum = sum + out.mPixels[i];
    }
    return 0;
}
