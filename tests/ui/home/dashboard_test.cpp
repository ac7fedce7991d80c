// The dashboard's layouts over a table of panel rows that record where and
// in which container they were drawn and what the layout hints said then:
// the order, the gaps, the containers and the fill flags of each layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/home/home_fixture.h"

namespace {

const float kPanelH = 40.0f;

struct Drawn {
    std::string id;
    ImVec2 pos;
    std::string window; // the container's own name, without its id suffix
    bool game_fill;
    bool save_fill;
};
std::vector<Drawn> g_drawn;
bool g_hidden[5];

const char* const kIds[] = {"game", "controller", "identity", "save", "tpak"};

std::string container_name() {
    std::string name = ImGui::GetCurrentWindow()->Name;
    name = name.substr(name.rfind('/') + 1);
    return name.substr(0, name.rfind('_'));
}

template <int I>
void rec_draw(LauncherModel*, const LauncherTheme&) {
    g_drawn.push_back({kIds[I], ImGui::GetCursorScreenPos(), container_name(), g_game_fill_h, g_save_fill_h});
    ImGui::Dummy(ImVec2(100, kPanelH));
}

template <int I>
bool rec_avail(const LauncherModel*) {
    return !g_hidden[I];
}

const LauncherPanel kRows[] = {
    {"game", 0, 0, rec_avail<0>, rec_draw<0>},     {"controller", 0, 1, rec_avail<1>, rec_draw<1>},
    {"identity", 0, 1, rec_avail<2>, rec_draw<2>}, {"save", 0, 2, rec_avail<3>, rec_draw<3>},
    {"tpak", 0, 1, rec_avail<4>, rec_draw<4>},     {nullptr, 0, 0, nullptr, nullptr},
};

const char* const kAll[] = {"game", "controller", "tpak", "identity", "save", nullptr};
const char* const kNoSave[] = {"game", "controller", "tpak", "identity", nullptr};

// Hides the rows named in `hidden` (comma-separated) and draws two frames.
std::vector<Drawn> layout(ImguiHeadless& gui, Home& h, int width, const std::string& hidden) {
    for (int i = 0; i < 5; ++i) g_hidden[i] = ("," + hidden + ",").find(std::string(",") + kIds[i] + ",") != std::string::npos;
    gui.frames(2, [&] {
        g_drawn.clear();
        in_page([&] { draw_dashboard_from(kRows, h.m.get(), h.th, width); });
    });
    EXPECT_TRUE(gui.stacks_empty());
    return g_drawn;
}

std::string order(const std::vector<Drawn>& d) {
    std::string s;
    for (const Drawn& x : d) s += (s.empty() ? "" : ",") + x.id + "@" + x.window;
    return s;
}

const Drawn& find(const std::vector<Drawn>& d, const char* id) {
    for (const Drawn& x : d)
        if (x.id == id) return x;
    static const Drawn none{};
    ADD_FAILURE() << id << " not drawn";
    return none;
}

ImVec2 start_of(ImguiHeadless& gui, const char* container) {
    ImGuiWindow* w = std::string(container) == "home" ? gui.drawn_window("home") : child(gui, container);
    EXPECT_NE(w, nullptr) << container;
    return w ? w->DC.CursorStartPos : ImVec2();
}

float sy() {
    return ImGui::GetStyle().ItemSpacing.y;
}

} // namespace

TEST(HomeDashboard, OneColumnOrderAndSpacing) {
    ImguiHeadless gui(800, 880);
    Home h;
    h.use(kAll, 2, 0);
    const float step = kPanelH + 2 * sy(); // the panel, then the standard spacing before the next
    struct Case {
        const char* hidden;
        const char* order;
        float first_gap; // between the first two drawn panels
    } cases[] = {
        {"", "game@home,controller@home,tpak@home,identity@home,save@home", step},
        {"game", "controller@home,tpak@home,identity@home,save@home", step},
        {"controller", "game@home,tpak@home,identity@home,save@home", step},
        {"tpak,identity,save", "game@home,controller@home", step},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> d = layout(gui, h, 819, c.hidden);
        EXPECT_EQ(order(d), c.order) << c.hidden;
        ASSERT_GE(d.size(), 2u);
        EXPECT_EQ(d[0].pos.y, start_of(gui, "home").y) << c.hidden;
        for (size_t i = 1; i < d.size(); ++i) EXPECT_EQ(d[i].pos.y - d[i - 1].pos.y, step) << c.hidden << " " << i;
        for (const Drawn& x : d) EXPECT_FALSE(x.game_fill || x.save_fill) << x.id;
    }
    // The controller first in the column: nothing above it.
    h.use(kAll, 2, 0);
    const std::vector<Drawn> d = layout(gui, h, 819, "game,tpak,identity,save");
    ASSERT_EQ(order(d), "controller@home");
    EXPECT_EQ(d[0].pos.y, start_of(gui, "home").y);
}

