// Binding resource groups and unpacking atlases into the handles, over
// resource maps written from the catalogue's own tables.

#include "Galvor/Foundation/Resources.h"

#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/AudioFixtures.h"
#include "support/FontFixtures.h"
#include "support/ResourceFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Tando;
using namespace Tando::ResourceTable;
using ResourceFixtures::Bytes;

namespace {

// The rectangle and cel grid a bundle gives the k-th entry of an atlas; the
// atlas pictures are 128 x 128.
ResourceFixtures::EntryDesc EntryFor(int id)
{
    // The id must be that of an atlas entry: its atlas and place are used without a check. `k` is
    // the place within its own atlas, not within ATLAS_ENTRIES.
    const ResourceInfo& res = RESOURCES[id];
    int k = res.entryIndex;
    ResourceFixtures::EntryDesc entry;
    entry.id = res.name;
    entry.group = GROUPS[res.group].name;
    entry.parent = RESOURCES[ATLASES[res.atlas].imageId].name;
    // Ten entries to a row, 12 pixels apart across and 10 down: entry 23 lies at x 36, y 20. The
    // largest atlas has 109 entries, whose last row starts at y 100, so the rectangles stay inside
    // 128 x 128.
    entry.x = (k % 10) * 12;
    entry.y = (k / 10) * 10;
    // The sizes repeat with different periods, so neighbouring entries differ and a mix-up shows.
    // Widths run from 4 to 8 and heights from 3 to 6, less than the spacing, so rectangles never
    // overlap. Entry 23 is 7 x 6 with 2 rows and 3 columns.
    entry.width = 4 + k % 5;
    entry.height = 3 + k % 4;
    entry.rows = 1 + k % 2;
    entry.cols = 1 + k % 3;
    return entry;
}

// Resource maps for the groups, made from the tables: a picture file per
// image (atlases 128 x 128), the sample font (the other fonts of a group
// refer to its first), one sound file. Resources named in `omit` are left
// out of the maps.
void WriteCatalogueBundle(const std::string& res, const std::vector<std::string>& groups,
                          const std::set<std::string>& omit = {})
{
    using namespace ResourceFixtures;
    // `res` must end in a slash, since the folder and file names are simply appended to it.
    std::filesystem::create_directories(res + "images");
    std::filesystem::create_directories(res + "sounds");
    AudioFixtures::WriteSound(res + "sounds/pop.caf", {0.0f, 0.5f, -0.5f, 0.0f}, 1, 44100);
    FontFixtures::WriteSampleFonts(res);

    std::vector<Bytes> images, atlases, entries, fonts, sounds;
    for (const std::string& group : groups) {
        // The names must be those of real groups. FindGroup returns -1 for others, which is also
        // the group the reserved ids carry.
        int g = FindGroup(group);
        std::string firstFont;
        for (const ResourceInfo& info : RESOURCES) {
            if (info.group != g || omit.count(info.name))
                continue;
            if (info.kind == Kind::Font) {
                FontDesc font;
                font.id = info.name;
                font.group = group;
                // The first font of the group that is not omitted names the file; later ones name
                // that font's resource after "!ref:". `firstFont` starts empty for each group, so
                // no reference crosses from one group to another.
                font.path = firstFont.empty() ? "fonts/Sample.txt" : "!ref:" + firstFont;
                if (firstFont.empty())
                    firstFont = info.name;
                fonts.push_back(FontRecord(font));
            } else if (info.kind == Kind::Sound) {
                SoundDesc sound;
                sound.id = info.name;
                sound.group = group;
                sound.path = "sounds/pop.caf";
                sounds.push_back(SoundRecord(sound));
            } else if (info.form == ImageForm::AtlasEntry) {
                // This case has to come before the general image case. An entry is of kind Image
                // as well and would otherwise get a picture file and a record of its own instead
                // of a rectangle in its atlas.
                entries.push_back(EntryRecord(EntryFor(info.id)));
            } else if (info.kind == Kind::Image) {
                bool atlas = info.form == ImageForm::Atlas;
                ImageDesc image;
                // The record kind tells an atlas (3) from a plain picture (0).
                image.kind = atlas ? 3 : 0;
                image.id = info.name;
                image.group = group;
                image.path = std::string("images/") + info.name + ".tga";
                // An atlas must be large enough for the rectangles EntryFor lays out; for other
                // pictures 2 x 2 will do.
                WriteFile(res + image.path, SolidTGA(atlas ? 128 : 2, atlas ? 128 : 2, 0x336699));
                (atlas ? atlases : images).push_back(ImageRecord(image));
            }
        }
    }
    // The maps go into the folder of the 1024 class, while the pictures, fonts and sounds they
    // point to lie directly under `res`.
    std::string maps = res + "data_res/1024x768/";
    std::filesystem::create_directories(maps);
    // All five maps are written even when a list is empty, as the sounds are for a group that has
    // none.
    WriteFile(maps + "imageMap.dat", MapFile(images));
    WriteFile(maps + "atlasMap.dat", MapFile(atlases));
    WriteFile(maps + "atlasImageMap.dat", MapFile(entries));
    WriteFile(maps + "fontMap.dat", MapFile(fonts));
    WriteFile(maps + "soundMap.dat", MapFile(sounds));
}

// The entry ids of an atlas, in the order they are unpacked. They are one run in the shared
// ATLAS_ENTRIES array, starting at firstEntry. The argument is the name of the atlas's image, such
// as "IMAGE_BOARD" and not "Board", and has to exist because the id found is used as an index
// unchecked.
std::vector<int> EntriesOf(const char* atlasImage)
{
    const AtlasInfo& atlas = ATLASES[RESOURCES[FindResourceId(atlasImage)].atlas];
    return std::vector<int>(ATLAS_ENTRIES + atlas.firstEntry, ATLAS_ENTRIES + atlas.firstEntry + atlas.entryCount);
}

// What a handle holds, whatever its kind.
const void* Bound(int id)
{
    if (IsFontId(id))
        return GetFontById(id);
    // A sound handle is a number, widened here into a pointer so that all kinds compare alike.
    // Sound id 0 therefore looks the same as null.
    if (IsSoundId(id))
        return reinterpret_cast<const void*>(static_cast<intptr_t>(GetSoundById(id)));
    // An id that is neither font nor sound is taken for an image, so callers leave out the
    // reserved ones.
    return GetImageById(id);
}

// Gives each test a manager with no textures needed and an empty set of handles. Load writes the
// maps and loads the groups, but binding is left to the test. Bound and Held then give the two
// sides to compare: what a handle has and what the manager has.
class ResourceBinding : public ResourceFixtures::ResourceTest {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the application used on the next line.
        ResourceTest::SetUp();
        mApp->mWithoutTextures = true;
        ClearAll();
    }
    void TearDown() override
    {
        // The handles point at objects held by the manager, so they are emptied before the base
        // takes its part down.
        ClearAll();
        ResourceTest::TearDown();
    }
    static void ClearAll()
    {
        // Without services installed the handles are shared by the whole program. A value left
        // from an earlier test would upset the checks for null.
        for (const GroupInfo& group : GROUPS)
            ClearResourcesByName(group.name);
    }
    void Load(const std::vector<std::string>& groups, const std::set<std::string>& omit = {})
    {
        // The order matters: the maps must exist before they are read, and be read before a group
        // can be loaded.
        WriteCatalogueBundle(mResourceDir, groups, omit);
        Console([&] { mManager->ReadAllMaps(); });
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with the groups loaded so far.
        for (const std::string& group : groups)
            ASSERT_TRUE(mManager->LoadResources(group)) << group << ": " << mManager->GetErrorText();
    }
    // The object the manager holds for a directly bound resource.
    const void* Held(int id)
    {
        const ResourceInfo& res = RESOURCES[id];
        if (res.kind == Kind::Font)
            return mManager->GetFontThrow(res.name);
        if (res.kind == Kind::Sound)
            return reinterpret_cast<const void*>(static_cast<intptr_t>(mManager->GetSoundThrow(res.name)));
        // Atlases have a lookup of their own in the manager. The result is cast to Image* before
        // it turns into a plain pointer, because the handle holds an Image* and the address of a
        // base part need not equal that of the whole object.
        if (res.form == ImageForm::Atlas)
            return static_cast<Image*>(mManager->GetAtlasThrow(res.name));
        return static_cast<Image*>(mManager->GetImageThrow(res.name));
    }
};

