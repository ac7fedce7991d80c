// The audio panel: sound switch, sample rate, volume, output device,
// high-quality SPU, MSU-1 music or a managed soundtrack, the launcher
// language and the audio buffer of the PlayStation low-latency audio mod.
#include "launcher/ui/settings_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/custom_content_page.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

ImVec4 colour(const RezColor& c) {
    return ImGui::ColorConvertU32ToFloat4(ui_col(c));
}

void tooltip_here(const char* text) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

void cycle_freq(LauncherModel* m) {
    launcher_model_cycle_freq(m);
}

void row_volume(LauncherModel* m, const LauncherTheme& th) {
    row_label_right("Volume", th, 150.0f);
    ImGui::PushID("vol");
    int delta = 0;
    if (ImGui::Button("-", ImVec2(32, 30))) delta = -5;
    ui_note_item("audio.volume_down");
    ImGui::SameLine(0.0f, 6.0f);
    const float slot = ImGui::GetCursorPosX();
    char text[32];
    snprintf(text, sizeof text, "%d%s", m->settings.Volume, "%");
    ImGui::SetCursorPosX(slot + std::max(0.0f, (74.0f - ImGui::CalcTextSize(text).x) * 0.5f));
    ImGui::TextUnformatted(text);
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::SetCursorPosX(slot + 74.0f + 6.0f);
    if (ImGui::Button("+", ImVec2(32, 30))) delta = 5;
    ui_note_item("audio.volume_up");
    tooltip_here("Adjust the game's output volume.");
    ImGui::PopID();
    if (delta) launcher_model_volume_delta(m, delta);
}

