// The profile dialogs as the application runs them on the generated bundle:
// choosing a profile from the list, creating one (empty names, name
// conflicts, names with Latin-1 letters kept through a save and a load),
// renaming and deleting, with the current profile kept in step; a first
// save that fails said over the menu the certificate leaves for. Pictures of
// the profile list, the rename dialog, the delete question and that notice
// over the menu are written to the test's working folder (<build>/tests
// under ctest).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Menus/LoadingScreen.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "Galvor/Menus/UserDialog.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/GalvorListWidget.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/PlayerFileFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// One application, sApp, is shared by the tests of this suite: SetUpTestSuite opens the menus
// once. A test therefore has to leave no dialog, profile or player file behind for the next one,
// and Reset sees to that. The tests drive the dialogs by number, with 1000 as the accepting button
// and 1001 as the cancelling one.
class ProfileDialogs : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    // Reset works through the application and its profiles, so it runs before the base class takes
    // down its part.
    void TearDown() override
    {
        Reset();
        MenuBundleTest::TearDown();
    }

    // No dialog and no profile.
    static void Reset()
    {
        // The first entry is looked up afresh on each pass because KillDialog changes the map, so
        // an iterator kept across the call could go stale.
        while (!sApp->mDialogMap.empty())
            sApp->KillDialog(sApp->mDialogMap.begin()->first);
        // Dialogs still sliding off leave at the end of their slides.
        Settle();
        // The current profile is a pointer handed out by the profile manager, so it is let go
        // before Clear empties the map.
        sApp->SetCurProfile(nullptr);
        // The files go while the map still lists their owners; after Clear there would be no
        // profile left to ask.
        for (auto& entry : sApp->Profiles()->GetProfileMap())
            entry.second.DeleteUserFiles();
        sApp->Profiles()->Clear();
    }

    // The profiles by name; the first becomes current.
    void Profiles(std::initializer_list<const char*> names)
    {
        // A null result means that the name was not added. The assertion returns from this helper
        // alone: the calling test goes on, with no current profile set here.
        for (const char* name : names)
            ASSERT_NE(sApp->Profiles()->AddProfile(name), nullptr) << name;
        // The list must hold at least one name, since its first element is read without a check.
        sApp->SetCurProfile(sApp->Profiles()->GetProfile(*names.begin()));
    }

    // Opens the profile list, dialog 24. The result is null if no such dialog came up or it is of
    // another type.
    static UserDialog* List()
    {
        sApp->DoUserDialog();
        return dynamic_cast<UserDialog*>(sApp->GetDialog(24));
    }

    // Finds a row by selecting each in turn and asking the dialog for the selected name, so the
    // match goes through the same GetSelName that the dialog offers. When no row fits, the last
    // one stays selected, and FAIL ends this helper but not the calling test.
    static void Select(UserDialog* list, const std::string& name)
    {
        for (int i = 0; i < list->mList->GetLineCount(); ++i) {
            list->mList->SetSelect(i);
            if (list->GetSelName() == name)
                return;
        }
        FAIL() << "no row " << name;
    }

    // The same dialog class serves both uses: id 10 asks for a new player's name and id 20 for a
    // changed one. Null when that dialog is not up.
    static NewUserDialog* NameDialog(int id) { return dynamic_cast<NewUserDialog*>(sApp->GetDialog(id)); }

    // Runs 120 updates so that slides can finish, then frees what was put on the safe-delete list
    // meanwhile. Pointers to dialogs closed earlier must not be used after this.
    static void Settle()
    {
        for (int i = 0; i < 120; ++i)
            sApp->UpdateFrames();
        sApp->ProcessSafeDeleteList();
    }
};

