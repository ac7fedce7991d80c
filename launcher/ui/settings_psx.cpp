// The PlayStation Settings pages: the card grid, the cards, the runtime
// settings rows sorted into cards or section headings, and the package
// groups.
#include "launcher/ui/settings_psx.h"

#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_mod_features.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/settings_audio.h"
#include "launcher/ui/settings_input.h"
#include "launcher/ui/ui_items.h"

// Lays out the PlayStation settings pages as a table of cards and fills them with the launcher's
// own controls, runtime options from the mod provider and whole mod packages.
// draw_psx_settings_page picks the cards and headings, psx_settings_card decides what a card
// holds, and psx_runtime_rows reads a feature's options and keeps those that psx_option_card or
// the option's section assigns to it. Options are read again on each draw, so nothing is cached
// here. The one shared state is g_psx_compact_settings, which is raised while the table is drawn.
const char kPsxSettingsPackage[] = "psx.runtime.settings";

namespace {

const char kPresetTooltip[] =
    "Faithful: native resolution, 4:3, original geometry, nearest filtering and PS1 dithering.\n"
    "Best: high resolution, corrected geometry/textures and higher-quality filtering. More GPU work; hardware may "
    "limit resolution.\n"
    "Both use 4:3 and keep original game timing and motion. A preset sets only the settings this game offers. "
    "Audio, bindings, cards and game-specific tuning are retained. Applies next launch; explicit command-line and "
    "environment overrides still win.";

const char kPgxpAddonTooltip[] =
    "The visual vertex and texture corrections work independently. This add-on also enables its saved CPU "
    "propagation and precise-culling options. Precise culling can change game math.";

// Both arguments must be non-null; an empty prefix matches everything.
bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Exact, case-sensitive matches; prefix rules go through starts_with.
bool is_one_of(const char* text, std::initializer_list<const char*> list) {
    for (const char* s : list)
        if (!std::strcmp(text, s)) return true;
    return false;
}

// An option of the feature that sits in no heading of its own.
bool in_a_card(const RecompLauncherCModFeature& f, const RecompLauncherCModOption& o) {
    // A section that is empty or just repeats the feature's group or name adds no heading, so the
    // option is sorted into a card. Any other section is left to the heading panels.
    return !o.section[0] || !std::strcmp(o.section, f.group) || !std::strcmp(o.section, f.name);
}

void preset_header(LauncherModel* m) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(launcher_i18n_text("Picture preset"));
    ImGui::SameLine();
    // Worked out from the live settings on each draw, so changing one preset option by hand is
    // enough to turn the name to "Custom".
    ImGui::TextDisabled("%s", launcher_i18n_text(psx_current_preset(m)));
    ImGui::BeginDisabled(!psx_preset_available(m));
    ImGui::SameLine();
    const bool faithful = ImGui::Button(launcher_i18n_text("Faithful"));
    ui_note_item("psx.preset_faithful");
    ImGui::SameLine();
    const bool best = ImGui::Button(launcher_i18n_text("Best"));
    ui_note_item("psx.preset_best");
    // Belongs to the Best button, the item noted last. Disabled items count too, so the
    // explanation can be read even when the presets can't be applied.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(360.0f);
        ImGui::TextUnformatted(launcher_i18n_text(kPresetTooltip));
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    ImGui::EndDisabled();
    ImGui::Spacing();
    // Applied after the disabled block is closed and the header is drawn. Exactly one button can
    // be clicked in a frame, so `best` alone tells which it was.
    if (faithful || best) psx_apply_preset(m, best);
}

// The PGXP tuning rows of a card under their own header.
void pgxp_tuning_tail(LauncherModel* m, const char* card) {
    // A counting pass without drawing, so the header doesn't appear with nothing beneath it.
    if (psx_runtime_rows(m, "display", card, nullptr, false) <= 0) return;
    if (ImGui::CollapsingHeader(launcher_i18n_text("PGXP tuning"), ImGuiTreeNodeFlags_DefaultOpen))
        psx_runtime_rows(m, "display", card, nullptr, true);
}

void card_heading(const char* text) {
    eyebrow_tracked(launcher_i18n_text(text));
}

} // namespace

int psx_settings_columns(float width) {
    return width >= 1500.0f ? 3 : (width >= 840.0f ? 2 : 1);
}

