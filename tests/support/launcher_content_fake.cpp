// The fake custom-content and soundtrack providers.
#include "tests/support/launcher_content_fake.h"

#include <cstring>

#include "tests/support/fake_rows.h"

namespace {

// Serves two C provider tables, custom content and soundtrack, from the vectors and strings of one
// LauncherTestContent, which each callback gets back through the user pointer. The constructor
// fills the rows and wires the tables, and set_mode then chooses the types and whether import and
// status exist. An import or a submit sets the status to state 1, and each later status read moves
// it on, so progress depends on the number of reads and not on time. The object must outlive any
// host that holds its tables.
template <size_t N> void put(char (&to)[N], const char* text) {
    // Text longer than the field is cut to N - 1 characters and still terminated, and the "%s"
    // keeps a percent sign in the text literal.
    snprintf(to, N, "%s", text);
}

LauncherTestContent* self(void* user) {
    return static_cast<LauncherTestContent*>(user);
}

// A std::string must not be built from a null pointer, so a null argument shows up in the log as
// "(null)".
std::string text(const char* s) {
    return s ? s : "(null)";
}

// Joins the words with single spaces, as in "import pack /a.zip (null) (null)". The flush after
// each line lets a reader of the log file see a call as soon as it is made.
void record(LauncherTestContent* f, const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    f->calls.push_back(line);
    if (f->log) {
        fprintf(f->log, "%s\n", line.c_str());
        fflush(f->log);
    }
}

RecompLauncherCCustomContentType make_type(const char* id, const char* name, int folder, int host_picks) {
    RecompLauncherCCustomContentType t;
    // Zeroes the fields that have no argument here, so patterns, filter label and description are
    // empty strings until set_mode fills them.
    memset(&t, 0, sizeof t);
    put(t.id, id);
    put(t.name, name);
    t.folder = folder;
    t.host_picks = host_picks;
    return t;
}

int type_count(void* user) {
    // The other count and row getters log nothing, so this line alone shows in calls that the
    // content lists were read.
    record(self(user), {"type_count"});
    return (int)self(user)->types.size();
}

int type_get(void* user, int index, RecompLauncherCCustomContentType* out) {
    return fake_row_get(self(user)->types, index, out);
}

int entry_count(void* user) {
    return (int)self(user)->entries.size();
}

int entry_get(void* user, int index, RecompLauncherCCustomContentEntry* out) {
    return fake_row_get(self(user)->entries, index, out);
}

// Starts a run and accepts whatever it is given; the arguments are logged, not checked. Clearing
// the status first drops the title and progress of an earlier import.
int fake_import(void* user, const char* type_id, const char* source, const char* image_path, const char* option) {
    LauncherTestContent* f = self(user);
    record(f, {"import", text(type_id), text(source), text(image_path), text(option)});
    f->status = {};
    f->status.state = 1;
    f->status.progress = -1;
    f->polls_left = f->import_polls;
    f->review_next = f->mode == LauncherTestContentMode::review;
    return 1;
}

// Each read advances a running import by one step. With import_polls at 6, the first read leaves 5
// and progress -1, reads 2 to 5 report 40, and the sixth gives state 2 with 100. With import_polls
// at 0 nothing is counted down and the import stays in state 1.
int fake_status(void* user, RecompLauncherCCustomContentStatus* out) {
    LauncherTestContent* f = self(user);
    RecompLauncherCCustomContentStatus& s = f->status;
    if (s.state == 1 && f->review_next) {
        // In review mode the first read stops here without using up a poll, and state 4 then holds
        // until a submit, a cancel or a new import. Clearing the flag lets the run after a submit
        // reach its end.
        s.state = 4;
        f->review_next = false;
    } else if (s.state == 1 && f->polls_left > 0 && --f->polls_left == 0) {
        s.state = 2;
        s.progress = 100;
        put(s.title, "Pack installed.");
    } else if (s.state == 1 && f->polls_left <= f->import_polls - 2) {
        s.progress = 40;
    }
    *out = s;
    return 1;
}

int open_folder(void* user, const char* id) {
    record(self(user), {"open_folder", text(id)});
    return 1;
}

const char* last_error(void* user) {
    LauncherTestContent* f = self(user);
    return f->error.empty() ? nullptr : f->error.c_str();
}

int detail_count(void* user) {
    return (int)self(user)->details.size();
}

int detail_get(void* user, int index, RecompLauncherCCustomContentDetail* out) {
    return fake_row_get(self(user)->details, index, out);
}

int option_get(void* user, const char* detail_id, int index, RecompLauncherCCustomContentOption* out) {
    // The constructor's one choice detail has this key, so the two must be changed together; any
    // other detail has no options.
    if (strcmp(detail_id, "quality") != 0) return 0;
    return fake_row_get(self(user)->options, index, out);
}

int submit(void* user, const RecompLauncherCCustomContentSubmit* rows, int count) {
    LauncherTestContent* f = self(user);
    std::vector<std::string> line{"submit", std::to_string(count)};
    // One word per row, key=value|text: a choice reads "quality=lq|" and a path "cover=|/c.png".
    for (int i = 0; i < count; ++i) line.push_back(std::string(rows[i].key) + "=" + rows[i].value + "|" + rows[i].text);
    record(f, line);
    f->status = {};
    f->status.state = 1;
    f->status.progress = -1;
    // The run after a review takes the full number of polls again, as the import would have.
    f->polls_left = f->import_polls;
    return 1;
}

int cancel(void* user) {
    LauncherTestContent* f = self(user);
    record(f, {"cancel"});
    // Back to state 0, where status reads no longer count, so the leftover polls_left does no
    // harm.
    f->status = {};
    return 1;
}

int remove(void* user, const RecompLauncherCCustomContentEntry* entry) {
    LauncherTestContent* f = self(user);
    record(f, {"remove", text(entry->id)});
    // A refusal is logged like a success but leaves the entries as they were.
    if (!f->remove_answer) return 0;
    for (size_t i = 0; i < f->entries.size(); ++i)
        if (!strcmp(f->entries[i].id, entry->id)) f->entries.erase(f->entries.begin() + (long)i);
    return 1;
}

int music_count(void* user) {
    return (int)self(user)->music.size();
}

int music_get(void* user, int index, RecompLauncherCMusicChoice* out) {
    return fake_row_get(self(user)->music, index, out);
}

const char* music_current(void* user) {
    // The pointer leads into current_music, so it holds until the next select changes that string.
    return self(user)->current_music.c_str();
}

void music_select(void* user, const char* id) {
    LauncherTestContent* f = self(user);
    // Null and an empty id both log as a pair of quotes and both clear the choice. Other ids are
    // stored without a look at the music rows.
    record(f, {"select", id && id[0] ? id : "\"\""});
    f->current_music = id ? id : "";
}

} // namespace

