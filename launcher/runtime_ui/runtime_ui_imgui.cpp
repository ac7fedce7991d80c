// The ImGui renderer: the menu as a centred window over the host's own
// ImGui frame, desktop or touch sized, in one or two columns.
#include <cmath>

#include "launcher/runtime_ui/runtime_ui_imgui.h"
#include "launcher/ui/ui_items.h"

namespace {

// Desktop: k from the display's smaller side; touch: k 1 and metrics that
// make a row as high as the touch row clamp.
struct Fit {
    float k;
    RuntimeUiMetrics m;
    LauncherTheme theme; // the metrics scaled, for the toast
    // Window width in pixels from which the menu shows two columns.
    float threshold;
    ImVec2 size;
};

// Desktop example: a 2560 x 1440 display gives k = 2, a window of 1560 x 1344 and a threshold of
// 1280, hence two columns. At 640 x 480, k stays 1 and the window is 592 wide, below the threshold
// of 640, hence one column.
Fit fit(const LauncherTheme& theme, ImVec2 d, bool touch) {
    Fit f{};
    const float m = d.x < d.y ? d.x : d.y;
    float metric_scale;
    if (!touch) {
        f.k = ImClamp(m / 720.0f, 1.0f, 3.0f);
        metric_scale = f.k;
        f.threshold = 640 * f.k;
        f.size = ImVec2(ImMin(d.x - 48 * f.k, 780 * f.k), ImMin(d.y - 48 * f.k, 680 * f.k));
    } else {
        f.k = 1;
        // The clamp yields a row height in pixels, and the division turns it into a factor on the
        // theme's bar height. With a smaller side of 1080 the target is 91.8, raised to 92.
        metric_scale = ImClamp(0.085f * m, 92.0f, 124.0f) / theme.bar_height;
        f.threshold = 900;
        // Both margins together: a smaller side of 1080 gives 54, so a 1920 x 1080 display gets a
        // window of 1866 x 1026.
        const float edge = 2 * ImMax(20.0f, 0.025f * m);
        f.size = ImVec2(d.x - edge, d.y - edge);
    }
    f.m = runtime_ui_metrics(theme, metric_scale);
    f.theme = theme;
    f.theme.space_sm = f.m.gap_small;
    f.theme.space_md = f.m.gap_medium;
    f.theme.space_lg = f.m.gap_large;
    f.theme.control_rounding = f.m.corner_radius;
    f.theme.window_rounding = f.m.panel_rounding;
    f.theme.bar_height = f.m.item_height;
    return f;
}

// Pushes eight style variables and eleven colours. The renderer pops exactly these counts after
// End, so a push added or removed here must change the counts there too.
void push_style(const LauncherTheme& t, const Fit& f, bool touch, float opacity) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float touch_bar = ImMax(30.0f, 1.5f * f.m.gap_large);
    const float frame_scale = touch ? 1.0f : f.k;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, f.m.panel_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, f.m.corner_radius);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, f.m.corner_radius);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(f.m.gap_large, f.m.gap_large));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(f.m.gap_small, f.m.gap_small));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, touch ? touch_bar : style.ScrollbarSize * f.k);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, touch ? touch_bar : style.GrabMinSize * f.k);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(style.FramePadding.x * frame_scale, style.FramePadding.y * frame_scale));
    // Opacity reaches only the window and child fills. Text, borders and buttons keep the theme's
    // alpha, so the menu stays readable over a translucent background.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, runtime_ui_vec(t.background, 0.98f * opacity));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, runtime_ui_vec(t.panel, 0.96f * opacity));
    ImGui::PushStyleColor(ImGuiCol_Border, runtime_ui_vec(t.border));
    ImGui::PushStyleColor(ImGuiCol_Text, runtime_ui_vec(t.text));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, runtime_ui_vec(t.text_muted));
    ImGui::PushStyleColor(ImGuiCol_Header, runtime_ui_vec(t.control_hovered));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, runtime_ui_vec(t.panel_hovered));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, runtime_ui_vec(t.accent_dim));
    ImGui::PushStyleColor(ImGuiCol_Button, runtime_ui_vec(t.control));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, runtime_ui_vec(t.control_hovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, runtime_ui_vec(t.accent_dim));
}

