// The integer option control, the author line, folder URLs and the
// PlayStation page headings.
#include "launcher/ui/launcher_mod_widgets.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unordered_map>

#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/settings_audio.h"

namespace {

// Turns the fixed-size records that a mod provider's callbacks fill into widgets, URLs and lists
// of headings. A record is zeroed, filled and has its texts ended before its strings are compared
// or copied, so the later code can treat them as C strings. An integer option is parsed from its
// value text, shown by a widget chosen from its limits and divisor, held in `edits` from frame to
// frame, and clamped and snapped to its step on commit. Author lines are cut into segments before
// drawing, and a folder is checked on disk before its path is encoded.
template <size_t N> void end_text(char (&text)[N]) {
    text[N - 1] = '\0';
}

// Lives until the process exits; UI thread only.
std::unordered_map<ImGuiID, ModIntegerEdit> edits;

constexpr int64_t kSliderLimit = (int64_t)1 << 62;      // ImGui's S64 slider range
constexpr int64_t kExactDouble = ((int64_t)1 << 53) - 1; // largest exact integer of a double

int64_t clamp_value(const RecompLauncherCModOption& o, int64_t v) {
    // The minimum is applied last, so it wins when the limits are crossed: with maximum 5 and
    // minimum 10 every value comes out as 10.
    if (v > o.maximum) v = o.maximum;
    if (v < o.minimum) v = o.minimum;
    return v;
}

} // namespace

void mod_end_texts(RecompLauncherCModFeature* f) {
    end_text(f->id);
    end_text(f->package_id);
    end_text(f->version);
    end_text(f->package_name);
    end_text(f->name);
    end_text(f->authors);
    for (RecompLauncherCModAuthorLink& l : f->links) {
        end_text(l.name);
        end_text(l.url);
    }
    // author_segments uses the count it is given as a loop bound over the links, so a negative or
    // oversized count from a provider is held to 0 to 8 here.
    if (f->link_count < 0) f->link_count = 0;
    if (f->link_count > 8) f->link_count = 8;
    end_text(f->description);
    end_text(f->source_label);
    end_text(f->source_url);
    end_text(f->group);
    end_text(f->notice);
}

void mod_end_texts(RecompLauncherCModOption* o) {
    end_text(o->id);
    end_text(o->label);
    end_text(o->description);
    end_text(o->section);
    end_text(o->value_text);
    end_text(o->default_text);
}

void mod_end_texts(RecompLauncherCModResource* r) {
    end_text(r->id);
    end_text(r->label);
    end_text(r->description);
    end_text(r->path);
    end_text(r->status);
    end_text(r->patterns);
    end_text(r->type_label);
    end_text(r->kind);
}

void mod_end_texts(RecompLauncherCModChoice* c) {
    end_text(c->value);
    end_text(c->label);
}

bool mod_read_feature(const RecompLauncherCModProvider* p, int index, RecompLauncherCModFeature* out) {
    // Zeroing first means a field the callback leaves alone reads as 0 or as empty text. When the
    // callback refuses, the texts have not been ended, so use `out` only after a true result.
    memset(out, 0, sizeof *out);
    if (!p->feature_get(p->user, index, out)) return false;
    mod_end_texts(out);
    return true;
}

bool mod_read_option(const RecompLauncherCModProvider* p, const char* package_id, const RecompLauncherCModFeature* f,
                     int index, RecompLauncherCModOption* out) {
    memset(out, 0, sizeof *out);
    // Same order as in mod_read_feature: zero, fill, end the texts. psx_page_headings walks
    // `index` from 0 up to the feature's option_count.
    if (!p->option_get(p->user, package_id, f, index, out)) return false;
    mod_end_texts(out);
    return true;
}

// ------------------------------------------------------------ integers

int64_t mod_integer_value(const RecompLauncherCModOption& o) {
    const char* text = o.value_text;
    const char* end = text + strnlen(text, sizeof o.value_text);
    int64_t v = 0;
    // from_chars takes a leading minus but no plus sign or blanks, and the check against `end`
    // rejects trailing characters. So "12px", an empty text and a number too big for 64 bits all
    // give the minimum; the last is not clamped to the maximum.
    const std::from_chars_result r = std::from_chars(text, end, v, 10);
    if (r.ec != std::errc() || r.ptr != end) v = o.minimum;
    return clamp_value(o, v);
}

