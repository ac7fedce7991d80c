// Presets, Zapper, solar sensor, display extras, audio device, peripherals.
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<LauncherModel> zeroed_model() {
    auto m = std::make_unique<LauncherModel>();
    memset(m.get(), 0, sizeof(LauncherModel));
    return m;
}

struct Presets {
    int count = 2;
    bool apply_ok = true;
    const char* error = "";
    std::string applied;
};

int preset_count(void* user) { return static_cast<Presets*>(user)->count; }
int preset_get(void*, int index, RecompLauncherCModPreset* out) {
    // Names filled to the last byte: the reader must terminate them.
    memset(out->name, index == 0 ? 'a' : 'b', sizeof out->name);
    memset(out->title, 'T', sizeof out->title);
    memset(out->description, 'D', sizeof out->description);
    return 1;
}
const char* current_preset(void*, const LauncherSettings*) { return ""; }
int apply_preset(void* user, const char* name, LauncherSettings* settings) {
    auto* p = static_cast<Presets*>(user);
    p->applied = name;
    settings->integer_scale = 7;
    return p->apply_ok;
}
const char* last_error(void* user) { return static_cast<Presets*>(user)->error; }

TEST(LauncherExtras, Presets) {
    Presets p;
    RecompLauncherCModProvider provider{};
    provider.user = &p;
    provider.preset_count = preset_count;
    provider.preset_get = preset_get;
    provider.current_preset = current_preset;
    provider.apply_preset = apply_preset;
    provider.last_error = last_error;
    auto m = zeroed_model();
    m->mod_provider = &provider;
    EXPECT_EQ(launcher_model_preset_count(m.get()), 2);
    RecompLauncherCModPreset r;
    ASSERT_EQ(launcher_model_preset_get(m.get(), 1, &r), 1);
    EXPECT_EQ(std::string(r.name), std::string(63, 'b'));
    EXPECT_EQ(strlen(r.title), 95u);
    EXPECT_EQ(strlen(r.description), 511u);
    EXPECT_EQ(launcher_model_preset_get(m.get(), 2, &r), 0);
    EXPECT_STREQ(r.name, "");  // zeroed on refusal too

    snprintf(m->notice_text, sizeof m->notice_text, "old");
    EXPECT_EQ(launcher_model_apply_preset(m.get(), std::string(63, 'b').c_str()), 1);
    EXPECT_EQ(p.applied, std::string(63, 'b'));
    EXPECT_EQ(m->settings.integer_scale, 7);
    EXPECT_STREQ(m->notice_text, "");
    EXPECT_EQ(launcher_model_apply_preset(m.get(), "none of them"), 0);
    p.apply_ok = false;
    EXPECT_EQ(launcher_model_apply_preset(m.get(), std::string(63, 'a').c_str()), 0);
    EXPECT_STREQ(m->notice_text, "Unable to apply preset");
    p.error = "Preset needs the HD pack.";
    EXPECT_EQ(launcher_model_apply_preset(m.get(), std::string(63, 'a').c_str()), 0);
    EXPECT_STREQ(m->notice_text, "Preset needs the HD pack.");

    for (int count : {-1, 0, 65}) {
        p.count = count;
        EXPECT_EQ(launcher_model_preset_count(m.get()), 0) << count;
    }
    p.count = 64;
    EXPECT_EQ(launcher_model_preset_count(m.get()), 64);
    provider.current_preset = nullptr;  // all four callbacks are needed
    EXPECT_EQ(launcher_model_preset_count(m.get()), 0);
    EXPECT_EQ(launcher_model_preset_count(nullptr), 0);
}

