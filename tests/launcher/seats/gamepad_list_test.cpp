// The gamepad list on SDL virtual game controllers, and device identities.
#include "launcher/model/launcher_input.h"
#include "tests/support/scratch_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Tests how the launcher lists, opens and reads gamepads, and how it derives a lasting identity
// for a device. The fixture starts SDL and attaches virtual controllers; a poll then lists them
// and opens them, and only after that can buttons and axes be read by instance id. The identity
// tests need no SDL pads: they run the command-line tool, or call the function directly, and
// compare its answer with a hash computed by sha256sum. The last test runs the tool's own pad
// listing and examines its printed text.
class Pads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    // The input code goes first because it still holds controllers opened through SDL, and these
    // have to be closed before SDL quits.
    void TearDown() override {
        launcher_input_shutdown();
        SDL_Quit();
    }
    // Attaches a virtual controller with every button and axis; its device
    // index. SDL 2.26 maps buttons 0..19 of a virtual pad (no touchpad).
    int attach(const char* name) {
        // SDL rejects a description whose version field doesn't match, so the struct is zeroed and
        // the version set before the rest.
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each button, all set. The axis mask is built the same way: six axes give (1
        // << 6) - 1 = 63.
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.name = name;
        int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return index;
        return index;
    }
    // The vector has at least one element even for capacity 0, so the pointer handed over is
    // valid. It is then cut to the count that the poll returns.
    std::vector<LauncherPhysicalSource> poll(int capacity) {
        std::vector<LauncherPhysicalSource> list(capacity > 0 ? capacity : 1);
        list.resize(launcher_input_poll(list.data(), capacity, 0));
        return list;
    }
    // SDL finds only joysticks that are open, so a poll has to come before this call or the result
    // is null.
    SDL_Joystick* joystick_of(int instance_id) { return SDL_JoystickFromInstanceID(instance_id); }
};

TEST_F(Pads, ListsOpensAndCloses) {
    EXPECT_TRUE(poll(8).empty());
    const char* names[] = {"Pad A", "Pad B", "Pad C", "Pad D", "Pad E"};
    for (const char* n : names) ASSERT_GE(attach(n), 0);
    std::vector<LauncherPhysicalSource> all = poll(8);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].instance_id, 0);
    EXPECT_STREQ(all[0].name, "Pad A");
    EXPECT_EQ(strlen(all[0].guid), 32u);
    EXPECT_STREQ(all[0].identity, "");  // a virtual pad has neither a stable path nor a serial

    // Held buttons show through an open slot only.
    SDL_JoystickSetVirtualButton(joystick_of(4), 0, 1);
    // A virtual button takes effect only once SDL updates its controllers; without this call the
    // mask would still read 0.
    SDL_GameControllerUpdate();
    EXPECT_EQ(launcher_input_gamepad_button_mask(4), 1u);
    // With room for three, the list ends at instance 2 and the pads beyond it are closed, so pad 4
    // reads as 0 although its button is still held. The next poll with room for eight opens it
    // again and the held button reappears.
    std::vector<LauncherPhysicalSource> three = poll(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].instance_id, 2);
    EXPECT_EQ(launcher_input_gamepad_button_mask(4), 0u);  // closed
    EXPECT_EQ(poll(8).size(), 5u);                        // opened again
    EXPECT_EQ(launcher_input_gamepad_button_mask(4), 1u);

    LauncherPhysicalSource one;
    EXPECT_EQ(launcher_input_poll(nullptr, 8, 0), 0);
    EXPECT_EQ(launcher_input_poll(&one, 0, 0), 0);
    // Five pads plus four make nine. The caller offers room for twelve, so the limit of eight
    // comes from the poll itself.
    for (int i = 0; i < 4; ++i) ASSERT_GE(attach("More"), 0);
    EXPECT_EQ(poll(12).size(), 8u);  // nine pads: eight listed
}

TEST_F(Pads, ReattachedAndTwinPads) {
    ASSERT_GE(attach("Twin"), 0);
    ASSERT_GE(attach("Twin"), 0);
    std::vector<LauncherPhysicalSource> list = poll(8);
    ASSERT_EQ(list.size(), 2u);
    // Two pads of the same make share a GUID, and with empty identities only the instance id tells
    // them apart.
    EXPECT_STREQ(list[0].guid, list[1].guid);
    EXPECT_STREQ(list[0].identity, "");
    EXPECT_STREQ(list[1].identity, "");
    const std::string guid = list[0].guid;
    // The argument is a device index, not an instance id. The first twin goes away, so the newly
    // attached pad comes second in the next list.
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    ASSERT_GE(attach("Twin"), 0);
    list = poll(8);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[1].instance_id, 0);  // a new id ...
    EXPECT_EQ(list[1].guid, guid);      // ... the same GUID
}

