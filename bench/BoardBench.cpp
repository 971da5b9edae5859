// The play field's costs: one board update with a ball in flight on a
// level of about 200 objects (one sub-step, and eight as a fast forward runs
// them), the near-win look-ahead on a dense level, building the draw layers
// of 500 objects, and one whole drawn frame of a busy level against the same
// frame drawn with plain GL calls ("ratio" is the board's frame over the
// plain one; the aim is 1.3 or less). The plain frame replays the very
// triangles the board's frame hands to GL (background included), recorded
// once from a board frame, each draw with its texture, blend and colours,
// from float arrays as a plain GL program keeps them; both sides' quads and
// covered area are printed beside the ratio.
//
// The levels and pictures are the generated bundle's (ZINDLE_BUNDLE_DIR, or
// the folder named by ZINDLE_BUNDLE), loaded with the shared base level; the
// layers' level is the bundle's densest, filled up to 500 objects.

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Tando;

// The batch's draws are seen on their way to GL (the link wraps
// glDrawArrays), so the plain frame can replay exactly what the board drew.
extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count);

namespace {

// One draw as a plain GL program would issue it: logical-pixel positions,
// texture coordinates in 0..1, and its state.
struct BoardBenchDraw {
    GLenum mode = GL_TRIANGLES;
    bool textured = false;
    GLuint texture = 0;
    bool additive = false;
    bool ownColors = false;
    uint32_t color = 0xFFFFFFFFu;
    std::vector<GLfloat> positions;
    std::vector<GLfloat> uvs;
    std::vector<uint32_t> colors;
};

// The work a frame's draws do: quads (two triangles each) and the area
// their triangles cover, in logical pixels, overlaps counted each time.
struct BoardBenchWork {
    double quads = 0.0;
    double area = 0.0;
    int lines = 0;
};

bool gBoardBenchRecording = false;
std::vector<BoardBenchDraw> gBoardBenchDraws;
BoardBenchWork gBoardBenchSeen;

void BoardBenchCount(BoardBenchWork& work, GLenum mode, const GLfloat* xy, GLsizei count)
{
    if (mode == GL_LINES) {
        work.lines += count / 2;
        return;
    }
    if (mode != GL_TRIANGLES)
        return;
    for (GLsizei t = 0; t + 2 < count; t += 3) {
        const GLfloat* a = xy + 2 * t;
        const double cross = (static_cast<double>(a[2]) - a[0]) * (static_cast<double>(a[5]) - a[1]) -
                             (static_cast<double>(a[4]) - a[0]) * (static_cast<double>(a[3]) - a[1]);
        work.area += std::fabs(cross) * 0.5;
    }
    work.quads += static_cast<double>(count / 3) * 0.5;
}

} // namespace

extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (gBoardBenchRecording && first == 0 && count > 0 && count <= BATCH_VERTEX_CAPACITY) {
        BoardBenchDraw draw;
        draw.mode = mode;
        draw.textured = gGLTextureEnabled;
        draw.texture = CurrentTexture;
        draw.additive = CurrentDrawingMode == DRAW_MODE_ADDITIVE;
        draw.ownColors = gGLColorArrayEnabled;
        draw.color = glGLGlobalColor;
        for (GLsizei i = 0; i < count; ++i) {
            const BatchVertex& v = Vertices[i];
            draw.positions.push_back(static_cast<GLfloat>(v.x) / 8.0f);
            draw.positions.push_back(static_cast<GLfloat>(v.y) / 8.0f);
            draw.uvs.push_back((static_cast<GLfloat>(v.u) + 32768.0f) / TexCoordScaleU);
            draw.uvs.push_back((static_cast<GLfloat>(v.v) + 32768.0f) / TexCoordScaleV);
            if (draw.ownColors)
                draw.colors.push_back(VertexColors[i]);
        }
        BoardBenchCount(gBoardBenchSeen, mode, draw.positions.data(), count);
        gBoardBenchDraws.push_back(std::move(draw));
    }
    __real_glDrawArrays(mode, first, count);
}

namespace {

// The recorded draws in plain GL ES 1.1 calls, in one frame as the board's
// is framed; the batch's matrices, arrays and cached state are given back
// after it, as the batch sets its array pointers only once.
void BoardBenchReplayFrame(const std::vector<BoardBenchDraw>& draws)
{
    BeginFrame();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(8.0f, 8.0f, 1.0f);
    glEnable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const BoardBenchDraw& draw : draws) {
        if (draw.textured) {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindTexture(GL_TEXTURE_2D, draw.texture);
            glTexCoordPointer(2, GL_FLOAT, 0, draw.uvs.data());
        } else {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glBlendFunc(GL_ONE, draw.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        if (draw.ownColors) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, draw.colors.data());
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor4ub(static_cast<GLubyte>(draw.color & 255), static_cast<GLubyte>((draw.color >> 8) & 255),
                       static_cast<GLubyte>((draw.color >> 16) & 255), static_cast<GLubyte>(draw.color >> 24));
        }
        glVertexPointer(2, GL_FLOAT, 0, draw.positions.data());
        __real_glDrawArrays(draw.mode, 0, static_cast<GLsizei>(draw.positions.size() / 2));
    }
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    InitializeContext();
    NoTextureBound = true;
    EndFrame();
    glFinish();
}

