// Typed and pasted text with characters above U+FFFF, as display text.
#include "launcher/ui/ui_typed_text.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_stdinc.h>

#include <cstring>
#include <vector>

#include "launcher/ui/ui_emoji.h"

namespace {

// Carries text that ImGui's 16-bit characters can't hold, by turning it into a display form first.
// Typed text collects in `s_typed` from the event routing until an input's callback inserts it and
// empties the buffer. Pasted text is converted when ImGui asks for the clipboard, and
// `s_clipboard` keeps the returned string alive.
std::string s_typed;
std::string s_clipboard;

// Bytes of the UTF-8 character at s (1 for a bad lead or a cut sequence)
// and its code point.
size_t char_at(const unsigned char* s, unsigned* cp) {
    const unsigned c = s[0];
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    unsigned v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k) {
        // The terminating zero fails this test as well, so a sequence cut off at the end of the
        // text is never read past its end.
        if ((s[k] & 0xC0) != 0x80) {
            *cp = 0xFFFD;
            return 1;
        }
        // Each further byte adds six bits: F0 9F 98 80 goes 0, 0x1F, 0x7D8 and ends as U+1F600.
        v = (v << 6) | (s[k] & 0x3F);
    }
    *cp = n == 1 && c >= 0x80 ? 0xFFFD : v;
    return n;
}

std::string display_of(const std::string& text) {
    std::vector<char> out(text.size() * 2 + 16);
    emoji_display(text.c_str(), out.data(), out.size());
    return out.data();
}

const char* clipboard_get(void*) {
    char* raw = SDL_GetClipboardText();
    // ImGui gets a bare pointer, so the string has to outlive this call; it stays valid until the
    // next paste replaces it.
    s_clipboard = ui_clipboard_display_form(raw);
    SDL_free(raw);
    return s_clipboard.c_str();
}

void clipboard_set(void*, const char* text) { SDL_SetClipboardText(text ? text : ""); }

} // namespace

bool ui_text_has_supplementary(const char* text) {
    for (const unsigned char* s = (const unsigned char*)(text ? text : ""); *s; ++s)
        if ((*s & 0xF8) == 0xF0) return true;
    return false;
}

std::string ui_typed_display_form(const char* text) {
    std::string kept;
    const unsigned char* s = (const unsigned char*)(text ? text : "");
    while (*s) {
        unsigned cp = 0;
        const size_t n = char_at(s, &cp);
        // Typed private-use characters must go before the conversion, since afterwards they
        // couldn't be told from the sprites that stand for emoji. Malformed bytes arrive as U+FFFD
        // and are dropped too.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F) && !(cp >= 0xE000 && cp <= 0xF8FF) &&
            cp != 0xFFFD)
            kept.append((const char*)s, n);
        s += n;
    }
    return display_of(kept);
}

void ui_typed_text_push(const char* text) { s_typed += ui_typed_display_form(text); }

void ui_typed_text_clear() { s_typed.clear(); }

void ui_typed_text_insert(ImGuiInputTextCallbackData* d) {
    if (!d || s_typed.empty()) return;
    // Other callback events leave the kept text waiting.
    if (d->EventFlag != ImGuiInputTextFlags_CallbackAlways && d->EventFlag != ImGuiInputTextFlags_CallbackEdit) return;
    int a = d->SelectionStart < d->SelectionEnd ? d->SelectionStart : d->SelectionEnd;
    int b = d->SelectionStart < d->SelectionEnd ? d->SelectionEnd : d->SelectionStart;
    if (a < 0) a = 0;
    if (b > d->BufTextLen) b = d->BufTextLen;
    // `BufSize` counts the terminating zero: with a size of 16 and 10 bytes present, 5 more fit
    // (15), but 6 are refused.
    if (d->BufTextLen - (b - a) + (int)s_typed.size() >= d->BufSize) {
        s_typed.clear(); // the field is full: the text is dropped, as ImGui drops typed overflow
        return;
    }
    // With a selection, the text goes in at its start; without one, at the cursor, clamped to the
    // text.
    if (b > a) d->DeleteChars(a, b - a);
    else a = d->CursorPos < 0 ? 0 : d->CursorPos > d->BufTextLen ? d->BufTextLen : d->CursorPos;
    d->InsertChars(a, s_typed.c_str());
    d->CursorPos = d->SelectionStart = d->SelectionEnd = a + (int)s_typed.size();
    // Emptied after the insertion, or the next callback would insert the same text again.
    s_typed.clear();
}

std::string ui_clipboard_display_form(const char* text) {
    if (!text) return std::string();
    // Ordinary text skips the conversion, so it is pasted exactly as copied.
    if (!ui_text_has_supplementary(text)) return text;
    return display_of(text);
}

void ui_clipboard_install(ImGuiIO& io) {
    io.GetClipboardTextFn = clipboard_get;
    io.SetClipboardTextFn = clipboard_set;
    io.ClipboardUserData = nullptr;
}
