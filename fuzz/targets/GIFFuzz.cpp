// The GIF reader over one file.

#include "fuzz/FuzzTarget.h"
#include "fuzz/targets/PictureFuzz.h"

ZINDLE_FUZZ_TARGET(GIF)
{
    return ZindleFuzz::DecodePicture(GetGIFImage, "picture.gif", data, size);
}
