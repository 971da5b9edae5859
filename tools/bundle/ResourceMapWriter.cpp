/*
 * Turns the collected image, sound, font, atlas and atlas entry records into five binary map
 * files. Write first runs Check over the whole set and gives up on the first problem, so no file
 * is touched while a record is bad. After that WriteMap frames each file as a count, the records
 * and their end markers, while a small lambda per map sets the field order. The helpers above it
 * fix how a number, flag, string or double looks on disk. The order of the calls is the file
 * format: moving, adding or dropping one shifts what follows it for the reader.
 */
#include "tools/bundle/ResourceMapWriter.h"

#include "DataLib/DataWriter.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace ZindleBundle {

namespace {

// These numbers are stored as the first field of a record, so changing one changes the format.
enum Kind : int32_t { KIND_IMAGE = 0, KIND_SOUND = 1, KIND_FONT = 2, KIND_ATLAS = 3, KIND_ENTRY = 4 };

void Int(Tando::DataWriter& out, int32_t value)
{
    out.WriteLong(static_cast<uint32_t>(value));
}

void Flag(Tando::DataWriter& out, bool value)
{
    out.WriteByte(value ? 1 : 0);
}

// Strings are checked to fit before writing starts.
void Text(Tando::DataWriter& out, const std::string& text)
{
    // The length goes first as 16 bits and no terminator follows. An empty string is just the two
    // length bytes.
    out.WriteShort(static_cast<uint16_t>(text.size()));
    if (!text.empty())
        out.WriteBytes(text.data(), text.size());
}

// Splits the eight bytes of the double into two 32-bit halves, low half first. The default volume
// -1.0 has the bits 0xBFF0000000000000, so 0 is written and then 0xBFF00000. memcpy reads the bits
// without breaking the aliasing rules.
void Double(Tando::DataWriter& out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.WriteLong(static_cast<uint32_t>(bits));
    out.WriteLong(static_cast<uint32_t>(bits >> 32));
}

// The opening fields shared by the five kinds. Kinds without a path still pass an empty one, so
// that the fields behind it keep their places.
void Common(Tando::DataWriter& out, Kind kind, const std::string& id, const std::string& group, const std::string& path)
{
    Int(out, kind);
    Text(out, id);
    Text(out, group);
    Text(out, path);
    Flag(out, false); // never made by the program
}

// The kind part of both images and atlases. Fields the bundle doesn't use are written as empty or
// false rather than left out, because the layout has no field names to skip by.
void ImagePart(Tando::DataWriter& out, const MapImage& image)
{
    Text(out, "");    // alpha image
    Text(out, "");    // alpha grid image
    Text(out, "");    // variant
    Flag(out, false); // no alpha
    Flag(out, false); // no palette
    Flag(out, image.mA4R4G4B4);
    Flag(out, image.mA8R8G8B8);
    Flag(out, image.mR5G6B5);
    Flag(out, image.mA1R5G5B5);
    Flag(out, false); // DD surface
    Flag(out, false); // no bits
    Flag(out, false); // min subdivide
    Int(out, image.mRows);
    Int(out, image.mCols);
    out.WriteLong(image.mAlphaColor);
    // The animation block, worked out as the image's animation would.
    int cels = image.mAnimType == 0 ? 1 : std::max(1, image.mRows * image.mCols);
    // Ping-pong shows the inner cels twice, once each way, but the two end cels once: a 1 x 5
    // strip plays 2 * 5 - 2 = 8 cels. A single cel is excluded, as the formula would give it 0.
    if (image.mAnimType == 2 && cels > 1)
        cels = 2 * cels - 2;
    // A delay of zero or less counts as one tick, so the total length written last is never zero.
    // With delay 3 and the 8 cels above it is 24.
    int delay = std::max(1, image.mFrameDelay);
    Int(out, image.mAnimType);
    Int(out, delay);
    Int(out, cels);
    const unsigned char reserved[24] = {};
    out.WriteBytes(reserved, sizeof reserved);
    Int(out, delay * cels);
}

// Writes the number of values and then the values; an empty list is a lone zero.
void IntList(Tando::DataWriter& out, const std::vector<int>& values)
{
    out.WriteLong(static_cast<uint32_t>(values.size()));
    for (int value : values)
        Int(out, value);
}

// Writes one map file. The callback writes a record's fields only; the count in front and the
// marker behind each record are added here, so a callback must not write them itself. error must
// not be null, since a failure to open or close is reported through it.
template <typename Record, typename WriteRecord>
bool WriteMap(const std::string& path, const std::vector<Record>& records, WriteRecord writeRecord, std::string* error)
{
    Tando::DataWriter out;
    if (!out.OpenFile(path)) {
        *error = "cannot create " + path;
        return false;
    }
    Int(out, static_cast<int32_t>(records.size()));
    for (const Record& record : records) {
        writeRecord(out, record);
        out.WriteLong(ResourceMapWriter::RECORD_END_MARKER);
    }
    // Close is tested because its result is the only word on whether the writing worked; the
    // single writes above are not checked.
    if (!out.Close()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

void CheckString(const std::string& what, const std::string& text, std::vector<std::string>* problems)
{
    // The limit counts bytes, not characters, so UTF-8 text reaches it sooner. The message quotes
    // just the first 40 bytes.
    if (text.size() > ResourceMapWriter::MAX_STRING)
        problems->push_back(what + " longer than 255 bytes: " + text.substr(0, 40) + "...");
    if (text.find('\0') != std::string::npos)
        problems->push_back(what + " holds a zero byte");
}

// Adds to the problems instead of stopping, so one run can report several faults of a record. The
// caller passes a separate id set for each kind, which lets an image and a sound share an id but
// not two images.
void CheckCommon(const char* kind, const std::string& id, const std::string& group, const std::string& path,
                 bool needsPath, std::set<std::string>* ids, std::vector<std::string>* problems)
{
    std::string what = std::string(kind) + " " + id;
    if (id.empty())
        problems->push_back(std::string(kind) + " without an id");
    // insert reports false when the id is already in the set. The first holder of an id passes and
    // each later one is reported.
    if (!ids->insert(id).second)
        problems->push_back(what + ": id used twice");
    if (group.empty())
        problems->push_back(what + ": no group");
    CheckString(what + " id", id, problems);
    CheckString(what + " group", group, problems);
    CheckString(what + " path", path, problems);
    if (needsPath && !ResourceMapWriter::IsBundlePath(path))
        problems->push_back(what + ": path must be relative, inside the bundle, with an extension: " + path);
}

} // namespace

bool ResourceMapWriter::IsBundlePath(const std::string& path)
{
    // Backslashes are refused outright, so the split below needs to know only one separator.
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part comes from a doubled or trailing slash. Refusing ".." in any position
        // keeps the path from climbing out of the bundle.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos) {
            size_t dot = part.rfind('.');
            // The dot needs text on both sides: "images/a.png" passes, while ".png" and "a." fail.
            return dot != std::string::npos && dot > 0 && dot + 1 < part.size();
        }
        start = end + 1;
    }
    return false;
}

