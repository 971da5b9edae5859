#pragma once

// The characters of the character configuration and the running state of the
// one shown beside the play field: which is current, where it looks, where
// its pupils are, which frame of its figure shows, its blinks, and its part of
// the saved board. Drawing the panel (launcher, figure, power banner) is in
// CharacterMgrDraw.cpp, reading the configuration in CharacterMgrConfig.cpp.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/Field/FieldCharacters.h"
#include "Galvor/Records/CharacterInfo.h"
#include "TandoAppFramework/App/UIOrientation.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace ImageLib {
class Image;
}

namespace Tando {

class PlayField;
class ConfigParser;
class DataSync;
class Graphics;
class Image;
class ImageMgr;

class CharacterMgr : public FieldCharacters {
public:
    // Every position read from the configuration is relative to this point.
    static constexpr int CHAR_POS_BASE_X = 400;
    static constexpr int CHAR_POS_BASE_Y = 70;

    CharacterMgr();
    ~CharacterMgr() override;

    CharacterMgr(const CharacterMgr&) = delete;
    CharacterMgr& operator=(const CharacterMgr&) = delete;

    // ---- the configuration ----

    // Reads "characters/" + the display class's prefix + "characters.cfg"
    // from the resource folder. A stop flag that is raised while it reads
    // (the program quits during loading) ends the reading at the next entry
    // and leaves no records.
    void Load(const std::atomic<bool>* stop = nullptr);
    // Replaces every record by the file's; on any error logs "Character
    // error: " and the reader's message and keeps one default record.
    void ReadConfig(const std::string& path, const std::atomic<bool>* stop = nullptr);
    void ReaderCharacterConfig(ConfigParser& parser, CharacterInfo& info);
    PowerupType ReadPowerupType(ConfigParser& parser, const std::wstring& name);
    // One record of default fields at (320, 40) without frames.
    void InitDefault();
    static CharacterInfo DefaultCharacter();

    const std::vector<CharacterInfo>& Characters() const { return mCharacters; }

    // Null outside the records.
    CharacterInfo* GetCharacterInfo(int index) override;
    // The index is taken modulo the record count; an empty manager first
    // gets the default record.
    CharacterInfo& GetCharacterInfoSafe(int index);
    // Empty texts outside the records.
    const std::wstring& GetCharacterName(int index);
    const std::wstring& GetCharacterDesc(int index);
    const std::wstring& GetCharacterTip(int index, unsigned n);
    // The frame the reader's frame cursor addresses in the record, or null.
    CharacterImage* GetCurCharFrame(CharacterInfo& info);

    // ---- the running state ----

    // Blinks and the yin-yang eye off; with all, also drops every record and
    // picture.
    void Clear(bool all);
    // Wrapped into the records; nothing without records.
    void SetCurCharacter(int index) override;
    int GetCurCharacter() const { return mCurCharacter; }
    virtual void Update();
    void UpdatePaused();
    void UpdateSlowMo();
    // Chooses the point the eyes follow from the board's play.
    void CalcLookPos(PlayField* board, bool immediate);
    // Sets the point the eyes follow, in display pixels; with the fix the
    // pupils stay near the eye centres instead of walking toward it.
    void LookAt(const TandoVector2& point, bool crossEyeFix)
    {
        mLookPos = point;
        mCrossEyeFix = crossEyeFix;
    }
    void Resync() { CalcEyePos(true); }
    TandoVector2 GetLastLookPos() const { return mLookPos; }
    void DoPowerupBlink(int n) override { mPowerupBlink = n * 40 - 1; }
    void DoPowerupCountBlink() { mPowerupCountBlink = 239; }
    void CalcPowerupActive(PlayField* board);
    // The yin-yang eye fades in and out over ten updates.
    void SetYinYangEye(bool on) override { mYinYangEye = on; }
    // Without the fade (a restored board).
    void ShowYinYangEye(bool on)
    {
        mYinYangEye = on;
        mYinYangFade = on ? 1.0f : 0.0f;
    }
    bool CharMoving() const { return false; }
    // Damaged or out-of-range data throws DataReaderException and leaves the
    // state as it was.
    void SyncState(DataSync& sync);

    // ---- the panel (CharacterMgrDraw.cpp) ----

    void DrawBack(Graphics* field, Graphics* overlay, PlayField* board);
    void Draw(Graphics* overlay, PlayField* board);
    void DrawFront(Graphics* field, Graphics* overlay, PlayField* board);
    // Records the interface orientation the launcher was made for; the
    // colour is not used.
    void CreateShooterImage(int colour);