void row_device(LauncherModel* m, const LauncherTheme& th) {
    row_label("Output device", th);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    const char* stored = m->settings.audio_device;
    bool pick = false;
    const char* chosen = nullptr;
    const bool open = ImGui::BeginCombo("##audiodev", launcher_i18n_text(launcher_model_audio_device_label(m)));
    ui_note_item("audio.device");
    if (open) {
        if (ImGui::Selectable(launcher_i18n_text("(system default)"), !stored[0])) pick = true;
        for (int i = 0; i < m->audio_device_count; ++i) {
            const char* name = m->audio_devices[i];
            if (!name || !name[0]) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(name, !strcmp(name, stored))) {
                pick = true;
                chosen = name;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (pick) launcher_model_set_audio_device(m, chosen);
}

void pick_msu_file(LauncherModel* m) {
    ui_pick_file(m, "Select MSU-1 music file", {"*.msu"}, "MSU-1 music", [m](const char* path) {
        if (path && path[0]) launcher_model_set_msu1_dir(m, path);
    });
}

void pick_msu_folder(LauncherModel* m) {
    ui_pick_folder(m, "Select MSU-1 music folder", [m](const char* path) {
        if (path && path[0]) launcher_model_set_msu1_dir(m, path);
    });
}

bool soundtrack_usable(const RecompLauncherCMusicChoices* sp) {
    return sp && sp->count && sp->get && sp->current && sp->select;
}

void draw_soundtrack(LauncherModel* m) {
    const RecompLauncherCMusicChoices* sp = m->music_choice_provider;
    const char* cur = sp->current(sp->user);
    const std::string current = cur ? cur : "";
    const int n = sp->count(sp->user);
    std::string preview = current.empty() ? launcher_i18n_text("Installed pack music")
                                          : "Previously selected soundtrack (not installed)";
    for (int i = 0; i < n; ++i) {
        RecompLauncherCMusicChoice ch;
        if (launcher_model_music_choice_get(m, i, &ch) && current == ch.id) {
            preview = ch.label;
            break;
        }
    }
    ImGui::TextUnformatted(launcher_i18n_text("Soundtrack"));
    ImGui::BeginDisabled(launcher_model_custom_content_busy(m) != 0);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    bool select = false;
    std::string chosen;
    const bool open = ImGui::BeginCombo("##managed_soundtrack", preview.c_str());
    ui_note_item("audio.soundtrack");
    if (open) {
        if (ImGui::Selectable(launcher_i18n_text("Installed pack music"), current.empty())) select = true;
        for (int i = 0; i < n; ++i) {
            RecompLauncherCMusicChoice ch;
            if (!launcher_model_music_choice_get(m, i, &ch)) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(ch.label, current == ch.id)) {
                select = true;
                chosen = ch.id;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    if (select) sp->select(sp->user, chosen.c_str());
    if (sp->note && sp->note[0]) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(sp->note);
        ImGui::PopTextWrapPos();
    }
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    if (!c || !c->type_count || !c->type_get) return;
    const int types = c->type_count(c->user);
    RecompLauncherCCustomContentType start{};
    bool go = false;
    for (int i = 0; i < types; ++i) {
        RecompLauncherCCustomContentType t;
        if (!launcher_model_custom_content_type_get(m, i, &t)) continue;
        const char* want = t.folder ? sp->folder_type_id : sp->pack_type_id;
        if (!want || strcmp(t.id, want) != 0) continue;
        ImGui::PushID(i);
        ImGui::BeginDisabled(g_picker.open || m->content_name_prompt);
        const bool pressed = ImGui::Button(t.folder ? "Import music folder..." : "Import music pack...");
        ui_note_item(t.folder ? "audio.import_music_folder" : "audio.import_music_pack");
        if (pressed) {
            start = t;
            go = true;
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    if (go) content_pick(m, &start);
}

void draw_msu_packs(LauncherModel* m) {
    const char* stored = m->settings.msu1_pack;
    const char* preview = "Custom...";
    for (int i = 0; i < m->msu1_pack_count; ++i) {
        const char* id = m->msu1_packs[2 * i];
        if (id && id[0] && !strcmp(id, stored)) preview = m->msu1_packs[2 * i + 1] ? m->msu1_packs[2 * i + 1] : "";
    }
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    const char* chosen = nullptr;
    bool custom = false;
    const bool open = ImGui::BeginCombo("##msu_soundtrack", preview);
    ui_note_item("audio.msu_pack");
    if (open) {
        for (int i = 0; i < m->msu1_pack_count; ++i) {
            const char* id = m->msu1_packs[2 * i];
            const char* label = m->msu1_packs[2 * i + 1];
            const bool bad = !id || !id[0];
            ImGui::PushID(i);
            if (ImGui::Selectable(label ? label : "", !bad && !strcmp(id, stored),
                                  bad ? ImGuiSelectableFlags_Disabled : 0) &&
                !bad)
                chosen = id;
            ImGui::PopID();
        }
        if (ImGui::Selectable("Custom...", !stored[0])) custom = true;
        ImGui::EndCombo();
    }
    if (chosen) launcher_model_set_msu1_pack(m, chosen);
    if (custom) {
        launcher_model_set_msu1_pack(m, "");
        pick_msu_file(m);
    }
}

void draw_msu_folder(LauncherModel* m, const LauncherTheme& th, bool packs) {
    const char* dir = m->settings.Msu1Dir[0] ? m->settings.Msu1Dir : launcher_i18n_text("(not set)");
    char shown[512];
    elide_left(dir, std::max(50.0f, ImGui::GetContentRegionAvail().x - 78.0f - th.space_sm), shown, sizeof shown);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(colour(th.text_muted), "%s", shown);
    ImGui::SameLine();
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, ImGui::GetContentRegionAvail().x - 78.0f));
    if (ImGui::Button(launcher_i18n_text("Browse"), ImVec2(78, 30))) {
        if (packs) pick_msu_file(m);
        else pick_msu_folder(m);
    }
    ui_note_item("audio.msu_browse");
}

void draw_msu1(LauncherModel* m, const LauncherTheme& th) {
    ImGui::PushID("msu1");
    bool on = m->settings.Msu1Enabled != 0;
    if (ImGui::Checkbox(launcher_i18n_text("Enable MSU-1 music"), &on)) launcher_model_toggle_msu1(m);
    const RecompLauncherCMusicChoices* sp = m->music_choice_provider;
    if (!sp) {
        if (m->msu1_help && m->msu1_help[0]) {
            ImGui::SameLine(0.0f, 6.0f);
            ImGui::TextColored(colour(th.accent), "(?)");
            if (ImGui::IsItemHovered()) {
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(360.0f);
                ImGui::TextUnformatted(m->msu1_help);
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
        }
    } else if (soundtrack_usable(sp)) {
        draw_soundtrack(m);
    }
    if (!m->msu1_choice_hidden) {
        const bool packs = m->msu1_pack_count > 0 && m->msu1_packs;
        if (packs) {
            draw_msu_packs(m);
            if (!m->settings.msu1_pack[0]) draw_msu_folder(m, th, true);
        } else {
            ImGui::SameLine(0.0f, 14.0f);
            draw_msu_folder(m, th, false);
        }
    }
    ImGui::PopID();
}

// A decimal integer, 0 when the text is not one.
int read_ms(const char* text) {
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (end == text || *end || v < -1000000 || v > 1000000) return 0;
    return (int)v;
}

void draw_buffer_feature(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    ImGui::PushID("audio_buffer_settings");
    ImGui::BeginDisabled(!launcher_model_can_open_mods(m) || !f.enabled);
    for (int i = 0; i < f.option_count; ++i) {
        RecompLauncherCModOption o;
        if (!mod_read_option(p, f.package_id, &f, i, &o)) continue;
        if (!strcmp(o.id, "target_ms") && o.minimum == 20 && o.maximum == 180 && o.step == 5) {
            ImGui::BeginDisabled(o.read_only != 0);
            row_label_right("Audio Buffer", th, 150.0f);
            int v = read_ms(o.value_text);
            ImGui::SetNextItemWidth(150.0f);
            if (draw_audio_buffer_slider("##buffer", &v) && !o.read_only) {
                char value[16];
                snprintf(value, sizeof value, "%d", v);
                if (!p->set_option(p->user, f.package_id, &f, &o, value)) mod_note_error(m);
            }
            ImGui::EndDisabled();
        } else if (!strcmp(o.id, "diagnostics")) {
            draw_mod_feature_option(m, f, o);
        }
    }
    ImGui::EndDisabled();
    ImGui::TextDisabled("%s", launcher_i18n_text("Applies at next game start."));
    ImGui::PopID();
}

void draw_audio_buffer(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!p || !p->feature_count || !p->feature_get || !p->option_get || !p->set_option) return;
    const int n = p->feature_count(p->user);
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        if (!mod_read_feature(p, i, &f)) continue;
        if (strcmp(f.package_id, "psx.audio.low-latency") != 0 || strcmp(f.id, "low-latency-audio") != 0 ||
            !launcher_mod_feature_listed(p, &f))
            continue;
        draw_buffer_feature(m, th, f);
        return;
    }
}

} // namespace

int audio_buffer_slider_index(int v, const char** caption) {
    if (v < 20) {
        *caption = "Experimental";
        return 0;
    }
    if (v > 180) {
        *caption = "More reserve";
        return 32;
    }
    *caption = v == 20 ? "Experimental / Unstable" : v < 70 ? "Experimental" : v == 70 ? "Recommended" : "More reserve";
    return v / 5 - 4;
}

bool draw_audio_buffer_slider(const char* id, int* value) {
    const int v = *value;
    const char* caption = nullptr;
    int index = audio_buffer_slider_index(v, &caption);
    char text[96];
    snprintf(text, sizeof text, "%d ms - %s", v, caption);
    bool changed = false;
    ImGui::PushID(id);
    if (ImGui::SliderInt(id, &index, 0, 32, text, ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput)) {
        *value = index * 5 + 20;
        changed = true;
    }
    ui_note_item("audio.buffer");
    tooltip_here("20-180 ms target in 5 ms steps. Next game start only. 70 ms: Recommended/default. Below 70 ms: "
                 "Experimental; 20 ms: unstable. Above 70 ms: more buffer reserve. This is not measured speaker "
                 "latency.");
    if (ImGui::SmallButton("Reset to Defaults")) {
        *value = 70;
        changed = true;
    }
    ui_note_item("audio.buffer_reset");
    tooltip_here("Reset Audio Buffer to 70 ms. Applies at the next game start; other settings are unchanged.");
    ImGui::PopID();
    return changed;
}

void draw_audio_controls(LauncherModel* m, const LauncherTheme& th) {
    eyebrow_tracked(launcher_i18n_text("AUDIO"));
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    if (hc && hc->sound_switch &&
        settings_check_row("Enable sound", "##host_sound_enabled", m->settings.EnableAudio != 0, th))
        m->settings.EnableAudio = m->settings.EnableAudio ? 0 : 1;
    if (m->settings.AudioFreq > 0 && (!m->profile || m->profile->audio_layout == 0)) {
        settings_cycle_row(m, th, "Sample rate", cycle_freq, launcher_model_freq_label);
        tooltip_here("Choose the host audio output sample rate. Game and music speed stay unchanged.");
    }
    row_volume(m, th);
    if (m->audio_device_count > 0 && m->audio_devices) row_device(m, th);
    if (m->spu_hq_offered) {
        if (settings_check_row("High-quality SPU", "##spuhq", m->settings.spu_hq != 0, th))
            launcher_model_toggle_spu_hq(m);
        tooltip_here("Enhance supported SPU voices after verification. CD/XA movie audio immediately uses the full "
                     "original mix; other unsupported mixes fall back after verification. No extra delay is added.");
    }
    if (m->msu1_offered) draw_msu1(m, th);
    if (m->language_count > 0) {
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
        eyebrow_tracked(launcher_i18n_text("LOCALIZATION"));
        settings_cycle_row(m, th, "Language", launcher_model_cycle_language, launcher_model_language_label);
    }
    draw_audio_buffer(m, th);
}

void panel_audio_draw(LauncherModel* m, const LauncherTheme& th) {
    if (!g_settings_two_col || settings_audio_tall(m)) {
        if (ui_begin_panel("audio", 0.0f, true)) draw_audio_controls(m, th);
        ui_end_panel();
    } else {
        if (ImGui::BeginChild("audio", ImVec2(0, 0), true,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse))
            draw_audio_controls(m, th);
        ImGui::EndChild();
    }
}
