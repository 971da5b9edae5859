/*
 * Builds a bundle in a staging folder and moves it over the target only when the steps before the
 * move have succeeded. BuildBundle runs the steps in a chain that stops at the first failure,
 * while a second thread writes the music. Steps that make pictures, fonts and sounds write their
 * files and add matching records to the shared BuildResult; its maps are written once those
 * records are in. The marker file goes in last, because a later run needs it to accept the folder
 * as replaceable.
 */
#include "tools/bundle/BundleBuilder.h"

#include "tools/bundle/AtlasPacker.h"
#include "tools/bundle/AudioFileWriter.h"
#include "tools/bundle/CatalogueFiles.h"
#include "tools/bundle/CharacterArt.h"
#include "tools/bundle/ExtraContent.h"
#include "tools/bundle/GameContent.h"
#include "tools/bundle/ParallelWork.h"
#include "tools/bundle/PicturePainter.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace ZindleBundle {

// Commit looks for this name in an existing target, so changing it makes bundles already on disk
// count as foreign and be refused.
const char* const BUNDLE_MARKER = ".zindle-bundle";
const int EFFECT_SAMPLE_RATE = 22050;
const int MUSIC_SAMPLE_RATE = 22050;

namespace {

namespace fs = std::filesystem;

const int ATLAS_MAX_WIDTH = 1024;
const int ATLAS_GAP = 2;

// An absolute second part would replace dir altogether, so paths in the plan must be relative to
// stay inside the staging folder.
std::string Join(const std::string& dir, const std::string& relative)
{
    return (fs::path(dir) / relative).string();
}

// Paints and writes the pictures in parallel, then fills the result on the calling thread in plan
// order, so the order of records doesn't depend on which worker finishes first.
bool BuildImages(const BundlePlan& plan, const std::string& dir, BuildResult* result, std::string* error)
{
    // Sized before the work starts: each worker writes only its own slot i, so no lock is needed
    // and the vector never reallocates under them.
    std::vector<MapImage> records(plan.mImages.size());
    bool ok = ParallelFor(
        plan.mImages.size(),
        [&](size_t i, std::string* failure) {
            const PlannedImage& image = plan.mImages[i];
            Canvas canvas = PaintPicture(image.mPicture);
            records[i] = image.mRecord;
            // The recorded size is that of the painted canvas and replaces whatever size the
            // plan's record carried.
            records[i].mWidth = canvas.Width();
            records[i].mHeight = canvas.Height();
            return canvas.WritePng(Join(dir, image.mRecord.mPath), failure);
        },
        error);
    if (!ok)
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        result->mMaps.AddImage(records[i]);
        result->mPictures.push_back({records[i].mId, records[i].mPath});
        if (plan.mImages[i].mPicture.mStyle == PictureStyle::PANEL)
            result->mPlaceholders.push_back(records[i].mId);
    }
    return true;
}

