// The bitmap font's object side: loading constructors, copies, the choice of
// active layers and the font metrics they give, tags and the character map.

#include "TandoAppFramework/Text/ImageFont.h"

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Tando {

namespace {

// Rounds half away from zero with a small bias, as the metrics always have;
// values beyond the int range stop at its ends.
int RoundMetric(double value)
{
    // 2.5 becomes trunc(3.001) = 3, and -2.5 becomes -3. The extra 0.001 also lifts values just
    // under a half, so 2.4995 gives 3.
    double rounded = value >= 0.0 ? std::trunc(value + 0.501) : std::trunc(value - 0.501);
    // The negated test is also true for NaN, which therefore yields the lowest int instead of
    // reaching the cast, where its result would be undefined.
    if (!(rounded >= static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (rounded > static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The text from the last dot, upper-cased; empty without a dot.
std::string UpperExtension(const std::string& path)
{
    // Only the last dot counts, so "a.b.txt" gives ".TXT". A dot in a directory name gives text
    // such as ".X/NAME", which matches neither known extension.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return StringToUpper(path.substr(dot));
}

} // namespace

ImageFont::ImageFont(TandoAppBase* app, const std::string& path)
    : mFontData(new FontData()),
      mPointSize(0),
      mActiveListValid(false),
      mScale(1.0)
{
    // This reference belongs to the font and is given back by DeRef in the destructor; each copy
    // takes its own.
    mFontData->Ref();
    // Without a dot FinishLoad is skipped too, so the point size stays 0 and the list is not
    // marked valid until the first Prepare.
    if (path.find('.') == std::string::npos)
        return;
    // The outcome is kept in the data's mInitialized, which FinishLoad and
    // every later use check; the fresh data was never loaded before.
    const std::string extension = UpperExtension(path);
    if (extension == ".TXT")
        (void)mFontData->Load(app, path);
    else if (extension == ".DAT")
        (void)mFontData->LoadBinary(app, path);
    FinishLoad();
}

ImageFont::ImageFont(Image* image, const std::string& path)
    : mFontData(new FontData()),
      mPointSize(0),
      mActiveListValid(false),
      mScale(1.0)
{
    mFontData->Ref();
    // As above: the outcome is in mInitialized.
    (void)mFontData->LoadLegacy(image, path);
    FinishLoad();
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      mFontData(other.mFontData),
      mPointSize(other.mPointSize),
      mTags(other.mTags),
      mActiveListValid(other.mActiveListValid),
      mScale(other.mScale)
{
    if (mFontData != nullptr)
        mFontData->Ref();
    // A stale list is left behind because the copy's first Prepare rebuilds it from the copied
    // size, scale and tags. Copied entries still point to the same layers, which the shared data
    // keeps alive.
    if (mActiveListValid) {
        for (const ActiveFontLayer& layer : other.mActiveLayerList)
            mActiveLayerList.push_back(layer);
    }
}

ImageFont::~ImageFont()
{
    // The active layers point into the data, so they go first.
    mActiveLayerList.clear();
    if (mFontData != nullptr)
        mFontData->DeRef();
}

void ImageFont::FinishLoad()
{
    // The point size must be set before the layers are chosen, because it decides which ones
    // qualify. After a failed load the list stays empty but is still marked valid.
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

Font* ImageFont::Duplicate()
{
    return new ImageFont(*this);
}

void ImageFont::GenerateActiveFontLayers()
{
    // Unloaded data leaves the list and the metrics as they were.
    if (mFontData == nullptr || !mFontData->mInitialized)
        return;

    // The metrics are gathered by comparison with earlier layers, so values from the last build
    // must go first or a smaller font would keep the larger numbers.
    mActiveLayerList.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;
    mTallestCharOffsetY = 0;
    mMaxCharHeight = -1;

    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList) {
        // Both limits are inclusive: a layer for 10 to 20 is active at 10 and at 20.
        if (mPointSize < layer.mMinPointSize)
            continue;
        if (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize)
            continue;
        // A layer needs all its required tags and none of its excluded ones. The comparison is
        // exact, so it depends on both sides being stored in upper case.
        bool active = true;
        for (const std::string& tag : layer.mRequiredTags) {
            if (!Contains(mTags, tag))
                active = false;
        }
        for (const std::string& tag : mTags) {
            if (Contains(layer.mExcludedTags, tag))
                active = false;
        }
        if (!active)
            continue;

        mActiveLayerList.emplace_back();
        ActiveFontLayer& activeLayer = mActiveLayerList.back();
        activeLayer.mBaseFontLayer = &layer;
        // The layer's own image serves only when no resizing is needed: scale exactly 1.0 and a
        // design size that is 0 or equal to the current one. Other layers stay in the list and
        // still count in the metrics and widths.
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize)) {
            activeLayer.mScaledImage = static_cast<Image*>(layer.mImage);
            activeLayer.mOwnsImage = false;
        } else {
            // Scaled glyph images are not made; the layer is measured only.
            Tando::Log(Tando::LogLevel::Warning, "Font", "**** UNSUPPORTED ****");
        }

        // The font's ascent is the largest of its active layers, each rounded before comparison:
        // 13 at scale 1.5 is 19.5 and becomes 20.
        int ascent = RoundMetric(layer.mAscent * mScale);
        if (ascent > mAscent)
            mAscent = ascent;
        int height = RoundMetric((layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight) * mScale);
        if (height > mHeight)
            mHeight = height;
        // Padding takes the smallest value, so the first layer must be accepted outright;
        // otherwise the initial 0 would beat paddings of 3 and 2, whose result is 2.
        int padding = RoundMetric(layer.mAscentPadding * mScale);
        if (first || padding < mAscentPadding)
            mAscentPadding = padding;
        // The largest offset wins. Accepting the first outright lets negative ones through: -4 and
        // -2 give -2, not the initial 0.
        int spacing = RoundMetric(layer.mLineSpacingOffset * mScale);
        if (first || spacing > mLineSpacingOffset)
            mLineSpacingOffset = spacing;
        int tallest = RoundMetric(layer.mMaxCharHeight * mScale);
        // Height and glyph offset are replaced together so that both describe the same layer. On a
        // tie the earlier layer keeps its place.
        if (first || tallest > mMaxCharHeight) {
            mMaxCharHeight = tallest;
            mTallestCharOffsetY = RoundMetric(layer.mTallestCharOffsetY * mScale);
        }
        first = false;
    }
}

void ImageFont::SetPointSize(int pointSize)
{
    // Setters only mark the list stale, so several changes in a row cost one rebuild. Until the
    // next Prepare or direct rebuild, the metrics still describe the old state.
    mPointSize = pointSize;
    mActiveListValid = false;
}

int ImageFont::GetPointSize()
{
    return mPointSize;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize()
{
    return mFontData != nullptr ? mFontData->mDefaultPointSize : 0;
}

bool ImageFont::AddTag(const std::string& tag)
{
    // The check ignores letter case, so adding "Bold" and then "BOLD" stores one tag. A refused
    // tag leaves the active list valid.
    if (HasTag(tag))
        return false;
    mTags.push_back(StringToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTags.begin(), mTags.end(), StringToUpper(tag));
    if (it == mTags.end())
        return false;
    mTags.erase(it);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return Contains(mTags, StringToUpper(tag));
}

std::wstring ImageFont::GetDefine(const std::wstring& name)
{
    if (mFontData == nullptr)
        return std::wstring();
    const DataElement* value = mFontData->Dereference(name);
    if (value == nullptr)
        return std::wstring();
    return DescParser::DataElementToString(value, true);
}

void ImageFont::Prepare()
{
    // Only the flag is tested. Code that writes mPointSize, mScale or mTags directly must clear it
    // as well, or the old layers remain in use.
    if (mActiveListValid)
        return;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

void ImageFont::WriteToCache(const std::string& /*path*/, const std::string& /*name*/) {}

wchar_t ImageFont::GetMappedChar(wchar_t ch)
{
    if (mFontData == nullptr || mFontData->mCharMap == nullptr)
        return ch;
    const CharMapping* map = mFontData->mCharMap;
    const uint32_t low = static_cast<uint32_t>(ch) & 0xFFFF;
    const int full = static_cast<int>(ch);
    // The search needs the map in ascending order of mSrcChar. A substitute is not looked up
    // again: with a to b and b to c, a gives b.
    int lo = 0;
    int hi = mFontData->mCharMapCount - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (map[mid].mSrcChar == low)
            return static_cast<wchar_t>(map[mid].mDestChar);
        if (static_cast<int>(map[mid].mSrcChar) > full)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return ch;
}

} // namespace Tando