// Installs the services for as long as it lives, then those installed
// before.
class InstalledServices {
public:
    // The services are not copied, so they must outlive this object. Declaring it after them is
    // enough, since locals are destroyed in reverse order.
    explicit InstalledServices(const GameServices* services)
        : mSaved(GameServices::Install(services))
    {
    }
    ~InstalledServices() { GameServices::Install(mSaved); }
    // A copy would put the saved services back a second time.
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

private:
    // Not owned; only handed back to Install at the end.
    const GameServices* mSaved;
};

std::vector<std::string> AllGroupNames()
{
    std::vector<std::string> names;
    for (const GroupInfo& group : GROUPS)
        names.push_back(group.name);
    return names;
}

} // namespace

TEST_F(ResourceBinding, EveryGroupNameBindsExactlyItsOwnResources)
{
    Load(AllGroupNames());
    // Grows from group to group. That way the second loop below checks each time that the groups
    // still to come have been left alone.
    std::set<int> bound;
    for (const GroupInfo& group : GROUPS) {
        int g = FindGroup(group.name);
        // Without unpacking, so that the atlas entries must still be empty when they are checked
        // below.
        ASSERT_TRUE(ExtractResourcesByName(mManager.get(), group.name, false)) << group.name;
        for (const ResourceInfo& res : RESOURCES) {
            if (res.group == g && IsBoundDirectly(res)) {
                // The sound manager hands out sound ids from 0.
                if (res.kind != Kind::Sound) {
                    EXPECT_NE(Bound(res.id), nullptr) << res.name;
                }
                // For sounds this is the only check, as an id of 0 is valid.
                EXPECT_EQ(Bound(res.id), Held(res.id)) << res.name;
                bound.insert(res.id);
            }
        }
        // Nothing of another group, and no entry, is bound yet.
        for (const ResourceInfo& res : RESOURCES) {
            // An unbound sound reads 0, which Bound turns into null, so sounds take part in this
            // check too.
            if (!bound.count(res.id) && res.kind != Kind::Reserved) {
                EXPECT_EQ(Bound(res.id), nullptr) << res.name << " after " << group.name;
            }
        }
    }
    // The sum over the groups, which equals the number of directly bound resources in the tables.
    EXPECT_EQ(bound.size(), 173u);
}