// Packs, paints and writes each atlas as one parallel job. The slots are kept in packed because
// the entry records made afterwards need the same positions the painting used.
bool BuildAtlases(const BundlePlan& plan, const std::string& dir, BuildResult* result, std::string* error)
{
    struct Packed {
        std::vector<AtlasSlot> mSlots;
        int mWidth = 0, mHeight = 0;
    };
    std::vector<Packed> packed(plan.mAtlases.size());
    bool ok = ParallelFor(
        plan.mAtlases.size(),
        [&](size_t a, std::string* failure) {
            const PlannedAtlas& atlas = plan.mAtlases[a];
            std::vector<AtlasSlot> sizes;
            for (const PlannedAtlasEntry& entry : atlas.mEntries)
                sizes.push_back({0, 0, entry.mPicture.mWidth, entry.mPicture.mHeight});
            Packed& out = packed[a];
            // Slot i must belong to entry i: both the painting below and the records later pair
            // them by index. The call also sets the canvas size, so it has to come before the
            // canvas is made.
            out.mSlots = PackAtlas(sizes, ATLAS_MAX_WIDTH, ATLAS_GAP, &out.mWidth, &out.mHeight);
            Canvas canvas(out.mWidth, out.mHeight);
            for (size_t i = 0; i < atlas.mEntries.size(); ++i)
                PaintPictureAt(atlas.mEntries[i].mPicture, canvas, out.mSlots[i].mX, out.mSlots[i].mY);
            return canvas.WritePng(Join(dir, atlas.mRecord.mPath), failure);
        },
        error);
    if (!ok)
        return false;
    for (size_t a = 0; a < plan.mAtlases.size(); ++a) {
        const PlannedAtlas& atlas = plan.mAtlases[a];
        const std::vector<AtlasSlot>& slots = packed[a].mSlots;
        MapImage record = atlas.mRecord;
        record.mWidth = packed[a].mWidth;
        record.mHeight = packed[a].mHeight;
        result->mMaps.AddAtlas(record);
        result->mPictures.push_back({record.mId, record.mPath});
        for (size_t i = 0; i < atlas.mEntries.size(); ++i) {
            const PlannedAtlasEntry& planned = atlas.mEntries[i];
            MapAtlasEntry entry;
            entry.mId = planned.mId;
            entry.mGroup = record.mGroup;
            entry.mAtlasId = record.mId;
            entry.mX = slots[i].mX;
            entry.mY = slots[i].mY;
            entry.mWidth = slots[i].mWidth;
            entry.mHeight = slots[i].mHeight;
            // A plan that leaves rows or columns at 0 means a single one here: 0 by 4 is recorded
            // as 1 by 4.
            entry.mRows = std::max(1, planned.mPicture.mRows);
            entry.mCols = std::max(1, planned.mPicture.mCols);
            entry.mAnimType = planned.mAnimType;
            entry.mFrameDelay = planned.mFrameDelay;
            result->mMaps.AddAtlasEntry(entry);
            // The sheet item names the atlas file plus the entry's rectangle, as an entry has no
            // file of its own.
            result->mPictures.push_back({entry.mId, record.mPath, entry.mX, entry.mY, entry.mWidth, entry.mHeight});
            if (planned.mPicture.mStyle == PictureStyle::PANEL)
                result->mPlaceholders.push_back(entry.mId);
        }
    }
    return true;
}

bool BuildFonts(const BundlePlan& plan, const std::string& dir, BuildResult* result, std::string* error)
{
    WrittenLayerPictures layerPictures;
    for (const PlannedFont& font : plan.mFonts) {
        BakedFont baked;
        // One layerPictures object is handed to each call in turn, so baking fonts in parallel
        // would share it between threads.
        if (!BakeFont(font.mFont, dir, &baked, error, &layerPictures))
            return false;
        MapFont record;
        record.mId = font.mId;
        record.mGroup = font.mGroup;
        record.mPath = baked.mDatPath;
        record.mTags = font.mTags;
        record.mSize = font.mFont.mPixelSize;
        result->mMaps.AddFont(record);
        // Image path i is named after layer i, so the baked paths must follow the layer order and
        // not outnumber the layers. Font F with layers Main and Glow gives "F Main" and "F Glow".
        for (size_t i = 0; i < baked.mImagePaths.size(); ++i)
            result->mPictures.push_back({font.mId + " " + font.mFont.mLayers[i].mName, baked.mImagePaths[i]});
    }
    return true;
}

bool BuildSounds(const BundlePlan& plan, const std::string& dir, BuildResult* result, std::string* error)
{
    for (const PlannedSound& sound : plan.mSounds) {
        std::vector<float> samples = SynthesizeSound(sound.mSound, EFFECT_SAMPLE_RATE);
        Normalize(&samples, 0.9f);
        if (!WriteCaf(Join(dir, sound.mSound.mPath), samples, 1, EFFECT_SAMPLE_RATE, AudioEncoding::PCM16, error))
            return false;
        MapSound record;
        record.mId = sound.mId;
        record.mGroup = sound.mGroup;
        record.mPath = sound.mSound.mPath;
        record.mVolume = sound.mVolume;
        result->mMaps.AddSound(record);
    }
    return true;
}