void draw_psx_settings_page(LauncherModel* m, const LauncherTheme& th, int page) {
    static const char* const kPages[] = {"general", "display", "pgxp"};
    static const char* const kCards[3][3] = {
        {"System", "Audio", "Input"}, {"Display", "Image", "Effects"}, {"PGXP", "PGXP CPU", nullptr}};
    // Guards the two page tables below, which are indexed with `page` unchecked.
    if (page < 0 || page > 2) return;
    if (page == 1) preset_header(m);
    const int columns = psx_settings_columns(ImGui::GetContentRegionAvail().x);
    const std::vector<std::string> headings = psx_page_headings(m, kPages[page]);
    // Must be cleared again before leaving. There is no return between here and the reset, and an
    // early one would keep the compact layout switched on for whatever is drawn next.
    g_psx_compact_settings = true;
    if (ImGui::BeginTable("psx_settings_groups", columns, ImGuiTableFlags_SizingStretchSame)) {
        const char* const* cards = kCards[page];
        ImGui::TableNextColumn();
        psx_settings_card(m, th, cards[0]);
        // With one column the second card is stacked in the first cell; with two or three it gets
        // a cell of its own.
        if (columns > 1) ImGui::TableNextColumn();
        psx_settings_card(m, th, cards[1]);
        if (cards[2]) {
            // Two columns put the third card under the second, in the same cell. Three columns
            // give it the third cell, and one column moves it to a new row.
            if (columns % 2) ImGui::TableNextColumn();
            psx_settings_card(m, th, cards[2]);
        }
        for (const std::string& heading : headings) {
            ImGui::TableNextColumn();
            // Keeps equal headings on different pages apart in ImGui's ID space.
            ImGui::PushID(kPages[page]);
            // The untranslated heading serves as the panel's name here and as the filter for the
            // rows below, where it is compared with the options' sections. Only the visible title
            // is translated.
            if (ui_begin_panel(heading.c_str(), 0.0f, true)) {
                std::string upper = launcher_i18n_text(heading.c_str());
                // Touches ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside
                // a..z and pass through unchanged.
                for (char& c : upper)
                    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
                eyebrow_tracked(upper.c_str());
                psx_runtime_rows(m, kPages[page], nullptr, heading.c_str(), true);
            }
            ui_end_panel();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    g_psx_compact_settings = false;
}

// The names are the ones in the page table and are matched exactly. A null card draws nothing,
// while an unknown name gives an empty panel.
void psx_settings_card(LauncherModel* m, const LauncherTheme& th, const char* card) {
    if (!card) return;
    if (ui_begin_panel(card, 0.0f, true)) {
        if (!std::strcmp(card, "Display")) {
            draw_display_controls(m, th);
            // Finds rows only when the package has no "pgxp" feature. With that feature present
            // the same options are sorted into "PGXP tuning" and appear on the PGXP card instead.
            pgxp_tuning_tail(m, "Display");
        } else if (!std::strcmp(card, "Image")) {
            card_heading("IMAGE QUALITY");
            psx_package_group(m, "psx.enhancement.image-filtering");
            psx_runtime_rows(m, "display", "Image", nullptr, true);
        } else if (!std::strcmp(card, "Effects")) {
            card_heading("EFFECTS AND PRESENTATION");
            psx_runtime_rows(m, "display", "Effects", nullptr, true);
            psx_package_group(m, "psx.enhancement.crt-filter");
        } else if (!std::strcmp(card, "PGXP")) {
            card_heading("PGXP");
            psx_runtime_rows(m, "pgxp", "PGXP", nullptr, true);
            pgxp_tuning_tail(m, "PGXP tuning");
        } else if (!std::strcmp(card, "PGXP CPU")) {
            card_heading("PGXP CPU AND CULLING");
            psx_package_group(m, "psx.enhancement.pgxp");
        } else if (!std::strcmp(card, "System")) {
            draw_system_body(m, th);
            psx_runtime_rows(m, "general", "System", nullptr, true);
            psx_package_group(m, "psx.feature.rewind");
        } else if (!std::strcmp(card, "Audio")) {
            draw_audio_controls(m, th);
            psx_runtime_rows(m, "general", "Audio", nullptr, true);
            psx_package_group(m, "psx.enhancement.enhanced-audio");
        } else if (!std::strcmp(card, "Input")) {
            draw_input_controls(m, th);
            psx_runtime_rows(m, "general", "Input", nullptr, true);
        }
    }
    ui_end_panel();
}

// The first matching rule wins, so the order matters: the feature test comes before the ID tests.
// "video.dithering" gives "Image", while "video.bloom" matches no rule and falls through to
// "Effects". `feature_id` may be null, `id` may not.
const char* psx_option_card(const char* feature_id, const char* id, bool pgxp_page) {
    if (feature_id && !std::strcmp(feature_id, "pgxp")) return "PGXP";
    if (starts_with(id, "video.pgxp_")) return pgxp_page ? "PGXP tuning" : "Display";
    if (starts_with(id, "audio.")) return "Audio";
    if (starts_with(id, "controller.")) return "Input";
    if (is_one_of(id, {"video.geometry_correction", "video.perspective_texturing"})) return "Picture";
    if (is_one_of(id, {"video.fast_boot", "video.bios_hle", "video.low_latency_input"}) || starts_with(id, "runtime.") ||
        starts_with(id, "memcard."))
        return "System";
    if (is_one_of(id, {"video.fov_scale", "video.texture_lod", "video.anisotropic_filtering",
                       "video.fmv_chroma_smoothing", "video.accurate_blending", "video.dithering"}))
        return "Image";
    return "Effects";
}

int psx_runtime_rows(LauncherModel* m, const char* feature_id, const char* card, const char* heading, bool draw) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    // A missing provider, feature or filter counts as no rows, so callers can ask without checking
    // first.
    if (!p || !p->option_get || !feature_id || (!card && !heading)) return 0;
    RecompLauncherCModFeature f;
    if (!psx_feature(m, kPsxSettingsPackage, feature_id, &f)) return 0;
    // Matters only for sorting into cards, so the lookup is skipped when a heading is given.
    const bool pgxp_page = !heading && psx_has_pgxp_page(m);
    if (draw) {
        ImGui::PushID(kPsxSettingsPackage);
        ImGui::PushID(f.id);
        ImGui::BeginDisabled(!launcher_model_can_open_mods(m));
    }
    int count = 0;
    for (int i = 0; i < f.option_count; ++i) {
        RecompLauncherCModOption o;
        if (!mod_read_option(p, kPsxSettingsPackage, &f, i, &o)) continue;
        const bool carded = in_a_card(f, o);
        // A heading takes precedence over a card. The `carded` test makes the two exclusive, so an
        // option shown in a card can't turn up under a heading as well.
        const bool take = heading ? !carded && !std::strcmp(o.section, heading)
                                  : carded && !std::strcmp(psx_option_card(f.id, o.id, pgxp_page), card);
        if (!take) continue;
        ++count;
        if (draw) draw_mod_feature_option(m, f, o);
    }
    // Undoes the pushes from before the loop. Since the loop has no return, the disabled block and
    // both IDs stay balanced.
    if (draw) {
        ImGui::EndDisabled();
        ImGui::PopID();
        ImGui::PopID();
    }
    return count;
}

void psx_package_group(LauncherModel* m, const char* package_id) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->feature_count || !p->feature_get || !p->option_get || !package_id) return;
    const bool pgxp = !std::strcmp(package_id, "psx.enhancement.pgxp");
    const bool can = launcher_model_can_open_mods(m) != 0;
    const int n = p->feature_count(p->user);
    // The provider lists features of all packages together, so the whole list is walked and
    // filtered. An unknown package draws nothing.
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        if (!mod_read_feature(p, i, &f)) continue;
        if (std::strcmp(f.package_id, package_id) != 0) continue;
        ImGui::PushID(package_id);
        ImGui::PushID(f.id);
        if (ImGui::CollapsingHeader(launcher_i18n_text(f.name), ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginDisabled(!can);
            row_label_right(pgxp ? "CPU/culling add-on" : "Enabled", frame_theme(), ImGui::GetFrameHeight());
            bool on = f.enabled != 0;
            const bool clicked = ImGui::Checkbox("##enabled", &on);
            if (pgxp) ui_item_tooltip(UI_DELAY_NORMAL, kPgxpAddonTooltip);
            // Nested inside the `can` block and opened after the checkbox. The options grey out
            // when the feature is off, but the checkbox stays usable to turn it on again.
            ImGui::BeginDisabled(!f.enabled);
            for (int j = 0; j < f.option_count; ++j) {
                RecompLauncherCModOption o;
                std::memset(&o, 0, sizeof o);
                if (p->option_get(p->user, f.package_id, &f, j, &o)) draw_mod_feature_option(m, f, o);
            }
            ImGui::EndDisabled();
            ImGui::EndDisabled();
            // Waits until the options are drawn and both disabled blocks are closed, so the rows
            // of this frame match the feature record they were read from.
            if (clicked) change_mod_feature(m, f, on);
        }
        if (f.notice[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", f.notice);
        ImGui::PopID();
        ImGui::PopID();
    }
}

// A pure existence test; the record that gets filled is dropped. The answer decides where the
// "video.pgxp_" options go.
bool psx_has_pgxp_page(LauncherModel* m) {
    RecompLauncherCModFeature f;
    return psx_feature(m, kPsxSettingsPackage, "pgxp", &f);
}