ModIntegerWidget mod_integer_widget(const RecompLauncherCModOption& o) {
    ModIntegerWidget w;
    if (!o.slider) return w;
    // A divisor below 2 means whole numbers. ImGui asserts on an S64 slider whose limits pass half
    // the type's range, so an option with wider limits keeps the default input box.
    if (o.display_divisor < 2) {
        if (o.minimum >= -kSliderLimit && o.maximum <= kSliderLimit - 1) w.kind = ModIntegerKind::slider;
        return w;
    }
    // The decimal slider works in doubles, so both limits must lie where a double holds each
    // integer exactly; beyond that a drag could land on a neighbouring value. Wider options keep
    // the input box, which shows the undivided number.
    if (o.maximum <= kExactDouble && o.minimum >= -kExactDouble) {
        w.kind = ModIntegerKind::decimal;
        w.decimals = 1;
        // A divisor of 10 gives 1 decimal, 100 gives 2 and 1000 gives 3. Stopping at 19 keeps a
        // remaining 10 from adding a digit, while 20 still gets 2, since one unit is then 0.05.
        for (int64_t s = o.display_divisor; s > 19; s /= 10) ++w.decimals;
    }
    return w;
}

int64_t mod_integer_commit(const RecompLauncherCModOption& o, int64_t value) {
    // With minimum -10, step 4 and value 5 the distance is 15, the remainder 3 and the result 2.
    // Snapping goes down, so a maximum off the grid cannot be committed: 0 to 10 in steps of 4
    // ends at 8.
    const int64_t v = clamp_value(o, value);
    const uint64_t step = o.step > 0 ? (uint64_t)o.step : 1u;
    // Unsigned: the distance from the minimum may not fit a signed value.
    const uint64_t rem = ((uint64_t)v - (uint64_t)o.minimum) % step;
    return (int64_t)((uint64_t)v - rem);
}

const ModIntegerEdit* mod_integer_edit(ImGuiID id) {
    // Uses find, so asking about a control that was not drawn adds no entry. Entries are not
    // erased and an unordered_map keeps its elements in place as it grows, so the pointer stays
    // valid while later draws change what it points to.
    auto it = edits.find(id);
    return it == edits.end() ? nullptr : &it->second;
}

bool draw_mod_integer_option(const RecompLauncherCModOption& o, char* value_out, size_t value_out_size,
                             bool is_audio_buffer_option) {
    mod_option_control(o.label);
    const int64_t value = mod_integer_value(o);
    // The audio slider is used when the limits and step are exactly these; with other numbers the
    // option gets the general control. This path keeps no edit state and passes a true result
    // straight to the caller.
    if (is_audio_buffer_option && o.minimum == 20 && o.maximum == 180 && o.step == 5) {
        int ms = (int)value;
        if (!draw_audio_buffer_slider("##audio_buffer", &ms)) return false;
        snprintf(value_out, value_out_size, "%d", ms);
        return true;
    }
    const char* text = o.value_text;
    const size_t text_len = strnlen(text, sizeof o.value_text);
    // No keep-alive: the input box's own group must see its field go active.
    ModIntegerEdit& e = edits[ImGui::GetCurrentWindow()->GetIDNoKeepAlive("##integer")];
    // The edit value is reseeded only when the option's text differs from the last one recorded,
    // so an unfinished drag is not overwritten each frame, yet a change made elsewhere still shows
    // up.
    if (e.source.compare(0, std::string::npos, text, text_len) != 0) {
        e.value = value;
        e.source.assign(text, text_len);
    }
    int64_t step = o.step > 0 ? o.step : 1;
    const ModIntegerWidget w = mod_integer_widget(o);
    bool changed = false;
    if (w.kind == ModIntegerKind::slider) {
        changed = ImGui::SliderScalar("##integer", ImGuiDataType_S64, &e.value, &o.minimum, &o.maximum, "%lld");
    } else if (w.kind == ModIntegerKind::decimal) {
        // Only the display is divided: with a divisor of 100 a stored 29 is shown as 0.29, while
        // `e.value` stays the undivided integer.
        const double scale = (double)o.display_divisor;
        double shown = (double)e.value / scale;
        const double lo = (double)o.minimum / scale, hi = (double)o.maximum / scale;
        char format[16];
        snprintf(format, sizeof format, "%%.%df", w.decimals);
        if (ImGui::SliderScalar("##integer", ImGuiDataType_Double, &shown, &lo, &hi, format,
                                ImGuiSliderFlags_AlwaysClamp)) {
            // Rounds instead of truncating: 0.29 * 100 falls just below 29 in a double, and a
            // plain cast would store 28.
            e.value = (int64_t)std::llround(shown * scale);
            changed = true;
        }
    } else {
        changed = ImGui::InputScalar("##integer", ImGuiDataType_S64, &e.value, &step, nullptr, "%lld");
    }
    // Typing or dragging stays in the edit state; leaving the control after
    // an edit, or a change made without holding it (a step button, a
    // keyboard or pad nudge), commits.
    const bool commit = ImGui::IsItemDeactivatedAfterEdit() || (changed && !ImGui::IsItemActive());
    if (!commit) return false;
    // Limits and step are enforced here, so a typed number may be out of range or off the grid
    // while the field is held.
    const int64_t c = mod_integer_commit(o, e.value);
    snprintf(value_out, value_out_size, "%lld", (long long)c);
    e.value = c;
    // If the provider reports this text next, the edit state is kept. If it still reports the old
    // text, the mismatch reseeds the control with the stored value.
    e.source = value_out;
    return true;
}

