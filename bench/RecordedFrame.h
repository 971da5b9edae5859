#pragma once

// A drawn frame measured against its plain-GL peer: the very triangles the
// frame hands to GL, recorded once on their way there (the program's link
// wraps glDrawArrays), each draw with its texture, blend and colours, then
// replayed from float arrays as a plain GL program keeps them. Both sides'
// quads, draws and covered area are counted from what each hands to GL and
// printed beside the ratio, with the pixels in which the two pictures
// differ. A frame that is not the real one (no background, far fewer quads
// than what it shows holds) gets no ratio.
//
// Include from one source file of a program linked with
// -Wl,--wrap=glDrawArrays.

#include "BenchSupport.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count);

namespace RecordedFrame {

// One draw as a plain GL program would issue it: logical-pixel positions,
// texture coordinates in 0..1, and its state.
struct Draw {
    GLenum mode = GL_TRIANGLES;
    bool textured = false;
    GLuint texture = 0;
    // The texture's filter at the draw (the frame sets it per picture), and
    // whether it differs from the one the texture's draw before had.
    GLint filter = GL_LINEAR;
    bool setsFilter = false;
    bool additive = false;
    bool ownColors = false;
    uint32_t color = 0xFFFFFFFFu;
    std::vector<GLfloat> positions;
    std::vector<GLfloat> uvs;
    std::vector<uint32_t> colors;
};

// The work of a frame's draws: quads (two triangles each), the area their
// triangles cover in logical pixels (overlaps counted each time), lines and
// draw calls.
struct Work {
    double quads = 0.0;
    double area = 0.0;
    int lines = 0;
    int draws = 0;
};

inline bool gRecording = false;
inline std::vector<Draw> gDraws;
inline Work gSeen;

inline void Count(Work& work, GLenum mode, const GLfloat* xy, GLsizei count)
{
    ++work.draws;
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

} // namespace RecordedFrame

// The batch draws its whole arrays from the start; other draws pass through.
extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using namespace RecordedFrame;
    if (gRecording && first == 0 && count > 0 && count <= Tando::BATCH_VERTEX_CAPACITY) {
        Draw draw;
        draw.mode = mode;
        draw.textured = Tando::gGLTextureEnabled;
        draw.texture = Tando::CurrentTexture;
        if (draw.textured)
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &draw.filter);
        draw.additive = Tando::CurrentDrawingMode == Tando::DRAW_MODE_ADDITIVE;
        draw.ownColors = Tando::gGLColorArrayEnabled;
        draw.color = Tando::glGLGlobalColor;
        // Texture coordinates as the batch's texture matrix turns them (a
        // scale by the reciprocal after the shift), to the last bit: nearest
        // sampling at a texel's edge would pick another texel otherwise.
        const GLfloat perU = 1.0f / Tando::TexCoordScaleU;
        const GLfloat perV = 1.0f / Tando::TexCoordScaleV;
        for (GLsizei i = 0; i < count; ++i) {
            const Tando::BatchVertex& v = Tando::Vertices[i];
            draw.positions.push_back(static_cast<GLfloat>(v.x) / 8.0f);
            draw.positions.push_back(static_cast<GLfloat>(v.y) / 8.0f);
            draw.uvs.push_back(static_cast<GLfloat>(v.u) * perU + 32768.0f * perU);
            draw.uvs.push_back(static_cast<GLfloat>(v.v) * perV + 32768.0f * perV);
            if (draw.ownColors)
                draw.colors.push_back(Tando::VertexColors[i]);
        }
        Count(gSeen, mode, draw.positions.data(), count);
        gDraws.push_back(std::move(draw));
    }
    __real_glDrawArrays(mode, first, count);
}

namespace RecordedFrame {

// The draws of one run of the frame, and their work as the batch handed it
// to GL.
template <typename Frame>
std::vector<Draw> Record(Frame&& frame, Work& seen)
{
    gDraws.clear();
    gSeen = Work{};
    gRecording = true;
    frame();
    gRecording = false;
    seen = gSeen;
    // A frame starts with the filters the one before left, those of each
    // texture's last draw, and sets one only where a draw needs another.
    std::vector<std::pair<GLuint, GLint>> filters;
    for (auto draw = gDraws.rbegin(); draw != gDraws.rend(); ++draw) {
        if (draw->textured && std::none_of(filters.begin(), filters.end(),
                                           [&](const std::pair<GLuint, GLint>& f) { return f.first == draw->texture; }))
            filters.emplace_back(draw->texture, draw->filter);
    }
    for (Draw& draw : gDraws) {
        if (!draw.textured)
            continue;
        auto known = std::find_if(filters.begin(), filters.end(),
                                  [&](const std::pair<GLuint, GLint>& f) { return f.first == draw.texture; });
        draw.setsFilter = known->second != draw.filter;
        known->second = draw.filter;
    }
    return std::move(gDraws);
}

inline Work WorkOf(const std::vector<Draw>& draws)
{
    Work work;
    for (const Draw& draw : draws)
        Count(work, draw.mode, draw.positions.data(), static_cast<GLsizei>(draw.positions.size() / 2));
    return work;
}

// The recorded draws in plain GL ES 1.1 calls, in one frame framed as the
// game's; the batch's matrices, arrays and cached state are given back after
// it, as the batch sets its array pointers only once.
inline void Replay(const std::vector<Draw>& draws)
{
    Tando::BeginFrame();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(8.0f, 8.0f, 1.0f);
    glEnable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const Draw& draw : draws) {
        if (draw.textured) {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindTexture(GL_TEXTURE_2D, draw.texture);
            if (draw.setsFilter) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, draw.filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, draw.filter);
            }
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
    Tando::InitializeContext();
    Tando::NoTextureBound = true;
    Tando::EndFrame();
    glFinish();
}

