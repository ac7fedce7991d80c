// Text with characters above U+FFFF. Dear ImGui 1.86 keeps 16-bit
// characters, so such typed text reaches an input as U+FFFD, and ImGui's
// typing filter drops the private-use sprite code points that stand for
// emoji. The frame loop keeps such typed text here in its display form for
// the focused input that takes it this frame; pasted text gets the display
// form from the clipboard getter.
#pragma once
#include <imgui.h>

#include <string>

// True when text holds a four-byte UTF-8 character.
bool ui_text_has_supplementary(const char* text);
// The display form of typed text: control and private-use characters
// dropped, emoji as sprites.
std::string ui_typed_display_form(const char* text);

void ui_typed_text_push(const char* text);
void ui_typed_text_clear();
// From an input's "always" or edit callback (ImGui runs one of them a
// frame): the kept text at the cursor, in place
// of the selection; dropped when it does not fit.
void ui_typed_text_insert(ImGuiInputTextCallbackData* data);

// The clipboard getter's form: text with a four-byte character through
// emoji_display, other text unchanged.
std::string ui_clipboard_display_form(const char* text);
// Puts a clipboard getter in ImGui's io that returns that form.
void ui_clipboard_install(ImGuiIO& io);
