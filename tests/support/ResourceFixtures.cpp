/*
 * Turns plain descriptions of resources into the binary map files a resource manager reads, and
 * puts a manager over such files for a test. Field writers append to one byte buffer, the record
 * builders start from the shared leading fields and close with the marker, and MapFile joins
 * finished records behind their count. WriteBundle lays the maps out beside the small pictures,
 * sound and fonts they name. The test fixture prepares the GL context and resource folder, then
 * the application, then the manager built on it.
 */
#include "support/ResourceFixtures.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/AudioFixtures.h"
#include "support/FontFixtures.h"
#include "support/ImageFixtures.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace ResourceFixtures {

MapWriter& MapWriter::U8(uint8_t value)
{
    mBytes.push_back(value);
    return *this;
}

// Low byte first whatever the host's byte order: 0x0102 is stored as 02 01.
MapWriter& MapWriter::U16(uint16_t value)
{
    mBytes.push_back(static_cast<uint8_t>(value));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

MapWriter& MapWriter::U32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

// The double's bits are copied into an integer, so the shifts can emit them low byte first just as
// U32 does.
MapWriter& MapWriter::F64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        mBytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
}

// The count is cut to 16 bits while the whole text is appended, so text must stay below 65536
// bytes for the two to agree. Empty text is just two zero bytes.
MapWriter& MapWriter::String(const std::string& text)
{
    U16(static_cast<uint16_t>(text.size()));
    mBytes.insert(mBytes.end(), text.begin(), text.end());
    return *this;
}

// The count is in elements, not bytes: {5, 6} takes 4 + 2 * 4 = 12 bytes, and an empty list takes
// 4.
MapWriter& MapWriter::List(const std::vector<int32_t>& values)
{
    U32(static_cast<uint32_t>(values.size()));
    for (int32_t value : values)
        I32(value);
    return *this;
}

MapWriter& MapWriter::Append(const Bytes& bytes)
{
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes Common(int32_t kind, const std::string& id, const std::string& group, const std::string& path, bool fromProgram)
{
    MapWriter out;
    out.I32(kind).String(id).String(group).String(path).U8(fromProgram ? 1 : 0);
    return out.mBytes;
}

Bytes ImageRecord(const ImageDesc& desc)
{
    MapWriter out;
    out.Append(Common(desc.kind, desc.id, desc.group, desc.path, desc.fromProgram));
    out.String(desc.alphaImage).String(desc.alphaGrid).String(desc.variant);
    for (uint8_t flag : desc.flags)
        out.U8(flag);
    out.I32(desc.rows).I32(desc.cols).U32(desc.alphaColor);
    out.I32(desc.animType).I32(desc.frameDelay).I32(desc.celCount);
    // Six zero words, 24 bytes, hold the place between the cel count and the total time; no
    // ImageDesc member sets them.
    for (int i = 0; i < 6; ++i)
        out.U32(0);
    out.I32(desc.totalTime);
    // The marker comes from the description, so a record can also be made to end in another value.
    out.U32(desc.marker);
    return out.mBytes;
}

Bytes SoundRecord(const SoundDesc& desc)
{
    MapWriter out;
    out.Append(Common(1, desc.id, desc.group, desc.path, desc.fromProgram));
    out.I32(desc.soundId).F64(desc.volume).I32(desc.pan).U32(desc.marker);
    return out.mBytes;
}

Bytes FontRecord(const FontDesc& desc)
{
    MapWriter out;
    out.Append(Common(2, desc.id, desc.group, desc.path, desc.fromProgram));
    out.String(desc.imagePath).String(desc.tags);
    out.U8(desc.sysFont).U8(desc.bold).U8(desc.italic).U8(desc.underline).U8(desc.shadow);
    out.I32(desc.size).U32(desc.marker);
    return out.mBytes;
}

Bytes EntryRecord(const EntryDesc& desc)
{
    MapWriter out;
    // An entry has no picture path of its own: the path is written empty, and the parent id
    // further on names its atlas.
    out.Append(Common(4, desc.id, desc.group, ""));
    out.I32(desc.x).I32(desc.y).I32(desc.width).I32(desc.height).I32(desc.rows).I32(desc.cols);
    out.I32(desc.animType).I32(desc.frameDelay).I32(desc.beginDelay).I32(desc.endDelay);
    out.List(desc.perFrameDelay).List(desc.frameMap).String(desc.parent).U32(desc.marker);
    return out.mBytes;
}

// The count is written as given and not compared with the records, so a file can announce more or
// fewer than it holds.
Bytes MapFile(int32_t count, const std::vector<Bytes>& records)
{
    MapWriter out;
    out.I32(count);
    for (const Bytes& record : records)
        out.Append(record);
    return out.mBytes;
}

Bytes MapFile(const std::vector<Bytes>& records)
{
    return MapFile(static_cast<int32_t>(records.size()), records);
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageFixtures::WriteFile(path, bytes);
}

// TGA stores a pixel as blue, green, red, alpha, so the low byte of 0xRRGGBB goes first: 0xFF0000
// becomes 00 00 FF FF. In the descriptor 0x28, 0x20 puts the first row at the top and 8 is the
// number of alpha bits.
Bytes SolidTGA(int width, int height, uint32_t rgb)
{
    Bytes pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(static_cast<uint8_t>(rgb));
        pixels.push_back(static_cast<uint8_t>(rgb >> 8));
        pixels.push_back(static_cast<uint8_t>(rgb >> 16));
        pixels.push_back(0xFF);
    }
    return ImageFixtures::MakeTGA(static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0x28, pixels);
}

