// The host record's readers, the text filters, the fake record's state file,
// the online card table and the local seat guess.
#include <cstring>
#include <string>

#include "launcher/ui/netplay/np_host.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// UTF-8 bytes of U+FFFD, the replacement character the display filter puts in place of what it
// will not show.
const char kFffd[] = "\xEF\xBF\xBD";

// Each pair is the offset and size of one text field. memchr looks for the NUL inside that field's
// own bytes, so a text that runs on into the next field fails even when a NUL follows somewhere
// later in the record.
template <typename T> bool terminated_everywhere(const T& rec, std::initializer_list<std::pair<size_t, size_t>> texts) {
    const char* base = reinterpret_cast<const char*>(&rec);
    for (auto [off, size] : texts)
        if (memchr(base + off, 0, size) == nullptr) return false;
    return true;
}
// Builds the offset and size pair for one field. The null pointer is never followed, because
// sizeof does not evaluate its operand.
#define TX(T, f) std::pair<size_t, size_t>{offsetof(T, f), sizeof(((T*)nullptr)->f)}

TEST(NpHost, ReadersRefuseNullRecordsEntriesAndZeroAnswers) {
    RecompLauncherCNetplayMember mem;
    // The 0x55 fill makes slot non-zero, so reading 0 after the refused call proves that the
    // reader cleared the record itself.
    memset(&mem, 0x55, sizeof mem);
    EXPECT_FALSE(np_read_member(nullptr, 0, &mem));
    EXPECT_EQ(0, mem.slot) << "the record is zeroed first";
    LauncherTestNetplay fake;
    launcher_test_netplay_init(&fake);
    EXPECT_FALSE(np_read_member(&fake.cb, 0, &mem)) << "no member rows: the fake answers 0";
    // One key of row 0 is enough for the fake to have that member and answer for it.
    launcher_test_netplay_set(&fake, "member.0.name", "Ann");
    EXPECT_TRUE(np_read_member(&fake.cb, 0, &mem));
    EXPECT_STREQ("Ann", mem.name);
    // mem still holds "Ann" from the read above, so the empty name below shows that a failed read
    // also wipes what an earlier one left.
    launcher_test_netplay_remove(&fake, "member_get");
    EXPECT_FALSE(np_read_member(&fake.cb, 0, &mem));
    EXPECT_STREQ("", mem.name);
}

