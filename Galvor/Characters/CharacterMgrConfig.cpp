// Reading "characters.cfg": the records, their figures cut from the picture
// strips and masks, and the look-ups on the records.

#include "Galvor/Characters/CharacterMgr.h"

#include <algorithm>
#include <cstring>

#include "DataLib/ConfigParser.h"
#include "DataLib/ParserException.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

namespace {

// Eye positions in the file are in the pictures' original scale.
constexpr double EYE_SCALE = 0.63;

std::wstring Wide(const std::string& s)
{
    return StringToWString(s);
}

} // namespace

// The stop flag is only passed through. Null is accepted and means the read runs to the end of the
// file.
void CharacterMgr::Load(const std::atomic<bool>* stop)
{
    ReadConfig(GetResourceDir() + "characters/" + ResPathPrefix() + "characters.cfg", stop);
}

// Replaces the whole character list from one file. Keys met outside a group collect in a shared
// base record, and each new group starts as a copy of that record, so defaults must stand before
// the groups that rely on them. A failed read ends with the single built-in character, while a
// stopped read returns at once with the list cleared and neither the clamp nor Resync done.
void CharacterMgr::ReadConfig(const std::string& path, const std::atomic<bool>* stop)
{
    Clear(true);
    ConfigParser parser(true);
    try {
        CharacterInfo base;
        if (!parser.Open(path, true))
            throw ParserException(parser.GetError());
        bool inCharacter = false;
        while (parser.ReadNext()) {
            // Each entry may load a picture: a quit waits for one at most.
            if (stop && stop->load()) {
                Clear(true);
                return;
            }
            switch (parser.GetType()) {
            case CONFIG_GROUP_START:
                if (!parser.GroupTypeIs(L"Character", 1)) {
                    parser.ErrorUnexpectedGroupType();
                    break;
                }
                // Forgets the frame position left by the previous character's strip. With -1, an
                // "eyes" or "charoff" key that comes before this group's own image falls on the
                // last frame inherited from the base record, if there is one.
                mReadFrameCursor = -1;
                inCharacter = true;
                if (parser.GetGroupName().empty())
                    parser.Error(L"Need name for character", true, true);
                mCharacters.push_back(base);
                mCharacters.back().mName = parser.GetGroupName();
                mCharacters.back().mCharPosX += static_cast<float>(mCharPosBaseX);
                mCharacters.back().mCharPosY += static_cast<float>(mCharPosBaseY);
                // Pupil pictures are the part of the base record that is not inherited: each
                // character has to name its own with "eyeimage".
                mCharacters.back().mEyeImage = nullptr;
                mCharacters.back().mEyeImage2 = nullptr;
                break;
            case CONFIG_KEY_VALUE: ReaderCharacterConfig(parser, inCharacter ? mCharacters.back() : base); break;
            // Whatever is neither a group start nor a key closes the current character, so keys
            // that follow go to the base record and affect only groups opened later.
            default: inCharacter = false; break;
            }
        }
        // A reader that stopped on an error it did not throw.
        if (!parser.GetError().empty())
            throw ParserException(parser.GetError());
        if (mCharacters.empty())
            throw ParserException(L"No characters in " + Wide(path));
    } catch (const ParserException& e) {
        // The parser's own text is preferred. The exception's message is used for failures the
        // parser did not record, such as a file without characters.
        std::wstring text = parser.GetError().empty() ? e.mMessage : parser.GetError();
        Log(LogLevel::Error, "Characters", "Character error: %s", WStringToString(text).c_str());
        InitDefault();
    }
    // The selection may come from an earlier, longer list. By this point there is at least one
    // record, so an old index of 7 with 3 records becomes 2, and a valid index is kept.
    if (mCurCharacter >= static_cast<int>(mCharacters.size()))
        mCurCharacter = static_cast<int>(mCharacters.size()) - 1;
    Resync();
}

CharacterInfo CharacterMgr::DefaultCharacter()
{
    CharacterInfo info;
    info.mCharPosX = 320.0f;
    info.mCharPosY = 40.0f;
    return info;
}

void CharacterMgr::InitDefault()
{
    Clear(true);
    mCharacters.push_back(DefaultCharacter());
}

