#include "Galvor/App/AppEntry.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Galvor/App/AutoplayDriver.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayerFile.h"
#include "MacDynamicContentLib/ContentUpdateDriver.h"
#include "TandoAppFramework/App/ContentUpdater.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

namespace {

Tando::ContentUpdater* MakeContentUpdater()
{
    return new DynamicContent::ContentUpdateDriver();
}

uint32_t BigEndian32(const unsigned char* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// What is wrong with a PNG file: its signature, then chunks whose lengths
// run to the end chunk inside the file. Empty when sound.
std::string PngProblem(const std::vector<unsigned char>& bytes)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return "is not a PNG picture";
    size_t at = 8;
    bool header = false;
    for (;;) {
        if (bytes.size() - at < 12)
            return "is cut short";
        const uint32_t length = BigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12)
            return "is cut short";
        if (!header && std::memcmp(&bytes[at + 4], "IHDR", 4) != 0)
            return "is not a PNG picture";
        header = true;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            return std::string();
        at += 12 + length;
    }
}

// What is wrong with a CAF sound: its header, then chunks that run to the
// file's end (the last may leave its size open).
std::string CafProblem(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "caff", 4) != 0)
        return "is not a CAF sound";
    size_t at = 8;
    bool data = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12)
            return "is cut short";
        const uint64_t length = uint64_t(BigEndian32(&bytes[at + 4])) << 32 | BigEndian32(&bytes[at + 8]);
        const bool isData = std::memcmp(&bytes[at], "data", 4) == 0;
        data = data || isData;
        if (isData && length == ~uint64_t(0))
            return std::string();
        if (length > bytes.size() - at - 12)
            return "is cut short";
        at += 12 + static_cast<size_t>(length);
    }
    return data ? std::string() : "is cut short";
}

// Read whole in one go: walking a picture's many chunks with a seek each
// costs more than its bytes.
std::string FileProblem(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "cannot be read";
    std::vector<unsigned char> bytes;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    std::rewind(file);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (size < 0 || readError)
        return "cannot be read";
    const std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : std::string();
    if (bytes.empty())
        return "is empty";
    if (ext == ".png")
        return PngProblem(bytes);
    if (ext == ".caf")
        return CafProblem(bytes);
    return std::string();
}

} // namespace

void AppMain()
{
    AppMainWith(Tando::GameServices::FromEnvironment());
}

void AppMainAutoplay()
{
    Tando::GameServices services = Tando::GameServices::FromEnvironment();
    services.mDriver = std::make_shared<Tando::AutoplayDriver>();
    AppMainWith(services);
}

void AppMainWith(const Tando::GameServices& services)
{
    // The framework sits below the content library: it is handed the maker.
    Tando::ContentUpdater::SetMaker(&MakeContentUpdater);
    // AppExit finds it again as the framework's one application object,
    // which its constructor sets and its destructor clears.
    Tando::GalvorApp* app = new Tando::GalvorApp(services);
    app->Init();
    app->Start();
}

void AppExit()
{
    Tando::GalvorApp* app = Tando::GetGalvorApp();
    if (!app)
        return;
    app->Shutdown();
    delete app;
}

std::string AppMissingContent(const std::string& folder)
{
    // The resource maps of the display's class: without them no picture,
    // font or sound can be found and the window stays black.
    const std::string maps =
        "data_res/" + Tando::PATH_RESOLUTION_PREFIX[Tando::DisplayClassForLongSide(Tando::GetPhysicalDisplayHeight())];
    for (const char* map : {"imageMap.dat", "soundMap.dat", "fontMap.dat", "atlasMap.dat", "atlasImageMap.dat"}) {
        const std::string name = maps + map;
        struct stat info {};
        if (stat((folder + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return name;
    }
    return std::string();
}

std::string AppDamagedContent(const std::string& folder)
{
    const std::string maps =
        folder + "data_res/" +
        Tando::PATH_RESOLUTION_PREFIX[Tando::DisplayClassForLongSide(Tando::GetPhysicalDisplayHeight())];
    // The catalogue as the game reads it, without an application: only its
    // paths are wanted.
    Tando::ResourceManager catalogue(nullptr);
    catalogue.ReadRes(catalogue.mImageMap, maps + "imageMap.dat");
    catalogue.ReadRes(catalogue.mSoundMap, maps + "soundMap.dat");
    catalogue.ReadRes(catalogue.mFontMap, maps + "fontMap.dat");
    catalogue.ReadRes(catalogue.mAtlasMap, maps + "atlasMap.dat");
    for (auto* map : {&catalogue.mImageMap, &catalogue.mSoundMap, &catalogue.mFontMap, &catalogue.mAtlasMap}) {
        for (auto& entry : *map) {
            Tando::ResourceManager::BaseRes* res = entry.second;
            // The program draws its own; "!" paths name no file.
            if (res->mFromProgram || res->mPath.empty() || res->mPath[0] == '!')
                continue;
            const std::string named = res->mPath;
            if (!catalogue.ResolveResPath(res))
                return named + " is missing";
            const std::string problem = FileProblem(folder + res->mPath);
            if (!problem.empty())
                return res->mPath + " " + problem;
        }
    }
    return std::string();
}

std::string AppReplayProblem(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!Tando::PlayerFile::Read(path, bytes))
        return "it cannot be read";
    Tando::ReplayFile file;
    if (!file.Read(bytes.data(), bytes.size()) && file.mFault == Tando::ReplayFile::Fault::Newer) {
        // A replay carries no mark of its own: a leading word above the
        // known version is a newer replay only when the rest still reads as
        // one (a newer build may write more after its blocks), otherwise it
        // is any file's first bytes.
        std::vector<uint8_t> known = bytes;
        for (int i = 0; i < 4; ++i)
            known[i] = static_cast<uint8_t>(Tando::ReplayFile::VERSION >> (8 * i));
        Tando::ReplayFile layout;
        layout.Read(known.data(), known.size());
        if (layout.mBlocks.empty() || layout.mBlocks.size() != layout.mBlockCount)
            return "it is damaged";
        return Tando::ReplayFile::Reason(Tando::ReplayFile::Fault::Newer);
    }
    // As the replay browser judges it before it plays, sync points and all.
    const Tando::ReplayFile::Fault fault = Tando::Board::JudgeReplay(file);
    if (fault != Tando::ReplayFile::Fault::None)
        return Tando::ReplayFile::Reason(fault);
    return std::string();
}
