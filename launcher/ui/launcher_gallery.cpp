// The artwork gallery view: the disc's pictures loaded once per serial,
// arrows to step through them and the "Cover gallery" modal.
#include <cstring>

#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

// Keeps the pictures of the current disc serial in g_artwork and draws one of them with its
// controls. draw_artwork_gallery first lets follow_serial reload on a changed serial, then brings
// the index into range, draws the picture and finally submits the enlarged popup. g_artwork owns
// its textures, which are released on a serial change or by artwork_gallery_free. When no picture
// was loaded, g_boxart is shown instead.
ArtworkGallery g_artwork;

namespace {

// Loading and releasing go through this pair, so artwork_set_loader can replace both. Swap them
// only while no textures are held, since a texture from one loader would otherwise go to the
// other's release function.
LauncherTexture* (*s_load)(LauncherTexture*, const char*) = launcher_texture_load;
void (*s_release)(LauncherTexture*) = launcher_texture_free;

// Also protects fit, which divides by the width and height.
bool usable(const LauncherTexture& t) {
    return t.id != 0 && t.width > 0 && t.height > 0;
}

// The vector holds plain handles, so each texture is released before the list is emptied. The key
// is left to the callers.
void clear_textures() {
    for (LauncherTexture& t : g_artwork.textures) s_release(&t);
    g_artwork.textures.clear();
    g_artwork.paths.clear();
    g_artwork.index = 0;
    g_artwork.enlarged = false;
}

std::filesystem::path artwork_base(const LauncherModel* m) {
    if (m->artwork_root && *m->artwork_root) return std::filesystem::path(m->artwork_root);
    std::filesystem::path root = std::filesystem::path(asset("")).lexically_normal();
    // A path ending in a separator has no file name, so its parent is the same folder without the
    // separator: /opt/app/ becomes /opt/app.
    if (!root.empty() && !root.has_filename()) root = root.parent_path();
    return root / "artwork";
}

// A serial differing from the key (length or bytes) drops the lists and
// loads the new folder's pictures within the pixel budget.
void follow_serial(const LauncherModel* m) {
    const char* s = m->disc_check.serial;
    // strnlen keeps the read inside the array even when the serial fills it without a terminator.
    const std::string serial(s, strnlen(s, sizeof m->disc_check.serial));
    if (serial == g_artwork.key) return;
    clear_textures();
    // Stored before loading, so a serial without usable pictures is not scanned again every frame.
    g_artwork.key = serial;
    if (serial.empty()) return;
    g_artwork.paths = launcher_artwork::scan(artwork_base(m), serial);
    long long total = 0;
    for (const std::filesystem::path& p : g_artwork.paths) {
        LauncherTexture t{};
        s_load(&t, p.string().c_str());
        if (!usable(t)) {
            s_release(&t);
            continue;
        }
        const long long px = (long long)t.width * t.height;
        // A picture over the budget is skipped rather than ending the loop, so a smaller one after
        // it can still fit. Textures can therefore be fewer than paths, and their indices need not
        // match.
        if (total + px > kArtworkPixelBudget) {
            s_release(&t);
            continue;
        }
        total += px;
        g_artwork.textures.push_back(t);
    }
}

// The smaller ratio wins, so the whole picture fits and keeps its shape. A 600 x 800 picture in a
// 300 x 300 box is scaled by 0.375 to 225 x 300; small pictures are enlarged.
ImVec2 fit(const LauncherTexture& t, float box_w, float box_h) {
    const float fx = box_w / (float)t.width, fy = box_h / (float)t.height;
    const float f = fx < fy ? fx : fy;
    return ImVec2((float)t.width * f, (float)t.height * f);
}

void draw_modal(const LauncherTexture& t) {
    const ImVec2 ds = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowSize(ImVec2(ds.x * 0.8f, ds.y * 0.85f), ImGuiCond_Appearing);
    ImGui::SetNextWindowPos(ImVec2(ds.x * 0.5f, ds.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // The translated title is also the popup's id, so it must equal the one given to OpenPopup. A
    // false result means nothing was begun, so EndPopup must not be called.
    if (!ImGui::BeginPopupModal(launcher_i18n_text("Cover gallery"), &g_artwork.enlarged,
                                ImGuiWindowFlags_NoSavedSettings))
        return;
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float fh = ImGui::GetFrameHeightWithSpacing();
    // Two rows are held back for the Close button below the picture.
    float box_h = avail.y - 2 * fh;
    if (box_h < 1) box_h = 1;
    const ImVec2 size = fit(t, avail.x < 1 ? 1 : avail.x, box_h);
    const ImVec2 p = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(p.x + (avail.x - size.x) * 0.5f, p.y));
    const ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddImage(ui_tex(t.id), a, ImVec2(a.x + size.x, a.y + size.y));
    // AddImage takes no layout space, so this item reserves the picture's area.
    ImGui::InvisibleButton("##large_cover", size);
    if (ImGui::Button(launcher_i18n_text("Close"))) {
        g_artwork.enlarged = false;
        ImGui::CloseCurrentPopup();
    }
    ui_note_item("gallery.close");
    ImGui::EndPopup();
}

} // namespace

// Passing null for either function restores its default.
void artwork_set_loader(LauncherTexture* (*load)(LauncherTexture*, const char*), void (*release)(LauncherTexture*)) {
    s_load = load ? load : launcher_texture_load;
    s_release = release ? release : launcher_texture_free;
}

void artwork_gallery_free() {
    clear_textures();
    // With the key emptied too, the next draw loads the pictures of a non-empty serial again.
    g_artwork.key.clear();
}

void draw_artwork_gallery(LauncherModel* m, float height, float width) {
    follow_serial(m);
    const unsigned count = (unsigned)g_artwork.textures.size();
    if (g_artwork.index >= count) g_artwork.index = 0;
    const LauncherTexture shown = count ? g_artwork.textures[g_artwork.index] : g_boxart;
    if (!usable(shown)) {
        hero_boxart_centered(LauncherTexture{}, height, width);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::TextDisabled("%s", launcher_i18n_text("No readable cover images in this folder."));
        ImGui::PopTextWrapPos();
        return;
    }
    const float fh = ImGui::GetFrameHeight();
    // Room for an arrow is left on both sides, so the picture stays centred between them.
    const float gutter = count > 1 ? fh + 4 : 0;
    float box_w = width - 2 * gutter;
    if (box_w < 1) box_w = 1;
    const ImVec2 size = fit(shown, box_w, height);
    const ImVec2 start = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(start.x + gutter + (box_w - size.x) * 0.5f, start.y));
    const ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddImage(ui_tex(shown.id), a, ImVec2(a.x + size.x, a.y + size.y));
    if (ImGui::InvisibleButton("##enlarge_cover", size)) {
        g_artwork.enlarged = true;
        ImGui::OpenPopup(launcher_i18n_text("Cover gallery"));
    }
    ui_note_item("game.picture");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_i18n_text("Click to enlarge"));
    if (count > 1) {
        ImGui::SetCursorPos(ImVec2(start.x, start.y + height * 0.5f));
        // Wraps at both ends: with three pictures, previous goes from 0 to 2 and next from 2 to 0.
        // The test for 0 avoids an unsigned underflow.
        if (ImGui::ArrowButton("##cover_previous", ImGuiDir_Left))
            g_artwork.index = g_artwork.index == 0 ? count - 1 : g_artwork.index - 1;
        ui_note_item("game.cover_previous");
        ImGui::SetCursorPos(ImVec2(start.x + width - fh, start.y + height * 0.5f));
        if (ImGui::ArrowButton("##cover_next", ImGuiDir_Right)) g_artwork.index = (g_artwork.index + 1) % count;
        ui_note_item("game.cover_next");
    }
    // The arrows moved the cursor, so it is put back under the picture before the counter and
    // whatever follows.
    ImGui::SetCursorPos(ImVec2(start.x, start.y + size.y));
    ImGui::Dummy(ImVec2(width, 0));
    if (count > 1) ImGui::TextDisabled("%u / %u", g_artwork.index + 1, count);
    // Reads the picture again instead of using shown, since an arrow may have changed the index in
    // this frame.
    draw_modal(count ? g_artwork.textures[g_artwork.index] : g_boxart);
}