TEST_F(ResourceBinding, NearMissesOfGroupNamesBindNothing)
{
    Load({"Game"});
    // A made-up address that is only compared, never followed. It shows that a refused name leaves
    // existing handles as they are and does not clear them.
    Res().IMAGE_SCREENFRAMEFF = reinterpret_cast<Image*>(0x1000);
    // The near misses cover case, a space at either end, the empty name, and the numbers just
    // outside IP_1 to IP_10.
    for (const char* name : {"game", "Game ", " Game", "GAME", "Unknown", "", "IP_0", "IP_11"}) {
        EXPECT_FALSE(ExtractResourcesByName(mManager.get(), name, true)) << '"' << name << '"';
        EXPECT_EQ(Res().IMAGE_BOARD, nullptr);
        EXPECT_EQ(Res().IMAGE_SCREENFRAMEFF, reinterpret_cast<Image*>(0x1000));
        EXPECT_EQ(Res().IMAGE_BALL, nullptr);
    }
    EXPECT_FALSE(ExtractResourcesByName(mManager.get(), nullptr, true));
    // An unknown group name is reported only through the return value. A missing resource, by
    // contrast, also leaves an error text in the manager.
    EXPECT_FALSE(mManager->HadError());
    // The made-up address must be gone before TearDown clears the groups.
    Res().IMAGE_SCREENFRAMEFF = nullptr;
}

TEST_F(ResourceBinding, AdventureBindsNothingAndSucceeds)
{
    // Nothing is loaded here on purpose: the group has no resources, so there is nothing that
    // could be missing.
    EXPECT_TRUE(ExtractResourcesByName(mManager.get(), "Adventure", true));
    EXPECT_TRUE(ExtractAdventureResources(mManager.get(), false));
    EXPECT_FALSE(mManager->HadError());
}

