// The shot search's copies of the board on the rules' fixture board: the
// copies every ball gets of its own are copy records too, whichever way the
// shared copy was made.

#include "Galvor/Characters/AIMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

uint32_t CopyTestBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The edges' ends and the box: what a copy record carries of a polygon's
// outline and a plain record works out again from its points.
std::vector<uint32_t> CopyTestOutline(const Poly& poly)
{
    std::vector<uint32_t> out{CopyTestBits(poly.mLeft), CopyTestBits(poly.mTop), CopyTestBits(poly.mRight),
                              CopyTestBits(poly.mBottom)};
    for (const SmartPtr<Line>& line : poly.mLines)
        out.insert(out.end(), {CopyTestBits(line->mX1), CopyTestBits(line->mY1), CopyTestBits(line->mX2),
                               CopyTestBits(line->mY2)});
    return out;
}

TEST(AIMgrCopy, EachBallsOwnCopiesAreCopyRecords)
{
    RulesBoard rb(4357);
    rb.BuildLevel();
    rb.StartLevel();
    ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_PRESHOT; }, 400));
    rb.mLogic->SetComputer(0, false);
    GetGameServices().Random().SRand(99);
    // A turned bar with a logic tag: each ball gets its own, and only a copy
    // record keeps it turned (a plain one rebuilds its edges unturned).
    Poly* bar = new Poly();
    bar->InitFromRect(420.0f, 300.0f, 80.0f, 12.0f);
    bar->SetRotation(0.5f);
    bar->mLogic = "movetoggle";
    rb.mBoard->AddObj(bar);
    AIMgr& ai = *rb.mBoard->GetAIMgr();
    ai.SetSkillLevel(1);
    ai.BeginThinking(false, 0.0f, 0, -1);
    const int index = ai.FindPerBallIndex(bar);
    ASSERT_GE(index, 0);
    ASSERT_FALSE(ai.Balls().empty());
    for (const SmartPtr<Ball>& b : ai.Balls()) {
        const AIBall& ball = *static_cast<const AIBall*>(b.get());
        ASSERT_LT(static_cast<size_t>(index), ball.mOwnObjects.size());
        const Poly* own = dynamic_cast<const Poly*>(ball.mOwnObjects[static_cast<size_t>(index)].get());
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, bar);
        EXPECT_EQ(CopyTestOutline(*own), CopyTestOutline(*bar));
    }
    ai.Clear();
}

} // namespace