    // Lets go of every strip's texture (screens without figures); a figure
    // drawn again makes its strip's again.
    void ReleaseStripTextures();

    // Makes the figures' textures from pixels instead of through the
    // application and GL (a program without either: the fuzz target).
    typedef std::function<Image*(int width, int height, const uint32_t* pixels)> TextureMaker;

    // The figure's drawing origin in display pixels for a frame.
    TandoVector2 GetOrigin(const CharacterInfo& info, const CharacterImage& frame) const;

private:
    friend struct CharacterMgrStaging;

    ImageMgr* mImageMgr; // owned: strips, pupils and cut-out textures
    std::vector<CharacterInfo> mCharacters;
    int mCurCharacter = 0;
    int mReadFrameCursor = 0;
    int mReadImageFrames = 0;
    int mEyeHold = 0;
    int mPowerupCountBlink = 0;
    int mPowerupBlink = 0;
    int mLastPowerupCount[2] = {-2, -2};
    int mCharUpdateCount = 0;
    bool mPowerupActive = false;
    bool mYinYangEye = false;
    float mYinYangFade = 0.0f;
    int mShooterImageOrientation;
    TandoVector2 mEyeTargetPos;
    TandoVector2 mEyeTargetPos2;
    TandoVector2 mEyeDrawPos;
    TandoVector2 mEyeDrawPos2;
    TandoVector2 mLookPos;
    bool mCrossEyeFix = true;
    int mCharPosBaseX = CHAR_POS_BASE_X;
    int mCharPosBaseY = CHAR_POS_BASE_Y;
    bool mFigureDrawn = false;

    void CalcEyePos(bool immediate);
    void CheckCrossEyeFix();
    void ReadImageKey(ConfigParser& parser, CharacterInfo& info);
    void ReadEyeImageKey(ConfigParser& parser, CharacterInfo& info);
    Image* LoadPupil(ConfigParser& parser, const std::string& name);
    Image* MakeTexture(int width, int height, uint32_t* pixels);
    // The texture of the frame's strip, decoded from its file the first time
    // it is asked for after a release; null when the file no longer reads as
    // it did (said once). A strip is megabytes: only screens that draw a
    // figure need it.
    Image* StripTexture(const CharacterImage& frame);

    // A figure's picture strip: its file, the size it was read at, and its
    // texture while one is held.
    struct Strip {
        std::string mPath;
        int mWidth = 0;
        int mHeight = 0;
        std::unique_ptr<Image> mTexture;
        bool mFailed = false; // the file no longer read as it did: not tried again
    };
    std::vector<Strip> mStrips;

    // Decoded pictures the frames point at (pupil areas); they live as long
    // as the records.
    std::vector<std::unique_ptr<ImageLib::Image>> mDeleteItems;
    TextureMaker mTextureMaker;
    bool mTurning = false; // a turning step is being taken
};

// The bounding box of the pixels of the rectangle whose alpha is not 255; a
// width or height below 1 when there is none.
TRect<int> FindAlphaBorder(ImageLib::Image& picture, const TRect<int>& rect);
// Copies the source's pixels of rect to the destination at (dx, dy), their
// alpha taken from the mask at (mx, my); then premultiplies the destination's
// rectangle (dx, dy, rect size). The areas must lie inside the pictures.
void CutoutImageRectFromAlpha(ImageLib::Image& source, ImageLib::Image& mask, const TRect<int>& rect,
                              ImageLib::Image& destination, int mx, int my, int dx, int dy);
// A new picture of the rectangle's pixels; the rectangle must lie inside.
ImageLib::Image* CopyImage(ImageLib::Image& picture, const TRect<int>& rect);
// A pupil position in display pixels, walked from the eye centre toward the
// look point inside the eye mask's allowed area.
TandoVector2 FindEyePos(ImageLib::Image* eyeMask, Image* pupil, const TandoVector2& centre, const TandoVector2& mid,
                        const TandoVector2& origin, const TandoVector2& look, const TandoVector2& previous,
                        bool crossEyeFix, const TRect<int>& maskRect, const TPoint<int>& maskOffset, int which);
// Truncates toward zero, saturating at the int range (0 for NaN): positions
// come from data files and may be far off.
int TruncSat(double v);
// Moves current toward target: half the distance, at least 0.5 and at most 3
// pixels; snaps when closer than 1.
void ConvergeVectors(TandoVector2& current, const TandoVector2& target);

} // namespace Tando
