// The launch benchmark's baseline: the least an SDL program does to show a
// picture, opening a window with an OpenGL ES 1.1 context (EGL underneath,
// as the game's) and presenting one cleared frame. It prints its start and
// the presented frame as the game's log does, in seconds since its start.
// A swap on SDL's offscreen driver does not wait for the frame, one on a
// window does: there it finishes the frame first, as the game's view does,
// so both programs report a frame that is there.

#include <GLES/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

int main()
{
    const double start = Now();
    std::fprintf(stderr, "%10.6f I Shell: plain window starting\n", 0.0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("Plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0)
        glFinish();
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "%10.6f I Shell: First frame presented\n", Now() - start);
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
        std::fprintf(stderr, "%10.6f I Shell: Processor time to the first frame: %.1f ms\n", Now() - start,
                     ms(usage.ru_utime) + ms(usage.ru_stime));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
