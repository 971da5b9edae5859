// The sound ids of the minimal sound manager, as the resource manager loads
// and frees sounds.

#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"

#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

using Tando::CoreAudioSoundManager;

TEST(CoreAudioSoundManager, HandsOutFreeIdsAndKeepsWhatWasLoadedIntoThem)
{
    std::string dir = ImageFixtures::ScratchDir();
    std::string file = dir + "/pop.caf";
    ImageFixtures::WriteFile(file, {1, 2, 3});
    CoreAudioSoundManager sounds;

    EXPECT_EQ(sounds.GetFreeSoundId(), 0);
    EXPECT_FALSE(sounds.LoadSound(0, dir + "/none.caf"));
    EXPECT_FALSE(sounds.IsSoundLoaded(0));
    EXPECT_FALSE(sounds.LoadSound(CoreAudioSoundManager::MAX_SOUNDS, file)) << "ids end at 255";

    ASSERT_TRUE(sounds.LoadSound(0, file));
    EXPECT_TRUE(sounds.IsSoundLoaded(0));
    EXPECT_EQ(sounds.GetSoundPath(0), file);
    EXPECT_EQ(sounds.GetBaseVolume(0), 1.0);
    EXPECT_EQ(sounds.GetBasePan(0), 0);
    EXPECT_EQ(sounds.GetFreeSoundId(), 1);
    sounds.SetBaseVolume(0, 0.25);
    sounds.SetBasePan(0, -40);
    EXPECT_EQ(sounds.GetBaseVolume(0), 0.25);
    EXPECT_EQ(sounds.GetBasePan(0), -40);

    sounds.ReleaseSound(0);
    EXPECT_FALSE(sounds.IsSoundLoaded(0));
    EXPECT_EQ(sounds.GetFreeSoundId(), 0);

    for (unsigned id = 0; id < CoreAudioSoundManager::MAX_SOUNDS; ++id)
        ASSERT_TRUE(sounds.LoadSound(id, file));
    EXPECT_EQ(sounds.GetFreeSoundId(), -1);
    sounds.ReleaseSound(200);
    EXPECT_EQ(sounds.GetFreeSoundId(), 200);
}
