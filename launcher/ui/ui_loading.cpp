// The stand-alone loading screen: its own window and GUI context while the
// host's callback reports slow work, closed again before it returns.
#include "launcher/ui/ui_loading.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_texture.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_fonts.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_logical_display.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Shows a window of its own and blocks while the host's status callback reports work, until that
// callback returns non-zero. recomp_launcher_run_loading opens the window and GUI context, loads
// theme, image and font paths, then calls pass once per frame and takes everything down again. One
// Loading record holds the state of the run. Its cancel flag is never reset once set and is only a
// request passed to the callback, which alone ends the loop. Without a usable window or ImGui
// library the callback is driven to its end with cancel set from the start.
constexpr int kStatusSize = 256;
constexpr Uint32 kCloseEvent = 0x7FFFFFF0;

struct Loading {
    LauncherPlatform p{};
    LauncherTheme theme{};
    LauncherTexture image{};
    std::string fonts[4];
    // These point into the strings of fonts, so those strings must not change, nor the record be
    // copied or moved, once they are set.
    const char* font_paths[4] = {};
    float built_scale = 0.0f;
    bool first = true;
    bool cancel = false;
    bool script = false;
    char status[kStatusSize] = {};
    const char* label = "";
};

// Also makes the renderer's font texture again once it has one.
void build_fonts(Loading& s) {
    apply_scale(s.theme, s.p.ui_scale, s.font_paths[0], s.font_paths[1], s.font_paths[2], s.font_paths[3]);
    s.built_scale = s.p.ui_scale;
}

// No window: the callback still runs to its end, told to cancel.
int drive_without_window(RecompLauncherLoadingStatus status, void* user) {
    char buf[kStatusSize];
    memset(buf, 0, sizeof buf);
    while (status(user, 1, buf, kStatusSize) == 0) SDL_Delay(16);
    return -1;
}

void draw_window(Loading& s) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // Placed by its centre on every frame, because the automatic height changes with the status
    // text.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // Height 0 lets ImGui fit the window to its content.
    ImGui::SetNextWindowSize(ImVec2(loading_window_width(vp->Size.x), 0.0f), ImGuiCond_Always);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("##game_startup", nullptr, flags)) {
        if (s.image.id) {
            const float k = loading_image_scale(s.image.width, s.image.height);
            ImGui::Image(ui_tex(s.image.id), ImVec2((float)s.image.width * k, (float)s.image.height * k));
            ui_note_item("loading.image");
        }
        ImGui::TextUnformatted(s.label);
        ImGui::Spacing();
        // The host's text goes through "%s", so a percent sign in it is not taken as a format.
        if (s.status[0]) ImGui::TextWrapped("%s", s.status);
        else ImGui::TextUnformatted(launcher_i18n_text("Starting game\xE2\x80\xA6"));
        ui_progress_bar(-1.0f, ImVec2(-FLT_MIN, 12.0f), nullptr);
        ui_note_item("loading.bar");
        if (!s.cancel) {
            // The click takes effect on the next pass, when the callback is told and the text
            // below replaces the button.
            if (ImGui::Button(launcher_i18n_text("Cancel"))) s.cancel = true;
            ui_note_item("loading.cancel");
        } else {
            ImGui::TextUnformatted(launcher_i18n_text("Canceling startup\xE2\x80\xA6"));
        }
    }
    // ImGui needs End after every Begin, even one that returned false, so it stands outside the
    // block.
    ImGui::End();
}

