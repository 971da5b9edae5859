#pragma once

// The 32 resource groups that the game binds, by the names under which the
// resource manager loads them. ZINDLE_RESOURCE_GROUPS(X) expands to X(group)
// per group; the group's extract function is Extract<group>Resources. What a
// group binds is read from the catalogue (ResourceCatalogueList.h).

// clang-format off
#define ZINDLE_RESOURCE_GROUPS(X) \
    X(Adventure) \
    X(CharInGame) \
    X(CharSelect) \
    X(Character) \
    X(Dialog) \
    X(Fever) \
    X(Game) \
    X(Help) \
    X(IP) \
    X(IP_1) \
    X(IP_2) \
    X(IP_3) \
    X(IP_4) \
    X(IP_5) \
    X(IP_6) \
    X(IP_7) \
    X(IP_8) \
    X(IP_9) \
    X(IP_10) \
    X(LevelSelect) \
    X(LevelSelectQuorls) \
    X(Load) \
    X(LoadCommon) \
    X(LoadQuorls) \
    X(LoadingThread) \
    X(MainMenuCommon) \
    X(MainMenuQuorls) \
    X(MainMenuZindle) \
    X(Story) \
    X(StoryQuorls) \
    X(TrophyRoom) \
    X(TrophyRoomQuorls)
// clang-format on
