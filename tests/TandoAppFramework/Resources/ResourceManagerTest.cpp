// The resource manager over a bundle made by the test: whole-group and
// one-at-a-time loads (also on the loading thread while the main thread looks
// resources up), unloading, lookups by id, error texts, and path resolution.

#include "support/ResourceFixtures.h"

#include "support/FontFixtures.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/ImageFont.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace ResourceFixtures;
using Tando::Image;
using Tando::ResourceManager;
using Tando::ResourceManagerException;

namespace {

// Adds helpers for these cases to the shared fixture. Most tests write the bundle, some overwrite
// one of its map files through MapPath, then call ReadAllMaps and work by group name or id. A map
// has to be written before ReadAllMaps, since the catalogues checked here are filled by that call.
class ManagerTest : public ResourceTest {
protected:
    // Gives the path of a map file and makes its folder first, so a caller can write at once, even
    // after data_res was removed. A folder that already exists is no error for create_directories.
    std::string MapPath(const char* name)
    {
        std::filesystem::create_directories(mResourceDir + "data_res/1024x768");
        return mResourceDir + "data_res/1024x768/" + name;
    }
    // The text a throwing lookup throws with.
    template <typename Fn>
    std::string Thrown(Fn fn)
    {
        // Only the manager's own exception type is caught. Anything else leaves the helper and
        // fails the test as an unexpected exception.
        try {
            fn();
        } catch (const ResourceManagerException& e) {
            return e.what();
        }
        // This text matches none of the expected messages, so a lookup that returns normally shows
        // up as a mismatch in the caller's comparison.
        return "(nothing thrown)";
    }
    // Reads the record straight from the catalogue, because GetImageThrow throws when the image is
    // not loaded and so cannot show that a record survives with a null image. The id must exist,
    // as at() throws std::out_of_range otherwise, and the cast relies on this map holding ImageRes
    // records.
    ResourceManager::ImageRes* Rec(const std::string& id)
    {
        return static_cast<ResourceManager::ImageRes*>(mManager->mImageMap.at(id));
    }
};

// Describes an image record with only id, group and path set; the other fields keep the defaults
// of ImageDesc. A test that needs more, such as an alpha colour, sets it on the returned value.
ImageDesc ManagerImg(const std::string& id, const std::string& path, const std::string& group = "G")
{
    ImageDesc desc;
    desc.id = id;
    desc.group = group;
    desc.path = path;
    return desc;
}

// Shared by all CountedImage objects of the process, so a test that reads it has to set it to zero
// first.
std::atomic<int> gDeletedImages(0);

// Stands in for an image handed to the manager. Its destructor makes ownership countable, and its
// own type lets a dynamic_cast tell it from an image read from a file.
class CountedImage : public Tando::DDImage {
public:
    ~CountedImage() override { ++gDeletedImages; }
};

} // namespace

// ---------------------------------------------------------------------------
// Whole groups