// Applies one key to the record it is given, which may be a character or the shared base. Order
// matters for frame keys: "image" appends frames, "eyes" steps to the next one, and "charoff"
// changes the frame that the latest "eyes" selected. The trophy idle and tip keys add to lists
// when repeated, while the other text keys overwrite.
void CharacterMgr::ReaderCharacterConfig(ConfigParser& parser, CharacterInfo& info)
{
    StringParser& value = parser.GetValParser();
    if (parser.KeyIs(L"image")) {
        ReadImageKey(parser, info);
    } else if (parser.KeyIs(L"eyeimage")) {
        ReadEyeImageKey(parser, info);
    } else if (parser.KeyIs(L"eyes")) {
        int v[4];
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                value.EnsureNextChar(L',');
            v[i] = value.ReadInt();
        }
        // Steps to the next frame before using it. For a strip of 3 frames the cursor starts at 4,
        // so the first three "eyes" keys see 3, 2 and 1, which select frames 0, 1 and 2 of the
        // strip.
        if (mReadFrameCursor > 0)
            --mReadFrameCursor;
        CharacterImage* frame = GetCurCharFrame(info);
        if (!frame) {
            parser.Error(L"You need to specify an image first.", true, true);
            return;
        }
        frame->mEyeCentre = TandoVector2(static_cast<float>(v[0] * EYE_SCALE), static_cast<float>(v[1] * EYE_SCALE));
        frame->mEyeCentre2 = TandoVector2(static_cast<float>(v[2] * EYE_SCALE), static_cast<float>(v[3] * EYE_SCALE));
        if (mReadFrameCursor > 0) {
            // Given in the whole strip's coordinates: move to the frame's.
            float shift = static_cast<float>((mReadImageFrames - mReadFrameCursor) * frame->mFrameRect.mHeight);
            frame->mEyeCentre.y -= shift;
            frame->mEyeCentre2.y -= shift;
        }
    } else if (parser.KeyIs(L"pos")) {
        int x = value.ReadInt();
        value.EnsureNextChar(L',');
        int y = value.ReadInt();
        info.mCharPosX = static_cast<float>(mCharPosBaseX) + static_cast<float>(x);
        info.mCharPosY = static_cast<float>(mCharPosBaseY) + static_cast<float>(y);
    } else if (parser.KeyIs(L"charoff")) {
        int x = value.ReadInt();
        value.EnsureNextChar(L',');
        int y = value.ReadInt();
        CharacterImage* frame = GetCurCharFrame(info);
        if (!frame) {
            parser.Error(L"You need to specify an image first.", true, true);
            return;
        }
        frame->mCharOffX = x;
        frame->mCharOffY = y;
    } else if (parser.KeyIs(L"deleteframe")) {
        int index = value.ReadInt();
        // An index outside the list is ignored. The cursor counts from the end of the list, so
        // removing a frame before the selected one keeps the selection, while removing a later one
        // moves it.
        if (index >= 0 && index < static_cast<int>(info.mFrames.size()))
            info.mFrames.erase(info.mFrames.begin() + index);
    } else if (parser.KeyIs(L"Powerup")) {
        info.mPowerupType = ReadPowerupType(parser, value.ReadString(true, true));
    } else if (parser.KeyIs(L"tweenspeed")) {
        info.mTweenSpeed = value.ReadInt();
    } else if (parser.KeyIs(L"turnline")) {
        info.mTurnLine = value.ReadInt();
    } else if (parser.KeyIs(L"desc")) {
        info.mDesc = value.ReadString(false, true);
    } else if (parser.KeyIs(L"TrophyWin")) {
        info.mTrophyWin = value.ReadString(false, true);
    } else if (parser.KeyIs(L"TrophyIdle")) {
        info.mTrophyIdle.push_back(value.ReadString(false, true));
    } else if (parser.KeyIs(L"TrophyWinAdventure")) {
        info.mTrophyWinAdventure = value.ReadString(false, true);
    } else if (parser.KeyIs(L"TrophyWinAce")) {
        info.mTrophyWinAce = value.ReadString(false, true);
    } else if (parser.KeyIs(L"TrophyWinAllClear")) {
        info.mTrophyWinAllClear = value.ReadString(false, true);
    } else if (parser.KeyIs(L"TrophyWinChallenge")) {
        info.mTrophyWinChallenge = value.ReadString(false, true);
    } else if (parser.KeyIs(L"tip")) {
        info.mTips.push_back(value.ReadString(false, true));
    } else {
        parser.ErrorUnexpectedKey();
    }
}