TEST_F(Pads, AtRestAndButtonMask) {
    ASSERT_GE(attach("Pad"), 0);
    // The poll opens the pad; without it both SDL lookups below would return null.
    poll(8);
    SDL_Joystick* j = joystick_of(0);
    // Triggers read about (raw + 32768) / 2: the raw value that gives the
    // wanted reading is searched near that.
    SDL_GameController* c = SDL_GameControllerFromInstanceID(0);
    auto set = [&](int axis, int value) {
        // Axes 4 and 5 are the triggers. For a wanted 7999 the search starts at 7999 * 2 - 32768 -
        // 4 = -16774, which reads about two too low, and climbs one raw step at a time until the
        // reading gets there. A stick axis takes the value as it is and needs one pass.
        int raw = axis >= 4 ? value * 2 - 32768 - 4 : value;
        do {
            SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(raw++));
            SDL_GameControllerUpdate();
        } while (SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis)) < value && raw < 32767);
    };
    // A stick may be 7999 off centre in either direction and still count as at rest; even axes
    // test the positive side and odd ones the negative. The limit is reached at 8000, checked
    // below on a stick and on a trigger.
    for (int a = 0; a < 4; ++a) set(a, a % 2 ? -7999 : 7999);
    set(4, 7999);
    set(5, 7999);
    EXPECT_TRUE(launcher_input_gamepad_at_rest(0));
    set(1, -8000);
    EXPECT_FALSE(launcher_input_gamepad_at_rest(0));
    set(1, 0);
    set(5, 8000);
    EXPECT_FALSE(launcher_input_gamepad_at_rest(0));
    set(5, 0);
    for (int b : {0, 5, 19}) SDL_JoystickSetVirtualButton(j, b, 1);
    SDL_GameControllerUpdate();
    // Button b is bit b of the mask, so buttons 0, 5 and 19 give 1 + 32 + 524288.
    EXPECT_EQ(launcher_input_gamepad_button_mask(0), (1u << 0) | (1u << 5) | (1u << 19));
    EXPECT_FALSE(launcher_input_gamepad_at_rest(0));
    for (int b : {0, 5}) SDL_JoystickSetVirtualButton(j, b, 0);
    SDL_GameControllerUpdate();
    EXPECT_FALSE(launcher_input_gamepad_at_rest(0));  // the last mapped button alone
    // An id that no open pad has counts as at rest and has no buttons held.
    EXPECT_TRUE(launcher_input_gamepad_at_rest(77));
    EXPECT_EQ(launcher_input_gamepad_button_mask(77), 0u);
}

// The bytes go through a file because they contain a NUL, which a shell argument can't carry.
// Reading the file as standard input, the tool prints the digest first, and only those 64 hex
// digits are kept.
std::string sha256sum_of(const std::string& bytes) {
    ScratchDir dir;
    ScratchDir::write_path(dir.file("in"), bytes);
    FILE* p = popen(("sha256sum < '" + dir.file("in") + "'").c_str(), "r");
    char buf[65] = {0};
    size_t n = fread(buf, 1, 64, p);
    pclose(p);
    return std::string(buf, n);
}

