// Image loading of the application base (texture files first, then pictures
// premultiplied and converted to the format asked for) and the shared-image
// cache, on one thread and with the loading thread at once.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/NullPlatformBackend.h"
#include "support/ImageDrawTestSupport.h"
#include "support/ImageFixtures.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"
#include "support/TextureFixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using ImageFixtures::ScratchDir;
using ImageFixtures::WriteFile;
using Tando::DDImage;
using Tando::SharedImageRef;
using TandoTest::Pixel;
using TandoTest::PixelImage;
using TandoTest::TestApplication;
using TextureFixtures::Bytes;

namespace {

// Images with no texture that count themselves, so tests see every load and
// every deletion.
std::atomic<int> gLiveImages(0);

// The counter is atomic because images are made and deleted on several threads in the tests below.
class CountedImage : public DDImage {
public:
    explicit CountedImage(int marker)
        : mMarker(marker)
    {
        ++gLiveImages;
    }
    ~CountedImage() override { --gLiveImages; }
    // For loaded images this is the length of the name asked for, so a one-letter name gives 1.
    int mMarker;
};

// Loads without files: every name gives a counted image, except names that
// contain "MISSING" in any case, which fail. A test may hold the next loads
// back until it releases them.
class CacheApp : public TestApplication {
public:
    // Notes the request under the lock, waits there if the test holds loads back, and makes the
    // image after the lock is gone.
    DDImage* GetImage(const std::string& name, PixelFormat format, bool unused) override
    {
        (void)unused;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mLoads.push_back(name);
            mFormats.push_back(format);
            // The hold is used up before the wait, so with mLoadsToHold at 1 the first load stops
            // and the next one runs through. Waiting gives up the mutex, which lets that other
            // load and LoadCount in.
            if (mLoadsToHold > 0) {
                --mLoadsToHold;
                ++mHeld;
                mChanged.notify_all();
                mChanged.wait(lock, [this] { return mReleased; });
            }
        }
        if (Tando::StringToUpper(name).find("MISSING") != std::string::npos)
            return nullptr;
        return new CountedImage(static_cast<int>(name.size()));
    }
    using TestApplication::GetImage;

    int LoadCount()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<int>(mLoads.size());
    }
    // Returns once that many loads have stopped inside GetImage, so a test can act knowing that a
    // load is under way.
    void WaitForHeldLoads(int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mHeld >= count; });
    }
    // The flag is not reset, so a hold asked for after this call would no longer stop a load.
    void ReleaseLoads()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }

    // Guards the lists and the hold state while threads run. Tests read or set the fields directly
    // just when no other thread is using them.
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mLoads;
    std::vector<PixelFormat> mFormats;
    int mLoadsToHold = 0;
    int mHeld = 0;
    bool mReleased = false;
};

// Builds a cache key without changing case. The cache stores names and variants in upper case, so
// callers must pass them that way.
std::pair<std::string, std::string> Key(const char* name, const char* variant)
{
    return {name, variant};
}

} // namespace

// ---------------------------------------------------------------------------
// The cache on one thread

TEST(SharedImageCache, SpellingsOfOneNameShareAnEntry)
{
    CacheApp app;
    bool created = false;
    SharedImageRef first = app.GetSharedImage("images/Ball", "", &created);
    EXPECT_TRUE(created);
    SharedImageRef second = app.GetSharedImage("IMAGES/BALL", "", &created);
    EXPECT_FALSE(created);

    ASSERT_EQ(app.mSharedImageCache.size(), 1u);
    auto& entry = app.mSharedImageCache.at(Key("IMAGES/BALL", ""));
    // One count for each of the two live handles; both point at the map's own entry.
    EXPECT_EQ(entry.mRefCount, 2);
    EXPECT_EQ(first.mEntry, &entry);
    EXPECT_EQ(second.mEntry, &entry);
    ASSERT_EQ(app.mLoads, std::vector<std::string>{"images/Ball"}) << "loaded once, by the name as given";
    // The call without a format passes 0 on to the loader.
    EXPECT_EQ(app.mFormats, std::vector<PixelFormat>{0});
    DDImage* image = first;
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->mName, "IMAGES/BALL");
    // Comparing two C strings with EXPECT_EQ compares addresses, so this fails for an equal copy.
    // The name is therefore valid for as long as the cache entry is.
    EXPECT_EQ(image->mName, app.mSharedImageCache.begin()->first.first.c_str()) << "points at the key";

    // Variants are keys of their own, also upper-cased.
    SharedImageRef a = app.GetSharedImage("images/ball", PIXEL_FORMAT_RGB565, "a", &created);
    EXPECT_TRUE(created);
    SharedImageRef b = app.GetSharedImage("images/ball", "B", &created);
    EXPECT_TRUE(created);
    SharedImageRef a2 = app.GetSharedImage("Images/Ball", "A", &created);
    EXPECT_FALSE(created);
    // The empty variant, "A" and "B" under one name make three entries, each with a load of its
    // own.
    EXPECT_EQ(app.mSharedImageCache.size(), 3u);
    EXPECT_EQ(app.LoadCount(), 3);
    EXPECT_EQ(app.mFormats.at(1), PIXEL_FORMAT_RGB565);
    EXPECT_EQ(a.mEntry, a2.mEntry);
    EXPECT_NE(a.mEntry, b.mEntry);
    EXPECT_EQ(app.mSharedImageCache.count(Key("IMAGES/BALL", "A")), 1u);
}

