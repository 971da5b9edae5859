// The character configuration with its figures cut from picture strips, the
// look-ups on the records, the eyes that follow a look point, turning,
// blinks, and the manager's part of a saved board.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Rules/LogicMgr.h"
#include "ImageLib/Image.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/AIMgrStaging.h"
#include "support/CharacterFixtures.h"
#include "support/CharacterMgrStaging.h"
#include "support/DisplayHeightServices.h"
#include "support/LogCapture.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesFixture.h"
#include "support/TestScratchDir.h"

using namespace Tando;
using TandoTest::FigureSpec;

namespace {

// Runs a CharacterMgr on files written to a scratch folder, with two hooks in place of the
// graphics: a texture maker that keeps the pixels it is handed and a picture loader that checks
// for a file and ignores its content. A test writes its pictures before it calls Read, because
// Load opens the pictures that the text names and drops all records when one is missing.
class CharacterMgrTest : public ::testing::Test {
protected:
    // The hooks go in before the first Load, since reading a configuration already makes textures.
    // The resource folder, "characters/" and the display's path prefix together form the folder in
    // which picture names are looked up, so mFolder has to spell out the same path.
    void SetUp() override
    {
        mRoot = TandoTest::TestScratchDir("/tmp/charactermgr").string() + "/";
        SetResourceDirOption(std::string());
        SetResourceDirOption(mRoot);
        mFolder = mRoot + "characters/1024x768/";
        mDisplay.emplace(600);
        mDisplay->Services().mResPathPrefix = "1024x768/";
        mMgr = std::make_unique<CharacterMgr>();
        // Textures without GL: the size, and the pixels kept for checking.
        CharacterMgrStaging::SetTextureMaker(*mMgr, [this](int w, int h, const uint32_t* pixels) {
            Image* image = new Image();
            image->mWidth = w;
            image->mHeight = h;
            // The map is keyed by address and assign replaces what an earlier image at that
            // address left behind. An entry can outlive its image, so tests read the stored pixels
            // and don't follow an old key.
            mTextures[image].assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
            return image;
        });
        CharacterMgrStaging::SetPictureLoader(*mMgr, [this](const std::string& path) -> MemoryImage* {
            // The path arrives without its extension. A file that exists gives a 4 by 4 image
            // whatever it holds; a missing one gives null, which the manager reports as "Image not
            // found".
            if (!std::filesystem::exists(path + ".tga"))
                return nullptr;
            MemoryImage* image = new MemoryImage();
            image->mWidth = 4;
            image->mHeight = 4;
            return image;
        });
    }

    void TearDown() override
    {
        // The manager is destroyed while the display services it was set up under are still in
        // place. The resource folder is set through a free function and would outlast the fixture,
        // so it is set back here for the next test.
        mMgr.reset();
        mDisplay.reset();
        SetResourceDirOption(std::string());
    }

    std::string Config(const std::wstring& text) { return TandoTest::WriteConfig(mFolder + "characters.cfg", text); }
    void Pupil(const std::string& name) { TandoTest::WriteFlatTga(mFolder + name + ".tga", 4, 4, 0xFF000000); }
    // The pictures kFixture names: its two figures and two pupils.
    void FixtureFiles()
    {
        // The default spec is a strip of three frames, 20 by 10 pixels each and so 20 by 30 in
        // all, with a 10 by 4 eye area at (5, 2) of each frame. The rectangles expected in the
        // tests below follow from these sizes.
        TandoTest::WriteFigure(mFolder, "fig", FigureSpec());
        FigureSpec single;
        single.frames = 1;
        TandoTest::WriteFigure(mFolder, "one", single);
        Pupil("pupil");
        Pupil("pupil2");
    }

    // Reads the text and returns the log.
    std::string Read(const std::wstring& text)
    {
        // The text is written before the capture starts, so the returned log covers the load
        // alone. An empty string means the configuration was read without a message.
        Config(text);
        TandoTest::LogCapture log;
        mMgr->Load();
        return log.Take();
    }

    // The state after a failed read: one record with the built-in values and no frames, whatever
    // was read before the failure.
    void ExpectDefaultOnly()
    {
        // A failed ASSERT leaves this helper only, and the calling test carries on. It stands
        // first because the next line takes record 0.
        ASSERT_EQ(mMgr->Characters().size(), 1u);
        const CharacterInfo& info = mMgr->Characters()[0];
        EXPECT_EQ(info.mName, L"Name");
        EXPECT_EQ(info.mCharPosX, 320.0f);
        EXPECT_EQ(info.mCharPosY, 40.0f);
        EXPECT_EQ(info.mPowerupType, POWERUP_GUIDE);
        EXPECT_TRUE(info.mFrames.empty());
    }