TEST_F(ProfileDialogs, TheListsOkMakesTheSelectedProfileCurrentAndCancelChangesNothing)
{
    // Ann comes first and so is current; picking Bob can then show whether an answer changed
    // anything.
    Profiles({"Ann", "Bob"});
    UserDialog* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mHost, static_cast<UserDialogHost*>(sApp));
    Select(list, "Bob");
    sApp->DialogButtonDepress(24, 1001);
    EXPECT_EQ(sApp->CurProfile()->mName, "Ann");
    EXPECT_EQ(sApp->GetDialog(24), nullptr);

    // Cancel closed the first list, so the old pointer is replaced by that of a newly opened one.
    list = List();
    Select(list, "Bob");
    sApp->DialogButtonDepress(24, 1000);
    EXPECT_EQ(sApp->CurProfile()->mName, "Bob");
    EXPECT_EQ(sApp->GetDialog(24), nullptr);
    // A second answer finds no list and does nothing.
    sApp->FinishUserDialog(true);
    EXPECT_EQ(sApp->CurProfile()->mName, "Bob");
}

TEST_F(ProfileDialogs, ADoubleTapOnARowChoosesItAsOkDoes)
{
    Profiles({"Ann", "Bob"});
    UserDialog* list = List();
    ASSERT_NE(list, nullptr);
    int row = 0;
    for (; row < list->mList->GetLineCount(); ++row)
        if (list->mList->GetStringAt(row) == L"Bob")
            break;
    // The handler is called directly with the row found by its text; the 2 makes it a double tap.
    // No button is pressed, yet the list must close.
    list->ListClicked(0, row, 2);
    EXPECT_EQ(sApp->CurProfile()->mName, "Bob");
    EXPECT_EQ(sApp->GetDialog(24), nullptr);
}

// Runs a table of answers to the name dialog, each from an empty state, and checks three things:
// the message, whether the name dialog stays, and which profiles exist.
TEST_F(ProfileDialogs, CreatingChecksTheNameTheApplicationsWay)
{
    // The typed text is wide, while the created name is in single-byte Latin-1, the form in which
    // profiles hold it.
    struct Case {
        const wchar_t* typed;
        bool haveProfile;
        int button;
        const wchar_t* message; // header of dialog 11; null: none
        bool nameDialogStays;
        const char* created; // null: nothing created
    };
    // With a profile present, a blank name or Cancel just closes the dialog. Without one, a player
    // is required, so even Cancel with "Zed" typed brings the message. "ann" clashes with "Ann"
    // because letter case is ignored. In the last row the two spaces become one, and the dialog is
    // still up right after the profile is made. The escape \xEB ends at the space, which is no hex
    // digit.
    const Case cases[] = {
        {L"   ", true, 1000, nullptr, false, nullptr},
        {L"", false, 1000, L"Enter Your Name", true, nullptr},
        {L"", false, 1001, L"Enter Your Name", true, nullptr},
        {L"Zed", false, 1001, L"Enter Your Name", true, nullptr},
        {L"ann", true, 1000, L"Name Conflict", true, nullptr},
        {L"Zed", true, 1001, nullptr, false, nullptr},
        {L"Zo\u00EB  Li", true, 1000, nullptr, true, "Zo\xEB Li"},
    };
    int index = 0;
    for (const Case& c : cases) {
        ++index;
        if (c.haveProfile)
            Profiles({"Ann"});
        sApp->DoCreateUserDialog();
        NewUserDialog* dialog = NameDialog(10);
        ASSERT_NE(dialog, nullptr);
        dialog->SetName(c.typed);
        sApp->DialogButtonDepress(10, c.button);
        const std::string where = "case " + std::to_string(index);
        Dialog* message = sApp->GetDialog(11);
        if (c.message) {
            ASSERT_NE(message, nullptr) << where;
            EXPECT_EQ(message->mHeader, c.message) << where;
        } else {
            EXPECT_EQ(message, nullptr) << where;
        }
        EXPECT_EQ(sApp->GetDialog(10) != nullptr, c.nameDialogStays) << where;
        // For example, the last case expects 1 + 1 = 2 profiles, and the second, with none before
        // and none made, expects 0.
        const size_t expected = (c.haveProfile ? 1u : 0u) + (c.created ? 1u : 0u);
        EXPECT_EQ(sApp->Profiles()->GetProfileMap().size(), expected) << where;
        if (c.created) {
            ASSERT_NE(sApp->CurProfile(), nullptr);
            EXPECT_EQ(sApp->CurProfile()->mName, c.created);
        }
        // Without this, Ann and any open dialog would carry over, and adding Ann again or counting
        // profiles would go wrong in the next case.
        Reset();
    }
}