TEST_F(ResourceBinding, GameWithoutUnpackLeavesTheBoardEntriesAndWithItFillsThem)
{
    Load({"Game"});
    ASSERT_TRUE(ExtractGameResources(mManager.get(), false));
    EXPECT_EQ(Res().IMAGE_BOARD, Held(IMAGE_BOARD_ID));
    EXPECT_EQ(Res().IMAGE_SCREENFRAMEFF, Held(IMAGE_SCREENFRAMEFF_ID));
    EXPECT_EQ(Res().IMAGE_SCREENFRAMELEFT, Held(IMAGE_SCREENFRAMELEFT_ID));
    EXPECT_EQ(Res().IMAGE_SCREENFRAMERIGHT, Held(IMAGE_SCREENFRAMERIGHT_ID));
    // Binding the atlas picture alone does not touch its entries; they are filled by the unpacking
    // step.
    for (int id : EntriesOf("IMAGE_BOARD"))
        EXPECT_EQ(GetImageById(id), nullptr) << RESOURCES[id].name;

    // By name it is the same function.
    ASSERT_TRUE(ExtractResourcesByName(mManager.get(), "Game", true));
    EXPECT_EQ(Res().IMAGE_BOARD, Held(IMAGE_BOARD_ID));
    for (int id : EntriesOf("IMAGE_BOARD"))
        EXPECT_NE(GetImageById(id), nullptr) << RESOURCES[id].name;
    // The entry refers to the bound atlas picture itself and is not a separate copy of its pixels.
    EXPECT_EQ(Res().IMAGE_BALL->mParent, Res().IMAGE_BOARD);
}

TEST_F(ResourceBinding, EntryPicturesHaveTheirRectangleAndCelGrid)
{
    Load({"Dialog"});
    ASSERT_TRUE(ExtractDialogResources(mManager.get(), true));
    int checked = 0;
    for (const char* atlas : {"IMAGE_DIALOG", "IMAGE_DIALOG8888", "IMAGE_DIALOG8888_LOC", "IMAGE_DIALOG_LOC"}) {
        for (int id : EntriesOf(atlas)) {
            Image* image = GetImageById(id);
            ASSERT_NE(image, nullptr) << RESOURCES[id].name;
            ResourceFixtures::EntryDesc entry = EntryFor(id);
            // The numbers must come back as EntryFor wrote them into the map. Entry 12 of an
            // atlas, for example, lies at x 24, y 10 and is 6 x 3 with 1 row and 1 column.
            EXPECT_EQ(image->mWidth, entry.width) << entry.id;
            EXPECT_EQ(image->mHeight, entry.height) << entry.id;
            EXPECT_EQ(image->mOffsetX, entry.x) << entry.id;
            EXPECT_EQ(image->mOffsetY, entry.y) << entry.id;
            EXPECT_EQ(image->mRows, entry.rows) << entry.id;
            EXPECT_EQ(image->mColumns, entry.cols) << entry.id;
            EXPECT_EQ(image->mParent, GetImageById(FindResourceId(atlas))) << entry.id;
            ++checked;
        }
    }
    // The entry counts of the four atlases, 200 in all. Without this the test would also pass if
    // the lists came back empty.
    EXPECT_EQ(checked, 109 + 69 + 17 + 5);
}

TEST_F(ResourceBinding, AMissingDirectResourceStopsTheGroupBeforeItsAtlases)
{
    // The picture is left out of the maps, so loading the group still succeeds and only the
    // binding finds it missing.
    Load({"Game"}, {"IMAGE_SCREENFRAMELEFT"});
    Image* previous = reinterpret_cast<Image*>(0x2000);
    // A marker that shows whether the binding went on past the missing resource.
    Res().IMAGE_SCREENFRAMERIGHT = previous;
    EXPECT_FALSE(ExtractGameResources(mManager.get(), true));
    // The resources are bound in table order: the two before the gap are set, and the one after it
    // keeps its old value. Unpacking was asked for but comes last, so IMAGE_BALL stays empty.
    EXPECT_EQ(Res().IMAGE_BOARD, Held(IMAGE_BOARD_ID));
    EXPECT_EQ(Res().IMAGE_SCREENFRAMEFF, Held(IMAGE_SCREENFRAMEFF_ID));
    EXPECT_EQ(Res().IMAGE_SCREENFRAMELEFT, nullptr);
    EXPECT_EQ(Res().IMAGE_SCREENFRAMERIGHT, previous);
    EXPECT_EQ(Res().IMAGE_BALL, nullptr);
    EXPECT_EQ(mManager->GetErrorText(), "Image resource not found: IMAGE_SCREENFRAMELEFT");
    Res().IMAGE_SCREENFRAMERIGHT = nullptr;
}

TEST_F(ResourceBinding, AGroupNotLoadedFailsToBind)
{
    WriteCatalogueBundle(mResourceDir, {"Game"});
    // The maps are read but LoadResources is not called, so the resources are known to the manager
    // without being held by it.
    Console([&] { mManager->ReadAllMaps(); });
    EXPECT_FALSE(ExtractResourcesByName(mManager.get(), "Game", true));
    EXPECT_EQ(Res().IMAGE_BOARD, nullptr);
    // The first resource of the group is an atlas, and the text says so; for a plain picture it
    // begins with "Image".
    EXPECT_EQ(mManager->GetErrorText(), "Atlas resource not found: IMAGE_BOARD");
}