    std::unique_ptr<CharacterMgr> mMgr;
    std::map<Image*, std::vector<uint32_t>> mTextures;
    std::string mRoot;
    std::string mFolder;
    std::optional<TandoTest::DisplayHeightServices> mDisplay;
};

// Two characters and a template: keys before the first group are defaults for
// all, keys between groups for the later ones only.
const wchar_t* const kFixture = L"tweenspeed: 4\n"
                                L"Powerup: zenball\n"
                                L"tip: Shared tip\n"
                                L"Character Aster\n"
                                L"{\n"
                                L"  pos: 10, -5\n"
                                L"  image: fig, 3\n"
                                L"  eyes: 100, 10, 120, 10\n"
                                L"  charoff: 3, -2\n"
                                L"  eyes: 100, 30, 120, 30\n"
                                L"  eyes: 100, 40, 120, 40\n"
                                L"  eyes: 50, 50, 60, 50\n"
                                L"  eyeimage: pupil\n"
                                L"  desc: \"Aims true, far.\"\n"
                                L"  tip: Second tip\n"
                                L"  tip: Third tip\n"
                                L"}\n"
                                L"turnline: 70\n"
                                L"Character Borin\n"
                                L"{\n"
                                L"  image: one\n"
                                L"  eyes: 100, 50, -1, 0\n"
                                L"  eyeimage: pupil, pupil2\n"
                                L"  Powerup: LuckySpin\n"
                                L"}\n";

// Reads the fixture text once and checks both records against it: which keys are inherited, how
// the eyes and charoff lines move through the frames, and how the figure and its masks are cut
// into rectangles and an eye atlas.
TEST_F(CharacterMgrTest, FixtureParsesWithInheritanceCursorAndOneEye)
{
    FixtureFiles();
    EXPECT_EQ(Read(kFixture), "");
    ASSERT_EQ(mMgr->Characters().size(), 2u);

    const CharacterInfo& a = mMgr->Characters()[0];
    EXPECT_EQ(a.mName, L"Aster");
    // A pos line is an offset from (400, 70): 400 + 10 = 410 and 70 - 5 = 65. Borin has no pos
    // line and stays at (400, 70). The default record's (320, 40) is a separate pair.
    EXPECT_EQ(a.mCharPosX, 410.0f);
    EXPECT_EQ(a.mCharPosY, 65.0f);
    EXPECT_EQ(a.mTweenSpeed, 4);
    // Still the built-in value: the turnline of 70 comes after this group and reaches Borin alone.
    EXPECT_EQ(a.mTurnLine, 50);
    EXPECT_EQ(a.mPowerupType, POWERUP_ZENBALL);
    EXPECT_EQ(a.mDesc, L"Aims true, far.");
    // Tips add up where other keys replace: the shared tip comes first, then the character's own
    // in the order of the file.
    EXPECT_EQ(a.mTips, (std::vector<std::wstring>{L"Shared tip", L"Second tip", L"Third tip"}));
    ASSERT_EQ(a.mFrames.size(), 3u);
    // Frames 1 and 2 were given in the strip's coordinates: 1 and 2 frame
    // heights up; the fourth line overwrote frame 2 as it stands.
    const float s = 0.63f;
    // Eye coordinates are scaled by 0.63 and then moved up by the frame's place in the strip. For
    // frame 1 that is 30 * 0.63 - 10 = 8.9. Frame 2 first got 40 * 0.63 - 20 = 5.2, and the fourth
    // eyes line replaced it with 50 * 0.63 = 31.5, from which nothing is taken off.
    EXPECT_FLOAT_EQ(a.mFrames[0].mEyeCentre.y, 10 * s);
    EXPECT_FLOAT_EQ(a.mFrames[1].mEyeCentre.y, 30 * s - 10);
    EXPECT_FLOAT_EQ(a.mFrames[1].mEyeCentre2.x, 120 * s);
    EXPECT_FLOAT_EQ(a.mFrames[2].mEyeCentre.x, 50 * s);
    EXPECT_FLOAT_EQ(a.mFrames[2].mEyeCentre.y, 50 * s);
    // charoff sets the frame of the eyes line before it.
    EXPECT_EQ(a.mFrames[0].mCharOffX, 3);
    // The charoff line stands between the first and second eyes lines, so it belongs to frame 0.
    // Moving it in the text would move the offset to another frame.
    EXPECT_EQ(a.mFrames[0].mCharOffY, -2);
    EXPECT_EQ(a.mFrames[1].mCharOffX, 0);
    ASSERT_NE(a.mEyeImage, nullptr);
    // A single name after eyeimage serves both eyes with the same image. Borin names two pictures
    // and gets two images.
    EXPECT_EQ(a.mEyeImage, a.mEyeImage2);

    for (int i = 0; i < 3; ++i) {
        const CharacterImage& f = a.mFrames[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        // Frame and mask rectangles are in strip coordinates, so their y grows by 10 a frame,
        // while mMaskOffset is relative to the frame and stays the same. For i = 2 the frame
        // starts at y = 20 and its eye area at y = 22.
        EXPECT_EQ(f.mFrameRect, TRect<int>(0, 10 * i, 20, 10));
        EXPECT_EQ(f.mMaskRect, TRect<int>(5, 10 * i + 2, 10, 4));
        EXPECT_EQ(f.mMaskOffset, TPoint<int>(5, 2));
        // The eye area grown by a pixel each side sits at row 6 * i of the
        // atlas; the ungrown area one pixel in.
        EXPECT_EQ(f.mCutRect, TRect<int>(1, 6 * i + 1, 10, 4));
        // The pupil area is smaller than the eye hole: 8 by 2 at (6, 3), one pixel inside the 10
        // by 4 hole at (5, 2). The offset is relative to the frame; the rectangle is relative to
        // the frame's own eye mask.
        EXPECT_EQ(f.mEyeMaskOffset, TPoint<int>(6, 3));
        EXPECT_EQ(f.mEyeMaskRect, TRect<int>(0, 0, 8, 2));
        ASSERT_NE(f.mEyeMask, nullptr);
        EXPECT_EQ(f.mEyeMask->mWidth, 8);
        // The three frames share one atlas, and mCutRect tells them apart.
        EXPECT_EQ(f.mCutImage, a.mFrames[0].mCutImage);
    }
    const std::vector<uint32_t>& atlas = mTextures.at(a.mFrames[0].mCutImage);
    // Each frame takes 10 + 2 columns and 4 + 2 rows with its one-pixel border, and the three are
    // stacked, which gives 12 by 18.
    ASSERT_EQ(atlas.size(), 12u * 18u);
    // Face around the eye hole, premultiplied by the mask's full alpha; the
    // hole transparent.
    EXPECT_EQ(atlas[0], 0xFF808080u);
    EXPECT_EQ(atlas[1 * 12 + 1], 0u);
    // Frame 2 starts at row 12, so its hole starts at row 13 and spans columns 1 to 10. This is
    // the top right pixel of the last hole, which a wrong row step or width would miss.
    EXPECT_EQ(atlas[(6 * 2 + 1) * 12 + 10], 0u);

    const CharacterInfo& b = mMgr->Characters()[1];
    EXPECT_EQ(b.mCharPosX, 400.0f);
    EXPECT_EQ(b.mCharPosY, 70.0f);
    // Borin takes the turn line set between the groups and the tween speed set before the first
    // one. Aster's own tips don't carry over, and Borin's Powerup line replaces the shared
    // zenball.
    EXPECT_EQ(b.mTurnLine, 70);
    EXPECT_EQ(b.mTweenSpeed, 4);
    EXPECT_EQ(b.mTips, std::vector<std::wstring>{L"Shared tip"});
    EXPECT_EQ(b.mPowerupType, POWERUP_LUCKYSPIN);
    ASSERT_EQ(b.mFrames.size(), 1u);
    EXPECT_FLOAT_EQ(b.mFrames[0].mEyeCentre.y, 50 * s);
    // The -1 given for the second eye is scaled like any other coordinate, so a one-eyed figure is
    // marked by a negative x and not by exactly -1.
    EXPECT_FLOAT_EQ(b.mFrames[0].mEyeCentre2.x, -0.63f);
    EXPECT_NE(b.mEyeImage, b.mEyeImage2);
}

// A strip's texture is made when a screen first asks for it, shared by the
// strip's frames, let go on release and made again from the file after.
TEST_F(CharacterMgrTest, StripTexturesAreMadeOnDemandSharedAndLetGo)
{
    FixtureFiles();
    FigureSpec half;
    // Replaces Borin's figure with one whose face has alpha 0x80, because premultiplying an opaque
    // face would leave the pixels unchanged and prove nothing.
    half.frames = 1;
    half.face = 0x80FFFFFF;
    TandoTest::WriteFigure(mFolder, "one", half);
    EXPECT_EQ(Read(kFixture), "");
    ASSERT_EQ(mMgr->Characters().size(), 2u);
    // Reading made the two eye atlases only.
    EXPECT_EQ(mTextures.size(), 2u);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*mMgr), 0);

