#pragma once

// One queued glyph draw of a bitmap font, and the global queue the fonts
// share: a fixed pool of commands and 256 order buckets, so that every glyph
// of a lower order (a shadow layer) lies under every glyph of a higher one
// (the fill), whatever the order of the characters.
//
// Lock order: gRenderCritSec is taken first and the graphics lock
// GraphicsCritSect inside it, never the other way round. A thread that holds
// the graphics lock across work that may draw text (the frame) must take
// gRenderCritSec before it; a thread that takes only the graphics lock (the
// loading thread making textures) never waits for the font lock while
// holding it.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Threads/CritSect.h"

namespace Tando {

class Image;

struct RenderCommand {
    Image* mImage; // null: sets colour and draw mode, draws nothing
    int mX;        // destination top-left, before the translation
    int mY;
    TRect<int> mSrc; // the glyph in mImage
    int mDrawMode;   // -1 keeps the context's mode
    Color mColor;
    RenderCommand* mNext; // next command of the same bucket

    RenderCommand()
        : mImage(nullptr),
          mX(0),
          mY(0),
          mDrawMode(-1),
          mNext(nullptr)
    {
    }
};

// A string with more glyph layers than the pool holds is drawn in pieces of
// whole characters; the order buckets apply within each piece.
constexpr int RENDER_COMMAND_POOL_SIZE = 4096;
constexpr int RENDER_ORDER_BUCKETS = 256;

extern RenderCommand gRenderCommandPool[RENDER_COMMAND_POOL_SIZE];
extern RenderCommand* gRenderHead[RENDER_ORDER_BUCKETS];
extern RenderCommand* gRenderTail[RENDER_ORDER_BUCKETS];
// Guards the pool and the buckets for the whole of a font's draw.
extern CritSect gRenderCritSec;

} // namespace Tando
