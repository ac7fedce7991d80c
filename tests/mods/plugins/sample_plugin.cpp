/*
 * Supplies two plugin entries that log to one global record, so a test can compare the order of
 * entries, resets and frames with the values the queries returned.
 */
#include "sample_plugin.h"
#include "mods/rmod_plugins.h"

SampleSeen g_sample;

static void sample_reset() { g_sample.events.push_back("reset"); }
static void sample_frame() { g_sample.events.push_back("frame"); }

void sample_plugin_entry() {
    g_sample.events.push_back("entry:sample");
    char buf[512];
    g_sample.option_ok = internal_mod_option("speed", buf, sizeof buf);
    // Text is copied on success alone, so a refused query leaves the string empty and its flag 0
    // instead of -1.
    if (g_sample.option_ok) g_sample.option = buf;
    g_sample.resource_ok = internal_mod_resource("track", buf, sizeof buf);
    if (g_sample.resource_ok) g_sample.resource = buf;
    g_sample.asset_ok = internal_mod_asset("data/info.txt", buf, sizeof buf);
    if (g_sample.asset_ok) g_sample.asset = buf;
    internal_mod_register_reset_callback(sample_reset);
    internal_mod_register_frame_callback(sample_frame);
    // The repeat is deliberate: tests expect the list to keep one entry.
    internal_mod_register_frame_callback(sample_frame);
}

void second_plugin_entry() { g_sample.events.push_back("entry:second"); }
