// The resource manager's records, groups, loading and lookups. The binary
// maps are read in ResourceManagerMaps.cpp, the XML manifest in
// ResourceManagerXML.cpp.

#include "TandoAppFramework/Resources/ResourceManager.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/XMLParser.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <cctype>
#include <climits>

namespace Tando {

namespace {

// Keeps images, sounds, fonts and atlas pieces as records, found by id in maps and by group in
// lists. A load picks its record under mLock, decodes with that lock let go, then takes it again
// to store the result; if another load filled the record meanwhile, the later copy is dropped.
// Releasing detaches contents under the lock and destroys them after it. The first failure is kept
// and stops group loads until a new one starts. The mutex is recursive because Fail and GetFont
// lock it again inside callers that already hold it.
typedef std::lock_guard<std::recursive_mutex> Guard;

// The image decoder's compose colour is one global; loads on two threads
// would otherwise see each other's colour.
std::mutex& AlphaComposeLock()
{
    // Being local to the function, the mutex is built on first use, and the language guarantees
    // that only one thread builds it.
    static std::mutex lock;
    return lock;
}

// Keeps a free sound id from being handed to two loads at once.
std::mutex& SoundIdLock()
{
    static std::mutex lock;
    return lock;
}

// A text shorter than the prefix gives false, not an error: compare takes what there is, so "!re"
// against "!ref:" is unequal.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Moves a handle's contents to a new handle without touching the counts.
SharedImageRef* TakeRef(SharedImageRef& from)
{
    // Each pointer is copied raw and then cleared in the source. One handle gives up its share and
    // the other gains it, so the later delete of the new handle is the single release.
    SharedImageRef* to = new SharedImageRef();
    to->mEntry = from.mEntry;
    to->mPlainImage = from.mPlainImage;
    to->mOwnsPlainImage = from.mOwnsPlainImage;
    from.mEntry = nullptr;
    from.mPlainImage = nullptr;
    from.mOwnsPlainImage = false;
    return to;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

ResourceManager::BaseRes::BaseRes()
    : mType(-1),
      mFromProgram(false)
{
}

ResourceManager::BaseRes::~BaseRes() = default;

// Record types that hold nothing loaded, such as atlas entries, can keep this empty version.
void ResourceManager::BaseRes::DeleteResource() {}

ResourceManager::ImageRes::ImageRes()
    : mNoAlpha(false),
      mNoPalette(false),
      mA4R4G4B4(false),
      mA8R8G8B8(false),
      mR5G6B5(false),
      mA1R5G5B5(false),
      mDDSurface(false),
      mNoBits(false),
      mMinSubdivide(false),
      mRows(1),
      mCols(1),
      mAlphaColor(0x00FFFFFF)
{
    mType = RESTYPE_IMAGE;
}

void ResourceManager::ImageRes::DeleteResource()
{
    mImage.Release();
}

ResourceManager::AtlasRes::AtlasRes()
{
    mType = RESTYPE_ATLAS;
}

ResourceManager::SoundRes::SoundRes()
    : mSoundId(-1),
      mVolume(-1.0),
      mPanning(0)
{
    mType = RESTYPE_SOUND;
}

void ResourceManager::SoundRes::DeleteResource()
{
    // The application or its sound manager may be gone when a record is released late, so both are
    // checked before the id is handed back.
    if (mSoundId >= 0 && gTandoAppBase != nullptr && gTandoAppBase->mSoundManager != nullptr)
        gTandoAppBase->mSoundManager->ReleaseSound(static_cast<unsigned int>(mSoundId));
    // The id -1 means not loaded. Resetting it keeps a second call from releasing an id that may
    // by then belong to another sound.
    mSoundId = -1;
}

ResourceManager::FontRes::FontRes()
    : mFont(nullptr),
      mImage(nullptr),
      mSysFont(false),
      mBold(false),
      mItalic(false),
      mUnderline(false),
      mShadow(false),
      mSize(0)
{
    mType = RESTYPE_FONT;
}

void ResourceManager::FontRes::DeleteResource()
{
    // The font owns the picture it was built from.
    delete mFont;
    mFont = nullptr;
    mImage = nullptr;
}

ResourceManager::AtlasImageRes::AtlasImageRes()
    : mX(0),
      mY(0),
      mWidth(0),
      mHeight(0),
      mRows(1),
      mCols(1),
      mAnimType(0),
      mFrameDelay(1),
      mBeginDelay(0),
      mEndDelay(0),
      mAtlas(nullptr)
{
    mType = RESTYPE_ATLAS_ENTRY;
}

// Orders ids without regard to case, so "Title" and "TITLE" are one key in a map. Where one id is
// the start of the other the shorter comes first: "abc" before "abcd".
bool ResourceManager::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast matters for bytes above 127: with a signed char they would be negative, which
        // tolower does not accept.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// Does the actual freeing of what DetachLoaded collected. Callers declare a Released before their
// Guard, and since locals are destroyed in reverse order the lock is let go before this runs.
ResourceManager::Released::~Released()
{
    for (SharedImageRef* image : mImages)
        delete image;
    for (Font* font : mFonts)
        delete font;
    // Without a sound manager there is nobody to return the ids to, so they are dropped.
    if (!mSounds.empty() && gTandoAppBase != nullptr && gTandoAppBase->mSoundManager != nullptr) {
        for (int id : mSounds)
            gTandoAppBase->mSoundManager->ReleaseSound(static_cast<unsigned int>(id));
    }
}

// ---------------------------------------------------------------------------
// Construction

ResourceManager::ResourceManager(TandoAppBase* app)
    : mCurrentAtlas(nullptr),
      mXMLParser(nullptr),
      mHadError(false),
      mApp(app),
      mCurGroupList(nullptr)
{
}

// Each map can be emptied in turn because DeleteMap cuts the links between atlases and their
// entries from both sides. Atlases go before their entries here, and the entries are left with a
// null parent rather than a dangling one.
ResourceManager::~ResourceManager()
{
    DeleteMap(mImageMap);
    DeleteMap(mSoundMap);
    DeleteMap(mFontMap);
    DeleteMap(mAtlasMap);
    DeleteMap(mAtlasImageMap);
}

// Moves whatever a record has loaded into out and leaves the record itself in place but unloaded,
// so it can be loaded again. The caller must hold mLock and let out be destroyed after releasing
// it.
void ResourceManager::DetachLoaded(BaseRes* res, Released& out)
{
    switch (res->mType) {
    case RESTYPE_IMAGE:
    case RESTYPE_ATLAS: {
        ImageRes* image = static_cast<ImageRes*>(res);
        // Both pointers are looked at, since a picture put in by ReplaceImage has no shared entry
        // but still has to be freed.
        if (image->mImage.mEntry != nullptr || image->mImage.mPlainImage != nullptr)
            out.mImages.push_back(TakeRef(image->mImage));
        break;
    }
    case RESTYPE_SOUND: {
        SoundRes* sound = static_cast<SoundRes*>(res);
        if (sound->mSoundId >= 0)
            out.mSounds.push_back(sound->mSoundId);
        // Without this reset the record would still count as loaded and keep handing out a
        // released id.
        sound->mSoundId = -1;
        break;
    }
    case RESTYPE_FONT: {
        FontRes* font = static_cast<FontRes*>(res);
        if (font->mFont != nullptr)
            out.mFonts.push_back(font->mFont);
        font->mFont = nullptr;
        font->mImage = nullptr;
        break;
    }
    default: break;
    }
}

// Removes the records themselves, unlike DeleteResources, which only unloads them. Every record in
// the map is unhooked from its group list and its atlas before it is deleted.
void ResourceManager::DeleteMap(ResMap& map)
{
    Released released;
    Guard lock(mLock);
    for (auto& entry : map) {
        BaseRes* res = entry.second;
        DetachLoaded(res, released);
        // Nothing may point at the record once it is gone.
        auto group = mGroupLists.find(res->mGroup);
        if (group != mGroupLists.end()) {
            ResList& list = group->second;
            // The loop goes through the whole list instead of stopping at the first match, so a
            // record listed twice leaves no stale pointer behind.
            for (auto it = list.begin(); it != list.end();) {
                if (*it != res) {
                    ++it;
                    continue;
                }
                // A started group walk may stand on the element about to be erased. Moving it on
                // first keeps mNextResource a valid iterator.
                if (&list == mCurGroupList && it == mNextResource)
                    ++mNextResource;
                it = list.erase(it);
            }
        }
        if (res->mType == RESTYPE_ATLAS) {
            // The children outlive their atlas until their own map is emptied. With a null parent
            // GetAtlasImageThrow treats them as not available.
            for (AtlasImageRes* child : static_cast<AtlasRes*>(res)->mEntries)
                child->mAtlas = nullptr;
            if (mCurrentAtlas == res)
                mCurrentAtlas = nullptr;
        } else if (res->mType == RESTYPE_ATLAS_ENTRY) {
            // The reverse case: the entry goes first and its atlas stays, so the atlas must forget
            // it.
            AtlasImageRes* child = static_cast<AtlasImageRes*>(res);
            if (child->mAtlas != nullptr)
                child->mAtlas->mEntries.remove(child);
        }
        delete res;
    }
    // The map still holds pointers to deleted records up to here. Nobody else sees them because
    // the lock is held for the whole loop.
    map.clear();
}

// ---------------------------------------------------------------------------
// Groups

bool ResourceManager::IsLoaded(BaseRes* res)
{
    switch (res->mType) {
    case RESTYPE_IMAGE:
    // The cast to DDImage picks out a shared image. A record filled by ReplaceImage therefore
    // still gets loaded with its group, and the loaded picture takes the place of the plain one.
    case RESTYPE_ATLAS:
        // A plain image put in by ReplaceImage does not count.
        return static_cast<DDImage*>(static_cast<ImageRes*>(res)->mImage) != nullptr;
    case RESTYPE_SOUND: return static_cast<SoundRes*>(res)->mSoundId != -1;
    case RESTYPE_FONT: return static_cast<FontRes*>(res)->mFont != nullptr;
    // Atlas entries load nothing of their own, so they count as loaded and group walks pass over
    // them.
    default: return true;
    }
}

// Advances next past the record it returns, so a repeated call goes on from there even if loading
// that record fails. Returns null at the end of the list. The caller holds mLock, as list and
// iterator are shared.
ResourceManager::BaseRes* ResourceManager::NextToLoad(ResList* list, ResList::iterator& next)
{
    while (next != list->end()) {
        BaseRes* res = *next;
        ++next;
        // Records marked as coming from the program are not loaded from files here.
        if (res->mFromProgram || IsLoaded(res))
            continue;
        if (res->mType == RESTYPE_IMAGE || res->mType == RESTYPE_ATLAS || res->mType == RESTYPE_SOUND ||
            res->mType == RESTYPE_FONT)
            return res;
    }
    return nullptr;
}

// Called without mLock, so decoding on one thread does not block lookups on another. The price is
// that two threads can load the same record, which each loader settles when it stores its result.
bool ResourceManager::LoadRecord(BaseRes* res)
{
    switch (res->mType) {
    case RESTYPE_IMAGE:
    case RESTYPE_ATLAS: return DoLoadImage(static_cast<ImageRes*>(res));
    case RESTYPE_SOUND: return DoLoadSound(static_cast<SoundRes*>(res));
    case RESTYPE_FONT: return DoLoadFont(static_cast<FontRes*>(res));
    default: return false;
    }
}

// Prepares a walk that LoadNextResource then takes one record at a time. Any failure recorded
// earlier is forgotten.
void ResourceManager::StartLoadResources(const std::string& group)
{
    Guard lock(mLock);
    mErrorText.clear();
    mHadError = false;
    mCurGroup = group;
    // The index operator creates an empty list for an unknown group, so the pointer is set in any
    // case and the walk simply ends at once.
    mCurGroupList = &mGroupLists[group];
    mNextResource = mCurGroupList->begin();
}

// Loads one record of the started group. False means either that nothing is left or that something
// failed; HadError tells the two apart. The group is not marked as loaded at the end, which is
// left to SetGroupAsLoaded.
bool ResourceManager::LoadNextResource()
{
    BaseRes* res = nullptr;
    {
        Guard lock(mLock);
        if (mHadError || mCurGroupList == nullptr)
            return false;
        res = NextToLoad(mCurGroupList, mNextResource);
    }
    if (res == nullptr)
        return false;
    return LoadRecord(res);
}

bool ResourceManager::LoadImageResource(const std::string& id)
{
    ImageRes* res = nullptr;
    {
        Guard lock(mLock);
        auto found = mImageMap.find(id);
        if (found == mImageMap.end())
            return Fail("Image resource not found: " + id);
        res = static_cast<ImageRes*>(found->second);
        // Nothing to do counts as success, so asking again for a loaded image is cheap.
        if (res->mFromProgram || IsLoaded(res))
            return true;
    }
    return LoadRecord(res);
}

bool ResourceManager::LoadResources(const std::string& group)
{
    // The group becomes the started one, so a one-at-a-time load after this
    // walks it rather than a group started earlier. The walk here is its own,
    // so whole-group loads on two threads never take each other's records.
    ResList* list = nullptr;
    // A local iterator, separate from mNextResource, marks this call's place in the list.
    ResList::iterator next;
    {
        Guard lock(mLock);
        mErrorText.clear();
        mHadError = false;
        mCurGroup = group;
        mCurGroupList = &mGroupLists[group];
        mNextResource = mCurGroupList->begin();
        list = mCurGroupList;
        next = list->begin();
    }
    for (;;) {
        BaseRes* res = nullptr;
        {
            Guard lock(mLock);
            // The error flag is shared, so a failure recorded by another thread also ends this
            // walk.
            if (mHadError)
                break;
            res = NextToLoad(list, next);
        }
        if (res == nullptr || !LoadRecord(res))
            break;
    }
    if (mApp)
        mApp->mUpdateAllowInputTimeStamp = true;
    Guard lock(mLock);
    // The flag is read again because the loop ends the same way for a finished list and for a
    // failed load. Only a group without failures is marked; what was loaded before a failure stays
    // in its records. An unknown group has nothing to fail and is marked too.
    if (mHadError)
        return false;
    mLoadedGroups.insert(group);
    return true;
}

void ResourceManager::ResourceLoadedHook(BaseRes*) {}

void ResourceManager::SetGroupAsLoaded(const std::string& group)
{
    Guard lock(mLock);
    mLoadedGroups.insert(group);
}

bool ResourceManager::IsGroupLoaded(const std::string& group)
{
    Guard lock(mLock);
    return mLoadedGroups.count(group) != 0;
}

// Unloads a group that is marked as loaded and does nothing for others, so contents loaded singly
// from an unmarked group stay. Records are kept and can be loaded again.
void ResourceManager::DeleteResources(const std::string& group)
{
    {
        Guard lock(mLock);
        if (mLoadedGroups.count(group) == 0)
            return;
    }
    // The hook runs before anything is unloaded and without the lock held, so it may take its time
    // or call back into the manager. The pointer is read once, so a change in between cannot turn
    // it null before the call.
    if (auto hook = mGroupDeletedHook.load())
        hook(group.c_str());
    DeleteResources(mImageMap, group);
    DeleteResources(mSoundMap, group);
    DeleteResources(mFontMap, group);
    DeleteResources(mAtlasMap, group);
    DeleteResources(mAtlasImageMap, group);
    {
        Guard lock(mLock);
        mLoadedGroups.erase(group);
    }
    if (mApp)
        mApp->mUpdateAllowInputTimeStamp = true;
}

void ResourceManager::DeleteResources(ResMap& map, const std::string& group)
{
    Released released; // destroyed after the lock is let go
    Guard lock(mLock);
    for (auto& entry : map) {
        // An empty group name matches every record in the map.
        if (group.empty() || entry.second->mGroup == group)
            DetachLoaded(entry.second, released);
    }
}

int ResourceManager::GetNumResources(const std::string& group)
{
    return GetNumImages(group) + GetNumSounds(group) + GetNumFonts(group) + GetNumAtlas(group) +
           GetNumAtlasEntry(group);
}

// The two ways of counting differ: with an empty name each record in the map counts, while for a
// named group the ones from the program are left out.
int ResourceManager::GetNumResources(const std::string& group, ResMap& map)
{
    Guard lock(mLock);
    if (group.empty())
        return static_cast<int>(map.size());
    int count = 0;
    for (auto& entry : map) {
        if (entry.second->mGroup == group && !entry.second->mFromProgram)
            ++count;
    }
    return count;
}

int ResourceManager::GetNumImages(const std::string& group)
{
    return GetNumResources(group, mImageMap);
}

int ResourceManager::GetNumSounds(const std::string& group)
{
    return GetNumResources(group, mSoundMap);
}

int ResourceManager::GetNumFonts(const std::string& group)
{
    return GetNumResources(group, mFontMap);
}

int ResourceManager::GetNumAtlas(const std::string& group)
{
    return GetNumResources(group, mAtlasMap);
}

int ResourceManager::GetNumAtlasEntry(const std::string& group)
{
    return GetNumResources(group, mAtlasImageMap);
}

// ---------------------------------------------------------------------------
// Loading one record

bool ResourceManager::DoLoadImage(ImageRes* res)
{
    if (res->mPath.empty())
        return Fail(StrFormat("Image has no path: %s", res->mId.c_str()));

    // Only one format can be passed on, so when several flags are set the first in this order
    // wins: with both mA4R4G4B4 and mA8R8G8B8 the result is 2. With no flag it stays 0.
    PixelFormat format = 0;
    if (res->mA4R4G4B4)
        format = 2;
    else if (res->mR5G6B5)
        format = 4;
    else if (res->mA8R8G8B8)
        format = 1;
    else if (res->mA1R5G5B5)
        format = 3;

    SharedImageRef ref;
    {
        // Held across the whole load, since the decoder reads the global colour while it works.
        std::lock_guard<std::mutex> compose(AlphaComposeLock());
        ImageLib::gAlphaComposeColor = res->mAlphaColor;
        bool created = false;
        ref = mApp->GetSharedImage(GetResourceDir() + res->mPath, format, res->mVariant, &created);
        // Back to white whether or not the load worked, so later loads do
        // not inherit this record's colour.
        ImageLib::gAlphaComposeColor = 0x00FFFFFF;
    }
    DDImage* image = ref;
    if (image == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mPath.c_str()));

    {
        // The image may already be on screen through another handle.
        AutoCrit graphicsLock(GraphicsCritSect);
        // The shared image may carry animation data from an earlier load, so that is deleted
        // before a fresh copy goes in. A record without animation leaves the existing data alone.
        if (res->mAnimInfo.mType != 0) {
            delete image->mAnimInfo;
            image->mAnimInfo = new AnimInfo(res->mAnimInfo);
        }
        image->mRows = res->mRows;
        image->mColumns = res->mCols;
    }

    // Declared outside the locked block so that a displaced plain image is destroyed after mLock
    // is released.
    Released released;
    {
        Guard lock(mLock);
        // If another thread stored its image first, that one stays and this handle is let go when
        // the function returns.
        if (!IsLoaded(res)) {
            DetachLoaded(res, released); // a plain image put in by ReplaceImage
            res->mImage = ref;
        }
    }
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res)
{
    SoundManager* sounds = mApp != nullptr ? mApp->mSoundManager : nullptr;
    int id = -1;
    // The failure is only noted here and reported after the block, so Fail takes mLock when the id
    // lock is already free.
    std::string failure;
    {
        std::lock_guard<std::mutex> idLock(SoundIdLock());
        FrameCosts::Scope cost(FrameCost::SOUND_DECODE);
        // A missing sound manager gives -1 as well, and so ends in the same error as having no
        // free id. Past the failure check, sounds is known not to be null.
        id = sounds != nullptr ? sounds->GetFreeSoundId() : -1;
        if (id < 0)
            failure = "Out of free sound ids";
        else if (!sounds->LoadSound(static_cast<unsigned int>(id), GetResourceDir() + res->mPath))
            failure = StrFormat("Failed to load sound: %s", res->mPath.c_str());
    }
    if (!failure.empty())
        return Fail(failure);

    // The default volume of -1.0 means none was given and leaves the sound manager's own setting.
    // A volume of 0.0 is a real value and is applied.
    if (res->mVolume >= 0.0)
        sounds->SetBaseVolume(static_cast<unsigned int>(id), res->mVolume);
    if (res->mPanning != 0)
        sounds->SetBasePan(static_cast<unsigned int>(id), res->mPanning);

    bool stored = false;
    {
        Guard lock(mLock);
        // Checked and set under one lock, so only one of two competing loads can store its id.
        if (res->mSoundId == -1) {
            res->mSoundId = id;
            stored = true;
        }
    }
    if (!stored)
        sounds->ReleaseSound(static_cast<unsigned int>(id)); // another load was first
    ResourceLoadedHook(res);
    return true;
}

// Gets the font in one of three ways: as a duplicate of another loaded font, from a font file
// alone, or from a font file plus a picture. A picture path takes precedence, so "!ref:" is only
// looked at when there is none.
bool ResourceManager::DoLoadFont(FontRes* res)
{
    if (res->mSysFont)
        return Fail("SysFont not supported");

    Font* font = nullptr;
    ImageFont* imageFont = nullptr;
    Image* image = nullptr;
    if (res->mImagePath.empty()) {
        if (StartsWith(res->mPath, "!ref:")) {
            // Skips the five characters of the prefix: "!ref:Title" refers to the font with id
            // "Title". That font must be loaded already, because nothing here loads it.
            std::string name = res->mPath.substr(5);
            {
                // Under the lock, so the font cannot be deleted meanwhile.
                Guard lock(mLock);
                Font* original = GetFont(name);
                if (original != nullptr)
                    font = original->Duplicate();
            }
            if (font == nullptr)
                return Fail("Ref font not found: " + name);
        } else {
            imageFont = new ImageFont(mApp, GetResourceDir() + res->mPath);
            font = imageFont;
        }
    } else {
        image = mApp->GetImage(res->mImagePath, true);
        if (image == nullptr)
            return Fail(StrFormat("Failed to load image: %s", res->mImagePath.c_str()));
        // The font takes the picture over.
        imageFont = new ImageFont(image, GetResourceDir() + res->mPath);
        font = imageFont;
    }

    if (imageFont != nullptr) {
        // The constructor cannot return a failure, so the font data is inspected afterwards.
        // Deleting the font also frees the picture it took over.
        if (imageFont->mFontData == nullptr || !imageFont->mFontData->mInitialized) {
            delete imageFont;
            return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));
        }
        if (!res->mTags.empty()) {
            const std::string& tags = res->mTags;
            size_t pos = 0;
            // Splits the tags at commas and white space. For "a, b" the first tag is "a"; the
            // space right after the comma gives an empty piece, which is skipped, and then "b"
            // follows.
            while (pos < tags.size()) {
                size_t end = tags.find_first_of(", \r\n\t", pos);
                if (end == std::string::npos)
                    end = tags.size();
                if (end > pos)
                    imageFont->AddTag(tags.substr(pos, end - pos));
                pos = end + 1;
            }
            // Runs once all tags are in. A font without tags, or one made by Duplicate, does not
            // come through here.
            imageFont->Prepare();
        }
    }