// The position in powerup_names is the enum value, so the table and the enum must keep the same
// order. Case is ignored.
PowerupType CharacterMgr::ReadPowerupType(ConfigParser& parser, const std::wstring& name)
{
    for (int i = 0; i < NUM_POWERUPS; ++i) {
        if (wcsicmp(name.c_str(), powerup_names[i]) == 0)
            return static_cast<PowerupType>(i);
    }
    parser.Error(L"Unknown powerup type", true, true);
    return POWERUP_NONE;
}

// Single point where pixels become a texture, so an installed maker replaces both the eye atlas
// and the strip textures. The caller takes over the result: the atlas is handed to the image
// manager and a strip texture to its Strip record. Both callers pass pixels held by a local
// picture, so a maker must not count on that buffer staying around.
Image* CharacterMgr::MakeTexture(int width, int height, uint32_t* pixels)
{
    if (mTextureMaker)
        return mTextureMaker(width, height, pixels);
    return new Image(PIXEL_FORMAT_RGBA8888, width, height, pixels);
}

// Reads a name and an optional frame count, then appends one frame per slice of the strip. The
// checks on pictures and count come before any frame is added, and a bad mask slice takes back the
// frames added so far, so a failed key leaves the record's frame list as it was.
void CharacterMgr::ReadImageKey(ConfigParser& parser, CharacterInfo& info)
{
    StringParser& value = parser.GetValParser();
    const std::string name = WStringToString(value.ReadString(true, true));
    const std::string rel = "characters/" + ResPathPrefix() + name;
    const std::string folder = GetResourceDir();
    // Names come from a data file: nothing outside the resource folder.
    const bool safe = ImageMgr::IsAllowedPath(folder + rel);
    // The strip is decoded here for its size and its eye areas only; its
    // texture is made from the file again when a figure is drawn.
    std::unique_ptr<ImageLib::Image> strip(safe ? ImageLib::GetImage(folder + rel, true) : nullptr);
    if (!strip || strip->mWidth <= 0 || strip->mHeight <= 0) {
        parser.Error(L"Image not found: " + Wide(rel), true, true);
        return;
    }
    // Mask names are the strip's name with a suffix, so "hero" looks for "heromask" and
    // "heromask2". The first is required and the second is optional, but either must match the
    // strip's size because all three are read with the same coordinates.
    std::unique_ptr<ImageLib::Image> mask(safe ? ImageLib::GetImage(folder + rel + "mask", true) : nullptr);
    std::unique_ptr<ImageLib::Image> mask2(safe ? ImageLib::GetImage(folder + rel + "mask2", true) : nullptr);
    if (!mask) {
        parser.Error(L"Image not found: " + Wide(rel) + L"mask", true, true);
        return;
    }
    const int width = strip->mWidth;
    const int height = strip->mHeight;
    if (mask->mWidth != width || mask->mHeight != height) {
        parser.Error(L"Mask size must be the same as image size", true, true);
        return;
    }
    if (mask2 && (mask2->mWidth != width || mask2->mHeight != height)) {
        parser.Error(L"Mask2 size must be the same as image size", true, true);
        return;
    }
    int n = 1;
    if (value.CheckNextChar(L',')) {
        n = value.ReadInt();
        if (n <= 0) {
            parser.Error(L"Invalid number of frames", true, true);
            return;
        }
        if (height % n != 0) {
            parser.Error(L"Image height not divisble by number of frames", true, true);
            return;
        }
    }
    if (n >= 2) {
        // One more than the frame count, because each "eyes" key lowers the cursor before it uses
        // it. Until the first "eyes" key the cursor points before this strip's frames.
        mReadFrameCursor = n + 1;
        mReadImageFrames = n;
    } else {
        mReadFrameCursor = 0;
    }

    const int h = height / n;
    // The record may already hold frames from the base or from an earlier image key. The later
    // loops and the roll-back count from here so that those frames are left alone.
    const size_t first = info.mFrames.size();
    int maxW = 0;
    int maxH = 0;
    for (int i = 0; i < n; ++i) {
        info.mFrames.emplace_back();
        CharacterImage& frame = info.mFrames.back();
        frame.mFrameRect = TRect<int>(0, i * h, width, h);
        TRect<int> b = FindAlphaBorder(*mask, frame.mFrameRect);
        if (b.mWidth < 1 || b.mHeight < 1) {
            info.mFrames.resize(first);
            parser.Error(Wide(rel) + L"mask messed.", true, true);
            return;
        }
        frame.mMaskRect = b;
        const TRect<int>& f = frame.mFrameRect;
        // Grows the tight mask rectangle by one pixel on each side, but never past the frame's
        // edge into a neighbouring frame. For a frame at y 150 sized 100x150, a tight rectangle of
        // (20, 180, 30, 10) grows to (19, 179, 32, 12). The tight one stays in mMaskRect.
        if (b.mX > f.mX) {
            --b.mX;
            ++b.mWidth;
        }
        if (b.mX + b.mWidth < f.mX + f.mWidth)
            ++b.mWidth;
        if (b.mY > f.mY) {
            --b.mY;
            ++b.mHeight;
        }
        if (b.mY + b.mHeight < f.mY + f.mHeight)
            ++b.mHeight;
        if (mask2) {
            TRect<int> b2 = FindAlphaBorder(*mask2, frame.mFrameRect);
            if (b2.mWidth < 1 || b2.mHeight < 1) {
                info.mFrames.resize(first);
                parser.Error(Wide(rel) + L"mask2 messed.", true, true);
                return;
            }
            // The manager's list owns the cropped mask and the frame keeps only a plain pointer,
            // so the list must not be emptied while frames still refer to it.
            mDeleteItems.emplace_back(CopyImage(*mask2, b2));
            frame.mEyeMask = mDeleteItems.back().get();
            frame.mEyeMaskOffset = TPoint<int>(b2.mX, b2.mY - f.mY);
            frame.mEyeMaskRect = TRect<int>(0, 0, b2.mWidth, b2.mHeight);
        }
        maxW = std::max(maxW, b.mWidth);
        maxH = std::max(maxH, b.mHeight);
        frame.mCutRect = b;
        frame.mMaskOffset = TPoint<int>(frame.mMaskRect.mX, frame.mMaskRect.mY - f.mY);
    }

    // One atlas holds every frame's eye area, each premultiplied once; the
    // frames share its texture.
    ImageLib::Image atlas;
    atlas.mWidth = maxW;
    atlas.mHeight = maxH * n;
    // The trailing parentheses zero the buffer, and that is needed: the cut-out skips pixels whose
    // source is fully transparent, and frames smaller than the largest leave part of their cell
    // unwritten.
    atlas.mBits = new uint32_t[static_cast<size_t>(maxW) * static_cast<size_t>(maxH) * static_cast<size_t>(n)]();
    for (int i = 0; i < n; ++i) {
        CharacterImage& frame = info.mFrames[first + static_cast<size_t>(i)];
        // Taken as a copy because mCutRect is overwritten below. Until then it holds the grown
        // area in the strip; afterwards it holds the tight area in the atlas. With cells 12 high,
        // frame 1 with the tight rectangle (20, 180, 30, 10) grown to (19, 179) ends at (1, 13,
        // 30, 10).
        const TRect<int> grown = frame.mCutRect;
        CutoutImageRectFromAlpha(*strip, *mask, grown, atlas, grown.mX, grown.mY, 0, maxH * i);
        frame.mCutRect = TRect<int>(frame.mMaskRect.mX - grown.mX, maxH * i + frame.mMaskRect.mY - grown.mY,
                                    frame.mMaskRect.mWidth, frame.mMaskRect.mHeight);
    }
    Image* cut = MakeTexture(atlas.mWidth, atlas.mHeight, atlas.GetBits());
    // The cache deletes the textures with its other pictures.
    mImageMgr->AddDeleteImage(cut);
    // The strip's own texture waits for a screen that draws the figure.
    Strip record;
    record.mPath = folder + rel;
    record.mWidth = width;
    record.mHeight = height;
    mStrips.push_back(std::move(record));
    for (int i = 0; i < n; ++i) {
        info.mFrames[first + static_cast<size_t>(i)].mCutImage = cut;
        // Frames hold an index and not a pointer, since mStrips can move its elements in memory as
        // later image keys add to it.
        info.mFrames[first + static_cast<size_t>(i)].mStrip = static_cast<int>(mStrips.size()) - 1;
    }
}

