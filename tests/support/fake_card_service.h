// A card service for tests: two in-memory drafts over a map of "files",
// revisions, a log of every request and scripted failures. Its behaviour is
// deliberately plain; the tests read the log to see what the manager sent.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"

namespace fake_cards {

struct Save {
    std::string file_name;
    std::string title;
    uint32_t blocks = 1;
    uint32_t icon_frames = 1;
};

struct Draft {
    std::string path;
    std::string unavailable;
    std::string message;
    bool loaded = false;
    bool valid = true;
    bool structure_ok = true;
    bool writable = true;
    bool dirty = false;
    uint64_t revision = 0;
    std::vector<Save> saves;
};

// One request as it reached run, its path copied.
struct Call {
    RecompLauncherCCardRequest request;
    std::string path;
};

// One scripted failure: the next run of `op` (-1: any) fails with `text`;
// `no_nul` fills the whole buffer instead.
struct Failure {
    int op = -1;
    std::string text;
    bool no_nul = false;
};

// create() starts both drafts empty, as a fresh handle would.
struct Fake {
    std::map<std::string, std::vector<Save>> files; // card files the service can open
    Draft drafts[2];
    std::vector<Call> log;
    std::deque<Failure> failures;
    std::string backup[2];
    bool create_fails = false;
    bool card_null[2] = {false, false};
    int created = 0;
    int destroyed = 0;
    int card_calls = 0;
    // Called after a save with the file's path and its saves (the demo
    // host writes real card files here).
    std::function<void(const std::string&, const std::vector<Save>&)> on_save;
};

// The service's state; reset() empties it.
Fake& fake();
void reset();
// The table, version 1.
const RecompLauncherCCardService* service();

// Ops in the log, in order.
std::vector<int> ops();

} // namespace fake_cards
