#pragma once

// A game as a player starts it, on the generated bundle: the application with
// a profile of its own, the real catalogue of stages and levels, the
// characters and the groups a board draws with, and helpers to walk the
// adventure's first level through the application's own update and draw.

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/StageDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "support/MenuBundleFixture.h"
#include "support/PlayFieldStaging.h"
#include "support/ScreenPicture.h"

namespace TandoTest {

// How bright a pixel is, 0 to 765.
inline int Brightness(const Pixel& p)
{
    return p.r + p.g + p.b;
}

// Pixels of the rectangle (cut to the picture) brighter than the level.
inline int CountBright(const PixelImage& image, int x0, int y0, int w, int h, int level)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x)
            n += Brightness(image.At(x, y)) > level;
    return n;
}

// Pixels of the rectangle (cut to the pictures) whose brightness differs
// clearly between the two.
inline int CountChanged(const PixelImage& a, const PixelImage& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x0 + w); ++x)
            n += std::abs(Brightness(a.At(x, y)) - Brightness(b.At(x, y))) > 30;
    return n;
}

// The box of a picture's pixels: empty until a pixel is taken.
struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
};

// Where the pixels whose brightness differs clearly between the two
// pictures lie; empty when none do.
inline Extent ChangedExtent(const PixelImage& a, const PixelImage& b)
{
    Extent e;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (std::abs(Brightness(a.At(x, y)) - Brightness(b.At(x, y))) <= 36)
                continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
        }
    }
    return e;
}

class PlayBundleTest : public AppProfileTest {
protected:
    // Where the last touch was, in screen points.
    float mLastX = 0.0f, mLastY = 0.0f;

    static void SetUpTestSuite()
    {
        OpenMenus();
        if (sApp == nullptr || !sFailure.empty())
            return;
        sApp->Characters()->Load();
        sApp->Stages()->Load(nullptr);
    }

    void SetUp() override
    {
        AppProfileTest::SetUp();
        if (HasFatalFailure())
            return;
        Tando::ResourceManager* manager = sApp->mResourceManager;
        for (const char* group : {"Game", "CharInGame", "CharSelect"}) {
            if (!manager->IsGroupLoaded(group)) {
                ASSERT_TRUE(manager->LoadResources(group)) << group;
            }
            ASSERT_TRUE(Tando::ExtractResourcesByName(manager, group, true)) << group;
        }
        // The story of the first stage has been read.
        mProfile->SetmNeedShowStory(false);
    }

    // One finger through the bridge, as the shell sends it, in logical points
    // (phase 0 began, 1 moved, else ended).
    void Touch(float x, float y, int phase, int taps = 1)
    {
        sApp->MapLogicalPointToScreenPoint(x, y, &x, &y);
        _Touch touch{};
        touch.location = Tando::TPoint<float>(x, y);
        touch.previousLocation = Tando::TPoint<float>(mLastX, mLastY);
        touch.tapCount = taps;
        touch.timestamp = 1.0;
        touch.phase = phase;
        mLastX = x;
        mLastY = y;
        if (phase == 0)
            TandoAppBridge_TouchBegan(&touch);
        else if (phase == 1)
            TandoAppBridge_TouchMoved(&touch);
        else
            TandoAppBridge_TouchEnded(&touch);
    }

    // The adventure's first pack from the profile's place, as the pack
    // chooser starts it.
    Tando::Board* StartAdventure()
    {
        sApp->StartAdventureGame(Tando::GameMode::Adventure);
        return sApp->CurBoard();
    }

    static Tando::LogicMgr* Rules() { return sApp->CurBoard() ? sApp->CurBoard()->GetLogicMgr() : nullptr; }

    // Application steps until the condition holds; false when it never did.
    static bool RunUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            sApp->UpdateFrames();
        }
        return done();
    }

    static void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            sApp->UpdateFrames();
    }

    static Tando::StageDialog* Intro()
    {
        return dynamic_cast<Tando::StageDialog*>(sApp->GetDialog(Tando::StageDialog::DIALOG_ID));
    }

    // Presses the intro's footer button until it closes; false when it
    // never did.
    static bool CloseIntro()
    {
        for (int page = 0; page < 3 && Intro(); ++page) {
            Tando::StageDialog* intro = Intro();
            if (!RunUntil([intro] { return intro->mYesButton && intro->mYesButton->mVisible; }, 200))
                return false;
            intro->ButtonDepress(1000);
            sApp->ProcessSafeDeleteList();
        }
        return Intro() == nullptr;
    }

    // The launcher holds its ball and the rules wait for the aim.
    static bool IsAiming()
    {
        Tando::LogicMgr* rules = Rules();
        return rules && rules->State() == Tando::LOGICSTATE_PRESHOT && rules->GunLoadState() == 0 &&
               Tando::PlayFieldStaging::IsInputEnabled(*sApp->CurBoard());
    }

    // Until the launcher holds its ball and the rules wait for the aim.
    static bool RunToAiming() { return RunUntil(IsAiming); }

    // Presses on through the level's intro once its footer button shows, as
    // a player does.
    static void PressIntroOn()
    {
        Tando::StageDialog* intro = Intro();
        if (intro != nullptr && intro->mYesButton != nullptr && intro->mYesButton->mVisible)
            intro->ButtonDepress(1000);
        sApp->ProcessSafeDeleteList();
    }

    // The adventure's first level up to its first aim, the intro closed;
    // null when any step of the way does not come.
    Tando::Board* StartToFirstAim()
    {
        if (!StartAdventure())
            return nullptr;
        if (!RunUntil([] { return Intro() != nullptr || (Rules() && Rules()->State() == Tando::LOGICSTATE_PRESHOT); }))
            return nullptr;
        if (!CloseIntro() || !RunToAiming())
            return nullptr;
        return sApp->CurBoard();
    }
};

} // namespace TandoTest