// ------------------------------------------------------------ authors

std::vector<AuthorSegment> author_segments(const char* author, const RecompLauncherCModAuthorLink* links,
                                           int link_count) {
    std::vector<AuthorSegment> out;
    if (!author || !*author) return out;
    const std::string text = author;
    if (!links || link_count < 1) {
        out.push_back({text, -1});
        return out;
    }
    // Each round takes the nearest link name from `pos` on. With links Bob (0) and Ann (1), "Ann
    // and Bob" becomes "Ann" with link 1, " and " with -1 and "Bob" with link 0.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t best = std::string::npos;
        int best_link = -1;
        size_t best_len = 0;
        for (int i = 0; i < link_count; ++i) {
            const size_t name_len = strnlen(links[i].name, sizeof links[i].name);
            // An empty name would be found at `pos` with length 0, and the outer loop would then
            // never advance.
            if (!name_len || !strnlen(links[i].url, sizeof links[i].url)) continue;
            const size_t at = text.find(links[i].name, pos, name_len);
            if (at != std::string::npos && at < best) {
                best = at;
                best_link = i;
                best_len = name_len;
            }
        }
        if (best_link < 0) {
            out.push_back({text.substr(pos), -1});
            break;
        }
        if (best > pos) out.push_back({text.substr(pos, best - pos), -1});
        out.push_back({text.substr(best, best_len), best_link});
        pos = best + best_len;
    }
    return out;
}

void draw_linkified_mod_author(const char* author, const RecompLauncherCModAuthorLink* links, int link_count,
                               const LauncherTheme& th) {
    if (!author || !*author) return;
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted("by: ");
    for (const AuthorSegment& s : author_segments(author, links, link_count)) {
        // Zero spacing joins the segments, so the cut text still reads as one line.
        ImGui::SameLine(0.0f, 0.0f);
        if (s.link < 0) {
            ImGui::TextUnformatted(s.text.c_str());
            continue;
        }
        const RecompLauncherCModAuthorLink& l = links[s.link];
        const std::string url(l.url, strnlen(l.url, sizeof l.url));
        if (ui_url_is_web(url.c_str())) {
            // The muted colour is popped for the link and pushed again after it, so the link is
            // not muted and the final PopStyleColor still has its entry to remove.
            ImGui::PopStyleColor();
            ui_text_link(s.text.c_str(), url.c_str());
            ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        } else {
            // Only web addresses open; any other is shown, never followed.
            ImGui::TextUnformatted(s.text.c_str());
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", url.c_str());
        }
    }
    ImGui::PopStyleColor();
}

// ------------------------------------------------------------ folder URLs