// The arguments pass through a shell, so callers quote what needs it: '' hands over an empty
// serial. The answer keeps its trailing newline, which the expected values add too.
std::string tool_identity(const std::string& args) {
    FILE* p = popen((std::string(LMTOOL " pads identity ") + args).c_str(), "r");
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The identity against sha256sum of GUID, NUL, kind and key; the by-id
// links of a temporary tree stand for /dev/input/by-id.
TEST(PadIdentity, StablePathsAndSerials) {
    ScratchDir tree;
    const std::string by_id = tree.file("by-id");
    mkdir(by_id.c_str(), 0755);
    const std::string event7 = tree.write("event7", ""), event9 = tree.write("event9", "");
    const std::string link = "usb-Example_Pad_0001-event-joystick";
    ASSERT_EQ(symlink(event7.c_str(), (by_id + "/" + link).c_str()), 0);
    // The dangling link and the plain file are there to be passed over when the directory is
    // searched for a link to the node.
    ASSERT_EQ(symlink(tree.file("gone").c_str(), (by_id + "/a-dangling-link").c_str()), 0);
    tree.write("by-id/b-plain-file", "");
    const std::string guid = "03000000c82d00000060000000010000";
    // The NUL is built as a one-character string, since inside a literal it would end the text.
    // The key names /dev/input/by-id even though the links are in a temporary directory. The
    // letter p marks a path, and s below marks a serial.
    const std::string by_path = sha256sum_of(guid + std::string(1, '\0') + "p/dev/input/by-id/" + link);
    EXPECT_EQ(tool_identity(guid + " " + event7 + " '' --by-id " + by_id), by_path + "\n");
    // The link now points at another node: the same identity.
    unlink((by_id + "/" + link).c_str());
    ASSERT_EQ(symlink(event9.c_str(), (by_id + "/" + link).c_str()), 0);
    EXPECT_EQ(tool_identity(guid + " " + event9 + " '' --by-id " + by_id), by_path + "\n");
    // No link: the serial; neither: no identity.
    EXPECT_EQ(tool_identity(guid + " " + event7 + " A1B2C3 --by-id " + by_id),
              sha256sum_of(guid + std::string(1, '\0') + "sA1B2C3") + "\n");
    EXPECT_EQ(tool_identity(guid + " " + event7 + " '' --by-id " + tree.file("missing")), "\n");

    // The prefix /dev/input/by-id/ has 17 characters, so the two long paths are exactly 32768 and
    // 32769 bytes: the first still gives an identity, the second doesn't. In the same way a GUID
    // may have 40 characters but not 41.
    struct Case {
        std::string guid, path;
        bool formed;
    } cases[] = {
        {guid, "'\\\\?\\HID#VID_1234'", true},
        {guid, "/sys/devices/pci0000:00/usb1/1-1", true},
        {guid, "/dev/input/by-id/" + std::string(32768 - 17, 'k'), true},
        {guid, "/dev/input/by-id/" + std::string(32769 - 17, 'k'), false},
        {std::string(40, 'g'), "/sys/devices/x", true},
        {std::string(41, 'g'), "/sys/devices/x", false},
    };
    for (const Case& c : cases) {
        // The single quotes are for the shell only. They are stripped here because the tool hashes
        // the path without them.
        std::string key = c.path[0] == '\'' ? c.path.substr(1, c.path.size() - 2) : c.path;
        std::string want = c.formed ? sha256sum_of(c.guid + std::string(1, '\0') + "p" + key) : "";
        EXPECT_EQ(tool_identity(c.guid + " " + c.path), want + "\n") << c.path.size();
    }
    // The buffer starts as "x", so an empty result proves that the function clears it when no
    // identity can be formed, here for a null GUID.
    char out[65] = "x";
    launcher_input_identity(out, nullptr, "/sys/devices/x", nullptr);
    EXPECT_STREQ(out, "");
    launcher_input_identity(out, guid.c_str(), "/dev/input/event3", "");
    EXPECT_STREQ(out, "");
}

TEST(PadIdentity, ToolListsVirtualPads) {
    // Standard error is merged in, so both the log lines about opened pads and the printed list
    // end up in one string.
    FILE* p = popen(LMTOOL " pads list --virtual 5 --capacity 3 2>&1", "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ASSERT_EQ(pclose(p), 0);
    int opened = 0;
    // Each round searches from just past the previous hit, so every opened pad is counted once.
    // The offsets 5 and 9 are the lengths of guid= and mapping=" and lead to the first character
    // of each value.
    for (size_t at = 0; (at = out.find("[launcher] gamepad opened: id=", at)) != std::string::npos; ++at) {
        const size_t guid_at = out.find("guid=", at) + 5;
        const std::string guid = out.substr(guid_at, 32);
        EXPECT_EQ(out.compare(out.find("mapping=\"", at) + 9, 32, guid), 0) << "the mapping begins with the GUID";
        ++opened;
    }
    EXPECT_EQ(opened, 3);
    for (const char* id : {"\"instance_id\":0,", "\"instance_id\":1,", "\"instance_id\":2,"})
        EXPECT_NE(out.find(id), std::string::npos) << id;
    EXPECT_EQ(out.find("\"instance_id\":3,"), std::string::npos);
    EXPECT_EQ(out.find("\"identity\":\"\"}]"), out.rfind("\"identity\":\"\""));
}

}  // namespace