TEST(LauncherExtras, ZapperSolarDisplayAndAudio) {
    auto m = zeroed_model();
    launcher_model_toggle_zapper_mouse(m.get());
    EXPECT_EQ(m->zapper_mouse, 0);  // not offered
    m->zapper_offered = 1;
    m->host_binding_arrays = 1;
    launcher_model_toggle_zapper_mouse(m.get());
    EXPECT_EQ(m->settings.zapper_mouse_setting, 1);
    EXPECT_EQ(m->settings.zapper_crosshair_setting, -1);
    launcher_model_toggle_zapper_crosshair(m.get());
    launcher_model_toggle_zapper_mouse(m.get());
    EXPECT_EQ(m->settings.zapper_mouse_setting, -1);
    EXPECT_EQ(m->settings.zapper_crosshair_setting, 1);
    m->host_binding_arrays = 0;
    launcher_model_toggle_zapper_mouse(m.get());  // through the binding library
    EXPECT_EQ(m->zapper_mouse, 1);
    EXPECT_EQ(m->settings.zapper_mouse_setting, -1);

    launcher_model_set_solar_full_sun(m.get(), 5000);
    EXPECT_EQ(m->settings.solar_full_sun, 0);  // not offered
    m->solar_offered = 1;
    struct Clamp {
        int in, full_sun, step;
    } clamps[] = {{5000, 1200, 8}, {-4, 300, 0}, {700, 700, 8}, {3, 300, 3}};
    for (const Clamp& c : clamps) {
        launcher_model_set_solar_full_sun(m.get(), c.in);
        launcher_model_set_solar_manual_step(m.get(), c.in);
        EXPECT_EQ(m->settings.solar_full_sun, c.full_sun) << c.in;
        EXPECT_EQ(m->settings.solar_manual_step, c.step) << c.in;
    }
    launcher_model_set_solar_zip(m.get(), "  90210 ");
    EXPECT_STREQ(m->settings.solar_zip, "90210");
    launcher_model_set_solar_zip(m.get(), "\t 1234567890123456789 \t");
    EXPECT_STREQ(m->settings.solar_zip, "123456789012345");
    launcher_model_set_solar_country(m.get(), " Deutschland ");
    EXPECT_STREQ(m->settings.solar_country, "Deutsch");
    launcher_model_set_solar_country(m.get(), nullptr);
    EXPECT_STREQ(m->settings.solar_country, "");
    launcher_model_set_solar_source(m.get(), 5);
    EXPECT_EQ(m->settings.solar_source, 1);
    launcher_model_set_solar_source(m.get(), 0);
    EXPECT_EQ(m->settings.solar_source, 0);

    launcher_model_toggle_integer_scale(m.get());
    launcher_model_toggle_hdpack(m.get());
    EXPECT_EQ(m->settings.integer_scale + m->settings.hdpack_enabled, 0);
    m->integer_scale_offered = m->hdpack_offered = m->msu1_offered = 1;
    launcher_model_toggle_integer_scale(m.get());
    launcher_model_toggle_hdpack(m.get());
    launcher_model_toggle_msu1(m.get());
    EXPECT_EQ(m->settings.integer_scale, 1);
    EXPECT_EQ(m->settings.hdpack_enabled, 1);
    EXPECT_EQ(m->settings.Msu1Enabled, 1);
    const std::string ok(511, 'p'), too_long(512, 'q');
    launcher_model_set_hdpack_dir(m.get(), ok.c_str());
    launcher_model_set_hdpack_dir(m.get(), too_long.c_str());
    EXPECT_EQ(std::string(m->settings.hdpack_dir), ok);  // a cut path would name another folder
    launcher_model_set_msu1_dir(m.get(), too_long.c_str());
    EXPECT_STREQ(m->settings.Msu1Dir, "");
    launcher_model_set_msu1_dir(m.get(), "/music/msu");
    EXPECT_STREQ(m->settings.Msu1Dir, "/music/msu");

    const char* packs[] = {"orchestral", "Orchestral score", "chiptune", "Chiptune"};
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), "chiptune"), 0);  // no pack list
    m->msu1_packs = packs;
    m->msu1_pack_count = 2;
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), "chiptune"), 1);
    EXPECT_STREQ(m->settings.msu1_pack, "chiptune");
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), "Chiptune"), 0);  // a label, not a name
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), ""), 1);
    EXPECT_STREQ(m->settings.msu1_pack, "");

    EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "(system default)");
    launcher_model_set_audio_device(m.get(), std::string(200, 'x').c_str());
    EXPECT_EQ(strlen(launcher_model_audio_device_label(m.get())), 127u);
    launcher_model_set_audio_device(m.get(), nullptr);
    EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "(system default)");
    EXPECT_STREQ(launcher_model_audio_device_label(nullptr), "(system default)");
}

