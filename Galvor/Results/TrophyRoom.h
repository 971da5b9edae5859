#pragma once

// The base pack's trophy room: a full-screen game dialog with the shelf of up
// to thirteen badges and trophies earned in the pack and, apart, the trophy
// for acing every level. Badges earned since the last visit are revealed one
// after another (stage badges with a ring of stars, the three trophies
// rising with a halo, rays and stars); the aced trophy, when newly earned,
// comes last. A text button then leaves for the caller's destination. The new
// badge count is saved when the room opens and the aced flag when its reveal
// ends, so a room left early or opened again reveals nothing twice.
// Ticks are the 100 Hz update steps. Main thread only.

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

class ScreenApp;
class HyperlinkWidget;
class Image;

class TrophyRoom : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_TROPHY_ROOM;
    static constexpr int LEAVE_BUTTON_ID = 3000;
    static constexpr int BADGE_COUNT = 13; // locations 0-12; 13 is the aced trophy
    static constexpr int ACED_LOCATION = 13;
    static constexpr int BADGE_DURATION = 250;
    static constexpr int REVEAL_WAIT = 100;

    enum DESTINATION { TO_ADVENTURE_SCREEN = 0, TO_MAIN_MENU = 1, TO_GAME = 2 };

    TrophyRoom(ScreenApp* app, DESTINATION destination);
    ~TrophyRoom() override;
    TrophyRoom(const TrophyRoom&) = delete;
    TrophyRoom& operator=(const TrophyRoom&) = delete;

    void Update() override;
    void Draw(Graphics* g) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    void LeaveRoom();
    void StartTrophyEffect();
    void StartBadgeEffect();
    void DrawTrophyEffect(Graphics* g);
    void DrawBadgeEffect(Graphics* g);

    // The badge count of the current profile: its base-pack stage, one for
    // every challenge won, one more for every level cleared after that.
    static int ComputeBadgeCount(ScreenApp* app);
    static Image* BadgeImage(int index);

    ScreenApp* mApp;
    HyperlinkWidget* mLeaveButton = nullptr;
    int mTrophyTick = 0, mTrophyDuration = 0;
    int mBadgeTick = 0, mBadgeDuration = 0;
    bool mAcedReveal = false;
    bool mAced = false;
    int mRevealIndex = -1;
    int mBadgeCount = 0;
    bool mFirstStep = true;
    int mWait = 0;
    DESTINATION mDestination;

private:
    bool AcedShown() const;
    void SaveProfile();
};

} // namespace Tando
