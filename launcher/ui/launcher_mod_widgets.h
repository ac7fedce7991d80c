// Small services the Mods page and the PlayStation settings pages build on:
// the integer option control, the author line with its links, a folder's
// file URL and the section headings of a PlayStation settings page. They
// read the host's mod records and never change the provider themselves.
// UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/imgui_compat.h"

// The records as read from a provider: every text ended at its last byte.
void mod_end_texts(RecompLauncherCModFeature* feature);
void mod_end_texts(RecompLauncherCModOption* option);
void mod_end_texts(RecompLauncherCModResource* resource);
void mod_end_texts(RecompLauncherCModChoice* choice);
// One feature or option of a provider read into a zeroed record whose texts
// end at their last byte; false when the provider refuses that index.
bool mod_read_feature(const RecompLauncherCModProvider* provider, int index, RecompLauncherCModFeature* out);
bool mod_read_option(const RecompLauncherCModProvider* provider, const char* package_id,
                     const RecompLauncherCModFeature* feature, int index, RecompLauncherCModOption* out);

// --- the integer option
enum class ModIntegerKind { input, slider, decimal };
struct ModIntegerWidget {
    ModIntegerKind kind = ModIntegerKind::input;
    int decimals = 0; // only for the decimal slider
};
// The value text as a clean decimal, else the minimum; clamped to at most the
// maximum, then to at least the minimum.
int64_t mod_integer_value(const RecompLauncherCModOption& option);
ModIntegerWidget mod_integer_widget(const RecompLauncherCModOption& option);
// The committed value: clamped, then snapped down onto the step grid that
// starts at the minimum (a step of 0 or below is 1).
int64_t mod_integer_commit(const RecompLauncherCModOption& option, int64_t value);

// The edit state of one integer control, by the GUI id of its "##integer".
struct ModIntegerEdit {
    int64_t value = 0;
    std::string source; // the value text last seeded from or committed
};
// Null when that control has no state yet.
const ModIntegerEdit* mod_integer_edit(ImGuiID id);

// Draws the control with its label; true when the user committed, the value
// then in `value_out` as decimal text. The caller pushes an id unique to the
// option around the call.
bool draw_mod_integer_option(const RecompLauncherCModOption& option, char* value_out, size_t value_out_size,
                             bool is_audio_buffer_option);

// --- the author line
struct AuthorSegment {
    std::string text;
    int link = -1; // index into the links; -1 plain author text
};
// The author text cut at the earliest usable link names (on equal positions
// the link listed first); a link is usable when its name and address are
// both non-empty.
std::vector<AuthorSegment> author_segments(const char* author, const RecompLauncherCModAuthorLink* links,
                                           int link_count);
// "by: " and the author text, link names drawn as links; an address that is
// not http:// or https:// is muted plain text with the address as tooltip.
void draw_linkified_mod_author(const char* author, const RecompLauncherCModAuthorLink* links, int link_count,
                               const LauncherTheme& theme);

// --- folder addresses
// Checks the folder and builds its URL; false with the reason in error_out.
bool launcher_directory_url(const char* folder, std::string& url_out, std::string& error_out);
// The percent-encoded file URL of a path (no file system access).
std::string launcher_directory_path_url(const std::filesystem::path& path);

// --- PlayStation settings pages
// The feature with both ids through the provider's feature_count and
// feature_get; the record is left filled (zeroed first).
bool psx_feature(LauncherModel* model, const char* package_id, const char* feature_id,
                 RecompLauncherCModFeature* out);
// The section headings of one page of "psx.runtime.settings", in the order
// first seen; a heading equal to the feature's group or name is left out.
std::vector<std::string> psx_page_headings(LauncherModel* model, const char* feature_id);