std::vector<std::string> ResourceMapWriter::Check() const
{
    std::vector<std::string> problems;
    std::set<std::string> imageIds, soundIds, fontIds, atlasIds, entryIds;
    for (const MapImage& image : mImages)
        CheckCommon("image", image.mId, image.mGroup, image.mPath, true, &imageIds, &problems);
    for (const MapSound& sound : mSounds)
        CheckCommon("sound", sound.mId, sound.mGroup, sound.mPath, true, &soundIds, &problems);
    for (const MapFont& font : mFonts) {
        CheckCommon("font", font.mId, font.mGroup, font.mPath, true, &fontIds, &problems);
        CheckString("font " + font.mId + " tags", font.mTags, &problems);
    }
    // Holds pointers into mAtlases, which stay valid because this const method doesn't change the
    // vector. If two atlases share an id, the later one is used for the rectangle checks.
    std::map<std::string, const MapImage*> atlases;
    for (const MapImage& atlas : mAtlases) {
        CheckCommon("atlas", atlas.mId, atlas.mGroup, atlas.mPath, true, &atlasIds, &problems);
        atlases[atlas.mId] = &atlas;
    }
    for (const MapAtlasEntry& entry : mEntries) {
        CheckCommon("atlas entry", entry.mId, entry.mGroup, "", false, &entryIds, &problems);
        CheckString("atlas entry " + entry.mId + " atlas", entry.mAtlasId, &problems);
        auto found = atlases.find(entry.mAtlasId);
        if (found == atlases.end()) {
            problems.push_back("atlas entry " + entry.mId + ": no atlas " + entry.mAtlasId);
            // Without an atlas there is no size to compare with, so the remaining checks of this
            // entry are skipped.
            continue;
        }
        const MapImage& atlas = *found->second;
        // The far edges may touch the atlas border: in a 1024 wide atlas, x 960 with width 64
        // passes and x 961 fails. An atlas left at its default size of 0 x 0 fails each of its
        // entries.
        if (entry.mWidth <= 0 || entry.mHeight <= 0 || entry.mX < 0 || entry.mY < 0 ||
            entry.mX + entry.mWidth > atlas.mWidth || entry.mY + entry.mHeight > atlas.mHeight)
            problems.push_back("atlas entry " + entry.mId + ": rectangle outside its atlas " + atlas.mId);
        if (entry.mRows < 1 || entry.mCols < 1)
            problems.push_back("atlas entry " + entry.mId + ": empty cel grid");
    }
    for (const MapImage& image : mImages)
        if (image.mRows < 1 || image.mCols < 1)
            problems.push_back("image " + image.mId + ": empty cel grid");
    return problems;
}