    Font* loser = nullptr;
    {
        Guard lock(mLock);
        if (res->mFont == nullptr) {
            res->mFont = font;
            res->mImage = image;
        } else {
            loser = font; // another load was first
        }
    }
    // Deleted outside the lock. For the load that stored its font this is null, and deleting null
    // does nothing.
    delete loser;
    ResourceLoadedHook(res);
    return true;
}

// ---------------------------------------------------------------------------
// Lookups

void ResourceManager::FailAndThrow(const std::string& text)
{
    // Fail keeps only the first failure, so the exception can carry the text of an earlier one
    // instead of this one.
    Fail(text);
    throw ResourceManagerException(GetErrorText());
}

// Lookups do not load: a record that exists but is empty throws just like an unknown id. The
// handle is returned by value, made while the lock is held.
SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    {
        Guard lock(mLock);
        auto found = mImageMap.find(id);
        if (found != mImageMap.end()) {
            ImageRes* res = static_cast<ImageRes*>(found->second);
            // The cast to Image accepts plain pictures too, so one put in by ReplaceImage is found
            // here although IsLoaded does not count it.
            if (static_cast<Image*>(res->mImage) != nullptr)
                return res->mImage;
        }
    }
    FailAndThrow("Image resource not found: " + id);
}

SharedImageRef ResourceManager::GetAtlasThrow(const std::string& id)
{
    {
        Guard lock(mLock);
        auto found = mAtlasMap.find(id);
        if (found != mAtlasMap.end()) {
            AtlasRes* res = static_cast<AtlasRes*>(found->second);
            if (static_cast<Image*>(res->mImage) != nullptr)
                return res->mImage;
        }
    }
    FailAndThrow("Atlas resource not found: " + id);
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    {
        Guard lock(mLock);
        auto found = mSoundMap.find(id);
        if (found != mSoundMap.end()) {
            SoundRes* res = static_cast<SoundRes*>(found->second);
            if (res->mSoundId != -1)
                return res->mSoundId;
        }
    }
    FailAndThrow("Sound resource not found: " + id);
}

