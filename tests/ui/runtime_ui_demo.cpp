// A small host of the in-game menu, as a game of the family would run it:
// the fields of PPM pictures in an SDL2 + OpenGL 3.3 window with the
// standard menu over them, drawn by the software or the ImGui renderer.
//
// usage: runtime_ui_demo FIELD.ppm... [--renderer soft|imgui] [--touch]
//                        [--blend] [--guard [LIMIT]]
//
// The fields are shown one per presented frame, the last one stays. Each new
// field goes through the frame blend (--blend) and then the flash guard
// (--guard, limit 12 unless given) before the menu is drawn over it; the
// Display items "Frame blend" and "Flash guard" switch them. A redraw shows
// the filtered field again without stepping the filters.
//
// F1 or a pad's Guide button is the menu key; while the menu is open the
// arrows move (key repeat passed on), Return accepts, Backspace and Escape
// go back. Escape while it is closed ends the program, as does the
// confirmed "Quit game" (exit 0). REZ_SCRIPT runs the launcher's free
// script commands (shot:, key:, click:, wait:); the end of the script ends
// the program. A bad argument or picture exits 2.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/runtime_ui/recomp_frame_filters.h"
#include "launcher/runtime_ui/recomp_runtime_ui.h"
#include "launcher/ui/imgui_compat.h"

