// The launcher window the frame benchmarks draw in: a private Xvfb with
// llvmpipe, the platform window without vsync, and Dear ImGui on its SDL2 and
// OpenGL 3 back ends. There is no test runner here: the display is started
// and stopped by hand.
#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "launcher/model/launcher_platform.h"
#include "tests/support/xvfb_display.h"

struct BenchWindow {
    XvfbDisplay xvfb;
    LauncherPlatform platform;
    bool open = false;
};

// Once per process; false when no window could be opened.
inline bool bench_window_open(BenchWindow* w, const char* title) {
    if (w->open) return true;
    w->xvfb.SetUp();
    if (!launcher_platform_open(&w->platform, title, 1100, 880)) return false;
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(w->platform.window, w->platform.context);
    ImGui_ImplOpenGL3_Init("#version 330");
    w->open = true;
    return true;
}

inline void bench_window_new_frame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// Renders the frame over the current clear colour and waits for it to be drawn.
inline void bench_window_present(BenchWindow* w) {
    ImGui::Render();
    glViewport(0, 0, w->platform.drawable_width, w->platform.drawable_height);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    SDL_GL_SwapWindow(w->platform.window);
}

inline void bench_window_close(BenchWindow* w) {
    if (w->open) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        launcher_platform_close(&w->platform);
        w->open = false;
    }
    w->xvfb.TearDown();
}