TEST_F(ManagerTest, TheBundleLoadsWholeAndIsFoundById)
{
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    // Exact-case counts: IMAGE_BLUE's group is written "COMMON".
    EXPECT_EQ(mManager->GetNumResources("Common"), 7);
    // The seven resources are IMAGE_RED, SOUND_POP, two fonts, ATLAS_MAIN and its two entries. The
    // atlas has a picture but is not counted as an image, so this count is 1.
    EXPECT_EQ(mManager->GetNumImages("Common"), 1);
    EXPECT_EQ(mManager->GetNumAtlasEntry("Common"), 2);

    // Lowered by hand so that finding it raised two lines on can only be the work of the load.
    mApp->mUpdateAllowInputTimeStamp = false;
    ASSERT_TRUE(mManager->LoadResources("Common")) << mManager->GetErrorText();
    EXPECT_TRUE(mApp->mUpdateAllowInputTimeStamp);
    EXPECT_FALSE(mManager->HadError());
    EXPECT_EQ(mManager->GetErrorText(), "");
    // The loaded mark ignores case: the group was loaded as "Common" and is asked for as "common".
    EXPECT_TRUE(mManager->IsGroupLoaded("common"));
    EXPECT_FALSE(mManager->IsGroupLoaded("Menu"));

    Image* red = mManager->GetImageThrow("IMAGE_RED");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->mWidth, 4);
    EXPECT_EQ(red->mHeight, 2);
    EXPECT_EQ(red->mColumns, 2);
    EXPECT_EQ(red->mRows, 1);
    EXPECT_NE(red->mTexture, 0u);
    EXPECT_EQ(red->mAnimInfo, nullptr);
    // This image belongs to "COMMON" and was still loaded by the call for "Common". Loading
    // matches group names without regard to case, while the counts above compare them exactly.
    Image* blue = mManager->GetImageThrow("IMAGE_BLUE");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(blue->mAnimInfo, nullptr);
    EXPECT_EQ(blue->mAnimInfo->mType, 3);
    EXPECT_EQ(blue->mAnimInfo->mFrameDelay, 5);

    // The lookup gives an index into the sound manager, not an object. Zero is a valid id, hence
    // the check for at least 0 before the casts to unsigned.
    int sound = mManager->GetSoundThrow("SOUND_POP");
    ASSERT_GE(sound, 0);
    EXPECT_EQ(Sounds()->GetSoundPath(static_cast<unsigned>(sound)), mResourceDir + "sounds/pop.caf");
    EXPECT_EQ(Sounds()->GetBaseVolume(static_cast<unsigned>(sound)), 0.5);
    EXPECT_EQ(Sounds()->GetBasePan(static_cast<unsigned>(sound)), 20);

    auto* font = dynamic_cast<Tando::ImageFont*>(mManager->GetFontThrow("FONT_MAIN"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mTags, (std::vector<std::string>{"SHADOW", "FLAT"}));
    auto* copy = dynamic_cast<Tando::ImageFont*>(mManager->GetFontThrow("FONT_COPY"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, font);
    // FONT_COPY gets a font object of its own, but both objects point to the same font data, so
    // the glyph data is not loaded twice.
    EXPECT_EQ(copy->mFontData, font->mFontData);
    EXPECT_EQ(mManager->GetFont("FONT_MAIN"), font);

    Image* atlas = mManager->GetAtlasThrow("ATLAS_MAIN");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->mWidth, 8);
    // Each atlas image lookup builds a new object that the caller owns, unlike GetImageThrow,
    // whose image stays with the record. The unique_ptrs release them when the test body ends,
    // while the fixture's manager and the atlas they point to still exist.
    std::unique_ptr<Image> a(mManager->GetAtlasImageThrow("ENTRY_A"));
    std::unique_ptr<Image> again(mManager->GetAtlasImageThrow("ENTRY_A"));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), again.get());
    EXPECT_EQ(a->mParent, atlas);
    // A sub-image has no texture of its own. It borrows the atlas's and picks out its part by
    // offset and size: here 4 by 2 pixels starting at 2, 4.
    EXPECT_EQ(a->mTexture, atlas->mTexture);
    EXPECT_TRUE(a->mIsSubImage);
    EXPECT_EQ(a->mOffsetX, 2);
    EXPECT_EQ(a->mOffsetY, 4);
    EXPECT_EQ(a->mWidth, 4);
    EXPECT_EQ(a->mHeight, 2);
    EXPECT_EQ(a->mColumns, 2);
    ASSERT_NE(a->mAnimInfo, nullptr);
    EXPECT_EQ(a->mAnimInfo->mType, 3);
    EXPECT_EQ(a->mAnimInfo->mFrameDelay, 3);
    std::unique_ptr<Image> b(mManager->GetAtlasImageThrow("ENTRY_B"));
    EXPECT_EQ(b->mAnimInfo, nullptr);

    // The record is in the catalogue, but its group was not loaded. The text is the same as for an
    // id that does not exist at all.
    EXPECT_EQ(Thrown([&] { mManager->GetImageThrow("IMAGE_MENU"); }), "Image resource not found: IMAGE_MENU");
}

// Deletion frees the image, sound and fonts but leaves the records filed, which is why the count
// stays 7 and the group can be loaded again at the end.
TEST_F(ManagerTest, DeletingAGroupReleasesItsObjectsAndKeepsTheRecords)
{
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    ASSERT_TRUE(mManager->LoadResources("Common"));
    // Kept from before the deletion so that the sound manager itself can be asked about this id
    // afterwards.
    int sound = mManager->GetSoundThrow("SOUND_POP");

    mApp->mUpdateAllowInputTimeStamp = false;
    mManager->DeleteResources("Common");
    EXPECT_TRUE(mApp->mUpdateAllowInputTimeStamp);
    EXPECT_FALSE(mManager->IsGroupLoaded("Common"));
    EXPECT_FALSE(Sounds()->IsSoundLoaded(static_cast<unsigned>(sound)));
    EXPECT_EQ(mManager->GetFont("FONT_MAIN"), nullptr);
    EXPECT_EQ(static_cast<Image*>(Rec("IMAGE_RED")->mImage), nullptr);
    EXPECT_EQ(mManager->GetNumResources("Common"), 7);
    // Exact case for the catalogue form: IMAGE_BLUE ("COMMON") stays loaded.
    EXPECT_NE(static_cast<Image*>(Rec("IMAGE_BLUE")->mImage), nullptr);
    EXPECT_EQ(Thrown([&] { mManager->GetFontThrow("FONT_MAIN"); }), "Font resource not found: FONT_MAIN");

    // Deleting a group that is not loaded does nothing, not even the flag.
    mApp->mUpdateAllowInputTimeStamp = false;
    // All spellings of a group name share one loaded mark, and deleting "Common" has already
    // cleared it. The call therefore returns early and IMAGE_BLUE keeps its image, although this
    // spelling matches its record exactly.
    mManager->DeleteResources("COMMON");
    EXPECT_NE(static_cast<Image*>(Rec("IMAGE_BLUE")->mImage), nullptr);
    EXPECT_FALSE(mApp->mUpdateAllowInputTimeStamp);

    // The records still hold their paths, so a second load needs no new ReadAllMaps.
    ASSERT_TRUE(mManager->LoadResources("Common"));
    EXPECT_NE(mManager->GetFontThrow("FONT_MAIN"), nullptr);
}