    const CharacterInfo& a = mMgr->Characters()[0];
    // Asking for frame 0 makes the texture for the whole strip. The loop below gets the same
    // pointer for the other frames, and the count of made textures rises by one, from 2 to 3.
    Image* strip = CharacterMgrStaging::StripTexture(*mMgr, a.mFrames[0]);
    ASSERT_NE(strip, nullptr);
    for (const CharacterImage& frame : a.mFrames)
        EXPECT_EQ(CharacterMgrStaging::StripTexture(*mMgr, frame), strip);
    EXPECT_EQ(mTextures.size(), 3u);
    // A copy: the texture made again may take the released one's address.
    const std::vector<uint32_t> pixels = mTextures.at(strip);
    ASSERT_EQ(pixels.size(), 20u * 30u);
    EXPECT_EQ(pixels[0], 0xFF808080u);
    // Row 2, column 5 is the first pixel of frame 0's eye area. The strip texture keeps the white
    // that the atlas has cut out.
    EXPECT_EQ(pixels[2 * 20 + 5], 0xFFF0F0F0u) << "the eye area's white";

    // Premultiplied once.
    const CharacterInfo& b = mMgr->Characters()[1];
    Image* other = CharacterMgrStaging::StripTexture(*mMgr, b.mFrames[0]);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, strip);
    // White at alpha 0x80 premultiplies to 0x80 in each colour. A second pass over the same pixels
    // would bring the colours down to about 0x40.
    EXPECT_EQ(mTextures.at(other)[0], 0x80808080u);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*mMgr), 2);

    mMgr->ReleaseStripTextures();
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*mMgr), 0);
    // Asks through frame 1 where the first request went through frame 0: any frame of the strip
    // can bring the texture back, with the same pixels as before. Borin's strip is not made until
    // somebody asks, so one texture is held.
    Image* again = CharacterMgrStaging::StripTexture(*mMgr, a.mFrames[1]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mTextures.at(again), pixels);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*mMgr), 1);

    // A frame of no strip (the default record's) has none.
    EXPECT_EQ(CharacterMgrStaging::StripTexture(*mMgr, CharacterImage()), nullptr);
}

