/*
 * Fills a BundlePlan by hand with images, one atlas, fonts, sounds, music loops and properties;
 * nothing is drawn or synthesised here, since each item only says what to make. Image, Entry and
 * Sound turn an id and a few values into a planned item, and ProvisionalPlan sets the fields they
 * don't take before it appends the item. Items go in as copies, so a change made after the
 * push_back would not reach the plan. The font builders are shared with other code and return a
 * complete FontSpec, with the outline layers at base order -1.
 */
#include "tools/bundle/ProvisionalPlan.h"

#include "tools/bundle/PicturePainter.h"

namespace ZindleBundle {

namespace {

// Shared by the button and gradient headline fonts; the plain and outlined builders take their
// face from the caller.
const char* const HEADLINE_FACE = "DejaVuSans-Bold.ttf";

// The id and the grid are written to both the record and the picture. The two must agree, or the
// sheet would be cut differently from how it was drawn, so change rows and columns through the
// arguments and not on one half afterwards.
PlannedImage Image(const std::string& id, const std::string& group, PictureStyle style, int w, int h, int rows = 1,
                   int cols = 1)
{
    PlannedImage image;
    image.mRecord.mId = id;
    image.mRecord.mGroup = group;
    // Drops the six characters of "IMAGE_", so "IMAGE_LOAD_BACK" gives ImagePath "LOAD_BACK". An
    // id shorter than six characters makes substr throw std::out_of_range.
    image.mRecord.mPath = ImagePath(id.substr(6));
    image.mRecord.mRows = rows;
    image.mRecord.mCols = cols;
    image.mPicture.mId = id;
    image.mPicture.mStyle = style;
    image.mPicture.mWidth = w;
    image.mPicture.mHeight = h;
    image.mPicture.mRows = rows;
    image.mPicture.mCols = cols;
    return image;
}

// An atlas entry gets no group or path of its own, because those belong to the record of the atlas
// that holds it. Lit state, mark, grid and animation are left for the caller to set.
PlannedAtlasEntry Entry(const std::string& id, PictureStyle style, int w, int h, uint32_t color = 0x3C6FD8)
{
    PlannedAtlasEntry entry;
    entry.mId = id;
    entry.mPicture.mId = id;
    entry.mPicture.mStyle = style;
    entry.mPicture.mWidth = w;
    entry.mPicture.mHeight = h;
    entry.mPicture.mColor = color;
    return entry;
}

// The group is fixed to "LoadingThread" for sounds made here. The id must start with "SOUND_",
// whose six characters are cut off for the path: "SOUND_PEGHIT" gives "PEGHIT".
PlannedSound Sound(const std::string& id, SoundStyle style, double pitch, double seconds, uint32_t seed)
{
    PlannedSound sound;
    sound.mId = id;
    sound.mGroup = "LoadingThread";
    sound.mSound.mPath = SoundPath(id.substr(6));
    sound.mSound.mStyle = style;
    sound.mSound.mPitch = pitch;
    sound.mSound.mDuration = seconds;
    sound.mSound.mSeed = seed;
    return sound;
}

} // namespace

// The colours sit in mMultiply as alpha, red, green, blue, not in the top and bottom colours the
// other builders use. Outline and fill are opaque (0xFF), while the gloss has alpha 0x5A, 90 of
// 255 or about 35 percent. Keep the layers' number and order, since users of this font depend on
// them.
FontSpec ButtonFont()
{
    FontSpec font;
    font.mName = "Button";
    font.mFace = HEADLINE_FACE;
    font.mPixelSize = 30;
    font.mSpacing = 1;
    FontLayerSpec outline;
    outline.mName = "OUTLINE";
    outline.mKind = FontLayerKind::OUTLINE;
    outline.mOutline = 3;
    outline.mMultiply = 0xFF821C01; // the standard button's idle colours
    outline.mBaseOrder = -1;
    FontLayerSpec fill;
    fill.mName = "MAIN";
    fill.mMultiply = 0xFFFFF3A3;
    FontLayerSpec gloss;
    gloss.mName = "GLOSS";
    gloss.mKind = FontLayerKind::GLOSS;
    gloss.mMultiply = 0x5AFFCC00;
    gloss.mBaseOrder = 1;
    font.mLayers = {outline, fill, gloss};
    return font;
}

// The outline runs from dark blue to near black whatever the arguments; top and bottom colour the
// fill alone, as plain RGB without alpha.
FontSpec GradientHeadlineFont(const std::string& name, uint32_t top, uint32_t bottom, bool fullColour)
{
    FontSpec font;
    font.mName = name;
    font.mFace = HEADLINE_FACE;
    font.mPixelSize = 34;
    font.mSpacing = 1;
    FontLayerSpec outline;
    outline.mName = "OUTLINE";
    outline.mKind = FontLayerKind::OUTLINE;
    outline.mOutline = 3;
    outline.mTopColor = 0x101030;
    outline.mBottomColor = 0x000010;
    outline.mBaseOrder = -1;
    FontLayerSpec fill;
    fill.mName = "MAIN";
    fill.mTopColor = top;
    fill.mBottomColor = bottom;
    // The picture name is a constant and does not follow the font's name. ProvisionalPlan asks for
    // it with one font only.
    if (fullColour)
        fill.mImageName = "fonts/1024x768/Overload24-Gradient";
    font.mLayers = {outline, fill};
    return font;
}

// Starts from PlainFont and adds a black rim, so the fill layer stays the same in both. The rim
// goes in at the front of the layer list, ahead of "MAIN".
FontSpec OutlinedFont(const std::string& name, const std::string& face, int size, uint32_t fill, int outline)
{
    FontSpec font = PlainFont(name, face, size, fill);
    FontLayerSpec rim;
    rim.mName = "OUTLINE";
    rim.mKind = FontLayerKind::OUTLINE;
    rim.mOutline = outline;
    rim.mTopColor = 0x000000;
    rim.mBottomColor = 0x000000;
    rim.mBaseOrder = -1;
    font.mLayers.insert(font.mLayers.begin(), rim);
    // Widens the spacing to make room for the rim. The division drops the remainder: an outline of
    // 2 or 3 gives 1, and an outline of 1 gives 0.
    font.mSpacing = outline / 2;
    return font;
}

// Top and bottom get the same colour, which makes the layer's gradient flat. Spacing stays at
// FontSpec's default.
FontSpec PlainFont(const std::string& name, const std::string& face, int size, uint32_t fill)
{
    FontSpec font;
    font.mName = name;
    font.mFace = face;
    font.mPixelSize = size;
    FontLayerSpec main;
    main.mName = "MAIN";
    main.mTopColor = fill;
    main.mBottomColor = fill;
    font.mLayers = {main};
    return font;
}

// Builds a new plan on each call and returns it by value, so a caller can alter its own without
// touching another's.
BundlePlan ProvisionalPlan()
{
    BundlePlan plan;

    plan.mImages.push_back(Image("IMAGE_BALL", "Game", PictureStyle::BALL, 24, 24));
    plan.mImages.push_back(Image("IMAGE_BALLSHADOW", "Game", PictureStyle::BALL_SHADOW, 32, 32));
    // Items that need more than Image's arguments are held in a local first, so that colour, seed
    // or parameter are in place before the copy is taken.
    PlannedImage board = Image("IMAGE_LOAD_BACK", "LoadingThread", PictureStyle::BOARD, 1024, 768);
    board.mPicture.mColor = 0x2A3C9A;
    board.mPicture.mSeed = 7;
    plan.mImages.push_back(board);
    PlannedImage bucket = Image("IMAGE_LEVEL_CATCHERA", "Game", PictureStyle::BUCKET, 160, 56);
    bucket.mPicture.mColor = 0xC8A040;
    plan.mImages.push_back(bucket);
    plan.mImages.push_back(Image("IMAGE_DLG_DIALOGBOX", "Dialog", PictureStyle::ARTWORK, 240, 240));
    PlannedImage button = Image("IMAGE_DLG_BUTTON3", "Dialog", PictureStyle::BUTTON, 360, 216);
    button.mPicture.mColor = 0x2F6BE8;
    plan.mImages.push_back(button);
    plan.mImages.push_back(Image("IMAGE_DLG_BUTTON1", "Dialog", PictureStyle::CHECKBOX4, 300, 240));
    plan.mImages.push_back(Image("IMAGE_DLG_BUTTON2", "Dialog", PictureStyle::CHECKBOX3, 300, 180));
    PlannedImage slider = Image("IMAGE_DLG_SLIDER", "Dialog", PictureStyle::SLIDER_TRACK, 760, 60);
    slider.mPicture.mParam = 410;
    slider.mPicture.mColor = 0x4F7BFF;
    plan.mImages.push_back(slider);
    PlannedImage orb = Image("IMAGE_DLG_SLIDERORB", "Dialog", PictureStyle::SLIDER_ORB, 44, 44);
    orb.mPicture.mColor = 0xFFB020;
    plan.mImages.push_back(orb);
    plan.mImages.push_back(Image("IMAGE_DLG_TIP", "Dialog", PictureStyle::ARTWORK, 56, 56));

    PlannedAtlas dialog;
    dialog.mRecord.mId = "IMAGE_DIALOG";
    dialog.mRecord.mGroup = "Dialog";
    dialog.mRecord.mPath = ImagePath("Dialog");
    // Eight passes, two lit states by four kinds, each adding a peg, a colour-blind peg and a
    // brick: 24 entries in all.
    for (int lit = 0; lit < 2; ++lit)
        for (int kind = 1; kind <= 4; ++kind) {
            // Unlit kinds take 0 to 3 and lit ones 4 to 7, so lit kind 3 gives 3 - 1 + 4 = 6, as
            // in "IMAGE_BALLPEG6". The three families share this numbering, and a fifth kind would
            // need the factor 4 raised to keep the ids unique.
            std::string index = std::to_string(kind - 1 + 4 * lit);
            PlannedAtlasEntry peg = Entry("IMAGE_BALLPEG" + index, PictureStyle::PEG, 40, 40, KindColor(kind, false));
            peg.mPicture.mLit = lit != 0;
            dialog.mEntries.push_back(peg);
            PlannedAtlasEntry blind =
                Entry("IMAGE_BALLPEGCB" + index, PictureStyle::PEG, 40, 40, KindColor(kind, true));
            // The colour-blind peg takes its colour from KindColor's second set and also carries
            // its kind, 1 to 4, as a mark; the ordinary peg sets none.
            blind.mPicture.mLit = lit != 0;
            blind.mPicture.mMark = kind;
            dialog.mEntries.push_back(blind);
            PlannedAtlasEntry brick = Entry("IMAGE_BRICK" + index, PictureStyle::BRICK, 48, 20, KindColor(kind, false));
            brick.mPicture.mLit = lit != 0;
            dialog.mEntries.push_back(brick);
        }
    // The one animated entry here. Entry takes no grid, so the 2 by 4 layout, eight cels, is set
    // on the picture, and the animation type and delay on the entry itself.
    PlannedAtlasEntry pulse = Entry("IMAGE_01_PULSE_NORMAL", PictureStyle::GLOW, 256, 128, KindColor(1, false));
    pulse.mPicture.mRows = 2;
    pulse.mPicture.mCols = 4;
    pulse.mAnimType = 3;
    pulse.mFrameDelay = 4;
    dialog.mEntries.push_back(pulse);
    dialog.mEntries.push_back(Entry("IMAGE_IP_SHOOTER", PictureStyle::LAUNCHER, 64, 120, 0x8A93A8));
    dialog.mEntries.push_back(Entry("IMAGE_DLG_SLIDERHILIGHT", PictureStyle::SLIDER_FILL, 320, 22, 0x38D8FF));
    // The atlas is copied here, so an entry added to the local below this point would be lost.
    plan.mAtlases.push_back(dialog);

    PlannedFont buttonFont{"FONT_BUTTON", "Dialog", "", ButtonFont()};
    plan.mFonts.push_back(buttonFont);
    plan.mFonts.push_back(
        {"FONT_OVERLOAD24GRAD1", "Dialog", "", GradientHeadlineFont("Overload24Grad1", 0xFFF6A0, 0xFF8A00, true)});
    plan.mFonts.push_back({"FONT_PLAIN", "LoadingThread", "", PlainFont("Plain", "DejaVuSans.ttf", 20, 0xFFFFFF)});
    plan.mFonts.push_back(
        {"FONT_PLAINOUTLINE", "LoadingThread", "", OutlinedFont("PlainOutline", "DejaVuSans.ttf", 20, 0xFFFFFF, 2)});

    // Each sound has its own seed, running from 11 to 22; give a new one a number not yet used.
    // Styles passed pitch 0 here are the cannon, applause, drum roll, fireworks and whoosh.
    plan.mSounds.push_back(Sound("SOUND_PEGHIT", SoundStyle::TONE, 880.0, 0.35, 11));
    plan.mSounds.push_back(Sound("SOUND_PEGHIT_LOW", SoundStyle::TONE, 523.25, 0.35, 12));
    plan.mSounds.push_back(Sound("SOUND_PEGHIT_HIGH", SoundStyle::TONE, 1318.5, 0.35, 13));
    plan.mSounds.push_back(Sound("SOUND_CANNONSHOT", SoundStyle::CANNON, 0, 0.7, 14));
    plan.mSounds.push_back(Sound("SOUND_APPLAUSE", SoundStyle::APPLAUSE, 0, 2.5, 15));
    plan.mSounds.push_back(Sound("SOUND_GONG", SoundStyle::GONG, 110.0, 2.5, 16));
    plan.mSounds.push_back(Sound("SOUND_DRUMROLL", SoundStyle::DRUM_ROLL, 0, 2.0, 17));
    plan.mSounds.push_back(Sound("SOUND_FIREWORKS1", SoundStyle::FIREWORKS, 0, 3.0, 18));
    plan.mSounds.push_back(Sound("SOUND_SIGH", SoundStyle::SIGH, 220.0, 1.2, 19));
    plan.mSounds.push_back(Sound("SOUND_WHISTLE", SoundStyle::WHISTLE, 2400.0, 0.8, 20));
    plan.mSounds.push_back(Sound("SOUND_BUTTON1", SoundStyle::CLICK, 2200.0, 0.08, 21));
    plan.mSounds.push_back(Sound("SOUND_WOOSH", SoundStyle::WHOOSH, 0, 0.5, 22));

    plan.mMusic = MusicLoops();
    // Copies the shared static list, localised texts included, so editing the plan leaves
    // DefaultProperties as it was.
    plan.mProperties = DefaultProperties();

    return plan;
}

} // namespace ZindleBundle