TEST_F(ResourceBinding, AMissingEntryStopsItsAtlasButNotTheGroup)
{
    std::vector<int> board = EntriesOf("IMAGE_BOARD");
    // Any place with entries on both sides would do: of the 53 entries, 0 to 9 must be filled and
    // 10 to 52 must stay empty.
    const int k = 10; // the failing entry's place
    Load({"Game"}, {RESOURCES[board[k]].name});
    ASSERT_TRUE(ExtractGameResources(mManager.get(), false));
    // Called directly, the unpack function does report the missing entry.
    EXPECT_FALSE(UnpackBoardAtlasImages(mManager.get()));
    for (int i = 0; i < k; ++i)
        EXPECT_NE(GetImageById(board[i]), nullptr) << RESOURCES[board[i]].name;
    for (size_t i = k; i < board.size(); ++i)
        EXPECT_EQ(GetImageById(board[i]), nullptr) << RESOURCES[board[i]].name;
    EXPECT_EQ(mManager->GetErrorText(), std::string("Image resource not found: ") + RESOURCES[board[k]].name);

    // Through the group the failure is not reported.
    EXPECT_TRUE(ExtractGameResources(mManager.get(), true));
    // True from the group call therefore does not mean that all entries are there; code using them
    // may still meet a null handle.
    EXPECT_EQ(GetImageById(board[k]), nullptr);
}

TEST_F(ResourceBinding, UnpackingAgainGivesNewPicturesAndFreesTheOldOnes)
{
    Load({"IP_3"});
    ASSERT_TRUE(ExtractResourcesByName(mManager.get(), "IP_3", true));
    // This pointer is good only until the atlas is unpacked again below, which frees the picture
    // it displaces. It must not be used after that.
    Image* first = Res().IMAGE_IP_3_SHOOTERBACK;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetImageById(GetIdByStringId("IMAGE_IP_3_SHOOTERBACK")), first);
    // Run under the leak checker: a displaced picture that was not freed
    // would be reported at exit.
    for (int round = 0; round < 200; ++round)
        ASSERT_TRUE(UnpackIP_3AtlasImages(mManager.get()));
    EXPECT_NE(Res().IMAGE_IP_3_SHOOTERBACK, nullptr);
    // The rectangle is the same after 200 rounds, though the picture is a new object.
    EXPECT_EQ(Res().IMAGE_IP_3_SHOOTERBACK->mWidth, EntryFor(IMAGE_IP_3_SHOOTERBACK_ID).width);
    EXPECT_EQ(GetImageById(IMAGE_IP_3_SHOOTERBACK_ID), Res().IMAGE_IP_3_SHOOTERBACK);

    // Binding twice without unpacking leaves the same values.
    Image* atlas = Res().IMAGE_IP_3;
    ASSERT_TRUE(ExtractIP_3Resources(mManager.get(), false));
    ASSERT_TRUE(ExtractIP_3Resources(mManager.get(), false));
    EXPECT_EQ(Res().IMAGE_IP_3, atlas);
}

TEST_F(ResourceBinding, DeletingAGroupEmptiesItsGlobalsOnly)
{
    Load({"Game", "LoadingThread", "LoadCommon"});
    ASSERT_TRUE(ExtractGameResources(mManager.get(), true));
    ASSERT_TRUE(ExtractLoadingThreadResources(mManager.get(), false));
    ASSERT_TRUE(ExtractLoadCommonResources(mManager.get(), false));
    ASSERT_NE(Res().IMAGE_BALL, nullptr);
    ASSERT_NE(Res().FONT_PLAIN, nullptr);

    // No clear function is called here: deleting the group in the manager has to empty the handles
    // itself, entries included, or they would point at freed pictures.
    mManager->DeleteResources("Game");
    EXPECT_EQ(Res().IMAGE_BOARD, nullptr);
    EXPECT_EQ(Res().IMAGE_SCREENFRAMEFF, nullptr);
    for (int id : EntriesOf("IMAGE_BOARD"))
        EXPECT_EQ(GetImageById(id), nullptr) << RESOURCES[id].name;
    // The font belongs to "LoadingThread" and the picture to "LoadCommon", so both must survive.
    EXPECT_NE(Res().FONT_PLAIN, nullptr);
    EXPECT_NE(Res().IMAGE_LOAD_TM, nullptr);

    mManager->DeleteResources("LoadingThread");
    EXPECT_EQ(Res().FONT_PLAIN, nullptr);
    EXPECT_EQ(Res().SOUND_PEGHIT, 0);
    // This font is one of the three bound by "LoadCommon" and not with the other fonts.
    EXPECT_NE(Res().FONT_OVERLOAD16, nullptr);

    // Loaded and bound again, the group works as before.
    ASSERT_TRUE(mManager->LoadResources("Game"));
    ASSERT_TRUE(ExtractGameResources(mManager.get(), true));
    EXPECT_EQ(Res().IMAGE_BALL->mParent, Res().IMAGE_BOARD);

    // An unknown name and null are both refused with false, as when binding.
    EXPECT_FALSE(ClearResourcesByName("Unknown"));
    EXPECT_FALSE(ClearResourcesByName(nullptr));
}

