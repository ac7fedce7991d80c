// The chat widget of the lobby list and the lobby room.
#pragma once
#include <imgui.h>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// One chat of the host: send answers 0 when sent; get answers nonzero when
// it filled the zeroed message.
struct ChatPanelIo {
    void* user = nullptr;
    int (*send)(void* user, const char* text) = nullptr;
    int (*count)(void* user) = nullptr;
    int (*get)(void* user, int index, RecompLauncherCNetplayChatMessage* out) = nullptr;
};

// input holds 256 bytes.
void draw_chat_panel(LauncherModel* model, const LauncherTheme& theme, const ChatPanelIo& io, const char* id,
                     const char* title, const char* empty_text, const char* hint, const char* unavailable_text,
                     char* input, int32_t* last_id, bool* refocus);
void draw_lobby_chat(LauncherModel* model, const LauncherTheme& theme, const RecompLauncherCNetplayCallbacks* np,
                     bool without_title);
// The chat input's edit callback: keeps emoji in their display form.
int emoji_input_callback(ImGuiInputTextCallbackData* data);

// The send rule on an input of 256 bytes: trailing spaces go, leading ones
// are skipped; true when the io took the line (the input is then empty).
bool np_chat_send(LauncherModel* model, const ChatPanelIo& io, const char* unavailable_text, char* input);
