// A mod provider over the real mod catalog, for the Mods page's tests and
// the demo host's `--mods catalog`: every feature of every selected package
// version in catalog order, the packages and their versions, installation,
// validation findings and the commit, all through the runtime's flat
// interface. Test code; the player opens no mod catalog.
#pragma once
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"
#include "mods/rmod.h"

struct CatalogModProvider {
    RecompLauncherCModProvider provider{};
    Runtime* handle = nullptr;
    std::string root;     // empty: no folder, nothing is opened or written
    std::string game_id;
    std::string image_sha256;
    std::string open_error; // the one catalog problem when opening failed
    std::string error;      // the provider's own refusal texts

    // Opens root (created by the catalog when missing) for this target.
    CatalogModProvider(const std::string& root, const std::string& game_id, const std::string& image_sha256);
    ~CatalogModProvider();
    CatalogModProvider(const CatalogModProvider&) = delete;
    CatalogModProvider& operator=(const CatalogModProvider&) = delete;
};

// The file a commit digests: the BIN a CUE sheet names (beside the sheet),
// else the image itself.
std::string catalog_image_data_path(const std::string& image);
// The lower-case SHA-256 of a file; empty when it cannot be read.
std::string catalog_file_sha256(const std::string& path);
