// The fake's host mods with their downloads, and its mod provider's
// features, options and resources, all over the fake's state:
//   hostmod.0.progress = 40        mod_download_progress(0) (-1 unless set or
//                                  downloading)
//   hostmod.0.download = -2        download_mod(0)'s answer (else the
//                                  download_mod key, else 0)
//   hostmod.0.fail_at = 50         a started download stops there: progress
//   hostmod.0.error = Disk full    -2 and the error as mod_transfer_error
//   download_step = 25             progress a running download gains a frame
//   feature.0.id = f               features: package_id, id, name,
//                                  package_name, version, notice,
//                                  notice_is_warning, enabled, hidden
//   option.0.feature_id = f        options of that feature: id, label, kind,
//                                  value_text
//   resource.0.feature_id = f      resources: package_id, feature_id, id,
//                                  label, description, path, status, kind,
//                                  required, installed
//   set_feature_enabled = 0        refused (accepted unless set)
// A download that answers 0 starts at 0 %; at 100 % the mod is installed
// locally. download_all_mods answering 0 starts every mod not installed.
// Unless set, missing_mod_count counts the mods not installed and
// mod_download_progress_all is the lowest running progress (-1 with none).
// Only the provider's changes are logged, not its reads.
#include <string>

#include "tests/support/launcher_netplay_fake_rows.h"

namespace {

using namespace netplay_fake;

using Feature = RecompLauncherCModFeature;
// The fields fill_row copies for feature_get. The option count is not among them because no state
// row holds it; feature_get works it out.
const Field kFeature[] = {TXT(Feature, package_id), TXT(Feature, id),      TXT(Feature, name),
                          TXT(Feature, package_name), TXT(Feature, version), TXT(Feature, notice),
                          INT(Feature, notice_is_warning), INT(Feature, enabled), INT(Feature, hidden)};
using Option = RecompLauncherCModOption;
// The feature_id of an option row is missing here because it is only a matching key for nth_row
// and is not copied out. The same goes for package_id and feature_id in the resource table below.
const Field kOption[] = {TXT(Option, id), TXT(Option, label), INT(Option, kind), TXT(Option, value_text)};
using Resource = RecompLauncherCModResource;
const Field kResource[] = {TXT(Resource, id),     TXT(Resource, label),  TXT(Resource, description),
                           TXT(Resource, path),   TXT(Resource, status), TXT(Resource, kind),
                           INT(Resource, required), INT(Resource, installed)};

// Builds the same form the state text uses, so key("hostmod", 0, "progress") is
// "hostmod.0.progress". Scripted lines and the values these callbacks write therefore share one
// entry, and the later write wins.
std::string key(const char* prefix, int index, const char* field) {
    return std::string(prefix) + "." + std::to_string(index) + "." + field;
}

// An unset key or a null text matches nothing, not even each other, which also keeps null out of
// strcmp.
bool same(LauncherTestNetplay* f, const std::string& k, const char* text) {
    const char* v = tval(f, k);
    return v && text && strcmp(v, text) == 0;
}

// --- host mods and downloads

bool installed(LauncherTestNetplay* f, int i) { return ival(f, key("hostmod", i, "installed_locally")) != 0; }

// The running flag is what marks a download as live. A progress that comes from the state text
// alone has no flag, so advance does not move it and mod_download_progress_all does not count it.
// Starting a failed row again replaces its -2 with 0.
void start(LauncherTestNetplay* f, int i) {
    f->values[key("hostmod", i, "progress")] = "0";
    f->values[key("hostmod", i, "running")] = "1";
}

int download_mod(void* u, int index) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "download_mod(" + std::to_string(index) + ")");
    // The row's own answer goes before the shared one: with download_mod = -1 and
    // hostmod.1.download = 0, index 1 starts and the other rows answer -1. An index outside the
    // rows still gets the shared answer but starts nothing.
    const int r = ival(f, key("hostmod", index, "download"), ival(f, "download_mod"));
    if (r == 0 && index >= 0 && index < rows(f, "hostmod")) start(f, index);
    return r;
}

int download_all_mods(void* u) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "download_all_mods()");
    const int r = ival(f, "download_all_mods");
    if (r != 0) return r;
    // The per-row download answers are not consulted here, and a row already running goes back to
    // 0.
    for (int i = 0; i < rows(f, "hostmod"); ++i)
        if (!installed(f, i)) start(f, i);
    return 0;
}

