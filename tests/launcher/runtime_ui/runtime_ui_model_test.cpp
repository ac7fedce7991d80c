// The in-game menu model against a recording host: pages and folders,
// navigation, value changes, the enabled rule, confirmations and input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/runtime_ui/recomp_runtime_ui.h"
#include "launcher/runtime_ui/runtime_ui_internal.h"
#include "tests/launcher/runtime_ui/fake_host.h"

namespace {

// The order is the contract: the values are passed to handle_input as raw action numbers, from 0
// for menu to 6 for accept.
enum { kMenu, kBack, kUp, kDown, kLeft, kRight, kAccept };

// The current view's rows as "label" for a folder or section, "label=value"
// for an item, with "!" in front of a disabled one.
std::vector<std::string> rows(const RecompRuntimeUi* ui) {
    std::vector<std::string> out;
    for (size_t i = 0; i < recomp_runtime_ui_view_row_count(ui); ++i) {
        RecompRuntimeUiRow r;
        EXPECT_EQ(1, recomp_runtime_ui_view_row(ui, i, &r));
        std::string s = r.enabled ? "" : "!";
        s += r.label;
        // Folder and section rows carry no item, which is how they are told apart here.
        if (r.item) s += std::string("=") + r.value;
        out.push_back(s);
    }
    return out;
}

// Reads the model's own name array, so the result is in stored order and its positions are the
// indexes enter_section takes.
std::vector<std::string> sections(const RecompRuntimeUi* ui) {
    return std::vector<std::string>(ui->section_names, ui->section_names + ui->section_count);
}

// The buffer starts full of 'x', so a title that was not written would show up. For size 0 one
// byte is still allocated, but the model is told 0.
std::string title(const RecompRuntimeUi* ui, size_t size = 256) {
    std::vector<char> buf(size ? size : 1, 'x');
    recomp_runtime_ui_page_title(ui, buf.data(), size);
    return size ? buf.data() : "";
}

// Keeps the host and the item array alive for as long as the menu made from them. The descriptor
// points into the vector, so tests may edit an item in place but must not add or remove one. The
// destructor body runs before the members go, so a menu destroyed while open can still notify its
// host.
struct Menu {
    FakeHost host;
    std::vector<RecompRuntimeUiItem> items;
    RecompRuntimeUi* ui = nullptr;
    explicit Menu(std::vector<RecompRuntimeUiItem> list, uint32_t nav_flags = 0) : items(std::move(list)) {
        RecompRuntimeUiDesc d = host.desc(items.data(), items.size(), nav_flags);
        ui = recomp_runtime_ui_create(&d);
    }
    ~Menu() { recomp_runtime_ui_destroy(ui); }
    // Sends the press only, without a release. The result is 1 when the menu took the input.
    int press(uint32_t action, int repeat = 0) { return recomp_runtime_ui_handle_input(ui, action, 1, repeat); }
};

} // namespace