TEST_F(ResourceBinding, TheLoadingThreadGroupBindsAllFontsButThreeAndEverySound)
{
    Load({"LoadingThread"});
    ASSERT_TRUE(ExtractResourcesByName(mManager.get(), "LoadingThread", false));
    // Fonts take the ids below the first image. The comparison works both ways: the three common
    // fonts must be empty and the others must not be.
    for (int id = 0; id < FIRST_IMAGE_ID; ++id) {
        bool common = id == FONT_OVERLOAD16_ID || id == FONT_OVERLOAD16OUTLINE_ID || id == FONT_OVERLOAD16OUTLINE2_ID;
        EXPECT_EQ(GetFontById(id) == nullptr, common) << RESOURCES[id].name;
    }
    // All sounds are written with the same file, yet each must get an id of its own. A shared id,
    // or a sound left at 0 beside the one that really has id 0, would make the set smaller than
    // 82.
    std::set<int> soundIds;
    for (int id = FIRST_SOUND_ID; id < RESOURCE_ID_COUNT; ++id)
        soundIds.insert(GetSoundById(id));
    EXPECT_EQ(soundIds.size(), 82u);
}

TEST_F(ResourceBinding, AGroupBindsIntoTheCurrentServicesWhoseCopiesShareTheHandles)
{
    Load({"Game"});
    GameServices bound;
    // Binding writes to the services current at the time of the call, so they must be installed
    // before the group is extracted.
    InstalledServices installed(&bound);
    ASSERT_TRUE(ExtractGameResources(mManager.get(), true));
    Image* board = Res().IMAGE_BOARD;
    Image* ball = Res().IMAGE_BALL;
    ASSERT_EQ(board, Held(IMAGE_BOARD_ID));
    ASSERT_NE(ball, nullptr);
    {
        // Copying the services shares the handle table and does not duplicate it, so the copy sees
        // what was bound before it was made.
        GameServices copy = bound;
        InstalledServices overCopy(&copy);
        EXPECT_EQ(Res().IMAGE_BOARD, board);
        EXPECT_EQ(GetImageById(IMAGE_BALL_ID), ball);
    }
    {
        // Services of their own have a table of their own, empty.
        GameServices own;
        // When each inner block ends, its installer goes first and makes `bound` current again.
        InstalledServices overOwn(&own);
        EXPECT_EQ(Res().IMAGE_BOARD, nullptr);
        EXPECT_EQ(GetImageById(IMAGE_BALL_ID), nullptr);
    }

    // Deleting the group empties the table of the services current then.
    mManager->DeleteResources("Game");
    // Read through `bound` directly, which shows that the table itself was emptied and not just
    // that Res() now looks elsewhere.
    EXPECT_EQ(bound.mResources->IMAGE_BOARD, nullptr);
    EXPECT_EQ(bound.mResources->IMAGE_BALL, nullptr);
}

TEST_F(ResourceBinding, TheEntryPicturesGoWithTheirTable)
{
    Load({"IP_3"});
    {
        GameServices own;
        // At the end of the block the installer is destroyed before `own`. The earlier services
        // are current again by the time the table and its entry pictures go.
        InstalledServices installed(&own);
        ASSERT_TRUE(ExtractResourcesByName(mManager.get(), "IP_3", true));
        ASSERT_NE(Res().IMAGE_IP_3_SHOOTERBACK, nullptr);
    }
    // Run under the leak checker: pictures the table kept past its end would
    // be reported at exit. The services current now never had them.
    EXPECT_EQ(GetImageById(IMAGE_IP_3_SHOOTERBACK_ID), nullptr);
}