// The frame buffer's pixels as the last frame left them.
std::vector<uint32_t> BoardBenchPixels()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(0, viewport[2]) * std::max(0, viewport[3])));
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

BoardBenchWork BoardBenchWorkOf(const std::vector<BoardBenchDraw>& draws)
{
    BoardBenchWork work;
    for (const BoardBenchDraw& draw : draws)
        BoardBenchCount(work, draw.mode, draw.positions.data(), static_cast<GLsizei>(draw.positions.size() / 2));
    return work;
}

BenchSupport::PlaySetup& GetPlay()
{
    static BenchSupport::PlaySetup play;
    return play;
}

// A bundle level on a board of its own, its background hidden.
std::unique_ptr<Board> LoadBundleLevel(const std::string& name)
{
    return BenchSupport::LoadBundleLevel(name, false);
}

struct LevelSize {
    std::string name;
    int objects = 0;
};

// Every level of the bundle with its object count, by name.
const std::vector<LevelSize>& BundleLevels()
{
    static std::vector<LevelSize> levels = [] {
        std::vector<LevelSize> found;
        for (const auto& file : BenchSupport::LevelFiles()) {
            const std::string name = file.path().stem().string();
            std::unique_ptr<Board> board = LoadBundleLevel(name);
            if (board)
                found.push_back(LevelSize{name, static_cast<int>(board->Objects().size())});
        }
        return found;
    }();
    return levels;
}

// The level whose object count is nearest the number; "" without levels.
std::string LevelNear(int objects)
{
    std::string best;
    int bestGap = 0;
    for (const LevelSize& level : BundleLevels()) {
        const int gap = std::abs(level.objects - objects);
        if (best.empty() || gap < bestGap) {
            best = level.name;
            bestGap = gap;
        }
    }
    return best;
}

// Fills the board up to `objects` with round zids spread over the field, and
// starts the level again so the rules count them.
void FillUp(Board& board, int objects)
{
    for (int i = 0; static_cast<int>(board.Objects().size()) < objects; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(20.0f + static_cast<float>((i * 37) % 610), 100.0f + static_cast<float>((i * 53) % 420));
        peg->SetIsZid(true);
        peg->SetZidType(ZIDTYPE_NORMAL);
        peg->mZidInfo->mVariable = false;
        board.AddObj(peg);
    }
    board.GetLogicMgr()->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
}

// The bundle level nearest 200 objects, filled up to 200 when it has fewer.
std::unique_ptr<Board> LevelOf200(const std::string& level)
{
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (board)
        FillUp(*board, 200);
    return board;
}

void BM_BoardUpdateBallInFlight(benchmark::State& state)
{
    const int extra = static_cast<int>(state.range(0)) - 1;
    const std::string level = LevelNear(200);
    std::unique_ptr<Board> board = LevelOf200(level);
    if (!board || !BenchSupport::Fire(*board)) {
        state.SkipWithError("no shot");
        return;
    }
    for (auto _ : state) {
        if (board->Balls().empty() || board->GetLogicMgr()->State() != LOGICSTATE_SHOT) {
            state.PauseTiming();
            board = LevelOf200(level);
            const bool fired = board && BenchSupport::Fire(*board);
            state.ResumeTiming();
            if (!fired) {
                state.SkipWithError("no shot");
                return;
            }
        }
        board->RunExtraSteps(extra);
        board->Update();
    }
    state.SetLabel(level + ", " + std::to_string(board->Objects().size()) + " objects");
}

