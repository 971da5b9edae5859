// Reading the binary resource maps: the records and their fields, groups,
// the console reports, and damaged maps (truncated, oversized counts, records
// of the wrong kind), which must load what is sound and crash nothing.

#include "support/ResourceFixtures.h"

#include "TandoAppFramework/App/TandoAppBase.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ResourceFixtures;
using Tando::ResourceManager;

namespace {

class MapsTest : public ResourceTest {
protected:
    // Creates the folder as a side effect, so a map can be written straight to the returned path.
    // The parts are joined without a separator, so mResourceDir has to end with one.
    std::string MapPath(const char* name)
    {
        std::filesystem::create_directories(mResourceDir + "data_res/1024x768");
        return mResourceDir + "data_res/1024x768/" + name;
    }
    // Uses find, so asking for an absent id gives null and adds nothing to the map. The cast is
    // unchecked and holds only while the image map contains no other class, which
    // RecordsOfAnotherKindAreDroppedWithAMessage verifies.
    ResourceManager::ImageRes* Image(const std::string& id)
    {
        auto found = mManager->mImageMap.find(id);
        return found == mManager->mImageMap.end() ? nullptr : static_cast<ResourceManager::ImageRes*>(found->second);
    }
    // The ids come in list order, which the tests compare. A group that does not exist gives an
    // empty result, the same as a group without members.
    std::vector<std::string> GroupIds(const std::string& group)
    {
        std::vector<std::string> ids;
        auto found = mManager->mGroupLists.find(group);
        if (found != mManager->mGroupLists.end()) {
            for (ResourceManager::BaseRes* res : found->second)
                ids.push_back(res->mId);
        }
        return ids;
    }
};

// A plain image record whose path follows from its id: "A" gives "images/A.tga". Tests change just
// the fields they are about.
ImageDesc Img(const std::string& id, const std::string& group = "G")
{
    ImageDesc desc;
    desc.id = id;
    desc.group = group;
    desc.path = "images/" + id + ".tga";
    return desc;
}

} // namespace

