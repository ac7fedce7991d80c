// The N64 pak chooser and the Transfer Pak body: offered kinds, the free
// cartridge choice, the host's shared cartridges (whole-name matching,
// "Locate", refusals) and files that went missing.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/model/launcher_paks.h"
#include "launcher/ui/launcher_paks_view.h"
#include "launcher/ui/launcher_picks.h"
#include "tests/support/env_var.h"
#include "tests/ui/capture/capture_fixture.h"

using namespace cap;

namespace {

// The host's shared cartridges; `accept` answers set slot path.
struct FakeShare {
    struct Slot {
        std::string name, path;
        int verified;
    };
    std::vector<Slot> slots;
    int accept = 1;
    const char* status = nullptr;
    std::vector<std::string> set_calls;
    RecompLauncherCCartridgeShare rec{};
    FakeShare() {
        rec.user = this;
        rec.get_slot = [](void* u, int i, char* name, size_t ns, char* path, size_t ps, int* verified) {
            FakeShare* f = static_cast<FakeShare*>(u);
            if (i < 0 || i >= (int)f->slots.size()) return 0;
            snprintf(name, ns, "%s", f->slots[(size_t)i].name.c_str());
            snprintf(path, ps, "%s", f->slots[(size_t)i].path.c_str());
            *verified = f->slots[(size_t)i].verified;
            return 1;
        };
        rec.set_slot_path = [](void* u, int slot, const char* path) {
            FakeShare* f = static_cast<FakeShare*>(u);
            f->set_calls.push_back(std::to_string(slot) + ":" + path);
            return f->accept;
        };
        rec.status_text = [](void* u) { return static_cast<FakeShare*>(u)->status; };
    }
    void set(std::vector<Slot> s) {
        slots = std::move(s);
        rec.slot_count = (int)slots.size();
    }
};

// An N64 model with one pak port holding a Transfer Pak, drawn alone.
struct Pak {
    FakeBridge fake;
    ImguiHeadless gui;
    LauncherTheme th{};
    Model model{"snes", "NINTENDO 64"};
    // Picks open the built-in browser, whose state the test reads.
    EnvVar display{"DISPLAY", nullptr}, wayland{"WAYLAND_DISPLAY", nullptr};
    std::function<void()> body = [this] { pak_body_transfer(model.get(), th, 0); };
    Pak() {
        launcher_theme_for_game(&th, "n64");
        g_th = &th;
        model->pak_ports = 1;
        launcher_model_set_n64_pak_kind(model.get(), 0, 1);
        g_picker = BuiltinPickerState{};
    }
    ~Pak() {
        g_picker = BuiltinPickerState{};
        recomp_launcher_set_n64_pak_options(0, nullptr);
    }
    LauncherModel* m() { return model.get(); }
    std::string draw() { return frame(gui, body); }
    const char* rom() { return model->settings.tpak_rom_path[0]; }
    // Opens the combo that is the body's first item and clicks its row `row`
    // (0 the first); returns the text drawn while it was open.
    std::string choose(int row) {
        draw();
        const ImVec2 at = ImGui::GetStyle().WindowPadding;
        click_at(gui, at.x + 20, at.y + 8, body);
        const std::string open = draw();
        ImGuiWindow* popup = nullptr;
        for (ImGuiWindow* w : gui.context()->Windows)
            if (w->Active && std::string(w->Name).rfind("##Combo_", 0) == 0) popup = w;
        EXPECT_NE(popup, nullptr);
        if (!popup) return open;
        const float step = ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
        click_at(gui, popup->Pos.x + 20, popup->DC.CursorStartPos.y + step * (float)row + step / 2, body);
        return open;
    }
};

} // namespace

