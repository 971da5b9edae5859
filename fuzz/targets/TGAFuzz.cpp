// The TGA reader over one file.

#include "fuzz/FuzzTarget.h"
#include "fuzz/targets/PictureFuzz.h"

ZINDLE_FUZZ_TARGET(TGA)
{
    return ZindleFuzz::DecodePicture(GetTGAImage, "picture.tga", data, size);
}