// The folder must end in '/', as names are appended to it directly. Members not set below keep the
// defaults of their description.
Bundle WriteBundle(const std::string& res)
{
    std::filesystem::create_directories(res + "images");
    std::filesystem::create_directories(res + "sounds");
    WriteFile(res + "images/red.tga", SolidTGA(4, 2, 0xFF0000));
    WriteFile(res + "images/blue.tga", SolidTGA(2, 2, 0x0000FF));
    WriteFile(res + "images/menu.tga", SolidTGA(2, 2, 0x00FF00));
    WriteFile(res + "images/atlas.tga", SolidTGA(8, 8, 0xFFFF00));
    AudioFixtures::WriteSound(res + "sounds/pop.caf", {0.0f, 0.5f, -0.5f, 0.0f}, 1, 44100);
    FontFixtures::WriteSampleFonts(res);

    Bundle bundle;
    bundle.mapDir = res + "data_res/1024x768/";

    ImageDesc red;
    red.id = "IMAGE_RED";
    red.group = "Common";
    red.path = "images/red.tga";
    red.cols = 2;
    ImageDesc blue;
    blue.id = "IMAGE_BLUE";
    blue.group = "COMMON";
    blue.path = "images/blue.tga";
    blue.animType = 3;
    blue.frameDelay = 5;
    blue.celCount = 1;
    // One cel shown for a delay of 5 gives the total of 5.
    blue.totalTime = 5;
    ImageDesc menu;
    menu.id = "IMAGE_MENU";
    menu.group = "Menu";
    menu.path = "images/menu.tga";
    WriteFile(bundle.mapDir + "imageMap.dat", MapFile({ImageRecord(red), ImageRecord(blue), ImageRecord(menu)}));

    SoundDesc pop;
    pop.id = "SOUND_POP";
    pop.group = "Common";
    pop.path = "sounds/pop.caf";
    pop.volume = 0.5;
    pop.pan = 20;
    WriteFile(bundle.mapDir + "soundMap.dat", MapFile({SoundRecord(pop)}));

    FontDesc main;
    main.id = "FONT_MAIN";
    main.group = "Common";
    main.path = "fonts/Sample.txt";
    main.tags = "SHADOW, FLAT";
    FontDesc copy;
    copy.id = "FONT_COPY";
    copy.group = "Common";
    copy.path = "!ref:FONT_MAIN";
    WriteFile(bundle.mapDir + "fontMap.dat", MapFile({FontRecord(main), FontRecord(copy)}));

    ImageDesc atlas;
    atlas.kind = 3;
    atlas.id = "ATLAS_MAIN";
    atlas.group = "Common";
    atlas.path = "images/atlas.tga";
    WriteFile(bundle.mapDir + "atlasMap.dat", MapFile({ImageRecord(atlas)}));

    EntryDesc a;
    a.id = "ENTRY_A";
    a.group = "Common";
    // Must equal the id of the atlas record above, which is the only link between the two maps.
    a.parent = "ATLAS_MAIN";
    // Covers x 2 to 5 and y 4 to 5 of the 8 x 8 atlas, split by two columns into 2 x 2 cells.
    // ENTRY_B stays at 0, 0 and takes rows 0 to 3, so the two do not overlap.
    a.x = 2;
    a.y = 4;
    a.width = 4;
    a.height = 2;
    a.cols = 2;
    a.animType = 3;
    a.frameDelay = 3;
    EntryDesc b;
    b.id = "ENTRY_B";
    b.group = "Common";
    b.parent = "ATLAS_MAIN";
    b.width = 8;
    b.height = 4;
    WriteFile(bundle.mapDir + "atlasImageMap.dat", MapFile({EntryRecord(a), EntryRecord(b)}));
    return bundle;
}

