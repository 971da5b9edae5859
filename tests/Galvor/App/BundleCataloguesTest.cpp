// The game's readers take the content tool's generated catalogues without a
// single error: the stages, the challenges and the characters.
#include <gtest/gtest.h>

#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/LogCapture.h"

using namespace Tando;

namespace {

// Feeds the generated character, stage and challenge catalogues to the application's own readers
// and takes the captured log after each load, so that a complaint is charged to the catalogue that
// caused it.
const std::string BUNDLE = ZINDLE_BUNDLE_DIR;

TEST(BundleCatalogues, StagesChallengesAndCharactersReadWithoutAnError)
{
    SetResourceDirOption(std::string());
    SetResourceDirOption(BUNDLE);
    GalvorApp app;
    TandoTest::LogCapture log;
    app.Characters()->ReadConfig(BUNDLE + "/characters/1024x768/characters.cfg");
    const std::string characters = log.Take();
    // The search leaves out the first letter, so that both "Error" and "error" are found.
    EXPECT_EQ(characters.find("rror"), std::string::npos) << characters;
    EXPECT_EQ(app.Characters()->Characters().size(), 11u);

    app.Stages()->Load((BUNDLE + "/levels/stages.cfg").c_str());
    const std::string stages = log.Take();
    EXPECT_EQ(stages.find("rror"), std::string::npos) << stages;

    app.Trophies()->Load((BUNDLE + "/levels/trophy.cfg").c_str());
    const std::string trophies = log.Take();
    EXPECT_EQ(trophies.find("rror"), std::string::npos) << trophies;
    // The checks above are all EXPECTs, so a failed one still gets here and the folder does not
    // stay set for later tests.
    SetResourceDirOption(std::string());
}

} // namespace