TEST_F(MapsTest, ReadsEveryKindWithItsFieldsFromTheDisplayClassFolder)
{
    // Numbers and names differ from field to field, so two fields read in the wrong order show up
    // as wrong values.
    ImageDesc image = Img("IMG", "Common");
    image.alphaImage = "a.png";
    image.alphaGrid = "g.png";
    image.variant = "v1";
    // Flags alternate 0, 1, 0, 1 and so on, so reading them one byte too early or too late turns
    // all of them over.
    for (int i = 0; i < 9; ++i)
        image.flags[i] = static_cast<uint8_t>(i % 2);
    image.rows = 3;
    image.cols = 4;
    image.alphaColor = 0x00123456;
    image.animType = 2;
    image.frameDelay = 7;
    image.celCount = 6;
    image.totalTime = 42;
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(image)}));
    SoundDesc sound{"SND", "Common", "s.caf", true, -1, 0.25, -30};
    WriteFile(MapPath("soundMap.dat"), MapFile({SoundRecord(sound)}));
    FontDesc font;
    font.id = "FNT";
    font.group = "Common";
    font.path = "f.txt";
    font.imagePath = "f.png";
    font.tags = "A B";
    font.bold = font.shadow = true;
    font.size = 18;
    WriteFile(MapPath("fontMap.dat"), MapFile({FontRecord(font)}));
    ImageDesc atlas = Img("ATL", "Common");
    // An atlas shares the record layout of an image and differs in the kind number, which is why
    // ImageRecord writes it too.
    atlas.kind = 3;
    WriteFile(MapPath("atlasMap.dat"), MapFile({ImageRecord(atlas)}));
    EntryDesc entry{"ENT", "Common", "ATL", 1, 2, 3, 4, 5, 6, 3, 8, 9, 10, {1, 2}, {3, 4, 5}};
    WriteFile(MapPath("atlasImageMap.dat"), MapFile({EntryRecord(entry)}));

    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(mManager->HadError());

    ResourceManager::ImageRes* img = Image("IMG");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->mType, 0);
    EXPECT_EQ(img->mGroup, "Common");
    EXPECT_EQ(img->mPath, "images/IMG.tga");
    EXPECT_EQ(img->mAlphaImage, "a.png");
    EXPECT_EQ(img->mAlphaGridImage, "g.png");
    EXPECT_EQ(img->mVariant, "v1");
    // Listed in the order in which the record stores the flags, so that index i matches
    // image.flags[i].
    bool flags[9] = {img->mNoAlpha,  img->mNoPalette, img->mA4R4G4B4, img->mA8R8G8B8,    img->mR5G6B5,
                     img->mA1R5G5B5, img->mDDSurface, img->mNoBits,   img->mMinSubdivide};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(flags[i], i % 2 == 1) << i;
    EXPECT_EQ(img->mRows, 3);
    EXPECT_EQ(img->mCols, 4);
    EXPECT_EQ(img->mAlphaColor, 0x00123456u);
    EXPECT_EQ(img->mAnimInfo.mType, 2);
    EXPECT_EQ(img->mAnimInfo.mFrameDelay, 7);
    EXPECT_EQ(img->mAnimInfo.mFrameCount, 6);
    EXPECT_EQ(img->mAnimInfo.mTotalTime, 42);
    EXPECT_TRUE(img->mAnimInfo.mPerFrameDelays.empty());
    EXPECT_TRUE(img->mAnimInfo.mFrameMap.empty());

    // at() throws when the id is absent, so the test fails there and the cast result can be used
    // without a null check.
    auto* snd = static_cast<ResourceManager::SoundRes*>(mManager->mSoundMap.at("SND"));
    EXPECT_EQ(snd->mType, 1);
    EXPECT_TRUE(snd->mFromProgram);
    EXPECT_EQ(snd->mSoundId, -1);
    EXPECT_EQ(snd->mVolume, 0.25);
    EXPECT_EQ(snd->mPanning, -30);

    auto* fnt = static_cast<ResourceManager::FontRes*>(mManager->mFontMap.at("FNT"));
    EXPECT_EQ(fnt->mImagePath, "f.png");
    EXPECT_EQ(fnt->mTags, "A B");
    EXPECT_FALSE(fnt->mSysFont);
    EXPECT_TRUE(fnt->mBold);
    EXPECT_FALSE(fnt->mItalic);
    EXPECT_FALSE(fnt->mUnderline);
    EXPECT_TRUE(fnt->mShadow);
    EXPECT_EQ(fnt->mSize, 18);
    EXPECT_EQ(fnt->mFont, nullptr);
    EXPECT_EQ(fnt->mImage, nullptr);

    auto* atl = static_cast<ResourceManager::AtlasRes*>(mManager->mAtlasMap.at("ATL"));
    EXPECT_EQ(atl->mType, 3);
    auto* ent = static_cast<ResourceManager::AtlasImageRes*>(mManager->mAtlasImageMap.at("ENT"));
    EXPECT_EQ(ent->mType, 4);
    EXPECT_EQ(ent->mPath, "");
    int fields[10] = {ent->mX,    ent->mY,        ent->mWidth,      ent->mHeight,     ent->mRows,
                      ent->mCols, ent->mAnimType, ent->mFrameDelay, ent->mBeginDelay, ent->mEndDelay};
    int expected[10] = {1, 2, 3, 4, 5, 6, 3, 8, 9, 10};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields[i], expected[i]) << i;
    // The two lists differ in length, two and three, so swapping their counts or contents would be
    // seen.
    EXPECT_EQ(ent->mPerFrameDelay, (std::vector<int>{1, 2}));
    EXPECT_EQ(ent->mFrameMap, (std::vector<int>{3, 4, 5}));
    // The record names its parent by id, "ATL". Reading resolves that to a pointer and also enters
    // the image in the atlas's own list, so both directions are checked.
    EXPECT_EQ(ent->mAtlas, atl);
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(atl->mEntries.size(), 1u);
    EXPECT_EQ(atl->mEntries.front(), ent);

    // Across kinds a group lists images, sounds, fonts, atlases, entries.
    EXPECT_EQ(GroupIds("Common"), (std::vector<std::string>{"IMG", "SND", "FNT", "ATL", "ENT"}));
}

TEST_F(MapsTest, OtherDisplayClassesReadTheirOwnFolder)
{
    // All three folders are filled before the first read, and each map's one record has its folder
    // as id. The id found therefore tells which folder was read.
    for (const char* prefix : {"480x320/", "1024x768/", "960x640/"}) {
        std::filesystem::create_directories(mResourceDir + "data_res/" + prefix);
        WriteFile(mResourceDir + "data_res/" + prefix + "imageMap.dat", MapFile({ImageRecord(Img(prefix))}));
    }
    for (const char* prefix : {"480x320/", "1024x768/", "960x640/"}) {
        mApp->mResPathPrefix = prefix;
        // The prefix is set before the manager is made, and each round has its own manager, so a
        // size of one means that no other folder's map was read as well.
        ResourceManager manager(mApp.get());
        manager.ReadAllMaps();
        ASSERT_EQ(manager.mImageMap.size(), 1u) << prefix;
        EXPECT_EQ(manager.mImageMap.begin()->first, prefix);
    }
}

