// Every screen and dialog the game can show, opened headless on the
// generated bundle and its widget tree walked: each visible widget's drawing
// (its pictures at their real size, not cut by any clip) lies inside its
// dialog's frame and inside the screen, no two visible buttons overlap, and
// nothing drawn over a dialog covers its title. A framed dialog keeps its
// scrolled lists (with rows in them), its own lines, boxes and buttons
// inside the panel within its frame's rims and centres its title; no
// picture covers letters drawn before it; no button's cel reaches past its
// picture; typed text reads against its field; no character portrait meets
// a character button; a picture a scroll view cuts at rest is cut by more
// than a sliver; a dialog over another covers its title whole or not at
// all, and leaves no strip of its frame's rim showing; a list's box keeps
// clear of its dialog's buttons; the zoomed play field shows only what
// follows the zoom inside a solid frame, the fire key whole over it, and
// the finale's camera nothing of the side columns magnified at any step of
// its travel. Each screen's picture is written to the test's working
// folder, and all of them to one contact sheet.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ContinueDialog.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/ResourceTables.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/AdventureScreen.h"
#include "Galvor/Menus/LevelScreen.h"
#include "Galvor/Menus/LevelThumbnailsWidget.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "Galvor/Menus/OptionsDialog.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Menus/ThumbnailDialog.h"
#include "Galvor/Menus/TrophyScreen.h"
#include "Galvor/Menus/TrophyThumbnailsWidget.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/HelpScreen.h"
#include "Galvor/Results/HelpWidget.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ButtonWidget.h"
#include "TandoAppFramework/Widgets/Checkbox.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardStaging.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/PlayFieldStaging.h"
#include "support/ReplayFixtures.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

constexpr int kLayoutScreenW = 1024;
constexpr int kLayoutScreenH = 768;
// Drawing may reach this far past an edge (anti-aliased rims, rounding).
constexpr int kLayoutSlack = 2;
// No letter is larger than this either way; a picture is.
constexpr float kLayoutLetter = 40.0f;
// A picture is larger than this both ways; a letter, a frame's strip, a
// rule are not.
constexpr float kLayoutPicture = 48.0f;

// ---- where drawing lands: every vertex the renderer batches for the screen

struct LayoutVertex {
    float x;
    float y;
    unsigned alpha;
    int primitive;
    unsigned texture;
};

// The textures the game's fonts draw their letters from.
std::set<unsigned>& LayoutFontTextures()
{
    static std::set<unsigned> textures;
    return textures;
}

// Collects the vertices drawn to the screen while it lives.
class LayoutVertexSink : public VertexSink {
public:
    explicit LayoutVertexSink(std::vector<LayoutVertex>* vertices)
        : mVertices(vertices),
          mBefore(SetVertexSink(this))
    {
    }
    ~LayoutVertexSink() override { SetVertexSink(mBefore); }
    LayoutVertexSink(const LayoutVertexSink&) = delete;
    LayoutVertexSink& operator=(const LayoutVertexSink&) = delete;

    void AddVertex(float x, float y, unsigned int color) override
    {
        if (LastDrawTarget == 0)
            mVertices->push_back({x, y, color >> 24, CurrentPrimitive, CurrentTexture});
    }

private:
    std::vector<LayoutVertex>* mVertices;
    VertexSink* mBefore;
};

struct LayoutBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool letter = false; // a shape drawn from a font's letters
    unsigned texture = 0;
    unsigned alpha = 0; // its most opaque corner
    bool Empty() const { return x1 < x0; }
    void Add(float x, float y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    static LayoutBox Of(const TRect<int>& r)
    {
        LayoutBox b;
        b.Add(static_cast<float>(r.mX), static_cast<float>(r.mY));
        b.Add(static_cast<float>(r.mX + r.mWidth), static_cast<float>(r.mY + r.mHeight));
        return b;
    }
    // Whether this lies inside the frame, kLayoutSlack allowed.
    bool Inside(const LayoutBox& frame) const
    {
        return Empty() || (x0 >= frame.x0 - kLayoutSlack && y0 >= frame.y0 - kLayoutSlack &&
                           x1 <= frame.x1 + kLayoutSlack && y1 <= frame.y1 + kLayoutSlack);
    }
    bool InsideH(const LayoutBox& frame) const
    {
        return Empty() || (x0 >= frame.x0 - kLayoutSlack && x1 <= frame.x1 + kLayoutSlack);
    }
    // The overlap's smaller side, 0 when apart.
    float Overlap(const LayoutBox& o) const
    {
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0);
        const float h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? std::min(w, h) : 0.0f;
    }
    std::string Text() const
    {
        if (Empty())
            return "nothing";
        return "(" + std::to_string(std::lround(x0)) + "," + std::to_string(std::lround(y0)) + ")-(" +
               std::to_string(std::lround(x1)) + "," + std::to_string(std::lround(y1)) + ")";
    }
};

// Triangles (and lines) of the vertices, in drawing order, that show.
std::vector<LayoutBox> LayoutShapes(const std::vector<LayoutVertex>& vertices)
{
    std::vector<LayoutBox> shapes;
    std::map<int, std::vector<LayoutVertex>> pending;
    for (const LayoutVertex& v : vertices) {
        std::vector<LayoutVertex>& open = pending[v.primitive];
        open.push_back(v);
        const size_t size = v.primitive == 1 ? 2u : 3u; // GL_LINES, else triangles
        if (open.size() < size)
            continue;
        LayoutBox box;
        unsigned alpha = 0;
        for (const LayoutVertex& p : open) {
            box.Add(p.x, p.y);
            alpha = std::max(alpha, p.alpha);
        }
        // A fill keeps the texture bound before it: a letter is also small.
        box.letter = LayoutFontTextures().count(open.front().texture) != 0 &&
                     std::max(box.x1 - box.x0, box.y1 - box.y0) <= kLayoutLetter;
        box.alpha = alpha;
        box.texture = open.front().texture;
        open.clear();
        if (alpha > 0)
            shapes.push_back(box);
    }
    return shapes;
}

LayoutBox LayoutBounds(const std::vector<LayoutVertex>& vertices)
{
    LayoutBox box;
    for (const LayoutBox& shape : LayoutShapes(vertices)) {
        box.Add(shape.x0, shape.y0);
        box.Add(shape.x1, shape.y1);
    }
    return box;
}

// ---- the widget tree

std::string LayoutTypeName(const Widget* widget)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : typeid(*widget).name();
    std::free(name);
    if (text.rfind("Tando::", 0) == 0)
        text = text.substr(7);
    return text;
}

std::string LayoutNarrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::string LayoutName(const Widget* widget)
{
    std::string name = LayoutTypeName(widget);
    if (const auto* button = dynamic_cast<const ButtonWidget*>(widget); button != nullptr && !button->mLabel.empty())
        name += " \"" + LayoutNarrow(button->mLabel) + "\"";
    return name;
}

TPoint<int> LayoutOrigin(const Widget* widget)
{
    TPoint<int> at(0, 0);
    for (const WidgetContainer* w = widget; w != nullptr && dynamic_cast<const Widget*>(w) != nullptr; w = w->mParent) {
        at.mX += w->mX;
        at.mY += w->mY;
    }
    return at;
}

LayoutBox LayoutRect(const Widget* widget)
{
    const TPoint<int> at = LayoutOrigin(widget);
    return LayoutBox::Of(TRect<int>(at.mX, at.mY, widget->mWidth, widget->mHeight));
}

// The vertices of the widget's own drawing (not its children's), unclipped.
std::vector<LayoutVertex> LayoutDrawAlone(Widget* widget, bool withOverlay = true, int shiftX = 0, int shiftY = 0,
                                          bool undim = true)
{
    std::vector<LayoutVertex> vertices;
    // The screen a dialog dims is no picture of its own.
    auto* dialog = undim ? dynamic_cast<GalvorDialog*>(widget) : nullptr;
    const bool dims = dialog != nullptr && dialog->mDimScreen;
    if (dialog != nullptr)
        dialog->mDimScreen = false;
    const TPoint<int> at = LayoutOrigin(widget);
    Graphics g;
    g.mClipRect = TRect<int>(-4 * kLayoutScreenW, -4 * kLayoutScreenH, 9 * kLayoutScreenW, 9 * kLayoutScreenH);
    g.Translate(at.mX + shiftX, at.mY + shiftY);
    WidgetManager* manager = widget->mManager;
    const int noOverlay = manager != nullptr ? manager->mMinDeferredPriority : 0;
    if (manager != nullptr)
        manager->mDeferredOverlays.clear();
    auto sink = std::make_unique<LayoutVertexSink>(&vertices);
    widget->Draw(&g);
    // What it asked to draw over the frame belongs to it too, placed as the
    // manager places it.
    if (manager != nullptr) {
        const std::vector<WidgetManager::DeferredOverlay> overlays = manager->mDeferredOverlays;
        manager->mDeferredOverlays.clear();
        manager->mMinDeferredPriority = noOverlay;
        for (const WidgetManager::DeferredOverlay& overlay : overlays) {
            if (overlay.mWidget != widget || !withOverlay)
                continue;
            Graphics over;
            over.mClipRect = g.mClipRect;
            over.Translate(widget->mX + shiftX, widget->mY + shiftY);
            widget->DrawOverlay(&over, overlay.mPriority);
        }
    }
    FlushGraphics();
    sink.reset();
    if (dialog != nullptr)
        dialog->mDimScreen = dims;
    return vertices;
}

struct LayoutItem {
    Widget* widget;
    Widget* root;
    Widget* clip;    // the nearest clipping ancestor below the root, if any
    Widget* content; // the child of that clip the widget lies in
    LayoutBox rect;
    LayoutBox drawn;
    std::vector<LayoutBox> shapes; // its triangles, one by one
    bool inked = false;            // drawn is where the ink shows, not the triangles
    bool framed = false;           // a dialog's own drawing, measured without its dimmed screen
};

void LayoutCollect(Widget* widget, Widget* root, Widget* clip, Widget* content, std::vector<LayoutItem>* items)
{
    if (!widget->mVisible)
        return;
    const std::vector<LayoutVertex> vertices = LayoutDrawAlone(widget);
    LayoutItem item{widget, root, clip, content, LayoutRect(widget), LayoutBounds(vertices), LayoutShapes(vertices),
                    false,  false};
    // A dialog's own pictures stay in its frame.
    if (auto* dialog = dynamic_cast<GalvorDialog*>(widget); dialog != nullptr && widget == root)
        item.framed = !dialog->mLinesOnly;
    items->push_back(item);
    for (Widget* child : widget->mChildren) {
        if (widget != root && widget->mClip)
            LayoutCollect(child, root, widget, child, items);
        else
            LayoutCollect(child, root, clip, content, items);
    }
}

// Where a widget's drawing shows (its pictures' transparent margins left
// out), given where its triangles lie.
typedef std::function<LayoutBox(Widget*, const LayoutBox&)> LayoutInkReader;

// The frame a dialog draws: at its content insets; the character dialog
// draws its box over all of itself, and its parts stay inside the box's rim;
// the first launch's certificate is its dialog's frame, over all of it.
LayoutBox LayoutFrame(Widget* root)
{
    LayoutBox frame = LayoutRect(root);
    if (auto* name = dynamic_cast<NewUserDialog*>(root); name != nullptr && name->mCertificate)
        return frame;
    if (dynamic_cast<CharacterDialog*>(root) != nullptr) {
        frame.x0 += static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_LEFT);
        frame.x1 -= static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_RIGHT);
        frame.y1 -= static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM);
        return frame;
    }
    if (auto* dialog = dynamic_cast<GalvorDialog*>(root); dialog != nullptr && !dialog->mLinesOnly) {
        frame.x0 += static_cast<float>(dialog->mContentInsets.mLeft);
        frame.y0 += static_cast<float>(dialog->mContentInsets.mTop);
        frame.x1 -= static_cast<float>(dialog->mContentInsets.mRight);
        frame.y1 -= static_cast<float>(dialog->mContentInsets.mBottom);
    }
    return frame;
}

// A game dialog that only writes its lines has no frame of its own.
bool LayoutLinesOnly(Widget* root)
{
    auto* dialog = dynamic_cast<GalvorDialog*>(root);
    return dialog != nullptr && dialog->mLinesOnly;
}