// Takes no BuildResult and adds no map records, which lets it run beside the other steps without
// sharing that object.
bool BuildMusic(const std::vector<MusicSpec>& music, const std::string& dir, std::string* error)
{
    for (const MusicSpec& design : music) {
        std::vector<float> samples = ComposeMusic(design, MUSIC_SAMPLE_RATE);
        if (!WriteCaf(Join(dir, design.mPath), samples, 2, MUSIC_SAMPLE_RATE, AudioEncoding::ALAC16, error))
            return false;
    }
    return true;
}

bool WriteMarker(const std::string& dir, std::string* error)
{
    std::ofstream marker(Join(dir, BUNDLE_MARKER), std::ios::binary | std::ios::trunc);
    marker << "Made by zindle-bundle; the build replaces this folder.\n";
    // Closing flushes the buffered text, so a failed write shows in the stream state tested next.
    marker.close();
    if (!marker) {
        *error = "cannot write the bundle marker in " + dir;
        return false;
    }
    return true;
}

// Moves the staging folder over the target, which must be ours or absent.
bool Commit(const std::string& staging, const std::string& outDir, std::string* error)
{
    std::error_code ec;
    if (fs::exists(outDir, ec)) {
        // Even an empty folder is refused when it lacks the marker.
        if (!fs::exists(Join(outDir, BUNDLE_MARKER), ec)) {
            *error = outDir + " exists and was not made by this tool; not replacing it";
            return false;
        }
        fs::remove_all(outDir, ec);
        if (ec) {
            *error = "cannot remove the old bundle " + outDir + ": " + ec.message();
            return false;
        }
    }
    // Staging lies beside the target, so this is normally a move within one file system, with no
    // copying.
    fs::rename(staging, outDir, ec);
    if (ec) {
        *error = "cannot move the bundle into " + outDir + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

bool BuildBundle(const BundlePlan& plan, const std::string& outDir, BuildResult* result, std::string* error)
{
    *result = BuildResult();
    std::string target = fs::path(outDir).lexically_normal().string();
    // Without this, "out/" would give the staging path "out/.partial", inside the target;
    // stripped, it gives "out.partial". The size test keeps a bare "/" from becoming empty.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    std::string staging = target + ".partial";
    std::error_code ec;
    // Clears what an interrupted run may have left, so stale files don't get into the new bundle.
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) {
        *error = "cannot create " + staging + ": " + ec.message();
        return false;
    }

    // Music takes longest; it runs beside the rest on a second core.
    std::string musicError;
    bool musicOk = true;
    // The thread holds references to locals of this function, so nothing may return before the
    // join; failures are carried in ok until then.
    std::thread music([&] { musicOk = BuildMusic(plan.mMusic, staging, &musicError); });

    bool ok = BuildImages(plan, staging, result, error) && BuildAtlases(plan, staging, result, error) &&
              BuildFonts(plan, staging, result, error) && BuildSounds(plan, staging, result, error);
    ok = ok && BuildLevelContent(staging, result, error) &&
         WriteUtf16File(Join(staging, "levels/stages.cfg"), StagesConfig(), error) &&
         WriteUtf16File(Join(staging, "levels/trophy.cfg"), TrophyConfig(), error) &&
         BuildCharacterContent(staging, error) && BuildExtraContent(staging, error);
    // The maps come after the steps that add records to them; written earlier, they would lack
    // entries.
    ok = ok && WritePropertiesFile(Join(staging, "properties/default.xml"), plan.mProperties, error) &&
         result->mMaps.Write(Join(staging, std::string("data_res/") + DISPLAY_PREFIX), error);
    // musicOk and musicError may be read only after this. When both sides fail, the error from the
    // main chain is kept.
    music.join();
    if (ok && !musicOk) {
        ok = false;
        *error = musicError;
    }
    ok = ok && WriteMarker(staging, error) && Commit(staging, target, error);
    if (!ok) {
        // After a failure *result can still hold records of files deleted here, so callers should
        // use it only on success.
        fs::remove_all(staging, ec);
        return false;
    }
    return true;
}

} // namespace ZindleBundle