// Every text of every record is full and cut inside a character: each
// reader hands back terminated texts (run under ASan/UBSan too).
TEST(NpHost, FillMaxComesBackTerminatedThroughEveryReader) {
    LauncherTestNetplay fake;
    launcher_test_netplay_init(&fake);
    ASSERT_TRUE(launcher_test_netplay_parse(&fake, "fill = max\n"));
    RecompLauncherCLobby lobby;
    ASSERT_TRUE(np_read_lobby(&fake.cb, 0, &lobby));
    using L = RecompLauncherCLobby;
    EXPECT_TRUE(terminated_everywhere(lobby, {TX(L, id), TX(L, name), TX(L, host_name), TX(L, country_code)}));
    RecompLauncherCNetplayMember mem;
    ASSERT_TRUE(np_read_member(&fake.cb, 0, &mem));
    using M = RecompLauncherCNetplayMember;
    EXPECT_TRUE(terminated_everywhere(
        mem, {TX(M, name), TX(M, account_id), TX(M, country_code), TX(M, files_to_select)}));
    RecompLauncherCNetplayChatMessage chat;
    using C = RecompLauncherCNetplayChatMessage;
    // Both chats hand out the same record type, so one list of fields serves the two readers.
    for (bool lobby_chat : {true, false}) {
        ASSERT_TRUE(lobby_chat ? np_read_lobby_chat(&fake.cb, 0, &chat) : np_read_server_chat(&fake.cb, 0, &chat));
        EXPECT_TRUE(terminated_everywhere(
            chat, {TX(C, sender_name), TX(C, message_id), TX(C, sender_account_id), TX(C, text)}));
    }
    RecompLauncherCNetplayOnlinePlayer on;
    using O = RecompLauncherCNetplayOnlinePlayer;
    ASSERT_TRUE(np_read_online(&fake.cb, 0, &on));
    EXPECT_TRUE(terminated_everywhere(on, {TX(O, name), TX(O, account_id), TX(O, country_code), TX(O, lobby_name)}));
    RecompLauncherCNetplayQueue qu;
    using Q = RecompLauncherCNetplayQueue;
    ASSERT_TRUE(np_read_queue(&fake.cb, 0, &qu));
    EXPECT_TRUE(terminated_everywhere(qu, {TX(Q, key), TX(Q, label), TX(Q, description), TX(Q, release)}));
    RecompLauncherCNetplayOpponent op;
    using P = RecompLauncherCNetplayOpponent;
    ASSERT_TRUE(np_read_opponent(&fake.cb, &op));
    EXPECT_TRUE(terminated_everywhere(op, {TX(P, name), TX(P, handle), TX(P, country_code), TX(P, queue_name)}));
    RecompLauncherCNetplayAddress ad;
    using A = RecompLauncherCNetplayAddress;
    ASSERT_TRUE(np_read_address(&fake.cb, 0, &ad));
    EXPECT_TRUE(terminated_everywhere(ad, {TX(A, ip_address), TX(A, label)}));
    RecompLauncherCNetplayHostMod hm;
    using H = RecompLauncherCNetplayHostMod;
    ASSERT_TRUE(np_read_host_mod(&fake.cb, 0, &hm));
    EXPECT_TRUE(terminated_everywhere(hm, {TX(H, package_id), TX(H, version), TX(H, title), TX(H, local_status),
                                           TX(H, host_runs), TX(H, features_need_files)}));
    RecompLauncherCNetplayMatch match;
    // No text is checked here; the read only has to succeed on the filled record.
    ASSERT_TRUE(np_read_match(&fake.cb, &match));
    // The cut character shows as one replacement, and the text stays one line.
    char shown[128];
    np_display_text(mem.name, shown, sizeof shown);
    // The name is 62 letters followed by the start of a cut character, and those leftover bytes
    // become a single U+FFFD. The result needs 62 + 3 + 1 = 66 bytes, well inside the 128 of
    // shown, so the output size plays no part.
    EXPECT_EQ(std::string(62, 'A') + kFffd, shown);
}

TEST(NpHost, MatchRecordKnownFields) {
    LauncherTestNetplay fake;
    launcher_test_netplay_init(&fake);
    ASSERT_TRUE(launcher_test_netplay_parse(&fake, "match.0.enabled = 1\nmatch.0.slot = 2\nmatch.0.input_delay = 7\n"));
    RecompLauncherCNetplayMatch match;
    ASSERT_TRUE(np_read_match(&fake.cb, &match));
    uint8_t raw[LAUNCHER_NETPLAY_MATCH_BYTES];
    memcpy(raw, &match, sizeof raw);
    int32_t delay;
    // The delay is taken from bytes 144 to 147 of the record and not through a member, which pins
    // its place in the layout: moving it breaks this case. memcpy keeps the read free of alignment
    // and aliasing trouble.
    memcpy(&delay, raw + 144, 4);
    EXPECT_EQ(1, match.enabled);
    EXPECT_EQ(2, match.slot);
    EXPECT_EQ(7, delay);
}

