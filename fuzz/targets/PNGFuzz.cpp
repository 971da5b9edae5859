// The PNG reader over one file.

#include "fuzz/FuzzTarget.h"
#include "fuzz/targets/PictureFuzz.h"

ZINDLE_FUZZ_TARGET(PNG)
{
    return ZindleFuzz::DecodePicture(GetPNGImage, "picture.png", data, size);
}