// LoadNextResource answers false both when no walk was started and when the group has nothing to
// load. A whole load of a name without records succeeds and even marks that name as loaded.
TEST_F(ManagerTest, EmptyAndAlreadyLoadedGroups)
{
    EXPECT_FALSE(mManager->LoadNextResource()) << "nothing started";
    mManager->StartLoadResources("Nothing");
    EXPECT_FALSE(mManager->LoadNextResource());
    EXPECT_TRUE(mManager->LoadResources("Nothing"));
    EXPECT_TRUE(mManager->IsGroupLoaded("NOTHING"));

    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    ASSERT_TRUE(mManager->LoadResources("Menu"));
    // Taken after the first load as a base. The second call must return true from the loaded mark
    // alone, without moving this counter.
    int loads = mApp->mImageLoads;
    EXPECT_TRUE(mManager->LoadResources("Menu"));
    EXPECT_EQ(mApp->mImageLoads, loads) << "a loaded group loads nothing again";
}

TEST_F(ManagerTest, ProgramSuppliedRecordsAreSkippedAndNotCounted)
{
    ImageDesc program = ManagerImg("PROG", "", "G");
    // With this flag unset, the empty path would end the load with "Image has no path", as the
    // failure cases below show. A successful load of G therefore proves that the record was passed
    // over.
    program.fromProgram = true;
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(program)}));
    mManager->ReadAllMaps();
    EXPECT_EQ(mManager->GetNumResources("G"), 0);
    // An empty group name still counts the record, so it was read and filed, and only G's count
    // leaves it out.
    EXPECT_EQ(mManager->GetNumResources(""), 1);
    EXPECT_TRUE(mManager->LoadResources("G")) << "its empty path is never tried";
}

// ---------------------------------------------------------------------------
// Failures

TEST_F(ManagerTest, LoadFailuresGiveTheirTextsWordForWord)
{
    WriteBundle(mResourceDir);
    mApp->mWithoutTextures = true;
    // Each case fills just one of the three maps. The empty ones are not written, so the failing
    // record is the only one in its catalogue.
    struct Case {
        const char* name;
        Bytes imageMap, soundMap, fontMap;
        std::string text;
    };
    FontDesc sys;
    sys.id = "SYS";
    sys.group = "G";
    sys.path = "Arial";
    sys.sysFont = true;
    FontDesc ref;
    ref.id = "REF";
    ref.group = "G";
    // The "!ref:" prefix names another font record instead of a file. The error text gives the
    // name without the prefix: "!ref:NOPE" is reported as NOPE.
    ref.path = "!ref:NOPE";
    FontDesc bad;
    bad.id = "BAD";
    bad.group = "G";
    bad.path = "fonts/none.txt";
    FontDesc legacy;
    legacy.id = "LEGACY";
    legacy.group = "G";
    legacy.path = "fonts/widths.txt";
    // The picture of a legacy font is given here with the resource folder in front, and the error
    // repeats it in that form. The other load errors show the short path of the record.
    legacy.imagePath = mResourceDir + "fonts/none.tga";
    SoundDesc sound{"SND", "G", "sounds/none.caf"};
    std::vector<Case> cases = {
        {"no path", MapFile({ImageRecord(ManagerImg("IMG", ""))}), {}, {}, "Image has no path: IMG"},
        {"no picture",
         MapFile({ImageRecord(ManagerImg("IMG", "images/none.tga"))}),
         {},
         {},
         "Failed to load image: images/none.tga"},
        {"no sound", {}, MapFile({SoundRecord(sound)}), {}, "Failed to load sound: sounds/none.caf"},
        {"system font", {}, {}, MapFile({FontRecord(sys)}), "SysFont not supported"},
        {"reference", {}, {}, MapFile({FontRecord(ref)}), "Ref font not found: NOPE"},
        {"no font file", {}, {}, MapFile({FontRecord(bad)}), "Failed to load font: fonts/none.txt"},
        {"no font picture",
         {},
         {},
         MapFile({FontRecord(legacy)}),
         "Failed to load image: " + mResourceDir + "fonts/none.tga"},
    };
    for (const Case& c : cases) {
        // Removes the bundle's maps on the first round and the previous case's map on later ones,
        // so that ReadAllMaps finds only what this case writes. The pictures, sounds and fonts lie
        // outside data_res and stay.
        std::filesystem::remove_all(mResourceDir + "data_res");
        if (!c.imageMap.empty())
            WriteFile(MapPath("imageMap.dat"), c.imageMap);
        if (!c.soundMap.empty())
            WriteFile(MapPath("soundMap.dat"), c.soundMap);
        if (!c.fontMap.empty())
            WriteFile(MapPath("fontMap.dat"), c.fontMap);
        // A manager of its own for each case, because catalogues and the first error text would
        // otherwise carry over into the next one.
        ResourceManager manager(mApp.get());
        manager.ReadAllMaps();
        EXPECT_FALSE(manager.LoadResources("G")) << c.name;
        EXPECT_TRUE(manager.HadError()) << c.name;
        EXPECT_EQ(manager.GetErrorText(), c.text) << c.name;
        // A failed load must not leave the mark behind, since a marked group is treated as
        // complete and would not be tried again.
        EXPECT_FALSE(manager.IsGroupLoaded("G")) << c.name;
    }
}

