// The lobby room's cartridge library over the fake cartridge-sharing record.
#include <algorithm>
#include <string>
#include <vector>

#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/netplay/cartridge_library.h"
#include "tests/ui/fake_cartridge_share.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

const std::vector<std::string> kCartPatterns{"*.gb", "*.gbc"};
const std::vector<std::string> kSavePatterns{"*.sav", "*.srm"};

class NpCartridges : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        g_picker = BuiltinPickerState{};
        cart.slots = {{"Red", "/c/red.gb", 1}, {"Gold", "/c/gold.gbc", 1, true}, {"Blue", "/c/blue.gb", 0}};
        cart.record.slot_count = 3;
        cart.selected = 1;
        cart.save = "/s/red.sav";
        cart.status = "Sharing two cartridges.";
        host.cart_share = &cart.record;
        init_model();
    }
    void TearDown() override {
        if (g_picker.open) builtin_picker_finish(nullptr);
    }
    void body() { draw_cartridge_library(m, open); }
    // One frame of the section; the text it drew.
    std::string draw() {
        std::string text;
        frame([&] { text = ui.logged([&] { body(); }); });
        EXPECT_TRUE(ui.stacks_empty());
        return text;
    }
    void press(const char* item) {
        click(item, [&] { body(); });
    }
    // Opens "My game"; the list's places settle in the popup's second frame.
    void open_combo() {
        press("room_cartridges.game");
        draw();
    }
    // The calls that change the record, in order.
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const std::string& c : cart.calls)
            if (c.rfind("set_", 0) == 0 || c.rfind("select_", 0) == 0) out.push_back(c);
        return out;
    }
    static bool has_item(const std::string& name) {
        UiNamedItem it;
        return ui_item_find(name.c_str(), &it) != 0;
    }
    void expect_pick(const char* title, const std::vector<std::string>& patterns, const char* label) {
        ASSERT_TRUE(g_picker.open);
        EXPECT_STREQ(g_picker.title, title);
        EXPECT_EQ(g_picker.patterns, patterns);
        EXPECT_EQ(g_picker.filter_text, builtin_picker_filter_text(patterns, label));
    }

    FakeCartShare cart;
    bool open = true;
};

TEST_F(NpCartridges, NoRecordDrawsNothing) {
    host.cart_share = nullptr;
    init_model();
    EXPECT_EQ(draw(), "");
    EXPECT_EQ(ui_items_count(), 0);
}

TEST_F(NpCartridges, RefusedSlotSkippedOthersKeepTheirNumbers) {
    const std::string text = draw();
    EXPECT_NE(text.find("Red: Verified"), std::string::npos) << text;
    EXPECT_NE(text.find("Blue: Select cartridge"), std::string::npos);
    EXPECT_EQ(text.find("Gold"), std::string::npos);
    EXPECT_TRUE(has_item("room_cartridges.browse.0"));
    EXPECT_FALSE(has_item("room_cartridges.browse.1"));
    EXPECT_TRUE(has_item("room_cartridges.browse.2"));

    open_combo();
    EXPECT_TRUE(has_item("room_cartridges.game.none"));
    EXPECT_TRUE(has_item("room_cartridges.game.1"));
    EXPECT_FALSE(has_item("room_cartridges.game.2"));
    EXPECT_TRUE(has_item("room_cartridges.game.3"));
    cart.calls.clear();
    press("room_cartridges.game.3");
    EXPECT_EQ(changes(), std::vector<std::string>{"select_game(3)"});
    EXPECT_NE(draw().find("{ Blue } My game"), std::string::npos);
    cart.selected = 2; // the refused slot: no name to show, the save line stays
    const std::string refused = draw();
    EXPECT_NE(refused.find("{ My game }"), std::string::npos) << "an empty preview\n" << refused;
    EXPECT_NE(refused.find("My save: /s/red.sav"), std::string::npos);

    cart.calls.clear();
    press("room_cartridges.browse.2");
    expect_pick("Blue", kCartPatterns, "Game Boy cartridge");
    builtin_picker_finish("/c/blue2.gb");
    EXPECT_EQ(changes(), std::vector<std::string>{"set_slot_path(2,\"/c/blue2.gb\")"});
}

TEST_F(NpCartridges, NoCartridgeHidesTheSaveLine) {
    std::string text = draw();
    EXPECT_NE(text.find("My save: /s/red.sav"), std::string::npos) << text;
    EXPECT_TRUE(has_item("room_cartridges.save"));
    open_combo();
    cart.calls.clear();
    press("room_cartridges.game.none");
    EXPECT_EQ(changes(), std::vector<std::string>{"select_game(0)"});
    text = draw();
    EXPECT_NE(text.find("{ No cartridge } My game"), std::string::npos) << text;
    EXPECT_EQ(text.find("My save"), std::string::npos) << text;
    EXPECT_FALSE(has_item("room_cartridges.save"));
    EXPECT_NE(text.find("Cartridge saves are updated only when you disconnect."), std::string::npos);
    EXPECT_NE(text.find("Sharing two cartridges."), std::string::npos);
}