TEST_F(ProfileDialogs, ANameWithLatinLettersSurvivesSaveAndLoad)
{
    sApp->DoCreateUserDialog();
    NameDialog(10)->SetName(L"J\u00F6rg");
    sApp->DialogButtonDepress(10, 1000);
    ASSERT_NE(sApp->CurProfile(), nullptr);
    // The id is copied out because Clear below discards the profile it belongs to.
    const uint32_t id = sApp->CurProfile()->mId;
    sApp->SetCurProfile(nullptr);
    sApp->Profiles()->Clear();
    // The test makes no save call of its own, so Load can find the name only if the steps above
    // wrote it.
    sApp->Profiles()->Load();
    PlayerInfo* loaded = sApp->Profiles()->GetProfile("J\xF6rg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mId, id);
    sApp->SetCurProfile(loaded);
    UserDialog* list = List();
    // Back in the list the name is wide again, which checks the conversion in the other direction
    // too.
    EXPECT_EQ(list->mList->GetStringAt(0), L"J\u00F6rg");
}

TEST_F(ProfileDialogs, AMessageGivesTheNameFieldTheKeyboardBack)
{
    Profiles({"Ann"});
    sApp->DoCreateUserDialog();
    NameDialog(10)->SetName(L"ANN");
    sApp->DialogButtonDepress(10, 1000);
    ASSERT_NE(sApp->GetDialog(11), nullptr);
    // The focus is taken away on purpose, so that finding it on the name field afterwards proves
    // that answering the message put it there.
    sApp->mWidgetManager->SetFocus(nullptr);
    sApp->DialogButtonDepress(11, 1000);
    EXPECT_EQ(sApp->GetDialog(11), nullptr);
    ASSERT_NE(NameDialog(10), nullptr);
    EXPECT_EQ(sApp->mWidgetManager->mFocusWidget, static_cast<Widget*>(NameDialog(10)->mNameField));
}

TEST_F(ProfileDialogs, RenamingKeepsTheCurrentProfileUnderItsNewName)
{
    Profiles({"Ann", "Bob"});
    PlayerInfo* ann = sApp->CurProfile();
    const uint32_t id = ann->mId;
    // A value other than a fresh profile would be expected to have, set as a marker: finding it
    // after the rename shows that the record moved along with the name.
    ann->SetmMaxStage(4);
    UserDialog* list = List();
    Select(list, "Ann");
    list->ButtonDepress(UserDialog::BUTTON_RENAME);
    NewUserDialog* rename = NameDialog(20);
    ASSERT_NE(rename, nullptr);
    // Ends the slide at once, so that the position checked below is the resting place and not a
    // point on the way.
    rename->FinishScroll();
    EXPECT_EQ(rename->GetName(), "Ann") << "starts with the old name";
    EXPECT_EQ(rename->mY, 0) << "at the top, above the keyboard";
    rename->SetName(L"Anna");
    sApp->DialogButtonDepress(20, 1000);
    EXPECT_EQ(sApp->GetDialog(20), nullptr);
    ASSERT_NE(sApp->CurProfile(), nullptr);
    // The profile is fetched again through CurProfile rather than through the pointer taken before
    // the rename, so the check covers what the application now holds as current.
    EXPECT_EQ(sApp->CurProfile()->mName, "Anna");
    EXPECT_EQ(sApp->CurProfile()->mId, id);
    EXPECT_EQ(sApp->CurProfile()->GetmMaxStage(), 4);
    EXPECT_EQ(list->GetSelName(), "Anna");
    EXPECT_EQ(sApp->Profiles()->GetProfile("Ann"), nullptr);
}

TEST_F(ProfileDialogs, RenamingToOtherLettersOrToATakenName)
{
    Profiles({"Ann", "Bob"});
    UserDialog* list = List();
    Select(list, "Bob");
    // Opens the dialog directly instead of through the list's button; the open list must still
    // show the new name afterwards.
    sApp->DoRenameUserDialog("Bob");
    // "BOB" differs from "Bob" in case alone. The name check ignores case, so this passes only if
    // a profile does not clash with itself.
    NameDialog(20)->SetName(L"BOB");
    sApp->DialogButtonDepress(20, 1000);
    EXPECT_EQ(list->GetSelName(), "BOB");
    EXPECT_EQ(sApp->CurProfile()->mName, "Ann") << "another profile stays current";

    sApp->DoRenameUserDialog("BOB");
    NameDialog(20)->SetName(L"ann");
    sApp->DialogButtonDepress(20, 1000);
    Dialog* message = sApp->GetDialog(21);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->mHeader, L"Name Conflict");
    EXPECT_NE(sApp->GetDialog(20), nullptr) << "another try";
    sApp->DialogButtonDepress(21, 1000);
    EXPECT_EQ(sApp->GetDialog(21), nullptr);

    // Cancel, or an empty name, keeps the name.
    NameDialog(20)->SetName(L"Carl");
    // This answers the same dialog 20 that the name conflict left up, now holding "Carl".
    sApp->DialogButtonDepress(20, 1001);
    EXPECT_EQ(sApp->GetDialog(20), nullptr);
    sApp->DoRenameUserDialog("BOB");
    NameDialog(20)->SetName(L"  ");
    sApp->DialogButtonDepress(20, 1000);
    EXPECT_EQ(sApp->GetDialog(20), nullptr);
    EXPECT_NE(sApp->Profiles()->GetProfile("BOB"), nullptr);
}