Tando::DDImage* ResourceApp::GetImage(const std::string& name, PixelFormat format, bool unused)
{
    // Counted before the load is tried, so failed loads count as well.
    ++mImageLoads;
    if (!mWithoutTextures)
        return TestApplication::GetImage(name, format, unused);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(name, true));
    if (!picture)
        return nullptr;
    // Only the size is carried over; the decoded picture is freed on return. The format plays no
    // part on this path.
    Tando::DDImage* image = new Tando::DDImage();
    image->mWidth = picture->mWidth;
    image->mHeight = picture->mHeight;
    return image;
}

TandoTest::GLTestContext* ResourceTest::sGL = nullptr;

void ResourceTest::SetUpTestSuite()
{
    if (sGL == nullptr)
        sGL = new TandoTest::GLTestContext();
}

void ResourceTest::TearDownTestSuite()
{
    // Cleared after the delete so that a later suite's set-up makes a new context instead of using
    // a dead pointer.
    delete sGL;
    sGL = nullptr;
}

void ResourceTest::SetUp()
{
    // A failure here leaves SetUp at once with the application and manager still null; TearDown
    // runs all the same, and its resets accept that.
    ASSERT_TRUE(sGL->IsReady()) << sGL->Failure();
    sGL->MakeMainFrameBufferCurrent();
    mResourceDir = FontFixtures::UseFreshResourceDir();
    mApp = std::make_unique<ResourceApp>();
    // The same display class folder that WriteBundle puts its maps in.
    mApp->mResPathPrefix = "1024x768/";
    if (mApp->mSoundManager == nullptr)
        mApp->mSoundManager = new Tando::CoreAudioSoundManager();
    mManager = std::make_unique<Tando::ResourceManager>(mApp.get());
}

void ResourceTest::TearDown()
{
    // The manager was built on a raw pointer to the application, so it must be destroyed while the
    // application still exists.
    mManager.reset();
    mApp.reset();
    Tando::SetResourceDirOption(std::string());
}

// The cast is unchecked: it relies on the application's sound manager being of this type, as the
// one SetUp makes when there is none.
Tando::CoreAudioSoundManager* ResourceTest::Sounds()
{
    return static_cast<Tando::CoreAudioSoundManager*>(mApp->mSoundManager);
}

} // namespace ResourceFixtures