TEST(RuntimeUiPaths, SectionsPagesAndFolders) {
    Menu m({menu_item("a", nullptr), menu_item("b", ""), menu_item("adv", "Display/Advanced"),
            menu_item("top", "Display"), menu_item("more", "Display/Advanced/More"), menu_item("lead", "/x"),
            menu_item("double", "a//b"), menu_item("trail", "a/"), menu_item("top2", "Display")});
    ASSERT_NE(nullptr, m.ui);
    // A null and an empty section both land in "Settings". The paths with an empty part, "/x",
    // "a//b" and "a/", produce no section at all, and their items appear on no page below.
    EXPECT_EQ((std::vector<std::string>{"Settings", "Display"}), sections(m.ui));

    recomp_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ((std::vector<std::string>{"a=0", "b=0"}), rows(m.ui));
    // The folder stands where its first item stands.
    recomp_runtime_ui_enter_section(m.ui, 1);
    EXPECT_EQ((std::vector<std::string>{"Advanced", "top=0", "top2=0"}), rows(m.ui));
    char name[16] = "junk";
    // A folder entry returns null and writes its name; an item entry returns the item and empties
    // the name. An index past the end gives null and an empty name, so the name is what separates
    // a folder from a bad index.
    EXPECT_EQ(nullptr, recomp_runtime_ui_page_entry(m.ui, 0, name, sizeof name));
    EXPECT_STREQ("Advanced", name);
    EXPECT_EQ(&m.items[3], recomp_runtime_ui_page_entry(m.ui, 1, name, sizeof name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(nullptr, recomp_runtime_ui_page_entry(m.ui, 3, name, sizeof name));
    char cut[4];
    recomp_runtime_ui_page_entry(m.ui, 0, cut, sizeof cut);
    // Four bytes hold three letters and the terminator.
    EXPECT_STREQ("Adv", cut);

    ASSERT_EQ(1, recomp_runtime_ui_enter_folder(m.ui, 0));
    // Entries follow the item list: "adv" comes before the item that first mentions "More".
    EXPECT_EQ((std::vector<std::string>{"adv=0", "More"}), rows(m.ui));
    ASSERT_EQ(1, recomp_runtime_ui_enter_folder(m.ui, 1));
    EXPECT_EQ((std::vector<std::string>{"more=0"}), rows(m.ui));
    EXPECT_EQ("Display > Advanced > More", title(m.ui));
    // With size 10 six characters of "Display" remain, and with size 4 none do: the cut title
    // stays four short of the size in both cases.
    EXPECT_EQ("Displa", title(m.ui, 10));
    EXPECT_EQ("", title(m.ui, 4));

    // Items are counted in the section they name exactly; folder items are not.
    EXPECT_EQ(2u, recomp_runtime_ui_section_item_count(m.ui, 0));
    EXPECT_EQ(2u, recomp_runtime_ui_section_item_count(m.ui, 1));
    EXPECT_EQ(&m.items[1], recomp_runtime_ui_section_item(m.ui, 0, 1));
    EXPECT_EQ(&m.items[8], recomp_runtime_ui_section_item(m.ui, 1, 1));
    EXPECT_EQ(nullptr, recomp_runtime_ui_section_item(m.ui, 1, 2));
    EXPECT_EQ(0u, recomp_runtime_ui_section_item_count(m.ui, 2));
}

TEST(RuntimeUiPaths, PrefixesAndLetterCase) {
    Menu m({menu_item("d", "Display"), menu_item("d2", "Display2"), menu_item("low", "display"),
            menu_item("d2sub", "Display2/Sub")});
    // Names are compared whole and by letter case, so "Display" does not swallow "Display2", and
    // "display" is a third section.
    EXPECT_EQ((std::vector<std::string>{"Display", "Display2", "display"}), sections(m.ui));
    recomp_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ((std::vector<std::string>{"d=0"}), rows(m.ui));
    recomp_runtime_ui_enter_section(m.ui, 1);
    EXPECT_EQ((std::vector<std::string>{"d2=0", "Sub"}), rows(m.ui));
    EXPECT_EQ(1, recomp_runtime_ui_open_section(m.ui, "display"));
    EXPECT_EQ(2u, m.ui->section);
    // A name that matches no section in exact case is refused, as is null; only a match changes
    // the page.
    EXPECT_EQ(0, recomp_runtime_ui_open_section(m.ui, "DISPLAY"));
    EXPECT_EQ(0, recomp_runtime_ui_open_section(m.ui, nullptr));
}

TEST(RuntimeUiNavigation, WrapsAtBothEnds) {
    Menu m({menu_item("a", "One"), menu_item("b", "One"), menu_item("c", "One"), menu_item("d", "Two")});
    m.press(kMenu);
    EXPECT_EQ(0u, recomp_runtime_ui_view_selected_row(m.ui));
    // Two sections, so up from row 0 wraps to row 1.
    m.press(kUp);
    EXPECT_EQ(1u, recomp_runtime_ui_view_selected_row(m.ui));
    m.press(kDown);
    EXPECT_EQ(0u, recomp_runtime_ui_view_selected_row(m.ui));
    EXPECT_EQ("One", title(m.ui)); // the section list names the highlighted section
    m.press(kAccept);
    ASSERT_EQ(1, m.ui->in_section);
    m.press(kUp);
    EXPECT_EQ(2u, m.ui->selected);
    // Moving accepts repeats, unlike entering or leaving: from row 2 of 3 a held down wraps to row
    // 0.
    m.press(kDown, 1);
    EXPECT_EQ(0u, m.ui->selected);
    m.press(kDown);
    EXPECT_EQ(1u, m.ui->selected);
}

TEST(RuntimeUiNavigation, SkipsDisabledRows) {
    // Disabled rows first, then a folder among disabled rows, then an
    // enabled item.
    Menu m({menu_item("off1", "S"), menu_item("off2", "S"), menu_item("f", "S/Folder"), menu_item("off3", "S"),
            menu_item("on", "S"), menu_item("x", "Dead"), menu_item("y", "Dead"), menu_item("z", "Plain")},
           1);
    // On page "S" the rows are off1, off2, Folder, off3, on, numbered 0 to 4. Only 2 and 4 can be
    // selected while these keys are disabled.
    m.host.disabled = {"off1", "off2", "off3", "x", "y", "z"};
    recomp_runtime_ui_open_section(m.ui, "S");
    EXPECT_EQ(2u, m.ui->selected); // the folder stops the search
    // Down from 2 passes over row 3 and lands on 4.
    m.press(kDown);
    EXPECT_EQ(4u, m.ui->selected);
    m.press(kDown); // wraps past both disabled rows to the folder
    EXPECT_EQ(2u, m.ui->selected);
    // Up from 2 passes rows 1 and 0, then wraps to 4.
    m.press(kUp);
    EXPECT_EQ(4u, m.ui->selected);

    // The landing row is worked out on entry with the host's current answer, so the newly enabled
    // row 1 now comes before the folder.
    m.host.disabled.erase("off2");
    recomp_runtime_ui_leave_section(m.ui);
    recomp_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ(1u, m.ui->selected);

    // A page of disabled rows only opens on row 0 and keeps it.
    recomp_runtime_ui_open_section(m.ui, "Dead");
    EXPECT_EQ(0u, m.ui->selected);
    // The search for an enabled row has to end after one round; here it finds none and the
    // selection stays.
    m.press(kDown);
    m.press(kUp);
    EXPECT_EQ(0u, m.ui->selected);
    // A single disabled row: nothing to move to either.
    recomp_runtime_ui_open_section(m.ui, "Plain");
    m.press(kDown);
    EXPECT_EQ(0u, m.ui->selected);
}

// The flag is left at 0 here, so the disabled row 0 takes the selection on entry and again when
// the second down wraps.
TEST(RuntimeUiNavigation, WithoutSkippingDisabledRowsAreSelected) {
    Menu m({menu_item("off", "S"), menu_item("on", "S")});
    m.host.disabled = {"off"};
    recomp_runtime_ui_open_section(m.ui, "S");
    EXPECT_EQ(0u, m.ui->selected);
    m.press(kDown);
    m.press(kDown);
    EXPECT_EQ(0u, m.ui->selected);
    EXPECT_EQ((std::vector<std::string>{"!off=0", "on=0"}), rows(m.ui));
    m.press(kRight); // a disabled item does not change
    EXPECT_TRUE(m.host.calls("set ").empty());
}

namespace {

// One adjustment of a one-item menu: the value the host holds after it and
// the status line.
struct AdjustCase {
    const char* name;
    RecompRuntimeUiItem item;
    int32_t start;
    uint32_t action;
    int repeat;
    int32_t want;
    // An empty string means the adjustment must store nothing; the test derives its other
    // expectations from this.
    const char* status;
};

const char* const kThree[] = {"A", "B", "C"};
const int32_t kValues[] = {10, 20, 30};

// The default range 0 to 2 matches three labels. Without values the stored number is an offset
// from min; with values it is the entry that stands beside the label.
RecompRuntimeUiItem choice(const char* const* labels, size_t count, const int32_t* values, int32_t min = 0,
                           int32_t max = 2) {
    RecompRuntimeUiItem it = menu_item("k", "S", RECOMP_RUNTIME_UI_CHOICE, min, max, 1);
    it.choices = labels;
    it.choice_count = count;
    it.choice_values = values;
    return it;
}

} // namespace

TEST(RuntimeUiAdjust, ValueChanges) {
    const RecompRuntimeUiItem range = menu_item("k", "S", RECOMP_RUNTIME_UI_RANGE, 0, 10, 3);
    const RecompRuntimeUiItem step0 = menu_item("k", "S", RECOMP_RUNTIME_UI_RANGE, 0, 10, 0);
    // Kind 77 matches none of the named kinds and falls back to range behaviour: 4 left by step 2
    // gives 2.
    const RecompRuntimeUiItem other = menu_item("k", "S", 77, 0, 10, 2);
    const RecompRuntimeUiItem toggle = menu_item("k", "S", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1);
    // With no labels the count comes from the range: 0 to 2 makes three choices, so 1 moves right
    // to 2.
    const RecompRuntimeUiItem plain = choice(nullptr, 0, nullptr);
    // Ranges clamp: 9 + 3 = 12 becomes 10, and 2 - 3 = -1 becomes 0. Choices wrap: in the range 5
    // to 7, 7 moves right to 5. A value that fits no choice acts like the first one, so 15 among
    // 10, 20, 30 goes right to 20 and left to 30, and both -5 and 7 go right to 1. A range of 3
    // down to 1 holds no choices and leaves the value alone.
    const AdjustCase cases[] = {
        {"range up", range, 4, kRight, 0, 7, "Saved"},
        {"range clamps at max", range, 9, kRight, 0, 10, "Saved"},
        {"range at max", range, 10, kRight, 0, 10, ""},
        {"range down clamps at min", range, 2, kLeft, 0, 0, "Saved"},
        {"range repeats", range, 4, kRight, 1, 7, "Saved"},
        {"accept raises a range", range, 4, kAccept, 0, 7, "Saved"},
        {"step 0 moves by 1", step0, 4, kRight, 0, 5, "Saved"},
        {"unknown kind is a range", other, 4, kLeft, 0, 2, "Saved"},
        {"toggle on", toggle, 0, kRight, 0, 1, "Saved"},
        {"toggle off from any value", toggle, 5, kLeft, 0, 0, "Saved"},
        {"toggle ignores repeat", toggle, 0, kAccept, 1, 0, ""},
        {"choice wraps up", choice(kThree, 3, nullptr), 2, kRight, 0, 0, "Saved"},
        {"choice wraps down", choice(kThree, 3, nullptr), 0, kLeft, 0, 2, "Saved"},
        {"choice repeats", choice(kThree, 3, nullptr), 0, kRight, 1, 1, "Saved"},
        {"values: next value", choice(kThree, 3, kValues), 20, kRight, 0, 30, "Saved"},
        {"values: wraps down", choice(kThree, 3, kValues), 10, kLeft, 0, 30, "Saved"},
        {"values: unknown right", choice(kThree, 3, kValues), 15, kRight, 0, 20, "Saved"},
        {"values: unknown left", choice(kThree, 3, kValues), 15, kLeft, 0, 30, "Saved"},
        {"no labels: count from the range", plain, 1, kRight, 0, 2, "Saved"},
        {"below the range right", choice(kThree, 3, nullptr), -5, kRight, 0, 1, "Saved"},
        {"below the range left", choice(kThree, 3, nullptr), -5, kLeft, 0, 2, "Saved"},
        {"above the range right", choice(kThree, 3, nullptr), 7, kRight, 0, 1, "Saved"},
        {"offset range", choice(kThree, 3, nullptr, 5, 7), 7, kRight, 0, 5, "Saved"},
        {"no choices", choice(nullptr, 0, nullptr, 3, 1), 2, kRight, 0, 2, ""},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new menu and host for each case keep the call log, status and ticks free of the case
        // before.
        Menu m({c.item});
        m.host.values["k"] = c.start;
        recomp_runtime_ui_open_section(m.ui, "S");
        // The press counts as handled even when the value stays, as with a range already at its
        // maximum.
        EXPECT_EQ(1, m.press(c.action, c.repeat));
        EXPECT_EQ(c.want, m.host.values["k"]);
        EXPECT_STREQ(c.status, m.ui->status_text);
        // One flag drives four checks: a stored change shows "Saved" for 90 ticks, calls the
        // setter once and sends one change notice, while an unchanged value does none of these.
        const bool saved = *c.status != 0;
        EXPECT_EQ(saved ? 90 : 0, m.ui->status_ticks);
        EXPECT_EQ(saved ? 1u : 0u, m.host.calls("set ").size()) << "nothing is stored when the value stays";
        EXPECT_EQ(saved ? 1u : 0u, m.host.calls("changed").size());
    }
}

TEST(RuntimeUiAdjust, FailuresChangeNothing) {
    Menu m({menu_item("r", "S"), menu_item("act", "S", RECOMP_RUNTIME_UI_ACTION), menu_item("t", "S", RECOMP_RUNTIME_UI_TEXT)});
    recomp_runtime_ui_open_section(m.ui, "S");
    // A marker: a failing path that wrote any status would replace this text or its 180 ticks.
    recomp_runtime_ui_set_status(m.ui, "before");

    m.host.fail_get = {"r"};
    m.press(kRight);
    EXPECT_TRUE(m.host.calls("set ").empty()) << "a failed read stores nothing";
    // A value that cannot be read shows "?", an action shows ">", and a text item shows its text,
    // which is empty here.
    EXPECT_EQ((std::vector<std::string>{"r=?", "act=>", "t="}), rows(m.ui));
    m.host.fail_get.clear();
    // The setter is now reached but refuses, so there is one "set" call and no change notice. "t"
    // is listed for the commit_text call further down.
    m.host.fail_set = {"r", "t"};
    m.press(kRight);
    EXPECT_EQ(1u, m.host.calls("set ").size());
    m.press(kDown);
    m.host.fail_activate = {"act"};
    m.press(kAccept);
    EXPECT_EQ(1u, m.host.calls("activate").size());
    // The count must stay at one through the repeat and the right press; the earlier failure is
    // not retried by either.
    m.press(kAccept, 1);
    EXPECT_EQ(1u, m.host.calls("activate").size()) << "an action ignores repeat";
    m.press(kRight);
    EXPECT_EQ(1u, m.host.calls("activate").size()) << "only accept runs an action";
    EXPECT_EQ(0, recomp_runtime_ui_commit_text(m.ui, &m.items[2], "x"));
    EXPECT_STREQ("before", m.ui->status_text);
    EXPECT_EQ(180, m.ui->status_ticks);
    EXPECT_TRUE(m.host.calls("changed").empty());

    // Without a set_value callback nothing is even read.
    Menu bare({menu_item("r", "S")});
    // The menu holds its own descriptor, so a callback can be removed after creation.
    bare.ui->desc.set_value = nullptr;
    recomp_runtime_ui_open_section(bare.ui, "S");
    bare.press(kRight);
    EXPECT_TRUE(bare.host.calls("get ").empty());
}

TEST(RuntimeUiRules, WindowScaleAndValueTexts) {
    RecompRuntimeUiItem toggle = menu_item("tog", "S", RECOMP_RUNTIME_UI_TOGGLE, 0, 1);
    Menu m({menu_item("display.window_scale", "S"), menu_item("display.fullscreen", "S"),
            menu_item("display.fullscreen", "S"), toggle, choice(kThree, 3, nullptr), choice(kThree, 3, kValues)});
    // Both items from choice() carry the key "k". Separate keys keep their values apart in the
    // host, which looks them up by key.
    m.items[4].key = "c";
    m.items[5].key = "cv";
    const RecompRuntimeUiItem* scale = &m.items[0];
    struct {
        int32_t fullscreen;
        bool fails;
        bool host_disables;
        // The item is off when fullscreen reads as nonzero, or when the host disables it. A failed
        // read does not count as fullscreen: value 1 with a failing read still gives 1, unless the
        // host says no.
        int want;
    } cases[] = {{1, false, false, 0}, {2, false, false, 0}, {0, false, false, 1},
                 {0, false, true, 0},  {1, true, false, 1},  {1, true, true, 0}};
    for (const auto& c : cases) {
        m.host.values["display.fullscreen"] = c.fullscreen;
        m.host.fail_get = c.fails ? std::set<std::string>{"display.fullscreen"} : std::set<std::string>{};
        m.host.disabled =
            c.host_disables ? std::set<std::string>{"display.window_scale"} : std::set<std::string>{};
        EXPECT_EQ(c.want, recomp_runtime_ui_item_enabled(m.ui, scale))
            << c.fullscreen << " " << c.fails << " " << c.host_disables;
    }
    // Only the first fullscreen item counts.
    m.host.fail_get.clear();
    m.host.disabled.clear();
    m.host.log.clear();
    recomp_runtime_ui_item_enabled(m.ui, scale);
    // Two items carry this key, yet the log holds a single read.
    EXPECT_EQ((std::vector<std::string>{"get display.fullscreen"}), m.host.log);

    // Value texts; a choice out of its labels shows "?" both ways.
    struct {
        // Index into the menu's items: 3 is the toggle, 4 the choice without values, 5 the one
        // with values, 0 a range.
        size_t item;
        int32_t value;
        const char* want;
    } texts[] = {{3, 0, "Off"}, {3, 7, "On"}, {4, 0, "A"}, {4, 2, "C"}, {4, 3, "?"}, {4, -1, "?"},
                 {5, 20, "B"},  {5, 21, "?"}, {0, -42, "-42"}};
    for (const auto& t : texts) {
        m.host.values[FakeHost::key(&m.items[t.item])] = t.value;
        char out[RECOMP_RUNTIME_UI_ROW_TEXT];
        // For item 5 the value is searched in the value list, so 20 gives the second label "B" and
        // 21 gives "?". For a toggle, 7 reads as on just as 1 would.
        item_value(m.ui, &m.items[t.item], out, sizeof out);
        EXPECT_STREQ(t.want, out) << t.item << " " << t.value;
    }
    int32_t v = 5;
    m.host.fail_get = {"tog"};
    // Both a failed read and a null output pointer are reported as 0.
    EXPECT_EQ(0, recomp_runtime_ui_current_value(m.ui, &m.items[3], &v));
    EXPECT_EQ(0, recomp_runtime_ui_current_value(m.ui, &m.items[4], nullptr));
}

TEST(RuntimeUiConfirm, HostConfirmations) {
    RecompRuntimeUiItem a = menu_item("a", "S", RECOMP_RUNTIME_UI_ACTION), b = menu_item("b", "S", RECOMP_RUNTIME_UI_ACTION);
    // a_again is a copy at another address with the same key, which is what tells key comparison
    // from pointer comparison.
    RecompRuntimeUiItem a_again = a, unnamed = a, empty = a;
    unnamed.key = nullptr;
    empty.key = "";
    Menu m({a, b});
    // The first call shows a prompt and returns 0; a second call for the same key while the prompt
    // lasts returns 1 and clears the pending item. A null prompt selects the default text.
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, nullptr));
    EXPECT_STREQ("Press again to confirm", m.ui->status_text);
    EXPECT_EQ(180, m.ui->status_ticks);
    EXPECT_EQ(1, recomp_runtime_ui_confirm(m.ui, &a_again, "ignored")) << "keys compare, not pointers";
    EXPECT_EQ(nullptr, m.ui->pending_confirm);

    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, "Sure?"));
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &b, "Really?"));
    EXPECT_STREQ("Really?", m.ui->status_text);
    // Only one confirmation is pending at a time. When b asked, a's request was dropped, so a has
    // to ask anew and in turn replaces b.
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, "Sure?")) << "b took the confirmation over";
    // Stands in for the prompt's time running out; a is still the last item asked, but its next
    // call asks again.
    m.ui->status_ticks = 0;
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, "Sure?")) << "the window ended with the status";
    // The pending key is "a", so the null key does not match and becomes pending itself. The next
    // call, with an empty key, then confirms it.
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &unnamed, "x"));
    EXPECT_EQ(1, recomp_runtime_ui_confirm(m.ui, &empty, "x")) << "a null key counts as empty";
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, ""));
    EXPECT_EQ(0, m.ui->status_ticks) << "an empty prompt has no window";
    // The empty prompt opened no window, so this call for the same item is again a first press. It
    // leaves a prompt pending, which set_status below must cancel.
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, "x"));
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, nullptr, "x"));
    EXPECT_EQ(0, recomp_runtime_ui_confirm(nullptr, &a, "x"));

    recomp_runtime_ui_set_status(m.ui, "plain");
    EXPECT_EQ(nullptr, m.ui->pending_confirm);
    // An ordinary status took the prompt's place, so a press now must not confirm something the
    // player no longer sees asked.
    EXPECT_EQ(0, recomp_runtime_ui_confirm(m.ui, &a, "x"));
}

