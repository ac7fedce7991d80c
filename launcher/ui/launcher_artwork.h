// The artwork gallery: the picture files of a folder named after the disc's
// serial, in artwork order (front, back, disc, the rest), and the view that
// shows them with arrows and an enlarged modal. UI thread only.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_texture.h"

namespace launcher_artwork {
// The picture paths in the folder `name` under `base`, in artwork order;
// empty for a name that is not 1..64 bytes of [A-Za-z0-9_.-] or begins with
// ".", for a folder that cannot be read, or on any error. Never throws.
std::vector<std::filesystem::path> scan(const std::filesystem::path& base, const std::string& name);
// 0 "front", 1 "back", 2 "disc" in the lower-cased file name, else 3.
int rank(const std::filesystem::path& path);
// The artwork order: by rank, then by the full paths' UTF-8 bytes.
bool before(const std::filesystem::path& a, const std::filesystem::path& b);
} // namespace launcher_artwork

struct ArtworkGallery {
    std::string key; // the serial the lists belong to
    std::vector<std::filesystem::path> paths;
    std::vector<LauncherTexture> textures;
    unsigned index = 0;
    bool enlarged = false;
};
extern ArtworkGallery g_artwork;

constexpr long long kArtworkPixelBudget = 33554432;

void draw_artwork_gallery(LauncherModel* model, float height, float width);
// Frees the gallery's textures and empties it (the frame loop's shutdown).
void artwork_gallery_free();
// Scans since process start (the benchmark's check that frames only draw).
unsigned artwork_scan_count();
// The loader and freer the gallery uses; null restores the texture loader's
// own (tests load without a GL context).
void artwork_set_loader(LauncherTexture* (*load)(LauncherTexture*, const char*), void (*release)(LauncherTexture*));