// The size counts the closing NUL. For "ab€" into 5 bytes, 4 are left for text; "ab" takes 2 and
// the sign needs 3 more, so it is dropped whole. A size of 1 has room for the NUL alone, and a
// null input gives an empty text.
TEST(NpHost, TextCopyCutsAtAWholeCharacter) {
    struct Case {
        const char* in;
        size_t size;
        const char* want;
    } cases[] = {
        {"Ann", 8, "Ann"},
        {"abc\xC3\xA9", 5, "abc"},     // é would need bytes 3-4 plus the NUL
        {"abc\xC3\xA9", 6, "abc\xC3\xA9"},
        {"ab\xE2\x82\xAC", 5, "ab"},   // € cut in its middle
        {nullptr, 4, ""},
        {"abcdef", 1, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        // With the buffer full of 'x', a copy that forgot its NUL would show extra letters instead
        // of passing on leftover zeros.
        memset(out, 'x', sizeof out);
        np_text_copy(c.in, out, c.size);
        EXPECT_STREQ(c.want, out) << (c.in ? c.in : "(null)") << " into " << c.size;
    }
}

// Control characters, private-use codes and malformed bytes each turn into U+FFFD, and a broken
// sequence gives one replacement, not one per byte: the four bytes of the over-long form yield a
// single one. In "\xC3\x28" only the first byte is replaced, since "(" is no continuation byte and
// stays as text.
TEST(NpHost, DisplayTextMakesNetworkTextOneSafeLine) {
    const std::string f = kFffd;
    struct Case {
        std::string in;
        size_t size;
        std::string want;
    } cases[] = {
        {"A\nB", 64, "A" + f + "B"},
        {"A\tB\x7F", 64, "A" + f + "B" + f},
        {"\xC2\x85x", 64, f + "x"},            // C1 control (NEL)
        {"\xC3\x28", 64, f + "("},             // bad continuation: one replacement
        {"\xEE\x80\x81", 64, f},               // U+E001, a sprite code
        {"\xEF\xA3\xBF", 64, f},               // U+F8FF
        {"\xEF\xA4\x80", 64, "\xEF\xA4\x80"},  // U+F900 is no private use
        {"\xE2\x82", 64, f},                   // cut short
        {"\xF0\x80\x80\x80", 64, f},           // over-long form
        {"ab\xC3\xA9", 4, "ab"},               // cut before a character that does not fit
    };
    for (const Case& c : cases) {
        char out[64];
        np_display_text(c.in.c_str(), out, c.size);
        EXPECT_EQ(c.want, out) << c.in;
    }
    std::string long_name;
    // 64 bytes leave 63 for text. At 2 bytes each, 31 characters take 62, and the 32nd would need
    // a 64th byte, so one byte stays unused.
    for (int i = 0; i < 150; ++i) long_name += "\xC3\xA9"; // 300 bytes
    char out[64];
    np_display_text(long_name.c_str(), out, sizeof out);
    EXPECT_EQ(62u, strlen(out)) << "31 whole characters";
    EXPECT_EQ(nullptr, strchr(out, '\n'));
}

TEST(NpFake, StateFileEntriesAbsentEscapesAndTimedLines) {
    LauncherTestNetplay fake;
    launcher_test_netplay_init(&fake);
    // Three rules in one state file: \x0a in a value is decoded to a line break, the names after
    // absent become null callbacks, and a line starting with @3 waits for frame 3.
    ASSERT_TRUE(launcher_test_netplay_parse(&fake, "sign_in_state = 1\naccount_name = A\\x0aB\nabsent = poll, connect\n"
                                                   "@3 sign_in_state = 2\n"));
    EXPECT_EQ(nullptr, fake.cb.poll);
    EXPECT_EQ(nullptr, fake.cb.connect);
    EXPECT_STREQ("A\nB", fake.cb.account_name(fake.cb.user));
    launcher_test_netplay_begin_frame(&fake, 2);
    EXPECT_EQ(1, fake.cb.sign_in_state(fake.cb.user));
    // The sign_in_state read just above was logged, so the empty list that follows shows that
    // beginning a frame drops the calls of the one before.
    launcher_test_netplay_begin_frame(&fake, 3);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(2, fake.cb.sign_in_state(fake.cb.user));
    fake.cb.set_player_name(fake.cb.user, "Ann \"x\"");
    // Callbacks are logged in call order as name and arguments. Entry 0 is the read two lines up
    // and entry 1 the setter, whose text is quoted with its inner quotes escaped.
    EXPECT_EQ("sign_in_state()", fake.calls[0]);
    EXPECT_EQ("set_player_name(\"Ann \\\"x\\\"\")", fake.calls[1]);
    std::string error;
    // A line without "=" makes the parse fail, and the error receives the text of that line.
    EXPECT_FALSE(launcher_test_netplay_parse(&fake, "no equals sign\n", &error));
    EXPECT_EQ("no equals sign", error);
}

// A false first input beats everything else, and so does a false third one as far as the card text
// goes. With the third true, a false second or fourth gives the sign-in text and leaves the card
// enabled. The status line appears only when the first, second and fourth are all true, even on a
// card that is disabled.
TEST(NpCard, FirstConditionThatHolds) {
    struct Case {
        NpOnlineInputs in;
        // Matters only while the last input is 1 and a status line is shown: exactly 5.0 still
        // counts as checking, 5.25 no longer does and enables the card. In the final row 9.0
        // changes nothing, because an earlier condition has already decided.
        double seconds;
        bool enabled;
        const char* text;
        NpCardLine line;
    } cases[] = {
        {{false, true, true, true, 2}, 0, false, "Online play is not available in this build.", NP_LINE_NONE},
        {{true, false, true, true, 0}, 0, true,
         "Online play requires Discord sign-in. Sign-in is currently unavailable.", NP_LINE_NONE},
        {{true, false, false, true, 0}, 0, false, "Online play is not available in this build.", NP_LINE_NONE},
        {{true, true, true, true, 1}, 5.0, false, "Checking your saved sign-in…", NP_LINE_CHECKING},
        {{true, true, false, true, 1}, 1.0, false, "Online play is not available in this build.", NP_LINE_CHECKING},
        {{true, true, true, true, 1}, 5.25, true,
         "Find players on the lobby server. Sign in with Discord so your name is yours across sessions.",
         NP_LINE_STILL_CHECKING},
        {{true, true, false, true, 1}, 6.0, false, "Online play is not available in this build.",
         NP_LINE_STILL_CHECKING},
        {{true, true, false, true, 3}, 0, false, "Online play is not available in this build.",
         NP_LINE_NOT_SIGNED_IN},
        {{true, true, true, true, 2}, 0, true,
         "Find players on the lobby server. Sign in with Discord so your name is yours across sessions.",
         NP_LINE_SIGNED_IN},
        {{true, true, true, false, 2}, 0, true,
         "Online play requires Discord sign-in. Sign-in is currently unavailable.", NP_LINE_NONE},
        {{true, true, true, false, 1}, 9.0, true,
         "Online play requires Discord sign-in. Sign-in is currently unavailable.", NP_LINE_NONE},
    };
    int row = 0;
    for (const Case& c : cases) {
        NpOnlineCard card = np_online_card(c.in, c.seconds);
        EXPECT_EQ(c.enabled, card.enabled) << "row " << row;
        EXPECT_STREQ(c.text, card.text) << "row " << row;
        EXPECT_EQ(c.line, card.line) << "row " << row;
        ++row;
    }
}

class NpSeat : public NpFixture {};

// A member marked is_self wins, and its slot is the answer; with slot -1 its row index is used,
// here 2. Without such a mark the first member with the player's own name counts, so 5 and not 6
// for the two Anns. An empty own name falls back to the host's player_name, and no match at all
// gives 0, even when the one member sits in slot 4.
TEST_F(NpSeat, LocalSeatGuess) {
    struct Case {
        const char* state;
        const char* own;
        int want;
    } cases[] = {
        {"member.0.slot = 0\nmember.0.name = Bo\nmember.1.slot = 3\nmember.1.is_self = 1\n", "", 3},
        {"member.0.slot = 0\nmember.1.slot = 1\nmember.2.slot = -1\nmember.2.is_self = 1\n", "", 2},
        {"member.0.slot = 4\nmember.0.name = Bo\nmember.1.slot = 5\nmember.1.name = Ann\n"
         "member.2.slot = 6\nmember.2.name = Ann\n",
         "Ann", 5},
        {"member.0.slot = 4\nmember.0.name = Bo\nmember.1.slot = 6\nmember.1.name = Cy\nplayer_name = Cy\n", "", 6},
        {"member.0.slot = 4\nmember.0.name = Bo\n", "Ann", 0},
    };
    for (const Case& c : cases) {
        // Each row starts from a new fake, or members of the previous row would stay and could win
        // the guess.
        fake = LauncherTestNetplay{};
        launcher_test_netplay_init(&fake);
        state(c.state);
        init_model();
        // Written after init_model, so that setting up the model cannot replace the name under
        // test.
        snprintf(m->settings.netplay_name, sizeof m->settings.netplay_name, "%s", c.own);
        EXPECT_EQ(c.want, np_guess_local_seat(m)) << c.state;
    }
    EXPECT_EQ(0, np_guess_local_seat(nullptr));
    // A model without netplay callbacks has to give 0 as well, without calling anything.
    m->netplay_callbacks = nullptr;
    m->netplay_offered = 0;
    EXPECT_EQ(0, np_guess_local_seat(m));
}

} // namespace