TEST(RuntimeUiConfirm, ClosingDropsOnlyAPendingPrompt) {
    RecompRuntimeUiItem a = menu_item("a", "S", RECOMP_RUNTIME_UI_ACTION);
    Menu m({a});
    m.press(kMenu);
    recomp_runtime_ui_confirm(m.ui, &a, "Sure?");
    // A nonzero remainder makes the reset visible. If closing left the prompt armed, the first
    // press after reopening could confirm.
    m.ui->status_carry = 0.5f;
    recomp_runtime_ui_close(m.ui);
    EXPECT_STREQ("", m.ui->status_text);
    EXPECT_EQ(0, m.ui->status_ticks);
    EXPECT_EQ(0.0f, m.ui->status_carry);
    EXPECT_EQ(nullptr, m.ui->pending_confirm);

    m.press(kMenu);
    recomp_runtime_ui_set_status(m.ui, "Saved it");
    // This menu press closes the menu. With no confirmation pending, the status keeps both its
    // text and its full 180 ticks.
    m.press(kMenu);
    EXPECT_STREQ("Saved it", m.ui->status_text);
    EXPECT_EQ(180, m.ui->status_ticks);
}

TEST(RuntimeUiFolders, DepthAndLength) {
    // Nine folders below "S", one more than the eight the menu will enter.
    const std::string deep = "S/1/2/3/4/5/6/7/8/9";
    const std::string name191(191, 'n'), name192(192, 'm');
    const std::string fits = "L/" + name191, too_long = "L/" + name192;
    // Both paths start with the same folder of 100 letters, so the top page of "G" has a single
    // entry; the two long names appear side by side inside it.
    const std::string grows = "G/" + std::string(100, 'a') + "/" + std::string(90, 'b'),
                      overflows = "G/" + std::string(100, 'a') + "/" + std::string(91, 'c');
    Menu m({menu_item("deep", deep.c_str()), menu_item("fits", fits.c_str()), menu_item("long", too_long.c_str()),
            menu_item("grows", grows.c_str()), menu_item("over", overflows.c_str())});
    recomp_runtime_ui_open_section(m.ui, "S");
    // Until the last level the page holds just one entry, the next folder, so index 0 leads down
    // the chain.
    for (int level = 1; level <= 8; ++level) ASSERT_EQ(1, recomp_runtime_ui_enter_folder(m.ui, 0)) << level;
    EXPECT_STREQ("1/2/3/4/5/6/7/8", m.ui->folder_path);
    EXPECT_EQ(0, recomp_runtime_ui_enter_folder(m.ui, 0)) << "a ninth level";
    EXPECT_EQ(8u, m.ui->folder_depth);

    recomp_runtime_ui_open_section(m.ui, "L");
    // The refused folder is tried first, which also shows that a refusal leaves the page as it
    // was. The path holds 191 characters, and the section name is not part of it.
    EXPECT_EQ(0, recomp_runtime_ui_enter_folder(m.ui, 1)) << "192 characters";
    EXPECT_EQ(1, recomp_runtime_ui_enter_folder(m.ui, 0));
    EXPECT_EQ(191u, strlen(m.ui->folder_path));
    EXPECT_EQ((std::vector<std::string>{"fits=0"}), rows(m.ui));

    recomp_runtime_ui_open_section(m.ui, "G");
    ASSERT_EQ(1, recomp_runtime_ui_enter_folder(m.ui, 0));
    EXPECT_EQ(1, recomp_runtime_ui_enter_folder(m.ui, 0)) << "100 + 1 + 90 = 191";
    // Leaving cuts the path back to the 100 letters, so the next attempt is measured from there
    // and not from 191.
    EXPECT_EQ(1, recomp_runtime_ui_leave_folder(m.ui));
    EXPECT_EQ(0, recomp_runtime_ui_enter_folder(m.ui, 1)) << "100 + 1 + 91 = 192";
    EXPECT_EQ(0, recomp_runtime_ui_enter_folder(m.ui, 5)) << "no such entry";
    EXPECT_EQ(1, recomp_runtime_ui_leave_folder(m.ui));
    // Leaving a folder at the top page returns 0; going back to the section list is a separate
    // step.
    EXPECT_EQ(0, recomp_runtime_ui_leave_folder(m.ui)) << "already at the top page";

    // An item entry is no folder; neither is anything at the section list.
    Menu flat({menu_item("x", "S")});
    recomp_runtime_ui_open_section(flat.ui, "S");
    EXPECT_EQ(0, recomp_runtime_ui_enter_folder(flat.ui, 0));
}

