// The mod option controls and their layout.
#include "launcher/ui/launcher_mod_options.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_setup_hooks.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

// copy_value writes with this bound whatever buffer it is given, so each value pointer passed to
// the draw functions must have at least this many bytes behind it.
constexpr size_t kValueSize = 128;

// The one text field being edited in the launcher and its buffer.
struct TextEdit {
    char buffer[kValueSize] = {};
    // Widget id of the field that owns the buffer, 0 when none does.
    ImGuiID editing = 0;
};
TextEdit s_text;

// Falls back to a default-built theme while g_th is null, so the compact row helpers can be given
// a reference at any time.
const LauncherTheme& theme() {
    static const LauncherTheme plain{};
    return g_th ? *g_th : plain;
}

void refresh_bios(LauncherModel* m) {
    if (m && m->bios_used && m->verify_bios_ctx) launcher_model_refresh_bios_status(m);
}

// Null text becomes an empty value and longer text is cut at 127 characters. The two buffers must
// not overlap, as snprintf has no defined result then.
void copy_value(char* value, const char* text) {
    snprintf(value, kValueSize, "%s", text ? text : "");
}

bool is_audio_buffer(const RecompLauncherCModFeature& f, const RecompLauncherCModOption& o) {
    return !strcmp(o.id, "target_ms") && !strcmp(f.id, "low-latency-audio") &&
           !strcmp(f.package_id, "psx.audio.low-latency");
}

// Only the exact text "true" counts as on, so "1" or "True" shows unticked. The value is rewritten
// on a click alone; until then an odd text stays as it was.
bool draw_boolean(const RecompLauncherCModOption& o, char* value) {
    bool on = !strcmp(value, "true");
    bool clicked;
    if (g_psx_compact_settings) {
        row_label_right(o.label, theme(), ImGui::GetFrameHeight());
        clicked = ImGui::Checkbox("##boolean", &on);
    } else {
        clicked = ImGui::Checkbox(o.label, &on);
    }
    if (clicked) copy_value(value, on ? "true" : "false");
    return clicked;
}

