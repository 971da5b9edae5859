#pragma once

// A base for renderer tests. One GL view serves every test of a program; each
// test starts on its main frame buffer, cleared to transparent black, with
// the renderer set up as a frame finds it (world rotation 90, as the start
// orientation 3 gives), the batch empty, no transform pushed, and the
// graphics lock held. Logical pixels are read back through At, which first
// draws what the batch holds.

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace TandoTest {

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sGL == nullptr)
            sGL = new GLTestContext();
    }

    static void TearDownTestSuite()
    {
        delete sGL;
        sGL = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sGL->IsReady()) << sGL->Failure();
        Tando::GraphicsCritSect.Lock();
        mLocked = true;
        sGL->MakeMainFrameBufferCurrent();
        // Whatever an earlier test left batched or bound is dropped.
        Tando::VertexCount = 0;
        Tando::ColorsCount = 0;
        Tando::CurrentPrimitive = -1;
        Tando::LastDrawTarget = 0;
        Tando::gTransformStack.clear();
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        Tando::BeginFrame();
        mDrawCallsAtStart = Tando::gBatchDrawCalls;
    }

    void TearDown() override
    {
        if (!mLocked)
            return;
        Tando::FlushGraphics();
        Tando::SwitchToMainContext();
        Tando::gTransformStack.clear();
        Tando::GraphicsCritSect.Unlock();
    }

    // Draws what the batch holds, then reads the logical pixel.
    Pixel At(int x, int y)
    {
        Tando::FlushGraphics();
        return sGL->ReadLogicalPixel(x, y);
    }

    // glDrawArrays calls since the test started.
    uint64_t DrawCalls() const { return Tando::gBatchDrawCalls - mDrawCallsAtStart; }

    static inline GLTestContext* sGL = nullptr;
    bool mLocked = false;
    uint64_t mDrawCallsAtStart = 0;
};

inline Pixel MakePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Pixel p;
    p.r = r;
    p.g = g;
    p.b = b;
    p.a = a;
    return p;
}

} // namespace TandoTest