TEST(RuntimeUiFolders, BackRestoresTheParentRow) {
    Menu m({menu_item("a", "S"), menu_item("b", "S"), menu_item("in1", "S/F/G"), menu_item("in2", "S/F"),
            menu_item("c", "S")});
    // The rows are a, b, F, c: the folder takes the place of "in1", so two downs reach it at row
    // 2.
    recomp_runtime_ui_open_section(m.ui, "S");
    m.press(kDown);
    m.press(kDown);
    m.press(kAccept, 1);
    EXPECT_EQ(0u, m.ui->folder_depth) << "a folder opens on a fresh press only";
    m.press(kAccept);
    EXPECT_STREQ("F", m.ui->folder_path);
    EXPECT_EQ((std::vector<std::string>{"G", "in2=0"}), rows(m.ui));
    // Down and up end on row 0 again, so accept opens "G".
    m.press(kDown);
    m.press(kUp);
    m.press(kAccept);
    EXPECT_STREQ("F/G", m.ui->folder_path);
    EXPECT_EQ("S > F > G", title(m.ui));
    m.press(kBack);
    EXPECT_STREQ("F", m.ui->folder_path);
    EXPECT_EQ(0u, m.ui->selected);
    m.press(kBack, 1);
    EXPECT_STREQ("F", m.ui->folder_path) << "back ignores repeat";
    m.press(kBack);
    EXPECT_STREQ("", m.ui->folder_path);
    // Back returns to the row of the folder that was left, here 2. Leaving the section itself
    // starts the section list's row from the section index, which is 0.
    EXPECT_EQ(2u, m.ui->selected);
    m.press(kBack);
    EXPECT_EQ(0, m.ui->in_section);
    EXPECT_EQ(0u, m.ui->selected);
    EXPECT_EQ(1, m.ui->open);
}