// Works on the current window, so it must run between Begin and End. Child windows multiply in
// their parent's factor, which lets this one call cover the lists and the footer.
void set_font_scale(const Fit& f, bool touch, float m) {
    const ImGuiIO& io = ImGui::GetIO();
    const float global = io.FontGlobalScale;
    if (!touch) {
        // ImGui applies the global scale as well, so it is divided out: k = 2 with a global scale
        // of 1.5 sets 1.33, and the text ends up twice its size. The lower bound of 1 keeps a
        // host's larger global scale from being undone.
        ImGui::SetWindowFontScale(ImMax(1.0f, global > 0 ? f.k / global : f.k));
        return;
    }
    const ImFont* font = ImGui::GetFont();
    // The font's pixel size before any window factor. With a base of 16 and a smaller side of
    // 1080, want is 38.88 and the factor 2.43.
    const float base = font->FontSize * font->Scale * global;
    const float want = ImClamp(0.036f * m, 34.0f, 48.0f);
    ImGui::SetWindowFontScale(base > 0 ? ImClamp(want / base, 1.0f, 4.0f) : 1.0f);
}

// The status line ages by elapsed time: 60 ticks a second. A thousandth
// of a tick of slack keeps single-precision rounding of the carry from
// leaving the last tick alive one frame too long (1/144 s is not exact).
void age_status(RecompRuntimeUi* ui, float delta) {
    const float t = 60.0f * delta;
    // Written as a negation so that a NaN delta is turned away along with zero and negative ones.
    if (!(t > 0)) return;
    const float slack = 1e-3f;
    const float c = t + ui->status_carry;
    if (c + slack >= (float)ui->status_ticks) {
        ui->status_ticks = 0;
        ui->status_carry = 0;
        return;
    }
    // Only whole ticks leave the counter and the rest is carried. At 144 frames a second each
    // frame adds about 0.417, so the third reaches 1.25, takes one tick and carries 0.25.
    const int32_t whole = (int32_t)(c + slack);
    ui->status_ticks -= whole;
    // The slack can round whole above c, as when c is 0.9995 and whole is 1. The carry is then
    // zero instead of negative.
    ui->status_carry = c > (float)whole ? c - (float)whole : 0.0f;
}

void draw_header(const RecompRuntimeUi* ui, const LauncherTheme& t) {
    ImGui::TextColored(runtime_ui_vec(t.accent2), "%s", runtime_ui_title(ui));
    if (ui->desc.subtitle && *ui->desc.subtitle) {
        const float w = ImGui::CalcTextSize(ui->desc.subtitle).x;
        ImGui::SameLine();
        const float right = ImGui::GetWindowContentRegionMax().x;
        // Right-aligns the subtitle only if it fits beside the title. In a narrow window it simply
        // follows the title, since moving the cursor left would draw one over the other.
        if (right - w > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(right - w);
        ImGui::TextDisabled("%s", ui->desc.subtitle);
    }
    ImGui::Separator();
}

void draw_page_title(const RecompRuntimeUi* ui, const LauncherTheme& t) {
    char title[256];
    recomp_runtime_ui_page_title(ui, title, sizeof title);
    ImGui::TextColored(runtime_ui_vec(t.accent2), "%s", title);
    ImGui::Separator();
}

} // namespace