TEST_F(MapsTest, CountsOfZeroOrLessGiveNoRecordsAndNoMessage)
{
    // A whole record follows the count each time and must be left alone. Taken as unsigned, -1
    // would be 4294967295 records, so the count has to be handled as signed.
    for (int32_t count : {0, -1, INT32_MIN}) {
        WriteFile(MapPath("imageMap.dat"), MapFile(count, {ImageRecord(Img("A"))}));
        ResourceManager manager(mApp.get());
        std::string out = Console([&] { manager.ReadAllMaps(); });
        EXPECT_EQ(out, "") << count;
        EXPECT_TRUE(manager.mImageMap.empty()) << count;
        EXPECT_FALSE(manager.HadError());
    }
}

TEST_F(MapsTest, AWrongEndMarkerIsReportedAndTheRecordKept)
{
    ImageDesc bad = Img("BAD");
    // The marker closes a record. A wrong value is reported but still consumed, so the next record
    // starts at the right byte; NEXT being present proves it.
    bad.marker = 0x12345678;
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(bad), ImageRecord(Img("NEXT"))}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "___________ERROR: magic not read correctly BAD: \n");
    EXPECT_NE(Image("BAD"), nullptr);
    EXPECT_NE(Image("NEXT"), nullptr);
    EXPECT_FALSE(mManager->HadError());
}

TEST_F(MapsTest, ADuplicateIdIsReportedAndTheFirstStays)
{
    ImageDesc first = Img("DUP", "G1");
    ImageDesc second = Img("DUP", "G2");
    // A different path and a different group make it visible which of the two records was kept.
    second.path = "second.tga";
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(first), ImageRecord(second)}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "___________ERROR: resource already defined DUP: \n");
    EXPECT_EQ(Image("DUP")->mPath, "images/DUP.tga");
    EXPECT_EQ(GroupIds("G1"), std::vector<std::string>{"DUP"});
    // The rejected record must not reach a group list either, or the group would refer to a
    // resource that the map does not hold.
    EXPECT_TRUE(GroupIds("G2").empty());
}

TEST_F(MapsTest, GroupNamesDifferingInCaseShareOneList)
{
    WriteFile(MapPath("imageMap.dat"),
              MapFile({ImageRecord(Img("A", "LoadCommon")), ImageRecord(Img("B", "loadcommon"))}));
    mManager->ReadAllMaps();
    // Looked up in a third spelling that no record uses, so the match comes from comparing without
    // case and not from the first name stored.
    EXPECT_EQ(GroupIds("LOADCOMMON"), (std::vector<std::string>{"A", "B"}));
    // Counting compares exactly.
    EXPECT_EQ(mManager->GetNumResources("LoadCommon"), 1);
    EXPECT_EQ(mManager->GetNumResources("loadcommon"), 1);
    EXPECT_EQ(mManager->GetNumResources(""), 2);
}

TEST_F(MapsTest, AnEntryWithoutItsAtlasIsReportedAndKeptWithoutParent)
{
    EntryDesc entry;
    entry.id = "ORPHAN";
    entry.group = "G";
    entry.parent = "NO_SUCH_ATLAS";
    WriteFile(MapPath("atlasImageMap.dat"), MapFile({EntryRecord(entry)}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "ERROR: no parent Atlas for res ORPHAN: \n");
    auto* ent = static_cast<ResourceManager::AtlasImageRes*>(mManager->mAtlasImageMap.at("ORPHAN"));
    // An entry may therefore have a null mAtlas after reading, and code that follows the pointer
    // has to check it.
    EXPECT_EQ(ent->mAtlas, nullptr);
    EXPECT_FALSE(mManager->HadError());
}

TEST_F(MapsTest, AZeroByteEndsAStringAndTheNextFieldStillLinesUp)
{
    ImageDesc desc = Img("ID");
    // The length is given because a string built from the bare literal would end at the zero byte.
    // All seven bytes go into the map: the reader has to consume seven but keep "abc". Moving on
    // by the kept length would leave "def" to be read as the next field.
    desc.path = std::string("abc\0def", 7);
    desc.variant = std::string("v\0xx", 4);
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(desc), ImageRecord(Img("NEXT"))}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "");
    ASSERT_NE(Image("ID"), nullptr);
    EXPECT_EQ(Image("ID")->mPath, "abc");
    EXPECT_EQ(Image("ID")->mVariant, "v");
    EXPECT_NE(Image("NEXT"), nullptr);
}

