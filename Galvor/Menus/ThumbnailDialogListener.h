#pragma once

namespace Tando {

class Image;
template <typename T>
struct TRect;

// The owner of a details card: told of PLAY and of the end of a closing flip,
// and asked for the thumbnail the card flips out of and back into.
class ThumbnailDialogListener {
public:
    virtual ~ThumbnailDialogListener() = default;
    virtual void PlayPressed() {}
    virtual void Closed() {}
    // The thumbnail's picture and its rectangle in the card's coordinates.
    virtual void GetThumbnailInfo(Image** image, TRect<int>* rect) = 0;
};

} // namespace Tando