TEST(RuntimeUiInput, ClosedOpenAndNotifications) {
    Menu m({menu_item("a", "One"), menu_item("b", "Two")});
    // The range reaches past accept to two numbers that name no action. While the menu is closed,
    // just a fresh menu press is taken; the other combinations return 0 and leave the host
    // uncalled.
    for (uint32_t action = 0; action < 9; ++action)
        for (int pressed = 0; pressed < 2; ++pressed)
            for (int repeat = 0; repeat < 2; ++repeat) {
                if (action == kMenu && pressed && !repeat) continue;
                EXPECT_EQ(0, recomp_runtime_ui_handle_input(m.ui, action, pressed, repeat))
                    << action << pressed << repeat;
            }
    EXPECT_EQ(0, m.ui->open);
    EXPECT_TRUE(m.host.log.empty());

    // Both fields are set beforehand to show what opening keeps and what it resets.
    m.ui->section = 1;
    m.ui->pointer_down = 1;
    EXPECT_EQ(1, m.press(kMenu));
    EXPECT_EQ(1, m.ui->open);
    EXPECT_EQ(0, m.ui->pointer_down);
    EXPECT_EQ(1u, m.ui->section) << "the highlighted section stays";
    for (uint32_t action = 0; action < 9; ++action) {
        EXPECT_EQ(1, recomp_runtime_ui_handle_input(m.ui, action, 0, 0)) << "release " << action;
        // An open menu takes repeats of menu and back as well, but without closing, so a held key
        // cannot shut the menu it has just opened.
        EXPECT_EQ(1, recomp_runtime_ui_handle_input(m.ui, action, 1, 1)) << "repeat " << action;
    }
    EXPECT_EQ(1, m.ui->open);
    // An unknown action is still taken while the menu is open.
    EXPECT_EQ(1, m.press(200));
    recomp_runtime_ui_open(m.ui); // already open: no second notification
    EXPECT_EQ(1, m.press(kBack));
    EXPECT_EQ(0, m.ui->open) << "back at the section list closes";
    // Closing twice is harmless to the host: the log holds one "open 1" and one "open 0".
    recomp_runtime_ui_close(m.ui);
    EXPECT_EQ((std::vector<std::string>{"open 1", "open 0"}), m.host.log);

    // Accept enters the highlighted section; menu closes from inside it.
    m.press(kMenu);
    m.press(kAccept, 1);
    EXPECT_EQ(0, m.ui->in_section);
    m.press(kAccept);
    EXPECT_EQ(1, m.ui->in_section);
    m.press(kMenu, 1);
    EXPECT_EQ(1, m.ui->open);
    // Closing from inside a section also resets in_section, so the next opening starts at the
    // section list.
    m.press(kMenu);
    EXPECT_EQ(0, m.ui->open);
    EXPECT_EQ(0, m.ui->in_section);

    // Opening a section by name opens a closed menu too, which is why destroy has something to
    // report. The log is cleared to drop that first notice.
    recomp_runtime_ui_open_section(m.ui, "One");
    m.host.log.clear();
    recomp_runtime_ui_destroy(m.ui);
    // Keeps the destructor of Menu from destroying the same handle again; it accepts null.
    m.ui = nullptr;
    EXPECT_EQ((std::vector<std::string>{"open 0"}), m.host.log) << "destroy while open tells the host";
}

