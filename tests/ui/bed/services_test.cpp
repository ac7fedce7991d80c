// The binding files link (every service they name exists with the bound
// type), and the services with a stated answer for a null model give it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "tests/ui/bed/ui_service.h"

// The service itself, after checking the binding files bound that very function.
template <typename F> static F* bound(F* fn, const char* name) {
    // Both pointers are compared as void (*)(), the type the lookup result has here, so this
    // checks the address and not the signature. A mismatch is recorded without stopping, and the
    // caller still gets fn, so the service itself is always the one exercised.
    EXPECT_EQ(ui_service_find(name), reinterpret_cast<void (*)()>(fn)) << name << " is not bound";
    return fn;
}
// #fn turns the argument into the lookup name, so function and name cannot drift apart:
// BOUND(launcher_i18n_text) looks up "launcher_i18n_text". Pass the plain function name, because
// any other spelling becomes the lookup text as written.
#define BOUND(fn) bound(&fn, #fn)

TEST(UiServices, BothFilesBindEachNameOnce) {
    std::set<std::string> groups, seen;
    // Duplicates are keyed by group and name together, since both groups may bind the same
    // service: launcher_i18n_text gives "shell/launcher_i18n_text" and "pages/launcher_i18n_text".
    // Keying by name alone would reject that pair.
    for (const UiServiceRow& r : ui_service_rows()) {
        groups.insert(r.group);
        EXPECT_NE(r.fn, nullptr) << r.name;
        EXPECT_TRUE(seen.insert(std::string(r.group) + "/" + r.name).second) << "bound twice: " << r.name;
    }
    // Exact equality fails if either group has no rows or a third group appears. It also catches
    // an empty table, for which the loop above would check nothing.
    EXPECT_EQ(groups, (std::set<std::string>{"shell", "pages"}));
}

// The services run while the tables below are being initialised, so every call in a table has
// returned before its first answer is compared.
TEST(UiServices, NullModelAnswers) {
    struct Text {
        const char* name;
        const char* got;
        const char* want;
    } texts[] = {
        {"effective_rom_path", BOUND(launcher_model_effective_rom_path)(nullptr), ""},
        {"i18n_text", BOUND(launcher_i18n_text)(nullptr), ""},
        {"button_label", BOUND(launcher_model_button_label)(nullptr, 0), "?"},
        {"display_layout_label", BOUND(launcher_model_display_layout_label)(nullptr), "Default"},
        {"fmv_filter_label", BOUND(launcher_model_fmv_filter_label)(nullptr), "Bicubic"},
        {"scaling_filter_label", BOUND(launcher_model_scaling_filter_label)(nullptr), "Nearest"},
        {"vsync_label", BOUND(launcher_model_vsync_label)(nullptr), "On"},
    };
    for (const Text& t : texts) {
        // A null text ends the whole test, number checks included; a wrong text is only recorded
        // and the loop goes on.
        ASSERT_NE(t.got, nullptr) << t.name;
        EXPECT_STREQ(t.got, t.want) << t.name;
    }
    // Null is the expected answer here, so this service cannot join the table above, whose loop
    // rejects null.
    EXPECT_EQ(BOUND(launcher_model_vsync_forced_off_by)(nullptr), nullptr);

    // Not every fallback is 0: scanline strength answers 50 and the visible player count 1.
    struct Number {
        const char* name;
        int got, want;
    } numbers[] = {
        {"launch_announced", BOUND(launcher_model_launch_announced)(nullptr), 0},
        {"dashboard_tabbed", BOUND(launcher_model_dashboard_tabbed)(nullptr), 0},
        {"player_tabs", BOUND(launcher_model_player_tabs)(nullptr), 0},
        {"disc_count", BOUND(launcher_model_disc_count)(nullptr), 0},
        {"bios_applies", BOUND(launcher_model_bios_applies)(nullptr), 0},
        {"bundled_bios_offered", BOUND(launcher_model_bundled_bios_offered)(nullptr), 0},
        {"can_open_mods", BOUND(launcher_model_can_open_mods)(nullptr), 0},
        {"custom_content_available", BOUND(launcher_model_custom_content_available)(nullptr), 0},
        {"n64_pak_kind", BOUND(launcher_model_n64_pak_kind)(nullptr, 0), 0},
        {"pak_ports", BOUND(launcher_model_pak_ports)(nullptr), 0},
        {"renderer_count", BOUND(launcher_model_renderer_count)(nullptr), 0},
        {"renderer_offered", BOUND(launcher_model_renderer_offered)(nullptr), 0},
        {"scanline_strength_pct", BOUND(launcher_model_scanline_strength_pct)(nullptr), 50},
        {"virtual_stylus_available", BOUND(launcher_model_virtual_stylus_available)(nullptr), 0},
        {"visible_player_count", BOUND(launcher_model_visible_player_count)(nullptr), 1},
        {"each_cycle_label", BOUND(launcher_model_each_cycle_label)(nullptr, nullptr, nullptr, nullptr, nullptr), 0},
    };
    for (const Number& n : numbers) EXPECT_EQ(n.got, n.want) << n.name;
    // Left uninitialised because only the return value is read.
    RecompLauncherCModPreset preset;
    EXPECT_EQ(BOUND(launcher_model_preset_get)(nullptr, 0, &preset), 0);

    // Described without a null check; a null model is ignored like the other toggles.
    BOUND(launcher_model_toggle_frame_interp)(nullptr);
    // These toggles return nothing, so the test can only show that they are bound and come back
    // from a null model.
    BOUND(launcher_model_toggle_skip_fmv)(nullptr);
    BOUND(launcher_model_toggle_spu_hq)(nullptr);
}

TEST(UiServices, RecordsThePagesRead) {
    // The braces zero the record; without them the read below would see an indeterminate value.
    LauncherPlatform platform{};
    EXPECT_EQ(platform.quit_requested, 0); // the close flag lives on the platform record
    // The CD-i pad has no picture of its own: the controller card draws none.
    EXPECT_EQ(kSystemProfileCdi.pad_picture, nullptr);
    // The analog and digital pictures are separate pointers, so each must be null as well.
    EXPECT_EQ(kSystemProfileCdi.pad_picture_analog, nullptr);
    EXPECT_EQ(kSystemProfileCdi.pad_picture_digital, nullptr);
}
