// The Pyramid power on the generated content: the shared base level's
// pyramid bumpers beside the bucket come with the power's turns, are drawn
// with their own pictures, and a ball that touches one and falls into the
// bucket scores "Pyramid Pickup!". Played through the application's own
// update on the adventure's first level; writes a picture to look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

class PyramidBumpers : public TandoTest::PlayBundleTest {
protected:
    Board* AimFirstShot() { return StartToFirstAim(); }

    static std::vector<PhysObj*> Bumpers(int subId)
    {
        std::vector<PhysObj*> found;
        for (const SmartPtr<PhysObj>& obj : sApp->CurBoard()->Objects())
            if (obj->mId == "bumperhole" && obj->mSubId == subId)
                found.push_back(obj.get());
        return found;
    }

    static Hole* Bucket()
    {
        for (const SmartPtr<PhysObj>& obj : sApp->CurBoard()->Objects())
            if (obj->mId == "freeball" && obj->mType == PHYSOBJ_TYPE_HOLE)
                return static_cast<Hole*>(obj.get());
        return nullptr;
    }

    static bool ShowsText(const std::wstring& text)
    {
        for (const FloatingText& t : sApp->CurBoard()->GetFloatingTextMgr()->GetTexts())
            for (const std::wstring& line : t.mLines)
                if (line.find(text) != std::wstring::npos)
                    return true;
        return false;
    }
};

TEST_F(PyramidBumpers, ComeWithThePowerAreDrawnAndScoreAPickup)
{
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    LogicMgr& rules = *Rules();
    // Without Pyramid turns the bumpers stay away.
    for (PhysObj* part : Bumpers(1))
        EXPECT_FALSE(part->mVisible);
    for (PhysObj* part : Bumpers(0))
        EXPECT_FALSE(part->mCollidable);

    // Pyramid turns, as a green peg gives them, and the next turn's start.
    LogicMgrStaging::PowerTurns(rules)[POWERUP_PYRAMID][rules.CurPlayer()] = 3;
    rules.ActivateFreeBall(true);
    const std::vector<PhysObj*> pictures = Bumpers(1);
    const std::vector<PhysObj*> walls = Bumpers(0);
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_EQ(walls.size(), 2u);
    Image* const images[] = {Res().IMAGE_LEVEL_LEFTBUMPER, Res().IMAGE_LEVEL_RIGHTBUMPER};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(pictures[i]->mVisible);
        EXPECT_FALSE(pictures[i]->mCollidable) << "the picture is never touched";
        ASSERT_NE(images[i], nullptr);
        EXPECT_EQ(pictures[i]->mImage, images[i]) << "the bumper's own picture, not an outline";
        EXPECT_TRUE(walls[i]->mCollidable);
        EXPECT_FALSE(walls[i]->mVisible) << "the wall beside it is unseen";
        EXPECT_NE(walls[i]->mMover, nullptr) << "it sweeps with the bucket";
    }

    // Drawn: the bumpers' places change on screen when their pictures show.
    Step(2);
    const PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "PyramidBumpers").empty());
    for (PhysObj* part : pictures)
        part->mVisible = false;
    const PixelImage hidden = DrawScreen();
    for (PhysObj* part : pictures)
        part->mVisible = true;
    for (size_t i = 0; i < 2; ++i) {
        Poly* poly = static_cast<Poly*>(pictures[i]);
        const int w = images[i]->GetWidth(), h = images[i]->GetHeight();
        const TRect<int>& field = board->BoardRect();
        const int x = static_cast<int>((poly->mCenterX + static_cast<float>(field.mX)) * 768.0f / 600.0f) - w / 2;
        const int y = static_cast<int>((poly->mCenterY + static_cast<float>(field.mY)) * 768.0f / 600.0f) - h / 2;
        EXPECT_GT(TandoTest::CountChanged(shown, hidden, x, y, w, h), w * h / 4) << "bumper " << i;
    }

    // A shot; its ball is set on the left bumper's wall, then into the
    // bucket.
    board->ButtonPress(2);
    board->ButtonDepress(2);
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT && !sApp->CurBoard()->Balls().empty(); }));
    Ball* ball = sApp->CurBoard()->Balls().front().get();
    Poly* wall = static_cast<Poly*>(walls[0]);
    const bool touched = RunUntil(
        [&] {
            if (ball->mHitBumperHole)
                return true;
            ball->SetPos(wall->mCenterX, wall->mCenterY - 14.0f - ball->GetRadius() - 1.0f);
            ball->mVelX = 0.0f;
            ball->mVelY = 2.0f;
            return false;
        },
        20);
    ASSERT_TRUE(touched) << "the ball touches the bumper";
    const int before = rules.Score(rules.CurPlayer());
    const int pickups = LogicMgrStaging::StyleShotCounts(rules)[PyramidShot];
    Hole* bucket = Bucket();
    ASSERT_NE(bucket, nullptr);
    // Dropped just above the sweeping bucket, it falls in.
    int tick = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (LogicMgrStaging::StyleShotCounts(rules)[PyramidShot] > pickups)
                return true;
            const bool live = !sApp->CurBoard()->Balls().empty() && sApp->CurBoard()->Balls().front().get() == ball;
            if (live && tick++ % 30 == 0) {
                ball->SetPos(bucket->mX, bucket->mY - 14.0f);
                ball->mVelX = 0.0f;
                ball->mVelY = 2.0f;
            }
            return false;
        },
        150))
        << "the bucket catches the ball";
    EXPECT_TRUE(ShowsText(L"Pyramid Pickup!"));
    // The pickup's points are the shot's, counted in when it ends.
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_PRESHOT; }));
    EXPECT_GE(rules.Score(rules.CurPlayer()) - before, GetStyleShotScore(PyramidShot, false, 0));
}

} // namespace