TEST(RuntimeUiInput, TextItemsEditAndCommit) {
    RecompRuntimeUiItem name = menu_item("name", "S", RECOMP_RUNTIME_UI_TEXT);
    Menu m({name});
    // Long enough to pass both limits: a row shows 95 characters, the edit buffer keeps 127.
    m.host.texts["name"] = std::string(300, 'q');
    recomp_runtime_ui_open_section(m.ui, "S");
    EXPECT_EQ(std::string("name=") + std::string(95, 'q'), rows(m.ui)[0]);
    // Only a fresh accept starts editing; right and a repeated accept leave the item alone.
    m.press(kRight);
    EXPECT_EQ(0, recomp_runtime_ui_wants_text_input(m.ui));
    m.press(kAccept, 1);
    EXPECT_EQ(0, recomp_runtime_ui_wants_text_input(m.ui));
    m.press(kAccept);
    EXPECT_EQ(1, recomp_runtime_ui_wants_text_input(m.ui));
    EXPECT_EQ(std::string(127, 'q'), m.ui->text_buffer);

    EXPECT_EQ(1, recomp_runtime_ui_commit_text(m.ui, &m.items[0], "Ana"));
    EXPECT_EQ("Ana", m.host.texts["name"]);
    EXPECT_STREQ("Saved", m.ui->status_text);
    EXPECT_EQ(90, m.ui->status_ticks);
    EXPECT_EQ(1u, m.host.calls("changed").size());
    // Committing did not close the menu, and closing is what is checked here to end the editing
    // state.
    recomp_runtime_ui_close(m.ui);
    EXPECT_EQ(0, m.ui->text_editing);

    // A failed read empties the buffer and the text shown.
    m.host.fail_get = {"name"};
    recomp_runtime_ui_open_section(m.ui, "S");
    // Filling the whole buffer removes its terminator, so the empty string below can come only
    // from the failed read writing one.
    memset(m.ui->text_buffer, 'z', sizeof m.ui->text_buffer);
    m.press(kAccept);
    EXPECT_STREQ("", m.ui->text_buffer);
    // A text that cannot be read shows as empty, not as the "?" of a number.
    EXPECT_EQ((std::vector<std::string>{"name="}), rows(m.ui));
    char buf[8] = "junk";
    recomp_runtime_ui_current_text(m.ui, &m.items[0], buf, sizeof buf);
    EXPECT_STREQ("", buf);
    m.host.fail_get.clear();
    recomp_runtime_ui_current_text(m.ui, &m.items[0], buf, sizeof buf);
    EXPECT_STREQ("Ana", buf);
    m.host.texts["name"] = "longer than eight";
    recomp_runtime_ui_current_text(m.ui, &m.items[0], buf, sizeof buf);
    // Seven characters and the terminator fill the eight bytes.
    EXPECT_STREQ("longer ", buf);
    recomp_runtime_ui_current_text(m.ui, &m.items[0], buf, 0);
    EXPECT_STREQ("longer ", buf) << "size 0 leaves the buffer alone";
}