// The panel a framed game dialog holds inside its frame's rims, where its
// scrolled lists and their rows stay; none for a dialog that draws its own
// box (the character dialog, the certificate, the details cards).
bool LayoutPanel(Widget* root, LayoutBox* panel)
{
    auto* dialog = dynamic_cast<GalvorDialog*>(root);
    if (dialog == nullptr || dialog->mLinesOnly || dynamic_cast<CharacterDialog*>(root) != nullptr ||
        dynamic_cast<ThumbnailDialog*>(root) != nullptr)
        return false;
    if (auto* name = dynamic_cast<NewUserDialog*>(root); name != nullptr && name->mCertificate)
        return false;
    *panel = LayoutFrame(root);
    panel->x0 += static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_LEFT);
    panel->x1 -= static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_RIGHT);
    return true;
}

// Where a button's cel lies outside its picture: drawn, it shows a strip of
// whatever lies beside the picture in its atlas.
std::string LayoutCelOutside(const ButtonWidget* button)
{
    const Image* image = button->mButtonImage;
    if (image == nullptr)
        return "";
    const std::pair<const char*, const TRect<int>*> cels[] = {
        {"normal", &button->mNormalRect}, {"over", &button->mOverRect}, {"down", &button->mDownRect}};
    for (const auto& [name, rect] : cels) {
        if (rect->mWidth <= 0 || rect->mHeight <= 0)
            continue;
        if (rect->mX < 0 || rect->mY < 0 || rect->mX + rect->mWidth > image->GetWidth() ||
            rect->mY + rect->mHeight > image->GetHeight())
            return std::string(name) + " cel " + LayoutBox::Of(*rect).Text() + " leaves its picture of " +
                   std::to_string(image->GetWidth()) + " x " + std::to_string(image->GetHeight());
    }
    return "";
}

// What is wrong with the roots' layouts, one line each: "root: widget: what".
std::vector<std::string> LayoutFaults(const std::vector<Widget*>& roots, const LayoutInkReader& ink)
{
    std::vector<std::string> faults;
    const LayoutBox screen = LayoutBox::Of(TRect<int>(0, 0, kLayoutScreenW, kLayoutScreenH));
    for (Widget* root : roots) {
        std::vector<LayoutItem> items;
        LayoutCollect(root, root, nullptr, nullptr, &items);
        const std::string rootName = LayoutName(root);
        const LayoutBox frame = LayoutFrame(root);
        // Where the dialog's own box lies: its frame, or all of it for the
        // character dialog.
        const LayoutBox box = dynamic_cast<CharacterDialog*>(root) != nullptr ? LayoutRect(root) : frame;
        LayoutBox panel;
        auto add = [&](const Widget* w, const std::string& what) {
            faults.push_back(rootName + ": " + (w == root ? std::string("itself") : LayoutName(w)) + ": " + what);
        };
        for (LayoutItem& item : items) {
            // Triangles first; where they cross a line, the ink decides.
            auto shows = [&](const std::function<bool(const LayoutBox&)>& fits) {
                if (fits(item.drawn))
                    return true;
                if (!item.inked) {
                    item.drawn = ink(item.widget, item.drawn);
                    item.inked = true;
                }
                return fits(item.drawn);
            };
            if (item.clip != nullptr) {
                // Scrolled content: it may run past the view along the way it
                // scrolls, never across it, and never past its own extent.
                const LayoutBox view = LayoutRect(item.clip);
                const LayoutBox content = LayoutRect(item.content);
                const bool acrossX = content.x1 - content.x0 <= view.x1 - view.x0 + kLayoutSlack;
                const bool acrossY = content.y1 - content.y0 <= view.y1 - view.y0 + kLayoutSlack;
                auto inView = [&](const LayoutBox& b) {
                    return b.Empty() ||
                           ((!acrossX || (b.x0 >= view.x0 - kLayoutSlack && b.x1 <= view.x1 + kLayoutSlack)) &&
                            (!acrossY || (b.y0 >= view.y0 - kLayoutSlack && b.y1 <= view.y1 + kLayoutSlack)));
                };
                if (!shows(inView))
                    add(item.widget,
                        "drawing " + item.drawn.Text() + " is cut by " + LayoutName(item.clip) + " " + view.Text());
                else if (!shows([&](const LayoutBox& b) { return b.Inside(content); }))
                    add(item.widget,
                        "drawing " + item.drawn.Text() + " runs past the scrolled content " + content.Text());
                // What the view shows of it keeps inside the dialog's panel.
                auto inPanel = [&](const LayoutBox& b) {
                    const float x0 = std::max(b.x0, view.x0);
                    const float x1 = std::min(b.x1, view.x1);
                    return b.Empty() || x1 <= x0 || (x0 >= panel.x0 - kLayoutSlack && x1 <= panel.x1 + kLayoutSlack);
                };
                if (LayoutPanel(root, &panel) && !shows(inPanel))
                    add(item.widget, "drawing " + item.drawn.Text() + " shown in " + LayoutName(item.clip) + " " +
                                         view.Text() + " runs past the panel " + panel.Text());
                // At rest a picture (larger than a letter) crossing an edge
                // the view scrolls past lies under the shadow the view draws
                // over that edge, so it reads as sliding under the frame.
                const auto* scroller = dynamic_cast<const ScrollWidget*>(item.clip);
                const int ways = scroller != nullptr ? scroller->mScrollableDirections : 0;
                const LayoutItem* clipItem = nullptr;
                for (const LayoutItem& other : items)
                    if (other.widget == item.clip)
                        clipItem = &other;
                auto shaded = [&](const LayoutBox& picture, bool alongY, float edge) {
                    if (clipItem == nullptr)
                        return false;
                    for (const LayoutBox& shadow : clipItem->shapes) {
                        const bool spans = alongY ? (shadow.y0 <= edge && shadow.y1 >= edge &&
                                                     shadow.x0 <= std::max(picture.x0, view.x0) + kLayoutSlack &&
                                                     shadow.x1 >= std::min(picture.x1, view.x1) - kLayoutSlack)
                                                  : (shadow.x0 <= edge && shadow.x1 >= edge &&
                                                     shadow.y0 <= std::max(picture.y0, view.y0) + kLayoutSlack &&
                                                     shadow.y1 >= std::min(picture.y1, view.y1) - kLayoutSlack);
                        if (spans)
                            return true;
                    }
                    return false;
                };
                // But a picture that shows all but a sliver (a quarter of it
                // or less) reads as cut, shadow or not.
                auto cut = [&](const LayoutBox& picture, bool alongY, float edge, bool beyond) {
                    const float low = alongY ? picture.y0 : picture.x0;
                    const float high = alongY ? picture.y1 : picture.x1;
                    if (low >= edge - kLayoutSlack || high <= edge + kLayoutSlack)
                        return false;
                    const float hidden = beyond ? high - edge : edge - low;
                    return hidden <= (high - low) / 4 || !shaded(picture, alongY, edge);
                };
                // A picture is drawn in pieces of one texture laid edge to
                // edge (a framed box's nine), measured whole.
                std::vector<LayoutBox> pictures;
                for (const LayoutBox& shape : item.shapes)
                    if (!shape.letter)
                        pictures.push_back(shape);
                for (bool merged = true; merged;) {
                    merged = false;
                    for (size_t a = 0; a < pictures.size() && !merged; ++a)
                        for (size_t b = a + 1; b < pictures.size() && !merged; ++b) {
                            LayoutBox& p = pictures[a];
                            const LayoutBox& q = pictures[b];
                            if (p.texture != q.texture || q.x0 > p.x1 + 0.5f || p.x0 > q.x1 + 0.5f ||
                                q.y0 > p.y1 + 0.5f || p.y0 > q.y1 + 0.5f)
                                continue;
                            p.Add(q.x0, q.y0);
                            p.Add(q.x1, q.y1);
                            pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(b));
                            merged = true;
                        }
                }
                for (const LayoutBox& shape : pictures) {
                    if (std::max(shape.x1 - shape.x0, shape.y1 - shape.y0) <= kLayoutLetter)
                        continue;
                    const bool cutY =
                        (ways & 2) != 0 && (cut(shape, true, view.y0, false) || cut(shape, true, view.y1, true));
                    const bool cutX =
                        (ways & 1) != 0 && (cut(shape, false, view.x0, false) || cut(shape, false, view.x1, true));
                    if (cutY || cutX) {
                        add(item.widget, "picture " + shape.Text() + " is cut by " + LayoutName(item.clip) + " " +
                                             view.Text() + " at rest");
                        break;
                    }
                }
                continue;
            }
            if (!shows([&](const LayoutBox& b) { return b.Inside(screen); }))
                add(item.widget, "drawing " + item.drawn.Text() + " leaves the screen");
            else if ((item.widget != root || item.framed) &&
                     !shows([&](const LayoutBox& b) { return b.Inside(item.widget == root ? box : frame); }))
                add(item.widget,
                    "drawing " + item.drawn.Text() + " leaves the frame " + (item.widget == root ? box : frame).Text());
        }
        // A dialog's own buttons live in the widget manager beside it, and
        // stand inside its frame all the same.
        if (auto* dialog = dynamic_cast<Dialog*>(root); dialog != nullptr && !LayoutLinesOnly(root))
            for (Widget* button : {static_cast<Widget*>(dialog->mYesButton), static_cast<Widget*>(dialog->mNoButton)}) {
                if (button == nullptr || !button->mVisible || button->mParent == root)
                    continue;
                LayoutBox drawn = LayoutBounds(LayoutDrawAlone(button));
                if (!drawn.Inside(frame))
                    drawn = ink(button, drawn);
                if (!drawn.Inside(frame))
                    add(button, "drawing " + drawn.Text() + " leaves the frame " + frame.Text());
            }
        // A framed dialog writes its own lines inside its panel, off the
        // frame's rims (what it draws scrolled away, outside itself, is cut).
        if (LayoutPanel(root, &panel) && !items.empty()) {
            const LayoutBox own = LayoutRect(root);
            LayoutBox outside;
            for (const LayoutBox& letter : items.front().shapes) {
                const float cx = (letter.x0 + letter.x1) / 2;
                const float cy = (letter.y0 + letter.y1) / 2;
                if (!letter.letter || cx < own.x0 || cx > own.x1 || cy < own.y0 || cy > own.y1)
                    continue;
                if (letter.x0 < panel.x0 - kLayoutSlack || letter.x1 > panel.x1 + kLayoutSlack) {
                    outside.Add(letter.x0, letter.y0);
                    outside.Add(letter.x1, letter.y1);
                }
            }
            if (!outside.Empty())
                add(root, "text " + outside.Text() + " crosses the panel's edge " + panel.Text());
            // Nor does a box it lays inside (a list's backdrop) end on a rim,
            // between the frame's edge and the panel's: it shows as a line
            // across the border.
            LayoutBox across;
            for (const LayoutBox& shape : items.front().shapes) {
                if (shape.letter)
                    continue;
                auto onRim = [](float edge, float outer, float inner) {
                    return edge > std::min(outer, inner) + kLayoutSlack && edge < std::max(outer, inner) - kLayoutSlack;
                };
                if (onRim(shape.x0, frame.x0, panel.x0) || onRim(shape.x1, frame.x1, panel.x1)) {
                    across.Add(shape.x0, shape.y0);
                    across.Add(shape.x1, shape.y1);
                }
            }
            if (!across.Empty())
                add(root, "box " + across.Text() + " ends on the frame's rim, past the panel " + panel.Text());
        }
        // The title on the header's plate stands centred over the dialog
        // (the results dialog's stands beside the character's window).
        if (LayoutPanel(root, &panel) && !items.empty() && dynamic_cast<EndLevelDialog*>(root) == nullptr) {
            const LayoutBox own = LayoutRect(root);
            const float plateBottom = frame.y0 + static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_TOP);
            LayoutBox title;
            for (const LayoutBox& letter : items.front().shapes)
                if (letter.letter && letter.y0 >= frame.y0 && letter.y1 <= plateBottom && letter.x0 >= own.x0 &&
                    letter.x1 <= own.x1) {
                    title.Add(letter.x0, letter.y0);
                    title.Add(letter.x1, letter.y1);
                }
            const float off = (title.x0 + title.x1) / 2 - (own.x0 + own.x1) / 2;
            if (!title.Empty() && std::abs(off) > 2 * kLayoutSlack)
                add(root, "title " + title.Text() + " stands " + std::to_string(std::lround(off)) +
                              " px off the dialog's centre");
        }
        // A dialog's own buttons do not stand across its panel's edges, on
        // the frame's rim, nor meet them.
        if (LayoutPanel(root, &panel))
            for (LayoutItem& item : items) {
                if (item.clip != nullptr || item.widget->mParent != root ||
                    dynamic_cast<ButtonWidget*>(item.widget) == nullptr)
                    continue;
                if (!item.inked) {
                    item.drawn = ink(item.widget, item.drawn);
                    item.inked = true;
                }
                auto across = [&](float edge) {
                    return item.drawn.x0 < edge - kLayoutSlack && item.drawn.x1 > edge + kLayoutSlack;
                };
                if (across(panel.x0) || across(panel.x1))
                    add(item.widget,
                        "drawing " + item.drawn.Text() + " stands across the panel's edge " + panel.Text());
                // Inside, it keeps off the line the frame draws along the
                // panel's side.
                else if (item.drawn.x0 < panel.x0 || item.drawn.x1 > panel.x1)
                    add(item.widget, "drawing " + item.drawn.Text() + " reaches the panel's side " + panel.Text());
            }
        // Buttons and check boxes: their pictures do not meet.
        std::vector<const LayoutItem*> buttons;
        for (const LayoutItem& item : items)
            if (dynamic_cast<ButtonWidget*>(item.widget) != nullptr || dynamic_cast<Checkbox*>(item.widget) != nullptr)
                buttons.push_back(&item);
        for (const LayoutItem* item : buttons)
            if (auto* button = dynamic_cast<ButtonWidget*>(item->widget))
                if (const std::string outside = LayoutCelOutside(button); !outside.empty())
                    add(button, outside);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const LayoutItem& a = *buttons[i];
                const LayoutItem& b = *buttons[j];
                if (a.drawn.Overlap(b.drawn) <= kLayoutSlack)
                    continue;
                LayoutBox inkA = a.inked ? a.drawn : ink(a.widget, a.drawn);
                LayoutBox inkB = b.inked ? b.drawn : ink(b.widget, b.drawn);
                const float overlap = inkA.Overlap(inkB);
                if (overlap > kLayoutSlack)
                    add(a.widget,
                        "overlaps " + LayoutName(b.widget) + " by " + std::to_string(std::lround(overlap)) + " px");
            }
        // A picture a widget draws after its own letters does not cover them.
        // Not counted: a translucent veil that dims them, a piece of a
        // nine-part box (it meets its neighbouring pieces edge to edge), and
        // a frame laid around letters it holds whole.
        auto boxPiece = [](const std::vector<LayoutBox>& shapes, size_t j) {
            const LayoutBox& a = shapes[j];
            for (size_t k = j > 18 ? j - 18 : 0; k < std::min(shapes.size(), j + 19); ++k) {
                const LayoutBox& b = shapes[k];
                if (b.letter || (b.x0 == a.x0 && b.y0 == a.y0 && b.x1 == a.x1 && b.y1 == a.y1))
                    continue;
                const bool spanY = std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
                const bool spanX = std::min(a.x1, b.x1) > std::max(a.x0, b.x0);
                if ((spanY && (std::abs(a.x1 - b.x0) < 0.5f || std::abs(b.x1 - a.x0) < 0.5f)) ||
                    (spanX && (std::abs(a.y1 - b.y0) < 0.5f || std::abs(b.y1 - a.y0) < 0.5f)))
                    return true;
            }
            return false;
        };
        for (const LayoutItem& item : items)
            for (size_t j = 0; j < item.shapes.size(); ++j) {
                const LayoutBox& picture = item.shapes[j];
                if (picture.letter || picture.alpha < 255 ||
                    std::min(picture.x1 - picture.x0, picture.y1 - picture.y0) <= kLayoutPicture ||
                    boxPiece(item.shapes, j))
                    continue;
                LayoutBox covered;
                for (size_t i = 0; i < j; ++i) {
                    const LayoutBox& letter = item.shapes[i];
                    if (letter.letter && letter.Overlap(picture) > kLayoutSlack && !letter.Inside(picture)) {
                        covered.Add(letter.x0, letter.y0);
                        covered.Add(letter.x1, letter.y1);
                    }
                }
                if (!covered.Empty()) {
                    add(item.widget, "picture " + picture.Text() + " drawn over its text " + covered.Text());
                    break;
                }
            }
    }
    return faults;
}

