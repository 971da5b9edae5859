#pragma once

// The rules' test board with the game's application behind it: a profile,
// the stage catalogue, the statistics and the dialog registry, on the
// 1024 by 768 layout.

#include <functional>
#include <memory>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/FixedMetricsFont.h"
#include "support/RulesFixture.h"

namespace TandoTest {

// The game's application whose framework dialogs get a measuring font, as
// the game's own dialogs carry their fonts.
class RulesTestApp : public Tando::GalvorApp {
public:
    explicit RulesTestApp(const Tando::GameServices& services = Tando::GameServices())
        : Tando::GalvorApp(services)
    {
    }

    Tando::Dialog* NewDialog(int id, bool modal, const Tando::TandoString& header, const Tando::TandoString& lines,
                             const Tando::TandoString& footer, int buttonMode) override
    {
        Tando::Dialog* dialog = Tando::GalvorApp::NewDialog(id, modal, header, lines, footer, buttonMode);
        dialog->SetHeaderFont(&mFont);
        dialog->SetLinesFont(&mFont);
        dialog->SetButtonFont(&mFont);
        return dialog;
    }

    FixedMetricsFont mFont;
};

class RulesAppBoard : public RulesBoard {
public:
    explicit RulesAppBoard(uint32_t seed = 4357)
        : RulesAppBoard(seed,
                        [](const Tando::GameServices& services) { return std::make_unique<RulesTestApp>(services); })
    {
    }

protected:
    using AppMaker = std::function<std::unique_ptr<RulesTestApp>(const Tando::GameServices&)>;

    // For a fixture whose application stands in for more of the real one.
    RulesAppBoard(uint32_t seed, const AppMaker& makeApp)
        : RulesBoard(seed)
    {
        // The application draws on from the generator the board was seeded
        // on, so the seed holds for the whole play, numbers the objects on
        // from the board's and plays the sounds bound for the board.
        Tando::GameServices services;
        services.mRandom = Tando::GetGameServices().mRandom;
        services.mLastSortId = Tando::GetGameServices().mLastSortId;
        services.mResources = Tando::GetGameServices().mResources;
        mApp = makeApp(services);
        LeaveServicesToApplication();
        mApp->ChooseDisplay(768, 1024);
        mBoard->SetHost(mApp.get());
        // The fixture's level is listed, as every level the game plays is:
        // a saved game or replay of it reads back.
        Tando::SmartPtr<Tando::LevelInfo> fixture(new Tando::LevelInfo());
        fixture->mFileName = "fixture";
        mApp->Stages()->AddLevel(fixture);
        // The results dialog a board made with its application has.
        mBoard->ResultsHost();
        mApp->SetCurProfile(&mProfile);
        // A profile well into the game unless a test says otherwise.
        mProfile.SetmMaxStage(3);
        mProfile.SetmMaxLevel(2);
        mProfile.mFirstStage = 0;
        mProfile.mLastStage = 10;
    }

public:
    ~RulesAppBoard()
    {
        mBoard.reset();
        mApp.reset();
    }

    RulesAppBoard(const RulesAppBoard&) = delete;
    RulesAppBoard& operator=(const RulesAppBoard&) = delete;

    std::unique_ptr<RulesTestApp> mApp;
    Tando::PlayerInfo mProfile;
};

} // namespace TandoTest