// Makes the strip's texture on first use and returns the kept one afterwards. A failure is
// remembered too, so a bad file is read and logged once and not on every draw. Null means there is
// nothing to draw. The strip keeps ownership of the result.
Image* CharacterMgr::StripTexture(const CharacterImage& frame)
{
    if (frame.mStrip < 0 || frame.mStrip >= static_cast<int>(mStrips.size()))
        return nullptr;
    Strip& strip = mStrips[static_cast<size_t>(frame.mStrip)];
    if (strip.mTexture || strip.mFailed)
        return strip.mTexture.get();
    // The file was checked when the records were read; it may have changed
    // since, and the frames' rectangles hold only for the size read then.
    std::unique_ptr<ImageLib::Image> pixels(ImageLib::GetImage(strip.mPath, true));
    if (!pixels || pixels->mWidth != strip.mWidth || pixels->mHeight != strip.mHeight) {
        Log(LogLevel::Error, "Character", "Character strip %s no longer reads as %dx%d: the figure is not drawn",
            strip.mPath.c_str(), strip.mWidth, strip.mHeight);
        strip.mFailed = true;
        return nullptr;
    }
    // The eye pieces in the atlas are premultiplied as well, so the figure and the piece laid over
    // it blend in the same way.
    ImageLib::PremultiplyPixels(pixels->GetBits(),
                                static_cast<size_t>(strip.mWidth) * static_cast<size_t>(strip.mHeight));
    strip.mTexture.reset(MakeTexture(strip.mWidth, strip.mHeight, pixels->GetBits()));
    return strip.mTexture.get();
}

