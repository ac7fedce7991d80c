// One lobby-room frame (view 7, hosting, wide layout) with 8 seats, 4
// spectators and a 200-line chat, every member and line read from the host
// each frame, against an empty headless frame; then the heap allocations of
// 100 room snapshots while the missing-files list is empty.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "tests/support/alloc_count.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/frame_ratio_bench.h"
#include "tests/ui/imgui_headless.h"

namespace {

// The rows in plain arrays, so the host side costs next to nothing.
std::vector<RecompLauncherCNetplayMember> g_members;
// Filled by Bed's constructor with push_back and not cleared anywhere, like g_members above, so a
// second Bed would double the rows. The g_bed checks keep it to one.
std::vector<RecompLauncherCNetplayChatMessage> g_chat;
int member_count(void*) { return (int)g_members.size(); }
int member_get(void*, int i, RecompLauncherCNetplayMember* out) {
    // An index outside the list answers 0 and leaves *out unwritten; chat_get keeps the same rule.
    if (i < 0 || i >= (int)g_members.size()) return 0;
    *out = g_members[(size_t)i];
    return 1;
}
int chat_count(void*) { return (int)g_chat.size(); }
int chat_get(void*, int i, RecompLauncherCNetplayChatMessage* out) {
    if (i < 0 || i >= (int)g_chat.size()) return 0;
    *out = g_chat[(size_t)i];
    return 1;
}
int chat_send(void*, const char*) { return 0; }
int yes(void*) { return 1; }
int eight(void*) { return 8; }
int four(void*) { return 4; }
// With room_size 8 and four spectator seats, slots 0 to 7 are players and 8 to 11 spectators, the
// split the member loop below follows.
int first_spectator(void*, int) { return 8; }
int no_swap(void*, char*, size_t, int*) { return 0; }
int moved(void*, int, int) { return 0; }
void kicked(void*, int) {}
void pump(void*) {}
void ready(void*, int) {}

// The host record points at np and the model is initialised from host, so all of them live
// together here and a Bed must stay where it was built.
struct Bed {
    ImguiHeadless ui;
    RecompLauncherCHost host;
    LauncherTheme theme;
    // Value-initialised, so a callback the constructor doesn't assign is null, and so is the user
    // pointer, which the stubs ignore.
    RecompLauncherCNetplayCallbacks np{};
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    Bed() {
        launcher_test_host_snes(&host, "");
        np.in_session = yes;
        np.is_host = yes;
        np.poll = pump;
        np.set_ready = ready;
        np.room_size = eight;
        np.spectators_enabled = yes;
        np.spectator_seats = four;
        np.first_spectator_slot = first_spectator;
        np.member_count = member_count;
        np.member_get = member_get;
        np.lobby_chat_count = chat_count;
        np.lobby_chat_get = chat_get;
        np.lobby_chat_send = chat_send;
        np.incoming_swap = no_swap;
        np.move_member = moved;
        np.kick_member = kicked;
        host.netplay_offered = 1;
        // Set before launcher_model_init, which is handed this host record.
        host.netplay_callbacks = &np;
        launcher_theme_for_game(&theme, "snes");
        launcher_model_init(model.get(), nullptr, &host, nullptr);
        launcher_model_set_view(model.get(), 7);
        s_lobby_rom_dismissed = true; // the room, not the popup over it
        for (int i = 0; i < 12; ++i) {
            RecompLauncherCNetplayMember m;
            // The record is declared without an initialiser; clearing it gives the fields not set
            // below a zero.
            memset(&m, 0, sizeof m);
            m.slot = i; // spectators from slot 8 on
            m.in_spectator_table = i >= 8;
            snprintf(m.name, sizeof m.name, "Member %d", i);
            snprintf(m.account_id, sizeof m.account_id, "acc-%d", i);
            snprintf(m.country_code, sizeof m.country_code, "%s", i % 2 ? "fr" : "US");
            m.is_host = i == 0;
            m.is_self = i == 0;
            // Members 2, 5, 8 and 11 are not ready, so both states are drawn.
            m.ready = i % 3 != 2;
            // Members 3, 7 and 11 get -1, no known time; the others get 20 + i, for example 30 for
            // member 10.
            m.rtt_ms = i % 4 == 3 ? -1 : 20 + i;
            m.mod_state_reported = i % 2;
            g_members.push_back(m);
        }
        for (int i = 0; i < 200; ++i) {
            RecompLauncherCNetplayChatMessage msg;
            memset(&msg, 0, sizeof msg);
            snprintf(msg.sender_name, sizeof msg.sender_name, "Member %d", i % 12);
            snprintf(msg.sender_account_id, sizeof msg.sender_account_id, "acc-%d", i % 12);
            snprintf(msg.message_id, sizeof msg.message_id, "m%d", i);
            snprintf(msg.text, sizeof msg.text, "line %d of the room's chat, long enough to wrap once or twice", i);
            msg.from_self = i % 12 == 0;
            msg.sequence = i + 1;
            g_chat.push_back(msg);
        }
    }
    // The window is opened in both cases, so the two benchmarks differ by draw_lobby alone.
    void frame(bool room) {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1100, 880));
            ImGui::Begin("##bench", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            if (room) draw_lobby(model.get(), theme);
            ImGui::End();
        });
    }
};

Bed* g_bed;

void run(benchmark::State& state, bool room) {
    // Built on first use and kept for both benchmarks and main, outside the timed loop.
    if (!g_bed) g_bed = new Bed();
    // One untimed frame first, so the work of a first frame, such as creating windows, stays out
    // of the figures.
    g_bed->frame(room);
    for (auto _ : state) g_bed->frame(room);
}

void BM_EmptyFrame(benchmark::State& state) { run(state, false); }
void BM_LobbyRoomFrame(benchmark::State& state) { run(state, true); }

} // namespace

// The names of these two functions are passed as strings in main and have to match them.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyRoomFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int r = frame_ratio_main(argc, argv, "BM_EmptyFrame", "BM_LobbyRoomFrame", "lobby room",
                                   "goal below 4.2 ms");
    // Still null if no benchmark ran, for instance under a filter.
    if (!g_bed) g_bed = new Bed();
    if (!alloc_count_available()) {
        printf("room snapshot allocations: not counted in this build\n");
        return r;
    }
    LobbySnapshot s;
    // Reset after the Bed exists, so building it isn't counted.
    alloc_count_reset();
    for (int i = 0; i < 100; ++i) np_lobby_snapshot(g_bed->model.get(), &g_bed->np, &s);
    // Read before printf, which may allocate itself.
    const unsigned long long n = (unsigned long long)alloc_count();
    printf("room snapshot allocations over 100 snapshots: %llu (goal 0; missing files %d, not ready %d)\n", n,
           s.missing_count, s.not_ready_count);
    // A single allocation makes the exit code 1 even when the frame ratio passed; with none, the
    // ratio's own result stands.
    return n == 0 ? r : 1;
}
