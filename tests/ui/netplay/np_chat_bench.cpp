// One chat panel frame over 500 messages with emoji, every text converted as
// the panel converts it each frame, against an empty headless frame. The
// panel's mean over the empty frame's is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/netplay/np_chat.h"
#include <cstring>
#include <vector>

#include "tests/support/launcher_hosts.h"
#include "tests/ui/fonts/fake_emoji.h"
#include "tests/ui/frame_ratio_bench.h"
#include "tests/ui/imgui_headless.h"

namespace {

// The messages in a plain array, so the host side costs nothing.
std::vector<RecompLauncherCNetplayChatMessage> g_messages;
int io_count(void*) { return (int)g_messages.size(); }
int io_get(void*, int i, RecompLauncherCNetplayChatMessage* out) {
    if (i < 0 || i >= (int)g_messages.size()) return 0;
    *out = g_messages[(size_t)i];
    return 1;
}
int io_send(void*, const char*) { return 0; }

struct Bed {
    ImguiHeadless ui;
    RecompLauncherCHost host;
    LauncherTheme theme;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    Bed() {
        fake_emoji_reset(16, true);
        launcher_test_host_snes(&host, "");
        launcher_theme_for_game(&theme, "snes");
        launcher_model_init(model.get(), nullptr, &host, nullptr);
        for (int i = 0; i < 500; ++i) {
            RecompLauncherCNetplayChatMessage msg;
            memset(&msg, 0, sizeof msg);
            snprintf(msg.sender_name, sizeof msg.sender_name, "Player %d \xF0\x9F\x8E\xAE", i % 7);
            snprintf(msg.sender_account_id, sizeof msg.sender_account_id, "acc-%d", i % 7);
            snprintf(msg.message_id, sizeof msg.message_id, "m%d", i);
            snprintf(msg.text, sizeof msg.text,
                     "good game \xF0\x9F\x98\x80 see you \xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD round %d", i);
            msg.sequence = i + 1;
            g_messages.push_back(msg);
        }
    }
    void frame(bool panel) {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(420, 520));
            ImGui::Begin("##bench", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            if (panel) {
                ChatPanelIo io;
                io.send = io_send;
                io.count = io_count;
                io.get = io_get;
                bool refocus = false;
                LauncherModel* m = model.get();
                draw_chat_panel(m, theme, io, "lobby_chat", "CHAT", "empty", "hint", "unavailable",
                                m->lobby_chat_input, &m->lobby_chat_last_id, &refocus);
            }
            ImGui::End();
        });
    }
};

Bed* g_bed;

void run(benchmark::State& state, bool panel) {
    if (!g_bed) g_bed = new Bed();
    g_bed->frame(panel); // sprites made once, as in a running launcher
    for (auto _ : state) g_bed->frame(panel);
}

void BM_EmptyFrame(benchmark::State& state) { run(state, false); }
void BM_ChatPanelFrame(benchmark::State& state) { run(state, true); }

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatPanelFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return frame_ratio_main(argc, argv, "BM_EmptyFrame", "BM_ChatPanelFrame", "chat panel", "goal below 4.2 ms");
}