// A dialog's title: where its header's letters stand on the screen.
bool LayoutTitle(Widget* root, LayoutBox* title)
{
    if (auto* results = dynamic_cast<EndLevelDialog*>(root)) {
        Font* font = nullptr;
        const TRect<int> rect = results->GetTitleRect(&font);
        if (font == nullptr)
            return false;
        const TPoint<int> at = LayoutOrigin(root);
        *title = LayoutBox::Of(
            TRect<int>(at.mX + rect.mX, at.mY + rect.mY + rect.mHeight / 4, rect.mWidth, rect.mHeight / 2));
        return true;
    }
    auto* dialog = dynamic_cast<Dialog*>(root);
    if (dialog == nullptr || dialog->mHeader.empty() || dialog->mHeaderFont == nullptr)
        return false;
    Font* font = dialog->mHeaderFont;
    const int width = font->StringWidth(dialog->mHeader);
    const TPoint<int> at = LayoutOrigin(root);
    const int top = at.mY + dialog->mBackgroundInsets.mTop + dialog->mContentInsets.mTop - font->GetAscentPadding();
    const int x = at.mX + (root->mWidth - width) / 2;
    // The middle of the line: where the letters' bodies are.
    *title = LayoutBox::Of(TRect<int>(x, top + font->GetHeight() / 4, width, font->GetHeight() / 2));
    return true;
}

// The relative luminance of a pixel, as the contrast of text is measured.
double LayoutLuminance(const TandoTest::Pixel& p)
{
    auto channel = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}