TEST_F(ManagerTest, RunningOutOfSoundIdsFails)
{
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    // Takes every id from 0 to MAX_SOUNDS - 1 directly at the sound manager, behind the resource
    // manager's back, so nothing is left when the walk comes to SOUND_POP.
    for (unsigned id = 0; id < Tando::CoreAudioSoundManager::MAX_SOUNDS; ++id)
        ASSERT_TRUE(Sounds()->LoadSound(id, mResourceDir + "sounds/pop.caf"));
    mManager->StartLoadResources("Common");
    // The walk answers false at its end and at a failure alike. Only the error text checked next
    // tells the two apart.
    while (mManager->LoadNextResource()) {}
    EXPECT_EQ(mManager->GetErrorText(), "Out of free sound ids");
}

TEST_F(ManagerTest, AFailedLoadKeepsWhatLoadedAndTheFirstText)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    // Replaces the bundle's image map and leaves its other maps alone. Records load in file order:
    // A succeeds, B has no picture and fails, and C is not reached. D sits in a group of its own
    // for the recovery at the end.
    WriteFile(MapPath("imageMap.dat"),
              MapFile({ImageRecord(ManagerImg("A", "images/red.tga")), ImageRecord(ManagerImg("B", "images/none.tga")),
                       ImageRecord(ManagerImg("C", "images/blue.tga")),
                       ImageRecord(ManagerImg("D", "images/menu.tga", "Good"))}));
    mManager->ReadAllMaps();
    EXPECT_FALSE(mManager->LoadResources("G"));
    EXPECT_EQ(mManager->GetErrorText(), "Failed to load image: images/none.tga");
    // Nothing is rolled back: what loaded before the failure stays with its record.
    EXPECT_NE(static_cast<Image*>(Rec("A")->mImage), nullptr);
    EXPECT_EQ(static_cast<Image*>(Rec("C")->mImage), nullptr) << "the load ended at the failure";
    EXPECT_FALSE(mManager->IsGroupLoaded("G"));
    // Deletion looks at the loaded mark first. G was never marked, so A's image is left in place.
    mManager->DeleteResources("G");
    EXPECT_NE(static_cast<Image*>(Rec("A")->mImage), nullptr) << "an unmarked group is not deleted";

    // A later lookup failure keeps the first text, and throws with it.
    EXPECT_EQ(Thrown([&] { mManager->GetImageThrow("C"); }), "Failed to load image: images/none.tga");
    EXPECT_FALSE(mManager->LoadNextResource()) << "a recorded failure stops the walk";

    // Starting a load resets the error state, so an earlier failure in one group does not block
    // another group.
    ASSERT_TRUE(mManager->LoadResources("Good"));
    EXPECT_EQ(mManager->GetErrorText(), "");
    EXPECT_FALSE(mManager->HadError());
}

TEST_F(ManagerTest, LookupFailuresThrowTheirTextsWordForWord)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    EntryDesc orphan;
    orphan.id = "ORPHAN";
    orphan.group = "Common";
    // No atlas of this name is in the catalogue, while the parent of ENTRY_A below is in it but
    // not loaded. Both lookups have to fail by throwing, and both texts name the entry, not the
    // atlas.
    orphan.parent = "NO_ATLAS";
    EntryDesc entry;
    entry.id = "ENTRY_A";
    entry.group = "Common";
    entry.parent = "ATLAS_MAIN";
    entry.width = 2;
    entry.height = 2;
    WriteFile(MapPath("atlasImageMap.dat"), MapFile({EntryRecord(orphan), EntryRecord(entry)}));
    Console([&] { mManager->ReadAllMaps(); });

    struct Case {
        const char* name;
        std::function<void()> lookup;
        std::string text;
    };
    // No group has been loaded, so known ids fail in the same words as unknown ones. Atlas entries
    // are reported as image resources.
    std::vector<Case> cases = {
        {"unknown image", [&] { mManager->GetImageThrow("NOPE"); }, "Image resource not found: NOPE"},
        {"image not loaded", [&] { mManager->GetImageThrow("IMAGE_RED"); }, "Image resource not found: IMAGE_RED"},
        {"atlas", [&] { mManager->GetAtlasThrow("ATLAS_MAIN"); }, "Atlas resource not found: ATLAS_MAIN"},
        {"sound", [&] { mManager->GetSoundThrow("SOUND_POP"); }, "Sound resource not found: SOUND_POP"},
        {"font", [&] { mManager->GetFontThrow("FONT_MAIN"); }, "Font resource not found: FONT_MAIN"},
        {"unknown entry", [&] { mManager->GetAtlasImageThrow("NOPE"); }, "Image resource not found: NOPE"},
        {"entry without atlas", [&] { mManager->GetAtlasImageThrow("ORPHAN"); }, "Image resource not found: ORPHAN"},
        {"entry of an unloaded atlas", [&] { mManager->GetAtlasImageThrow("ENTRY_A"); },
         "Image resource not found: ENTRY_A"},
    };
    for (const Case& c : cases) {
        // Needed for each case because the manager keeps its first text. Without the reset, the
        // second case would throw with the text of the first.
        mManager->StartLoadResources(""); // resets the error state
        EXPECT_FALSE(mManager->HadError());
        EXPECT_EQ(Thrown(c.lookup), c.text) << c.name;
        EXPECT_TRUE(mManager->HadError()) << c.name;
        EXPECT_EQ(mManager->GetErrorText(), c.text) << c.name;
    }
    // The form without Throw gives null for a font that is not loaded and for an unknown id, and
    // so lets a caller probe for a font.
    EXPECT_EQ(mManager->GetFont("FONT_MAIN"), nullptr);
    EXPECT_EQ(mManager->GetFont("NOPE"), nullptr);
}

