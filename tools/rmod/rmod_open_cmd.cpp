// rmod open ROOT GAME SHA [STEP...]: opens a mods folder through the flat
// interface, runs the steps, and prints the handle's catalog as JSON.
#include <cstdio>
#include <vector>
#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_scan.h"
#include "mods/rmod_selection.h"
#include "rmod_commands.h"
#include "rmod_json.h"
#include "rmod_steps.h"

// std::map iterates in key order, so the members come out sorted and the output doesn't depend on
// the order in which values were set.
static void text_map(JsonOut& j, const char* name, const std::map<std::string, std::string>& m) {
    j.key(name);
    j.open('{');
    for (const auto& [k, v] : m) j.field(k.c_str(), v);
    j.close('}');
}

// Creates and initializes the handle, runs the steps, then dumps the resulting state. Each return
// after a successful create has to destroy the handle first.
int rmod_cmd_open(int argc, char** argv) {
    if (argc < 3) return 2;
    Runtime* handle = rmod_create();
    if (!handle) return rmod_refuse("out of memory");
    if (!rmod_initialize(handle, argv[0], argv[1], argv[2])) {
        // The message is fetched from the handle, so it is printed before the handle is destroyed.
        const int code = rmod_refuse(rmod_error(handle));
        rmod_destroy(handle);
        return code;
    }
    JsonOut j;
    j.open('{');
    j.key("steps");
    j.open('[');
    // The loop has no increment because rmod_run_step advances the index. For "enable P F 1 commit
    // X" it goes from 3 to 7 to 9.
    for (int at = 3; at < argc;) {
        StepResult step;
        if (!rmod_run_step(handle, argc, argv, &at, step)) {
            // A malformed step drops the JSON collected so far and prints none of it, but the
            // steps before it have already run on the handle.
            rmod_destroy(handle);
            return 2;
        }
        j.open('{');
        j.field("step", step.name);
        // A refused step doesn't end the loop here: its result and error are recorded and the next
        // step runs, unlike in rmod_cmd_steps. The error and the diagnostic count are read at
        // once, so they show the state right after this step.
        j.field("result", int64_t(step.result));
        j.field("error", rmod_error(handle));
        j.field("diagnostics", int64_t(rmod_diagnostic_count(handle)));
        j.close('}');
    }
    j.close(']');
    j.key("packages");
    j.open('[');
    // Packages are grouped by id and then by version, so an id with two versions gives two entries
    // in this flat array.
    for (const auto& [id, versions] : handle->packages) {
        for (const auto& [version, p] : versions) {
            j.open('{');
            j.field("id", p.id);
            j.field("version", p.version);
            j.field("root", p.root.string());
            j.close('}');
        }
    }
    j.close(']');
    j.key("features");
    j.open('[');
    const uint64_t count = rmod_feature_count(handle);
    for (uint64_t i = 0; i < count; ++i) {
        ModFeatureInfo f;
        // An index the lookup refuses is left out of the array, so f is read only after a
        // successful call.
        if (!rmod_feature_at(handle, i, &f)) continue;
        j.open('{');
        j.field("package_id", f.package_id);
        j.field("feature_id", f.feature_id);
        j.field("name", f.name);
        j.field("description", f.description);
        j.field("enabled", int64_t(f.enabled));
        j.close('}');
    }
    j.close(']');
    j.key("selections");
    j.open('[');
    for (const auto& [id, selection] : handle->selections) {
        j.open('{');
        j.field("id", id);
        j.field("version", selection.version);
        j.key("features");
        j.open('[');
        for (const auto& [fid, f] : selection.features) {
            j.open('{');
            j.field("id", fid);
            j.field("enabled", f.enabled);
            j.field("enabled_set", f.enabled_set);
            text_map(j, "values", f.values);
            text_map(j, "resources", f.resources);
            j.close('}');
        }
        j.close(']');
        j.close('}');
    }
    j.close(']');
    j.field("valid", handle->valid);
    j.key("diagnostics");
    j.open('[');
    for (uint64_t i = 0; i < rmod_diagnostic_count(handle); ++i) {
        ModDiagnosticInfo d;
        rmod_diagnostic_at(handle, i, &d);
        j.open('{');
        j.field("package_id", d.package_id);
        j.field("feature_id", d.feature_id);
        j.field("related_package_id", d.related_package_id);
        j.field("related_feature_id", d.related_feature_id);
        j.field("subject", d.subject);
        j.field("message", d.message);
        j.close('}');
    }
    j.close(']');
    j.close('}');
    // Printed in one go at the end. The exit code is 0 even if steps were refused or diagnostics
    // exist; a caller has to look at the JSON for those.
    printf("%s\n", j.text.c_str());
    rmod_destroy(handle);
    return 0;
}

// rmod steps ROOT GAME SHA STEP...: one line per successful step, the first
// refusal's text alone on standard error.
int rmod_cmd_steps(int argc, char** argv) {
    // At least one step is required, whereas rmod_cmd_open accepts none.
    if (argc < 4) return 2;
    Runtime* handle = rmod_create();
    if (!handle) return rmod_refuse("out of memory");
    int code = 0;
    if (!rmod_initialize(handle, argv[0], argv[1], argv[2])) code = rmod_refuse(rmod_error(handle));
    // The code doubles as the stop flag: a failed initialization skips the loop, and the first
    // refusal or usage error ends it. All these paths then share the single destroy below.
    for (int at = 3; code == 0 && at < argc;) {
        StepResult step;
        if (!rmod_run_step(handle, argc, argv, &at, step)) {
            code = 2;
        } else if (!step.result) {
            code = rmod_refuse(rmod_error(handle));
        } else {
            // The separating space is written only with extra text: "ok enable", but "ok commit"
            // followed by the hex identity. Lines already printed stay when a later step is
            // refused.
            printf("ok %s%s%s\n", step.name.c_str(), step.extra.empty() ? "" : " ", step.extra.c_str());
        }
    }
    rmod_destroy(handle);
    return code;
}
