#pragma once

// The help screen's page content, inside its scroll view: a summary text
// across the top, then a column of panels, each a framed picture beside its
// text (pages 1 to 8) or a style-shot row (pages 9 to 13). Page 5 shows four
// game-mode pictures rendered once, at construction, from the main menu's
// button picture.

#include <string>

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class ScreenApp;
class Graphics;
class MemoryImage;

class HelpWidget : public Widget {
public:
    static constexpr int FIRST_PAGE = 1;
    static constexpr int LAST_PAGE = 13;
    static constexpr int MODE_PICTURES = 4;

    explicit HelpWidget(ScreenApp* app);
    ~HelpWidget() override;

    HelpWidget(const HelpWidget&) = delete;
    HelpWidget& operator=(const HelpWidget&) = delete;

    // Clamped to 1..13.
    void SetCurPage(int page);
    int GetCurPage() const { return mCurPage; }

    // The page's summary text; empty outside 1..13.
    static std::wstring GetSummaryText(int page);
    // The summary's height on the page: its wrapped height plus one line.
    static int GetSummaryHeight(int page);
    // Panels on the page: 3 on page 7, else 4.
    static int GetPanelCount(int page);
    // The text rectangle of panel i, style-shot tall when asked.
    static TRect<int> GetPanelRect2(int panel, int page, bool styleShot);
    static void DrawSummaryText(Graphics* g, std::wstring text);
    static void DrawPanelRect2(Graphics* g, int panel, int page, std::wstring text);
    static void DrawStyleShotText(Graphics* g, int row, int page, std::wstring name, std::wstring points,
                                  std::wstring description);

    void DrawPage1(Graphics* g);
    void DrawPage2(Graphics* g);
    void DrawPage3(Graphics* g);
    void DrawPage4(Graphics* g);
    void DrawPage5(Graphics* g);
    void DrawPage6(Graphics* g);
    void DrawPage7(Graphics* g);
    void DrawPage8(Graphics* g);
    void DrawPage9(Graphics* g);
    void DrawPage10(Graphics* g);
    void DrawPage11(Graphics* g);
    void DrawPage12(Graphics* g);
    void DrawPage13(Graphics* g);

    void Draw(Graphics* g) override;

    int mCurPage = -1;
    ScreenApp* mApp;
    MemoryImage* mModePictures[MODE_PICTURES] = {}; // owned

private:
    void BuildModePicture(int index, bool evening);
    void DrawPicturePage(Graphics* g, int page);
    void DrawStyleShotPage(Graphics* g, int page);
};

} // namespace Tando
