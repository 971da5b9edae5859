// The JPEG reader over one file.

#include "fuzz/FuzzTarget.h"
#include "fuzz/targets/PictureFuzz.h"

ZINDLE_FUZZ_TARGET(JPEG)
{
    return ZindleFuzz::DecodePicture(GetJPEGImage, "picture.jpg", data, size);
}