// Drops the textures but keeps path, size and failure mark, so the next draw loads a strip again
// unless it failed before. Pointers obtained earlier from StripTexture are invalid after this.
void CharacterMgr::ReleaseStripTextures()
{
    for (Strip& strip : mStrips)
        strip.mTexture.reset();
}

Image* CharacterMgr::LoadPupil(ConfigParser& parser, const std::string& name)
{
    const std::string path = GetResourceDir() + "characters/" + ResPathPrefix() + name;
    Image* image = mImageMgr->GetImage(path);
    if (!image)
        parser.Error(L"Image not found: " + Wide(path), true, true);
    return image;
}

// One name serves both eyes unless a second follows a comma. A pupil that cannot be loaded stays
// null, and Draw then leaves it out.
void CharacterMgr::ReadEyeImageKey(ConfigParser& parser, CharacterInfo& info)
{
    StringParser& value = parser.GetValParser();
    const std::string name = WStringToString(value.ReadString(true, true));
    std::string name2 = name;
    if (value.CheckNextChar(L','))
        name2 = WStringToString(value.ReadString(true, true));
    info.mEyeImage = LoadPupil(parser, name);
    info.mEyeImage2 = LoadPupil(parser, name2);
}

// A cursor below 1 means the newest frame, which covers single pictures. Otherwise the cursor
// counts back from the end: with 5 frames and cursor 3, the index is 2. A cursor larger than the
// list gives null, as happens for "charoff" right after a multi-frame image in an otherwise empty
// record.
CharacterImage* CharacterMgr::GetCurCharFrame(CharacterInfo& info)
{
    const int count = static_cast<int>(info.mFrames.size());
    if (count == 0)
        return nullptr;
    if (mReadFrameCursor < 1)
        return &info.mFrames.back();
    const int index = count - mReadFrameCursor;
    if (index < 0 || index >= count)
        return nullptr;
    return &info.mFrames[static_cast<size_t>(index)];
}

// The pointer leads into the character vector, so it must not be kept across a reload or anything
// else that changes the list.
CharacterInfo* CharacterMgr::GetCharacterInfo(int index)
{
    if (index < 0 || index >= static_cast<int>(mCharacters.size()))
        return nullptr;
    return &mCharacters[static_cast<size_t>(index)];
}

CharacterInfo& CharacterMgr::GetCharacterInfoSafe(int index)
{
    // A manager asked before any load gets the default record rather than
    // dividing by an empty list; nothing else of its state changes.
    if (mCharacters.empty())
        mCharacters.push_back(DefaultCharacter());
    const int n = static_cast<int>(mCharacters.size());
    // Wraps in both directions. The second addition handles negative remainders: with 5
    // characters, -1 becomes 4 and 7 becomes 2.
    return mCharacters[static_cast<size_t>(((index % n) + n) % n)];
}

const std::wstring& CharacterMgr::GetCharacterName(int index)
{
    // A static string lets the method return a reference that stays valid even for a bad index.
    static const std::wstring empty;
    CharacterInfo* info = GetCharacterInfo(index);
    return info ? info->mName : empty;
}

const std::wstring& CharacterMgr::GetCharacterDesc(int index)
{
    static const std::wstring empty;
    CharacterInfo* info = GetCharacterInfo(index);
    return info ? info->mDesc : empty;
}