// A strip file changed after the records were read is refused with one
// message, and not read again each frame.
TEST_F(CharacterMgrTest, AStripFileChangedSinceReadingIsRefusedOnce)
{
    // A way to spoil a strip file between reading the records and asking for the texture.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;
    };
    const Case cases[] = {
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
        {"another size", [](const std::string& path) { TandoTest::WriteFlatTga(path, 20, 20, 0xFF808080); }},
        {"not a picture",
         [](const std::string& path) {
             ImageFixtures::WriteFile(path, {1, 2, 3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round writes the files anew and reads the configuration again. That undoes the
        // damage of the round before and gives fresh records, whose strips have not been refused
        // yet.
        FixtureFiles();
        EXPECT_EQ(Read(kFixture), "");
        ASSERT_EQ(mMgr->Characters().size(), 2u);
        c.damage(mFolder + "fig.tga");
        const CharacterImage& frame = mMgr->Characters()[0].mFrames[0];
        TandoTest::LogCapture log;
        EXPECT_EQ(CharacterMgrStaging::StripTexture(*mMgr, frame), nullptr);
        // The message names the size found when the records were read, 20 by 30, which is what the
        // file is held against. The second request returns null again without adding to the log.
        EXPECT_NE(log.Take().find("Character strip " + mFolder + "fig no longer reads as 20x30"), std::string::npos);
        EXPECT_EQ(CharacterMgrStaging::StripTexture(*mMgr, frame), nullptr);
        EXPECT_EQ(log.Take(), "");
        // The other figure's strip is not touched.
        EXPECT_NE(CharacterMgrStaging::StripTexture(*mMgr, mMgr->Characters()[1].mFrames[0]), nullptr);
    }
}

// Covers the two kinds of look-up: the plain ones answer an index outside the records with null or
// an empty text, and the safe one wraps the index round.
TEST_F(CharacterMgrTest, LookUps)
{
    Read(L"Character A\n{\n tip: one\n tip: two\n tip: three\n}\nCharacter Bee\n{\n}\nCharacter C\n{\n}\n");
    ASSERT_EQ(mMgr->Characters().size(), 3u);
    EXPECT_EQ(mMgr->GetCharacterInfo(-1), nullptr);
    EXPECT_EQ(mMgr->GetCharacterInfo(3), nullptr);
    // With three records, -1 wraps to the last one, index 2, and 3 wraps to index 0.
    EXPECT_EQ(&mMgr->GetCharacterInfoSafe(-1), &mMgr->Characters()[2]);
    EXPECT_EQ(&mMgr->GetCharacterInfoSafe(3), &mMgr->Characters()[0]);
    // Tip numbers wrap within the character's tips: 4 modulo 3 is 1, the second tip. A character
    // without tips gives an empty text, so the modulo is never taken by zero.
    EXPECT_EQ(mMgr->GetCharacterTip(0, 4), L"two");
    EXPECT_EQ(mMgr->GetCharacterTip(1, 4), L"");
    EXPECT_EQ(mMgr->GetCharacterTip(7, 0), L"");
    EXPECT_EQ(mMgr->GetCharacterName(1), L"Bee");
    EXPECT_EQ(mMgr->GetCharacterName(5), L"");
    // Names are compared without regard to case; -1 stands for no match.
    EXPECT_EQ(CharacterMgrStaging::GetCharacterIdByName(*mMgr, L"bEE"), 1);
    EXPECT_EQ(CharacterMgrStaging::GetCharacterIdByName(*mMgr, L"Dee"), -1);
}

// GetCharacterInfoSafe returns a reference and so needs a record to refer to. On an empty manager
// it adds the default one, which means that this look-up changes the list.
TEST(CharacterMgrEmpty, SafeLookUpBeforeAnyLoadGivesTheDefaultRecord)
{
    CharacterMgr mgr;
    ASSERT_TRUE(mgr.Characters().empty());
    const CharacterInfo& info = mgr.GetCharacterInfoSafe(4);
    EXPECT_EQ(mgr.Characters().size(), 1u);
    EXPECT_EQ(info.mCharPosX, 320.0f);
    EXPECT_EQ(info.mCharPosY, 40.0f);
}

// deleteframe counts from 0, so with three frames both 3 and -1 lie outside and are passed over
// without failing the read.
TEST_F(CharacterMgrTest, DeleteFrameOutsideChangesNothing)
{
    TandoTest::WriteFigure(mFolder, "fig", FigureSpec());
    Read(L"Character A\n{\n image: fig, 3\n deleteframe: 3\n deleteframe: -1\n}\n"
         L"Character B\n{\n image: fig, 3\n deleteframe: 0\n}\n");
    ASSERT_EQ(mMgr->Characters().size(), 2u);
    EXPECT_EQ(mMgr->Characters()[0].mFrames.size(), 3u);
    ASSERT_EQ(mMgr->Characters()[1].mFrames.size(), 2u);
    // The frame at the top of the strip is gone and the former frame 1 has moved to index 0. It
    // keeps its own place in the strip, y = 10.
    EXPECT_EQ(mMgr->Characters()[1].mFrames[0].mFrameRect.mY, 10);
}

TEST_F(CharacterMgrTest, MissingFileFallsBackToOneDefaultCharacter)
{
    TandoTest::LogCapture log;
    mMgr->ReadConfig(mFolder + "none.cfg");
    // Finding the text at position 0 with rfind is a check that the log starts with it; what
    // follows the path is left open.
    EXPECT_EQ(log.Take().rfind("Character error: Unable to open file: " + mFolder + "none.cfg", 0), 0u);
    ExpectDefaultOnly();
}

// A stop raised while the pictures load (a quit during loading) ends the read
// at the next entry with no records and no default, before the second
// character's pictures; one never raised, or none given, reads everything.
TEST_F(CharacterMgrTest, StopRaisedWhileReadingEndsAtTheNextEntryWithNoRecords)
{
    FixtureFiles();
    Config(kFixture);

    // The test counts textures made as its measure of how far a read got. It replaces the
    // fixture's texture maker, so mTextures stays empty here.
    std::atomic<bool> stop{false};
    int texturesMade = 0;
    CharacterMgrStaging::SetTextureMaker(*mMgr, [&](int w, int h, const uint32_t*) {
        ++texturesMade;
        Image* image = new Image();
        image->mWidth = w;
        image->mHeight = h;
        return image;
    });
    int wholeRead = 0;
    // Both rounds must read everything: the first passes no flag, the second a flag that stays
    // false. wholeRead keeps the number of textures a full read makes, for comparison with the
    // stopped one.
    for (bool given : {false, true}) {
        SCOPED_TRACE(given ? "flag never raised" : "no flag");
        texturesMade = 0;
        mMgr->Load(given ? &stop : nullptr);
        ASSERT_EQ(mMgr->Characters().size(), 2u);
        EXPECT_EQ(mMgr->Characters()[0].mName, L"Aster");
        EXPECT_EQ(mMgr->Characters()[1].mName, L"Borin");
        wholeRead = texturesMade;
    }

    texturesMade = 0;
    int madeBeforeTheStop = 0;
    CharacterMgrStaging::SetTextureMaker(*mMgr, [&](int w, int h, const uint32_t*) {
        // The first picture raises it, as a quit would.
        if (++texturesMade == 1)
            stop = true;
        madeBeforeTheStop = texturesMade;
        Image* image = new Image();
        image->mWidth = w;
        image->mHeight = h;
        return image;
    });
    TandoTest::LogCapture log;
    mMgr->Load(&stop);
    EXPECT_GE(madeBeforeTheStop, 1);
    EXPECT_LT(madeBeforeTheStop, wholeRead) << "the pictures after the stop are not made";
    // An empty list is what sets a stopped read apart from a failed one, which leaves one default
    // record and a message. The records of the two full reads are gone as well.
    EXPECT_TRUE(mMgr->Characters().empty());
    EXPECT_EQ(log.Take(), "");
}

// Each row is a text that fails with its own message. The figures written first are each wrong in
// one respect, so that a row reaches exactly one of the checks.
TEST_F(CharacterMgrTest, BadConfigsLogTheirMessageAndKeepTheDefault)
{
    TandoTest::WriteFigure(mFolder, "fig", FigureSpec());
    FigureSpec wide;
    // One pixel more than the strip's width of 20; the second mask below is one more than its
    // height of 30. The checks ask for equal sizes, and a larger mask is refused too.
    wide.maskWidth = 21;
    TandoTest::WriteFigure(mFolder, "wide", wide);
    FigureSpec tall;
    tall.mask2Height = 31;
    TandoTest::WriteFigure(mFolder, "tall", tall);
    FigureSpec blind;
    // A mask without any see-through pixel leaves no eye area to find, which ends in the "messed"
    // message. A second mask without a pupil area ends the same way.
    blind.opaqueMask = true;
    TandoTest::WriteFigure(mFolder, "blind", blind);
    FigureSpec nopupil;
    nopupil.pupilW = 0;
    TandoTest::WriteFigure(mFolder, "nopupil", nopupil);
    FigureSpec nomask;
    TandoTest::WriteFigure(mFolder, "nomask", nomask);
    // The figure is written complete and then loses its first mask, so the picture itself is found
    // and the message has to name the mask.
    std::filesystem::remove(mFolder + "nomask" + "mask.tga");
    Pupil("pupil");

    // Messages about figures give the path relative to the resource folder, while those about eye
    // pictures give the full path. The rows therefore use rel for one and mFolder for the other.
    const std::string rel = "characters/1024x768/";
    struct Row {
        std::wstring body;
        std::string message;
    };
    const Row rows[] = {
        {L"Character\n{\n}\n", "Need name for character"},
        {L"Stage A\n{\n}\n", "Unexpected Group - Stage"},
        {L"Character A\n{\n colour: 3\n}\n", "Unexpected Key - colour"},
        {L"Character A\n{\n image: gone\n}\n", "Image not found: " + rel + "gone"},
        {L"Character A\n{\n image: nomask\n}\n", "Image not found: " + rel + "nomaskmask"},
        {L"Character A\n{\n image: wide, 3\n}\n", "Mask size must be the same as image size"},
        {L"Character A\n{\n image: tall, 3\n}\n", "Mask2 size must be the same as image size"},
        {L"Character A\n{\n image: fig, 0\n}\n", "Invalid number of frames"},
        {L"Character A\n{\n image: fig, -2\n}\n", "Invalid number of frames"},
        {L"Character A\n{\n image: fig, 4\n}\n", "Image height not divisble by number of frames"},
        {L"Character A\n{\n image: blind, 3\n}\n", rel + "blindmask messed."},
        {L"Character A\n{\n image: nopupil, 3\n}\n", rel + "nopupilmask2 messed."},
        {L"Character A\n{\n eyeimage: nothere\n}\n", "Image not found: " + mFolder + "nothere"},
        {L"Character A\n{\n eyeimage: pupil, nothere\n}\n", "Image not found: " + mFolder + "nothere"},
        {L"Character A\n{\n eyes: 1, 2, 3, 4\n}\n", "You need to specify an image first."},
        {L"Character A\n{\n charoff: 1, 2\n}\n", "You need to specify an image first."},
        {L"Character A\n{\n image: fig, 3\n}\nCharacter B\n{\n eyes: 1, 2, 3, 4\n}\n",
         "You need to specify an image first."},
        {L"Character A\n{\n Powerup: Teleport\n}\n", "Unknown powerup type"},
        {L"Character A\n{\n image: ../../escape\n}\n", "Image not found: " + rel + "../../escape"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // A valid character comes first in each text. ExpectDefaultOnly then shows that one bad
        // entry discards the records already read as well.
        std::string log = Read(L"Character Good\n{\n}\n" + row.body);
        EXPECT_EQ(log.rfind("Character error: " + row.message + " (characters.cfg:", 0), 0u) << log;
        ExpectDefaultOnly();
    }
}

// Works on small hand-made pictures: first the search for the see-through part of a mask, then the
// copy that takes its alpha from a mask.
TEST_F(CharacterMgrTest, FindAlphaBorderAndCutout)
{
    ImageLib::Image mask;
    mask.mWidth = 4;
    mask.mHeight = 4;
    mask.mBits = new uint32_t[16];
    for (int i = 0; i < 16; ++i)
        mask.mBits[i] = 0xFF000000;
    mask.mBits[0] = 0x00000000;
    // One pixel at the frame's top-left corner: 1 by 1.
    EXPECT_EQ(FindAlphaBorder(mask, TRect<int>(0, 0, 4, 4)), TRect<int>(0, 0, 1, 1));
    // A lone pixel inside is found too, on its own row.
    mask.mBits[0] = 0xFF000000;
    // Alpha 0x80 already counts as see-through, so the border search looks for pixels that are not
    // fully opaque and not just for alpha 0.
    mask.mBits[2 * 4 + 2] = 0x80000000;
    EXPECT_EQ(FindAlphaBorder(mask, TRect<int>(0, 0, 4, 4)), TRect<int>(2, 2, 1, 1));
    mask.mBits[2 * 4 + 2] = 0xFF000000;
    const TRect<int> none = FindAlphaBorder(mask, TRect<int>(0, 0, 4, 4));
    // When no pixel is found the rectangle comes back without area. Callers have to test for that,
    // and the test accepts either side being below 1.
    EXPECT_TRUE(none.mWidth < 1 || none.mHeight < 1);

    ImageLib::Image src;
    src.mWidth = 2;
    src.mHeight = 1;
    src.mBits = new uint32_t[2]{0xFF804020, 0x80FF0000};
    ImageLib::Image m2;
    m2.mWidth = 2;
    m2.mHeight = 1;
    m2.mBits = new uint32_t[2]{0x80FFFFFF, 0xFFFFFFFF};
    ImageLib::Image dst;
    dst.mWidth = 2;
    dst.mHeight = 1;
    dst.mBits = new uint32_t[2]{};
    CutoutImageRectFromAlpha(src, m2, TRect<int>(0, 0, 2, 1), dst, 0, 0, 0, 0);
    // Alpha 0x80 from the mask, premultiplied; a half-transparent source
    // takes mask alpha * its alpha / 256.
    EXPECT_EQ(dst.mBits[0], 0x80402010u);
    EXPECT_EQ(dst.mBits[1], 0x7F7F0000u);
}

// A figure of three frames with eye centres, pupils and a pupil area, read
// from the fixture, for the eye and turning tests.
class CharacterEyesTest : public CharacterMgrTest {
protected:
    // The default figure's pupil area of 8 by 2 leaves no room to walk in, so this one has frames
    // of 60 by 40 with a pupil area of 40 by 20 at (10, 10).
    void SetUp() override
    {
        CharacterMgrTest::SetUp();
        FigureSpec big;
        big.width = 60;
        big.frameHeight = 40;
        big.eyeX = 10;
        big.eyeY = 10;
        big.eyeW = 40;
        big.eyeH = 20;
        big.pupilX = 10;
        big.pupilY = 10;
        big.pupilW = 40;
        big.pupilH = 20;
        TandoTest::WriteFigure(mFolder, "big", big);
        Pupil("pupil");
        // Eye centres near (20, 20) and (40, 20) of each frame.
        std::wstring eyes;
        // The eyes lines use the strip's coordinates before scaling: 32 * 0.63 is about 20 and 63
        // * 0.63 about 40. One frame of 40 is about 64 unscaled, so for i = 1 the y is 96 * 0.63 -
        // 40, again about 20.
        for (int i = 0; i < 3; ++i)
            eyes += L" eyes: 32, " + std::to_wstring(32 + 64 * i) + L", 63, " + std::to_wstring(32 + 64 * i) + L"\n";
        Read(L"Character Eyes\n{\n image: big, 3\n" + eyes + L" eyeimage: pupil\n tweenspeed: 6\n turnline: 50\n}\n");
        ASSERT_EQ(mMgr->Characters().size(), 1u);
        ASSERT_EQ(mMgr->Characters()[0].mFrames.size(), 3u);
    }
    CharacterInfo& Info() { return *mMgr->GetCharacterInfo(0); }
};

// Follows the pupil from the choice of its target to the drawn position. Resync puts the drawn
// pupil on the target at once, while Update moves it there step by step.
TEST_F(CharacterEyesTest, PupilsWalkInsideTheAreaAndConverge)
{
    Info().mCurFrame = 1;
    mMgr->LookAt(TandoVector2(0.0f, 600.0f), false); // far down to the left
    mMgr->Resync();
    const CharacterImage& f = Info().mFrames[1];
    const TandoVector2 o = mMgr->GetOrigin(Info(), f);
    // Left eye walks toward the look point, stays inside the left half of the
    // pupil area.
    const TandoVector2 p = CharacterMgrStaging::EyeTargetPos(*mMgr) - o;
    EXPECT_LT(p.x, f.mEyeCentre.x);
    EXPECT_GT(p.y, f.mEyeCentre.y);
    EXPECT_GE(p.x, static_cast<float>(f.mEyeMaskOffset.mX));
    EXPECT_LE(p.y, static_cast<float>(f.mEyeMaskOffset.mY + f.mEyeMaskRect.mHeight));
    // Shows that without the fix the pupil goes further than 5 pixels, so that the exact 5 checked
    // next can only come from the fix.
    EXPECT_GT((p - f.mEyeCentre).Magnitude(), 5.0f);
    EXPECT_EQ(CharacterMgrStaging::EyeDrawPos(*mMgr), CharacterMgrStaging::EyeTargetPos(*mMgr));

    // With the fix on, 5 pixels from the centre.
    mMgr->LookAt(mMgr->GetLastLookPos(), true);
    mMgr->Resync();
    EXPECT_NEAR(((CharacterMgrStaging::EyeTargetPos(*mMgr) - o) - f.mEyeCentre).Magnitude(), 5.0f, 1e-4f);

    // Looking far right: the drawn pupil closes in at most 3 pixels a step
    // and lands on the target.
    CharacterMgrStaging::HoldFrame(*mMgr, 1000); // no turning here
    mMgr->LookAt(TandoVector2(2000.0f, 600.0f), false);
    TandoVector2 last = CharacterMgrStaging::EyeDrawPos(*mMgr);
    for (int i = 0; i < 40; ++i) {
        mMgr->Update();
        EXPECT_LE((CharacterMgrStaging::EyeDrawPos(*mMgr) - last).Magnitude(), 3.0f + 1e-4f);
        last = CharacterMgrStaging::EyeDrawPos(*mMgr);
    }
    // The positions are equal and not just close because ConvergeVectors takes the last short
    // stretch in one step. Forty steps of up to 3 pixels are ample for an area 40 wide.
    EXPECT_EQ(CharacterMgrStaging::EyeDrawPos(*mMgr), CharacterMgrStaging::EyeTargetPos(*mMgr));
}

// A look point on the mid point gives no direction to walk in, so FindEyePos hands back the
// position it was given as the previous one.
TEST_F(CharacterEyesTest, ALookPointOnTheMidPointKeepsTheTargets)
{
    const CharacterImage& f = Info().mFrames[0];
    const TandoVector2 mid(30.0f, 20.0f);
    const TandoVector2 o(100.0f, 100.0f);
    const TandoVector2 before(1.0f, 2.0f);
    // The look point's x is 100 + 30 = 130, straight in line with the mid point. Its y of -130
    // lies 250 above 100 + 20 = 120.
    const TandoVector2 same = FindEyePos(f.mEyeMask, nullptr, f.mEyeCentre, mid, o, TandoVector2(130.0f, -130.0f),
                                         before, false, f.mEyeMaskRect, f.mEyeMaskOffset, 1);
    EXPECT_EQ(same, before);
}

// Frame 0 faces left and the last frame faces right; a turn goes through the frames between them,
// one at a time, with a pause after each.
TEST_F(CharacterEyesTest, TurningStepsWithHoldsAndHysteresis)
{
    Info().mCurFrame = 2;
    Info().mFacingLeft = false;
    mMgr->LookAt(TandoVector2(-1000.0f, 300.0f), CharacterMgrStaging::CrossEyeFix(*mMgr));
    // Clears any hold left over, so that the very next update may turn the figure.
    CharacterMgrStaging::HoldFrame(*mMgr, 0);
    mMgr->Update();
    EXPECT_EQ(Info().mCurFrame, 1);
    EXPECT_EQ(CharacterMgrStaging::EyeHold(*mMgr), 6); // an intermediate frame holds mTweenSpeed
    // A hold of 6 keeps the frame for five more updates, and the sixth makes the next step.
    for (int i = 0; i < 5; ++i)
        mMgr->Update();
    EXPECT_EQ(Info().mCurFrame, 1);
    mMgr->Update();
    EXPECT_EQ(Info().mCurFrame, 0);
    // An end frame holds for 20 updates, whatever the tween speed is. The loop below uses them up,
    // so that afterwards the turn line alone decides.
    EXPECT_EQ(CharacterMgrStaging::EyeHold(*mMgr), 20);
    for (int i = 0; i < 20; ++i)
        mMgr->Update();

    // The figure's centre in design units; facing left it turns back only
    // once the look point is mTurnLine right of it.
    const CharacterImage& f = Info().mFrames[0];
    const int centre = static_cast<int>(f.mFrameRect.mWidth / 2 + mMgr->GetOrigin(Info(), f).x);
    // One unit short of the turn line of 50 the figure keeps facing left; at exactly 50 it starts
    // to turn. The margin keeps a look point near the centre from flipping the figure back and
    // forth.
    mMgr->LookAt(TandoVector2(static_cast<float>(centre + 49), 300.0f), CharacterMgrStaging::CrossEyeFix(*mMgr));
    mMgr->Update();
    EXPECT_EQ(Info().mCurFrame, 0);
    mMgr->LookAt(TandoVector2(static_cast<float>(centre + 50), 300.0f), CharacterMgrStaging::CrossEyeFix(*mMgr));
    mMgr->Update();
    EXPECT_EQ(Info().mCurFrame, 1);
}

// While paused no updates carry a turn through, so a figure caught on the middle frame goes
// straight to the end frame of the side it faces, here the last one, and the hold is cleared.
TEST_F(CharacterEyesTest, PausedFigureSnapsToAnEndFrame)
{
    Info().mCurFrame = 1;
    Info().mFacingLeft = false;
    mMgr->UpdatePaused();
    EXPECT_EQ(Info().mCurFrame, 2);
    EXPECT_EQ(CharacterMgrStaging::EyeHold(*mMgr), 0);
}

TEST_F(CharacterMgrTest, CurrentCharacterBlinksAndYinYang)
{
    // Wrapping an index needs at least one record. With none, the current character stays at 0.
    mMgr->SetCurCharacter(3); // no records: nothing
    EXPECT_EQ(mMgr->GetCurCharacter(), 0);
    for (int i = 0; i < 11; ++i)
        CharacterMgrStaging::AddCharacter(*mMgr, CharacterInfo());
    mMgr->SetCurCharacter(-1);
    // With eleven records -1 wraps to 10 and 11 wraps to 0.
    EXPECT_EQ(mMgr->GetCurCharacter(), 10);
    mMgr->SetCurCharacter(11);
    EXPECT_EQ(mMgr->GetCurCharacter(), 0);

    mMgr->DoPowerupBlink(3);
    // A blink lasts 40 updates, and the counter starts one lower: 3 * 40 - 1 = 119. Each update
    // takes one off, so ten of them leave 109 below.
    EXPECT_EQ(CharacterMgrStaging::PowerupBlink(*mMgr), 119);
    mMgr->SetYinYangEye(true);
    for (int i = 0; i < 9; ++i)
        mMgr->Update();
    EXPECT_LT(CharacterMgrStaging::YinYangFade(*mMgr), 1.0f);
    mMgr->Update();
    // The fade rises by 0.1 an update and stops at exactly 1, which allows the strict comparison.
    // On the way down a single step is compared with a tolerance.
    EXPECT_EQ(CharacterMgrStaging::YinYangFade(*mMgr), 1.0f);
    EXPECT_EQ(CharacterMgrStaging::PowerupBlink(*mMgr), 109);
    mMgr->SetYinYangEye(false);
    mMgr->Update();
    EXPECT_NEAR(CharacterMgrStaging::YinYangFade(*mMgr), 0.9f, 1e-6f);
}

// The rows along one axis: from 0 to 10 half the distance is 5, cut to 3; to 4 it is 2. To 0.9 the
// half would be 0.45, below the smallest step, so the vector lands on the target at once. Without
// that last jump it would creep closer and never arrive.
TEST(CharacterMgrConverge, StepsAreHalfTheDistanceBetweenHalfAndThreePixels)
{
    struct Row {
        float from, to, expect;
    };
    for (const Row& r :
         {Row{0, 10, 3}, Row{0, 4, 2}, Row{0, 1.5f, 0.75f}, Row{0, 1.05f, 0.525f}, Row{0, 0.9f, 0.9f}, Row{10, 0, 7}}) {
        TandoVector2 v(r.from, 0);
        ConvergeVectors(v, TandoVector2(r.to, 0));
        EXPECT_FLOAT_EQ(v.x, r.expect) << r.from << " -> " << r.to;
    }
}

// Checks the number shown on a player's panel and whether the power counts as active, first with
// several powers pending and then one power at a time.
TEST(CharacterMgrPanel, PowerCounterAndActiveFlag)
{
    TandoTest::RulesBoard rb;
    CharacterMgr mgr;
    LogicMgr& l = *rb.mBoard->GetLogicMgr();
    LogicMgrStaging::CurPlayer(l) = 0;
    l.SetCharacterPower(0, POWERUP_LUCKYSPIN);
    // Three different counts are set so that the result shows which one was taken: the 2 of the
    // flippers, and neither the guide's 3 nor the pyramid's 0. Both states must agree.
    LogicMgrStaging::PowerTurns(l)[POWERUP_GUIDE][0] = 3;
    LogicMgrStaging::PowerTurns(l)[POWERUP_PYRAMID][0] = 0;
    LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = 2;
    for (LogicState state : {LOGICSTATE_PRESHOT, LOGICSTATE_SHOT}) {
        l.SetState(state);
        mgr.CalcPowerupActive(rb.mBoard.get());
        EXPECT_EQ(CharacterMgrStaging::LastPowerupCount(mgr, 0), 2);
        EXPECT_TRUE(CharacterMgrStaging::PowerupActive(mgr));
    }
    // The first counter shown starts no blink; a change does.
    EXPECT_EQ(CharacterMgrStaging::PowerupCountBlink(mgr), 0);
    // The counter goes from 2 to 1, and this change starts the blink at 6 * 40 - 1 = 239.
    LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = 1;
    mgr.CalcPowerupActive(rb.mBoard.get());
    EXPECT_EQ(CharacterMgrStaging::LastPowerupCount(mgr, 0), 1);
    EXPECT_EQ(CharacterMgrStaging::PowerupCountBlink(mgr), 239);

    struct Row {
        PowerupType type;
        LogicState state;
        int turns;
        bool zidHit;
        int counter;
        bool active;
    };
    // The guide's last turn is used up by the shot, so its counter falls from 1 to 0 and the power
    // ends, while the flippers keep their 2 during the shot. A counter of -1 means that no number
    // is shown, even with 5 turns set; the multiball is then active only if the hit flag is set.
    const Row rows[] = {
        {POWERUP_GUIDE, LOGICSTATE_PRESHOT, 1, false, 1, true},
        {POWERUP_GUIDE, LOGICSTATE_SHOT, 1, false, 0, false},
        {POWERUP_FLIPPERS, LOGICSTATE_SHOT, 2, false, 2, true},
        {POWERUP_MULTIBALL, LOGICSTATE_SHOT, 5, true, -1, true},
        {POWERUP_MULTIBALL, LOGICSTATE_SHOT, 5, false, -1, false},
        {POWERUP_NUDGE, LOGICSTATE_PRESHOT, 5, true, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        LogicMgrStaging::CurPlayer(l) = 1;
        l.SetCharacterPower(1, r.type);
        l.SetState(r.state);
        LogicMgrStaging::PowerTurns(l)[r.type][1] = r.turns;
        LogicMgrStaging::PowerupZidHit(l) = r.zidHit;
        mgr.CalcPowerupActive(rb.mBoard.get());
        EXPECT_EQ(CharacterMgrStaging::LastPowerupCount(mgr, 1), r.counter);
        EXPECT_EQ(CharacterMgrStaging::PowerupActive(mgr), r.active);
    }
}

// Walks one board through the states of play and checks where the eyes look in each. The steps
// build on each other, since some states are expected to keep the point of the step before.
TEST(CharacterMgrLook, LookPointFollowsThePlay)
{
    TandoTest::RulesBoard rb;
    CharacterMgr mgr;
    Board& board = *rb.mBoard;
    LogicMgr& l = *board.GetLogicMgr();
    // Ball and gun positions are relative to the board, and the look point is not, so the board's
    // corner is added to each expected point.
    const TandoVector2 offset(static_cast<float>(board.BoardRect().mX), static_cast<float>(board.BoardRect().mY));

    l.SetState(LOGICSTATE_POSTSHOT);
    LogicMgrStaging::LastBallPos(l) = TandoVector2(120.0f, 330.0f);
    mgr.CalcLookPos(&board, false);
    EXPECT_EQ(mgr.GetLastLookPos(), TandoVector2(120.0f, 330.0f) + offset);

    // Aiming with a loaded ball: four launcher lengths along the aim.
    l.SetState(LOGICSTATE_PRESHOT);
    board.Reload();
    Gun& gun = *board.GetGun();
    const TandoVector2 pos(gun.GetXPos(), gun.GetYPos());
    mgr.CalcLookPos(&board, false);
    EXPECT_EQ(mgr.GetLastLookPos(), pos + (TandoVector2(gun.mLaunchX, gun.mLaunchY) - pos) * 4.0f + offset);

    // The zen search keeps the point; so does the computer's turn.
    const TandoVector2 kept = mgr.GetLastLookPos();
    l.SetState(LOGICSTATE_ZENSHOT);
    mgr.CalcLookPos(&board, false);
    EXPECT_EQ(mgr.GetLastLookPos(), kept);
    l.SetState(LOGICSTATE_LEVELDONE);
    l.SetComputer(l.CurPlayer(), true);
    mgr.CalcLookPos(&board, false);
    EXPECT_EQ(mgr.GetLastLookPos(), kept);

    // Once the computer's search offers an eye point, the eyes follow it.
    ASSERT_NE(board.GetAIMgr(), nullptr);
    AIMgr& ai = *board.GetAIMgr();
    AIMgrStaging::ResumeAt(ai, 0, 10, 11);
    TandoVector2 eye;
    ASSERT_TRUE(ai.GetEyePos(eye));
    // If the new point happened to equal the kept one, the check after it would pass without the
    // eyes having moved.
    ASSERT_FALSE(eye + offset == kept);
    mgr.CalcLookPos(&board, false);
    EXPECT_EQ(mgr.GetLastLookPos(), eye + offset);
    ai.Clear();

    // A touch on a board launched directly keeps the pupils near the centres;
    // in other modes a touch far from the figure lets them walk.
    l.SetComputer(l.CurPlayer(), false);
    for (GameMode mode : {GameMode::DirectLaunch, GameMode::QuickPlay}) {
        board.SetGameMode(mode);
        // Sets the flag to the opposite of what the mode should give, so the check passes only if
        // CalcLookPos changes it.
        mgr.LookAt(mgr.GetLastLookPos(), mode != GameMode::DirectLaunch);
        mgr.CalcLookPos(&board, false);
        EXPECT_EQ(CharacterMgrStaging::CrossEyeFix(mgr), mode == GameMode::DirectLaunch) << ToInt(mode);
    }
}

// Saves the manager's part in the layout of the given version. The version is set before SyncState
// because it decides which fields are written, and the bytes are copied out while the writer still
// exists.
std::vector<uint8_t> Write(CharacterMgr& mgr, int version)
{
    DataSync sync;
    sync.StartWriteMemory(64);
    sync.SetVersion(version);
    mgr.SyncState(sync);
    const uint8_t* data = static_cast<const uint8_t*>(sync.GetWriter()->GetDataPtr());
    return std::vector<uint8_t>(data, data + sync.GetWriter()->GetDataLen());
}

// The counterpart of Write: the version must be the one the bytes were written with, or the fields
// won't line up.
void ReadBack(CharacterMgr& mgr, const std::vector<uint8_t>& bytes, int version)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    mgr.SyncState(sync);
}

// Saves and loads at four versions. The fields follow one another as current character at 0, blink
// at 4, count blink at 8, yin-yang flag at 12 and orientation at 13, so the sizes grow from 4 to
// 12, 13 and 17 bytes.
TEST(CharacterMgrState, VersionGates)
{
    CharacterMgr saved;
    for (int i = 0; i < 4; ++i)
        CharacterMgrStaging::AddCharacter(saved, CharacterInfo());
    saved.SetCurCharacter(2);
    saved.DoPowerupBlink(2);
    saved.DoPowerupCountBlink();
    saved.SetYinYangEye(true);
    CharacterMgrStaging::SetShooterImageOrientation(saved, UI_ORIENTATION_LANDSCAPE_RIGHT);
    struct Row {
        int version;
        size_t bytes;
        bool blinks, yinYang, orientation;
    };
    for (const Row& r : {Row{38, 4, false, false, false}, Row{47, 12, true, false, false},
                         Row{85, 13, true, true, false}, Row{86, 17, true, true, true}}) {
        SCOPED_TRACE(r.version);
        std::vector<uint8_t> bytes = Write(saved, r.version);
        EXPECT_EQ(bytes.size(), r.bytes);
        CharacterMgr loaded;
        for (int i = 0; i < 4; ++i)
            CharacterMgrStaging::AddCharacter(loaded, CharacterInfo());
        // The target starts with a blink of 39 and the other orientation, so that a field missing
        // from an old save can be told from one that was read. The blinks are then set to 0, and
        // the orientation keeps its value.
        loaded.DoPowerupBlink(1);
        CharacterMgrStaging::SetShooterImageOrientation(loaded, UI_ORIENTATION_LANDSCAPE_LEFT);
        ReadBack(loaded, bytes, r.version);
        EXPECT_EQ(loaded.GetCurCharacter(), 2);
        EXPECT_EQ(CharacterMgrStaging::PowerupBlink(loaded), r.blinks ? 79 : 0);
        EXPECT_EQ(CharacterMgrStaging::PowerupCountBlink(loaded), r.blinks ? 239 : 0);
        EXPECT_EQ(CharacterMgrStaging::YinYangEye(loaded), r.yinYang);
        // The fade itself is not saved. It follows the flag and goes straight to its end value
        // instead of running again after a load.
        EXPECT_EQ(CharacterMgrStaging::YinYangFade(loaded), r.yinYang ? 1.0f : 0.0f);
        EXPECT_EQ(CharacterMgrStaging::ShooterImageOrientation(loaded),
                  r.orientation ? UI_ORIENTATION_LANDSCAPE_RIGHT : UI_ORIENTATION_LANDSCAPE_LEFT);
        // After a load the last count is -2, which no panel shows, so the first counter calculated
        // afterwards starts no blink.
        EXPECT_EQ(CharacterMgrStaging::LastPowerupCount(loaded, 0), -2);
    }
}

// Spoils one field of a good record at a time. A refused record must leave the manager as it was,
// so the values have to be checked before any is stored.
TEST(CharacterMgrState, DamagedRecordsAreRefusedAndLeaveTheState)
{
    CharacterMgr saved;
    for (int i = 0; i < 3; ++i)
        CharacterMgrStaging::AddCharacter(saved, CharacterInfo());
    const std::vector<uint8_t> good = Write(saved, 86);

    struct Row {
        const char* what;
        size_t at;
        int value;
        bool shorten;
    };
    const Row rows[] = {
        {"short", 0, 0, true},
        {"negative blink", 4, -1, false},
        {"huge blink", 4, 1 << 20, false},
        {"negative count blink", 8, -5, false},
        {"count blink over 239", 8, 240, false},
        {"unknown orientation", 13, 9, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> bytes = good;
        if (r.shorten) {
            // Ten bytes end in the middle of the count blink at 8 to 11. The character and the
            // blink have been read in full by then and must still not take effect.
            bytes.resize(10);
        } else {
            // Writes the value as four bytes, lowest first. Offset 13 is the last field, and its
            // four bytes end exactly at the record's 17.
            for (int k = 0; k < 4; ++k)
                bytes[r.at + static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(r.value) >> (8 * k));
        }
        CharacterMgr loaded;
        CharacterMgrStaging::AddCharacter(loaded, CharacterInfo());
        // The good record holds a blink of 0 and this manager has 39, so a value taken over from a
        // refused record would show.
        loaded.DoPowerupBlink(1);
        const int blink = CharacterMgrStaging::PowerupBlink(loaded);
        EXPECT_THROW(ReadBack(loaded, bytes, 86), DataReaderException);
        EXPECT_EQ(CharacterMgrStaging::PowerupBlink(loaded), blink);
    }

    // An index beyond the records is wrapped, not refused.
    std::vector<uint8_t> bytes = good;
    // The lowest byte of the current character. With three records, 7 modulo 3 gives 1.
    bytes[0] = 7;
    CharacterMgr loaded;
    for (int i = 0; i < 3; ++i)
        CharacterMgrStaging::AddCharacter(loaded, CharacterInfo());
    ReadBack(loaded, bytes, 86);
    EXPECT_EQ(loaded.GetCurCharacter(), 1);
}

} // namespace