// The decoder's compose colour is the record's only while its picture loads.
TEST_F(ManagerTest, TheComposeColourIsWhiteAgainAfterEveryImageLoad)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    ImageDesc good = ManagerImg("GOOD", "images/red.tga", "Good");
    // Neither this colour nor the one below is white, so a value left behind by either load would
    // be noticed.
    good.alphaColor = 0x00112233;
    ImageDesc bad = ManagerImg("BAD", "images/none.tga", "Bad");
    bad.alphaColor = 0x00445566;
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(good), ImageRecord(bad)}));
    mManager->ReadAllMaps();
    EXPECT_TRUE(mManager->LoadResources("Good"));
    EXPECT_EQ(ImageLib::gAlphaComposeColor, 0x00FFFFFFu);
    // The failing load matters most here, since the colour has to be put back on the error path
    // too. A colour left over would be used for the next picture decoded.
    EXPECT_FALSE(mManager->LoadResources("Bad"));
    EXPECT_EQ(ImageLib::gAlphaComposeColor, 0x00FFFFFFu);
}

// Tags are separated by commas and white space, empty pieces are dropped, and the result is upper
// case. Thus "one, two,,three" gives three tags and not four.
TEST_F(ManagerTest, TagsAreSplitWholeAtEverySeparator)
{
    WriteBundle(mResourceDir);
    std::string many;
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        expected.push_back("TAG" + std::to_string(i));
        // Mixes the separators: every third tag is followed by a comma and a tab, the others by a
        // blank, a carriage return and a line feed. Each run of separators must count as a single
        // break.
        many += "tag" + std::to_string(i) + (i % 3 == 0 ? ",\t" : " \r\n");
    }
    // The text comes to 3356 characters: 2290 for the names and 1066 for the separators. The check
    // makes sure it stays longer than 1023, so a tag list cut at that length could not pass.
    ASSERT_GT(many.size(), 1023u);
    FontDesc three;
    three.id = "THREE";
    three.group = "G";
    three.path = "fonts/Sample.txt";
    three.tags = "one, two,,three";
    // Copies the first record for its group and path, so only the id and the tags differ. Both
    // fonts read the same file and still keep separate tag lists.
    FontDesc lots = three;
    lots.id = "LOTS";
    lots.tags = many;
    WriteFile(MapPath("fontMap.dat"), MapFile({FontRecord(three), FontRecord(lots)}));
    mManager->ReadAllMaps();
    ASSERT_TRUE(mManager->LoadResources("G")) << mManager->GetErrorText();
    auto* font = dynamic_cast<Tando::ImageFont*>(mManager->GetFontThrow("THREE"));
    EXPECT_EQ(font->mTags, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    font = dynamic_cast<Tando::ImageFont*>(mManager->GetFontThrow("LOTS"));
    EXPECT_EQ(font->mTags, expected);
}

TEST_F(ManagerTest, AFontFromAPictureKeepsThePictureWithoutOwningIt)
{
    WriteBundle(mResourceDir);
    // A legacy font: a glyph strip and a file of widths.
    WriteFile(mResourceDir + "fonts/strip.tga", SolidTGA(8, 4, 0xFFFFFF));
    // Two glyph widths of 4 make up the 8 pixels of the strip written above.
    FontFixtures::WriteText(mResourceDir + "fonts/widths.txt", "4 4\n");
    FontDesc legacy;
    legacy.id = "LEGACY";
    legacy.group = "G";
    legacy.path = "fonts/widths.txt";
    legacy.imagePath = mResourceDir + "fonts/strip.tga";
    WriteFile(MapPath("fontMap.dat"), MapFile({FontRecord(legacy)}));
    mManager->ReadAllMaps();
    ASSERT_TRUE(mManager->LoadResources("G")) << mManager->GetErrorText();
    // The record is not destroyed by deleting its group, so this pointer can still be read after
    // DeleteResources. Its image pointer has to be null by then, because the font has freed the
    // picture and a second delete through the record would free it twice.
    auto* res = static_cast<ResourceManager::FontRes*>(mManager->mFontMap.at("LEGACY"));
    EXPECT_NE(res->mImage, nullptr);
    mManager->DeleteResources("G"); // the font frees the picture, once
    EXPECT_EQ(res->mImage, nullptr);
}

