// Disc layout: a CD-i volume (disc label, path table, directories, files) or
// an ISO 9660 image wrapped sector by sector, written as raw Mode-2 sectors.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "sector.h"

struct DiscItem {
    enum Kind { Data, Module, Audio } kind;
    std::string source;  // file path, or "tone:..." for audio
    std::string path;    // path on the disc, '/'-separated
    uint8_t channel = 0; // audio
    uint32_t stride = 0; // audio: one sound sector every stride sectors (0: real time)
};

struct DiscOptions {
    std::string volume = "CDI_DISC";
    std::string application;  // the CD-i application file the player starts
    bool verbose = false;
};

// Writes consecutive raw sectors from LBA 0.
struct SectorSink {
    FILE* file = nullptr;
    uint32_t next = 0;
    bool write(Subheader sub, const uint8_t* data);
};

bool mkdisc_write_cdi(const DiscOptions& options, const std::vector<DiscItem>& items, SectorSink* sink,
                      std::string* error);
bool mkdisc_wrap_iso(const std::string& iso, SectorSink* sink, std::string* error);