const std::wstring& CharacterMgr::GetCharacterTip(int index, unsigned n)
{
    static const std::wstring empty;
    CharacterInfo* info = GetCharacterInfo(index);
    if (!info || info->mTips.empty())
        return empty;
    // The tip number wraps round, so a caller can simply keep counting up: with 3 tips, 7 gives
    // tip 1.
    return info->mTips[n % info->mTips.size()];
}

// Finds the box around pixels that are not fully opaque, in the picture's coordinates. The scan
// ends at the first blank row after a hit, so only the topmost unbroken band of rows counts. The
// rectangle must lie inside the picture, as nothing is checked here.
TRect<int> FindAlphaBorder(ImageLib::Image& picture, const TRect<int>& rect)
{
    int left = rect.mWidth;
    int right = 0;
    int top = rect.mHeight;
    int bottom = 0;
    bool found = false;
    for (int y = 0; y < rect.mHeight; ++y) {
        const uint32_t* row =
            picture.GetBits() + static_cast<size_t>(rect.mY + y) * static_cast<size_t>(picture.mWidth);
        bool hit = false;
        for (int x = 0; x < rect.mWidth; ++x) {
            if ((row[rect.mX + x] >> 24) != 255) {
                left = std::min(left, x);
                right = std::max(right, x);
                hit = true;
            }
        }
        if (hit) {
            if (!found)
                top = y;
            bottom = y;
            found = true;
        } else if (found) {
            break;
        }
    }
    // With no hit the starting values give a size below 1, for example 0 - 100 + 1 = -99 for a
    // width of 100. ReadImageKey relies on that to detect an empty mask.
    return TRect<int>(rect.mX + left, rect.mY + top, right - left + 1, bottom - top + 1);
}

// Copies a rectangle of the source with its alpha reduced by the mask, then premultiplies each
// finished row. Mask alpha 0 makes a hole through which the pupils show when the piece is drawn
// over them. All three areas must fit their pictures.
void CutoutImageRectFromAlpha(ImageLib::Image& source, ImageLib::Image& mask, const TRect<int>& rect,
                              ImageLib::Image& destination, int mx, int my, int dx, int dy)
{
    for (int y = 0; y < rect.mHeight; ++y) {
        const uint32_t* src =
            source.GetBits() + static_cast<size_t>(rect.mY + y) * static_cast<size_t>(source.mWidth) + rect.mX;
        const uint32_t* msk = mask.GetBits() + static_cast<size_t>(my + y) * static_cast<size_t>(mask.mWidth) + mx;
        uint32_t* dst =
            destination.GetBits() + static_cast<size_t>(dy + y) * static_cast<size_t>(destination.mWidth) + dx;
        for (int x = 0; x < rect.mWidth; ++x) {
            const uint32_t maskAlpha = msk[x] >> 24;
            const uint32_t alpha = src[x] >> 24;
            // Where the mask is not zero but the source is fully transparent, no branch writes, so
            // the destination must start cleared. Two partial alphas multiply: mask 128 and source
            // 200 give 128 * 200 / 256 = 100.
            if (maskAlpha == 0)
                dst[x] = 0;
            else if (alpha == 255)
                dst[x] = (src[x] & 0x00FFFFFFu) | (maskAlpha << 24);
            else if (alpha != 0)
                dst[x] = (src[x] & 0x00FFFFFFu) | (((maskAlpha * alpha) / 256) << 24);
        }
        ImageLib::PremultiplyPixels(dst, static_cast<size_t>(rect.mWidth));
    }
}

// Returns a new picture that the caller must delete. Rows are copied one at a time because the
// source rows are wider than the cut.
ImageLib::Image* CopyImage(ImageLib::Image& picture, const TRect<int>& rect)
{
    ImageLib::Image* copy = new ImageLib::Image();
    copy->mWidth = rect.mWidth;
    copy->mHeight = rect.mHeight;
    copy->mBits = new uint32_t[static_cast<size_t>(rect.mWidth) * static_cast<size_t>(rect.mHeight)];
    for (int y = 0; y < rect.mHeight; ++y) {
        const uint32_t* src =
            picture.GetBits() + static_cast<size_t>(rect.mY + y) * static_cast<size_t>(picture.mWidth) + rect.mX;
        std::memcpy(copy->mBits + static_cast<size_t>(y) * static_cast<size_t>(rect.mWidth), src,
                    static_cast<size_t>(rect.mWidth) * sizeof(uint32_t));
    }
    return copy;
}

} // namespace Tando