TEST_F(ManagerTest, ASoundWithoutVolumeOrPanKeepsTheDefaults)
{
    WriteBundle(mResourceDir);
    // Sets only id, group and path. A record without volume and pan must leave the sound at full
    // volume, 1.0, and in the centre, 0.
    SoundDesc plain{"PLAIN", "G", "sounds/pop.caf"};
    WriteFile(MapPath("soundMap.dat"), MapFile({SoundRecord(plain)}));
    mManager->ReadAllMaps();
    ASSERT_TRUE(mManager->LoadResources("G"));
    unsigned id = static_cast<unsigned>(mManager->GetSoundThrow("PLAIN"));
    EXPECT_EQ(Sounds()->GetBaseVolume(id), 1.0);
    EXPECT_EQ(Sounds()->GetBasePan(id), 0);
}

TEST_F(ManagerTest, ReplacingAnImage)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    // An unknown id is answered with false, not with an exception or a recorded lookup.
    EXPECT_FALSE(mManager->ReplaceImage("NOPE", nullptr));
    ASSERT_TRUE(mManager->LoadResources("Menu"));

    gDeletedImages = 0;
    // From a successful ReplaceImage on, the record owns the image, so this test never deletes one
    // itself. The counter follows them: the first goes when it is replaced, the second with its
    // group, and the third when the file is loaded over it.
    CountedImage* first = new CountedImage();
    ASSERT_TRUE(mManager->ReplaceImage("IMAGE_MENU", first));
    EXPECT_EQ(static_cast<Image*>(mManager->GetImageThrow("IMAGE_MENU")), first);
    CountedImage* second = new CountedImage();
    ASSERT_TRUE(mManager->ReplaceImage("IMAGE_MENU", second));
    EXPECT_EQ(gDeletedImages, 1) << "the record owned the first";

    // A plain image does not count as loaded: the group's next load reads the file.
    mManager->DeleteResources("Menu");
    EXPECT_EQ(gDeletedImages, 2);
    // The group was just deleted and is unmarked, so the load that follows does run. It has to
    // free this image before it puts the file's image in its place.
    ASSERT_TRUE(mManager->ReplaceImage("IMAGE_MENU", new CountedImage()));
    ASSERT_TRUE(mManager->LoadResources("Menu"));
    EXPECT_EQ(gDeletedImages, 3);
    Image* loaded = mManager->GetImageThrow("IMAGE_MENU");
    EXPECT_NE(loaded, nullptr);
    // A pointer that is not null would not be enough, since the replacement would pass that test
    // as well. The type shows where the image came from.
    EXPECT_EQ(dynamic_cast<CountedImage*>(loaded), nullptr) << "the file's image, not a plain one";

    // Works on one record and leaves its group's mark alone. The record stays in the catalogue,
    // but looking up its image throws again.
    mManager->DeleteImage("IMAGE_MENU");
    EXPECT_THROW(mManager->GetImageThrow("IMAGE_MENU"), ResourceManagerException);
}

// ---------------------------------------------------------------------------
// One at a time, and threads

TEST_F(ManagerTest, AWholeGroupLoadBecomesTheGroupAOneAtATimeLoadWalks)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    mManager->StartLoadResources("Common");
    // One step loads one resource, so Common is now partly loaded and not marked.
    ASSERT_TRUE(mManager->LoadNextResource());
    // The manager has one current group for both ways of loading. This call moves it from Common
    // to Menu, and the interrupted walk is not taken up again by itself.
    ASSERT_TRUE(mManager->LoadResources("Menu"));
    int loads = mApp->mImageLoads;
    EXPECT_FALSE(mManager->LoadNextResource()) << "the walk is on the loaded Menu group, not on Common";
    EXPECT_EQ(mApp->mImageLoads, loads);
    EXPECT_FALSE(mManager->HadError()) << mManager->GetErrorText();
    EXPECT_THROW(mManager->GetFontThrow("FONT_COPY"), ResourceManagerException) << "Common's rest is not loaded";

    // Starting Common again loads what it still lacks.
    mManager->StartLoadResources("Common");
    int loaded = 0;
    // Resources that already have their object are passed over and take no step. Common has six to
    // load, counting IMAGE_BLUE, and one was loaded before the walk was moved, which leaves five.
    // Atlas entries take no steps, as they have nothing of their own to load.
    while (mManager->LoadNextResource())
        ++loaded;
    EXPECT_FALSE(mManager->HadError()) << mManager->GetErrorText();
    EXPECT_EQ(loaded, 5) << "an image, a sound, two fonts and an atlas";
    EXPECT_NE(mManager->GetFontThrow("FONT_COPY"), nullptr);
}