TEST_F(NpCartridges, SaveWordingsAndPick) {
    const struct {
        int tpak;
        const char* save; // null: none
        std::vector<const char*> lines;
        const char* title;
    } rows[] = {
        {0, "/s/red.sav", {"My save: /s/red.sav", "Select my save"}, "Select your battery save"},
        {0, nullptr, {"My save: Select a battery save", "Select my save"}, "Select your battery save"},
        {0, "", {"My save: Select a battery save"}, "Select your battery save"},
        {1, "/s/red.sav", {"My Transfer Pak cartridge save", "/s/red.sav", "Select Transfer Pak save"},
         "Select your Transfer Pak cartridge save"},
        {1, nullptr, {"My Transfer Pak cartridge save", "Select your Game Boy cartridge's battery save"},
         "Select your Transfer Pak cartridge save"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title + std::string(r.tpak ? " tpak " : " ") + (r.save ? r.save : "none"));
        cart.record.tpak_mode = r.tpak;
        if (r.save) cart.save = r.save;
        else cart.save.reset();
        const std::string text = draw();
        for (const char* line : r.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        cart.calls.clear();
        press("room_cartridges.save");
        expect_pick(r.title, kSavePatterns, "Game Boy battery save");
        builtin_picker_finish("/s/new.srm");
        EXPECT_EQ(changes(), std::vector<std::string>{"set_save_path(\"/s/new.srm\")"});
    }
}

TEST_F(NpCartridges, CancelledPicksCallNothing) {
    for (const char* item : {"room_cartridges.browse.0", "room_cartridges.save"}) {
        draw();
        cart.calls.clear();
        press(item);
        ASSERT_TRUE(g_picker.open) << item;
        builtin_picker_finish(nullptr);
        EXPECT_FALSE(g_picker.open);
        EXPECT_EQ(changes(), std::vector<std::string>{}) << item;
    }
    press("room_cartridges.browse.0");
    expect_pick("Red", kCartPatterns, "Game Boy cartridge");
}

TEST_F(NpCartridges, LockedBodyInertStatusInFullColour) {
    const ImU32 full = ImGui::GetColorU32(ImGuiCol_Text);
    const ImU32 dim = ImGui::GetColorU32(ImGuiCol_Text, ImGui::GetStyle().DisabledAlpha);
    draw();
    ImRect box;
    EXPECT_FALSE(ui.colour_bounds(dim, &box)) << "unlocked: nothing dimmed";

    cart.locked = 1;
    const std::string text = draw();
    EXPECT_NE(text.find("Sharing two cartridges."), std::string::npos);
    ImRect bright, dimmed;
    ASSERT_TRUE(ui.colour_bounds(full, &bright));
    ASSERT_TRUE(ui.colour_bounds(dim, &dimmed));
    EXPECT_GE(bright.Min.y, dimmed.Max.y) << "only the status, below the body, is at full colour";
    EXPECT_LT(bright.Max.y - bright.Min.y, ImGui::GetTextLineHeightWithSpacing() * 1.5f);

    cart.calls.clear();
    for (const char* item : {"room_cartridges.browse.0", "room_cartridges.game", "room_cartridges.save"}) {
        press(item);
        EXPECT_FALSE(g_picker.open) << item;
    }
    EXPECT_FALSE(has_item("room_cartridges.game.none")) << "the combo stays closed";
    EXPECT_EQ(changes(), std::vector<std::string>{});

    // A list or a pick still open when the lock comes changes nothing.
    cart.locked = 0;
    open_combo();
    cart.locked = 1;
    press("room_cartridges.game.3");
    press("room_cartridges.browse.0");
    cart.locked = 0;
    draw();
    press("room_cartridges.browse.0");
    cart.locked = 1;
    builtin_picker_finish("/c/late.gb");
    EXPECT_EQ(changes(), std::vector<std::string>{});
}

TEST_F(NpCartridges, SummaryReplacesTheChoice) {
    fake_cart_share_offer_summary(&cart, "Red, with its save.");
    std::string text = draw();
    EXPECT_NE(text.find("My game and save"), std::string::npos) << text;
    EXPECT_NE(text.find("Red, with its save."), std::string::npos);
    EXPECT_NE(text.find("Red: Verified"), std::string::npos) << "the slots stay";
    EXPECT_EQ(text.find("My save"), std::string::npos);
    EXPECT_FALSE(has_item("room_cartridges.game"));
    EXPECT_FALSE(has_item("room_cartridges.save"));
    EXPECT_EQ(std::count(cart.calls.begin(), cart.calls.end(), "selected_game()"), 0);

    fake_cart_share_offer_summary(&cart, std::nullopt);
    text = draw();
    EXPECT_NE(text.find("My game and save"), std::string::npos);
    EXPECT_FALSE(has_item("room_cartridges.game"));
}

TEST_F(NpCartridges, CollapsingHeaderUnlessAlwaysOpen) {
    EXPECT_EQ(draw().find("Cartridges"), std::string::npos);
    open = false;
    const std::string text = draw();
    EXPECT_NE(text.find("Cartridges"), std::string::npos);
    EXPECT_NE(text.find("Red: Verified"), std::string::npos) << "open by default";
}

TEST_F(NpCartridges, LongTextsArriveCutAndAreNeverWrittenBack) {
    cart.slots[0].path.assign(5000, 'p');
    cart.slots[0].name.assign(200, 'n');
    cart.calls.clear();
    std::string text = draw();
    EXPECT_NE(std::find(cart.calls.begin(), cart.calls.end(), "get_slot(0,96,4096)"), cart.calls.end());
    EXPECT_NE(text.find(std::string(95, 'n') + ": Verified"), std::string::npos);
    EXPECT_EQ(changes(), std::vector<std::string>{});

    cart.unterminated = true; // every byte filled, no terminator
    cart.calls.clear();
    text = draw();
    EXPECT_NE(text.find(std::string(95, 'x') + ": Select cartridge"), std::string::npos) << "cut at 95";
    EXPECT_EQ(changes(), std::vector<std::string>{});
}

} // namespace