// Strings over 255 bytes are read whole, and the stream stays in step.
TEST_F(MapsTest, LongStringsAreReadWhole)
{
    // None of these lengths would survive being cut to one byte: 300 would become 44 and 1000
    // would become 232, and the remaining text would be taken for the following fields.
    ImageDesc desc = Img(std::string(300, 'I'));
    desc.path = std::string(1000, 'p');
    desc.variant = std::string(65535, 'v');
    WriteFile(MapPath("imageMap.dat"), MapFile({ImageRecord(desc), ImageRecord(Img("NEXT"))}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "");
    ResourceManager::ImageRes* res = Image(std::string(300, 'I'));
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->mPath, std::string(1000, 'p'));
    EXPECT_EQ(res->mVariant.size(), 65535u);
    EXPECT_NE(Image("NEXT"), nullptr);
}

TEST_F(MapsTest, AnUnknownKindConsumesOnlyItsCommonPart)
{
    // The kind 7 record consists of the common part alone, and the count of 3 includes it. If the
    // reader took image fields or an end marker after it, it would eat into record A and lose both
    // images.
    Bytes map = MapFile(3, {Common(7, "SEVEN", "G", "x"), ImageRecord(Img("A")), ImageRecord(Img("B"))});
    WriteFile(MapPath("imageMap.dat"), map);
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(mManager->mImageMap.size(), 2u);
    EXPECT_NE(Image("A"), nullptr);
    EXPECT_NE(Image("B"), nullptr);
}

