// The cost the widget tree adds to every update step and every frame, for a
// tree of 1000 widgets: 10 screens of 9 panels of 10 controls each. The
// widgets draw nothing themselves, so the draw measures the walk: the flag
// words, the drawing-context copies, translations and clips.

#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kScreens = 10;
constexpr int kPanelsPerScreen = 9;
constexpr int kControlsPerPanel = 10;

class WidgetTree {
public:
    explicit WidgetTree(Tando::WidgetManager* manager)
        : mManager(manager)
    {
        for (int s = 0; s < kScreens; ++s) {
            Tando::Widget* screen = Add(manager, 0, 0, 1024, 768);
            for (int p = 0; p < kPanelsPerScreen; ++p) {
                Tando::Widget* panel = Add(screen, (p % 3) * 340, (p / 3) * 256, 330, 250);
                for (int c = 0; c < kControlsPerPanel; ++c)
                    Add(panel, (c % 5) * 64, (c / 5) * 120, 60, 100);
            }
        }
    }
    ~WidgetTree() { mManager->RemoveAllWidgets(false, true); }

    size_t Count() const { return mWidgets.size(); }

private:
    Tando::Widget* Add(Tando::WidgetContainer* parent, int x, int y, int width, int height)
    {
        mWidgets.push_back(std::make_unique<Tando::Widget>());
        Tando::Widget* widget = mWidgets.back().get();
        widget->Resize(x, y, width, height);
        parent->AddWidget(widget);
        return widget;
    }

    Tando::WidgetManager* mManager;
    std::vector<std::unique_ptr<Tando::Widget>> mWidgets;
};

// One fixed update step of the application with the tree attached.
void BM_UpdateStepWith1000Widgets(benchmark::State& state)
{
    Tando::TandoApp app;
    app.mLoadOnThread = false;
    app.mWidgetManager->Resize(app.mWidth, app.mHeight);
    WidgetTree tree(app.mWidgetManager);
    for (auto _ : state)
        app.UpdateFrames();
    state.counters["widgets"] = static_cast<double>(tree.Count());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.Count()));
}
BENCHMARK(BM_UpdateStepWith1000Widgets);

// One screen draw of the tree.
void BM_DrawScreenWith1000Widgets(benchmark::State& state)
{
    Tando::TandoApp app;
    app.mLoadOnThread = false;
    app.mWidgetManager->Resize(app.mWidth, app.mHeight);
    WidgetTree tree(app.mWidgetManager);
    for (auto _ : state)
        benchmark::DoNotOptimize(app.mWidgetManager->DrawScreen());
    state.counters["widgets"] = static_cast<double>(tree.Count());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.Count()));
}
BENCHMARK(BM_DrawScreenWith1000Widgets);

} // namespace
