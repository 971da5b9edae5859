#pragma once

// What one generated picture is: its string id, the style that draws it, its
// size and cel grid, and the few parameters styles read. The catalogue of
// resources decides these per id; the painter draws them.

#include <cstdint>
#include <span>
#include <string>

namespace ZindleBundle {

enum class PictureStyle {
    PEG,          // round peg per cel; mColor the kind colour, mLit lit
    BALL,         // steel ball
    BALL_SHADOW,  // the ball's soft shadow
    GLOW,         // soft round glow per cel
    STAR,         // star per cel
    BRICK,        // bevelled bar
    LAUNCHER,     // cannon, barrel down, per cel
    BUCKET,       // open trough
    BOARD,        // play-field background; mSeed varies the lights
    FRAME,        // nine-part dialog frame (at least 3x3); mParam the fill's opacity in percent
    BUTTON,       // push button, looks stacked: normal, hover, pressed (mParam 2: normal, pressed)
    CHECKBOX4,    // check box, four looks stacked: off, off lit, on, on lit
    CHECKBOX3,    // check box, three looks stacked: off, off lit, on
    SLIDER_TRACK, // label plate left of mParam pixels, groove to the right
    SLIDER_FILL,  // the value bar
    SLIDER_ORB,   // the thumb
    PANEL,        // a framed panel with the label: pictures later work refines
    OVERLAY,      // a picture of the in-game overlay, the Lucky Spin or the intro, per cel
    SCENE,        // a piece of the first screens' scenes, named by mLabel
    ARTWORK,      // a picture of its own, painted by name (ResultsArt)
    SHADE,        // white fading to clear, for tinting: mParam 0 solid at the top, 1 at the bottom
    INDICATOR,    // a rounded bar whose middle row stretches
    PACK_BUTTON,  // a level pack's picture button, two looks stacked: plain, lit; mLabel the pack
    FIGURE,       // a character's figure facing out, eyes filled; mParam the character
    STORY,        // a picture of the story screen's ending, per cel, painted by mLabel (StoryArt)
    EFFECT,       // a picture of play's effects and powers, per cel (PlayEffectsArt)
};

struct PictureSpec {
    std::string mId; // the string id, shown on the contact sheet
    PictureStyle mStyle = PictureStyle::PANEL;
    int mWidth = 64; // whole picture, all cels
    int mHeight = 64;
    int mRows = 1; // cel grid
    int mCols = 1;
    uint32_t mColor = 0x3C6FD8;  // main colour, 0xRRGGBB
    uint32_t mColor2 = 0x170B64; // second colour where a style has one
    bool mLit = false;
    uint32_t mSeed = 1;
    int mParam = 0;
    // A symbol over pegs and bricks, so kinds differ in shape as well as
    // colour: 0 none, 1 ring, 2 plus, 3 diamond, 4 star.
    int mMark = 0;
    std::string mLabel; // UTF-8 text some styles carry
};

// A picture painted by name (ARTWORK): its whole size and cel grid.
struct ArtworkSize {
    const char* mName;
    int mWidth, mHeight, mRows, mCols;
};

// Plans the picture of the short name from a table of artwork sizes; false
// when the table has no such name.
inline bool PlanArtwork(std::span<const ArtworkSize> sizes, const std::string& shortName, PictureSpec& design)
{
    for (const ArtworkSize& size : sizes) {
        if (shortName == size.mName) {
            design.mStyle = PictureStyle::ARTWORK;
            design.mWidth = size.mWidth;
            design.mHeight = size.mHeight;
            design.mRows = size.mRows;
            design.mCols = size.mCols;
            return true;
        }
    }
    return false;
}

} // namespace ZindleBundle