// The contrast of a text with what lies behind it, from the screen drawn with
// and without it: at the pixel the text changes most, the ratio of the two
// luminances (1 when nothing changes, 21 for black on white).
double LayoutTextContrast(const PixelImage& with, const PixelImage& without, const LayoutBox& box)
{
    double best = 1.0;
    double change = -1.0;
    for (int y = std::max(0, static_cast<int>(box.y0)); y < std::min(with.height, static_cast<int>(box.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(box.x0)); x < std::min(with.width, static_cast<int>(box.x1)); ++x) {
            const double a = LayoutLuminance(with.At(x, y));
            const double b = LayoutLuminance(without.At(x, y));
            if (std::abs(a - b) > change) {
                change = std::abs(a - b);
                best = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
            }
        }
    return best;
}

class ScreenLayoutTest : public TandoTest::AppProfileTest {
protected:
    static void SetUpTestSuite()
    {
        std::vector<int> all;
        std::set<int> groups;
        for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
            if (ResourceTable::RESOURCES[id].group >= 0 && groups.insert(ResourceTable::RESOURCES[id].group).second)
                all.push_back(id);
        Tando::GameServices services;
        services.mClock = &Clock;
        OpenBundle(all, services);
        // Which textures are letters: every font writes a line.
        std::vector<LayoutVertex> written;
        {
            LayoutVertexSink sink(&written);
            for (int id = 0; id < RESOURCE_ID_COUNT; ++id) {
                if (ResourceTable::RESOURCES[id].kind != ResourceTable::Kind::Font)
                    continue;
                if (Font* font = GetFontById(id)) {
                    Graphics g;
                    g.SetFont(font);
                    g.DrawString(L"AaWg0%", 100, 100);
                }
            }
            FlushGraphics();
        }
        for (const LayoutVertex& v : written)
            LayoutFontTextures().insert(v.texture);
        if (sApp != nullptr) {
            sApp->Characters()->Load();
            sApp->Stages()->Load(nullptr);
            sApp->Trophies()->Load(nullptr);
        }
    }

    // A board of the mode at the first level, its intro dialogs closed.
    static Board* StartBoard(GameMode mode, bool withLevel = false)
    {
        sApp->SetGameMode(mode);
        sApp->SetCurStage(mode == GameMode::SecondPackAdventure ? 11 : 0);
        sApp->SetCurLevel(0);
        // With its level as the picker or the adventure chooses it; without,
        // an empty board.
        sApp->SetCurLevelInfo(withLevel ? sApp->FindCurLevelInfo() : nullptr);
        sApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
        return sApp->CurBoard();
    }

    // The board's level intro (shown by itself where the level has a text)
    // turned to its second page, the level's own text.
    static void TurnToIntroTextPage(Board* board)
    {
        Settle();
        if (sApp->GetDialog(DIALOG_LEVEL_INTRO) == nullptr)
            board->DoStageDialog(false);
        Settle();
        if (auto* intro = dynamic_cast<GalvorDialog*>(sApp->GetDialog(DIALOG_LEVEL_INTRO)))
            intro->ButtonDepress(1000);
    }

    // A duel's board, its intro run up to its rules; with players, the rules
    // taken away and the intro run on to the choice of players.
    static void DuelIntro(bool players)
    {
        sApp->CurProfile()->mShowDuelRules = true;
        // The rules need a level: a board without one has no pegs to show
        // and no intro that leads to them.
        if (StartBoard(GameMode::Duel, !players) == nullptr)
            return;
        // The rules come once the intro has shown the level's pegs.
        for (int i = 0; !players && i < 3000 && sApp->GetDialog(DIALOG_DUEL_NOTICE) == nullptr; ++i)
            sApp->UpdateFrames();
        Settle();
        if (!players)
            return;
        CloseDialogs();
        Settle();
        if (sApp->GetDialog(DIALOG_CHARACTER) == nullptr && sApp->CurBoard() != nullptr) {
            sApp->CurBoard()->GetLogicMgr()->SetDuel(true);
            sApp->CurBoard()->DoCharacterDialog(false);
        }
    }

    // A quick play level with its character chosen and its intro's pages
    // turned as a player does it, up to its first aim; null, with a failure
    // added, when it does not get there.
    static Board* AimOnLevel()
    {
        Board* board = StartBoard(GameMode::QuickPlay, true);
        for (int i = 0; board != nullptr && i < 3000; ++i) {
            auto* character = dynamic_cast<CharacterDialog*>(sApp->GetDialog(DIALOG_CHARACTER));
            if (character != nullptr && !character->IsScrolling())
                character->ButtonDepress(CharacterDialog::DONE_ID);
            auto* intro = dynamic_cast<GalvorDialog*>(sApp->GetDialog(DIALOG_LEVEL_INTRO));
            if (intro != nullptr && intro->mYesButton != nullptr && intro->mYesButton->mVisible)
                intro->ButtonDepress(1000);
            sApp->ProcessSafeDeleteList();
            sApp->UpdateFrames();
            if (board->GetLogicMgr()->State() == LOGICSTATE_PRESHOT && board->GetLogicMgr()->GunLoadState() == 0 &&
                PlayFieldStaging::IsInputEnabled(*board))
                break;
        }
        if (board == nullptr || board->GetLogicMgr()->State() != LOGICSTATE_PRESHOT ||
            !PlayFieldStaging::IsInputEnabled(*board)) {
            ADD_FAILURE() << "no aim " << (board ? board->GetLogicMgr()->State() : -1) << " "
                          << sApp->mDialogMap.size();
            return nullptr;
        }
        return board;
    }

    // A level aimed at, zoomed in by a double tap on the field; ended, a
    // second double tap and the zoom run back out.
    static void Zoom(bool ended)
    {
        Board* board = AimOnLevel();
        if (board == nullptr)
            return;
        _Touch tap{};
        tap.location = TPoint<float>(500.0f, 300.0f);
        tap.previousLocation = tap.location;
        tap.tapCount = 2;
        board->TouchBegan(&tap);
        board->TouchEnded(&tap);
        Settle();
        if (!ended)
            return;
        board->TouchBegan(&tap);
        board->TouchEnded(&tap);
        Settle();
    }

    static void CloseDialogs()
    {
        while (!sApp->mDialogMap.empty())
            sApp->KillDialog(sApp->mDialogMap.begin()->first);
    }

    // The results dialog of a board of the game mode, in the result's own
    // mode; a challenge board plays the first challenge.
    static void ResultsAs(GameMode mode, EndLevelMode result)
    {
        if (mode == GameMode::Challenge && !sApp->Trophies()->GetTrophies().empty())
            sApp->SetCurTrophyId(sApp->Trophies()->GetTrophies().begin()->second->mId);
        Board* board = StartBoard(mode);
        if (board == nullptr)
            return;
        Settle();
        CloseDialogs();
        LogicMgrStaging::Score(*board->GetLogicMgr())[0] = 48250;
        GameStats played = board->GetLogicMgr()->PlayerStats(0);
        played.mShots = 9;
        LogicMgrStaging::PlayerStats(*board->GetLogicMgr())[0] = played;
        board->GetEndLevelDialog()->Init(result, nullptr);
        BoardStaging::ResizeEndLevelDialog(*board);
        board->ShowEndLevelDialog();
    }

    // The challenge picker with the card of the first challenge of the first
    // pack that fits open.
    static void ChallengeCard(const std::function<bool(const TrophyThumbnailsWidget::TrophyDisplayInfo&)>& fits)
    {
        sApp->ShowTrophyScreen(true);
        Settle();
        auto* picker = dynamic_cast<TrophyScreen*>(GalvorAppStaging::CurTrophyScreen(*sApp));
        if (picker == nullptr)
            return;
        const std::vector<TrophyThumbnailsWidget::TrophyDisplayInfo>& infos = picker->mThumbnails->mDisplayInfo;
        const int count = std::min(static_cast<int>(infos.size()),
                                   TrophyThumbnailsWidget::FIRST_QUORLS_PAGE * TrophyThumbnailsWidget::PER_PAGE);
        for (int i = 0; i < count; ++i) {
            if (infos[i].mTrophy == nullptr || !fits(infos[i]))
                continue;
            const int column = i % TrophyThumbnailsWidget::PER_PAGE;
            const int row = i / TrophyThumbnailsWidget::PER_PAGE;
            picker->mThumbnails->MouseUp(
                Tando::Layout().TROPHY_SCR_THUMB_INSET_W +
                    column * (Tando::Layout().TROPHY_SCR_THUMB_W + Tando::Layout().TROPHY_SCR_THUMB_GAP_W) + 1,
                row * TrophyThumbnailsWidget::RowPitch() + 60, 1);
            return;
        }
        ADD_FAILURE() << "no such challenge";
    }

    // The board's level played to its end and the results shown.
    static void Results(GameMode mode)
    {
        Board* board = StartBoard(mode);
        if (board == nullptr)
            return;
        // The intro's dialogs, one after the other.
        for (int i = 0; i < 3; ++i) {
            Settle();
            CloseDialogs();
        }
        Settle();
        LogicMgrStaging::Score(*board->GetLogicMgr())[0] = 48250;
        GameStats played = board->GetLogicMgr()->PlayerStats(0);
        played.mShots = 9;
        LogicMgrStaging::PlayerStats(*board->GetLogicMgr())[0] = played;
        board->DoLevelDone();
        board->ShowEndLevelDialog();
    }

    static void TearDownTestSuite()
    {
        WriteSheet();
        AppProfileTest::TearDownTestSuite();
    }

    // The running slides and movers brought to their end.
    static void Settle()
    {
        for (int i = 0; i < 150; ++i)
            sApp->UpdateFrames();
        sApp->ProcessSafeDeleteList();
        if (sApp->Mover() != nullptr)
            sApp->Mover()->Clear();
        for (auto& entry : sApp->mDialogMap)
            if (auto* dialog = dynamic_cast<GalvorDialog*>(entry.second))
                dialog->FinishScroll();
        for (int i = 0; i < 4; ++i)
            sApp->UpdateFrames();
    }

    // The main menu with a dialog over it.
    static void Over(const std::function<void()>& open)
    {
        sApp->ShowMainMenu();
        Settle();
        open();
    }

    // A board of the mode after a few shots, with a dialog over it.
    static void OverBoard(GameMode mode, const std::function<void()>& open)
    {
        Board* board = StartBoard(mode);
        Settle();
        while (!sApp->mDialogMap.empty())
            sApp->KillDialog(sApp->mDialogMap.begin()->first);
        if (board != nullptr) {
            GameStats played = board->GetLogicMgr()->PlayerStats(0);
            played.mShots = 3;
            LogicMgrStaging::PlayerStats(*board->GetLogicMgr())[0] = played;
            LogicMgrStaging::Score(*board->GetLogicMgr())[0] = 2500;
        }
        open();
    }

    // The widgets on the screen, bottom first.
    static std::vector<Widget*> Roots()
    {
        std::vector<Widget*> roots;
        for (Widget* w : sApp->mWidgetManager->mChildren)
            if (w->mVisible)
                roots.push_back(w);
        return roots;
    }

    // Draws the widget alone, moved so that its triangles land on the screen,
    // and reads back where anything shows. A drawing larger than the screen
    // is drawn twice: moved so its top-left corner lands on the screen, then
    // its bottom-right one, each read for its own corner.
    static LayoutBox Ink(Widget* widget, const LayoutBox& triangles)
    {
        constexpr int kMargin = 8;
        if (triangles.Empty())
            return triangles;
        const bool fits = triangles.x1 - triangles.x0 <= kLayoutScreenW - 2 * kMargin &&
                          triangles.y1 - triangles.y0 <= kLayoutScreenH - 2 * kMargin;
        const LayoutBox first = InkMoved(widget, kMargin - static_cast<int>(std::floor(triangles.x0)),
                                         kMargin - static_cast<int>(std::floor(triangles.y0)));
        if (fits)
            return first;
        const LayoutBox second = InkMoved(widget, kLayoutScreenW - kMargin - static_cast<int>(std::ceil(triangles.x1)),
                                          kLayoutScreenH - kMargin - static_cast<int>(std::ceil(triangles.y1)));
        if (first.Empty() || second.Empty())
            return triangles;
        LayoutBox shown;
        shown.Add(first.x0, first.y0);
        shown.Add(second.x1, second.y1);
        return shown;
    }

    // Where the widget's drawing shows when drawn moved by (shiftX, shiftY),
    // in its own place's coordinates.
    static LayoutBox InkMoved(Widget* widget, int shiftX, int shiftY)
    {
        sGL->MakeMainFrameBufferCurrent();
        BeginFrame();
        Graphics wipe;
        wipe.Clear();
        FlushGraphics();
        LayoutDrawAlone(widget, true, shiftX, shiftY);
        const PixelImage image = sGL->ReadLogicalImage();
        LayoutBox shown;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const TandoTest::Pixel p = image.At(x, y);
                if (std::max({p.r, p.g, p.b, p.a}) > 12) {
                    shown.Add(static_cast<float>(x - shiftX), static_cast<float>(y - shiftY));
                    shown.Add(static_cast<float>(x + 1 - shiftX), static_cast<float>(y + 1 - shiftY));
                }
            }
        return shown;
    }

    // What covers a dialog's title: anything its children or later drawing
    // (the overlay pass included) put over the letters, drawn on a screen
    // where only that dialog shows.
    std::vector<std::string> TitleFaults(const std::vector<Widget*>& roots)
    {
        std::vector<std::string> faults;
        for (Widget* root : roots) {
            LayoutBox title;
            if (!LayoutTitle(root, &title))
                continue;
            const size_t own = LayoutDrawAlone(root, false, 0, 0, false).size();
            std::vector<Widget*> hidden;
            for (Widget* other : roots)
                if (other != root) {
                    other->mVisible = false;
                    hidden.push_back(other);
                }
            std::vector<LayoutVertex> vertices;
            {
                LayoutVertexSink sink(&vertices);
                DrawScreen();
            }
            for (Widget* other : hidden)
                other->mVisible = true;
            if (vertices.size() < own)
                continue;
            vertices.erase(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(own));
            // The letters themselves (their outline and shadow layers may come
            // later) stay inside the line.
            LayoutBox line = title;
            line.y0 -= static_cast<float>(title.y1 - title.y0) / 2 + 6;
            line.y1 += static_cast<float>(title.y1 - title.y0) / 2 + 6;
            line.x0 -= 6;
            line.x1 += 6;
            LayoutBox cover;
            for (const LayoutBox& shape : LayoutShapes(vertices))
                if (shape.Overlap(title) > kLayoutSlack && !shape.Inside(line)) {
                    cover.Add(shape.x0, shape.y0);
                    cover.Add(shape.x1, shape.y1);
                }
            if (!cover.Empty())
                faults.push_back(LayoutName(root) + ": title " + title.Text() + " covered by drawing " + cover.Text());
        }
        return faults;
    }

    // Where anything shows of what the function draws on an empty screen.
    static LayoutBox InkOfDrawing(const std::function<void(Graphics*)>& draw)
    {
        sGL->MakeMainFrameBufferCurrent();
        BeginFrame();
        Graphics wipe;
        wipe.Clear();
        FlushGraphics();
        {
            Graphics g;
            draw(&g);
        }
        FlushGraphics();
        const PixelImage image = sGL->ReadLogicalImage();
        LayoutBox shown;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const TandoTest::Pixel p = image.At(x, y);
                if (std::max({p.r, p.g, p.b, p.a}) > 12) {
                    shown.Add(static_cast<float>(x), static_cast<float>(y));
                    shown.Add(static_cast<float>(x + 1), static_cast<float>(y + 1));
                }
            }
        return shown;
    }

    // Every portrait the character dialog can show beside its buttons keeps
    // clear of them.
    static std::vector<std::string> PortraitFaults(const std::vector<Widget*>& roots)
    {
        std::vector<std::string> faults;
        for (Widget* root : roots) {
            auto* dialog = dynamic_cast<CharacterDialog*>(root);
            if (dialog == nullptr)
                continue;
            const TPoint<int> at = LayoutOrigin(dialog);
            for (int side = 0; side < (dialog->mDuel ? 2 : 1); ++side)
                for (int character = 0; character <= CharacterDialog::RANDOM; ++character) {
                    const LayoutBox portrait = InkOfDrawing([&](Graphics* g) {
                        g->Translate(at.mX, at.mY);
                        if (side == 0)
                            dialog->DrawLeftCharacter(g, character);
                        else
                            dialog->DrawRightCharacter(g, character);
                    });
                    for (GalvorButton* button : dialog->mCharButtons) {
                        if (button == nullptr || !button->mVisible)
                            continue;
                        const LayoutBox rect = LayoutRect(button);
                        if (portrait.Overlap(rect) > kLayoutSlack) {
                            faults.push_back(LayoutName(root) + ": portrait " + std::to_string(character) + " " +
                                             portrait.Text() + " overlaps the character button at " + rect.Text());
                            break;
                        }
                    }
                }
        }
        return faults;
    }

    // What the results dialog draws of the board over itself (the
    // character's window) ends in no straight edge: a picture running on to
    // its window's edge is cut flat there, and a piece of the board's own
    // frame brings that frame's edges over the dialog.
    static std::vector<std::string> OverlayFaults(const std::vector<Widget*>& roots)
    {
        // A round outline meets a straight line over a few pixels; a cut
        // meets it over most of the picture's width.
        constexpr int kStraight = 40;
        std::vector<std::string> faults;
        for (Widget* root : roots) {
            auto* results = dynamic_cast<EndLevelDialog*>(root);
            if (results == nullptr)
                continue;
            PixelImage image;
            const LayoutBox shown = InkOfDrawing([&](Graphics* g) {
                g->Translate(results->mX, results->mY);
                results->DrawOverlay(g);
            });
            if (shown.Empty())
                continue;
            image = sGL->ReadLogicalImage();
            auto inked = [&](int x, int y) {
                const TandoTest::Pixel p = image.At(x, y);
                return std::max({p.r, p.g, p.b, p.a}) > 12;
            };
            const int x0 = static_cast<int>(shown.x0), x1 = static_cast<int>(shown.x1) - 1;
            const int y0 = static_cast<int>(shown.y0), y1 = static_cast<int>(shown.y1) - 1;
            // The longest run of ink along a row or column of the edge.
            auto run = [&](bool alongX, int at, int from, int to) {
                int best = 0, current = 0;
                for (int i = from; i <= to; ++i) {
                    current = (alongX ? inked(i, at) : inked(at, i)) ? current + 1 : 0;
                    best = std::max(best, current);
                }
                return best;
            };
            const std::pair<const char*, int> edges[] = {{"top", run(true, y0, x0, x1)},
                                                         {"bottom", run(true, y1, x0, x1)},
                                                         {"left", run(false, x0, y0, y1)},
                                                         {"right", run(false, x1, y0, y1)}};
            for (const auto& [edge, length] : edges)
                if (length > kStraight)
                    faults.push_back(LayoutName(root) + ": the board's drawing over it " + shown.Text() +
                                     " ends in a straight " + edge + " edge " + std::to_string(length) +
                                     " px long: a picture cut flat by its window");
        }
        return faults;
    }

    // The play field zoomed in: the frame drawn over it closes into a solid
    // band along every edge, with nothing of it inside (a frame's outline
    // drawn there reads as lines across the field), and of the board's own
    // widgets, drawn after it and not magnified, only the fire button stands
    // over the field. Zoomed out again, the score pods show.
    std::vector<std::string> ZoomFaults()
    {
        std::vector<std::string> faults;
        Board* board = sApp->CurBoard();
        if (board == nullptr || !board->mVisible)
            return faults;
        DrawScreen(); // the board tells whether it drew zoomed
        if (!board->DrawsZoomedIn()) {
            for (Widget* pod : {static_cast<Widget*>(board->LeftPod()), static_cast<Widget*>(board->RightPod())})
                if (pod != nullptr && !pod->mVisible && !BoardStaging::CameraShown(*board))
                    faults.push_back("Board: a score pod stays hidden with the field not zoomed");
            return faults;
        }
        InkOfDrawing([](Graphics* g) { DrawScreenFrame(g, false, false); });
        const PixelImage frame = sGL->ReadLogicalImage();
        auto inked = [&](int x, int y) {
            const TandoTest::Pixel p = frame.At(x, y);
            return std::max({p.r, p.g, p.b, p.a}) > 12;
        };
        // Each row or column clear of the corner caps: one run of ink from
        // each edge, nothing between.
        constexpr int kCaps = 100;
        int bandLeft = frame.width, bandRight = frame.width, bandTop = frame.height, bandBottom = frame.height;
        std::string lines;
        auto runs = [&](bool alongX, int at, int length, int* low, int* high) {
            std::vector<std::pair<int, int>> found;
            for (int i = 0; i < length; ++i) {
                const bool on = alongX ? inked(i, at) : inked(at, i);
                if (on && (found.empty() || found.back().second != i))
                    found.push_back({i, i + 1});
                else if (on)
                    found.back().second = i + 1;
            }
            const bool solid = found.size() == 2 && found.front().first == 0 && found.back().second == length;
            if (!solid && lines.empty())
                lines = std::string(alongX ? "row " : "column ") + std::to_string(at) + " has " +
                        std::to_string(found.size()) + " runs of ink, the first from " +
                        (found.empty() ? std::string("-") : std::to_string(found.front().first));
            if (solid) {
                *low = std::min(*low, found.front().second);
                *high = std::min(*high, length - found.back().first);
            }
        };
        for (int y = kCaps; y < frame.height - kCaps; ++y)
            runs(true, y, frame.width, &bandLeft, &bandRight);
        for (int x = kCaps; x < frame.width - kCaps; ++x)
            runs(false, x, frame.height, &bandTop, &bandBottom);
        if (!lines.empty()) {
            faults.push_back("Board: the zoom's frame is no solid band along the edges: " + lines);
            return faults;
        }
        const LayoutBox field = LayoutBox::Of(
            TRect<int>(bandLeft, bandTop, frame.width - bandLeft - bandRight, frame.height - bandTop - bandBottom));
        // Inside the frame everything follows the zoom: with its centre moved
        // right, the field magnified twice moves left by as much; what is
        // drawn past the zoom stays. Left out: the corner caps, the fire
        // button and the hint how to leave the zoom, which stand still.
        constexpr int kShift = 8;
        const float amount = board->ZoomAmount();
        const float centreX = board->ZoomCenterX();
        const float centreY = board->ZoomCenterY();
        PlayFieldStaging::SetZoomAmount(*board, 1.0f);
        const PixelImage still = DrawScreen();
        PlayFieldStaging::SetZoomCenter(*board, centreX + kShift * 600.0f / static_cast<float>(PhysicalDisplayHeight()),
                                        centreY);
        const PixelImage moved = DrawScreen();
        PlayFieldStaging::SetZoomCenter(*board, centreX, centreY);
        PlayFieldStaging::SetZoomAmount(*board, amount);
        ButtonWidget* fire = BoardStaging::FireButton(*board);
        std::vector<LayoutBox> standing = {
            LayoutBox::Of(TRect<int>(0, 0, kCaps, kCaps)),
            LayoutBox::Of(TRect<int>(frame.width - kCaps, frame.height - kCaps, kCaps, kCaps)), LayoutRect(fire)};
        if (Font* font = Res().FONT_OVERLOAD12OUTLINE)
            standing.push_back(LayoutBox::Of(TRect<int>(
                Tando::Layout().BOARD_ZOOM_HINT_X - 4, Tando::Layout().BOARD_ZOOM_HINT_Y - font->GetAscent() - 4,
                font->StringWidth(L"Double-tap to exit Zoom") + 8, font->GetHeight() + 8)));
        LayoutBox stays;
        int staying = 0;
        for (int y = static_cast<int>(field.y0); y < static_cast<int>(field.y1); ++y)
            for (int x = static_cast<int>(field.x0); x < static_cast<int>(field.x1) - kShift; ++x) {
                bool skip = false;
                // Each stands in one picture at x, in the other at x + kShift.
                for (const LayoutBox& box : standing)
                    skip = skip || (x >= box.x0 - kShift && x < box.x1 && y >= box.y0 && y < box.y1);
                const TandoTest::Pixel a = moved.At(x, y);
                const TandoTest::Pixel b = still.At(x + kShift, y);
                if (skip || std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 60)
                    continue;
                ++staying;
                stays.Add(static_cast<float>(x), static_cast<float>(y));
                stays.Add(static_cast<float>(x + 1), static_cast<float>(y + 1));
            }
        // A line across the field is hundreds of pixels; the magnified
        // pictures' own sampling differs in a few.
        if (staying > 200)
            faults.push_back("Board: " + std::to_string(staying) + " px in " + stays.Text() +
                             " do not follow the zoom: drawn over the magnified field");
        // The fire key shows whole over the zoom's frame: where its own
        // drawing shows, the screen changes with it.
        if (auto* key = dynamic_cast<GalvorButton*>(fire); key != nullptr && key->mVisible) {
            const bool draws = key->mDrawButton;
            key->SetDraw(true);
            const LayoutBox own = Ink(key, LayoutBounds(LayoutDrawAlone(key)));
            key->SetDraw(draws);
            key->mVisible = false;
            const PixelImage without = DrawScreen();
            key->mVisible = true;
            const PixelImage with = DrawScreen();
            LayoutBox shows;
            for (int y = std::max(0, static_cast<int>(own.y0)); y < std::min(with.height, static_cast<int>(own.y1));
                 ++y)
                for (int x = std::max(0, static_cast<int>(own.x0)); x < std::min(with.width, static_cast<int>(own.x1));
                     ++x) {
                    const TandoTest::Pixel a = with.At(x, y);
                    const TandoTest::Pixel b = without.At(x, y);
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) {
                        shows.Add(static_cast<float>(x), static_cast<float>(y));
                        shows.Add(static_cast<float>(x + 1), static_cast<float>(y + 1));
                    }
                }
            if (own.Empty() || !own.Inside(shows))
                faults.push_back("Board: the fire key " + own.Text() + " shows only " + shows.Text() +
                                 " over the zoomed field: drawing covers it");
        }
        for (Widget* child : board->mChildren) {
            if (!child->mVisible || child == fire)
                continue;
            const LayoutBox drawn = Ink(child, LayoutBounds(LayoutDrawAlone(child)));
            if (drawn.Overlap(field) > kLayoutSlack)
                faults.push_back("Board: " + LayoutName(child) + " " + drawn.Text() + " stands over the zoomed field " +
                                 field.Text());
        }
        return faults;
    }

    // Zoomed in, nothing of the side columns (the fever meter with its orb,
    // the ball tube, their frames, badges and keys) shows magnified where the
    // camera's frame leaves the screen open. `plain` is the screen unzoomed,
    // the columns as they stand; each open point is traced back through the
    // zoom to the point it magnifies, and a column's picture found there
    // again is a leftover. The zoomed screen is written as `name`.
    std::vector<std::string> ZoomLeftoverFaults(const PixelImage& plain, const std::string& name)
    {
        std::vector<std::string> faults;
        Board* board = sApp->CurBoard();
        if (board == nullptr || !board->mVisible)
            return faults;
        const PixelImage zoomed = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(zoomed, name).empty()) << name;
        if (!board->DrawsZoomedIn())
            return faults;
        // Without the camera's frame: where both agree, the frame is open.
        const int steps = board->ZoomSteps();
        PlayFieldStaging::SetZoomSteps(*board, 0);
        const PixelImage open = DrawScreen();
        PlayFieldStaging::SetZoomSteps(*board, steps);
        const float unit = static_cast<float>(PhysicalDisplayHeight()) / 600.0f;
        const float scale = 1.0f + board->ZoomAmount();
        const float centreX = board->ZoomCenterX() * unit + static_cast<float>(board->mX);
        const float centreY = board->ZoomCenterY() * unit;
        const TRect<int>& area = board->BoardRect();
        const float fieldLeft = static_cast<float>(area.mX) * unit;
        const float fieldRight = static_cast<float>(area.mX + area.mWidth) * unit;
        // The fire key stands over the frame in its own place.
        const LayoutBox fire = LayoutRect(BoardStaging::FireButton(*board));
        auto differ = [](const TandoTest::Pixel& a, const TandoTest::Pixel& b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        LayoutBox leftover;
        int count = 0;
        for (int y = 0; y < zoomed.height; ++y)
            for (int x = 0; x < zoomed.width; ++x) {
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                if (differ(zoomed.At(x, y), open.At(x, y)) > 30 ||
                    (fx >= fire.x0 && fx < fire.x1 && fy >= fire.y0 && fy < fire.y1))
                    continue;
                const float sx = centreX + (fx + 0.5f - centreX) / scale;
                const float sy = centreY + (fy + 0.5f - centreY) / scale;
                if (sx < 0.0f || sy < 0.0f || sx >= static_cast<float>(plain.width) ||
                    sy >= static_cast<float>(plain.height) || (sx >= fieldLeft && sx < fieldRight))
                    continue;
                const TandoTest::Pixel column = plain.At(static_cast<int>(sx), static_cast<int>(sy));
                // A dark stretch of a column cannot be told from the black past the field.
                if (std::max({column.r, column.g, column.b}) <= 40 || differ(open.At(x, y), column) > 48)
                    continue;
                ++count;
                leftover.Add(fx, fy);
                leftover.Add(fx + 1.0f, fy + 1.0f);
            }
        // The magnified pictures' sampling matches a column's in a few places.
        if (count > 200)
            faults.push_back("Board: " + std::to_string(count) + " px in " + leftover.Text() +
                             " show the side columns magnified in the zoomed field (zoom " +
                             std::to_string(board->ZoomAmount()).substr(0, 5) + ", frame step " +
                             std::to_string(steps) + ")");
        return faults;
    }

    // The zoom's frame still opening with the field no longer magnified: the
    // side columns stay away until it has gone (beside it, its bands and the
    // camera's marks stand over their widgets). Looked at in the strips of
    // the columns the frame's bands never reach; `plain` as above.
    std::vector<std::string> CameraTailFaults(const PixelImage& plain, const std::string& name)
    {
        std::vector<std::string> faults;
        Board* board = sApp->CurBoard();
        if (board == nullptr || !board->mVisible)
            return faults;
        const PixelImage shown = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, name).empty()) << name;
        if (board->DrawsZoomedIn() || board->ZoomSteps() == 0)
            return faults;
        const float unit = static_cast<float>(PhysicalDisplayHeight()) / 600.0f;
        const TRect<int>& area = board->BoardRect();
        const int fieldLeft = static_cast<int>(static_cast<float>(area.mX) * unit);
        const int fieldRight = static_cast<int>(static_cast<float>(area.mX + area.mWidth) * unit);
        constexpr int kBands = 40;
        // The fire key stands over the frame in its own place.
        const LayoutBox fire = LayoutRect(BoardStaging::FireButton(*board));
        LayoutBox columns;
        int count = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                if (((x < kBands || x >= fieldLeft) && (x < fieldRight || x >= shown.width - kBands)) ||
                    (fx >= fire.x0 && fx < fire.x1 && fy >= fire.y0 && fy < fire.y1))
                    continue;
                const TandoTest::Pixel a = shown.At(x, y);
                const TandoTest::Pixel b = plain.At(x, y);
                if (std::max({b.r, b.g, b.b}) <= 40 ||
                    std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48)
                    continue;
                ++count;
                columns.Add(fx, fy);
                columns.Add(fx + 1.0f, fy + 1.0f);
            }
        if (count > 200)
            faults.push_back("Board: " + std::to_string(count) + " px in " + columns.Text() +
                             " show the side columns with the zoom's frame still on (frame step " +
                             std::to_string(board->ZoomSteps()) + ")");
        return faults;
    }

    // A dialog opened over another covers its title whole or leaves it
    // whole: a title cut by the edge of the dialog above shows as a slip.
    std::vector<std::string> CoveredTitleFaults(const std::vector<Widget*>& roots)
    {
        std::vector<std::string> faults;
        for (size_t i = 0; i < roots.size(); ++i) {
            // The title it names, else the letters it writes on its header's
            // plate.
            LayoutBox title;
            if (!LayoutTitle(roots[i], &title)) {
                LayoutBox panel;
                if (!LayoutPanel(roots[i], &panel))
                    continue;
                const LayoutBox frame = LayoutFrame(roots[i]);
                const float plateBottom = frame.y0 + static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_TOP);
                for (const LayoutBox& letter : LayoutShapes(LayoutDrawAlone(roots[i])))
                    if (letter.letter && letter.y0 >= frame.y0 && letter.y1 <= plateBottom) {
                        title.Add(letter.x0, letter.y0);
                        title.Add(letter.x1, letter.y1);
                    }
                if (title.Empty())
                    continue;
            }
            for (size_t j = i + 1; j < roots.size(); ++j) {
                const LayoutBox triangles = LayoutBounds(LayoutDrawAlone(roots[j]));
                if (triangles.Overlap(title) <= kLayoutSlack)
                    continue;
                const LayoutBox over = Ink(roots[j], triangles);
                if (over.Overlap(title) > kLayoutSlack && !title.Inside(over))
                    faults.push_back(LayoutName(roots[i]) + ": title " + title.Text() + " cut by " +
                                     LayoutName(roots[j]) + " " + over.Text() + " over it");
            }
        }
        return faults;
    }

    // A dialog opened over a framed one that reaches to within a rim of one
    // of its frame's edges covers that edge too: a strip of the rim left
    // between them (as their ink shows) reads as a slip, not as a dialog
    // laid over another.
    std::vector<std::string> UnderlayFaults(const std::vector<Widget*>& roots)
    {
        std::vector<std::string> faults;
        for (size_t i = 0; i < roots.size(); ++i) {
            LayoutBox panel;
            if (!LayoutPanel(roots[i], &panel))
                continue;
            const LayoutBox frame = LayoutFrame(roots[i]);
            for (size_t j = i + 1; j < roots.size(); ++j) {
                if (dynamic_cast<Dialog*>(roots[j]) == nullptr || LayoutLinesOnly(roots[j]))
                    continue;
                const LayoutBox triangles = LayoutBounds(LayoutDrawAlone(roots[j]));
                if (triangles.Overlap(frame) <= kLayoutSlack)
                    continue;
                const LayoutBox over = Ink(roots[j], triangles);
                // How far the frame shows past the dialog above on each side,
                // how wide that side's rim is, and whether the dialog above
                // covers the frame past the rim along that side.
                const float rimTop = static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_TOP);
                const float rimLeft = static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_LEFT);
                const float rimRight = static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_RIGHT);
                const float rimBottom = static_cast<float>(Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM);
                const float spanX = std::min(over.x1, frame.x1) - std::max(over.x0, frame.x0);
                const float spanY = std::min(over.y1, frame.y1) - std::max(over.y0, frame.y0);
                const struct {
                    const char* side;
                    float strip, rim;
                    bool across;
                } sides[] = {
                    {"above", over.y0 - frame.y0, rimTop, spanX > kLayoutPicture && over.y1 > frame.y0 + rimTop},
                    {"below", frame.y1 - over.y1, rimBottom, spanX > kLayoutPicture && over.y0 < frame.y1 - rimBottom},
                    {"left of", over.x0 - frame.x0, rimLeft, spanY > kLayoutPicture && over.x1 > frame.x0 + rimLeft},
                    {"right of", frame.x1 - over.x1, rimRight, spanY > kLayoutPicture && over.x0 < frame.x1 - rimRight},
                };
                for (const auto& s : sides)
                    if (s.across && s.strip > kLayoutSlack && s.strip < s.rim)
                        faults.push_back(LayoutName(roots[i]) + ": a strip " + std::to_string(std::lround(s.strip)) +
                                         " px of its frame " + frame.Text() + " shows " + s.side + " " +
                                         LayoutName(roots[j]) + " " + over.Text());
            }
        }
        return faults;
    }

    // A list's box (the scroll view and the backdrop drawn around it) and
    // the buttons of the same dialog do not meet: a box running under a
    // button reads as the button cut into the list.
    std::vector<std::string> ListUnderButtonFaults(const std::vector<Widget*>& roots)
    {
        std::vector<std::string> faults;
        for (Widget* root : roots) {
            auto* dialog = dynamic_cast<Dialog*>(root);
            if (dialog == nullptr || LayoutLinesOnly(root))
                continue;
            std::vector<Widget*> lists;
            std::vector<Widget*> buttons;
            std::function<void(Widget*)> walk = [&](Widget* w) {
                if (!w->mVisible)
                    return;
                if (dynamic_cast<ScrollWidget*>(w) != nullptr) {
                    lists.push_back(w);
                    return;
                }
                if (dynamic_cast<ButtonWidget*>(w) != nullptr)
                    buttons.push_back(w);
                for (Widget* child : w->mChildren)
                    walk(child);
            };
            walk(root);
            if (lists.empty())
                continue;
            for (Widget* button : {static_cast<Widget*>(dialog->mYesButton), static_cast<Widget*>(dialog->mNoButton)})
                if (button != nullptr && button->mVisible && button->mParent != root)
                    buttons.push_back(button);
            // The backdrop: a nine-part box the dialog draws itself around
            // the view, grown the same both ways; its top-left corner piece
            // tells by how much.
            constexpr float kBackdropReach = 16.0f;
            const std::vector<LayoutBox> own = LayoutShapes(LayoutDrawAlone(root));
            for (Widget* list : lists) {
                LayoutBox box = LayoutRect(list);
                float grow = 0.0f;
                for (const LayoutBox& shape : own) {
                    const float left = box.x0 - shape.x0;
                    const float top = box.y0 - shape.y0;
                    if (!shape.letter && shape.x1 - shape.x0 <= kLayoutPicture &&
                        shape.y1 - shape.y0 <= kLayoutPicture && left >= 0 && left <= kBackdropReach &&
                        std::abs(left - top) < 1.0f)
                        grow = std::max(grow, left);
                }
                box.x0 -= grow;
                box.y0 -= grow;
                box.x1 += grow;
                box.y1 += grow;
                for (Widget* button : buttons) {
                    const LayoutBox drawn = Ink(button, LayoutBounds(LayoutDrawAlone(button)));
                    const float overlap = drawn.Overlap(box);
                    if (overlap > kLayoutSlack)
                        faults.push_back(LayoutName(root) + ": the list's box " + box.Text() + " runs " +
                                         std::to_string(std::lround(overlap)) + " px under " + LayoutName(button) +
                                         " " + drawn.Text());
                }
            }
        }
        return faults;
    }

    // The edit fields on the screen, in the manager or in a dialog's tree.
    static void LayoutFields(Widget* widget, std::vector<EditWidget*>* fields)
    {
        if (!widget->mVisible)
            return;
        if (auto* field = dynamic_cast<EditWidget*>(widget))
            fields->push_back(field);
        for (Widget* child : widget->mChildren)
            LayoutFields(child, fields);
    }

    // Text typed into a field stands out from what the field shows behind it.
    std::vector<std::string> FieldFaults(const std::vector<Widget*>& roots)
    {
        std::vector<std::string> faults;
        std::vector<EditWidget*> fields;
        for (Widget* root : roots)
            LayoutFields(root, &fields);
        for (EditWidget* field : fields) {
            const std::wstring kept = field->mText;
            field->SetText(L"Replay of Stage 1");
            const PixelImage with = DrawScreen();
            field->SetText(L"");
            const PixelImage without = DrawScreen();
            field->SetText(kept);
            const LayoutBox box = LayoutRect(field);
            const double contrast = LayoutTextContrast(with, without, box);
            // What text needs to be read (4.5 to 1).
            if (contrast < 4.5)
                faults.push_back(LayoutName(field) + " " + box.Text() + ": typed text stands " +
                                 std::to_string(contrast).substr(0, 4) + " to 1 against its background");
        }
        return faults;
    }

    struct Shot {
        std::string name;
        PixelImage image;
    };
    static inline std::vector<Shot> sShots;

    static void WriteSheet()
    {
        if (sShots.empty())
            return;
        constexpr int kColumns = 6, kTileW = 256, kTileH = 192, kGap = 6;
        const int rows = (static_cast<int>(sShots.size()) + kColumns - 1) / kColumns;
        PixelImage sheet;
        sheet.width = kColumns * (kTileW + kGap) + kGap;
        sheet.height = rows * (kTileH + kGap) + kGap;
        sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height),
                            TandoTest::Pixel{32, 32, 32, 255});
        for (size_t i = 0; i < sShots.size(); ++i) {
            const PixelImage& shot = sShots[i].image;
            const int left = kGap + static_cast<int>(i % kColumns) * (kTileW + kGap);
            const int top = kGap + static_cast<int>(i / kColumns) * (kTileH + kGap);
            for (int y = 0; y < kTileH; ++y)
                for (int x = 0; x < kTileW; ++x) {
                    // A 4 x 4 average: small text stays readable enough to tell screens apart.
                    int r = 0, g = 0, b = 0;
                    for (int dy = 0; dy < 4; ++dy)
                        for (int dx = 0; dx < 4; ++dx) {
                            const TandoTest::Pixel p =
                                shot.At(std::min(x * 4 + dx, shot.width - 1), std::min(y * 4 + dy, shot.height - 1));
                            r += p.r;
                            g += p.g;
                            b += p.b;
                        }
                    sheet.pixels[static_cast<size_t>(top + y) * static_cast<size_t>(sheet.width) +
                                 static_cast<size_t>(left + x)] = {
                        static_cast<uint8_t>(r / 16), static_cast<uint8_t>(g / 16), static_cast<uint8_t>(b / 16), 255};
                }
        }
        EXPECT_FALSE(TandoTest::WriteScreenPicture(sheet, "contact-sheet-layout").empty());
    }

    // Checks what is on the screen now; the faults found, and the picture kept.
    std::vector<std::string> Check(const std::string& name)
    {
        const std::vector<Widget*> roots = Roots();
        std::vector<Widget*> checked;
        for (Widget* root : roots)
            if (dynamic_cast<Board*>(root) == nullptr) // the play field is checked with the board
                checked.push_back(root);
        std::vector<std::string> faults = LayoutFaults(checked, &Ink);
        for (const std::string& fault : TitleFaults(checked))
            faults.push_back(fault);
        for (const std::string& fault : PortraitFaults(checked))
            faults.push_back(fault);
        for (const std::string& fault : OverlayFaults(checked))
            faults.push_back(fault);
        for (const std::string& fault : FieldFaults(checked))
            faults.push_back(fault);
        for (const std::string& fault : ZoomFaults())
            faults.push_back(fault);
        for (const std::string& fault : CoveredTitleFaults(checked))
            faults.push_back(fault);
        for (const std::string& fault : UnderlayFaults(checked))
            faults.push_back(fault);
        for (const std::string& fault : ListUnderButtonFaults(checked))
            faults.push_back(fault);
        const PixelImage image = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "layout-" + name).empty()) << name;
        sShots.push_back({name, image});
        return faults;
    }
};