TEST_F(ProfileDialogs, DeletingTheCurrentProfileMakesTheNewlySelectedOneCurrent)
{
    // Bob is named first so that the profile about to be deleted is the current one.
    Profiles({"Bob", "Ann", "Cat"});
    UserDialog* list = List();
    Select(list, "Bob");
    list->ButtonDepress(UserDialog::BUTTON_DELETE);
    Dialog* question = sApp->GetDialog(2);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mHeader, L"Delete User?");
    EXPECT_EQ(question->mLines, L"This will permanently remove 'Bob' from the player roster!");
    EXPECT_EQ(question->mYesButton->mLabel, L"Delete");
    EXPECT_EQ(question->mNoButton->mLabel, L"Cancel");
    sApp->DialogButtonDepress(2, 1001);
    EXPECT_NE(sApp->Profiles()->GetProfile("Bob"), nullptr);

    // The refused question left the list open with Bob still selected, so the button asks about
    // him again.
    list->ButtonDepress(UserDialog::BUTTON_DELETE);
    sApp->DialogButtonDepress(2, 1000);
    EXPECT_EQ(sApp->Profiles()->GetProfile("Bob"), nullptr);
    ASSERT_NE(sApp->CurProfile(), nullptr);
    // The test does not fix which row the list moves to; it requires that the current profile and
    // the selection agree.
    EXPECT_EQ(sApp->CurProfile()->mName, list->GetSelName());
}

TEST_F(ProfileDialogs, DeletingAnotherProfileKeepsTheCurrentAndTheLastOneAsksForANew)
{
    Profiles({"Ann", "Bob"});
    UserDialog* list = List();
    Select(list, "Bob");
    sApp->DoConfirmDeleteUserDialog("Bob");
    sApp->DialogButtonDepress(2, 1000);
    EXPECT_EQ(sApp->CurProfile()->mName, "Ann");
    EXPECT_EQ(sApp->Profiles()->GetProfileMap().size(), 1u);

    Select(list, "Ann");
    sApp->DoConfirmDeleteUserDialog("Ann");
    sApp->DialogButtonDepress(2, 1000);
    // With no profile left there is none to make current, so the pointer must be null and the
    // dialog for a new player opens by itself.
    EXPECT_EQ(sApp->CurProfile(), nullptr);
    EXPECT_TRUE(sApp->Profiles()->GetProfileMap().empty());
    EXPECT_NE(NameDialog(10), nullptr) << "a new profile is asked for";
}

