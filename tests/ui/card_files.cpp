// Card files for the demo host: directory frames 1..15 of a 128 KiB card.
#include "tests/ui/card_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/model/launcher_cards.h"
#include "tests/support/fake_card_service.h"

namespace {

// Connects the demo host's fake card service to two real card files. Setup reads both files and
// turns their directory frames into the service's list of saves, then installs the writer, the
// service and the block reader. When the service saves, the writer builds a new image from that
// list over a blank card. The block reader opens the file again on each call, so it shows what is
// on disk and not an unsaved draft.
bool read_card(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    // The size is tested first, so a short or empty file is refused before its first two bytes are
    // read.
    return out->size() == RECOMPUI_MEMCARD_BYTES && (*out)[0] == 'M' && (*out)[1] == 'C';
}

// The saves of a card: one per directory frame that starts a file.
std::vector<fake_cards::Save> card_saves(const std::vector<uint8_t>& card) {
    std::vector<fake_cards::Save> out;
    for (int f = 1; f <= 15; ++f) {
        // Directory frames are 128 bytes each; frame 0 is the card's header, so the entries start
        // at frame 1.
        const uint8_t* e = card.data() + f * 128;
        if (e[0] != 0x51) continue;
        uint32_t size = 0;
        std::memcpy(&size, e + 4, 4);
        fake_cards::Save s;
        // A name may fill all 20 bytes without a terminator, so its length is bounded.
        s.file_name.assign(reinterpret_cast<const char*>(e + 10), strnlen(reinterpret_cast<const char*>(e + 10), 20));
        s.title = s.file_name;
        // A size of 16384 gives 2 blocks; anything below 8192 still counts as one.
        s.blocks = size / 8192 ? size / 8192 : 1;
        s.icon_frames = 3;
        out.push_back(s);
    }
    return out;
}

// The last byte of a frame is the XOR of the 127 before it, so this must run after every other
// field is written.
void checksum(uint8_t* frame) {
    uint8_t x = 0;
    for (int i = 0; i < 127; ++i) x ^= frame[i];
    frame[127] = x;
}

// A blank card with one directory chain per save, in order.
void write_card(const std::string& path, const std::vector<fake_cards::Save>& saves) {
    std::vector<uint8_t> card(RECOMPUI_MEMCARD_BYTES);
    recompui_memcard_blank_image(card.data());
    int block = 0;
    for (const fake_cards::Save& s : saves) {
        // The block counter runs on across saves and stops at the card's 15 blocks.
        for (uint32_t k = 0; k < s.blocks && block < 15; ++k, ++block) {
            uint8_t* e = card.data() + (block + 1) * 128;
            std::memset(e, 0, 128);
            // A three-block save is marked 0x51, 0x52, 0x53; a single block is just 0x51.
            e[0] = k == 0 ? 0x51 : k + 1 == s.blocks ? 0x53 : 0x52;
            if (k == 0) {
                const uint32_t size = s.blocks * 8192;
                std::memcpy(e + 4, &size, 4);
                std::memcpy(e + 10, s.file_name.data(), s.file_name.size() < 20 ? s.file_name.size() : 20);
            }
            // Links count blocks from zero although the entry for block 0 sits in frame 1, so a
            // two-block save at the start links to 1 and then ends with 0xFFFF.
            const uint16_t next = k + 1 == s.blocks ? 0xFFFF : static_cast<uint16_t>(block + 1);
            std::memcpy(e + 8, &next, 2);
            checksum(e);
        }
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
}

int read_blocks(const char* path, RecompLauncherCCardInfo* info, int) {
    std::vector<uint8_t> card;
    if (!read_card(path, &card)) return 0;
    info->valid = 1;
    for (int k = 0; k < 15; ++k) {
        const uint8_t state = card[(k + 1) * 128];
        // The high half of the state byte marks a used block, so first, middle and last blocks all
        // count.
        info->blocks[k] = (state & 0xF0) == 0x50 ? 1 : 0;
    }
    return 1;
}

} // namespace

bool card_files_setup(const char* dir, RecompLauncherCHost* host, LauncherSettings* settings) {
    fake_cards::reset();
    for (int slot = 0; slot < 2; ++slot) {
        const std::string path = std::string(dir) + "/card" + std::to_string(slot + 1) + ".mcd";
        std::vector<uint8_t> card;
        // A path as long as the settings field is refused too, because the terminator would not
        // fit.
        if (!read_card(path, &card) || path.size() >= sizeof settings->card_path[slot]) return false;
        fake_cards::fake().files[path] = card_saves(card);
        snprintf(settings->card_path[slot], sizeof settings->card_path[slot], "%s", path.c_str());
    }
    fake_cards::fake().on_save = write_card;
    host->card_service = fake_cards::service();
    host->card_reader = read_blocks;
    return true;
}
