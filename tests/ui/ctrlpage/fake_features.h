// A mod provider whose features come from a table, for the controller page's
// camera section.
#pragma once
#include <cstring>
#include <vector>

#include "launcher/model/launcher_model.h"

// Each row: enabled, camera controls, whether its query succeeds; `fill`
// leaves every text of the record without its end.
struct Features {
    struct Row {
        int enabled, camera, ok;
    };
    std::vector<Row> rows;
    bool fill = false;
    RecompLauncherCModProvider table{};
    Features() {
        table.user = this;
        table.feature_count = [](void* u) { return (int)static_cast<Features*>(u)->rows.size(); };
        table.feature_get = [](void* u, int i, RecompLauncherCModFeature* out) {
            Features* f = static_cast<Features*>(u);
            const Row& r = f->rows[(size_t)i];
            if (f->fill) std::memset(out, 'x', sizeof *out);
            out->enabled = r.enabled;
            out->camera_controls = r.camera;
            return r.ok;
        };
    }
};