bool draw_choice(const RecompLauncherCModProvider* p, const RecompLauncherCModFeature& f,
                 const RecompLauncherCModOption& o, char* value) {
    mod_option_control(o.label);
    std::vector<RecompLauncherCModChoice> choices;
    for (int i = 0; p && p->choice_get && i < o.choice_count; ++i) {
        RecompLauncherCModChoice c;
        // Zeroed for each call, so a field the provider leaves alone reads as empty. An entry it
        // refuses is skipped without a gap in the list.
        memset(&c, 0, sizeof c);
        if (!p->choice_get(p->user, f.package_id, &f, &o, i, &c)) continue;
        mod_end_texts(&c);
        choices.push_back(c);
    }
    // Starts as the raw value, so a stored text that matches none of the choices is still shown
    // instead of a blank box.
    std::string preview = value;
    for (const RecompLauncherCModChoice& c : choices) {
        if (strcmp(c.value, value) != 0) continue;
        preview = c.label[0] ? c.label : c.value;
        break;
    }
    bool changed = false;
    if (ImGui::BeginCombo("##choice", preview.c_str())) {
        for (const RecompLauncherCModChoice& c : choices) {
            const bool selected = !strcmp(c.value, value);
            // The id comes from the value, so two choices that share a label remain separate
            // items.
            ImGui::PushID(c.value);
            if (ImGui::Selectable(c.label[0] ? c.label : c.value, selected)) {
                copy_value(value, c.value);
                // Set even when the picked choice was already the current one, so picking it again
                // counts as a change.
                changed = true;
            }
            if (selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return changed;
}

void apply_text_path(const RecompLauncherCModProvider* p, const std::string& package_id,
                     const std::string& feature_id, const std::string& option_id, LauncherModel* m,
                     const char* value) {
    // An empty feature id turns back into the null that marks a package option, because the string
    // that carried it here cannot hold null.
    if (launcher_mod_text_path_set(p, package_id.c_str(), feature_id.empty() ? nullptr : feature_id.c_str(),
                                   option_id.c_str(), value))
        refresh_bios(m);
    else
        mod_note_error(m);
}

// Accepts the prefix followed by one to three decimal digits and nothing else, and writes `out`
// only on success. The length limit keeps v at 999 or less, so it cannot overflow. With "key:44" v
// goes 4, then 44; "key:" and "key:0044" are refused.
bool slot_number(const std::string& slot, const char* prefix, int lo, int hi, int* out) {
    const size_t n = strlen(prefix);
    if (slot.compare(0, n, prefix) != 0 || slot.size() == n || slot.size() > n + 3) return false;
    int v = 0;
    for (size_t i = n; i < slot.size(); ++i) {
        if (slot[i] < '0' || slot[i] > '9') return false;
        v = v * 10 + (slot[i] - '0');
    }
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Id 0 means that no capture is running. Slot, frame and wheel are left alone because a click on a
// slot button sets them afresh.
void end_capture() {
    s_mod_binding_capture.id = 0;
    s_mod_binding_capture.result.clear();
}

} // namespace

float mod_option_control(const char* label) {
    if (!label) label = "";
    if (g_psx_compact_settings) {
        const float w = settings_fit_w(label, theme(), 0.0f, false);
        row_label_right(label, theme(), w);
        ImGui::SetNextItemWidth(w);
        return w;
    }
    const float avail = ImGui::GetContentRegionAvail().x;
    // Side by side, the control starts 260 pixels in, so 490 available leaves it the full 230 (490
    // - 260). A narrower area, or a label wider than 240, puts the label on a line above.
    if (avail >= 490.0f && ImGui::CalcTextSize(label).x <= 240.0f) {
        const float x = ImGui::GetCursorPosX();
        ImGui::AlignTextToFramePadding();
        ImGui::PushTextWrapPos(x + 250.0f);
        ImGui::TextUnformatted(label);
        ImGui::PopTextWrapPos();
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::SetCursorPosX(x + 260.0f);
    } else {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(label);
        ImGui::PopTextWrapPos();
    }
    // The lower bound matters: ImGui reads a width of zero as its default and a negative one as a
    // distance from the right edge.
    const float w = std::clamp(ImGui::GetContentRegionAvail().x, 1.0f, 230.0f);
    ImGui::SetNextItemWidth(w);
    return w;
}

void draw_mod_feature_option(LauncherModel* m, const RecompLauncherCModFeature& f_in,
                             const RecompLauncherCModOption& o_in) {
    RecompLauncherCModFeature f = f_in;
    RecompLauncherCModOption o = o_in;
    mod_end_texts(&f);
    mod_end_texts(&o);
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    const bool read_only = o.read_only != 0;
    char value[kValueSize];
    copy_value(value, o.value_text);

    // The controls use fixed hidden labels such as "##text" and "##binding", so this id is what
    // tells two options apart. The shared edit buffer and the binding capture are matched by ids
    // built on it.
    ImGui::PushID(o.id);
    ImGui::BeginDisabled(read_only);
    // The group turns label, field and buttons into one item, which the item note and the hover
    // test below then refer to as a whole.
    ImGui::BeginGroup();
    bool changed = false;
    switch (o.kind) {
    case 0: changed = draw_boolean(o, value); break;
    case 1: changed = draw_choice(p, f, o, value); break;
    case 3: changed = draw_mod_text_option(m, f.package_id, f.id, o, value) != 0; break;
    case 4: changed = draw_mod_binding_option(o, value); break;
    // Any kind not listed above, unknown ones included, is edited as an integer.
    default: changed = draw_mod_integer_option(o, value, sizeof value, is_audio_buffer(f, o)); break;
    }
    ImGui::EndGroup();
    ImGui::EndDisabled();
    const std::string item = std::string("modopt.") + o.id;
    ui_note_item(item.c_str());
    if (o.description[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(420.0f);
        ImGui::TextUnformatted(o.description);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    ImGui::PopID();

    // The disabled state alone does not stop every change: the right-click clear of a binding slot
    // tests hover with AllowWhenDisabled, so a read-only option can still report one. It is
    // dropped here.
    if (read_only || !changed) return;
    // A missing provider, a missing callback and a refused value all end in the same error note.
    // The BIOS refresh follows in each case, not just after success.
    if (!p || !p->set_option || !p->set_option(p->user, f.package_id, &f, &o, value)) mod_note_error(m);
    refresh_bios(m);
}

// ------------------------------------------------------------ text options

int draw_mod_text_option(LauncherModel* m, const char* package_id, const char* feature_id,
                         const RecompLauncherCModOption& o, char* value) {
    const float control_w = mod_option_control(o.label);
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    ModTextPathValue registered;
    const bool path = p && recomp_launcher_get_mod_text_path_v1(p, package_id, feature_id, o.id, &registered);
    // Must use the same label and id stack as the InputText below, since it predicts that field's
    // id before the field exists in this frame.
    const ImGuiID id = ImGui::GetCurrentWindow()->GetIDNoKeepAlive("##text");
    // A field not being edited shows its value from a buffer of its own, so
    // it never overwrites the text of the field that is being edited.
    char shown[kValueSize];
    copy_value(shown, value);
    char* buffer = s_text.editing == id ? s_text.buffer : shown;

    const ImGuiStyle& st = ImGui::GetStyle();
    // Two texts, the left and right padding of both buttons (four paddings) and the one gap
    // between them.
    const float buttons = ImGui::CalcTextSize("Browse").x + ImGui::CalcTextSize("Clear").x +
                          4.0f * st.FramePadding.x + st.ItemSpacing.x;
    const float avail = ImGui::GetContentRegionAvail().x;
    // The buttons stay on the field's line only if the field keeps at least 96 pixels. With
    // buttons of 120 and a gap of 8, that takes 224 available: 224 - 8 - 120 = 96.
    const bool shares = path && avail >= 96.0f + buttons + st.ItemSpacing.x;
    if (path) {
        const float w = shares ? avail - st.ItemSpacing.x - buttons : avail;
        ImGui::SetNextItemWidth(std::max(1.0f, std::min(w, control_w)));
    }
    ImGui::InputText("##text", buffer, kValueSize);
    bool changed = false, left = false;
    // On the frame it gains focus, the field moves its text into the shared buffer, which it then
    // edits from the next frame on. The id test also prevents copying the shared buffer onto
    // itself.
    if (ImGui::IsItemActivated() && s_text.editing != id) {
        s_text.editing = id;
        copy_value(s_text.buffer, buffer);
        buffer = s_text.buffer;
    }
    // The text is committed once, when the field is left after an edit, not at each keystroke.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        copy_value(value, buffer);
        changed = left = true;
    }
    // Releases the buffer only if this field still owns it; another field drawn earlier in the
    // frame may already have claimed it.
    if (ImGui::IsItemDeactivated() && s_text.editing == id) s_text.editing = 0;
    if (!path) return changed ? 1 : 0;

    if (shares) ImGui::SameLine();
    const bool browse = ImGui::Button("Browse");
    // When even the two buttons do not fit side by side, Clear drops below Browse.
    if (avail >= buttons) ImGui::SameLine();
    if (ImGui::Button("Clear")) {
        value[0] = '\0';
        changed = true;
    }
    if (browse) {
        rui_mod_text_browse(p, package_id, feature_id, o, o.label, m, left ? value : nullptr);
        // Reports no change because the browse call has already applied the pending text itself;
        // returning 1 would make the caller store it a second time.
        return 0;
    }
    return changed ? 1 : 0;
}

void rui_mod_text_browse(const RecompLauncherCModProvider* p, const char* package_id, const char* feature_id,
                         const RecompLauncherCModOption& o, const char* title, LauncherModel* m,
                         const char* pending_value) {
    ModTextPathValue registered;
    if (!p || !package_id || !recomp_launcher_get_mod_text_path_v1(p, package_id, feature_id, o.id, &registered))
        return;
    // The callback holds its own copies of the ids, so it does not depend on the caller's option
    // or strings. The provider and model are captured as plain pointers and must outlive the pick.
    const std::string package = package_id, feature = feature_id ? feature_id : "";
    const std::string option(o.id, strnlen(o.id, sizeof o.id));
    // Applied before the picker opens, so cancelling the pick still keeps what was typed.
    if (pending_value) apply_text_path(p, package, feature, option, m, pending_value);
    std::vector<std::string> patterns;
    for (int i = 0; i < registered.count && i < 8; ++i)
        if (registered.parts[i][0]) patterns.emplace_back(registered.parts[i], strnlen(registered.parts[i], 64));
    registered.base[sizeof registered.base - 1] = '\0';
    ui_pick_file(m, title, std::move(patterns), registered.base, [p, package, feature, option, m](const char* chosen) {
        if (chosen && *chosen) apply_text_path(p, package, feature, option, m, chosen);
    });
}

// ------------------------------------------------------------ bindings

ModBindingSlots binding_slots(const char* value) {
    // Pieces are not checked, so an unknown one is kept as written. "key:4,,mouse:1" gives
    // "key:4", "none", "mouse:1"; null or empty text gives three "none" slots.
    ModBindingSlots slots{"none", "none", "none"};
    const std::string text = value ? value : "";
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        slots[i] = piece.empty() ? "none" : piece;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return slots;
}

std::string binding_rebuild(const ModBindingSlots& s) {
    std::string out = s[0];
    // A "none" before a used slot has to be written out, or the later slot would move forward when
    // split again: "key:4", "none", "mouse:1" becomes "key:4,none,mouse:1".
    if (s[1] != "none" || s[2] != "none") out += "," + s[1];
    if (s[2] != "none") out += "," + s[2];
    return out;
}

// Text that cannot be named is returned as it is, for instance "mouse:9", which is out of range,
// or a key for which SDL has no name. "mouse:3" reads index 2, "Right mouse".
std::string binding_slot_label(const std::string& slot) {
    static const char* const kMouse[] = {"Left mouse", "Middle mouse", "Right mouse", "Mouse X1", "Mouse X2"};
    if (slot.empty() || slot == "none") return "Add...";
    if (slot == "wheel:up") return "Wheel up";
    if (slot == "wheel:down") return "Wheel down";
    int n = 0;
    if (slot_number(slot, "mouse:", 1, 5, &n)) return kMouse[n - 1];
    if (slot_number(slot, "key:", 1, 511, &n)) {
        const char* name = SDL_GetScancodeName((SDL_Scancode)n);
        if (name && *name) return name;
    }
    return slot;
}

bool draw_mod_binding_option(const RecompLauncherCModOption& o, char* value) {
    UiModBindingCapture& cap = s_mod_binding_capture;
    const int frame = ImGui::GetFrameCount();
    // The option being captured stamps its frame each time it is drawn. A capture stamped at frame
    // 100 survives a check at 101 but ends at 102, when its option was no longer drawn. Losing
    // focus on all windows ends it too. Whichever binding option is drawn next makes this check,
    // not only the owner.
    if (cap.id != 0 && (frame - cap.frame > 1 || !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow)))
        end_capture();

    ModBindingSlots slots = binding_slots(value);
    const int id = (int)ImGui::GetCurrentWindow()->GetIDNoKeepAlive("##binding");
    bool changed = false;
    if (cap.id == id) {
        cap.frame = frame;
        if (!cap.result.empty()) {
            // The result must be read before end_capture, which empties it.
            slots[cap.slot] = cap.result;
            end_capture();
            changed = true;
        }
    }

    const float x = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(o.label);
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::SetCursorPosX(x + 260.0f);
    // The slot index serves as the button id, because texts can repeat, such as three "Add..."
    // buttons.
    ImGui::PushID("##binding");
    for (int i = 0; i < 3; ++i) {
        if (i) ImGui::SameLine();
        const bool captured = cap.id == id && cap.slot == i;
        const std::string text = captured ? "Press..." : binding_slot_label(slots[i]);
        ImGui::PushID(i);
        if (ImGui::Button(text.c_str(), ImVec2(120.0f, 0.0f))) {
            // A click takes over the single shared capture, so one running for another slot or
            // option is abandoned and any result left in it is discarded.
            cap.result.clear();
            cap.id = id;
            cap.slot = i;
            cap.frame = frame;
            cap.wheel = o.wheel_input != 0;
        }
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
            ImGui::SetTooltip("%s\nClick to rebind; right-click to clear. Escape cancels.%s", text.c_str(),
                              o.wheel_input ? " Wheel input is allowed." : "");
            // Ignored on the slot being captured, where a right click may be the very input to
            // bind.
            if (!captured && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
                slots[i] = "none";
                changed = true;
            }
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    ImGui::SameLine();
    if (ImGui::SmallButton("Reset")) {
        end_capture();
        copy_value(value, o.default_text);
        // Leaves before the rebuild below, which would otherwise overwrite the default with the
        // slots read at the start.
        return true;
    }
    // The text is rebuilt only after a change, so entries past the third or unusual spellings
    // survive until the user edits a slot.
    if (changed) copy_value(value, binding_rebuild(slots).c_str());
    return changed;
}
