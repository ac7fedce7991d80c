// One lobby-list frame (view 3, online, connected, wide enough for the
// players panel) over 200 lobby rows and 100 online players, every row read
// from the host each frame, against an empty headless frame. The page's mean
// and its ratio to the empty frame's are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/netplay/np_list.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/frame_ratio_bench.h"
#include "tests/ui/imgui_headless.h"

namespace {

// The rows in plain arrays, so the host side costs next to nothing.
std::vector<RecompLauncherCLobby> g_lobbies;
// Bed's constructor fills both vectors once and the frames only read them, so each measured frame
// sees the same rows.
std::vector<RecompLauncherCNetplayOnlinePlayer> g_players;
int lobby_count(void*) { return (int)g_lobbies.size(); }
// An index outside the list answers 0 and leaves the record alone; 1 means the row was copied out.
int lobby_at(void*, int i, RecompLauncherCLobby* out) {
    if (i < 0 || i >= (int)g_lobbies.size()) return 0;
    *out = g_lobbies[(size_t)i];
    return 1;
}
int online_count(void*) { return (int)g_players.size(); }
int online_get(void*, int i, RecompLauncherCNetplayOnlinePlayer* out) {
    if (i < 0 || i >= (int)g_players.size()) return 0;
    *out = g_players[(size_t)i];
    return 1;
}
int yes(void*) { return 1; }
// 2 means signed in. A signed-out player in online mode is sent on to view 9, and the bench would
// then time another page.
int signed_in(void*) { return 2; }
void source(void*, int) {}

// host holds the address of the np member, and the model is set up from host, so a Bed has to stay
// where it was built.
struct Bed {
    ImguiHeadless ui;
    RecompLauncherCHost host;
    LauncherTheme theme;
    RecompLauncherCNetplayCallbacks np{};
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    Bed() {
        launcher_test_host_snes(&host, "");
        np.lobby_count = lobby_count;
        np.lobby_at = lobby_at;
        np.online_count = online_count;
        np.online_get = online_get;
        np.is_connected = yes;
        np.sign_in_state = signed_in;
        np.set_list_source = source;
        host.netplay_offered = 1;
        host.netplay_callbacks = &np;
        launcher_theme_for_game(&theme, "snes");
        launcher_model_init(model.get(), nullptr, &host, nullptr);
        // With a name set, the first frame has no cause to open the name prompt over the list.
        snprintf(model->settings.netplay_name, sizeof model->settings.netplay_name, "Bench");
        model->netplay_mode = 2;
        launcher_model_set_view(model.get(), 3);
        // The remainders mix the row variants. Row 12, for example, is "de", has 2 places, a
        // password, spectators allowed and a measured ping of 32 ms, while each seventh row from 0
        // on has the ping -1.
        for (int i = 0; i < 200; ++i) {
            RecompLauncherCLobby l;
            // Cleared first, so the fields not set below are zero and their texts empty.
            memset(&l, 0, sizeof l);
            snprintf(l.id, sizeof l.id, "lobby-%d", i);
            snprintf(l.name, sizeof l.name, "Lobby number %d with a longer name", i);
            snprintf(l.country_code, sizeof l.country_code, "%s", i % 3 ? "US" : "de");
            l.players = 1;
            l.max_players = 2 + i % 3;
            l.kind = i % 5 == 0;
            l.has_password = i % 4 == 0;
            l.ping_ms = i % 7 == 0 ? -1 : 20 + i;
            l.latency_estimated = i % 2;
            l.spectators_allowed = i % 3 == 0;
            l.spectator_places = 4;
            g_lobbies.push_back(l);
        }
        for (int i = 0; i < 100; ++i) {
            RecompLauncherCNetplayOnlinePlayer p;
            memset(&p, 0, sizeof p);
            snprintf(p.name, sizeof p.name, "Player %d", i);
            snprintf(p.account_id, sizeof p.account_id, "acc-%d", i);
            snprintf(p.country_code, sizeof p.country_code, "FR");
            p.in_lobby = i % 2;
            p.hosting = i % 4 == 0;
            p.is_self = i == 0;
            g_players.push_back(p);
        }
    }
    // Both benchmarks draw the same bare window, which leaves draw_netplay as the only difference
    // between them. The width of 1100 is above the 880 px from which the side panel is shown.
    void frame(bool page) {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1100, 880));
            ImGui::Begin("##bench", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            if (page) draw_netplay(model.get(), theme);
            ImGui::End();
        });
    }
};

// One Bed serves both benchmarks and lives until the process ends. The constructor appends to the
// global vectors, so building a second one would double the lists to 400 lobbies and 200 players.
Bed* g_bed;

void run(benchmark::State& state, bool page) {
    if (!g_bed) g_bed = new Bed();
    g_bed->frame(page); // the first frame's settings read and list request
    for (auto _ : state) g_bed->frame(page);
}

void BM_EmptyFrame(benchmark::State& state) { run(state, false); }
void BM_LobbyListFrame(benchmark::State& state) { run(state, true); }

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyListFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The two names pick the results to compare and must stay equal to the names of the functions
    // registered above.
    return frame_ratio_main(argc, argv, "BM_EmptyFrame", "BM_LobbyListFrame", "lobby list", "goal below 4.2 ms");
}
