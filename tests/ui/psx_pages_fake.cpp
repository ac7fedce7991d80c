// The PlayStation settings pages' packages on the fake mod provider.
#include "tests/ui/psx_pages_fake.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Fills the fake mod provider with features, options and choices for the settings pages, and gives
// a host a parsed resolution list. Adder works as a cursor: feature() opens a feature and
// remembers its key, and the option calls after it append to that feature, so the order of calls
// is the order of the lists. Options are stored under package and feature, choices under the
// option id alone. The resolution arrays are static and the host keeps pointers into them, so a
// later parse changes what an earlier host reads.
struct Adder {
    LauncherTestMods* mods;
    std::string key; // "package/feature" of the feature being filled

    void feature(const char* package_id, const char* id, const char* name, int enabled, const char* notice = "") {
        RecompLauncherCModFeature f;
        memset(&f, 0, sizeof f);
        snprintf(f.package_id, sizeof f.package_id, "%s", package_id);
        snprintf(f.id, sizeof f.id, "%s", id);
        snprintf(f.name, sizeof f.name, "%s", name);
        snprintf(f.package_name, sizeof f.package_name, "%s", name);
        snprintf(f.group, sizeof f.group, "%s", !strcmp(package_id, "psx.runtime.settings") ? "Runtime" : "Display");
        snprintf(f.notice, sizeof f.notice, "%s", notice);
        f.enabled = enabled;
        mods->features.push_back(f);
        key = std::string(package_id) + "/" + id;
        // The lookup alone creates an empty option list, so a feature with no options still has an
        // entry.
        mods->options[key];
    }
    // Appends to the feature opened last, so feature() has to come first. The value is also stored
    // as the default. The returned reference points into the list and is good only until the next
    // option is appended there.
    RecompLauncherCModOption& option(const char* id, const char* label, uint32_t kind, const char* value,
                                     const char* section = "") {
        RecompLauncherCModOption o;
        memset(&o, 0, sizeof o);
        snprintf(o.id, sizeof o.id, "%s", id);
        snprintf(o.label, sizeof o.label, "%s", label);
        snprintf(o.value_text, sizeof o.value_text, "%s", value);
        snprintf(o.default_text, sizeof o.default_text, "%s", value);
        snprintf(o.section, sizeof o.section, "%s", section);
        o.kind = kind;
        mods->options[key].push_back(o);
        return mods->options[key].back();
    }
    void flag(const char* id, const char* label, bool on, const char* section = "") {
        option(id, label, 0, on ? "true" : "false", section);
    }
    void choice(const char* id, const char* label, const char* value, std::initializer_list<const char*> values) {
        option(id, label, 1, value).choice_count = (int32_t)values.size();
        // The key has no package or feature in it: two options sharing an id would share one list,
        // and the later call would replace the earlier one's choices.
        std::vector<RecompLauncherCModChoice>& list = mods->choices[id];
        list.clear();
        for (const char* v : values) {
            RecompLauncherCModChoice c;
            memset(&c, 0, sizeof c);
            snprintf(c.value, sizeof c.value, "%s", v);
            snprintf(c.label, sizeof c.label, "%s", v);
            list.push_back(c);
        }
    }
    void integer(const char* id, const char* label, const char* value, int lo, int hi, const char* section = "") {
        RecompLauncherCModOption& o = option(id, label, 2, value, section);
        o.minimum = lo;
        o.maximum = hi;
        o.step = 1;
    }
};

int32_t g_values[8];
std::string g_label_text[8];
const char* g_labels[8];

} // namespace