// A new player whose first save fails: the notice said over the certificate
// is still on top once the stamp has sent the certificate off and the main
// menu has slid on, seen there and taking the touches until it is answered.
TEST_F(ProfileDialogs, AFirstSaveThatFailsIsSaidOverTheMenuThatFollows)
{
    ASSERT_TRUE(sGL->IsReady());
    sApp->ShowLoadingScreen();
    LoadingScreen* loading = GalvorAppStaging::CurLoadingScreen(*sApp);
    ASSERT_NE(loading, nullptr);
    loading->ButtonDepress(0); // PLAY without a player: the certificate
    NewUserDialog* certificate = NameDialog(DIALOG_NEW_USER);
    ASSERT_NE(certificate, nullptr);
    certificate->SetName(L"Ann");
    {
        // The full disk lasts for this block alone, so the save made by the answer fails while
        // later writes are not affected.
        PlayerFileTest::FullDisk full;
        sApp->DialogButtonDepress(DIALOG_NEW_USER, Dialog::ButtonIdYes);
    }
    ASSERT_NE(sApp->CurProfile(), nullptr);
    Dialog* notice = sApp->GetDialog(DIALOG_SAVE_ERROR);
    ASSERT_NE(notice, nullptr);
    // A new player has no earlier save to keep.
    EXPECT_EQ(notice->mLines.find(L"Your last save is kept"), std::wstring::npos) << WStringToString(notice->mLines);
    // The stamp, the certificate's leave and the menu's slide.
    for (int i = 0; i < 1000 && !(sApp->CurMainMenu() && sApp->Mover()->mMovingWidgets.empty()); ++i)
        sApp->UpdateFrames();
    // The loop above stops once the menu exists and nothing moves, or after 1000 frames at the
    // latest; the assertions below tell the two apart.
    sApp->ProcessSafeDeleteList();
    ASSERT_NE(sApp->CurMainMenu(), nullptr);
    ASSERT_TRUE(sApp->Mover()->mMovingWidgets.empty());
    EXPECT_EQ(sApp->GetDialog(DIALOG_NEW_USER), nullptr);
    // Comparing the pointers shows that this is the very notice raised earlier, not a second one
    // opened over the menu.
    ASSERT_EQ(sApp->GetDialog(DIALOG_SAVE_ERROR), notice) << "unanswered, still up";
    WidgetManager* manager = sApp->mWidgetManager;
    // Drawn over the menu: only its own button lies above it.
    const auto above = std::find(manager->mChildren.begin(), manager->mChildren.end(), notice);
    ASSERT_NE(above, manager->mChildren.end());
    for (auto it = std::next(above); it != manager->mChildren.end(); ++it)
        EXPECT_EQ(*it, notice->mYesButton) << "something is drawn over the notice";
    EXPECT_EQ(manager->mBaseModalWidget, notice) << "the menu takes no touch before the answer";

    // Seen: hiding it changes what its place shows.
    const TandoTest::PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "ProfileFirstSaveErrorOverMenu").empty());
    notice->SetVisible(false);
    const TandoTest::PixelImage under = DrawScreen();
    // Shown again before it is answered, so that the last steps work on the notice as a player
    // would see it.
    notice->SetVisible(true);
    int differing = 0;
    for (int y = notice->mY; y < notice->mY + notice->mHeight; y += 4)
        for (int x = notice->mX; x < notice->mX + notice->mWidth; x += 4)
            differing += shown.At(x, y).r != under.At(x, y).r || shown.At(x, y).g != under.At(x, y).g ||
                         shown.At(x, y).b != under.At(x, y).b;
    // Every fourth pixel is compared in both directions. A notice of 400 by 200 would give 100 *
    // 50 = 5000 samples, of which more than 2500 must differ.
    const int samples = (notice->mWidth / 4) * (notice->mHeight / 4);
    EXPECT_GT(differing, samples / 2);

    // Answered, it goes and the menu takes the touches.
    sApp->DialogButtonDepress(DIALOG_SAVE_ERROR, Dialog::ButtonIdYes);
    EXPECT_EQ(sApp->GetDialog(DIALOG_SAVE_ERROR), nullptr);
    // The notice may still be sliding off after the answer, so the modal widget is checked once
    // the slides are over.
    Settle();
    EXPECT_EQ(manager->mBaseModalWidget, nullptr);
}

