// A sample trusted plugin, linked into the tests and registered as a host
// would: its entry reads an option, a resource and an asset, and registers a
// reset and a frame callback; everything it sees is recorded here.
#pragma once
#include <string>
#include <vector>

struct SampleSeen {
    std::vector<std::string> events;  // "reset", "entry:<plugin>", "frame"
    std::string option, resource, asset;
    int option_ok = -1, resource_ok = -1, asset_ok = -1;
};
extern SampleSeen g_sample;

// Reads option "speed", resource "track" and asset "data/info.txt".
void sample_plugin_entry();
// Records its entry only.
void second_plugin_entry();