int mod_download_progress(void* u, int index) {
    log_call(F(u), "mod_download_progress(" + std::to_string(index) + ")");
    // A failed row keeps answering -2. An installed one has had its progress erased, so it falls
    // back to the shared key or -1.
    return ival(F(u), key("hostmod", index, "progress"), ival(F(u), "mod_download_progress", -1));
}

int mod_download_progress_all(void* u) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "mod_download_progress_all()");
    // A negative low means no running row seen yet, so the first one is taken whatever its
    // progress: 75 then 50 gives 75, then 50. Failed rows have lost their running flag, so their
    // -2 cannot become the lowest.
    int low = -1;
    for (int i = 0; i < rows(f, "hostmod"); ++i) {
        if (!ival(f, key("hostmod", i, "running"))) continue;
        const int p = ival(f, key("hostmod", i, "progress"));
        if (low < 0 || p < low) low = p;
    }
    return ival(f, "mod_download_progress_all", low);
}

int missing_mod_count(void* u, int only_needed) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "missing_mod_count(" + std::to_string(only_needed) + ")");
    int n = 0;
    // only_needed reaches just the log; the count is the same for either value.
    for (int i = 0; i < rows(f, "hostmod"); ++i) n += installed(f, i) ? 0 : 1;
    return ival(f, "missing_mod_count", n);
}

void cancel_mod_downloads(void* u) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "cancel_mod_downloads()");
    for (int i = 0; i < rows(f, "hostmod"); ++i) {
        // erase returns how many entries it removed, so only rows that had the running flag lose
        // their progress. A failed row's -2 and a purely scripted progress survive a cancel.
        if (!f->values.erase(key("hostmod", i, "running"))) continue;
        f->values.erase(key("hostmod", i, "progress"));
    }
}

// --- the mod provider

int feature_count(void* u) { return rows(F(u), "feature"); }

int feature_get(void* u, int index, RecompLauncherCModFeature* out) {
    LauncherTestNetplay* f = F(u);
    if (!fill_row(f, "feature", index, out, kFeature)) return 0;
    int options = 0;
    // Must follow fill_row, which supplies out->id. The match is by feature id alone, as in
    // option_get, so the count agrees with the indexes option_get can serve.
    for (int i = 0; i < rows(f, "option"); ++i) options += same(f, key("option", i, "feature_id"), out->id) ? 1 : 0;
    out->option_count = options;
    return 1;
}

// The index-th row of a prefix whose ids match; -1 when none.
int nth_row(LauncherTestNetplay* f, const char* prefix, const char* package_id, const char* feature_id, int index) {
    for (int i = 0, seen = 0; i < rows(f, prefix); ++i) {
        if (!same(f, key(prefix, i, "feature_id"), feature_id)) continue;
        // A null package_id skips this test; option_get relies on that, since option rows carry no
        // package.
        if (package_id && !same(f, key(prefix, i, "package_id"), package_id)) continue;
        // seen counts matching rows only. With feature ids f, g, f and index 1 for f, row 0 raises
        // seen to 1, row 1 is skipped and row 2 is returned.
        if (seen++ == index) return i;
    }
    return -1;
}

int option_get(void* u, const char*, const RecompLauncherCModFeature* feature, int index, RecompLauncherCModOption* out) {
    // A null feature passes a null id, which matches no row, so the answer is 0 and out is left
    // alone.
    const int row = nth_row(F(u), "option", nullptr, feature ? feature->id : nullptr, index);
    return row >= 0 && fill_row(F(u), "option", row, out, kOption);
}

int set_feature_enabled(void* u, const char* package_id, const char* feature_id, int on) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "set_feature_enabled(" + launcher_test_json_quote(package_id) + "," +
                    launcher_test_json_quote(feature_id) + "," + std::to_string(on) + ")");
    // A refusal is logged but changes no row. An accepted call answers 1 even when no feature has
    // these ids.
    if (!ival(f, "set_feature_enabled", 1)) return 0;
    for (int i = 0; i < rows(f, "feature"); ++i)
        if (same(f, key("feature", i, "package_id"), package_id) && same(f, key("feature", i, "id"), feature_id))
            f->values[key("feature", i, "enabled")] = on ? "1" : "0";
    return 1;
}

