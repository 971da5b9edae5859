#pragma once

// The application's catalogue of images, sounds, fonts, texture atlases and
// atlas entries: one record per resource, filled at start-up from the binary
// resource maps (or from an XML manifest), grouped by resource group. Groups
// load whole (LoadResources) or one resource per call (StartLoadResources and
// LoadNextResource, for the loading thread's progress), and the loaded
// objects are handed out by id.
//
// Threads: the loading thread loads while the main thread loads, unloads and
// looks up. One lock guards the catalogues, group lists, walk, loaded-group
// set and error state. It is never held while a file loads or a loaded object
// is destroyed: both take the graphics lock (and font loading the font lock),
// and the frame, which holds those, may look resources up.

#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Graphics/SharedImageRef.h"
#include "TandoAppFramework/Resources/ResourceManagerException.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tando {

class DataReader;
class Font;
class Image;
class MemoryImage;
class TandoAppBase;
class XMLElement;
class XMLParser;

// The comma-separated integers of a manifest attribute: one number read at
// the start and after every comma (text without digits reads 0).
void ReadIntVector(const std::wstring& text, std::vector<int>& list);

class ResourceManager {
public:
    // Kind numbers, as stored in the map files.
    enum {
        RESTYPE_IMAGE = 0,
        RESTYPE_SOUND = 1,
        RESTYPE_FONT = 2,
        RESTYPE_ATLAS = 3,
        RESTYPE_ATLAS_ENTRY = 4,
    };

    // Marker at the end of every map record.
    static constexpr uint32_t RECORD_END_MARKER = 0xFFAABBCC;

    class BaseRes {
    public:
        int32_t mType;
        std::string mId;    // key in its kind's catalogue; case counts
        std::string mGroup; // resource group
        // Relative to the resource folder; a font may hold "!ref:" + another font's id.
        std::string mPath;
        std::map<std::wstring, std::wstring> mXMLAttributes; // manifest only
        bool mFromProgram;                                   // the program supplies the object; group loads skip it

        BaseRes();
        virtual ~BaseRes();
        BaseRes(const BaseRes&) = delete;
        BaseRes& operator=(const BaseRes&) = delete;
        // Releases the loaded object; the record stays, ready to load again.
        virtual void DeleteResource();
    };

    class ImageRes : public BaseRes {
    public:
        SharedImageRef mImage;       // the loaded image
        std::string mAlphaImage;     // carried only
        std::string mAlphaGridImage; // carried only
        std::string mVariant;        // shared-image cache variant
        bool mNoAlpha;               // carried only
        bool mNoPalette;             // carried only
        bool mA4R4G4B4;              // pixel format wishes, first set wins:
        bool mA8R8G8B8;              //   4444, then 565, then 8888, then 5551
        bool mR5G6B5;
        bool mA1R5G5B5;
        bool mDDSurface;      // carried only
        bool mNoBits;         // carried only
        bool mMinSubdivide;   // carried only
        int32_t mRows;        // cel rows
        int32_t mCols;        // cel columns
        uint32_t mAlphaColor; // compose colour of an alpha-only picture; 0x00FFFFFF white
        AnimInfo mAnimInfo;

        ImageRes();
        void DeleteResource() override;
    };

    class AtlasImageRes;

    class AtlasRes : public ImageRes {
    public:
        std::list<AtlasImageRes*> mEntries; // not owned; in reading order

        AtlasRes();
    };

    class SoundRes : public BaseRes {
    public:
        int32_t mSoundId; // in the application's sound manager; -1 = not loaded
        double mVolume;   // applied when 0 or more
        int32_t mPanning; // applied when not 0

        SoundRes();
        void DeleteResource() override;
    };