// ---- what the frame check cannot see: a line of text that does not stand
// out from what lies behind it, a caret beside its line

TEST_F(ScreenLayoutTest, TheOptionsVersionLineStandsOutFromTheDialog)
{
    ASSERT_TRUE(sGL->IsReady());
    ASSERT_NE(Res().FONT_SMALL, nullptr);
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"menu", [] { Over([] { sApp->DoOptionsDialog(); }); }},
        {"in game", [] { OverBoard(GameMode::QuickPlay, [] { sApp->DoOptionsDialog(); }); }},
    };
    for (const auto& c : cases) {
        CloseAllAndSettle();
        c.open();
        Settle();
        auto* options = dynamic_cast<OptionsDialog*>(sApp->GetDialog(DIALOG_OPTIONS));
        ASSERT_NE(options, nullptr) << c.name;
        ASSERT_FALSE(options->mVersionText.empty()) << c.name;
        const TPoint<int> at = LayoutOrigin(options);
        const int width = Res().FONT_SMALL->StringWidth(options->mVersionText);
        const int left = at.mX + options->mWidth / 2 - width / 2;
        const int top = at.mY + Tando::Layout().OPTIONS_VERSION_Y - Res().FONT_SMALL->GetAscent();
        const LayoutBox line =
            LayoutBox::Of(TRect<int>(left - 2, top - 2, width + 4, Res().FONT_SMALL->GetHeight() + 4));
        const PixelImage with = DrawScreen();
        const std::wstring version = options->mVersionText;
        options->mVersionText.clear();
        const PixelImage without = DrawScreen();
        options->mVersionText = version;
        // What small text needs to be read (4.5 to 1).
        EXPECT_GE(LayoutTextContrast(with, without, line), 4.5) << c.name << ": the version line at " << line.Text();
    }
}