TEST(RuntimeUiTexts, LongTextsAreCut) {
    const std::string long_label(200, 'L');
    RecompRuntimeUiItem it = menu_item("k", "S");
    it.label = long_label.c_str();
    RecompRuntimeUiItem unlabelled = menu_item("u", "S");
    unlabelled.label = nullptr;
    Menu m({it, unlabelled});
    recomp_runtime_ui_open_section(m.ui, "S");
    EXPECT_EQ(std::string(95, 'L') + "=0", rows(m.ui)[0]);
    // A null label is shown as an empty one.
    EXPECT_EQ("=0", rows(m.ui)[1]);

    recomp_runtime_ui_set_status(m.ui, std::string(60, 's').c_str());
    // The status keeps 47 characters, and the cut does not change its 180 ticks. A null text
    // clears both.
    EXPECT_EQ(std::string(47, 's'), m.ui->status_text);
    EXPECT_EQ(180, m.ui->status_ticks);
    recomp_runtime_ui_set_status(m.ui, nullptr);
    EXPECT_STREQ("", m.ui->status_text);
    EXPECT_EQ(0, m.ui->status_ticks);

    EXPECT_EQ(0, recomp_runtime_ui_toast_visible(m.ui));
    recomp_runtime_ui_set_toast(m.ui, std::string(100, 't').c_str(), std::string(400, 'b').c_str());
    EXPECT_EQ(std::string(95, 't'), m.ui->toast_title);
    EXPECT_EQ(std::string(319, 'b'), m.ui->toast_body);
    recomp_runtime_ui_set_toast(m.ui, nullptr, "x");
    // One nonempty part is enough to show the toast; it goes away when title and body are both
    // empty.
    EXPECT_EQ(1, recomp_runtime_ui_toast_visible(m.ui));
    recomp_runtime_ui_set_toast(m.ui, "", nullptr);
    EXPECT_EQ(0, recomp_runtime_ui_toast_visible(m.ui));

    EXPECT_FLOAT_EQ(150.0f / 255.0f, m.ui->dim);
    EXPECT_FLOAT_EQ(1.0f, m.ui->opacity);
    // Both values are clamped to the range 0 to 1, so -0.5 becomes 0 and 3 becomes 1.
    recomp_runtime_ui_set_backdrop(m.ui, -0.5f, 3.0f);
    EXPECT_EQ(0.0f, m.ui->dim);
    EXPECT_EQ(1.0f, m.ui->opacity);
    recomp_runtime_ui_set_backdrop(m.ui, 0.25f, 0.75f);
    EXPECT_EQ(0.25f, m.ui->dim);
    EXPECT_EQ(0.75f, m.ui->opacity);
}

