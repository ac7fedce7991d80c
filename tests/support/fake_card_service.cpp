// The fake card service.
#include "tests/support/fake_card_service.h"

#include <cstring>

namespace fake_cards {

namespace {

// Answers the card service table from one global Fake, which a test fills with files and failures
// beforehand and reads afterwards. A request enters through run, which logs it, lets a scripted
// failure take it, and otherwise hands it to perform to change a draft and raise its revision.
// card then renders a draft into the C structs, whose text pointers lead into the draft's own
// strings. The functions ignore the handle, so two handles would share the same drafts.
Fake g_fake;
int g_handle;

// What card() hands out for one slot; kept until the next call.
struct Record {
    RecompLauncherCCardState state;
    std::vector<RecompLauncherCCardSave> saves;
};
Record g_record[2];

void* create() {
    // A refused create is not counted and leaves the drafts alone; a successful one still keeps
    // files, log and failures.
    if (g_fake.create_fails) return nullptr;
    ++g_fake.created;
    g_fake.drafts[0] = Draft{};
    g_fake.drafts[1] = Draft{};
    return &g_handle;
}

void destroy(void*) { ++g_fake.destroyed; }

const RecompLauncherCCardState* card(void*, int32_t slot) {
    ++g_fake.card_calls;
    if (slot < 0 || slot > 1 || g_fake.card_null[slot]) return nullptr;
    const Draft& d = g_fake.drafts[slot];
    Record& r = g_record[slot];
    // The rows rebuilt here borrow the draft's text, so a caller must fetch the card again after
    // the draft's saves change.
    r.saves.clear();
    for (const Save& s : d.saves) {
        RecompLauncherCCardSave out{};
        out.file_name = s.file_name.c_str();
        out.title = s.title.c_str();
        out.region = "NTSC-U";
        out.game_id = "SLUS-00000";
        out.raw_title = s.title.c_str();
        out.size_bytes = 8192ull * s.blocks;
        out.block_count = s.blocks;
        out.icon_frame_count = s.icon_frames;
        // All three frames are filled whatever icon_frames says, each pixel naming its place:
        // frame 2, pixel 5 is 0xFF000205.
        for (uint32_t f = 0; f < 3; ++f)
            for (uint32_t p = 0; p < 256; ++p) out.icon_frames[f].pixels[p] = 0xFF000000u | (f << 8) | p;
        r.saves.push_back(out);
    }
    uint16_t mask = 0;
    int used = 0;
    for (const Save& s : d.saves) used += static_cast<int>(s.blocks);
    // Blocks count as used from the lowest bit up: 3 used give mask 0x0007 and 12 free, while 17
    // stop at 0x7FFF and 0 free.
    for (int i = 0; i < used && i < 15; ++i) mask = static_cast<uint16_t>(mask | (1u << i));
    RecompLauncherCCardState& st = r.state;
    st = RecompLauncherCCardState{};
    st.path = d.path.empty() ? nullptr : d.path.c_str();
    st.unavailable = d.unavailable.empty() ? nullptr : d.unavailable.c_str();
    st.message = d.message.empty() ? nullptr : d.message.c_str();
    st.loaded = d.loaded;
    st.valid = d.valid;
    st.structure_ok = d.structure_ok;
    st.writable = d.writable;
    st.dirty = d.dirty;
    st.free_blocks = 15 - (used > 15 ? 15 : used);
    st.used_mask = mask;
    st.revision = d.revision;
    st.save_count = r.saves.size();
    // Taken after the last push_back, since a growing vector moves its rows.
    st.saves = r.saves.empty() ? nullptr : r.saves.data();
    return &st;
}

bool fail(char* error, uint64_t capacity, const std::string& text) {
    // Without this return, capacity - 1 would wrap round to a huge length. A capacity of 8 cuts
    // "stale revision" to "stale r" and its terminator.
    if (capacity == 0) return false;
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(error, text.data(), n);
    error[n] = '\0';
    return false;
}

// The operations; false with a text on failure.
bool perform(const RecompLauncherCCardRequest& r, const std::string& path, char* error, uint64_t capacity) {
    if (r.slot < 0 || r.slot > 1) return fail(error, capacity, "bad slot");
    Draft& d = g_fake.drafts[r.slot];
    // These three address a save by index, so the caller's revision must match: a request made at
    // revision 3 is refused once the draft is at 4.
    const bool edits = r.op == RECOMP_CARD_OP_COPY || r.op == RECOMP_CARD_OP_DELETE || r.op == RECOMP_CARD_OP_EXPORT;
    if (edits && r.revision != d.revision) return fail(error, capacity, "stale revision");
    switch (r.op) {
    case RECOMP_CARD_OP_OPEN: {
        auto f = g_fake.files.find(path);
        if (f == g_fake.files.end()) {
            // An empty draft reports the file it tried and why it failed.
            if (!d.loaded) d.path = path, d.unavailable = "Cannot open " + path;
            return fail(error, capacity, "Cannot open " + path);
        }
        d.path = path;
        d.unavailable.clear();
        // A copy, so edits stay in the draft until a save writes them back to files.
        d.saves = f->second;
        d.loaded = true;
        d.dirty = false;
        ++d.revision;
        return true;
    }
    case RECOMP_CARD_OP_DISCARD:
        d.saves = g_fake.files[d.path];
        d.dirty = false;
        ++d.revision;
        return true;
    case RECOMP_CARD_OP_COPY: {
        if (r.target < 0 || r.target > 1 || r.index >= d.saves.size()) return fail(error, capacity, "bad copy");
        Draft& t = g_fake.drafts[r.target];
        t.saves.push_back(d.saves[r.index]);
        t.dirty = true;
        // The target's revision rises, not the source's, unless both are the same slot.
        ++t.revision;
        return true;
    }
    case RECOMP_CARD_OP_DELETE:
        if (r.index >= d.saves.size()) return fail(error, capacity, "bad index");
        d.saves.erase(d.saves.begin() + static_cast<long>(r.index));
        d.dirty = true;
        ++d.revision;
        return true;
    case RECOMP_CARD_OP_IMPORT:
        d.saves.push_back(Save{path, path, 1, 1});
        d.dirty = true;
        ++d.revision;
        return true;
    case RECOMP_CARD_OP_EXPORT:
        return r.index < d.saves.size() ? true : fail(error, capacity, "bad index");
    case RECOMP_CARD_OP_SAVE:
    case RECOMP_CARD_OP_SAVE_AS:
        if (r.op == RECOMP_CARD_OP_SAVE_AS) d.path = path;
        g_fake.files[d.path] = d.saves;
        if (g_fake.on_save) g_fake.on_save(d.path, d.saves);
        d.dirty = false;
        ++d.revision;
        return true;
    case RECOMP_CARD_OP_SET_PRIMARY_BACKUP:
    case RECOMP_CARD_OP_SET_SECONDARY_BACKUP:
        // The index is 0 for the primary folder and 1 for the secondary, which needs the two op
        // values to be consecutive.
        g_fake.backup[r.op - RECOMP_CARD_OP_SET_PRIMARY_BACKUP] = path;
        return true;
    default:
        return fail(error, capacity, "bad op");
    }
}

int32_t run(void*, const RecompLauncherCCardRequest* r, char* error, uint64_t capacity) {
    const std::string path = r->path ? r->path : "<null>";
    g_fake.log.push_back(Call{*r, path});
    // The caller's path may not outlive the call, so the log keeps the copied string and drops the
    // pointer.
    g_fake.log.back().request.path = nullptr;
    for (auto it = g_fake.failures.begin(); it != g_fake.failures.end(); ++it) {
        if (it->op != -1 && it->op != r->op) continue;
        // Copied before the erase destroys it. The first entry that matches is used up: with
        // failures for SAVE and then -1, an OPEN takes the second and leaves the first.
        const Failure f = *it;
        g_fake.failures.erase(it);
        if (f.no_nul) std::memset(error, 'e', capacity);
        else fail(error, capacity, f.text);
        return 0;
    }
    return perform(*r, path, error, capacity) ? 1 : 0;
}

const char* backup_folder(void*, int32_t which) {
    return which == 0 || which == 1 ? g_fake.backup[which].c_str() : nullptr;
}

const RecompLauncherCCardService kService = {1, create, destroy, card, run, backup_folder};

} // namespace

Fake& fake() { return g_fake; }

// Clears on_save too, so a test that needs the hook sets it again after this.
void reset() { g_fake = Fake{}; }

const RecompLauncherCCardService* service() { return &kService; }

std::vector<int> ops() {
    std::vector<int> out;
    for (const Call& c : g_fake.log) out.push_back(c.request.op);
    return out;
}

} // namespace fake_cards