// The longest run of the certificate's ink (dark, more red than blue) on one
// row of the band: where the line the name is written on lies.
LayoutBox LayoutInkLine(const PixelImage& image, int x0, int x1, int y0, int y1)
{
    LayoutBox best;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        int start = -1;
        for (int x = std::max(0, x0); x <= std::min(image.width, x1); ++x) {
            const bool ink = x < std::min(image.width, x1) && LayoutLuminance(image.At(x, y)) < 0.15 &&
                             image.At(x, y).r > image.At(x, y).b + 20;
            if (ink && start < 0)
                start = x;
            if (!ink && start >= 0) {
                if (best.Empty() || x - start > best.x1 - best.x0)
                    best = LayoutBox::Of(TRect<int>(start, y, x - start, 1));
                start = -1;
            }
        }
    }
    return best;
}

TEST_F(ScreenLayoutTest, TheFirstLaunchCaretStandsOnTheNameLineAfterTheName)
{
    ASSERT_TRUE(sGL->IsReady());
    CloseAllAndSettle();
    Over([] { sApp->DoCreateUserDialog(); });
    Settle();
    auto* dialog = dynamic_cast<NewUserDialog*>(sApp->GetDialog(DIALOG_NEW_USER));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->mNameField->mEditing) << "the name field takes the typing";
    const LayoutBox field = LayoutRect(dialog->mNameField);
    for (const std::wstring& name : {std::wstring(), std::wstring(L"Lee"), std::wstring(L"Wwwwwww")}) {
        dialog->SetName(name);
        const PixelImage image = DrawScreen();
        // The caret: the rightmost column of the field's ink (its text colour).
        const Color ink = dialog->mNameField->GetColor(2);
        LayoutBox caret;
        for (int y = static_cast<int>(field.y0); y < static_cast<int>(field.y1); ++y)
            for (int x = static_cast<int>(field.x0); x < static_cast<int>(field.x1); ++x) {
                const TandoTest::Pixel p = image.At(x, y);
                if (std::abs(p.r - ink.mRed) + std::abs(p.g - ink.mGreen) + std::abs(p.b - ink.mBlue) < 24)
                    caret.Add(static_cast<float>(x), static_cast<float>(y));
            }
        ASSERT_FALSE(caret.Empty()) << "no caret in the field " << field.Text();
        const LayoutBox line = LayoutInkLine(image, static_cast<int>(field.x0) - 100, static_cast<int>(field.x1) + 100,
                                             static_cast<int>(caret.y1) - 2, static_cast<int>(caret.y1) + 24);
        ASSERT_GT(line.x1 - line.x0, 100) << "no name line below the caret " << caret.Text();
        EXPECT_GE(caret.x1, line.x0) << "caret " << caret.Text() << " left of the line " << line.Text();
        EXPECT_LE(caret.x1, line.x1) << "caret " << caret.Text() << " right of the line " << line.Text();
        // The line says what to do on it: something is written just below.
        const LayoutBox below = LayoutBox::Of(TRect<int>(static_cast<int>(line.x0), static_cast<int>(line.y1) + 3,
                                                         static_cast<int>(line.x1 - line.x0), 18));
        int written = 0;
        for (int y = static_cast<int>(below.y0); y < static_cast<int>(below.y1); ++y)
            for (int x = static_cast<int>(below.x0); x < static_cast<int>(below.x1); ++x)
                written += LayoutLuminance(image.At(x, y)) < 0.4 ? 1 : 0;
        EXPECT_GT(written, 100) << "nothing written under the name line " << line.Text();
    }
}