void BM_NearWinCheckDenseLevel(benchmark::State& state)
{
    const std::string level = BenchSupport::DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    LogicMgr& l = *board->GetLogicMgr();
    // One goal zid left, with a ball about to meet it.
    PhysObj* last = nullptr;
    const LogicMgr::PegSet left = l.LeftGoalPegs();
    for (const SmartPtr<PhysObj>& peg : left) {
        if (!last)
            last = peg.get();
        else
            l.RemoveLeftPeg(peg);
    }
    Ball* ball = new Ball(false);
    ball->SetPos(last->GetXPos(), last->GetYPos() - 30.0f);
    ball->mVelY = 4.0f;
    board->AddObj(ball);
    bool hit = false;
    for (auto _ : state) {
        hit = board->CheckForFever(ball);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(level + ", " + std::to_string(l.Pegs().size()) + " zids, " + (hit ? "hit" : "miss"));
}

void BM_CreateLayers(benchmark::State& state)
{
    const std::string level = BenchSupport::DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    FillUp(*board, 500);
    for (auto _ : state) {
        board->CreateLayers();
        benchmark::DoNotOptimize(board->GetLayer(1).data());
    }
    state.SetLabel(std::to_string(board->Objects().size()) + " objects");
}

void BM_BusyFrameAgainstRawGL(benchmark::State& state)
{
    if (!GetPlay().ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    // The densest level with its background picture, mid-shot.
    const std::string level = BenchSupport::DensestLevel();
    ImageMgr cache;
    GameServices services;
    services.mPictures = &cache;
    services.mResPathPrefix = "1024x768/";
    services.mPhysicalDisplayHeight = BenchSupport::kPlayDisplayHeight;
    const GameServices* saved = GameServices::Install(&services);
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (board) {
        board->SetShowBackground(true);
        board->CheckForBackground();
    }
    if (!board || !BenchSupport::Fire(*board)) {
        GameServices::Install(saved);
        state.SkipWithError("no shot");
        return;
    }
    // Half the pegs lit, as in a busy shot: each draws a second quad.
    int lit = 0;
    for (const SmartPtr<PhysObj>& peg : board->GetLogicMgr()->Pegs()) {
        if (lit++ % 2 == 0)
            peg->mZidInfo->mHitAge = 1;
    }
    // One frame first: the pictures' textures are made on their first draw.
    // The next is recorded for the plain side.
    gBoardBenchDraws.clear();
    gBoardBenchSeen = BoardBenchWork{};
    {
        AutoCrit lock(GraphicsCritSect);
        BenchSupport::DrawBoardFrame(*board);
        gBoardBenchRecording = true;
        BenchSupport::DrawBoardFrame(*board);
        gBoardBenchRecording = false;
    }
    const std::vector<BoardBenchDraw> draws = std::move(gBoardBenchDraws);
    const BoardBenchWork boardWork = gBoardBenchSeen;
    // The plain side's own work, counted from what it hands to GL.
    const BoardBenchWork plainWork = BoardBenchWorkOf(draws);
    // The replay should leave the picture the board's frame leaves: the
    // pixels that differ, and the largest step of a colour channel, are
    // printed, so a replay that drops or misplaces a draw shows.
    double differing = 0.0;
    int largestStep = 0;
    {
        AutoCrit lock(GraphicsCritSect);
        BenchSupport::DrawBoardFrame(*board);
        const std::vector<uint32_t> boardPixels = BoardBenchPixels();
        BoardBenchReplayFrame(draws);
        const std::vector<uint32_t> plainPixels = BoardBenchPixels();
        for (size_t i = 0; i < boardPixels.size() && i < plainPixels.size(); ++i) {
            differing += boardPixels[i] != plainPixels[i] ? 1.0 : 0.0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int a = static_cast<int>((boardPixels[i] >> shift) & 255u);
                const int b = static_cast<int>((plainPixels[i] >> shift) & 255u);
                largestStep = std::max(largestStep, std::abs(a - b));
            }
        }
    }
    BenchSupport::FrameClock ours;
    BenchSupport::FrameClock plain;
    for (auto _ : state) {
        AutoCrit lock(GraphicsCritSect);
        state.SetIterationTime(ours.Time([&] { BenchSupport::DrawBoardFrame(*board); }));
        plain.Time([&] { BoardBenchReplayFrame(draws); });
    }
    state.counters["ms_board_frame"] = benchmark::Counter(ours.wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ms_raw_gl_frame"] = benchmark::Counter(plain.wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plain.wall > 0.0 ? ours.wall / plain.wall : 0.0;
    state.counters["board_quads"] = boardWork.quads;
    state.counters["board_area_kpx"] = boardWork.area / 1e3;
    state.counters["board_lines"] = boardWork.lines;
    state.counters["raw_quads"] = plainWork.quads;
    state.counters["raw_area_kpx"] = plainWork.area / 1e3;
    state.counters["raw_lines"] = plainWork.lines;
    state.counters["raw_draws"] = static_cast<double>(draws.size());
    state.counters["pixels_differing"] = differing;
    state.counters["largest_channel_step"] = largestStep;
    state.counters["background"] = board->IsBackgroundShown() ? 1 : 0;
    state.SetLabel(level);
    board.reset();
    GameServices::Install(saved);
}

} // namespace

BENCHMARK(BM_BoardUpdateBallInFlight)->ArgName("substeps")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearWinCheckDenseLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrameAgainstRawGL)->UseManualTime()->Unit(benchmark::kMillisecond);