// One pass; false with the callback's ending value in *result.
bool pass(Loading& s, RecompLauncherLoadingStatus status, void* user, int* result) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT || e.type == kCloseEvent) s.cancel = true;
    }
    if (s.p.quit_requested) s.cancel = true;
    // Cleared each time, so a callback that writes nothing gets the default "Starting game" line
    // and not its previous text.
    memset(s.status, 0, sizeof s.status);
    const int r = status(user, s.cancel ? 1 : 0, s.status, kStatusSize);
    s.status[kStatusSize - 1] = '\0'; // a line left unterminated is cut
    // Leaves before a GUI frame is begun, so no NewFrame is left without its Render.
    if (r != 0) {
        *result = r;
        return false;
    }

    launcher_platform_refresh_metrics(&s.p);
    // Fonts are rebuilt here, between frames, because ImGui locks the atlas while a frame is under
    // way.
    if (s.first || s.p.ui_scale != s.built_scale) build_fonts(s);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Has to stand between the two NewFrame calls: the SDL back end has just written its own
    // display size, and ImGui::NewFrame reads the final one.
    if (s.p.window && s.p.window_scale != 1.0f && s.p.logical_width > 0 && s.p.logical_height > 0)
        apply_logical_display(&s.p);
    ImGui::NewFrame();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
    draw_window(s);
    ImGui::Render();

    glViewport(0, 0, s.p.drawable_width, s.p.drawable_height);
    const RezColor bg = s.theme.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ui_host_frame(nullptr, &s.p, 1);
    if (s.script && launcher_debug_step_pending(&s.p)) s.cancel = true;
    launcher_platform_present(&s.p);
    s.first = false;
    SDL_Delay(16);
    return true;
}

} // namespace

const char* loading_label(const char* title, const RecompLauncherCHost* host) {
    // Only null falls through; an empty title is returned as it is. The result is a borrowed
    // pointer that must stay valid while the screen runs.
    if (title) return title;
    if (host && host->system_name && *host->system_name) return host->system_name;
    return "Nintendo 64";
}

float loading_window_width(float viewport_width) {
    // A margin of 32 units up to a cap: a viewport of 400 gives 368, one of 592 or more gives 560.
    return std::min(viewport_width - 32.0f, 560.0f);
}

float loading_image_scale(int width, int height) {
    // A missing dimension gives factor 0 and keeps the division below from dividing by zero.
    if (width <= 0 || height <= 0) return 0.0f;
    // The smaller factor fits both sides and keeps the proportions: 440 x 240 gives 0.5 and is
    // drawn at 220 x 120. Small images are enlarged: 110 x 80 gives 2.
    return std::min(220.0f / (float)width, 240.0f / (float)height);
}

int recomp_launcher_run_loading(const char* title, const RecompLauncherCHost* host, const char* assets_dir,
                                RecompLauncherLoadingStatus status, void* user) {
    if (!status) return -1;
    Loading s;
    s.label = loading_label(title, host);
    if (!launcher_platform_open(&s.p, s.label, 760, 540)) return drive_without_window(status, user);
    if (!ui_imgui_check()) {
        fprintf(stderr, "[rui] the Dear ImGui library is not the 1.86 this launcher was built for\n");
        launcher_platform_close(&s.p);
        return drive_without_window(status, user);
    }
    if (host) launcher_platform_set_icon(&s.p, host->window_icon);
    launcher_backend_set_assets_directory(assets_dir ? assets_dir : "");

    launcher_theme_for_game(&s.theme, host ? host->console_id : nullptr);
    // The global points at a local record, so it has to be reset before this function returns.
    g_th = &s.theme;
    ImGui::CreateContext();
    ui_configure_io(ImGui::GetIO());
    ImGui_ImplSDL2_InitForOpenGL(s.p.window, s.p.context);
    ImGui_ImplOpenGL3_Init("#version 330");

    const char* image = host && host->title_image && *host->title_image ? host->title_image : "assets/img/boxart.tga";
    launcher_texture_load(&s.image, asset(image).c_str());
    for (int i = 0; i < 4; ++i) {
        s.fonts[i] = asset(kFontNames[i]);
        // Taken only after the string has its final value; assigning it again could leave the
        // pointer dangling.
        s.font_paths[i] = s.fonts[i].c_str();
    }
    const char* script = getenv("REZ_LOADING_SCRIPT");
    if (script && *script) {
        launcher_debug_init_script(script);
        s.script = launcher_debug_active() != 0;
    }

    int result = 0;
    while (pass(s, status, user, &result)) {
    }

    // Teardown runs against the order of setup: the texture and the OpenGL back end need the GL
    // context, which goes with the window at the end.
    launcher_texture_free(&s.image);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    g_th = nullptr;
    launcher_backend_set_assets_directory("");
    launcher_platform_close(&s.p);
    return result;
}