// Crossings a screen makes on purpose, each with its reason: "screen" and a
// part of the fault's line.
struct LayoutAllowance {
    const char* screen;
    const char* fault;
    const char* reason;
};
const LayoutAllowance kLayoutAllowed[] = {
    {"", "MainMenu: itself: drawing (-",
     "the sun's glow turns about a point beyond the top-left corner (MAIN_MENU_SUN_X, MAIN_MENU_SUN_Y): the sky runs "
     "past the screen's edges on purpose"},
    {"main-menu-evening", "MainMenu: itself: drawing (0,-",
     "the moon stands above the top edge (MAIN_MENU_MOON_Y) and shows only its lower part"},
    {"trophy-room", "TrophyRoom: itself: drawing (0,0)-(1024,768) leaves the frame",
     "the trophy room is a scene over the whole screen, not a framed dialog"},
    {"replays-listed", "ReplayThumbnailsWidget: picture",
     "the view holds two rows and over half a third (its height ends above Edit and Delete, the rows' pitch is "
     "fixed): the third row's pack picture runs under the view's shaded bottom edge, as the rows of a list that "
     "scrolls do"},
};

// Faults still open; each must still be found, so the table shrinks as they
// are mended.
const std::vector<LayoutAllowance> kLayoutOpen = {};

// Whether the fault is the entry's: on a screen whose name starts with its own, its text
// part of the fault's line.
bool LayoutMatches(const LayoutAllowance& entry, const std::string& fault)
{
    const std::string screen = entry.screen;
    return fault.rfind(screen, 0) == 0 && fault.find(entry.fault) != std::string::npos;
}

struct LayoutScreen {
    std::string name;
    std::function<void()> open;
};