LauncherTestContent::LauncherTestContent() {
    RecompLauncherCCustomContent& c = provider;
    memset(&c, 0, sizeof c);
    // The table points back at this object, which is why copying is deleted: a copy's callbacks
    // would still act on the first one.
    c.user = this;
    c.intro = "Packs the host understands can be added here.";
    c.type_count = type_count;
    c.type_get = type_get;
    c.entry_count = entry_count;
    c.entry_get = entry_get;
    c.open_folder = open_folder;
    c.last_error = last_error;
    c.detail_count = detail_count;
    c.detail_get = detail_get;
    c.option_get = option_get;
    c.submit = submit;
    c.cancel = cancel;
    // The standard library may declare a remove of its own in the global namespace; the type of
    // this field picks the one above.
    c.remove = remove;

    RecompLauncherCCustomContentEntry a, b;
    memset(&a, 0, sizeof a);
    put(a.id, "alpha");
    put(a.name, "Alpha Pack");
    put(a.version, "1.2");
    put(a.description, "Replacement music.");
    put(a.path, "/content/alpha");
    put(a.status, "Installed");
    a.removable = 1;
    // Beta gets no name and no removable flag, so a page also meets an entry with an empty name
    // that cannot be removed.
    memset(&b, 0, sizeof b);
    put(b.id, "beta");
    put(b.status, "Needs attention");
    b.warned = 1;
    put(b.warning, "Two tracks are missing");
    put(b.warning_details, "Tracks 3 and 7 were not found in the pack; the game's own music plays for them.");
    entries = {a, b};

    RecompLauncherCCustomContentDetail choice, path, line;
    memset(&choice, 0, sizeof choice);
    put(choice.key, "quality");
    put(choice.label, "Quality");
    put(choice.value, "hq");
    choice.kind = 1;
    // Must equal the number of rows in options, which option_get serves for this detail.
    choice.choice_count = 2;
    memset(&path, 0, sizeof path);
    put(path.key, "cover");
    put(path.label, "Cover art");
    put(path.text, "A picture for the list.");
    put(path.patterns, "*.png,*.jpg");
    put(path.filter_label, "Images");
    path.kind = 2;
    memset(&line, 0, sizeof line);
    put(line.key, "title");
    put(line.value, "A");
    details = {choice, path, line};
    RecompLauncherCCustomContentOption hq{}, lq{};
    put(hq.value, "hq");
    put(hq.label, "High");
    // No label is set, so this option has its value as its only text.
    put(lq.value, "lq");
    options = {hq, lq};

    RecompLauncherCMusicChoices& s = soundtrack;
    memset(&s, 0, sizeof s);
    s.user = this;
    s.count = music_count;
    s.get = music_get;
    s.current = music_current;
    s.select = music_select;
    s.note = "A soundtrack replaces the game's music.";
    // These two ids name types built in set_mode; in folders_only mode the list holds "dir" but
    // not "pack".
    s.pack_type_id = "pack";
    s.folder_type_id = "dir";
    RecompLauncherCMusicChoice o{}, chip{};
    put(o.id, "orchestral");
    put(o.label, "Orchestral");
    put(chip.id, "chip");
    put(chip.label, "Chiptune");
    music = {o, chip};

    // Comes after the memset of provider, which would otherwise wipe the import and status
    // pointers set here.
    set_mode(LauncherTestContentMode::all);
}