// The frame buffer's pixels as the last frame left them.
inline std::vector<uint32_t> Pixels()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(0, viewport[2]) * std::max(0, viewport[3])));
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// What the frame must draw to be the real one: its background, and at least
// as many quads as what it shows holds pictures for.
struct RealFrame {
    bool background = true;
    double leastQuads = 0.0;
};

// The frame run once (its pictures' textures are made on their first draw),
// then recorded.
template <typename Frame>
std::vector<Draw> WarmAndRecord(Frame&& frame, Work& seen)
{
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    frame();
    return Record(frame, seen);
}

// Whether the drawn work is the real frame's; skips the benchmark with the
// counts in the message when not.
inline bool IsReal(benchmark::State& state, const Work& drawn, const RealFrame& real)
{
    if (real.background && drawn.quads >= real.leastQuads)
        return true;
    char message[200];
    std::snprintf(message, sizeof message,
                  "not the real frame: %.0f quads (the frame holds at least %.0f), %d draws, background %s",
                  drawn.quads, real.leastQuads, drawn.draws, real.background ? "on" : "off");
    state.SkipWithError(message);
    return false;
}

// The pixels in which two pictures differ, and the largest step of a colour
// channel between them.
struct Difference {
    double pixels = 0.0;
    int largestStep = 0;
};

inline Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        d.pixels += a[i] != b[i] ? 1.0 : 0.0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int x = static_cast<int>((a[i] >> shift) & 255u);
            const int y = static_cast<int>((b[i] >> shift) & 255u);
            d.largestStep = std::max(d.largestStep, std::abs(x - y));
        }
    }
    return d;
}

// Times the frame against the plain replay of its own draws, the two in
// turn, and sets the counters ("ratio": the frame's wall time over the
// replay's; "ratio_median_pair": the median of the pairs' ratios). Skips,
// with no ratio, when the frame is not the real one.
template <typename Frame>
void AgainstPlainGL(benchmark::State& state, Frame&& frame, const RealFrame& real)
{
    Work ours;
    const std::vector<Draw> draws = WarmAndRecord(frame, ours);
    if (!IsReal(state, ours, real))
        return;
    // The replay's own work, counted from what it hands to GL.
    const Work plain = WorkOf(draws);
    // The replay should leave the picture the frame leaves, as near as the
    // frame's next run does (effects may draw a little differently each
    // frame): both differences are printed, so a replay that drops or
    // misplaces a draw shows.
    Difference replayed;
    Difference redrawn;
    {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        frame();
        const std::vector<uint32_t> framePixels = Pixels();
        frame();
        redrawn = Compare(framePixels, Pixels());
        Replay(draws);
        replayed = Compare(framePixels, Pixels());
    }
    BenchSupport::FrameClock oursClock;
    BenchSupport::FrameClock plainClock;
    // Each frame beside the replay that follows it: on a shared machine a
    // burst of others' work lands in a few pairs, which their median leaves
    // out and the sums do not.
    std::vector<double> pairRatios;
    for (auto _ : state) {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        const double frameSeconds = oursClock.Time(frame);
        state.SetIterationTime(frameSeconds);
        const double plainSeconds = plainClock.Time([&] { Replay(draws); });
        if (plainSeconds > 0.0)
            pairRatios.push_back(frameSeconds / plainSeconds);
    }
    std::sort(pairRatios.begin(), pairRatios.end());
    using benchmark::Counter;
    state.counters["ms_frame"] = Counter(oursClock.wall * 1e3, Counter::kAvgIterations);
    state.counters["ms_plain_gl"] = Counter(plainClock.wall * 1e3, Counter::kAvgIterations);
    state.counters["ratio"] = plainClock.wall > 0.0 ? oursClock.wall / plainClock.wall : 0.0;
    state.counters["ratio_median_pair"] = pairRatios.empty() ? 0.0 : pairRatios[pairRatios.size() / 2];
    state.counters["cpu_ratio"] = plainClock.cpu > 0.0 ? oursClock.cpu / plainClock.cpu : 0.0;
    state.counters["quads"] = ours.quads;
    state.counters["draws"] = ours.draws;
    state.counters["area_kpx"] = ours.area / 1e3;
    state.counters["lines"] = ours.lines;
    state.counters["plain_quads"] = plain.quads;
    state.counters["plain_draws"] = plain.draws;
    state.counters["plain_area_kpx"] = plain.area / 1e3;
    state.counters["plain_lines"] = plain.lines;
    state.counters["background"] = real.background ? 1 : 0;
    state.counters["pixels_differing"] = replayed.pixels;
    state.counters["largest_channel_step"] = replayed.largestStep;
    state.counters["pixels_differing_next_frame"] = redrawn.pixels;
}

} // namespace RecordedFrame