TEST(Paks, OnlyOfferedKindsAndNoneAreListed) {
    Pak pak;
    int choices[4] = {0, 0, 0, 0};
    pak.body = [&] { pak_kind_picker(pak.m(), 0, 200); };
    // The kind each row of the list sets; a row past the list sets nothing
    // (the port keeps -1).
    struct Case {
        int mask;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {1, {0, 1, -1}},
        {2, {0, 2, -1}},
        {3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        recomp_launcher_set_n64_pak_options(c.mask, choices);
        for (size_t row = 0; row < c.rows.size(); ++row) {
            choices[0] = -1;
            pak.gui.mouse_move(0, 0);
            pak.choose((int)row);
            EXPECT_EQ(choices[0], c.rows[row]) << "mask " << c.mask << " row " << row;
        }
    }
    // The preview is the port's kind; an unknown kind reads "None".
    recomp_launcher_set_n64_pak_options(3, choices);
    choices[0] = 2;
    EXPECT_TRUE(has(pak.draw(), "Rumble Pak"));
    choices[0] = 7;
    EXPECT_TRUE(has(pak.draw(), "None"));
    EXPECT_TRUE(pak.gui.stacks_empty());
}

TEST(Paks, FreeCartridgeChoice) {
    Pak pak;
    std::string text = pak.draw();
    EXPECT_TRUE(has(text, "No cartridge")) << text;
    EXPECT_TRUE(has(text, "No save selected"));
    click(pak.gui, "pak.cartridge_browse", pak.body);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Select Game Boy cartridge");
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.gb", "*.gbc"}));
    EXPECT_TRUE(has(g_picker.filter_text, "Game Boy cartridge (.gb .gbc)")) << g_picker.filter_text;
    // Cancelled: nothing changes.
    builtin_picker_finish(nullptr);
    EXPECT_STREQ(pak.rom(), "");
    EXPECT_EQ(launcher_model_n64_pak_kind(pak.m(), 0), 1);
    click(pak.gui, "pak.cartridge_browse", pak.body);
    builtin_picker_finish("/carts/zelda.gbc");
    EXPECT_STREQ(pak.rom(), "/carts/zelda.gbc");
    // The file name part, and the inspected title line.
    snprintf(pak.m()->tpak_info[0].title, sizeof pak.m()->tpak_info[0].title, "ZELDA");
    snprintf(pak.m()->tpak_info[0].id, sizeof pak.m()->tpak_info[0].id, "AZLE");
    text = pak.draw();
    EXPECT_TRUE(has(text, "zelda.gbc")) << text;
    EXPECT_FALSE(has(text, "/carts/"));
    EXPECT_TRUE(has(text, "ZELDA  \xC2\xB7  ID AZLE")) << text;
    pak.m()->tpak_info[0].id[0] = '\0';
    text = pak.draw();
    EXPECT_TRUE(has(text, "ZELDA")) << text;
    EXPECT_FALSE(has(text, "ID ")) << text;
    EXPECT_TRUE(pak.gui.stacks_empty());
}

TEST(Paks, VanishedCartridgeDisablesTheSaveButtons) {
    Scratch dir;
    Pak pak;
    pak.m()->tpak_file_check = 1;
    launcher_model_set_tpak_rom(pak.m(), 0, dir.write("cart.gb", "x").c_str());
    launcher_model_set_tpak_save(pak.m(), 0, dir.write("cart.sav", "x").c_str());
    PakTransferState st = pak_transfer_state(pak.m(), 0);
    EXPECT_TRUE(st.rom_ok && st.save_browse && st.save_clear && st.cart_clear);
    EXPECT_FALSE(has(pak.draw(), "Cartridge file unavailable"));

    ASSERT_EQ(unlink("cart.gb"), 0);
    launcher_model_refresh_tpak_files(pak.m());
    st = pak_transfer_state(pak.m(), 0);
    EXPECT_TRUE(st.unavailable);
    EXPECT_FALSE(st.save_browse);
    EXPECT_FALSE(st.save_clear);
    EXPECT_TRUE(st.cart_clear); // the way out
    const std::string text = pak.draw();
    EXPECT_TRUE(has(text, "Cartridge file unavailable")) << text;
    EXPECT_TRUE(has(text, "cart.sav"));
    // The save alone gone.
    ASSERT_EQ(unlink("cart.sav"), 0);
    launcher_model_refresh_tpak_files(pak.m());
    EXPECT_TRUE(has(pak.draw(), "Battery save file unavailable"));
    // Without the host's file checks a set path counts as there.
    pak.m()->tpak_file_check = 0;
    EXPECT_TRUE(pak_transfer_state(pak.m(), 0).save_browse);
    EXPECT_TRUE(pak.gui.stacks_empty());
}

TEST(Paks, SharedSlotMatchesOnlyItsWholeName) {
    Pak pak;
    FakeShare share;
    share.set({{"Quest II", "/c/q2.gb", 1}, {"Quest", "/c/q.gb", 1}});
    pak.m()->cart_share = &share.rec;
    LauncherModel* m = pak.m();
    auto hold = [&](const char* name, const char* path) {
        snprintf(m->settings.tpak_rom_path[0], sizeof m->settings.tpak_rom_path[0], "%s", path);
        snprintf(m->tpak_slot_name[0], sizeof m->tpak_slot_name[0], "%s", name);
        m->tpak_shared[0] = 1;
    };
    hold("Quest", "/c/q.gb");
    std::string text = pak.draw();
    EXPECT_TRUE(has(text, "Quest")) << text;
    EXPECT_FALSE(has(text, "Quest II")) << text;
    EXPECT_STREQ(pak.rom(), "/c/q.gb");
    // A name the record does not list, even as the start of another's.
    share.set({{"Quest II", "/c/q2.gb", 1}});
    text = pak.draw();
    EXPECT_TRUE(has(text, "No Cartridge")) << text;
    EXPECT_STREQ(pak.rom(), "");
    EXPECT_EQ(launcher_model_n64_pak_kind(m, 0), 1);
    // A ROM path that is no shared slot: emptied on the next draw.
    share.set({{"Quest", "/c/q.gb", 1}});
    m->tpak_shared[0] = 0;
    snprintf(m->settings.tpak_rom_path[0], sizeof m->settings.tpak_rom_path[0], "/free/pick.gb");
    text = pak.draw();
    EXPECT_STREQ(pak.rom(), "");
    EXPECT_TRUE(has(text, "No Cartridge"));
    EXPECT_EQ(launcher_model_n64_pak_kind(m, 0), 1);
    // A pending shared slot or files the host found missing: not held.
    for (int variant = 0; variant < 2; ++variant) {
        hold("Quest", "/c/q.gb");
        m->tpak_slot_pending[0] = variant == 0;
        m->tpak_file_check = variant == 1;
        m->tpak_rom_readable[0] = 0;
        pak.draw();
        EXPECT_STREQ(pak.rom(), "") << variant;
    }
    EXPECT_TRUE(pak.gui.stacks_empty());
}

TEST(Paks, ChoosingSharedSlots) {
    Pak pak;
    FakeShare share;
    share.set({{"Quest", "/c/q.gb", 1}, {"Quest II", "", 0}});
    pak.m()->cart_share = &share.rec;
    LauncherModel* m = pak.m();
    // Row 1 is the verified "Quest": taken, and still held the next frame.
    pak.choose(1);
    EXPECT_STREQ(pak.rom(), "/c/q.gb");
    EXPECT_STREQ(m->tpak_slot_name[0], "Quest");
    std::string text = pak.draw();
    EXPECT_STREQ(pak.rom(), "/c/q.gb");
    EXPECT_FALSE(has(text, "No Cartridge")) << text;
    // "No Cartridge" empties the port and keeps the Transfer Pak.
    pak.choose(0);
    EXPECT_STREQ(pak.rom(), "");
    EXPECT_EQ(launcher_model_n64_pak_kind(m, 0), 1);

    // The unverified "Quest II": the user locates its file.
    struct Case {
        const char* answer; // null: cancelled
        int accept;
        const char* status;
        const char* rom;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, 1, nullptr, "", ""},
        {"/dl/q2.gbc", 1, nullptr, "/dl/q2.gbc", ""},
        {"/dl/other.gb", 0, "Checksum differs", "", "Checksum differs"},
        {"/dl/other.gb", 0, "", "", "That file is not this cartridge."},
        {"/dl/other.gb", 0, nullptr, "", "That file is not this cartridge."},
    };
    for (const Case& c : cases) {
        launcher_model_clear_tpak(m, 0);
        launcher_model_set_n64_pak_kind(m, 0, 1);
        share.accept = c.accept;
        share.status = c.status;
        share.set_calls.clear();
        pak.choose(2);
        ASSERT_TRUE(g_picker.open) << (c.answer ? c.answer : "cancel");
        EXPECT_STREQ(g_picker.title, "Locate Quest II");
        EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.gb", "*.gbc"}));
        builtin_picker_finish(c.answer);
        EXPECT_STREQ(pak.rom(), c.rom) << (c.answer ? c.answer : "cancel");
        EXPECT_STREQ(m->tpak_message[0], c.message);
        EXPECT_EQ(launcher_model_n64_pak_kind(m, 0), 1);
        EXPECT_EQ(share.set_calls.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(share.set_calls[0], std::string("1:") + c.answer);
        }
        // The next frame keeps what the pick left, the refusal on screen.
        const std::string text = pak.draw();
        EXPECT_STREQ(pak.rom(), c.rom);
        if (c.message[0]) {
            EXPECT_TRUE(has(text, c.message)) << text;
        }
    }
    // Without a set slot path operation an unverified slot is not offered.
    share.rec.set_slot_path = nullptr;
    launcher_model_clear_tpak(m, 0);
    pak.choose(2);
    EXPECT_FALSE(g_picker.open);
    EXPECT_TRUE(pak.gui.stacks_empty());
}