// Can be called again later: it replaces the types and the two pointers but leaves entries, status
// and calls alone. Review differs from all only through the mode that fake_import reads.
void LauncherTestContent::set_mode(LauncherTestContentMode m) {
    mode = m;
    RecompLauncherCCustomContentType pack = make_type("pack", "Pack", 0, 0);
    // Split at the commas, this gives two patterns with blanks around them and two empty items, so
    // a reader has to trim and skip.
    put(pack.patterns, " *.zip , *.pack,,");
    put(pack.filter_label, "Content packs");
    put(pack.description, "Import a packed content file.");
    RecompLauncherCCustomContentType dir = make_type("dir", "Folder", 1, 0);
    RecompLauncherCCustomContentType host = make_type("auto", "Automatic", 0, 1);
    if (m == LauncherTestContentMode::folders_only) types = {dir};
    else types = {pack, dir, host};
    const bool importing = m != LauncherTestContentMode::no_import;
    // With no import, both pointers are null while the three types stay listed, so a caller must
    // test the pointers and not the type count.
    provider.import = importing ? fake_import : nullptr;
    provider.status = importing ? fake_status : nullptr;
}

// A plain match on leading characters, in call order: "select" finds "select chip", and an empty
// prefix returns every line.
std::vector<std::string> LauncherTestContent::calls_of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

// The match is exact and case-sensitive. On false, a null name included, out keeps its old value.
bool launcher_test_content_mode(const char* name, LauncherTestContentMode* out) {
    static const struct {
        const char* name;
        LauncherTestContentMode mode;
    } kModes[] = {{"all", LauncherTestContentMode::all},
                  {"folders-only", LauncherTestContentMode::folders_only},
                  {"no-import", LauncherTestContentMode::no_import},
                  {"review", LauncherTestContentMode::review}};
    for (const auto& k : kModes)
        if (name && !strcmp(name, k.name)) {
            *out = k.mode;
            return true;
        }
    return false;
}

void launcher_test_host_add_content(RecompLauncherCHost* h, LauncherTestContent* fake) {
    // Pairs of id and label, so four strings make a pack count of 2. Both arrays are static
    // because the host keeps the pointers after this returns.
    static const char* const kPacks[] = {"symphonic", "Symphonic", "", "Broken pack"};
    static const char* const kDevices[] = {"Speakers", "Headphones"};
    h->custom_content_provider = &fake->provider;
    h->music_choice_provider = &fake->soundtrack;
    h->msu1_offered = 1;
    h->msu1_packs = kPacks;
    h->msu1_pack_count = 2;
    h->audio_devices = kDevices;
    h->audio_device_count = 2;
    h->spu_hq_offered = 1;
}
