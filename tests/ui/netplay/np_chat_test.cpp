// The chat panel: the send rule, the log's filters and scrolling, the emoji
// input callback and typed or pasted text above U+FFFF.
#include <cstring>

#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_chat.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_typed_text.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/fonts/fake_emoji.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

const char kGrin[] = "\xF0\x9F\x98\x80";
const char kKeycap[] = "#\xEF\xB8\x8F\xE2\x83\xA3"; // characters below U+10000 only
std::string g_clipboard;
const char* test_clipboard(void*) { return g_clipboard.c_str(); }

class NpChat : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        fake_emoji_reset(16, true);
        recomp_moderation_load(dir.path().c_str());
        init_model();
        m->netplay_mode = 2;
        ImGui::GetIO().GetClipboardTextFn = test_clipboard;
        ui_typed_text_clear();
    }
    void TearDown() override {
        recomp_moderation_load(".");
        fake_emoji_reset(0);
    }
    // One frame of the lobby chat; the texts it drew.
    std::string draw() {
        std::string text;
        frame([&] {
            text = ui.logged([&] { draw_lobby_chat(m, theme, &fake.cb, false); });
        });
        EXPECT_TRUE(ui.stacks_empty());
        return text;
    }
    ImGuiWindow* chat_log() const {
        for (ImGuiWindow* w : GImGui->Windows)
            if (strstr(w->Name, "##chat_log") && w->WasActive) return w;
        return nullptr;
    }
    void focus() {
        m->lobby_chat_refocus = 1;
        draw();
        draw();
    }
    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        draw();
    }
    void press(ImGuiKey key, bool ctrl = false) {
        ImGui::GetIO().KeyCtrl = ctrl;
        ui.key(key, true);
        draw();
        ui.key(key, false);
        ImGui::GetIO().KeyCtrl = false;
        draw();
    }
    bool has_colour(const RezColor& c) const {
        ImRect r;
        return ui.colour_bounds(ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)), &r);
    }
    ChatPanelIo lobby_io() {
        ChatPanelIo io;
        io.user = fake.cb.user;
        io.send = fake.cb.lobby_chat_send;
        io.count = fake.cb.lobby_chat_count;
        io.get = fake.cb.lobby_chat_get;
        return io;
    }
    std::string sprite(const char* emoji) {
        char out[64];
        emoji_display(emoji, out, sizeof out);
        return out;
    }
    ScratchDir dir;
};