TEST_F(ManagerTest, OneImageLoadsAheadOfItsGroup)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    // Started before the single load on purpose, so that the test can see whether
    // LoadImageResource moves the walk away from Menu.
    mManager->StartLoadResources("Menu");

    ASSERT_TRUE(mManager->LoadImageResource("IMAGE_RED")) << mManager->GetErrorText();
    EXPECT_EQ(mApp->mImageLoads, 1);
    // Remembered so that the later load of Common can be shown to keep this very object. Code
    // holding the pointer would otherwise be left with a freed image.
    Image* red = mManager->GetImageThrow("IMAGE_RED");
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(mManager->LoadImageResource("IMAGE_RED"));
    EXPECT_EQ(mApp->mImageLoads, 1) << "a loaded image loads nothing again";

    // The started walk is left where it was, and its group's load keeps the image.
    ASSERT_TRUE(mManager->LoadNextResource());
    EXPECT_NE(static_cast<Image*>(mManager->GetImageThrow("IMAGE_MENU")), nullptr);
    EXPECT_FALSE(mManager->IsGroupLoaded("Common")) << "its group is not marked";
    EXPECT_THROW(mManager->GetImageThrow("IMAGE_BLUE"), ResourceManagerException) << "nor loaded";
    // Since the single load did not mark Common, this runs in full: it passes over IMAGE_RED and
    // loads the rest, including IMAGE_BLUE.
    ASSERT_TRUE(mManager->LoadResources("Common")) << mManager->GetErrorText();
    EXPECT_EQ(static_cast<Image*>(mManager->GetImageThrow("IMAGE_RED")), red);
    EXPECT_NE(static_cast<Image*>(mManager->GetImageThrow("IMAGE_BLUE")), nullptr);
}

TEST_F(ManagerTest, OneImageAheadOfItsGroupFailsWithItsText)
{
    struct Case {
        const char* id;
        const char* text;
    };
    // SOUND_POP exists, but as a sound. Only the image catalogue is searched, so it fails exactly
    // like an id that is nowhere.
    const Case cases[] = {
        {"IMAGE_NONE", "Image resource not found: IMAGE_NONE"},
        {"SOUND_POP", "Image resource not found: SOUND_POP"},
        {"B", "Failed to load image: images/none.tga"},
    };
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(ManagerImg("B", "images/none.tga"))}));
    mManager->ReadAllMaps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        mManager->StartLoadResources(""); // resets the error state
        EXPECT_FALSE(mManager->LoadImageResource(c.id));
        EXPECT_TRUE(mManager->HadError());
        EXPECT_EQ(mManager->GetErrorText(), c.text);
    }
}

TEST_F(ManagerTest, TheLoadingThreadLoadsOneAtATimeWhileTheMainThreadLooksUp)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    // Menu is loaded before the thread starts and is not touched by it, so the main thread always
    // has an image it may expect to find.
    ASSERT_TRUE(mManager->LoadResources("Menu"));

    std::atomic<int> loaded(0);
    std::atomic<bool> failed(false);
    ResourceManager* manager = mManager.get();
    // This runs on the loading thread and captures the locals by reference. They must outlive the
    // thread, which is why the test waits for it before it ends.
    mApp->mLoadingWork = [&](TandoTest::TestApplication& app) {
        app.mLoadingTaskCount = manager->GetNumResources("Common");
        manager->StartLoadResources("Common");
        // The shutdown request is looked at before every step, so a closing program waits for one
        // resource at most and not for the whole group.
        while (!app.mShutdownRequested && manager->LoadNextResource()) {
            ++loaded;
            ++app.mLoadingTasksDone;
        }
        // A false answer from the walk may mean the end or a failure, so the error state decides.
        // Stepping through a group does not mark it either; that is left to the caller, here
        // through SetGroupAsLoaded.
        if (manager->HadError())
            failed = true;
        else
            manager->SetGroupAsLoaded("Common");
    };
    mApp->StartLoadingThread();

    int lookups = 0;
    // Runs until the loader is done, but at least 100 times, so that lookups are made even if the
    // thread finishes first.
    while (!mApp->mLoadingThreadDone || lookups < 100) {
        Image* menu = manager->GetImageThrow("IMAGE_MENU");
        EXPECT_NE(menu, nullptr);
        // May be null or a font, depending on how far the loader has come. Only the concurrent
        // access matters here, as it does for the two calls below, so the results are not checked.
        Tando::Font* font = manager->GetFont("FONT_MAIN");
        (void)font;
        manager->IsGroupLoaded("Common");
        manager->GetNumResources("Common");
        ++lookups;
    }
    mApp->WaitForLoadingThread();

    EXPECT_FALSE(failed) << manager->GetErrorText();
    // Six steps: two images, a sound, two fonts and an atlas. The total of 7 is counted
    // differently: it includes the two atlas entries and, comparing group names exactly, leaves
    // out IMAGE_BLUE.
    EXPECT_EQ(loaded, 6);
    EXPECT_EQ(mApp->mLoadingTaskCount, 7) << "the total counts entries too";
    EXPECT_TRUE(manager->IsGroupLoaded("Common"));
    EXPECT_NE(static_cast<Image*>(manager->GetImageThrow("IMAGE_BLUE")), nullptr);
    EXPECT_NE(manager->GetFontThrow("FONT_COPY"), nullptr);
    std::unique_ptr<Image> entry(manager->GetAtlasImageThrow("ENTRY_B"));
    EXPECT_EQ(entry->mWidth, 8);
}