bool ResourceMapWriter::Write(const std::string& mapDir, std::string* error) const
{
    std::vector<std::string> problems = Check();
    if (!problems.empty()) {
        *error = problems.front();
        if (problems.size() > 1)
            *error += " (and " + std::to_string(problems.size() - 1) + " more)";
        return false;
    }
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing.
    std::filesystem::create_directories(mapDir, ec);
    std::string dir = mapDir;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';

    auto image = [](Tando::DataWriter& out, const MapImage& record) {
        Common(out, KIND_IMAGE, record.mId, record.mGroup, record.mPath);
        ImagePart(out, record);
    };
    auto atlas = [](Tando::DataWriter& out, const MapImage& record) {
        Common(out, KIND_ATLAS, record.mId, record.mGroup, record.mPath);
        ImagePart(out, record);
    };
    auto sound = [](Tando::DataWriter& out, const MapSound& record) {
        Common(out, KIND_SOUND, record.mId, record.mGroup, record.mPath);
        Int(out, -1); // not loaded yet
        Double(out, record.mVolume);
        Int(out, record.mPanning);
    };
    auto font = [](Tando::DataWriter& out, const MapFont& record) {
        Common(out, KIND_FONT, record.mId, record.mGroup, record.mPath);
        Text(out, ""); // no legacy glyph picture: the path is a ".dat" font
        Text(out, record.mTags);
        Flag(out, false); // not a system font
        Flag(out, record.mBold);
        Flag(out, false); // italic
        Flag(out, false); // underline
        Flag(out, false); // shadow
        Int(out, record.mSize);
    };
    auto entry = [](Tando::DataWriter& out, const MapAtlasEntry& record) {
        // An entry has no file of its own; its picture is found through the atlas id at the end of
        // the record.
        Common(out, KIND_ENTRY, record.mId, record.mGroup, "");
        Int(out, record.mX);
        Int(out, record.mY);
        Int(out, record.mWidth);
        Int(out, record.mHeight);
        Int(out, record.mRows);
        Int(out, record.mCols);
        Int(out, record.mAnimType);
        Int(out, record.mFrameDelay);
        Int(out, record.mBeginDelay);
        Int(out, record.mEndDelay);
        IntList(out, record.mPerFrameDelay);
        IntList(out, record.mFrameMap);
        Text(out, record.mAtlasId);
    };
    // The chain stops at the first map that fails, so error names that file and the later maps are
    // not attempted.
    return WriteMap(dir + "imageMap.dat", mImages, image, error) &&
           WriteMap(dir + "soundMap.dat", mSounds, sound, error) &&
           WriteMap(dir + "fontMap.dat", mFonts, font, error) &&
           WriteMap(dir + "atlasMap.dat", mAtlases, atlas, error) &&
           WriteMap(dir + "atlasImageMap.dat", mEntries, entry, error);
}

} // namespace ZindleBundle