TEST_F(ScreenLayoutTest, EveryScreenAndDialogLiesInsideItsFrameAndTheScreen)
{
    ASSERT_TRUE(sGL->IsReady());
    std::vector<LayoutScreen> screens = {
        {"main-menu", [] { sApp->ShowMainMenu(); }},
        {"main-menu-evening",
         [] {
             GalvorAppStaging::SetEveningTheme(*sApp, true);
             sApp->ShowMainMenu();
         }},
        {"quit", [] { Over([] { sApp->DoConfirmQuitDialog(); }); }},
        {"options", [] { Over([] { sApp->DoOptionsDialog(); }); }},
        {"locked-notice",
         [] {
             Over([] {
                 sApp->CurMainMenu()->DoNotYet(
                     L"^FFFF00^DUEL MODE LOCKED!^oldclr^\nThis mode lets you compete against a friend or the "
                     L"computer.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 1 of Adventure Mode!",
                     -1);
             });
         }},
        {"pack-chooser-adventure", [] { Over([] { sApp->ShowGameSelectDialog(0); }); }},
        {"pack-chooser-challenge", [] { Over([] { sApp->ShowGameSelectDialog(1); }); }},
        {"pack-chooser-statistics", [] { Over([] { sApp->ShowGameSelectDialog(2); }); }},
        {"pack-chooser-trophies", [] { Over([] { sApp->ShowGameSelectDialog(3); }); }},
        {"profile-list", [] { Over([] { sApp->DoUserDialog(); }); }},
        // A new profile's certificate opened from the list, over it.
        {"profile-list-certificate",
         [] {
             Over([] { sApp->DoUserDialog(); });
             Settle();
             sApp->DoCreateUserDialog();
         }},
        {"profile-rename", [] { Over([] { sApp->DoRenameUserDialog("Lee"); }); }},
        {"profile-delete", [] { Over([] { sApp->DoConfirmDeleteUserDialog("Lee"); }); }},
        {"first-launch", [] { Over([] { sApp->DoCreateUserDialog(); }); }},
        {"credits", [] { Over([] { sApp->ShowCreditsScreen(); }); }},
        {"more-games", [] { Over([] { sApp->ShowMoreGamesScreen(); }); }},
        {"update-notice", [] { Over([] { sApp->ShowUpdateAvailibleScreen(); }); }},
        {"replays", [] { Over([] { sApp->DoReplayFileDialog(false); }); }},
        // Saved shots listed: their rows' frames span the list.
        {"replays-listed",
         [] {
             Over([] {
                 std::vector<std::string> paths;
                 const wchar_t* captions[] = {L"Third shot here", L"Second one", L"First shot"};
                 for (int i = 0; i < 3; ++i)
                     paths.push_back(TandoTest::PutReplay("Replay" + std::to_string(i) + ".qvr",
                                                          TandoTest::OneGameReplay(captions[i], 300 - i, "meadow_2")));
                 sApp->DoReplayFileDialog(false);
                 // The list is read as it opens; the later screens find none.
                 for (const std::string& path : paths)
                     std::remove(path.c_str());
             });
         }},
        // The story typed out, NEXT in its place.
        {"story",
         [] {
             sApp->ShowStoryScreen(false, false);
             if (auto* story = dynamic_cast<StoryScreen*>(sApp->CurStoryScreen()))
                 story->StopTyping();
         }},
        {"level-picker", [] { sApp->ShowLevelScreen({.noSlide = true, .fromMenu = true, .forChallenge = false}); }},
        {"level-card",
         [] {
             // A profile that has reached a few levels: a locked one opens no card.
             PlayerInfo::PackProgress& pack = sApp->CurProfile()->mPacks[0];
             const PlayerInfo::PackProgress kept = pack;
             pack.mMaxStage = 1;
             pack.mMaxLevel = 2;
             sApp->SetGameMode(GameMode::QuickPlay);
             sApp->ShowLevelScreen({.noSlide = true, .fromMenu = true, .forChallenge = false});
             Settle();
             auto* picker = dynamic_cast<LevelScreen*>(GalvorAppStaging::CurLevelScreen(*sApp));
             if (picker != nullptr)
                 picker->mGrid->MouseUp(Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET + 1,
                                        LevelThumbnailsWidget::RowPitch() + 5, 1);
             pack = kept;
         }},
        {"challenge-picker", [] { sApp->ShowTrophyScreen(true); }},
        {"challenge-card",
         [] {
             sApp->ShowTrophyScreen(true);
             Settle();
             auto* picker = dynamic_cast<TrophyScreen*>(GalvorAppStaging::CurTrophyScreen(*sApp));
             if (picker != nullptr)
                 picker->mThumbnails->MouseUp(Tando::Layout().TROPHY_SCR_THUMB_INSET_W + 1, 60, 1);
         }},
        // The card's other faces: three levels, and levels not fixed.
        {"challenge-card-three",
         [] {
             ChallengeCard([](const TrophyThumbnailsWidget::TrophyDisplayInfo& info) {
                 return !info.mIsRandom && info.mTrophy->mLevels.size() == 3;
             });
         }},
        {"challenge-card-random",
         [] { ChallengeCard([](const TrophyThumbnailsWidget::TrophyDisplayInfo& info) { return info.mIsRandom; }); }},
        {"trophy-room", [] { sApp->ShowTrophyRoom(0); }},
        {"second-trophy-room", [] { sApp->ShowProgressScreen(0); }},
        {"character-select",
         [] {
             Board* board = StartBoard(GameMode::Adventure);
             Settle();
             board->DoCharacterDialog(false);
         }},
        // The duel's board asks for its players first.
        // A duel's board shows its rules, then asks for the players.
        {"duel-rules", [] { DuelIntro(false); }},
        {"select-opponent", [] { DuelIntro(true); }},
        {"level-intro",
         [] {
             // Only a level with an intro text has one.
             Board* board = StartBoard(GameMode::Adventure, true);
             Settle();
             if (sApp->GetDialog(DIALOG_LEVEL_INTRO) == nullptr)
                 board->DoStageDialog(false);
         }},
        // The intro's second page, its level's own text beside its picture.
        {"level-intro-page-2", [] { TurnToIntroTextPage(StartBoard(GameMode::Adventure, true)); }},
        {"zoom", [] { Zoom(false); }},
        {"zoom-ended", [] { Zoom(true); }},
        {"options-in-game", [] { OverBoard(GameMode::QuickPlay, [] { sApp->DoOptionsDialog(); }); }},
        {"leave-game", [] { OverBoard(GameMode::Adventure, [] { sApp->DoConfirmMainMenuDialog(); }); }},
        {"restart-level", [] { OverBoard(GameMode::Adventure, [] { sApp->DoConfirmRestartLevelDialog(-1); }); }},
        {"new-challenge", [] { OverBoard(GameMode::Challenge, [] { sApp->DoConfirmNewChallengeDialog(); }); }},
        {"save-replay",
         [] {
             OverBoard(GameMode::Adventure,
                       [] { sApp->CurBoard()->GetReplayDialog()->ButtonDepress(ReplayDialog::BUTTON_SAVE); });
         }},
        {"continue",
         [] {
             Over([] {
                 auto* dialog =
                     new ContinueDialog(sApp, L"Adventure: Stage 2, Level 3\nScore: 12,340\nBalls Left: 6\n\n");
                 PositionDialog(dialog, Tando::Layout().DIALOG_CONTINUE_W, true, 10);
                 sApp->AddDialog(DIALOG_CONTINUE, dialog);
             });
         }},
        {"restart-adventure", [] { Over([] { sApp->DoConfirmRestartAdventureDialog(); }); }},
        {"replays-tip", [] { Over([] { sApp->ViewReplaysWithTip(); }); }},
        {"save-error", [] { Over([] { sApp->ShowSaveError(); }); }},
        {"replay-load-error", [] { Over([] { sApp->ShowReplayLoadError(); }); }},
        {"replay-file-error", [] { Over([] { sApp->ShowReplayFileError(); }); }},
        // A level file from a newer version of the game.
        {"level-load-error",
         [] {
             OverBoard(GameMode::QuickPlay, [] {
                 const std::string path = "layout-newer-level.dat";
                 if (FILE* file = std::fopen(path.c_str(), "wb")) {
                     const unsigned char version[4] = {0xFF, 0xFF, 0, 0};
                     std::fwrite(version, 1, sizeof version, file);
                     std::fclose(file);
                 }
                 if (!sApp->CurBoard()->LoadLevel(path))
                     GalvorAppStaging::GetGameFlow(*sApp).ShowLoadError(BoardStaging::LoadErrorText(*sApp->CurBoard()));
                 std::remove(path.c_str());
             });
         }},
        // A level file cut short.
        {"level-load-damaged",
         [] {
             OverBoard(GameMode::QuickPlay, [] {
                 const std::string path = "meadow_1.dat";
                 if (FILE* file = std::fopen(path.c_str(), "wb")) {
                     const unsigned char start[6] = {86, 0, 0, 0, 0, 9};
                     std::fwrite(start, 1, sizeof start, file);
                     std::fclose(file);
                 }
                 if (!sApp->CurBoard()->LoadLevel(path))
                     GalvorAppStaging::GetGameFlow(*sApp).ShowLoadError(BoardStaging::LoadErrorText(*sApp->CurBoard()));
                 std::remove(path.c_str());
             });
         }},
        // A damaged profile list and a damaged player file, kept aside.
        {"file-damaged",
         [] {
             Over([] {
                 for (const char* name : {"users.dat", "user7.dat"}) {
                     const std::string path = PlayerFile::UserDataDir() + name;
                     const unsigned char byte = 1;
                     if (PlayerFile::Write(path, &byte, 1))
                         PlayerFile::KeepAside(path, name[4] == 's' ? "profile list" : "player file",
                                               PlayerFile::Verdict::Damaged);
                     std::remove((path + ".damaged").c_str());
                 }
                 sApp->SayKeptAside();
             });
         }},
        // A profile list of a newer build, kept aside.
        {"file-newer",
         [] {
             Over([] {
                 const std::string path = PlayerFile::UserDataDir() + "users.dat";
                 const unsigned char list[6] = {2, 0, 0, 0, 0, 0};
                 if (PlayerFile::Write(path, list, sizeof list))
                     PlayerFile::KeepAside(path, "profile list", PlayerFile::Verdict::Newer, 2);
                 std::remove((path + ".v2.bak").c_str());
                 sApp->SayKeptAside();
             });
         }},
        // A new profile under a name that is taken.
        {"name-conflict",
         [] {
             Over([] {
                 sApp->DoCreateUserDialog();
                 if (auto* dialog = dynamic_cast<NewUserDialog*>(sApp->GetDialog(DIALOG_NEW_USER))) {
                     dialog->SetName(L"Lee");
                     sApp->FinishCreateUserDialog(true);
                 }
             });
         }},
    };
    for (GameMode mode :
         {GameMode::Adventure, GameMode::QuickPlay, GameMode::Duel, GameMode::Challenge, GameMode::SecondPackAdventure})
        screens.push_back({"results-mode-" + std::to_string(ToInt(mode)), [mode] { Results(mode); }});
    // Every result the dialog tells, on a board of the game mode that gives it.
    const std::pair<const char*, std::pair<GameMode, EndLevelMode>> results[] = {
        {"beaten", {GameMode::Adventure, EndLevelMode::Beaten}},
        {"plain", {GameMode::QuickPlay, EndLevelMode::Plain}},
        {"failed", {GameMode::Adventure, EndLevelMode::Failed}},
        {"challenge-lost", {GameMode::Challenge, EndLevelMode::ChallengeLost}},
        {"challenge-done", {GameMode::Challenge, EndLevelMode::ChallengeDone}},
        {"challenge-passed", {GameMode::Challenge, EndLevelMode::ChallengePassed}},
        {"challenge-beaten", {GameMode::Challenge, EndLevelMode::ChallengeBeaten}},
    };
    for (const auto& [name, result] : results)
        screens.push_back({std::string("results-") + name, [result] { ResultsAs(result.first, result.second); }});
    for (int page = 0; page < 4; ++page)
        screens.push_back({"statistics-page-" + std::to_string(page + 1), [page] {
                               sApp->ShowAdventureScreen(false);
                               Settle();
                               if (auto* screen = dynamic_cast<AdventureScreen*>(sApp->CurAdventureScreen()))
                                   screen->mScrollWidget->SetPage(page, 0, false);
                           }});
    // Each page turned to with Next, as a player reaches it: Previous shows
    // from the second page on.
    for (int page = HelpWidget::FIRST_PAGE; page <= HelpWidget::LAST_PAGE; ++page)
        screens.push_back({"help-page-" + std::to_string(page), [page] {
                               sApp->ShowHelpScreen(false, false);
                               auto* help = dynamic_cast<HelpScreen*>(sApp->CurHelpScreen());
                               for (int turned = HelpWidget::FIRST_PAGE; help != nullptr && turned < page; ++turned)
                                   help->ButtonDepress(HelpScreen::NEXT_ID);
                           }});
    std::vector<std::string> found;
    for (const LayoutScreen& screen : screens) {
        CloseAllAndSettle();
        GalvorAppStaging::SetEveningTheme(*sApp, false);
        screen.open();
        Settle();
        for (const std::string& fault : Check(screen.name))
            found.push_back(screen.name + ": " + fault);
    }
    std::vector<bool> openSeen(std::size(kLayoutOpen), false);
    for (const std::string& fault : found) {
        bool known = false;
        for (const LayoutAllowance& allowed : kLayoutAllowed)
            known = known || LayoutMatches(allowed, fault);
        for (size_t i = 0; i < std::size(kLayoutOpen); ++i)
            if (LayoutMatches(kLayoutOpen[i], fault))
                known = openSeen[i] = true;
        EXPECT_TRUE(known) << fault;
        // What stays open or allowed is listed for the person reading the run.
        if (known)
            std::printf("layout, known: %s\n", fault.c_str());
    }
    for (size_t i = 0; i < std::size(kLayoutOpen); ++i) {
        EXPECT_TRUE(openSeen[i]) << "mended? " << kLayoutOpen[i].screen << ": " << kLayoutOpen[i].fault;
    }
}

// The level intro's text page with a text whose lines each run to within a
// short word of where they wrap: none of them crosses the panel's edge.
TEST_F(ScreenLayoutTest, TheLevelIntroWrapsItsTextInsideThePanel)
{
    ASSERT_TRUE(sGL->IsReady());
    CloseAllAndSettle();
    Board* board = StartBoard(GameMode::Adventure, true);
    ASSERT_NE(board, nullptr);
    LevelInfo* level = sApp->GetCurLevelInfo();
    ASSERT_NE(level, nullptr);
    const std::wstring kept = level->mIntroText;
    level->mIntroText.clear();
    for (int i = 0; i < 120; ++i)
        level->mIntroText += L"i ";
    TurnToIntroTextPage(board);
    Settle();
    const std::vector<std::string> faults = Check("level-intro-filled");
    level->mIntroText = kept;
    ASSERT_NE(sApp->GetDialog(DIALOG_LEVEL_INTRO), nullptr);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The finale's camera: the fever starts with the ball near the field's left
// wall, and the zoom runs in on it and back out while the finale plays. As
// it passes marks of its travel both ways, and at its furthest, the camera
// shows the field alone: nothing of the side columns magnified beside it.
TEST_F(ScreenLayoutTest, TheFinalesCameraShowsTheFieldAloneAllTheWayInAndOut)
{
    ASSERT_TRUE(sGL->IsReady());
    CloseAllAndSettle();
    Board* board = AimOnLevel();
    ASSERT_NE(board, nullptr);
    const PixelImage plain = DrawScreen();
    LogicMgr* rules = board->GetLogicMgr();
    rules->MouseDown(0, 0, 1, false, false);
    rules->MouseUp(0, 0, 1, false);
    for (int i = 0; i < 300 && board->Balls().empty(); ++i)
        sApp->UpdateFrames();
    ASSERT_FALSE(board->Balls().empty());
    Ball& ball = *board->Balls().front();
    ball.mX = ball.mDrawX = 40.0f;
    ball.mY = ball.mDrawY = 250.0f;
    ball.mVelX = 0.0f;
    ball.mVelY = 0.5f;
    rules->DoFever();
    ASSERT_TRUE(rules->InFever());

    const float marks[] = {0.04f, 0.1f, 0.16f, 0.3f, 0.6f};
    // Frame steps left once the field is no longer magnified.
    const int tailSteps[] = {16, 8, 2};
    size_t in = 0, out = std::size(marks), tail = 0;
    bool furthest = false;
    int checked = 0;
    std::vector<std::string> found;
    for (int frame = 0; frame < 10000; ++frame) {
        sApp->UpdateFrames();
        const float amount = board->ZoomAmount();
        std::string mark;
        if (!furthest) {
            for (; in < std::size(marks) && amount >= marks[in]; ++in)
                mark = "in-" + std::to_string(in);
            if (amount >= 1.0f) {
                furthest = true;
                mark = "furthest";
            }
        } else if (amount > 0.0f) {
            for (; out > 0 && amount <= marks[out - 1]; --out)
                mark = "out-" + std::to_string(out - 1);
        } else {
            // Zoomed out, the frame may still be opening.
            const int steps = board->ZoomSteps();
            for (; tail < std::size(tailSteps) && steps <= tailSteps[tail]; ++tail)
                if (steps > 0)
                    mark = "tail-" + std::to_string(tail);
            if (steps == 0)
                break;
        }
        if (mark.empty())
            continue;
        ++checked;
        for (const std::string& fault : ZoomLeftoverFaults(plain, "layout-finale-zoom-" + mark))
            found.push_back(mark + ": " + fault);
        for (const std::string& fault : CameraTailFaults(plain, "layout-finale-zoom-" + mark))
            found.push_back(mark + ": " + fault);
    }
    // The finale played on past its camera (the rainbow, the tally), for a
    // person to look at.
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "layout-finale-zoom-over").empty());
    for (int shot = 1; shot <= 4; ++shot) {
        for (int frame = 0; frame < 150; ++frame)
            sApp->UpdateFrames();
        EXPECT_FALSE(
            TandoTest::WriteScreenPicture(DrawScreen(), "layout-finale-after-" + std::to_string(shot)).empty());
    }
    EXPECT_TRUE(furthest) << "the finale's zoom never came all the way in";
    EXPECT_EQ(out, 0u) << "the finale's zoom did not run back out";
    EXPECT_EQ(tail, std::size(tailSteps)) << "the frame's last steps with the field no longer magnified not seen";
    EXPECT_GE(checked, 7);
    for (const std::string& fault : found)
        ADD_FAILURE() << fault;
}

} // namespace