// A record of another kind in a map is read past and dropped: filed, it
// would be taken for the catalogue's class.
TEST_F(MapsTest, RecordsOfAnotherKindAreDroppedWithAMessage)
{
    SoundDesc sound{"SND_IN_IMAGES", "G", "s.caf"};
    ImageDesc atlas = Img("ATLAS_IN_IMAGES");
    atlas.kind = 3;
    // Each record is read by the layout of its own kind and not by the map it stands in, so the
    // sound and the atlas are passed over in full and GOOD is found after them.
    WriteFile(MapPath("imageMap.dat"), MapFile({SoundRecord(sound), ImageRecord(atlas), ImageRecord(Img("GOOD"))}));
    ImageDesc image = Img("IMAGE_IN_SOUNDS");
    WriteFile(MapPath("soundMap.dat"), MapFile({ImageRecord(image)}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    // The order of the messages also shows that the image map is read before the sound map.
    EXPECT_EQ(out, "___________ERROR: wrong resource kind 1 in map for res SND_IN_IMAGES: \n"
                   "___________ERROR: wrong resource kind 3 in map for res ATLAS_IN_IMAGES: \n"
                   "___________ERROR: wrong resource kind 0 in map for res IMAGE_IN_SOUNDS: \n");
    EXPECT_EQ(mManager->mImageMap.size(), 1u);
    EXPECT_NE(Image("GOOD"), nullptr);
    EXPECT_TRUE(mManager->mSoundMap.empty());
    // The dropped records are missing from the group list too, although all of them name group G.
    EXPECT_EQ(GroupIds("G"), std::vector<std::string>{"GOOD"});
}

// Every cut of a map keeps exactly the records that lie wholly before it.
TEST_F(MapsTest, ATruncatedMapKeepsTheWholeRecordsBeforeTheCut)
{
    // Both lists are filled so that some of the cuts fall inside a list and between the two lists.
    EntryDesc entry;
    entry.id = "E";
    entry.group = "G";
    entry.perFrameDelay = {1, 2, 3};
    entry.frameMap = {4};
    std::vector<Bytes> records = {EntryRecord(entry), EntryRecord(entry), EntryRecord(entry)};
    // Six bytes precede the id's text in a record, so index 6 is its first letter. The ids must
    // differ, or the second and third record would be refused as duplicates and the count would
    // stay at one.
    records[1][6] = 'F'; // the ids' first letters: E, F, G
    records[2][6] = 'G';
    Bytes full = MapFile(records);
    std::vector<size_t> ends;
    // Four bytes, the record count, come before the first record.
    size_t end = 4;
    // Collects the offset just past each record. With records of n bytes these are 4 + n, 4 + 2n
    // and 4 + 3n.
    for (const Bytes& record : records)
        ends.push_back(end += record.size());

    for (size_t cut = 0; cut <= full.size(); ++cut) {
        WriteFile(MapPath("atlasImageMap.dat"), Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        // A new manager for each cut, because records kept from the round before would make the
        // next ones duplicates.
        ResourceManager manager(mApp.get());
        Console([&] { manager.ReadAllMaps(); });
        size_t whole = 0;
        // Counts the records that end at or before the cut: at 4 + n one record is whole, one byte
        // earlier none is.
        while (whole < ends.size() && ends[whole] <= cut)
            ++whole;
        ASSERT_EQ(manager.mAtlasImageMap.size(), whole) << "cut at " << cut;
        // A cut map is not treated as an error, so the application goes on with what was read.
        EXPECT_FALSE(manager.HadError());
    }
}

TEST_F(MapsTest, OversizedCountsRunIntoTheEndOfTheFile)
{
    // A record count far beyond the records there are.
    WriteFile(MapPath("imageMap.dat"), MapFile(INT32_MAX, {ImageRecord(Img("ONLY"))}));
    // An integer list claiming four thousand million entries.
    MapWriter entry;
    // Built by hand because the count has to disagree with the data: the common part, ten zeros
    // for the entry's integer fields, then the list count followed by two numbers. Reserving
    // memory for that count up front would ask for about 16 GiB, so the list has to be read until
    // the file ends.
    entry.Append(Common(4, "HUGE", "G", ""));
    for (int i = 0; i < 10; ++i)
        entry.I32(0);
    entry.U32(0xFFFFFFFFu).I32(1).I32(2);
    EntryDesc ok;
    ok.id = "OK";
    ok.group = "G";
    // OK comes first because nothing after HUGE could be found again: its list swallows the rest
    // of the file.
    WriteFile(MapPath("atlasImageMap.dat"), MapFile({EntryRecord(ok), entry.mBytes}));
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(mManager->mImageMap.size(), 1u);
    EXPECT_EQ(mManager->mAtlasImageMap.count("OK"), 1u);
    // HUGE ran out of data before it was complete, so it is dropped like a truncated record.
    EXPECT_EQ(mManager->mAtlasImageMap.count("HUGE"), 0u);
    EXPECT_FALSE(mManager->HadError());
}

TEST_F(MapsTest, AStoredSoundIdIsCountedButNeverLoaded)
{
    SoundDesc sound{"PRELOADED", "G", "missing.caf"};
    // An id already in the record means that the sound counts as present, so loading the group
    // must not open its file.
    sound.soundId = 5;
    WriteFile(MapPath("soundMap.dat"), MapFile({SoundRecord(sound)}));
    mManager->ReadAllMaps();
    EXPECT_EQ(mManager->GetNumResources("G"), 1);
    // Succeeds although the test never writes missing.caf, which shows that the file is not asked
    // for.
    EXPECT_TRUE(mManager->LoadResources("G"));
    EXPECT_FALSE(Sounds()->IsSoundLoaded(0));
    // The lookup hands back the id stored in the map, 5, unchanged.
    EXPECT_EQ(mManager->GetSoundThrow("PRELOADED"), 5);
}

TEST_F(MapsTest, AMissingSoundMapLeavesSoundsMissingWhileTheRestLoads)
{
    WriteBundle(mResourceDir);
    // Removed after the whole bundle is written and before anything is read, so the sound map is
    // the one thing missing.
    std::filesystem::remove(mResourceDir + "data_res/1024x768/soundMap.dat");
    std::string out = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(mManager->mSoundMap.empty());
    EXPECT_TRUE(mManager->LoadResources("Common"));
    EXPECT_NE(static_cast<Tando::Image*>(mManager->GetImageThrow("IMAGE_RED")), nullptr);
    EXPECT_NE(mManager->GetFontThrow("FONT_MAIN"), nullptr);
    // The gap shows up when the sound is asked for: reading the maps and loading the group
    // succeed, and the lookup throws.
    EXPECT_THROW(mManager->GetSoundThrow("SOUND_POP"), Tando::ResourceManagerException);
}
