// The memory-card manager's copy of each slot's card: plain value types
// rebuilt from the card service's state record after every operation, so
// nothing here points into service memory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"

namespace cardview {

struct Save {
    std::string file_name;
    std::string title;
    std::string region;
    std::string game_id;
    std::string raw_title;
    uint64_t size_bytes = 0;
    std::vector<uint32_t> blocks; // one zero entry per block; only its length counts
    std::vector<IconFrame> icon_frames;
};

struct Card {
    std::vector<Save> saves; // a save's index here is the index every operation passes
    std::vector<std::string> messages;
    bool block_used[15] = {};
    int free_blocks = 0;
    bool valid = false;
    bool structure_ok = false;
};

struct View {
    std::filesystem::path path; // empty: no card
    bool read_only = false;
    Card card;
    std::string unavailable; // non-empty: the card cannot be shown, and why
    int selected = -1;
    uint64_t revision = 0;
    bool loaded = false;
    bool dirty = false;
    bool writable = false;
};

// The path's UTF-8 text; a path that is not valid UTF-8 throws
// std::filesystem::filesystem_error (illegal byte sequence).
std::string utf8_bytes(const std::filesystem::path& path);

// Overwrites the view from the service's record; a null record leaves it.
void rebuild(View& view, const RecompLauncherCCardState* state);

} // namespace cardview
