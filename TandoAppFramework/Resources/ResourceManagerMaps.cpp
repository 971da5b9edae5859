// The binary resource maps: one file per kind of resource and display class,
// a record count and then records, each ending in RECORD_END_MARKER.
//
// Maps come with the game's data, but a damaged or hand-made one must not
// bring the program down: every read is checked (the reader throws at the
// end of the file, and the record it was in is dropped), no count is trusted
// beyond the bytes there are, strings are read whole, and a record whose kind
// is not the map's is read past and dropped.

#include "TandoAppFramework/Resources/ResourceManager.h"

#include "DataLib/DataReader.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Tando {

namespace {

int32_t ReadInt(DataReader* file)
{
    return static_cast<int32_t>(file->ReadLong());
}

bool ReadFlag(DataReader* file)
{
    return file->ReadByte() != 0;
}

double ReadDouble(DataReader* file)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(file->ReadByte()) << (8 * i);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

std::string ResourceManager::ReadStringRes(DataReader* file)
{
    size_t count = file->ReadShort();
    std::string text(count, '\0');
    if (count > 0)
        file->ReadBytes(&text[0], count);
    // A zero byte ends the text; the bytes after it were read all the same.
    size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

void ResourceManager::ReadVectorRes(DataReader* file, std::vector<int>& list)
{
    list.clear();
    uint32_t count = file->ReadLong();
    // One by one: a count larger than the file runs into its end instead of
    // reserving memory for it.
    for (uint32_t i = 0; i < count; ++i)
        list.push_back(ReadInt(file));
}

void ResourceManager::ReadKindPart(DataReader* file, BaseRes* res, std::string* parentId)
{
    switch (res->mType) {
    case RESTYPE_IMAGE:
    case RESTYPE_ATLAS: {
        ImageRes* image = static_cast<ImageRes*>(res);
        image->mAlphaImage = ReadStringRes(file);
        image->mAlphaGridImage = ReadStringRes(file);
        image->mVariant = ReadStringRes(file);
        image->mNoAlpha = ReadFlag(file);
        image->mNoPalette = ReadFlag(file);
        image->mA4R4G4B4 = ReadFlag(file);
        image->mA8R8G8B8 = ReadFlag(file);
        image->mR5G6B5 = ReadFlag(file);
        image->mA1R5G5B5 = ReadFlag(file);
        image->mDDSurface = ReadFlag(file);
        image->mNoBits = ReadFlag(file);
        image->mMinSubdivide = ReadFlag(file);
        image->mRows = ReadInt(file);
        image->mCols = ReadInt(file);
        image->mAlphaColor = file->ReadLong();
        // The 40-byte animation block: type, delay, cels, 24 reserved bytes, total time.
        image->mAnimInfo.mType = ReadInt(file);
        image->mAnimInfo.mFrameDelay = ReadInt(file);
        image->mAnimInfo.mFrameCount = ReadInt(file);
        unsigned char reserved[24];
        file->ReadBytes(reserved, sizeof reserved);
        image->mAnimInfo.mTotalTime = ReadInt(file);
        break;
    }
    case RESTYPE_SOUND: {
        SoundRes* sound = static_cast<SoundRes*>(res);
        sound->mSoundId = ReadInt(file);
        sound->mVolume = ReadDouble(file);
        sound->mPanning = ReadInt(file);
        break;
    }
    case RESTYPE_FONT: {
        FontRes* font = static_cast<FontRes*>(res);
        font->mImagePath = ReadStringRes(file);
        font->mTags = ReadStringRes(file);
        font->mSysFont = ReadFlag(file);
        font->mBold = ReadFlag(file);
        font->mItalic = ReadFlag(file);
        font->mUnderline = ReadFlag(file);
        font->mShadow = ReadFlag(file);
        font->mSize = ReadInt(file);
        font->mFont = nullptr;
        font->mImage = nullptr;
        break;
    }
    case RESTYPE_ATLAS_ENTRY: {
        AtlasImageRes* entry = static_cast<AtlasImageRes*>(res);
        entry->mX = ReadInt(file);
        entry->mY = ReadInt(file);
        entry->mWidth = ReadInt(file);
        entry->mHeight = ReadInt(file);
        entry->mRows = ReadInt(file);
        entry->mCols = ReadInt(file);
        entry->mAnimType = ReadInt(file);
        entry->mFrameDelay = ReadInt(file);
        entry->mBeginDelay = ReadInt(file);
        entry->mEndDelay = ReadInt(file);
        ReadVectorRes(file, entry->mPerFrameDelay);
        ReadVectorRes(file, entry->mFrameMap);
        *parentId = ReadStringRes(file);
        break;
    }
    default: break;
    }
}

void ResourceManager::ReadRes(ResMap& map, const std::string& path)
{
    // Without an application the path is a plain file's (a check of the
    // catalogue before the game starts).
    if (path.empty() || (mApp != nullptr && !mApp->FileExists(path)))
        return;
    DataReader file;
    if (!file.OpenFile(path))
        return;

    int expectedKind = -1;
    if (&map == &mImageMap)
        expectedKind = RESTYPE_IMAGE;
    else if (&map == &mSoundMap)
        expectedKind = RESTYPE_SOUND;
    else if (&map == &mFontMap)
        expectedKind = RESTYPE_FONT;
    else if (&map == &mAtlasMap)
        expectedKind = RESTYPE_ATLAS;
    else if (&map == &mAtlasImageMap)
        expectedKind = RESTYPE_ATLAS_ENTRY;

    try {
        int32_t count = ReadInt(&file);
        for (int32_t i = 0; i < count; ++i) {
            int32_t kind = ReadInt(&file);
            std::string id = ReadStringRes(&file);
            std::string group = ReadStringRes(&file);
            std::string resPath = ReadStringRes(&file);
            bool fromProgram = ReadFlag(&file);

            std::unique_ptr<BaseRes> res;
            switch (kind) {
            case RESTYPE_IMAGE: res.reset(new ImageRes()); break;
            case RESTYPE_SOUND: res.reset(new SoundRes()); break;
            case RESTYPE_FONT: res.reset(new FontRes()); break;
            case RESTYPE_ATLAS: res.reset(new AtlasRes()); break;
            case RESTYPE_ATLAS_ENTRY: res.reset(new AtlasImageRes()); break;
            default:
                // No kind part and no end marker to read.
                continue;
            }
            res->mId = id;
            res->mGroup = group;
            res->mPath = resPath;
            res->mFromProgram = fromProgram;

            std::string parentId;
            ReadKindPart(&file, res.get(), &parentId);
            uint32_t marker = file.ReadLong();

            if (kind != expectedKind) {
                // Filed in this catalogue, it would be taken for the wrong class.
                Tando::Log(Tando::LogLevel::Error, "Resources",
                           "___________ERROR: wrong resource kind %d in map for res %s: ", static_cast<int>(kind),
                           res->mId.c_str());
                continue;
            }

            AtlasRes* parent = nullptr;
            if (kind == RESTYPE_ATLAS_ENTRY) {
                std::lock_guard<std::recursive_mutex> lock(mLock);
                auto found = mAtlasMap.find(parentId);
                if (found != mAtlasMap.end())
                    parent = static_cast<AtlasRes*>(found->second);
                else
                    Tando::Log(Tando::LogLevel::Error, "Resources",
                               "ERROR: no parent Atlas for res %s: ", res->mId.c_str());
            }
            if (marker != RECORD_END_MARKER)
                Tando::Log(Tando::LogLevel::Error, "Resources",
                           "___________ERROR: magic not read correctly %s: ", res->mId.c_str());

            BaseRes* record = res.get();
            if (!InsertToMap(map, record))
                continue; // the duplicate is deleted with res
            res.release();
            if (parent != nullptr) {
                std::lock_guard<std::recursive_mutex> lock(mLock);
                AtlasImageRes* entry = static_cast<AtlasImageRes*>(record);
                entry->mAtlas = parent;
                parent->mEntries.push_back(entry);
            }
        }
    } catch (const DataReaderException&) {
        // The file ended inside a record: the records before it stay.
    }
}

void ResourceManager::ReadAllMaps()
{
    // Atlases before their entries: entries look their atlas up while read.
    static const struct {
        const char* mName;
        ResMap ResourceManager::*mMap;
    } kMaps[] = {
        {"imageMap.dat", &ResourceManager::mImageMap},
        {"soundMap.dat", &ResourceManager::mSoundMap},
        {"fontMap.dat", &ResourceManager::mFontMap},
        {"atlasMap.dat", &ResourceManager::mAtlasMap},
        {"atlasImageMap.dat", &ResourceManager::mAtlasImageMap},
    };
    for (const auto& entry : kMaps)
        ReadRes(this->*entry.mMap, GetResourceDir("data_res/" + mApp->mResPathPrefix + entry.mName));
}

bool ResourceManager::InsertToMap(ResMap& map, BaseRes* res)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!map.emplace(res->mId, res).second) {
        Tando::Log(Tando::LogLevel::Error, "Resources",
                   "___________ERROR: resource already defined %s: ", res->mId.c_str());
        return false;
    }
    mGroupLists[res->mGroup].push_back(res);
    return true;
}

} // namespace Tando