void psx_pages_fake_add(LauncherTestMods* mods, bool pgxp) {
    Adder a{mods, ""};
    a.feature("psx.runtime.settings", "general", "General", 1);
    a.flag("video.fast_boot", "Fast boot", false);
    a.flag("runtime.fast_cd", "Fast disc reads", false, "Runtime");
    a.flag("audio.reverb", "Reverb", true);
    a.flag("controller.analog_mode", "Analog mode", false);
    // This section matches neither the feature's group nor its name, so the row gets a heading of
    // its own instead of a card.
    a.flag("memcard.per_game", "A card per game", false, "Memory cards");

    a.feature("psx.runtime.settings", "display", "Display", 1);
    // Tests reach this list by index: entry 0 is geometry correction and entry 2 is antialiasing,
    // so a new option belongs after those.
    a.flag("video.geometry_correction", "Geometry correction", false);
    a.flag("video.perspective_texturing", "Perspective texturing", false);
    a.choice("video.antialiasing_mode", "Antialiasing mode", "off", {"off", "fxaa", "fxaa_hq"});
    a.choice("video.dithering", "Dithering", "on", {"on", "fine", "off"});
    a.choice("video.texture_lod", "Texture detail", "off", {"off", "mipmap"});
    a.choice("video.anisotropic_filtering", "Anisotropic filtering", "1", {"1", "2", "4", "8", "16"});
    a.flag("video.fmv_chroma_smoothing", "FMV chroma smoothing", false);
    a.flag("video.accurate_blending", "Accurate blending", true);
    a.integer("video.bloom", "Bloom", "0", 0, 10, "Display");
    a.option("video.post_shader", "Post shader", 3, "");
    a.integer("video.supersample", "Supersample", "1", 1, 4);
    a.flag("video.pgxp_depth_buffer", "PGXP depth buffer", false);
    a.flag("video.scanline_glow", "Scanline glow", false, "Presentation");

    if (pgxp) {
        // Shares the feature id "pgxp" with the enhancement package below; the package part of the
        // key keeps their option lists apart.
        a.feature("psx.runtime.settings", "pgxp", "PGXP", 1);
        a.flag("pgxp.vertex_precision", "Vertex precision", true);
        a.flag("pgxp.texture_correction", "Texture correction", true);
    }

    // The packages start in the opposite state to the one the Best preset writes: this one is off
    // and gets switched on, while pgxp and crt-filter are on and get switched off.
    a.feature("psx.enhancement.image-filtering", "image-filtering", "Image filtering", 0);
    a.choice("smoothing", "Smoothing", "sharp", {"sharp", "smooth"});
    a.choice("texture_filtering", "Texture filtering", "nearest", {"nearest", "bilinear"});
    a.choice("fmv_filtering", "FMV filtering", "nearest", {"nearest", "bilinear", "bicubic"});

    a.feature("psx.enhancement.internal-resolution", "internal-resolution", "Internal resolution", 0);
    a.choice("resolution", "Resolution", "1x", {"1x", "2x", "4x"});

    a.feature("psx.enhancement.pgxp", "pgxp", "PGXP CPU", 1);
    a.flag("cpu_mode", "CPU mode", false);
    a.flag("precise_culling", "Precise culling", false);

    a.feature("psx.enhancement.crt-filter", "crt-filter", "CRT filter", 1, "Drawn over the picture by the GPU.");
    a.integer("curvature", "Curvature", "20", 0, 100);
}

bool psx_pages_fake_host(RecompLauncherCHost* host, const char* resolutions) {
    host->frame_interp_offered = 1;
    // Without a list the host keeps its own resolutions; only the frame interpolation offer has
    // changed.
    if (!resolutions) return true;
    int n = 0;
    for (const char* p = resolutions; *p;) {
        char* end = nullptr;
        const long v = strtol(p, &end, 10);
        // Rejects an entry without digits, a value outside 1 to 100000, a ninth entry and a number
        // followed by something other than a comma. The count is tested before the arrays are
        // written.
        if (end == p || v < 1 || v > 100000 || n == 8 || (*end && *end != ',')) return false;
        g_values[n] = (int32_t)v;
        // "1,2,4,1080" becomes "Native", "2x", "4x" and "1080p"; the switch from a factor to a
        // line count is at 100.
        g_label_text[n] = v == 1 ? "Native" : (v >= 100 ? std::to_string(v) + "p" : std::to_string(v) + "x");
        // Taken after the string is assigned, since assigning may move its buffer.
        g_labels[n] = g_label_text[n].c_str();
        ++n;
        p = *end ? end + 1 : end;
        // A trailing comma, as in "1,2,", leaves nothing to parse after it and is refused.
        if (*end && !*p) return false;
    }
    if (n == 0) return false;
    // The host's resolution fields are written only once the whole list has parsed, so a refused
    // list leaves them as they were.
    host->resolution_values = g_values;
    host->resolution_labels = g_labels;
    host->resolution_count = n;
    host->resolution_offered = 1;
    return true;
}