TEST(RuntimeUiBadInput, NullsAndRefusals) {
    RecompRuntimeUiItem it = menu_item("k", "S");
    FakeHost host;
    RecompRuntimeUiDesc d = host.desc(&it, 1);
    // Each copy drops one requirement, so the two refusals are tested apart.
    RecompRuntimeUiDesc no_items = d, no_count = d;
    no_items.items = nullptr;
    no_count.item_count = 0;
    EXPECT_EQ(nullptr, recomp_runtime_ui_create(nullptr));
    EXPECT_EQ(nullptr, recomp_runtime_ui_create(&no_items));
    EXPECT_EQ(nullptr, recomp_runtime_ui_create(&no_count));
    EXPECT_EQ(nullptr, recomp_runtime_ui_create_standard(nullptr));

    // Every function takes a null handle.
    char buf[8] = "junk";
    RecompRuntimeUiRow row;
    recomp_runtime_ui_destroy(nullptr);
    recomp_runtime_ui_open(nullptr);
    recomp_runtime_ui_close(nullptr);
    recomp_runtime_ui_enter_section(nullptr, 0);
    recomp_runtime_ui_leave_section(nullptr);
    recomp_runtime_ui_set_backdrop(nullptr, 0, 0);
    recomp_runtime_ui_set_status(nullptr, "x");
    recomp_runtime_ui_set_toast(nullptr, "x", "y");
    EXPECT_EQ(0, recomp_runtime_ui_is_open(nullptr));
    EXPECT_EQ(0, recomp_runtime_ui_open_section(nullptr, "S"));
    EXPECT_EQ(0, recomp_runtime_ui_enter_folder(nullptr, 0));
    EXPECT_EQ(0, recomp_runtime_ui_leave_folder(nullptr));
    EXPECT_EQ(0u, recomp_runtime_ui_page_entry_count(nullptr));
    // Even without a menu the output buffer is emptied. It is filled with "junk" again before
    // later calls so that each one has to clear it itself.
    EXPECT_EQ(nullptr, recomp_runtime_ui_page_entry(nullptr, 0, buf, sizeof buf));
    EXPECT_STREQ("", buf);
    strcpy(buf, "junk");
    recomp_runtime_ui_page_title(nullptr, buf, sizeof buf);
    EXPECT_STREQ("", buf);
    EXPECT_EQ(0u, recomp_runtime_ui_section_item_count(nullptr, 0));
    EXPECT_EQ(nullptr, recomp_runtime_ui_section_item(nullptr, 0, 0));
    EXPECT_EQ(0u, recomp_runtime_ui_view_row_count(nullptr));
    EXPECT_EQ(0u, recomp_runtime_ui_view_selected_row(nullptr));
    EXPECT_EQ(0, recomp_runtime_ui_view_row(nullptr, 0, &row));
    strcpy(buf, "junk");
    recomp_runtime_ui_current_text(nullptr, &it, buf, sizeof buf);
    EXPECT_STREQ("", buf);
    EXPECT_EQ(0, recomp_runtime_ui_commit_text(nullptr, &it, "x"));
    EXPECT_EQ(0, recomp_runtime_ui_wants_text_input(nullptr));
    EXPECT_EQ(0, recomp_runtime_ui_confirm(nullptr, &it, "x"));
    EXPECT_EQ(0, recomp_runtime_ui_toast_visible(nullptr));
    EXPECT_EQ(0, recomp_runtime_ui_handle_input(nullptr, 0, 1, 0));

    // Out-of-range indexes on a real menu.
    Menu m({it});
    EXPECT_EQ(0, recomp_runtime_ui_view_row(m.ui, 0, nullptr));
    // There is one section, so row 0 is the only valid row.
    EXPECT_EQ(0, recomp_runtime_ui_view_row(m.ui, 1, &row));
    recomp_runtime_ui_enter_section(m.ui, 5);
    EXPECT_EQ(0, m.ui->in_section);
    // Written directly, since enter_section has just refused such an index. The page must then be
    // empty both at the list and, with in_section set, inside a section.
    m.ui->section = 7; // the highlighted section out of range: no page at all
    EXPECT_EQ(0u, recomp_runtime_ui_page_entry_count(m.ui));
    EXPECT_EQ("", title(m.ui));
    m.ui->in_section = 1;
    recomp_runtime_ui_adjust_current(m.ui, 1, 1, 0);
    // Adjusting with no current item must stop before the host is asked for a value.
    EXPECT_TRUE(host.calls("get ").empty() && m.host.calls("get ").empty());
    EXPECT_EQ(0u, recomp_runtime_ui_view_row_count(m.ui));
}