TEST_F(NpChat, SendRule) {
    const struct {
        const char* typed;
        int answer;
        const char* sent; // null: nothing sent
        const char* input_after;
        const char* status;
    } rows[] = {
        {"   ", 0, nullptr, "", ""},
        {"", 0, nullptr, "", ""},
        {"  hi  ", 0, "hi", "", ""},
        {"  hi  ", 1, "hi", "  hi", "Chat is not available in this room."},
        {"a b", 0, "a b", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        fake.calls.clear();
        m->netplay_status[0] = '\0';
        launcher_test_netplay_set(&fake, "lobby_chat_send", std::to_string(r.answer));
        char input[256];
        snprintf(input, sizeof input, "%s", r.typed);
        np_chat_send(m, lobby_io(), "Chat is not available in this room.", input);
        EXPECT_EQ(calls("lobby_chat_send"), r.sent ? 1 : 0);
        if (r.sent) {
            EXPECT_TRUE(called("lobby_chat_send(\"" + std::string(r.sent) + "\")"));
        }
        EXPECT_STREQ(input, r.input_after);
        EXPECT_STREQ(m->netplay_status, r.status);
    }
}

TEST_F(NpChat, EnterAndSendButtonSendRestoredEmoji) {
    focus();
    type("hi ");
    ui_typed_text_push(kGrin); // as the frame loop keeps a typed emoji
    draw();
    EXPECT_EQ(std::string(m->lobby_chat_input), "hi " + sprite(kGrin));
    press(ImGuiKey_Enter);
    EXPECT_EQ(fake.values["chat.0.text"], std::string("hi ") + kGrin); // the emoji's own four bytes
    EXPECT_STREQ(m->lobby_chat_input, "");
    // The field has the focus again: the next line goes in without a click.
    draw();
    type("yo");
    EXPECT_STREQ(m->lobby_chat_input, "yo");
    click("lobby_chat.send", [&] { draw_lobby_chat(m, theme, &fake.cb, false); });
    EXPECT_EQ(std::string(fake.values["chat.1.text"]), "yo");
}

TEST_F(NpChat, LogFiltersAndColours) {
    state("chat.0.sender_name = Ann\nchat.0.sender_account_id = acc-a\nchat.0.text = from ann\nchat.0.sequence = 1\n"
          "chat.1.sender_name = Bob\nchat.1.sender_account_id = acc-b\nchat.1.text = from bob\nchat.1.sequence = 2\n"
          "chat.2.sender_name = Me\nchat.2.sender_account_id = acc-b\nchat.2.from_self = 1\nchat.2.text = mine\n"
          "chat.2.sequence = 3\n"
          "chat.3.text = Bob joined\nchat.3.system_message = 1\nchat.3.sender_account_id = acc-b\nchat.3.sequence = 4\n"
          "chat.4.sender_name = \nchat.4.sender_account_id = acc-c\nchat.4.text = nameless\nchat.4.sequence = 5");
    std::string log = draw();
    for (const char* t : {"CHAT", "Ann", "from ann", "Bob", "from bob", "Me", "mine", "Bob joined", "?", "nameless"})
        EXPECT_NE(log.find(t), std::string::npos) << t << "\n" << log;
    EXPECT_TRUE(has_colour(theme.text_muted));
    EXPECT_TRUE(has_colour(theme.good));
    recomp_moderation_set("acc-b", "Bob", 1);
    log = draw();
    EXPECT_EQ(log.find("from bob"), std::string::npos) << log;
    EXPECT_NE(log.find("mine"), std::string::npos) << log;       // own line, same account id
    EXPECT_NE(log.find("Bob joined"), std::string::npos) << log; // system line
    EXPECT_EQ(m->lobby_chat_last_id, 5);
}

TEST_F(NpChat, EmptyAndMissingChats) {
    std::string log = draw();
    EXPECT_NE(log.find("Say hello \xE2\x80\x94 everyone in the room sees this."), std::string::npos) << log;
    EXPECT_EQ(m->lobby_chat_last_id, 0);
    frame([&] {
        log = ui.logged([&] { draw_lobby_chat(m, theme, &fake.cb, true); });
    });
    EXPECT_EQ(log.find("CHAT"), std::string::npos) << log;
    launcher_test_netplay_remove(&fake, "lobby_chat_get");
    log = draw();
    EXPECT_NE(log.find("CHAT"), std::string::npos);
    EXPECT_NE(log.find("This build does not have lobby chat."), std::string::npos) << log;
    EXPECT_EQ(calls("lobby_chat_count"), 0);
}

TEST_F(NpChat, ScrollsOnlyWhenTheLastIdChanges) {
    std::string rows;
    for (int i = 0; i < 120; ++i)
        rows += "chat." + std::to_string(i) + ".text = line " + std::to_string(i) + "\nchat." + std::to_string(i) +
                ".sequence = " + std::to_string(10 + i) + "\n";
    state(rows);
    draw();
    draw();
    ImGuiWindow* w = chat_log();
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->ScrollMax.y, 0.0f);
    EXPECT_FLOAT_EQ(w->Scroll.y, w->ScrollMax.y);
    EXPECT_EQ(m->lobby_chat_last_id, 129);
    // The reader scrolls up: it stays there while nothing new comes.
    ImGui::SetScrollY(w, 0.0f);
    for (int i = 0; i < 4; ++i) draw();
    EXPECT_FLOAT_EQ(chat_log()->Scroll.y, 0.0f);
    state("chat.120.text = new\nchat.120.sequence = 130");
    draw();
    draw();
    EXPECT_FLOAT_EQ(chat_log()->Scroll.y, chat_log()->ScrollMax.y);
    // A number that goes back (a new room) is one change, then quiet.
    state("chat.120.sequence = 3");
    ImGui::SetScrollY(chat_log(), 0.0f);
    draw();
    draw();
    EXPECT_EQ(m->lobby_chat_last_id, 3);
    EXPECT_FLOAT_EQ(chat_log()->Scroll.y, chat_log()->ScrollMax.y);
    ImGui::SetScrollY(chat_log(), 0.0f);
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_FLOAT_EQ(chat_log()->Scroll.y, 0.0f);
}

TEST_F(NpChat, PastedEmojiKeepsTheCursorAfterIt) {
    focus();
    type("ab");
    press(ImGuiKey_LeftArrow);
    // An emoji above U+FFFF comes in its display form from the getter.
    g_clipboard = ui_clipboard_display_form(kGrin);
    EXPECT_EQ(g_clipboard, sprite(kGrin));
    press(ImGuiKey_V, true);
    type("Z");
    EXPECT_EQ(std::string(m->lobby_chat_input), "a" + sprite(kGrin) + "Zb");
    // A sequence the callback turns into a sprite moves the cursor with it.
    g_clipboard = std::string("x") + kKeycap;
    press(ImGuiKey_V, true);
    type("Q");
    EXPECT_EQ(std::string(m->lobby_chat_input), "a" + sprite(kGrin) + "Zx" + sprite(kKeycap) + "Qb");
}

