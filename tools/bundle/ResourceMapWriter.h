#pragma once

// Writes the five binary resource maps of a display class ("imageMap.dat",
// "soundMap.dat", "fontMap.dat", "atlasMap.dat", "atlasImageMap.dat") with the
// project's own binary writer, in the layout the resource manager reads: a
// record count, then records of a common part, a kind part and the end marker.
//
// Records are checked before anything is written: every string fits the
// format's 255 bytes, ids are unique within their kind, paths are relative,
// stay inside the bundle and name their extension, and every atlas entry has
// its atlas and lies inside the atlas picture.

#include <cstdint>
#include <string>
#include <vector>

namespace ZindleBundle {

struct MapImage {
    std::string mId, mGroup, mPath;
    int mRows = 1, mCols = 1;
    uint32_t mAlphaColor = 0x00FFFFFF;
    bool mA4R4G4B4 = false, mA8R8G8B8 = false, mR5G6B5 = false, mA1R5G5B5 = false;
    int mAnimType = 0;   // 0 none, 1 once, 2 ping-pong, 3 loop
    int mFrameDelay = 1; // update ticks per cel
    // Atlases only: the picture's size, to check the entries against.
    int mWidth = 0, mHeight = 0;
};

struct MapSound {
    std::string mId, mGroup, mPath;
    double mVolume = -1.0; // negative keeps the sound manager's default
    int mPanning = 0;
};

struct MapFont {
    std::string mId, mGroup, mPath;
    std::string mTags;
    int mSize = 0;
    bool mBold = false;
};

struct MapAtlasEntry {
    std::string mId, mGroup, mAtlasId;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    int mRows = 1, mCols = 1;
    int mAnimType = 0, mFrameDelay = 1, mBeginDelay = 0, mEndDelay = 0;
    std::vector<int> mPerFrameDelay, mFrameMap;
};

class ResourceMapWriter {
public:
    static constexpr uint32_t RECORD_END_MARKER = 0xFFAABBCC;
    static constexpr size_t MAX_STRING = 255;

    void AddImage(const MapImage& image) { mImages.push_back(image); }
    void AddAtlas(const MapImage& atlas) { mAtlases.push_back(atlas); }
    void AddAtlasEntry(const MapAtlasEntry& entry) { mEntries.push_back(entry); }
    void AddFont(const MapFont& font) { mFonts.push_back(font); }
    void AddSound(const MapSound& sound) { mSounds.push_back(sound); }

    // Every problem found, one text each; empty when the maps may be written.
    std::vector<std::string> Check() const;
    // Checks, then writes the five files into the folder (created when
    // missing). False with *error set on a failed check or write; a failed
    // write leaves any earlier map file as it was.
    bool Write(const std::string& mapDir, std::string* error) const;

    const std::vector<MapImage>& Images() const { return mImages; }
    const std::vector<MapImage>& Atlases() const { return mAtlases; }
    const std::vector<MapAtlasEntry>& Entries() const { return mEntries; }
    const std::vector<MapFont>& Fonts() const { return mFonts; }
    const std::vector<MapSound>& Sounds() const { return mSounds; }

    // Whether a path is fit for a map: relative, inside the bundle, with an
    // extension on its last part.
    static bool IsBundlePath(const std::string& path);

private:
    std::vector<MapImage> mImages;
    std::vector<MapImage> mAtlases;
    std::vector<MapAtlasEntry> mEntries;
    std::vector<MapFont> mFonts;
    std::vector<MapSound> mSounds;
};

} // namespace ZindleBundle
