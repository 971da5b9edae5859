/*
 * Checks the lookups from a pixel format number to its bytes per pixel and to its GLES format and
 * type.
 */
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "support/LogCapture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(PixelFormatTest, BytesPerPixel)
{
    EXPECT_EQ(GetBytesPerPixel(1), 4);
    EXPECT_EQ(GetBytesPerPixel(2), 2);
    EXPECT_EQ(GetBytesPerPixel(3), 2);
    EXPECT_EQ(GetBytesPerPixel(4), 2);
}

TEST(PixelFormatTest, UnknownFormatsAreReported)
{
    for (int format : {0, -1, 5, 7}) {
        // Capture starts again for each format, so the exact comparison sees one message, not a
        // growing log.
        TandoTest::CaptureLog();
        EXPECT_EQ(GetBytesPerPixel(format), -1);
        EXPECT_EQ(TandoTest::GetCapturedLog(), "Unsupported pixel format!\n");
    }
}

TEST(PixelFormatTest, GLFormatAndType)
{
    struct Case {
        PixelFormat format;
        unsigned int glFormat;
        unsigned int glType;
    } cases[] = {
        {1, GL_RGBA, GL_UNSIGNED_BYTE},
        {2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {3, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    };
    for (const Case& c : cases) {
        unsigned int f = 0, t = 0;
        EXPECT_TRUE(Tando::GetGLFormatAndType(c.format, &f, &t));
        EXPECT_EQ(f, c.glFormat);
        EXPECT_EQ(t, c.glType);
    }
    // The marks 77 and 88 differ from what a lookup would store, so they show that a refused
    // format leaves both outputs as they were.
    unsigned int f = 77, t = 88;
    EXPECT_FALSE(Tando::GetGLFormatAndType(0, &f, &t));
    EXPECT_FALSE(Tando::GetGLFormatAndType(5, &f, &t));
    EXPECT_EQ(f, 77u);
    EXPECT_EQ(t, 88u);
}

} // namespace