    class FontRes : public BaseRes {
    public:
        Font* mFont; // owned
        // The picture a font made from mImagePath was built from. The font
        // took it over, so the record keeps it without owning it.
        Image* mImage;
        std::string mImagePath;
        std::string mTags; // separated by commas, blanks, CR, LF or tabs
        bool mSysFont;     // loading one fails
        bool mBold;        // carried only
        bool mItalic;      // carried only
        bool mUnderline;   // carried only
        bool mShadow;      // carried only
        int32_t mSize;     // carried only

        FontRes();
        void DeleteResource() override;
    };

    class AtlasImageRes : public BaseRes {
    public:
        int32_t mX; // rectangle in the atlas picture, pixels
        int32_t mY;
        int32_t mWidth;
        int32_t mHeight;
        int32_t mRows;
        int32_t mCols;
        int32_t mAnimType;   // 0 none, 1 once, 2 ping-pong, 3 loop
        int32_t mFrameDelay; // update ticks
        int32_t mBeginDelay;
        int32_t mEndDelay;
        std::vector<int> mPerFrameDelay;
        std::vector<int> mFrameMap;
        AtlasRes* mAtlas; // not owned; null when the atlas was not found

        AtlasImageRes();
    };

    typedef std::map<std::string, BaseRes*> ResMap; // owns its records
    typedef std::list<BaseRes*> ResList;            // owns nothing

    // Group names match whatever their letter case.
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    typedef std::map<std::string, ResList, NoCaseLess> ResListMap;

    // The application is not owned; it owns the manager.
    explicit ResourceManager(TandoAppBase* app);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Manifest reading (ResourceManagerXML.cpp).
    virtual bool ParseCommonResource(XMLElement* element, BaseRes* res, ResMap& map, bool readPath);
    virtual bool ParseSoundResource(XMLElement* element);
    virtual bool ParseImageResource(XMLElement* element);
    virtual bool ParseImageResourceAttribs(XMLElement* element, ImageRes* res);
    virtual bool ParseFontResource(XMLElement* element);
    virtual bool ParseSetDefaults(XMLElement* element, bool readPath);
    virtual bool ParseAtlasResource(XMLElement* element);
    virtual bool ParseAtlasImageResource(XMLElement* element);
    // Reads one group's content from mXMLParser up to the group's end tag.
    virtual bool ParseResources();

    // Releases the loaded objects of the catalogue's records of the group
    // (exact case), or of all of them for an empty group.
    virtual void DeleteResources(ResMap& map, const std::string& group);

    // Load one record; false after recording the failure. Called without the
    // manager's lock.
    virtual bool DoLoadImage(ImageRes* res);
    virtual bool DoLoadFont(FontRes* res);
    virtual bool DoLoadSound(SoundRes* res);

    virtual ~ResourceManager();

    // Loads the next record of the started group that is not loaded; false at
    // the end, on a failure, or when a failure is already recorded.
    virtual bool LoadNextResource();
    // Called after every successful load; does nothing here.
    virtual void ResourceLoadedHook(BaseRes* res);
    virtual void StartLoadResources(const std::string& group);
    // Loads the whole group and marks it loaded on success. The group becomes
    // the started one, as with StartLoadResources, so a later LoadNextResource
    // walks it. Raises the application's allow-input refresh flag.
    [[nodiscard]] virtual bool LoadResources(const std::string& group);
    // Loads one image of the catalogue ahead of its group, which is neither
    // started nor marked: a later load of the group skips it. True when the
    // image is loaded (or the program supplies it); false after recording
    // the failure, an unknown id included.
    [[nodiscard]] bool LoadImageResource(const std::string& id);

    // Throwing lookups: a missing or unloaded resource records the failure
    // and throws ResourceManagerException.
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    // The manager keeps owning the font.
    virtual Font* GetFontThrow(const std::string& id);
    virtual SharedImageRef GetAtlasThrow(const std::string& id);
    // A new sub-image of the entry's atlas, owned by the caller. An entry
    // without a parent, or whose atlas is not loaded, counts as missing.
    virtual Image* GetAtlasImageThrow(const std::string& id);