struct Attach {
    bool ok = true;
    const char* message = "";
    int calls = 0;
};

int attach(void* user, int, const RecompLauncherCPeripheralConfig*, char* error, size_t size) {
    auto* a = static_cast<Attach*>(user);
    a->calls++;
    snprintf(error, size, "%s", a->message);
    return a->ok;
}

TEST(LauncherExtras, Peripherals) {
    const RecompLauncherCPeripheralOption options[] = {{"None", 0}, {"Floppy drive", 1}};
    RecompLauncherCPeripheralRow rows[2] = {};
    rows[0].options = options;
    rows[0].option_count = 2;
    rows[1].options = nullptr;  // a row without an option table
    rows[1].option_count = 2;
    Attach a;
    auto m = zeroed_model();
    m->peripherals = rows;
    m->peripheral_count = 2;
    m->peripheral_set = attach;
    m->peripheral_user = &a;

    RecompLauncherCPeripheralConfig choice{};
    choice.choice = 1;
    snprintf(choice.image_path, sizeof choice.image_path, "/disks/boot.adf");
    ASSERT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 1);
    EXPECT_EQ(rows[0].applied, 1);
    EXPECT_STREQ(rows[0].config.image_path, "/disks/boot.adf");
    EXPECT_STREQ(rows[0].error, "");

    RecompLauncherCPeripheralConfig unterminated{};
    unterminated.choice = 0;
    memset(unterminated.image_path, 'x', sizeof unterminated.image_path);
    RecompLauncherCPeripheralConfig no_image{};
    no_image.choice = 1;
    RecompLauncherCPeripheralConfig past{};
    past.choice = 2;
    RecompLauncherCPeripheralConfig negative{};
    negative.choice = -1;
    for (const RecompLauncherCPeripheralConfig* bad : {&unterminated, &no_image, &past, &negative}) {
        EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, bad), 0);
        EXPECT_STREQ(rows[0].error, "Select a valid device and image first.");
    }
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 1, &choice), 0);
    EXPECT_STREQ(rows[1].error, "Select a valid device and image first.");
    EXPECT_EQ(a.calls, 1);
    // Rows outside the table, or no choice: nothing happens at all.
    for (int row : {-1, 2, 65}) EXPECT_EQ(launcher_model_set_peripheral(m.get(), row, &choice), 0) << row;
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, nullptr), 0);

    a.ok = false;
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_STREQ(rows[0].error, "The device could not be attached.");
    a.message = "The drive is busy.";
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_STREQ(rows[0].error, "The drive is busy.");
}

// The CD-i host offers none of the extras but the audio device.
TEST(LauncherExtras, CdiHostOffersOnlyTheAudioDevice) {
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    launcher_test_host_cdi(&host, "", &prefs);
    auto m = zeroed_model();
    launcher_model_init(m.get(), nullptr, &host, nullptr);
    const LauncherSettings before = m->settings;
    launcher_model_toggle_zapper_mouse(m.get());
    launcher_model_set_rom_patch(m.get(), "/p/fix.ips");
    launcher_model_toggle_rom_patch(m.get());
    launcher_model_toggle_msu1(m.get());
    launcher_model_set_msu1_dir(m.get(), "/msu");
    launcher_model_set_solar_full_sun(m.get(), 900);
    launcher_model_set_solar_zip(m.get(), "12345");
    launcher_model_toggle_integer_scale(m.get());
    launcher_model_toggle_hdpack(m.get());
    launcher_model_set_hdpack_dir(m.get(), "/hd");
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), ""), 0);
    EXPECT_EQ(launcher_model_preset_count(m.get()), 0);
    EXPECT_EQ(launcher_model_apply_preset(m.get(), "x"), 0);
    RecompLauncherCPeripheralConfig choice{};
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_EQ(memcmp(&before, &m->settings, sizeof before), 0);
    EXPECT_EQ(m->zapper_mouse, 0);
    EXPECT_STREQ(m->rom_patch_message, "");
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 1);  // nothing to patch: the plain image starts
    launcher_model_set_audio_device(m.get(), "USB Headset");
    EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "USB Headset");
    launcher_model_release(m.get());
}

}  // namespace
