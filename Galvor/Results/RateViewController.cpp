/*
 * Puts up a full-screen prompt with three answer buttons, passes the chosen answer to the launch
 * tracker and takes itself down. The constructor makes the buttons with ids equal to their loop
 * index, and ButtonDepress reads the same ids back. Update only steps the alpha with which Draw
 * then paints the cover. The buttons belong to this object: they are added and removed along with
 * the prompt and deleted in its destructor. Every answer goes through Close, which ends the modal
 * state before the widget leaves its manager.
 */
#include "Galvor/Results/RateViewController.h"

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Results/ScreenApp.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

constexpr float FADE_STEP = 10.0f;
// On the 0 to 255 scale of Color, so the finished cover is still see-through, at about 39 percent.
constexpr float COVER_ALPHA = 100.0f;
constexpr int RATE_BUTTON_GAP = 10;

} // namespace

RateViewController::RateViewController(ScreenApp* app)
    : GalvorDialog(DIALOG_ID, true, L"", L"", L"", ButtonsNone),
      mApp(app),
      mBodyText(ResultsText(1019, L"ZIndlE nEEds you! Think ZIndlE is AwEsomE? 5 stAr AwEsomE?  WEll, now\u2019s your "
                                  L"chAncE to tEll thE world.")),
      mBoxRect(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT)
{
    const int w = Res().IMAGE_DLG_BUTTON3 != nullptr ? Res().IMAGE_DLG_BUTTON3->GetWidth() : 0;
    // One button is a third of the picture's height. Without the picture the buttons get the size
    // 0 by 0.
    const int h = Res().IMAGE_DLG_BUTTON3 != nullptr ? Res().IMAGE_DLG_BUTTON3->GetHeight() / 3 : 0;
    const std::wstring labels[] = {ResultsText(1016, L"Rate Now"), ResultsText(1017, L"Rate Later"),
                                   ResultsText(1018, L"No Thanks")};
    // Labels and members stand in the order of the ids 0, 1 and 2, because k is both the button id
    // and the index into the two arrays. Reordering one of them alone would file a press under the
    // wrong answer.
    GalvorButton** buttons[] = {&mRateNowButton, &mRateLaterButton, &mNoThanksButton};
    for (int k = 0; k < 3; ++k) {
        GalvorButton* button = MakeButton(k, this, labels[k], Res().IMAGE_DLG_BUTTON3);
        button->SetVisible(true);
        // Each top lies one height plus the gap below the last: with h = 40 the buttons start 0,
        // 50 and 100 below the first one's place.
        button->Resize(Tando::Layout().RATE_BOX_BTN_X_OFFSET,
                       Tando::Layout().RATE_BOX_Y + Tando::Layout().RATE_BOX_BTN_Y_OFFSET + k * (h + RATE_BUTTON_GAP),
                       w, h);
        *buttons[k] = button;
        AddWidget(button);
    }
}

RateViewController::~RateViewController()
{
    // Each button leaves the widget list before it is deleted, so the list keeps no pointer to a
    // freed button.
    for (GalvorButton* button : {mRateNowButton, mRateLaterButton, mNoThanksButton}) {
        RemoveWidget(button);
        delete button;
    }
}

void RateViewController::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
    for (GalvorButton* button : {mRateNowButton, mRateLaterButton, mNoThanksButton})
        AddWidget(button);
}

void RateViewController::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
    for (GalvorButton* button : {mRateNowButton, mRateLaterButton, mNoThanksButton})
        RemoveWidget(button);
}

void RateViewController::Update()
{
    // The application slides the prompt on; only the cover fades here.
    if (mOverlayFading != 0.0f) {
        mOverlayAlpha += FADE_STEP;
        // Tested after the step: from 0 in steps of 10, the tenth update reaches 100 and ends the
        // fade, and the alpha stays there.
        if (mOverlayAlpha >= COVER_ALPHA)
            mOverlayFading = 0.0f;
    }
}

void RateViewController::Resize(int x, int y, int w, int h)
{
    // Nothing here follows a new size: mBoxRect and the buttons keep the places the constructor
    // gave them.
    Widget::Resize(x, y, w, h);
}

void RateViewController::Draw(Graphics* g)
{
    Dialog::Draw(g);
    // The cover goes down before the box, so it darkens what lies behind the prompt and not the
    // prompt itself.
    g->SetColor(Color(0, 0, 0, static_cast<int>(mOverlayAlpha)));
    g->FillRect(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    mTextRect = TRect<int>(Tando::Layout().RATE_BOX_X + Tando::Layout().RATE_BOX_CONTENT_TEXT_X_OFFSET,
                           Tando::Layout().RATE_BOX_Y + Tando::Layout().RATE_BOX_CONTENT_TEXT_Y_OFFSET,
                           Tando::Layout().RATE_BOX_CONTENT_TEXT_W, Tando::Layout().RATE_BOX_CONTENT_TEXT_H);
    DrawDialogFill(g, mBoxRect, 0x120952, 0x170B64);
    if (Res().IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(mBoxRect, Res().IMAGE_DLG_DIALOGBOX);
    g->SetColor(Color::White);
    if (Res().IMAGE_DUNRO_WANTS_YOU != nullptr) {
        g->DrawImage(Res().IMAGE_DUNRO_WANTS_YOU, 40, 65);
        // The speech bubble's place follows the character's width, for example x = 210 for a
        // picture 200 wide, so it is drawn only along with the character.
        if (Res().IMAGE_RATE_SPEECH_BUBBLE != nullptr)
            g->DrawImage(Res().IMAGE_RATE_SPEECH_BUBBLE, Res().IMAGE_DUNRO_WANTS_YOU->GetWidth() + 10, 120);
    }
    if (Res().FONT_OVERLOAD24GRAD1 != nullptr) {
        g->SetFont(Res().FONT_OVERLOAD24GRAD1);
        WriteCenteredLine(g, Tando::Layout().DIALOG_HEADER_FONT_OFFSET_Y, ResultsText(1015, L"Zindle Needs You!"));
    }
    if (Res().FONT_OVERLOAD12 != nullptr) {
        g->SetColor(Color(0x0B0639, 255));
        g->SetFont(Res().FONT_OVERLOAD12);
        WriteWordWrapped(g, mTextRect, mBodyText, -1, 0);
    }
}

void RateViewController::Close()
{
    mVisible = false;
    if (mManager != nullptr) {
        // Shown as the base modal widget: the screens below take input again.
        mManager->RemoveBaseModal(this);
        mManager->RemoveWidget(this);
    }
}

void RateViewController::ButtonDepress(int id)
{
    switch (id) {
    case RATE_NOW_ID:
        Log(LogLevel::Info, "RatePrompt", "Rate now");
        AppDidRate();
        Close();
        break;
    case RATE_LATER_ID:
        Log(LogLevel::Info, "RatePrompt", "Rate later");
        ResetAppLaunchCount();
        Close();
        break;
    case NO_THANKS_ID:
        Log(LogLevel::Info, "RatePrompt", "No thanks");
        AppDidDeclineToRate();
        Close();
        // Runs after Close, so the application checks again with this prompt already out of the
        // manager.
        mApp->CheckConditionsToRate();
        break;
    default: break;
    }
}

} // namespace Tando