// The font stays owned by its record, so the pointer is good only until that record is unloaded or
// deleted.
Font* ResourceManager::GetFontThrow(const std::string& id)
{
    Font* font = GetFont(id);
    if (font == nullptr)
        FailAndThrow("Font resource not found: " + id);
    return font;
}

// Cuts a new image out of the atlas picture on every call. The manager keeps no pointer to it, so
// it belongs to the caller.
Image* ResourceManager::GetAtlasImageThrow(const std::string& id)
{
    SharedImageRef atlasImage; // keeps the atlas picture alive while cutting
    // A local copy of the fields, so the cutting below can run without the lock while the record
    // itself may change.
    AtlasImageRes entry;
    {
        Guard lock(mLock);
        auto found = mAtlasImageMap.find(id);
        AtlasImageRes* res = found != mAtlasImageMap.end() ? static_cast<AtlasImageRes*>(found->second) : nullptr;
        if (res != nullptr && res->mAtlas != nullptr && static_cast<Image*>(res->mAtlas->mImage) != nullptr) {
            atlasImage = res->mAtlas->mImage;
            atlasImage.mPlainImage = res->mAtlas->mImage.mPlainImage; // not owned
            entry.mX = res->mX;
            entry.mY = res->mY;
            entry.mWidth = res->mWidth;
            entry.mHeight = res->mHeight;
            entry.mRows = res->mRows;
            entry.mCols = res->mCols;
            entry.mAnimType = res->mAnimType;
            entry.mFrameDelay = res->mFrameDelay;
            entry.mBeginDelay = res->mBeginDelay;
            entry.mEndDelay = res->mEndDelay;
            entry.mPerFrameDelay = res->mPerFrameDelay;
            entry.mFrameMap = res->mFrameMap;
        } else {
            // Missing, without a parent, or its atlas not loaded: the
            // sub-image needs the atlas picture.
            FailAndThrow("Image resource not found: " + id);
        }
    }
    Image* parent = atlasImage;
    Image* image = new Image(parent, entry.mX, entry.mY, entry.mWidth, entry.mHeight);
    image->mRows = entry.mRows;
    image->mColumns = entry.mCols;
    if (entry.mAnimType != 0) {
        AnimInfo* anim = new AnimInfo();
        anim->mType = entry.mAnimType;
        anim->mFrameDelay = entry.mFrameDelay;
        anim->mPerFrameDelays = entry.mPerFrameDelay;
        anim->mFrameMap = entry.mFrameMap;
        // The larger of rows and columns serves as the frame count: a strip of 1 row and 8 columns
        // has 8 frames.
        anim->Compute(entry.mRows > entry.mCols ? entry.mRows : entry.mCols, entry.mBeginDelay, entry.mEndDelay);
        image->mAnimInfo = anim;
    }
    return image;
}