bool launcher_directory_url(const char* folder, std::string& url_out, std::string& error_out) {
    url_out.clear();
    error_out.clear();
    if (!folder || !*folder) {
        error_out = "No folder selected.";
        return false;
    }
    // The filesystem calls report through `ec`, but building paths and strings can still throw.
    // Both handlers clear the URL and fall through to the false return.
    try {
        // Linux paths are bytes: no conversion step.
        std::error_code ec;
        // Made absolute because a file URL has no current directory to resolve against.
        const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(folder), ec);
        if (ec) {
            error_out = ec.message();
            return false;
        }
        const std::filesystem::file_status st = std::filesystem::status(path, ec);
        if (ec) {
            error_out = ec.message();
            return false;
        }
        if (!std::filesystem::is_directory(st)) {
            error_out = "The selected folder does not exist.";
            return false;
        }
        url_out = launcher_directory_path_url(path);
        return true;
    } catch (const std::exception& e) {
        url_out.clear();
        error_out = std::string("Invalid folder path: ") + e.what();
    } catch (...) {
        url_out.clear();
        error_out = "Invalid folder path: ";
    }
    return false;
}

std::string launcher_directory_path_url(const std::filesystem::path& path) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string given = path.string();
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    // Read from the path as given, since normalising may merge the two leading separators that
    // mark a network path.
    const bool unc = given.size() >= 2 && sep(given[0]) && sep(given[1]);
    std::string t = path.lexically_normal().string();
    for (char& c : t)
        if (c == '\\') c = '/';
    std::string out;
    if (unc) {
        if (t.compare(0, 2, "//") != 0) t.insert(0, !t.empty() && t[0] == '/' ? "/" : "//");
        out = "file:";
    } else if (t.empty()) {
        out = "file:///";
    } else if (t.compare(0, 2, "//") == 0) {
        out = "file:";
    } else if (t[0] == '/') {
        out = "file://";
    } else {
        out = "file:///";
    }
    for (size_t i = 0; i < t.size(); ++i) {
        // Unsigned, so that bytes above 127 give valid indexes into kHex. A space (0x20) becomes
        // "%20". A colon stays only as the second character before a slash, as in "C:/"; elsewhere
        // it becomes "%3A".
        const unsigned char c = (unsigned char)t[i];
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/' ||
                          (c == ':' && i == 1 && t.size() > 2 && t[2] == '/');
        if (keep) {
            out += (char)c;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// ------------------------------------------------------------ PlayStation pages

bool psx_feature(LauncherModel* m, const char* package_id, const char* feature_id, RecompLauncherCModFeature* out) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    // This return leaves `out` untouched, whereas a search without a match leaves it zeroed.
    if (!p || !p->feature_count || !p->feature_get || !package_id || !feature_id || !out) return false;
    const int n = p->feature_count(p->user);
    for (int i = 0; i < n; ++i) {
        // Cleared on each try so nothing of the previous feature remains. The texts are ended
        // before strcmp, which would otherwise run past an id that fills its array.
        memset(out, 0, sizeof *out);
        if (!p->feature_get(p->user, i, out)) continue;
        mod_end_texts(out);
        if (!strcmp(out->id, feature_id) && !strcmp(out->package_id, package_id)) return true;
    }
    memset(out, 0, sizeof *out);
    return false;
}

std::vector<std::string> psx_page_headings(LauncherModel* m, const char* feature_id) {
    std::vector<std::string> out;
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->option_get) return out;
    static const char kPackage[] = "psx.runtime.settings";
    RecompLauncherCModFeature f;
    // `f` starts uninitialised, so its option_count may be read only after psx_feature has
    // returned true; the order of the two tests matters.
    if (!psx_feature(m, kPackage, feature_id, &f) || f.option_count < 1) return out;
    for (int i = 0; i < f.option_count; ++i) {
        RecompLauncherCModOption o;
        // A refused option is skipped and does not end the walk, so the headings after it are
        // still found.
        if (!mod_read_option(p, kPackage, &f, i, &o)) continue;
        if (!o.section[0] || !strcmp(o.section, f.group) || !strcmp(o.section, f.name)) continue;
        bool seen = false;
        for (const std::string& h : out) seen = seen || h == o.section;
        if (!seen) out.emplace_back(o.section);
    }
    return out;
}