TEST(SharedImageCache, UnheldImagesGoAtTheNextCleanUp)
{
    CacheApp app;
    {
        SharedImageRef ref = app.GetSharedImage("ball", "");
        SharedImageRef copy = ref;
        EXPECT_EQ(gLiveImages, 1);
    }
    // Dropping the last handle deletes nothing; it sets this flag, and a later clean-up pass does
    // the work.
    EXPECT_TRUE(app.mSharedImagePurgePending);
    EXPECT_EQ(app.mSharedImageCache.size(), 1u) << "not before the pass";
    EXPECT_EQ(gLiveImages, 1);

    // Asked for again before the pass: the same entry, no new load.
    bool created = true;
    {
        SharedImageRef again = app.GetSharedImage("BALL", "", &created);
        EXPECT_FALSE(created);
        EXPECT_EQ(app.LoadCount(), 1);
        // The pass finds the entry held, keeps it and still clears the flag. Dropping the handle
        // afterwards has to raise it again.
        app.CleanSharedImages();
        EXPECT_EQ(app.mSharedImageCache.size(), 1u) << "held again";
        EXPECT_FALSE(app.mSharedImagePurgePending);
    }

    // No pass runs while the flag is clear.
    app.mSharedImagePurgePending = false;
    // The entry is unheld by now, but a clear flag makes the call return without looking at the
    // entries.
    app.CleanSharedImages();
    EXPECT_EQ(app.mSharedImageCache.size(), 1u);

    // The update step runs the pass.
    app.mSharedImagePurgePending = true;
    app.UpdateFrames();
    EXPECT_TRUE(app.mSharedImageCache.empty());
    EXPECT_EQ(gLiveImages, 0);
    EXPECT_FALSE(app.mSharedImagePurgePending);

    // A later request loads anew.
    SharedImageRef fresh = app.GetSharedImage("ball", "", &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(app.LoadCount(), 2);
}

TEST(SharedImageCache, FailedLoadsKeepAnEmptyEntry)
{
    CacheApp app;
    TandoTest::CaptureLog();
    bool created = false;
    SharedImageRef ref = app.GetSharedImage("images/missing", "", &created);
    SharedImageRef again = app.GetSharedImage("IMAGES/MISSING", "", &created);
    std::string out = TandoTest::GetCapturedLog();
    // The error appears once for two requests: the failed load leaves an entry with no image, and
    // the second request finds that entry instead of trying again.
    EXPECT_EQ(out, "ERROR Image not loaded: images/missing\n");
    EXPECT_FALSE(created);
    EXPECT_EQ(app.LoadCount(), 1) << "an existing entry is returned as it is";
    EXPECT_EQ(static_cast<DDImage*>(again), nullptr);
    EXPECT_EQ(app.mSharedImageCache.size(), 1u);
    ref.Release();
    again.Release();
    // An entry without an image goes by the same rule as the others, once nobody holds it.
    app.CleanSharedImages();
    EXPECT_TRUE(app.mSharedImageCache.empty());
}

TEST(SharedImageCache, BangNamesGiveAnEmptyImageToFill)
{
    CacheApp app;
    bool created = false;
    // The leading "!" makes the cache create a blank image itself, so the loader is not called and
    // the caller can fill it in.
    SharedImageRef ref = app.GetSharedImage("!scratch", "", &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(app.LoadCount(), 0) << "nothing is loaded";
    DDImage* image = ref;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 0);
    EXPECT_EQ(image->mHeight, 0);
    EXPECT_EQ(image->mTexture, 0u);
    EXPECT_EQ(image->mFrameBuffer, 0u);
}

TEST(SharedImageCache, SetSharedImageStoresOnlyUnderANewKey)
{
    CacheApp app;
    bool created = false;
    DDImage* mine = new CountedImage(1);
    SharedImageRef ref = app.SetSharedImage("Pic", "v", mine, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(static_cast<DDImage*>(ref), mine);
    EXPECT_EQ(app.mSharedImageCache.count(Key("PIC", "V")), 1u);

    // The key is taken, so this image is refused and stays with the caller. The unique_ptr frees
    // it; the cache must not.
    auto other = std::make_unique<CountedImage>(2);
    SharedImageRef second = app.SetSharedImage("PIC", "V", other.get(), &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(static_cast<DDImage*>(second), mine) << "the existing image stays";
    EXPECT_EQ(app.mSharedImageCache.at(Key("PIC", "V")).mRefCount, 2);
    EXPECT_EQ(app.LoadCount(), 0);

    // The cache owns the stored image: it goes with the entry.
    ref.Release();
    second.Release();
    // Both handles are gone, so the pass deletes the first image and leaves the refused one as the
    // single live image.
    app.CleanSharedImages();
    EXPECT_EQ(gLiveImages, 1) << "only the refused image, still the caller's";
}

TEST(SharedImageCache, SubImagesAreNotDeletedByTheCache)
{
    CacheApp app;
    CountedImage sub(3);
    // The image is on the stack, so a delete by the cache would be an invalid free. The flag makes
    // the pass drop the entry and leave the image alone.
    sub.mIsSubImage = true; // owned by its atlas, not by the cache
    {
        SharedImageRef ref = app.SetSharedImage("atlas/piece", "", &sub);
    }
    app.CleanSharedImages();
    EXPECT_TRUE(app.mSharedImageCache.empty());
    EXPECT_EQ(gLiveImages, 1);
}

namespace {

// Counts the requests to hand freed memory back; everything else is the null
// back end's.
class TrimCounter final : public Tando::NullPlatformBackend {
public:
    // The request comes through the installed back end, so counting here shows when a clean-up
    // pass asks for a trim.
    void ReleaseFreedMemory() override { ++mReleases; }

    int mReleases = 0;
};

} // namespace

// The heap is trimmed through the shell only when a pass deleted pictures:
// not for a pass with nothing unheld, nor for entries whose pictures the
// cache does not own.
TEST(SharedImageCache, APassThatDeletesPicturesAsksTheShellToReleaseTheMemory)
{
    TrimCounter shell;
    // Installed before the application exists, and taken out again at the end because the shell is
    // a local that must not be left behind as the current back end.
    Tando::PlatformBackend::Set(&shell);
    CacheApp app;
    CountedImage sub(4);
    sub.mIsSubImage = true;
    {
        SharedImageRef held = app.GetSharedImage("ball", "");
        app.CleanSharedImages();
        EXPECT_EQ(shell.mReleases, 0) << "nothing unheld";
        SharedImageRef piece = app.SetSharedImage("atlas/piece", "", &sub);
    }
    SharedImageRef kept = app.GetSharedImage("peg", "");
    // The ball and the atlas piece are both unheld here, and the peg is held. The pass drops two
    // entries but deletes one picture, and asks for one trim.
    app.CleanSharedImages();
    EXPECT_EQ(shell.mReleases, 1) << "the ball went";
    EXPECT_EQ(app.mSharedImageCache.size(), 1u);

    {
        // The earlier pass removed this key, so the same piece is stored as a new entry.
        SharedImageRef piece = app.SetSharedImage("atlas/piece", "", &sub);
    }
    app.CleanSharedImages();
    EXPECT_EQ(shell.mReleases, 1) << "only an atlas piece went, still its atlas's";
    Tando::PlatformBackend::Set(nullptr);
}

TEST(SharedImageCache, TheApplicationFreesItsCacheWhenDestroyed)
{
    {
        CacheApp app;
        SharedImageRef a = app.GetSharedImage("one", "");
        SharedImageRef b = app.GetSharedImage("two", "");
        a.Release();
        b.Release();
        // Both images are unheld, but no pass has run, so the application's destructor is what has
        // to delete them.
        EXPECT_EQ(gLiveImages, 2);
    }
    EXPECT_EQ(gLiveImages, 0);
}

// ---------------------------------------------------------------------------
// The cache on two threads

// A second caller of a key whose load is still running never gets an entry
// without its image: the entry appears only once an image is in it.
TEST(SharedImageCache, AKeyBeingLoadedIsNotSeenHalfLoaded)
{
    CacheApp app;
    // Stops the first load, that of the loader thread. The second thread's load of the same key
    // then runs through and finishes first.
    app.mLoadsToHold = 1;
    SharedImageRef slow;
    bool slowCreated = true;
    std::thread loader([&] { slow = app.GetSharedImage("images/slow", "", &slowCreated); });
    // Without this wait the second thread could ask first, and its load would be the one held
    // back, leaving the join below stuck.
    app.WaitForHeldLoads(1);
    EXPECT_TRUE(app.mSharedImageCache.empty()) << "nothing published while loading";

    DDImage* seen = nullptr;
    std::thread second([&] {
        bool created = false;
        SharedImageRef ref = app.GetSharedImage("IMAGES/SLOW", "", &created);
        EXPECT_TRUE(created);
        // The raw pointer outlives its handle. It stays valid because the entry remains until a
        // clean-up pass, and none runs before the final one.
        seen = ref;
    });
    second.join();
    ASSERT_NE(seen, nullptr) << "the second caller has a whole image";
    app.ReleaseLoads();
    loader.join();

    // The held load finishes late and finds the key published, so its caller gets the existing
    // entry, created is false and its own image is deleted. That makes two loads and one live
    // image.
    EXPECT_FALSE(slowCreated);
    ASSERT_EQ(app.mSharedImageCache.size(), 1u);
    EXPECT_EQ(static_cast<DDImage*>(slow), seen) << "the first published image is everybody's";
    EXPECT_EQ(slow.mEntry, &app.mSharedImageCache.begin()->second);
    EXPECT_EQ(gLiveImages, 1) << "the image published second is dropped";
    EXPECT_EQ(app.LoadCount(), 2);
    slow.Release();
    app.CleanSharedImages();
    EXPECT_EQ(gLiveImages, 0);
}

// The loading thread and the main thread take, copy and drop handles on the
// same keys while the main thread runs update steps (with their clean-up
// passes). No image may go while held, and none may stay once unheld.
TEST(SharedImageCache, CountsHoldWithTheLoadingThreadAndTheMainThreadAtOnce)
{
    CacheApp app;
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    const int rounds = 3000;
    std::atomic<int> bad(0);

    // Takes handles on pseudo-random keys and keeps some of them, so counts rise and fall in a
    // different order on each thread. Its handles are gone when it returns.
    auto work = [&](unsigned seed) {
        std::vector<SharedImageRef> held;
        for (int i = 0; i < rounds; ++i) {
            // Unsigned arithmetic wraps, so the sequence is fixed by the seed. Seed 7 becomes
            // 3429651764; shifted by 16 that is 52332, and 52332 % 6 = 0 picks "a". Shifted by 8
            // it leaves 1 when divided by 3, so that handle is not kept.
            seed = seed * 1103515245u + 12345u;
            const char* name = names[(seed >> 16) % 6];
            SharedImageRef ref = app.GetSharedImage(name, "");
            auto* image = dynamic_cast<CountedImage*>(static_cast<DDImage*>(ref));
            // One-letter names give marker 1; a null image or another value means the handle did
            // not lead to a whole image.
            if (image == nullptr || image->mMarker != 1)
                ++bad;
            if ((seed >> 8) % 3 == 0)
                held.push_back(ref);
            if (held.size() > 4) {
                // Once a fifth handle is kept, the oldest is dropped. Copying it first and then
                // assigning the newest over the copy tests that assignment gives up one count and
                // takes another.
                SharedImageRef copy = held.front();
                held.erase(held.begin());
                copy = held.back();
            }
        }
    };
    app.mLoadingWork = [&](TestApplication&) { work(7u); };
    app.StartLoadingThread();
    std::thread other([&] { work(99u); });
    for (int i = 0; i < rounds; ++i) {
        SharedImageRef ref = app.GetSharedImage(names[i % 6], "");
        if (static_cast<DDImage*>(ref) == nullptr)
            ++bad;
        // Released before the update step, so the clean-up pass in it can meet entries that nobody
        // holds while the other threads are asking for them.
        ref.Release();
        app.UpdateFrames();
    }
    other.join();
    // Both workers have ended after this line and their handles are gone. That is why the counts
    // below must be 0 and the map can be read directly.
    app.WaitForLoadingThread();

    EXPECT_EQ(bad.load(), 0);
    for (auto& entry : app.mSharedImageCache)
        EXPECT_EQ(entry.second.mRefCount, 0) << entry.first.first;
    app.CleanSharedImages();
    EXPECT_TRUE(app.mSharedImageCache.empty());
    EXPECT_EQ(gLiveImages, 0);
}

// ---------------------------------------------------------------------------
// Loading real files into textures

namespace {

class ImageLoadTest : public TandoTest::ImageDrawTest {
protected:
    void SetUp() override
    {
        TandoTest::ImageDrawTest::SetUp();
        mDir = ScratchDir();
    }

    // The image drawn at the top-left of a cleared screen and read back.
    PixelImage Drawn(Tando::Image* image)
    {
        // Runs the base set-up again for a cleared screen, so that an earlier image cannot show
        // through. The base is named to keep mDir as it is; the fixture's own SetUp would assign
        // it again.
        TandoTest::ImageDrawTest::SetUp();
        Tando::Graphics g(nullptr);
        g.DrawImage(image, 0, 0);
        return ReadScreen();
    }

    // Takes four bytes per pixel, row after row, with colour not yet premultiplied, as a PNG
    // stores it.
    void WritePng(const std::string& name, unsigned width, unsigned height, const Bytes& rgba)
    {
        ImageFixtures::PngLayout layout;
        layout.width = width;
        layout.height = height;
        layout.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        layout.rows = rgba;
        WriteFile(mDir + "/" + name, ImageFixtures::MakePNG(layout));
    }

    std::string mDir;
};

// Splits the value low byte first, so 0x1234 becomes 0x34, 0x12. The expected colour comes from
// drawing that one texel, so it is widened to 8 bits in the same way as the image under test.
Pixel Drawn16(PixelFormat format, uint16_t value)
{
    uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    return TextureFixtures::DrawnTexel(format, bytes);
}

} // namespace

// Four pixels of a picture: opaque red, half-transparent white, transparent
// green and a faint colour, premultiplied and packed into each format.
TEST_F(ImageLoadTest, PicturesArePremultipliedAndConvertedToEachFormat)
{
    WritePng("four.png", 4, 1, Bytes{255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0, 100, 200, 50, 51});
    TestApplication app;

    // The format asked for and the one the image must end up with are separate, because asking for
    // 0 gives RGBA8888.
    struct Case {
        PixelFormat asked;
        PixelFormat format;
        Pixel pixels[4];
    };
    // The faint pixel has alpha 51, a fifth of 255, so 100, 200, 50 become 20, 40, 10. Packing
    // keeps the top bits: 4444 gives 1, 2, 0, 3, or 0x1203. 5551 gives 2, 5, 1 and alpha 0, or
    // 0x1142. 565 gives 2, 10, 1, or 0x1141.
    const Case cases[] = {
        {0, PIXEL_FORMAT_RGBA8888, {{255, 0, 0, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}, {20, 40, 10, 51}}},
        {PIXEL_FORMAT_RGBA8888,
         PIXEL_FORMAT_RGBA8888,
         {{255, 0, 0, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}, {20, 40, 10, 51}}},
        {PIXEL_FORMAT_RGBA4444,
         PIXEL_FORMAT_RGBA4444,
         {Drawn16(2, 0xF00F), Drawn16(2, 0x8888), Drawn16(2, 0x0000), Drawn16(2, 0x1203)}},
        {PIXEL_FORMAT_RGBA5551,
         PIXEL_FORMAT_RGBA5551,
         {Drawn16(3, 0xF801), Drawn16(3, 0x8421), Drawn16(3, 0x0000), Drawn16(3, 0x1142)}},
        {PIXEL_FORMAT_RGB565,
         PIXEL_FORMAT_RGB565,
         {Drawn16(4, 0xF800), Drawn16(4, 0x8410), Drawn16(4, 0x0000), Drawn16(4, 0x1141)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format asked " + std::to_string(c.asked));
        std::unique_ptr<DDImage> image(app.GetImage(mDir + "/four.png", c.asked, false));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mFormat, c.format);
        EXPECT_EQ(image->mWidth, 4);
        EXPECT_EQ(image->mHeight, 1);
        PixelImage screen = Drawn(image.get());
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(screen.At(x, 0), c.pixels[x]) << "pixel " << x;
    }
    // Grey and red as stated for the two 16-bit formats.
    EXPECT_EQ(Drawn16(4, 0x8410), (Pixel{132, 130, 132, 255}));
    EXPECT_EQ(Drawn16(2, 0xF00F), (Pixel{255, 0, 0, 255}));
}

TEST_F(ImageLoadTest, UnsupportedFormatsGiveNothing)
{
    WritePng("one.png", 1, 1, Bytes{1, 2, 3, 255});
    TestApplication app;
    for (PixelFormat format : {7, 5, -1}) {
        TandoTest::CaptureLog();
        DDImage* image = app.GetImage(mDir + "/one.png", format, false);
        std::string out = TandoTest::GetCapturedLog();
        EXPECT_EQ(image, nullptr) << format;
        // The picture exists, so the format alone makes the load fail, and the message names the
        // file with its extension.
        EXPECT_EQ(out, "TandoAppBase::GetImage - unsupported pixel format for " + mDir + "/one.png\n");
    }
    EXPECT_EQ(app.GetImage(mDir + "/nothing", PIXEL_FORMAT_RGBA8888, false), nullptr);
    EXPECT_EQ(app.GetImage(mDir + "/nothing.png", false), nullptr);
}

TEST_F(ImageLoadTest, AlphaPicturesAreMergedBeforePremultiplying)
{
    // Colour opaque; the alpha picture's red channel gives 255, 51 and 0.
    WritePng("glow.png", 3, 1, Bytes{200, 100, 50, 255, 200, 100, 50, 255, 200, 100, 50, 255});
    // The underscore before the name marks this as the alpha picture for glow.png; it is found
    // without being asked for.
    WritePng("_glow.png", 3, 1, Bytes{255, 0, 0, 255, 51, 9, 9, 255, 0, 255, 255, 255});
    TestApplication app;
    std::unique_ptr<DDImage> image(app.GetImage(mDir + "/glow.png", false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGBA8888);
    PixelImage screen = Drawn(image.get());
    EXPECT_EQ(screen.At(0, 0), (Pixel{200, 100, 50, 255}));
    // Alpha 51 scales 200, 100, 50 to 40, 20, 10. Premultiplying before the merge would use the
    // picture's own alpha of 255 and leave the colours at full strength.
    EXPECT_EQ(screen.At(1, 0), (Pixel{40, 20, 10, 51}));
    EXPECT_EQ(screen.At(2, 0), (Pixel{0, 0, 0, 0}));
}

// Texture files come first and keep their own format; their pixels are not
// premultiplied.
TEST_F(ImageLoadTest, TextureFilesComeBeforePictures)
{
    Bytes txzPixels{0x34, 0x12};             // RGBA 4444 0x1234
    Bytes texPixels{0x10, 0x20, 0x30, 0x08}; // RGBA 8888, colour above alpha
    WriteFile(mDir + "/ball.txz", TextureFixtures::MakeTxz(1, 1, PIXEL_FORMAT_RGBA4444, txzPixels));
    WriteFile(mDir + "/ball.tex", TextureFixtures::MakeTex(1, 1, PIXEL_FORMAT_RGBA8888, texPixels));
    WritePng("ball.png", 1, 1, Bytes{255, 255, 255, 128});
    TestApplication app;
    // The path has no extension, so the loader goes through the kinds of file in its own order:
    // ".txz", then ".tex", then the picture. Removing the winner each time shows the next.
    std::string path = mDir + "/ball";

    std::unique_ptr<DDImage> image(app.GetImage(path, PIXEL_FORMAT_RGB565, false));
    ASSERT_NE(image, nullptr);
    // RGB565 was asked for, but a texture file keeps the format it was stored in.
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGBA4444);
    EXPECT_EQ(Drawn(image.get()).At(0, 0), TextureFixtures::DrawnTexel(PIXEL_FORMAT_RGBA4444, txzPixels.data()));

    std::remove((mDir + "/ball.txz").c_str());
    image.reset(app.GetImage(path, PIXEL_FORMAT_RGB565, false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGBA8888);
    EXPECT_EQ(Drawn(image.get()).At(0, 0), (Pixel{0x10, 0x20, 0x30, 0x08}));

    std::remove((mDir + "/ball.tex").c_str());
    image.reset(app.GetImage(path, PIXEL_FORMAT_RGB565, false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGB565);
    // White at alpha 128 is premultiplied to 128, 128, 128. In 5, 6 and 5 bits that is 16, 32, 16,
    // which packs to 0x8410.
    EXPECT_EQ(Drawn(image.get()).At(0, 0), Drawn16(4, 0x8410));

    // A damaged ".txz" is not taken; the picture is.
    Bytes damaged = TextureFixtures::MakeTxz(1, 1, PIXEL_FORMAT_RGBA4444, txzPixels);
    // Cuts the last three bytes, so the file is still found by name but cannot be read to its end.
    damaged.resize(damaged.size() - 3);
    WriteFile(mDir + "/ball.txz", damaged);
    TandoTest::CaptureLog();
    image.reset(app.GetImage(path, 0, false));
    // Ends the capture; the text is not checked.
    TandoTest::GetCapturedLog();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGBA8888);
    EXPECT_EQ(Drawn(image.get()).At(0, 0), (Pixel{128, 128, 128, 128}));
}

TEST_F(ImageLoadTest, SharedImagesLoadRealFilesOnTheLoadingThread)
{
    WritePng("tile.png", 2, 1, Bytes{255, 0, 0, 255, 0, 0, 255, 255});
    TestApplication app;
    SharedImageRef fromLoader;
    // Set before Start, which launches the loading thread. The handle that thread writes is read
    // after WaitForLoadingThread has returned.
    app.mLoadingWork = [&](TestApplication& a) {
        fromLoader = a.GetSharedImage(mDir + "/tile.png", PIXEL_FORMAT_RGB565, "", nullptr);
    };
    app.Start();
    app.WaitForLoadingThread();

    bool created = true;
    // The upper-case path matches the cache key, not the file's spelling on disk, so this succeeds
    // by finding the entry. The image also keeps the RGB565 of the first request, although this
    // one names no format.
    SharedImageRef fromMain = app.GetSharedImage(mDir + "/TILE.PNG", "", &created);
    EXPECT_FALSE(created);
    DDImage* image = fromMain;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image, static_cast<DDImage*>(fromLoader));
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGB565);
    EXPECT_EQ(std::string(image->mName), Tando::StringToUpper(mDir + "/tile.png"));
    PixelImage screen = Drawn(image);
    EXPECT_EQ(screen.At(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(screen.At(1, 0), (Pixel{0, 0, 255, 255}));
    fromLoader.Release();
    fromMain.Release();
}

TEST_F(ImageLoadTest, CopyImageCopiesARectangleIntoANewTarget)
{
    auto source = TandoTest::MakePatternImage(20, 10);
    TestApplication app;
    std::unique_ptr<Tando::MemoryImage> part(app.CopyImage(source.get(), Tando::TRect<int>(5, 2, 8, 6)));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->mWidth, 8);
    EXPECT_EQ(part->mHeight, 6);
    EXPECT_EQ(part->mFormat, PIXEL_FORMAT_RGBA8888);
    EXPECT_NE(part->mTargetId, 0);
    PixelImage copied = TandoTest::ReadTarget(part.get());
    EXPECT_EQ(copied.At(0, 0), TandoTest::PatternPixel(5, 2));
    // The copy's last pixel is (7, 5); adding the rectangle's corner (5, 2) gives (12, 7) in the
    // source.
    EXPECT_EQ(copied.At(7, 5), TandoTest::PatternPixel(12, 7));
    // One column past the copy's width of 8, where nothing has been drawn.
    EXPECT_EQ(copied.At(8, 0), Pixel{});

    // Without a rectangle the whole source is copied, down to its last pixel at (19, 9).
    std::unique_ptr<Tando::MemoryImage> whole(app.CopyImage(source.get()));
    EXPECT_EQ(whole->mWidth, 20);
    EXPECT_EQ(whole->mHeight, 10);
    PixelImage all = TandoTest::ReadTarget(whole.get());
    EXPECT_EQ(all.At(19, 9), TandoTest::PatternPixel(19, 9));
}