// Returns null both for an unknown id and for a font that is not loaded yet. The lock covers only
// the lookup, so a caller that must keep the font alive holds mLock around the call, as DoLoadFont
// does.
Font* ResourceManager::GetFont(const std::string& id)
{
    Guard lock(mLock);
    auto found = mFontMap.find(id);
    if (found == mFontMap.end())
        return nullptr;
    return static_cast<FontRes*>(found->second)->mFont;
}

// On success the record owns the given image and frees it when it is unloaded. With an unknown id
// the result is false and the image stays with the caller.
bool ResourceManager::ReplaceImage(const std::string& id, MemoryImage* image)
{
    Released released;
    Guard lock(mLock);
    auto found = mImageMap.find(id);
    if (found == mImageMap.end())
        return false;
    ImageRes* res = static_cast<ImageRes*>(found->second);
    // The old contents must be moved out first; they are destroyed when released goes out of
    // scope, after the lock.
    DetachLoaded(res, released);
    res->mImage = image;
    res->mImage.mOwnsPlainImage = true;
    return true;
}

void ResourceManager::DeleteImage(const std::string& id)
{
    // Putting in null empties the record but keeps it, so a later load can fill it again.
    ReplaceImage(id, nullptr);
}

// ---------------------------------------------------------------------------
// Errors