namespace {

// Display: fullscreen, window scale, dimming and opacity; Audio; System:
// resume, reset and quit.
constexpr uint64_t kDemoMask = 0x1c8c03;

constexpr const char* kBlendKey = "demo.frame_blend";
constexpr const char* kGuardKey = "demo.flash_guard";

struct Demo {
    std::map<std::string, int32_t> values;
    bool quit = false;
    bool filters_changed = false;
    RecompRuntimeUi* ui = nullptr;
};
Demo g_demo;

RecompRuntimeUiItem filter_item(const char* key, const char* label) {
    RecompRuntimeUiItem it{};
    it.key = key;
    it.section = "Display";
    it.label = label;
    it.kind = RECOMP_RUNTIME_UI_TOGGLE;
    it.max = 1;
    it.step = 1;
    return it;
}
const RecompRuntimeUiItem kFilterItems[] = {filter_item(kBlendKey, "Frame blend"),
                                            filter_item(kGuardKey, "Flash guard")};

bool filter_on(const char* key) {
    auto it = g_demo.values.find(key);
    return it != g_demo.values.end() && it->second != 0;
}

std::string key_of(const RecompRuntimeUiItem* item) {
    return item->key ? item->key : "";
}

int get_value(void*, const RecompRuntimeUiItem* item, int32_t* out) {
    auto it = g_demo.values.find(key_of(item));
    *out = it == g_demo.values.end() ? item->min : it->second;
    return 1;
}

int set_value(void*, const RecompRuntimeUiItem* item, int32_t value) {
    g_demo.values[key_of(item)] = value;
    if (key_of(item) == kBlendKey || key_of(item) == kGuardKey) g_demo.filters_changed = true;
    fprintf(stderr, "[menu] %s = %d\n", key_of(item).c_str(), (int)value);
    return 1;
}

int activate(void*, const RecompRuntimeUiItem* item) {
    const std::string key = key_of(item);
    fprintf(stderr, "[menu] %s\n", key.c_str());
    if (key == "system.quit") g_demo.quit = true;
    else if (key == "system.resume") recomp_runtime_ui_close(g_demo.ui);
    return 1;
}

void on_open_changed(void*, int open) {
    fprintf(stderr, "[menu] %s\n", open ? "opened" : "closed");
}

bool read_ppm(const char* path, int* w, int* h, std::vector<uint32_t>* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = fscanf(f, "P6 %d %d %d", w, h, &maxval) == 3 && fgetc(f) != EOF && *w > 0 && *h > 0 &&
              *w <= 8192 && *h <= 8192 && maxval == 255;
    if (ok) {
        std::vector<uint8_t> rgb((size_t)*w * *h * 3);
        ok = fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
        out->resize((size_t)*w * *h);
        for (size_t i = 0; ok && i < out->size(); ++i)
            (*out)[i] = 0xFF000000u | (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    }
    fclose(f);
    return ok;
}

GLuint make_texture(int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    return tex;
}

void upload(GLuint tex, int w, int h, const std::vector<uint32_t>& px) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
}

int usage() {
    fprintf(stderr, "usage: runtime_ui_demo FIELD.ppm... [--renderer soft|imgui] [--touch] [--blend] "
                    "[--guard [LIMIT]]\n");
    return 2;
}

// A whole decimal integer, as --guard's optional LIMIT.
bool parse_int(const char* s, int32_t* out) {
    char* end = nullptr;
    errno = 0;
    const long v = strtol(s, &end, 10);
    if (end == s || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
    *out = (int32_t)v;
    return true;
}

// Keys of the open menu: arrows 2-5, Return 6, Backspace and Escape 1.
int menu_action(SDL_Keycode k) {
    switch (k) {
    case SDLK_UP: return 2;
    case SDLK_DOWN: return 3;
    case SDLK_LEFT: return 4;
    case SDLK_RIGHT: return 5;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 6;
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE: return 1;
    default: return -1;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> paths;
    bool soft = true, touch = false;
    int32_t guard_limit = 12;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            const char* r = argv[++i];
            if (strcmp(r, "soft") == 0) soft = true;
            else if (strcmp(r, "imgui") == 0) soft = false;
            else return usage();
        } else if (strcmp(argv[i], "--touch") == 0) {
            touch = true;
        } else if (strcmp(argv[i], "--blend") == 0) {
            g_demo.values[kBlendKey] = 1;
        } else if (strcmp(argv[i], "--guard") == 0) {
            g_demo.values[kGuardKey] = 1;
            if (i + 1 < argc && parse_int(argv[i + 1], &guard_limit)) ++i;
        } else if (argv[i][0] == '-') {
            return usage();
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.empty()) return usage();
    int fw = 0, fh = 0;
    std::vector<std::vector<uint32_t>> fields(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        int w = 0, h = 0;
        if (!read_ppm(paths[i], &w, &h, &fields[i])) {
            fprintf(stderr, "runtime_ui_demo: not a readable binary PPM: %s\n", paths[i]);
            return 2;
        }
        if (i == 0) {
            fw = w;
            fh = h;
        } else if (w != fw || h != fh) {
            fprintf(stderr, "runtime_ui_demo: %s is not %dx%d like the first field\n", paths[i], fw, fh);
            return 2;
        }
    }
    RecompFrameBlend* blend = recomp_frame_blend_create();
    RecompFlashGuard* guard = recomp_flash_guard_create();
    if (!blend || !guard) return 1;
    recomp_flash_guard_set_limit(guard, guard_limit);

    RecompRuntimeUiStandardDesc sd{};
    sd.base.title = "Settings";
    sd.base.subtitle = "Orvane Pellin";
    sd.base.get_value = get_value;
    sd.base.set_value = set_value;
    sd.base.activate = activate;
    sd.base.on_open_changed = on_open_changed;
    sd.base.theme_id = "cdi";
    sd.base.layout_flags = touch ? 1u : 0u;
    sd.item_mask = kDemoMask;
    sd.extra_items = kFilterItems;
    sd.extra_item_count = sizeof kFilterItems / sizeof kFilterItems[0];
    g_demo.ui = recomp_runtime_ui_create_standard(&sd);
    if (!g_demo.ui) return 1;
    RecompRuntimeUi* ui = g_demo.ui;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "runtime_ui_demo: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    int scale = 1;
    while (fw * (scale + 1) <= 1600 && fh * (scale + 1) <= 900) ++scale;
    SDL_Window* window = SDL_CreateWindow("Orvane Pellin menu", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          fw * scale, fh * scale, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        fprintf(stderr, "runtime_ui_demo: no OpenGL 3.3 window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    ui_configure_io(ImGui::GetIO());
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330");

    const GLuint field_tex = make_texture(fw, fh);
    // field: the current field after the filters; shown: what the texture
    // holds in soft mode.
    std::vector<uint32_t> field, shown(fields[0].size(), 0), drawn(fields[0].size());
    size_t next_field = 0, current = 0;

    LauncherPlatform platform{};
    platform.window = window;
    platform.context = gl;
    platform.ui_scale = platform.window_scale = 1.0f;
    launcher_debug_init_script(SDL_getenv("REZ_SCRIPT"));
    const bool scripted = launcher_debug_active() != 0;

    int exit_code = 0;
    bool running = true;
    while (running && !g_demo.quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(e.cdevice.which);
            const bool editing = recomp_runtime_ui_wants_text_input(ui) != 0;
            if (e.type == SDL_KEYDOWN && !editing) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F1) recomp_runtime_ui_handle_input(ui, 0, 1, e.key.repeat);
                else if (!recomp_runtime_ui_is_open(ui) && k == SDLK_ESCAPE) running = false;
                else if (recomp_runtime_ui_is_open(ui) && menu_action(k) >= 0)
                    recomp_runtime_ui_handle_input(ui, (uint32_t)menu_action(k), 1, e.key.repeat);
            } else if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_GUIDE) {
                recomp_runtime_ui_handle_input(ui, 0, 1, 0);
            } else if (soft && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
                       e.button.button == SDL_BUTTON_LEFT) {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                const int x = (int)((int64_t)e.button.x * fw / (ww > 0 ? ww : 1));
                const int y = (int)((int64_t)e.button.y * fh / (wh > 0 ? wh : 1));
                recomp_runtime_ui_handle_pointer(ui, fw, fh, x, y, e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
            }
        }
        if (!running || g_demo.quit) break;

        // The filters step once per new field. A change of their items
        // restarts them on the field shown now, which a fresh filter passes
        // on as given.
        const bool new_field = next_field < fields.size();
        const bool restart = g_demo.filters_changed;
        g_demo.filters_changed = false;
        if (restart) {
            recomp_frame_blend_reset(blend);
            recomp_flash_guard_reset(guard);
        }
        if (new_field) current = next_field++;
        const bool refilter = new_field || restart;
        if (refilter) {
            field = fields[current];
            if (filter_on(kBlendKey)) recomp_frame_blend_apply(blend, field.data(), fw, fh, (size_t)fw * 4);
            if (filter_on(kGuardKey)) recomp_flash_guard_apply(guard, field.data(), fw, fh, (size_t)fw * 4);
        }

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        if (soft) {
            // The software menu draws into a copy of the field; the texture
            // changes only when the picture does.
            drawn = field;
            recomp_runtime_ui_render_argb8888(ui, drawn.data(), fw, fh, fw * 4);
            if (drawn != shown) {
                shown.swap(drawn);
                upload(field_tex, fw, fh, shown);
            }
            ImGui::GetBackgroundDrawList()->AddImage(ui_tex(field_tex), ImVec2(0, 0), display);
        } else {
            if (refilter) upload(field_tex, fw, fh, field);
            ImGui::GetBackgroundDrawList()->AddImage(ui_tex(field_tex), ImVec2(0, 0), display);
            recomp_runtime_ui_render_imgui(ui);
        }
        ImGui::Render();
        SDL_GL_GetDrawableSize(window, &platform.drawable_width, &platform.drawable_height);
        SDL_GetWindowSize(window, &platform.logical_width, &platform.logical_height);
        glViewport(0, 0, platform.drawable_width, platform.drawable_height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (scripted && launcher_debug_step_pending(&platform)) running = false;
        SDL_GL_SwapWindow(window);
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    glDeleteTextures(1, &field_tex);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    recomp_runtime_ui_destroy(ui);
    recomp_frame_blend_destroy(blend);
    recomp_flash_guard_destroy(guard);
    return exit_code;
}
