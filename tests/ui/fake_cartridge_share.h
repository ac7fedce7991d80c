// A fake cartridge-sharing record over plain fields, for the cartridge
// library's cases and the demo host's --cart-share. Every call is logged as
// name(args), texts JSON-quoted, into `calls`, or into `*log` when set (the
// demo host joins the fake netplay record's log).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"

struct FakeCartSlot {
    std::string name, path;
    int verified = 0;
    bool refused = false; // get_slot answers 0 for it
};

struct FakeCartShare {
    RecompLauncherCCartridgeShare record{};
    std::vector<FakeCartSlot> slots;
    int selected = 0;
    std::optional<std::string> save;    // none: save_path answers null
    std::optional<std::string> summary; // see fake_cart_share_offer_summary
    std::string status;
    int locked = 0;
    int accept = 1;           // set_slot_path's answer
    int ready = 1;            // ready's answer
    bool unterminated = false; // get_slot fills its buffers to the last byte, no NUL
    std::vector<std::string> calls;
    std::vector<std::string>* log = nullptr;

    FakeCartShare();
    FakeCartShare(const FakeCartShare&) = delete;
    FakeCartShare& operator=(const FakeCartShare&) = delete;
};

// Gives the record its summary operation (absent until then), answering
// `text`, or null for none.
void fake_cart_share_offer_summary(FakeCartShare* fake, std::optional<std::string> text);

// The demo host's record: "Pocket Red" (verified) and "Pocket Blue", game 1
// with its save, a status line; `enabled` is the record's enabled word.
void fake_cart_share_demo(FakeCartShare* fake, bool enabled);