    // Resolves a manifest record's path to a file of the resource folder and
    // leaves it relative to that folder; on failure the path is unchanged.
    virtual bool ResolveResPath(BaseRes* res);

    // Releases a loaded group's objects and unmarks it; raises the
    // application's allow-input refresh flag. Nothing for a group not loaded.
    // Calls mGroupDeletedHook first.
    virtual void DeleteResources(const std::string& group);

    // Told the name of a loaded group just before DeleteResources releases
    // its objects, so copies of them held outside the manager can be dropped.
    std::atomic<bool (*)(const char* group)> mGroupDeletedHook{nullptr};

    // The binary maps (ResourceManagerMaps.cpp).
    void ReadAllMaps();
    // Reads one map file at the full path into the catalogue. Records of a
    // kind other than the catalogue's are read past and dropped.
    void ReadRes(ResMap& map, const std::string& path);
    // These throw DataReaderException when the file ends early.
    std::string ReadStringRes(DataReader* file);
    void ReadVectorRes(DataReader* file, std::vector<int>& list);
    // Files the record under its id and appends it to its group; false (and
    // the record is the caller's to delete) when the id is taken.
    bool InsertToMap(ResMap& map, BaseRes* res);

    void SetGroupAsLoaded(const std::string& group);
    bool IsGroupLoaded(const std::string& group);
    void DeleteMap(ResMap& map);

    int GetNumResources(const std::string& group);
    // All records for an empty group, else those of the group (exact case)
    // that are not from the program.
    int GetNumResources(const std::string& group, ResMap& map);
    int GetNumImages(const std::string& group);
    int GetNumSounds(const std::string& group);
    int GetNumFonts(const std::string& group);
    int GetNumAtlas(const std::string& group);
    int GetNumAtlasEntry(const std::string& group);

    // Null when unknown or not loaded; records nothing.
    Font* GetFont(const std::string& id);
    // Puts the image (taken over; may be null) in place of an image
    // resource's image; false when the id is not an image.
    bool ReplaceImage(const std::string& id, MemoryImage* image);
    void DeleteImage(const std::string& id);

    // Records the first failure since the last reset; always false.
    bool Fail(const std::string& text);
    bool HadError();
    // The text of the first failure; empty when there was none.
    std::string GetErrorText();

    // Guards everything below; recursive so Fail works inside locked steps.
    std::recursive_mutex mLock;

    std::set<std::string, NoCaseLess> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    ResMap mAtlasMap;
    ResMap mAtlasImageMap;
    AtlasRes* mCurrentAtlas; // manifest: the atlas whose entries are read
    XMLParser* mXMLParser;   // not owned; set while a manifest is read
    std::string mErrorText;
    bool mHadError;
    TandoAppBase* mApp;
    std::string mCurGroup;
    std::string mDefaultPath;     // manifest; ends with '/' when not empty
    std::string mDefaultIdPrefix; // manifest
    std::string mSavedIdPrefix;   // manifest: the group-level prefix
    ResListMap mGroupLists;
    ResList* mCurGroupList; // null until the first StartLoadResources
    ResList::iterator mNextResource;

private:
    // Loaded objects taken out of records under the lock, to be destroyed
    // after it is let go.
    struct Released {
        std::vector<SharedImageRef*> mImages;
        std::vector<Font*> mFonts;
        std::vector<int> mSounds;
        ~Released();
    };
    void DetachLoaded(BaseRes* res, Released& out);
    bool IsLoaded(BaseRes* res);
    // The next record of the walk that needs a load, or null; under the lock.
    BaseRes* NextToLoad(ResList* list, ResList::iterator& next);
    bool LoadRecord(BaseRes* res);
    // Reads the kind part of a map record into res; an atlas entry's parent
    // id goes to parentId.
    void ReadKindPart(DataReader* file, BaseRes* res, std::string* parentId);
    [[noreturn]] void FailAndThrow(const std::string& text);
};

} // namespace Tando