bool ResourceManager::Fail(const std::string& text)
{
    Guard lock(mLock);
    // Later failures are often mere results of the first, so they do not overwrite it. The flag is
    // cleared when a group load starts.
    if (mHadError)
        return false;
    mHadError = true;
    mErrorText = text;
    if (mXMLParser != nullptr) {
        int line = mXMLParser->GetCurrentLineNum();
        if (line > 0)
            mErrorText += " on Line " + std::to_string(line);
        std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mErrorText += " in File '" + file + "'";
    }
    return false;
}

bool ResourceManager::HadError()
{
    Guard lock(mLock);
    return mHadError;
}

std::string ResourceManager::GetErrorText()
{
    Guard lock(mLock);
    return mErrorText;
}

// ---------------------------------------------------------------------------
// Paths

bool ResourceManager::ResolveResPath(BaseRes* res)
{
    // A copy, because mPath is overwritten below.
    const std::string path = res->mPath;
    if (path.empty())
        return false;
    // A reference names another font and not a file, so there is nothing to look up on disk.
    if (StartsWith(path, "!ref:"))
        return true;
    if (StartsWith(path, "!sys:"))
        return false;

    // A separator that does not occur becomes the largest value, so the minimum picks the one that
    // does. If neither occurs the result is -1.
    long long backslash = path.rfind('\\') == std::string::npos ? LLONG_MAX : static_cast<long long>(path.rfind('\\'));
    long long slash = path.rfind('/') == std::string::npos ? LLONG_MAX : static_cast<long long>(path.rfind('/'));
    long long separator = backslash < slash ? backslash : slash;
    if (separator == LLONG_MAX)
        separator = -1;
    long long dot = path.rfind('.') == std::string::npos ? -1 : static_cast<long long>(path.rfind('.'));

    std::string found;
    // Only a dot after the folder part is an extension. In "v1.2/title" the dot is at 2 and the
    // slash at 4, so extensions are tried; "title" has -1 for both and gets the same treatment.
    if (dot > separator) {
        found = GetResourceDir(path);
    } else {
        const std::string& base = path;
        static const char* const kSoundExtensions[] = {".caf", ".wav", ".ogg"};
        static const char* const kFontExtensions[] = {".dat", ".txt"};
        static const char* const kImageExtensions[] = {".tex", ".png", ".jpg", ".gif", ".tga", ".pnx"};
        switch (res->mType) {
        case RESTYPE_SOUND:
            // The order of the list is the order of preference: the first file that exists wins.
            for (const char* ext : kSoundExtensions) {
                found = GetResourceDir(base + ext);
                if (!found.empty())
                    break;
            }
            break;
        case RESTYPE_FONT:
            for (const char* ext : kFontExtensions) {
                found = GetResourceDir(base + ext);
                if (!found.empty())
                    break;
            }
            break;
        case RESTYPE_IMAGE:
        case RESTYPE_ATLAS:
            for (const char* ext : kImageExtensions) {
                // All three spellings are tried before the next extension. For "Title" that is
                // "Title.tex", "Title_.tex", "_Title.tex" and then "Title.png".
                const std::string names[] = {base + ext, base + "_" + ext, "_" + base + ext};
                for (const std::string& name : names) {
                    found = GetResourceDir(name);
                    if (!found.empty())
                        break;
                }
                if (!found.empty())
                    break;
            }
            break;
        default: break;
        }
    }

    // Only a file that was found counts; its path loses the resource folder.
    const std::string resourceDir = GetResourceDir();
    if (!found.empty() && !resourceDir.empty() && found.size() > resourceDir.size() &&
        found.compare(0, resourceDir.size(), resourceDir) == 0) {
        // The loaders put the folder in front again, so it must not stay in the path: with folder
        // "res/" a found "res/img/a.png" is stored as "img/a.png".
        res->mPath = found.substr(resourceDir.size());
        return true;
    }
    return Fail(StrFormat("File not found: %s", path.c_str()));
}

} // namespace Tando