TEST(HomeDashboard, WideWithoutASavePanel) {
    ImguiHeadless gui(1100, 600);
    Home h;
    h.use(kNoSave, 0, 0);
    const float G = h.th.space_md;
    std::vector<Drawn> d = layout(gui, h, 820, "");
    EXPECT_EQ(order(d), "game@dash_l,controller@dash_r,tpak@dash_r,identity@dash_r");
    ImGuiWindow* l = child(gui, "dash_l");
    ImGuiWindow* r = child(gui, "dash_r");
    ASSERT_TRUE(l && r);
    EXPECT_EQ(l->Size.x, 400.0f);
    EXPECT_EQ(l->Pos.y + l->Size.y, r->Pos.y + r->Size.y); // both take the full remaining height
    EXPECT_EQ(r->Pos.x, l->Pos.x + 400.0f + G);
    EXPECT_TRUE(find(d, "game").game_fill);
    EXPECT_EQ(find(d, "controller").pos.y, r->DC.CursorStartPos.y);
    // tpak and identity each after a gap G.
    EXPECT_EQ(find(d, "tpak").pos.y - find(d, "controller").pos.y, kPanelH + sy() + G + sy());
    EXPECT_EQ(find(d, "identity").pos.y - find(d, "tpak").pos.y, kPanelH + sy() + G + sy());

    d = layout(gui, h, 820, "controller");
    EXPECT_EQ(order(d), "game@dash_l"); // the layout ends with the game panel
    EXPECT_EQ(child(gui, "dash_r"), nullptr);
    d = layout(gui, h, 820, "game,controller");
    EXPECT_EQ(order(d), "");
    d = layout(gui, h, 820, "game");
    EXPECT_EQ(order(d), "controller@dash_r,tpak@dash_r,identity@dash_r");
    EXPECT_EQ(child(gui, "dash_l"), nullptr);
}

TEST(HomeDashboard, TabbedWithAFixedController) {
    ImguiHeadless gui(900, 600);
    Home h;
    h.use(kAll, 2, 1);
    static const RecompLauncherCFixedController kFixed{};
    const float G = h.th.space_md;
    for (bool fixed : {true, false}) {
        h.m->fixed_controller = fixed ? &kFixed : nullptr;
        const std::vector<Drawn> d = layout(gui, h, 900, "");
        ImGuiWindow* r = child(gui, "dash_r");
        ASSERT_NE(r, nullptr);
        // min(608, the rest): the rest is narrower here.
        EXPECT_EQ(r->Size.x, 900.0f - 2 * ImGui::GetStyle().WindowPadding.x - 400.0f - G);
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d[0].id, "game");
        EXPECT_EQ(order(d), fixed ? "game@dash_l,tpak@dash_r,identity@dash_r,save@dash_r"
                                  : "game@dash_l,controller@dash_r,tpak@dash_r,identity@dash_r,save@dash_r");
        // No gap above the first panel of the right column, G between the others.
        EXPECT_EQ(d[1].pos.y, r->DC.CursorStartPos.y) << fixed;
        for (size_t i = 2; i < d.size(); ++i) EXPECT_EQ(d[i].pos.y - d[i - 1].pos.y, kPanelH + sy() + G + sy());
        for (const Drawn& x : d) EXPECT_FALSE(x.game_fill || x.save_fill) << x.id;
    }
}

TEST(HomeDashboard, ColumnsWithASavePanelByPlayerCount) {
    ImguiHeadless gui(1100, 600);
    Home h;
    h.use(kAll, 2, 0);
    const float G = h.th.space_md;
    h.m->player_count = 2;
    std::vector<Drawn> d = layout(gui, h, 1100, "");
    EXPECT_EQ(order(d), "game@dash_l,controller@dash_r,tpak@dash_r,identity@dash_r,save@dash_r");
    EXPECT_EQ(find(d, "save").pos.y - find(d, "identity").pos.y, kPanelH + sy() + G + sy());
    for (const Drawn& x : d) EXPECT_FALSE(x.game_fill || x.save_fill) << x.id;
    EXPECT_EQ(child(gui, "dash_ctrl"), nullptr);

    h.m->player_count = 3;
    d = layout(gui, h, 1100, "");
    // The controller in its own container inside "dash_r"; the save panel
    // fills the rest while it draws, and only then.
    EXPECT_EQ(order(d), "game@dash_l,controller@dash_ctrl,tpak@dash_r,identity@dash_r,save@dash_r");
    ImGuiWindow* c = child(gui, "dash_ctrl");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::string(c->ParentWindow->Name).find("dash_r") != std::string::npos, true);
    EXPECT_EQ(find(d, "controller").pos.y, c->DC.CursorStartPos.y);
    EXPECT_TRUE(find(d, "save").save_fill);
    EXPECT_FALSE(find(d, "identity").save_fill);
    EXPECT_FALSE(g_save_fill_h);
    const ImGuiWindow* r = child(gui, "dash_r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(c->Size.y, r->Size.y - 2 * r->WindowPadding.y - 300.0f - G);

    d = layout(gui, h, 1100, "controller");
    EXPECT_EQ(order(d), "game@dash_l"); // without a controller the layout ends after the game panel
}

TEST(HomeDashboard, ProfileListsEndTheLookup) {
    ImguiHeadless gui(1100, 600);
    Home h;
    h.use(nullptr, 2, 0);
    EXPECT_EQ(order(layout(gui, h, 1100, "")), "");
    static const char* const kCut[] = {"game", nullptr, "controller", "save", nullptr};
    h.use(kCut, 2, 0);
    EXPECT_EQ(order(layout(gui, h, 1100, "")), "game@dash_l"); // nothing after the null entry
    EXPECT_EQ(order(layout(gui, h, 700, "")), "game@home");
}