// Both threads load and unload groups of their own at once.
TEST_F(ManagerTest, GroupsLoadAndUnloadOnTwoThreadsAtOnce)
{
    mApp->mWithoutTextures = true;
    WriteBundle(mResourceDir);
    mManager->ReadAllMaps();
    // Atomic because both threads add to it. The check itself is made once, after the join.
    std::atomic<int> failures(0);
    std::thread loader([&] {
        // Twenty rounds of the large group run against two hundred of the small one, so that loads
        // and deletions overlap in many different places.
        for (int i = 0; i < 20; ++i) {
            if (!mManager->LoadResources("Common"))
                ++failures;
            mManager->DeleteResources("Common");
        }
    });
    for (int i = 0; i < 200; ++i) {
        if (!mManager->LoadResources("Menu"))
            ++failures;
        // Only this thread deletes Menu, so the image must be there between its own load and
        // deletion. The lookup throws if the other thread's work has disturbed that.
        mManager->GetImageThrow("IMAGE_MENU");
        mManager->DeleteResources("Menu");
    }
    loader.join();
    EXPECT_EQ(failures, 0) << mManager->GetErrorText();
}

// ---------------------------------------------------------------------------
// Paths

TEST_F(ManagerTest, PathsResolveToFilesOfTheResourceFolder)
{
    for (const char* file : {"images/pic.png", "_images/pic.tex", "images/under_.gif", "sounds/pop.wav",
                             "sounds/pop.ogg", "sounds/boom.caf", "fonts/f.txt", "fonts/g.dat", "fonts/g.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(mResourceDir + file).parent_path());
        // One byte is enough, since resolving only asks whether a file exists and does not open it
        // as a picture, sound or font.
        WriteFile(mResourceDir + file, Bytes{1});
    }
    struct Case {
        // Selects which endings are tried. In the cases below, 0 and 3 find picture files, 1 finds
        // sounds and 2 finds fonts.
        int kind;
        std::string path;
        bool ok;
        std::string result; // the path afterwards
    };
    // A path without an ending is tried against each known form, and the first file found wins:
    // "sounds/pop" has both a .wav and an .ogg and takes the .wav, and "fonts/g" takes .dat before
    // .txt. Pictures may also lie in a folder with a leading underscore or have a name with a
    // trailing one. A path that already names a file is kept.
    std::vector<Case> cases = {
        {0, "images/pic", true, "_images/pic.tex"}, // ".tex" names come before ".png" ones
        {3, "images/under", true, "images/under_.gif"},
        {0, "images/pic.png", true, "images/pic.png"},
        {1, "sounds/boom.caf", true, "sounds/boom.caf"},
        {1, "sounds/pop", true, "sounds/pop.wav"},
        {2, "fonts/f", true, "fonts/f.txt"},
        {2, "fonts/g", true, "fonts/g.dat"},
        {2, "!ref:OTHER", true, "!ref:OTHER"},
        {2, "!sys:Arial", false, "!sys:Arial"},
        {0, "", false, ""},
    };
    for (const Case& c : cases) {
        // The record is built by hand and filed nowhere, as the resolver needs just the type and
        // the path.
        ResourceManager::BaseRes res;
        res.mType = c.kind;
        res.mPath = c.path;
        EXPECT_EQ(mManager->ResolveResPath(&res), c.ok) << c.path;
        EXPECT_EQ(res.mPath, c.result) << c.path;
        // False does not always mean a failure. A "!sys:" name and an empty path have no file to
        // look for, so they are refused without recording an error.
        EXPECT_FALSE(mManager->HadError()) << c.path;
    }
}

// A path with no file is a failure, and the path stays as it was.
TEST_F(ManagerTest, APathWithoutAFileFails)
{
    struct Case {
        int kind;
        std::string path;
    };
    for (const Case& c : std::vector<Case>{{0, "images/none"}, {1, "sounds/none.caf"}, {4, "entry"}}) {
        // Clears the text of the case before, which would otherwise be kept in place of the new
        // one.
        mManager->StartLoadResources("");
        ResourceManager::BaseRes res;
        res.mType = c.kind;
        res.mPath = c.path;
        EXPECT_FALSE(mManager->ResolveResPath(&res)) << c.path;
        // The forms that were tried must not leak into the record, because the error text quotes
        // the path as it was written.
        EXPECT_EQ(res.mPath, c.path);
        EXPECT_EQ(mManager->GetErrorText(), "File not found: " + c.path);
    }
}