TEST(NpChatCallback, EditEventsOnly) {
    fake_emoji_reset(16, true);
    char buf[64];
    snprintf(buf, sizeof buf, "a%sb", kKeycap);
    ImGuiInputTextCallbackData d;
    d.Buf = buf;
    d.BufSize = sizeof buf;
    d.BufTextLen = (int)strlen(buf);
    d.CursorPos = -4; // counts as 0
    d.EventFlag = ImGuiInputTextFlags_CallbackAlways;
    emoji_input_callback(&d);
    EXPECT_FALSE(d.BufDirty);
    d.EventFlag = ImGuiInputTextFlags_CallbackEdit;
    emoji_input_callback(&d);
    EXPECT_TRUE(d.BufDirty);
    EXPECT_EQ(d.CursorPos, 0);
    char want[64];
    emoji_display(kKeycap, want, sizeof want);
    EXPECT_EQ(std::string(buf), std::string("a") + want + "b");
    // A result as long as the buffer leaves the text alone.
    char small[8];
    snprintf(small, sizeof small, "%s", kKeycap);
    d.Buf = small;
    d.BufSize = 3; // the sprite's three bytes do not fit with the NUL
    d.BufTextLen = 7;
    d.BufDirty = false;
    emoji_input_callback(&d);
    EXPECT_FALSE(d.BufDirty);
    fake_emoji_reset(0);
}

TEST_F(NpChat, NetworkTextIsMadeDisplayable) {
    state("chat.0.sender_name = \\xFF\nchat.0.text = A\\x0DB\nchat.0.sender_account_id = x\n"
          "chat.1.sender_name = \\xEE\\x80\\x85\nchat.1.text = \\xEE\\x80\\x85\nchat.1.sender_account_id = y");
    const std::string log = draw();
    EXPECT_NE(log.find("A\xEF\xBF\xBD" "B"), std::string::npos) << log;
    EXPECT_EQ(log.find("\xEE\x80\x85"), std::string::npos);
    EXPECT_EQ(log.find('\xFF'), std::string::npos);
    EXPECT_EQ(log.find('\r'), std::string::npos);
    // Every text field full to its last byte: each shows cut, nothing read past it.
    fake.values.clear();
    state("fill = max");
    const std::string full = draw();
    EXPECT_NE(full.find(std::string(200, 'A')), std::string::npos);
}

TEST_F(NpChat, LineTooLongAfterRestoreIsNotSent) {
    g_emoji_sprites.clear();
    std::string typed;
    for (int i = 0; i < 85; ++i) {
        EmojiSprite s;
        s.key = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"; // eight bytes for every three
        s.codepoint = (int)kUiSpriteBase + i;
        g_emoji_sprites.push_back(s);
        char b[3];
        ASSERT_TRUE(ui_sprite_utf8(i, b));
        typed.append(b, 3);
    }
    ASSERT_EQ(typed.size(), 255u);
    char* input = new char[256];
    memcpy(input, typed.c_str(), 256);
    EXPECT_FALSE(np_chat_send(m, lobby_io(), "unavailable", input));
    EXPECT_EQ(calls("lobby_chat_send"), 0);
    EXPECT_EQ(std::string(input), typed);
    EXPECT_STREQ(m->netplay_status, "Message too long to send.");
    // 79 of them restore to 632 bytes: sent whole.
    input[79 * 3] = '\0';
    EXPECT_TRUE(np_chat_send(m, lobby_io(), "unavailable", input));
    ASSERT_EQ(calls("lobby_chat_send"), 1);
    EXPECT_EQ(fake.values["chat.0.text"].size(), 632u);
    delete[] input;
}

TEST(NpTypedText, DisplayForms) {
    fake_emoji_reset(16, true);
    // Control and private-use characters stay out, as ImGui's filter keeps them.
    char shown[32];
    emoji_display(kGrin, shown, sizeof shown);
    EXPECT_EQ(ui_typed_display_form("a\r\xEE\x80\x85" "b\xF0\x9F\x98\x80"), std::string("ab") + shown);
    EXPECT_EQ(ui_clipboard_display_form("no emoji \xE2\x9C\x93"), "no emoji \xE2\x9C\x93");
    EXPECT_EQ(ui_clipboard_display_form(nullptr), "");
    fake_emoji_reset(0);
}

} // namespace
