// The pure parts of the mod option services: integer value, widget and
// commit; author segments; folder URLs; PlayStation page headings; binding
// slots; file-type texts and status colours.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_resources.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/modopts/modopts_fixture.h"

namespace {

// Runs the mod option helpers over tables of inputs and compares the exact results. Two small
// builders make zeroed C records, an integer option here and an author link further down, so a row
// names just the fields that matter to it. The integer, author, URL, binding and file-type tests
// call plain functions on those values. The folder checks need real directories in a scratch
// directory, and the heading test changes the lists and callbacks of a fake provider step by step,
// so its statements depend on their order.
RecompLauncherCModOption integer(int64_t lo, int64_t hi, int64_t step, const char* value, int slider = 0,
                                 int64_t scale = 0) {
    RecompLauncherCModOption o;
    memset(&o, 0, sizeof o);
    o.kind = 2;
    o.minimum = lo;
    o.maximum = hi;
    o.step = step;
    o.slider = slider;
    o.display_divisor = scale;
    snprintf(o.value_text, sizeof o.value_text, "%s", value);
    return o;
}

// The value is the stored text read as a whole number and clamped to the range; text that doesn't
// parse in full, is too long for 64 bits or starts with a space falls back to the minimum. A
// commit clamps the typed number, then rounds down to a whole number of steps counted from the
// minimum, not from zero. With 5 to 100 by 10, 23 is 18 above the minimum, so one step fits and 15
// is stored; 1000 is clamped to 100 and then lands on 95.
TEST(ModInteger, ValueClampAndCommitSnap) {
    const struct {
        RecompLauncherCModOption o;
        int64_t value, typed, commit;
    } kCases[] = {
        {integer(5, 100, 10, "23"), 23, 23, 15},
        {integer(5, 100, 10, "23"), 23, 1000, 95},
        {integer(5, 100, 10, "12x"), 5, 5, 5},
        {integer(5, 100, 10, "12345678901234567890"), 5, -7, 5},
        {integer(5, 100, 10, ""), 5, 5, 5},
        {integer(5, 100, 10, " 7"), 5, 5, 5},
        {integer(5, 100, 10, "500"), 100, 100, 95},
        {integer(0, 100, 0, "7"), 7, 7, 7},   // step 0 is 1
        {integer(0, 100, -3, "7"), 7, 9, 9},  // so is a negative step
        {integer(10, 5, 1, "7"), 10, 7, 10},  // minimum wins over the maximum
        {integer(-20, 20, 7, "-3"), -3, -3, -6},
        {integer(INT64_MIN, INT64_MAX, 10, "0"), 0, INT64_MAX, 9223372036854775802LL},
        {integer(INT64_MIN, INT64_MAX, 10, "-9223372036854775808"), INT64_MIN, INT64_MIN, INT64_MIN},
        {integer(INT64_MIN + 1, INT64_MAX, 3, "9223372036854775807"), INT64_MAX, INT64_MAX, INT64_MAX - 2},
    };
    for (const auto& c : kCases) {
        // The stored text names the failing row, since the two checks below print just numbers.
        SCOPED_TRACE(c.o.value_text);
        EXPECT_EQ(mod_integer_value(c.o), c.value);
        // The full-range rows need a distance that signed 64-bit arithmetic can't hold. From
        // INT64_MIN to INT64_MAX it is 18446744073709551615, whose remainder by 10 is 5, so the
        // commit is INT64_MAX - 5.
        EXPECT_EQ(mod_integer_commit(c.o, c.typed), c.commit);
    }
}

// A slider needs its flag and a range that fits; otherwise the option becomes a plain input. A
// divisor of 0 or 1 means whole numbers, and a larger one gives the decimal widget. The decimals
// follow the divisor: 2, 10 and 19 give one, 20 and 100 give two, 1000 gives three.
TEST(ModInteger, Widgets) {
    // These are the edges of the two range rules. ImGui sliders accept 64-bit integers within half
    // of the type's range, so a maximum of 2^62 - 1 still slides and 2^62 doesn't. The decimal
    // widget stops at 2^53 - 1, up to which a double holds every integer exactly; one more on
    // either side falls back to the input.
    const int64_t k62 = (int64_t)1 << 62, k53 = ((int64_t)1 << 53) - 1;
    const struct {
        RecompLauncherCModOption o;
        ModIntegerKind kind;
        int decimals;
    } kCases[] = {
        {integer(0, 1000, 1, "0"), ModIntegerKind::input, 0},
        {integer(0, 1000, 1, "0", 1), ModIntegerKind::slider, 0},
        {integer(0, 1000, 1, "0", 1, 1), ModIntegerKind::slider, 0},
        {integer(0, k62 - 1, 1, "0", 1), ModIntegerKind::slider, 0},
        {integer(0, k62, 1, "0", 1), ModIntegerKind::input, 0},
        {integer(-k62 - 1, 0, 1, "0", 1), ModIntegerKind::input, 0},
        {integer(0, 1000, 1, "0", 1, 10), ModIntegerKind::decimal, 1},
        {integer(0, 1000, 1, "0", 1, 19), ModIntegerKind::decimal, 1},
        {integer(0, 1000, 1, "0", 1, 20), ModIntegerKind::decimal, 2},
        {integer(0, 1000, 1, "0", 1, 100), ModIntegerKind::decimal, 2},
        {integer(0, 1000, 1, "0", 1, 1000), ModIntegerKind::decimal, 3},
        {integer(-k53, k53, 1, "0", 1, 2), ModIntegerKind::decimal, 1},
        {integer(0, k53 + 1, 1, "0", 1, 10), ModIntegerKind::input, 0},
        {integer(-k53 - 1, 0, 1, "0", 1, 10), ModIntegerKind::input, 0},
    };
    for (const auto& c : kCases) {
        const ModIntegerWidget w = mod_integer_widget(c.o);
        // The maximum and divisor are printed because many rows share the same value text.
        EXPECT_EQ(w.kind, c.kind) << c.o.maximum << " " << c.o.display_divisor;
        EXPECT_EQ(w.decimals, c.decimals) << c.o.display_divisor;
    }
}

RecompLauncherCModAuthorLink link(const char* name, const char* url) {
    RecompLauncherCModAuthorLink l;
    // Zeroing first leaves known bytes after the copied text; snprintf cuts a name or URL that is
    // longer than its field.
    memset(&l, 0, sizeof l);
    snprintf(l.name, sizeof l.name, "%s", name);
    snprintf(l.url, sizeof l.url, "%s", url);
    return l;
}

// Flattens segments to one string so that a single comparison covers text, order and link index. A
// plain segment has link -1, so "Ann & Bob" with two links reads "[Ann|0][ & |-1][Bob|1]".
std::string joined(const std::vector<AuthorSegment>& segs) {
    std::string out;
    for (const AuthorSegment& s : segs) out += "[" + s.text + "|" + std::to_string(s.link) + "]";
    return out;
}

// The author text is cut at the earliest link name found, and the search goes on after it. Names
// are matched as plain substrings without word boundaries, which is why "Annabel" splits into a
// linked "Ann" and a plain "abel".
TEST(ModAuthor, Segments) {
    const RecompLauncherCModAuthorLink ann_bob[] = {link("Ann", "https://a"), link("Bob", "https://b")};
    EXPECT_EQ(joined(author_segments("Ann & Bob", ann_bob, 2)), "[Ann|0][ & |-1][Bob|1]");
    // The link number is the position in the array, not the order of appearance in the text.
    EXPECT_EQ(joined(author_segments("Bob, Ann", ann_bob, 2)), "[Bob|1][, |-1][Ann|0]");
    EXPECT_EQ(joined(author_segments("Annabel", ann_bob, 2)), "[Ann|0][abel|-1]");
    EXPECT_EQ(joined(author_segments("Ann & Bob", ann_bob, 0)), "[Ann & Bob|-1]");
    // A null array counts as no links even when the count says 2, so the count alone must not lead
    // to a read.
    EXPECT_EQ(joined(author_segments("Ann & Bob", nullptr, 2)), "[Ann & Bob|-1]");
    EXPECT_TRUE(author_segments("", ann_bob, 2).empty());
    EXPECT_TRUE(author_segments(nullptr, ann_bob, 2).empty());

    // Equal positions: the link listed first wins.
    const RecompLauncherCModAuthorLink short_first[] = {link("Ann", "https://a"), link("Annabel", "https://b")};
    const RecompLauncherCModAuthorLink long_first[] = {link("Annabel", "https://b"), link("Ann", "https://a")};
    EXPECT_EQ(joined(author_segments("Annabel", short_first, 2)), "[Ann|0][abel|-1]");
    EXPECT_EQ(joined(author_segments("Annabel", long_first, 2)), "[Annabel|0]");

    // A link without an address, or without a name, is never used.
    const RecompLauncherCModAuthorLink unusable[] = {link("Ann", ""), link("", "https://x"), link("Bob", "https://b")};
    // Bob keeps index 2: unusable links are skipped but not removed from the numbering. An empty
    // name has to be skipped because it would match at any position.
    EXPECT_EQ(joined(author_segments("Ann & Bob", unusable, 3)), "[Ann & |-1][Bob|2]");

    // A name that fills its field without an ending byte stops at the field.
    RecompLauncherCModAuthorLink full = link("", "https://f");
    // The fill overwrites the terminating zero as well, so the name can be read correctly only
    // with the field's size as the limit.
    memset(full.name, 'x', sizeof full.name);
    const std::string long_name(sizeof full.name, 'x');
    // The leading "a" puts the match at position 1, so the plain text before it must come out as
    // its own segment.
    EXPECT_EQ(joined(author_segments(("a" + long_name).c_str(), &full, 1)), "[a|-1][" + long_name + "|0]");
}

// A path becomes a file URL byte by byte: backslashes turn into slashes, "." and ".." are
// resolved, and bytes outside the unreserved set are written as %XX. Two leading slashes make the
// first part the host. A drive colon stays when a slash follows it, so "C:/" is kept while "C:"
// and "/a:b" get %3A. A path without a leading slash gets one.
TEST(ModFolderUrl, PathUrls) {
    const char* const kCases[][2] = {
        {"C:\\My Mods", "file:///C:/My%20Mods"},
        {"\\\\server\\share\\mods", "file://server/share/mods"},
        {"//server/share", "file://server/share"},
        {"/home/u/My Mods", "file:///home/u/My%20Mods"},
        {"/a:b", "file:///a%3Ab"},
        {"C:", "file:///C%3A"},
        {"C:/", "file:///C:/"},
        {"\xc3\xa9", "file:///%C3%A9"},
        {"/x\x7f", "file:///x%7F"},
        {"/a/./b/../c", "file:///a/c"},
        {"/p%#?~_-.", "file:///p%25%23%3F~_-."},
        {"", "file:///"},
    };
    for (const auto& c : kCases) EXPECT_EQ(launcher_directory_path_url(c[0]), c[1]) << c[0];
}

TEST(ModFolderUrl, FolderChecks) {
    ScratchDir dir;
    // The space in the name makes the escaping visible in the URL.
    const std::string folder = dir.file("My Mods");
    mkdir(folder.c_str(), 0755);
    // 0xff can't occur in valid UTF-8, so this folder shows that names are escaped as raw bytes
    // and not decoded first.
    const std::string odd = dir.file("bad\xff");
    mkdir(odd.c_str(), 0755);
    const std::string file = dir.write("plain.txt", "x");
    std::string url, error;

    EXPECT_TRUE(launcher_directory_url(folder.c_str(), url, error));
    // The scratch path is joined in unescaped, so this comparison relies on it holding no
    // character that the URL would escape.
    EXPECT_EQ(url, "file://" + dir.path() + "/My%20Mods");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(launcher_directory_url(odd.c_str(), url, error)); // bytes, not UTF-8
    EXPECT_EQ(url, "file://" + dir.path() + "/bad%FF");

    // A null or empty name is refused before the file system matters. A plain file exists but
    // isn't a folder, and gets the same text as a missing one; a path that can't be looked up
    // reports the system's own error text.
    const struct {
        const char* folder;
        const char* error;
    } kFails[] = {
        {nullptr, "No folder selected."},
        {"", "No folder selected."},
        {file.c_str(), "The selected folder does not exist."},
        {"/nonexistent/cdi-test-folder", "No such file or directory"},
    };
    for (const auto& f : kFails) {
        // A leftover value shows that a failure clears the URL, so a caller can't open the folder
        // from an earlier call.
        url = "stale";
        EXPECT_FALSE(launcher_directory_url(f.folder, url, error));
        EXPECT_EQ(url, "");
        EXPECT_EQ(error, f.error);
    }
}

// Headings are the distinct section names of a page's options in the order they first appear.
// Empty sections and those equal to the page's name or group are left out, since the page title
// already says them.
TEST(ModHeadings, PageHeadings) {
    ModsCase c;
    // The page starts as a copy of the fake's first feature, so fields not set below keep usable
    // values.
    RecompLauncherCModFeature page = c.fake.features[0];
    snprintf(page.id, sizeof page.id, "display");
    snprintf(page.package_id, sizeof page.package_id, "psx.runtime.settings");
    snprintf(page.name, sizeof page.name, "Display settings");
    snprintf(page.group, sizeof page.group, "Display");
    c.fake.features.push_back(page);
    std::vector<RecompLauncherCModOption>& o = c.fake.options["display"];
    for (const char* s : {"Picture", "Picture", "Display", "Display settings", "", "Sound", "picture"}) {
        o.push_back(c.fake.options[kFakeModFeature][0]);
        snprintf(o.back().section, sizeof o.back().section, "%s", s);
    }
    // Of seven sections three remain: the second "Picture" is a repeat, "Display" is the group,
    // "Display settings" is the name and one is empty. The lower-case "picture" stays because the
    // comparison is case-sensitive.
    EXPECT_EQ(psx_page_headings(c.m.get(), "display"), (std::vector<std::string>{"Picture", "Sound", "picture"}));
    EXPECT_TRUE(psx_page_headings(c.m.get(), "missing").empty());
    EXPECT_TRUE(psx_page_headings(c.m.get(), kFakeModFeature).empty()); // another package

    o.resize(4); // only headings equal to the name or group, or repeated
    // The first four sections are Picture, Picture, Display and Display settings; dropping the
    // first two leaves just the group and the name, so no heading is left.
    o.erase(o.begin(), o.begin() + 2);
    EXPECT_TRUE(psx_page_headings(c.m.get(), "display").empty());

    RecompLauncherCModFeature found;
    EXPECT_TRUE(psx_feature(c.m.get(), "psx.runtime.settings", "display", &found));
    EXPECT_STREQ(found.name, "Display settings");
    // This feature exists under a different package, so the lookup has to match the package and
    // the id together.
    EXPECT_FALSE(psx_feature(c.m.get(), "psx.runtime.settings", kFakeModFeature, &found));

    // A provider may leave callbacks null, so the headings come back empty instead of calling
    // through the missing pointer.
    c.fake.provider.option_get = nullptr;
    EXPECT_TRUE(psx_page_headings(c.m.get(), "display").empty());
    EXPECT_TRUE(psx_page_headings(nullptr, "display").empty());
}

// A binding is stored as a comma-separated text and edited as three slots. Splitting fills empty
// or absent places with "none" and drops a fourth entry; rebuilding joins the slots again.
TEST(ModBinding, SlotsRebuildAndLabels) {
    const struct {
        const char* value;
        const char* slots;
    } kSplit[] = {
        {"key:4,mouse:1,wheel:up,key:5", "key:4|mouse:1|wheel:up"},
        {"key:4", "key:4|none|none"},
        {"", "none|none|none"},
        {",key:4", "none|key:4|none"},
        {nullptr, "none|none|none"},
    };
    for (const auto& c : kSplit) {
        const ModBindingSlots s = binding_slots(c.value);
        EXPECT_EQ(s[0] + "|" + s[1] + "|" + s[2], c.slots) << (c.value ? c.value : "null");
    }
    // A "none" before a used slot is written out so that the later binding keeps its place, while
    // trailing ones are trimmed. When nothing is bound a single "none" remains, not an empty text.
    EXPECT_EQ(binding_rebuild({"none", "mouse:1", "none"}), "none,mouse:1");
    EXPECT_EQ(binding_rebuild({"key:4", "none", "none"}), "key:4");
    EXPECT_EQ(binding_rebuild({"key:4", "none", "wheel:up"}), "key:4,none,wheel:up");
    EXPECT_EQ(binding_rebuild({"none", "none", "none"}), "none");

    const char* const kLabels[][2] = {
        {"mouse:1", "Left mouse"}, {"mouse:2", "Middle mouse"}, {"mouse:5", "Mouse X2"}, {"key:4", "A"},
        {"wheel:up", "Wheel up"},  {"wheel:down", "Wheel down"}, {"none", "Add..."},    {"", "Add..."},
        {"mouse:6", "mouse:6"},    {"mouse:0", "mouse:0"},       {"key:512", "key:512"}, {"key:abc", "key:abc"},
        {"key:", "key:"},          {"key:0004", "key:0004"},
    };
    // Tokens that aren't recognised are shown unchanged, so the user still sees what is stored.
    // That covers numbers outside the known range, such as mouse:0 and mouse:6, and other
    // spellings: key:4 is "A" but key:0004 is not.
    for (const auto& l : kLabels) EXPECT_EQ(binding_slot_label(l[0]), l[1]) << l[0];
}

// A pattern list is turned into a readable text. The star is dropped just before a dot, so "*.bin"
// becomes ".bin" while "*bin" stays. Repeats are found without regard to case and the first
// spelling is kept. A bare star beside real types adds the note about other filenames; with no
// real type left the text is "Any file".
TEST(ModFiles, FileTypes) {
    const char* const kCases[][2] = {
        {",*.PNG,*.png,*", ".PNG (other filenames also shown)"},
        {"", "Any file"},
        {"*", "Any file"},
        {"*.*,,", "Any file"},
        {"*.bin,*.dat", ".bin, .dat"},
        {"data.bin,*bin,*.", "data.bin, *bin, ."},
    };
    for (const auto& c : kCases) EXPECT_EQ(mod_file_types(c[0]), c[1]) << c[0];
    std::string many;
    for (int i = 0; i < 100; ++i) many += "*.ext" + std::to_string(100 + i) + ",";
    const std::string types = mod_file_types(many.c_str());
    // Separators take two bytes, so 57 * 7 + 56 * 2 = 511. A further piece would need nine more
    // and is left out whole instead of being cut.
    EXPECT_EQ(types.size(), 511u); // 57 whole pieces of 7 bytes and their commas
    // Numbering starts at 100, so the 57th piece is .ext156.
    EXPECT_EQ(types.substr(types.size() - 9), ", .ext156");
}

TEST(ModFiles, StatusColours) {
    LauncherTheme th;
    // The table below copies colours out of the theme, so the theme has to be filled first.
    launcher_theme_for_game(&th, "psx");
    RecompLauncherCModResource r;
    // Exact float comparison is enough here, because the expected colours are constants or copies
    // and no arithmetic is involved.
    auto same = [](RezColor a, RezColor b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    const struct {
        int installed, required;
        const char* type_label;
        const char* status;
        const char* path;
        RezColor want;
    } kCases[] = {
        {1, 1, "HD texture pack", "Installed", "/p", {0.25f, 0.8f, 0.35f, 1.0f}},
        {1, 1, "Pack", "Installed", "/p", th.accent2},
        {0, 1, "", "Not installed", "", th.text_muted},
        {0, 1, "", "No texture pack installed", "/p", th.text_muted},
        {0, 1, "", "", "", th.warn},
        {0, 0, "", "Broken", "/p", th.warn},
        {0, 0, "", "", "", th.text_muted},
    };
    for (const auto& c : kCases) {
        // One record is reused for all rows, so it is cleared to keep a former row's text from
        // remaining behind the new one.
        memset(&r, 0, sizeof r);
        r.installed = c.installed;
        r.required = c.required;
        snprintf(r.type_label, sizeof r.type_label, "%s", c.type_label);
        snprintf(r.status, sizeof r.status, "%s", c.status);
        snprintf(r.path, sizeof r.path, "%s", c.path);
        // Installed resources get the accent colour, or a fixed green when the label is "HD
        // texture pack". For the others, the two plain "not installed" texts are muted even when
        // required. A required one with no status warns, as does an optional one with a path and
        // another status; an optional one with nothing set is muted.
        EXPECT_TRUE(same(mod_resource_status_colour(r, th), c.want)) << c.status << " " << c.required;
    }
}

} // namespace