TEST(Paks, RecordWithoutSlotsOrGetSlot) {
    Pak pak;
    FakeShare share;
    share.set({{"Quest", "/c/q.gb", 1}});
    share.rec.get_slot = nullptr;
    pak.m()->cart_share = &share.rec;
    pak.m()->tpak_shared[0] = 1;
    snprintf(pak.m()->tpak_slot_name[0], 96, "Quest");
    snprintf(pak.m()->settings.tpak_rom_path[0], 512, "/c/q.gb");
    EXPECT_TRUE(has(pak.draw(), "No Cartridge"));
    EXPECT_STREQ(pak.rom(), "");
    EXPECT_TRUE(pak.gui.stacks_empty());
}

TEST(Paks, TransferPakPanelNeedsAFixedController) {
    Model m("snes", "NINTENDO 64");
    m->pak_ports = 2;
    const RecompLauncherCFixedController fixed = {};
    EXPECT_FALSE(avail_tpak(nullptr));
    EXPECT_FALSE(avail_tpak(m.get()));
    m->fixed_controller = &fixed;
    EXPECT_FALSE(avail_tpak(m.get())); // no Transfer Pak yet
    launcher_model_set_n64_pak_kind(m.get(), 1, 1);
    EXPECT_TRUE(avail_tpak(m.get()));
    m->fixed_controller = nullptr;
    EXPECT_FALSE(avail_tpak(m.get()));
}