int resource_count(void* u, const char* package_id, const char* feature_id) {
    // n is both the index probed and the count: two matches hit at 0 and 1, miss at 2, and give 2.
    // Using nth_row keeps the count in step with resource_get.
    int n = 0;
    while (nth_row(F(u), "resource", package_id, feature_id, n) >= 0) ++n;
    return n;
}

int resource_get(void* u, const char* package_id, const char* feature_id, int index, RecompLauncherCModResource* out) {
    const int row = nth_row(F(u), "resource", package_id, feature_id, index);
    return row >= 0 && fill_row(F(u), "resource", row, out, kResource);
}

int set_resource_path(void* u, const char* package_id, const char* feature_id, const char* resource_id,
                      const char* path) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "set_resource_path(" + launcher_test_json_quote(package_id) + "," +
                    launcher_test_json_quote(feature_id) + "," + launcher_test_json_quote(resource_id) + "," +
                    launcher_test_json_quote(path) + ")");
    for (int i = 0; i < rows(f, "resource"); ++i) {
        if (!same(f, key("resource", i, "package_id"), package_id) ||
            !same(f, key("resource", i, "feature_id"), feature_id) || !same(f, key("resource", i, "id"), resource_id))
            continue;
        // A null path is stored as empty text, since a std::string cannot be assigned from null.
        // Null or empty also turns installed off, while the row's status stays as the state set
        // it.
        f->values[key("resource", i, "path")] = path ? path : "";
        f->values[key("resource", i, "installed")] = path && *path ? "1" : "0";
    }
    return 1;
}

} // namespace

void launcher_test_netplay_extend(LauncherTestNetplay* f) {
    // The copy has to come before any entry is replaced. The LAN entries call through base, so a
    // copy taken afterwards, or a second call of this function on the same record, would make
    // create_lobby call itself without end.
    f->base = f->cb;
    RecompLauncherCNetplayCallbacks& c = f->cb;
    c.download_mod = download_mod;
    c.download_all_mods = download_all_mods;
    c.mod_download_progress = mod_download_progress;
    c.mod_download_progress_all = mod_download_progress_all;
    c.missing_mod_count = missing_mod_count;
    c.cancel_mod_downloads = cancel_mod_downloads;
    RecompLauncherCModProvider& p = f->mods;
    p.feature_count = feature_count;
    p.feature_get = feature_get;
    p.option_get = option_get;
    p.set_feature_enabled = set_feature_enabled;
    p.resource_count = resource_count;
    p.resource_get = resource_get;
    p.set_resource_path = set_resource_path;
    launcher_test_netplay_extend_lan(f);
}

void launcher_test_netplay_advance(LauncherTestNetplay* f) {
    // With the default step a download started at 0 goes 25, 50, 75 and is installed on the fourth
    // advance.
    const int step = ival(f, "download_step", 25);
    for (int i = 0; i < rows(f, "hostmod"); ++i) {
        if (!ival(f, key("hostmod", i, "running"))) continue;
        const int p = ival(f, key("hostmod", i, "progress")) + step;
        const std::string fail = key("hostmod", i, "fail_at");
        // Failure is tested before completion, so fail_at = 100 fails rather than installs. The
        // test is "at or past": steps of 25 with fail_at = 60 fail at 75.
        if (f->values.count(fail) && p >= ival(f, fail)) {
            f->values.erase(key("hostmod", i, "running"));
            f->values[key("hostmod", i, "progress")] = "-2";
            // A row without an error text leaves any earlier mod_transfer_error in place. If
            // several rows fail in one frame, the last one with a text wins.
            if (const char* e = tval(f, key("hostmod", i, "error"))) f->values["mod_transfer_error"] = e;
        } else if (p >= 100) {
            // Dropping both keys takes the row out of the overall progress, and the installed flag
            // set below lowers missing_mod_count and keeps download_all_mods from starting it
            // again.
            f->values.erase(key("hostmod", i, "running"));
            f->values.erase(key("hostmod", i, "progress"));
            f->values[key("hostmod", i, "installed_locally")] = "1";
        } else {
            f->values[key("hostmod", i, "progress")] = std::to_string(p);
        }
    }
    launcher_test_netplay_advance_lan(f);
}