void recomp_runtime_ui_render_imgui(RecompRuntimeUi* ui) {
    if (!ui || !ImGui::GetCurrentContext()) return;
    LauncherTheme theme;
    launcher_theme_for_game(&theme, ui->desc.theme_id);
    const ImGuiIO& io = ImGui::GetIO();
    // A closed menu draws nothing but its toast, with unscaled metrics because no fit has been
    // computed yet.
    if (!ui->open) {
        if (recomp_runtime_ui_toast_visible(ui)) draw_toast(ui, theme, runtime_ui_metrics(theme, 1.0f));
        return;
    }
    const ImVec2 d = io.DisplaySize;
    // Leaves before anything is pushed, so a display without area cannot unbalance ImGui's style
    // stacks.
    if (d.x <= 0 || d.y <= 0) return;
    const float m = d.x < d.y ? d.x : d.y;
    const bool touch = (ui->desc.layout_flags & 1) != 0;

    // The background list lies behind every ImGui window, so this darkens the game picture but not
    // the host's own windows. The default dim of 150/255 becomes an alpha of 150.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), d,
                                                  IM_COL32(0, 0, 0, (int)(255.0f * ui->dim + 0.5f)));
    const Fit f = fit(theme, d, touch);
    ImGui::SetNextWindowPos(ImVec2(d.x * 0.5f, d.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(f.size, ImGuiCond_Always);
    push_style(theme, f, touch, ui->opacity);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings;
    // 1.86 has no per-window navigation switch; the edit box needs it.
    if (!ui->text_editing) flags |= ImGuiWindowFlags_NoNavInputs | ImGuiWindowFlags_NoNavFocus;
    if (ImGui::Begin("##recomp-runtime-ui", nullptr, flags)) {
        set_font_scale(f, touch, m);
        draw_header(ui, theme);

        // Footer measures first: the lists get what is left.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float avail_w = ImGui::GetContentRegionAvail().x;
        const float resume_text = ImGui::CalcTextSize("Resume").x;
        float button_h, resume_w;
        char hint[160];
        if (!touch) {
            button_h = ImGui::GetFrameHeight();
            resume_w = ImMin(0.4f * avail_w, 2 * f.m.gap_large + resume_text);
            snprintf(hint, sizeof hint, "%s  Select    %s  Back    D-pad / Arrows  Navigate",
                     ui->desc.accept_label ? ui->desc.accept_label : "Select",
                     ui->desc.back_label ? ui->desc.back_label : "Back");
        } else {
            button_h = ImMax(0.82f * f.m.item_height, ImGui::GetFrameHeight());
            resume_w = ImMin(0.4f * avail_w, ImMax(320.0f, 2 * f.m.gap_large + resume_text));
            snprintf(hint, sizeof hint, "Tap a section or setting");
        }
        // Width left for the hint beside the Resume button. It stays at least 1 because ImGui
        // reads a child width of zero as all the remaining space.
        const float wrap = ImMax(1.0f, avail_w - resume_w - style.ItemSpacing.x);
        float hint_h = ImGui::CalcTextSize(hint, nullptr, false, wrap).y;
        // A visible status line adds its wrapped height to the footer, so the lists shrink while
        // it shows and grow back afterwards.
        if (ui->status_ticks > 0)
            hint_h += ImGui::CalcTextSize(ui->status_text, nullptr, false, wrap).y + style.ItemSpacing.y;
        const float footer_h = ImMax(button_h, hint_h);
        const float content_h = ImMax(1.0f, ImGui::GetContentRegionAvail().y - (f.m.gap_large + footer_h + 2));

        const float window_w = ImGui::GetWindowWidth();
        if (window_w >= f.threshold) {
            const float col = touch ? ImClamp(0.2f * window_w, 280.0f, 520.0f) : 190 * f.k;
            ImGui::BeginChild("##sections", ImVec2(col, content_h), true);
            draw_sections(ui, f.m, false);
            ImGui::EndChild();
            ImGui::SameLine();
            ImGui::BeginChild("##items", ImVec2(0, content_h), true);
            if (ui->folder_path[0]) {
                // Handled before the title and rows are drawn, so both already show the page that
                // was returned to in this same frame.
                if (ImGui::SmallButton("< Back")) recomp_runtime_ui_leave_folder(ui);
                ui_note_item("menu.back");
                ImGui::SameLine();
            }
            draw_page_title(ui, theme);
            draw_items(ui, theme, f.m, touch, f.k);
            ImGui::EndChild();
        } else {
            ImGui::BeginChild("##content", ImVec2(0, content_h), true);
            if (ui->in_section) {
                if (ImGui::SmallButton("< Back")) {
                    if (ui->folder_path[0]) recomp_runtime_ui_leave_folder(ui);
                    else recomp_runtime_ui_leave_section(ui);
                }
                ui_note_item("menu.back");
                ImGui::SameLine();
                draw_page_title(ui, theme);
                // Asked again because the Back button above may just have left the section. The
                // section list then appears from the next frame.
                if (ui->in_section) draw_items(ui, theme, f.m, touch, f.k);
            } else {
                draw_sections(ui, f.m, true);
            }
            ImGui::EndChild();
        }

        ImGui::Separator();
        ImGui::BeginChild("##footer", ImVec2(wrap, footer_h), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextDisabled("%s", hint);
        if (ui->status_ticks > 0) {
            ImGui::TextColored(runtime_ui_vec(theme.accent2), "%s", ui->status_text);
            // Ageing follows drawing, so even a status with a single tick left is seen once. Here
            // time runs only while the menu is open and its window is drawn.
            age_status(ui, io.DeltaTime);
        }
        ImGui::PopTextWrapPos();
        ImGui::EndChild();
        ImGui::SameLine();
        // The rest of the frame still runs after a click, which keeps End and the style pops
        // paired with their calls above.
        if (ImGui::Button("Resume", ImVec2(resume_w, button_h))) recomp_runtime_ui_close(ui);
        ui_note_item("menu.resume");
    }
    // Begin needs its End even when it returned false and the body was skipped.
    ImGui::End();
    ImGui::PopStyleColor(11);
    ImGui::PopStyleVar(8);
    // Drawn after the pops so the toast does not inherit the menu's pushed style. It takes its
    // scaled sizes from f instead.
    if (recomp_runtime_ui_toast_visible(ui)) draw_toast(ui, f.theme, f.m);
}