// A list whose top id is the range's last (kept with the fuzz inputs: Kim on
// 1 with her file, Ann on 2 with none yet, Zed on the top id): a player made
// through the new-player dialog takes an id none of them has, and the list
// written with them reads again with one player to each id.
TEST_F(ProfileDialogs, ANewPlayerBesideAListAtItsTopIdTakesAnIdNoOneHas)
{
    const std::string dir = PlayerFile::UserDataDir();
    // Four steps up from this source file: App, Galvor, tests, then the project's root, where the
    // fuzz folder lies.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    // Replaces the player list that Load reads. The folder and file name are joined by plain
    // concatenation, so the folder has to end with a separator.
    std::filesystem::copy_file(root /
                                   "fuzz/regressions/ProfileList/profile-list-top-id-new-player-takes-a-listed-id.dat",
                               dir + "users.dat", std::filesystem::copy_options::overwrite_existing);
    {
        PlayerInfo kim;
        kim.mId = 1;
        ASSERT_TRUE(kim.SaveDetails());
    }
    sApp->Profiles()->Load();
    ASSERT_EQ(sApp->Profiles()->GetProfileMap().size(), 3u);
    sApp->SetCurProfile(sApp->Profiles()->GetProfile("Kim"));

    sApp->DoCreateUserDialog();
    NewUserDialog* dialog = NameDialog(DIALOG_NEW_USER);
    ASSERT_NE(dialog, nullptr);
    dialog->SetName(L"Bo");
    sApp->DialogButtonDepress(DIALOG_NEW_USER, Dialog::ButtonIdYes);
    EXPECT_EQ(sApp->GetDialog(11), nullptr) << "no message";
    ASSERT_NE(sApp->CurProfile(), nullptr);
    EXPECT_EQ(sApp->CurProfile()->mName, "Bo");
    // Counting on from the top id, 0xFFFFFFFF, would wrap to 0 in 32 bits. With 1 and 2 taken, 3
    // is the lowest id above them that is free.
    EXPECT_EQ(sApp->CurProfile()->mId, 3u) << "past Kim's 1 and Ann's 2";

    // A second manager reads the list from disk, so the checks see what was written and not what
    // the application holds in memory.
    ProfileMgr next;
    // The result is dropped: this clears earlier reports, so that the check after Load speaks for
    // that load alone.
    PlayerFile::TakeKeptAside();
    next.Load();
    EXPECT_TRUE(PlayerFile::TakeKeptAside().empty()) << "the list written is whole";
    std::set<uint32_t> ids;
    for (const auto& entry : next.GetProfileMap())
        EXPECT_TRUE(ids.insert(entry.second.mId).second) << entry.first << " shares id " << entry.second.mId;
    // Kim, Ann and Zed keep their ids and Bo adds 3; a set alone would hide a shared id, which the
    // insertion check above catches.
    EXPECT_EQ(ids, (std::set<uint32_t>{1, 2, 3, 0xFFFFFFFFu}));
}

TEST_F(ProfileDialogs, ProfileDialogsAreWrittenAsPictures)
{
    ASSERT_TRUE(sGL->IsReady());
    Profiles({"Ann", "Bob", "Cat"});
    // The opener is a plain function pointer, so the lambdas below may capture nothing; they reach
    // the application through the static sApp.
    struct Shot {
        const char* name;
        void (*open)();
        int id;
    };
    const Shot shots[] = {
        {"ProfileList", [] { sApp->DoUserDialog(); }, 24},
        {"ProfileRename", [] { sApp->DoRenameUserDialog("Bob"); }, 20},
        {"ProfileDelete", [] { sApp->DoConfirmDeleteUserDialog("Bob"); }, 2},
    };
    for (const Shot& shot : shots) {
        shot.open();
        GalvorDialog* dialog = dynamic_cast<GalvorDialog*>(sApp->GetDialog(shot.id));
        ASSERT_NE(dialog, nullptr) << shot.name;
        // Puts the dialog at its resting place, and the update after it lets the widgets follow
        // before the picture is drawn.
        dialog->FinishScroll();
        sApp->UpdateFrames();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), shot.name).empty());
        // Removed and freed before the next shot, so that each picture shows one dialog.
        sApp->KillDialog(shot.id);
        sApp->ProcessSafeDeleteList();
    }
}

} // namespace
