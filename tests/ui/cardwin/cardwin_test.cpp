// The memory-card manager window, its panes and the Home saves panel in the
// headless fixture, over the fake card service and the psx test host.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/fake_card_service.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

namespace cm = card_manager_ui;
using fake_cards::fake;
using fake_cards::Save;

namespace {

// Drives the card manager and the saves panel without a real display: each test draws frames,
// clicks items by their registered names, and then reads the manager's state, the window list or
// the fake service's request log. Psx supplies the model, a theme and two fake cards, the first
// holding two saves and the second empty. The manager, the fake service and g_th are shared by the
// whole program, so the fixture resets them on construction and shuts the manager down again on
// destruction. Tests usually clear the log just before the action they check, so that what remains
// in it belongs to that action.
struct Psx {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    LauncherSystemProfile prof{};
    explicit Psx(bool service = true) {
        cm::shutdown();
        fake_cards::reset();
        fake().files["/c/one.mcd"] = {Save{"BESLES-1", "One"}, Save{"BESLES-2", "Two", 2, 3}};
        fake().files["/c/two.mcd"] = {};
        RecompLauncherCHost host;
        launcher_test_host_psx(&host, nullptr);
        if (service) host.card_service = fake_cards::service();
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "psx");
        g_th = &th;
        // The model is pointed at the fixture's own copy of the profile, so a test can change
        // tabbed_home or card_slots without touching the profile the model was given. Because of
        // that pointer a Psx must not be copied or moved.
        prof = *m->profile;
        m->profile = &prof;
        strcpy(m->settings.card_path[0], "/c/one.mcd");
        strcpy(m->settings.card_path[1], "/c/two.mcd");
    }
    // The body runs before the members are destroyed, so the model still exists while the manager
    // shuts down.
    ~Psx() { cm::shutdown(); }
};

void page(const std::function<void()>& body) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("home", nullptr, ImGuiWindowFlags_NoDecoration);
    body();
    ImGui::End();
}

void click_at(ImguiHeadless& gui, float x, float y, const std::function<void()>& body) {
    gui.click_at(x, y, [&] { gui.frame(body); });
}

// The frame drawn first registers the item at its current place. ASSERT_TRUE leaves this helper
// only, so a test goes on after a failed click.
void click(ImguiHeadless& gui, const char* name, const std::function<void()>& body) {
    gui.frame(body);
    ASSERT_TRUE(gui.click_item(name, [&] { gui.frame(body); })) << name;
}

bool popup_open(const char* title) {
    ImGuiWindow* w = ImGui::FindWindowByName(title);
    // ImGui keeps a window in its list after it closes; Active tells whether it is still being
    // submitted.
    return w && w->Active;
}

// The manager drawn over an empty page.
std::function<void()> manager(Psx& p) {
    // The returned function holds p by reference and must not be called after the fixture is gone.
    return [&p] {
        page([] {});
        cm::draw(p.m.get());
    };
}

} // namespace

TEST(CardWindowFit, CutsWholeCharactersOnly) {
    ImguiHeadless gui;
    gui.frame([] {
        EXPECT_EQ(cm::fit("short", 1000.0f), "short");
        EXPECT_EQ(cm::fit("", 0.0f), "");
        // The fixture's font is monospaced, where six letters are as wide as
        // three and "...": the cut is shown on seven.
        const float room = ImGui::CalcTextSize("abc...").x;
        // The room is six glyphs wide and the text has seven, so three letters and the three dots
        // remain.
        EXPECT_EQ(cm::fit("abcdefg", room), "abc...");
        // Half a pixel more does not buy another letter.
        EXPECT_EQ(cm::fit("abcdefg", room + 0.5f), "abc...");
        // One pixel short of "a..." leaves no letter, yet the dots are still returned whole.
        EXPECT_EQ(cm::fit("abcdefg", ImGui::CalcTextSize("a...").x - 1.0f), "...");
        // Two- and three-byte characters: every cut is valid UTF-8.
        for (const std::string& text : {std::string("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
                                       std::string("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88")}) {
            // Each width tried is below that of the full text, so the result is always a cut one
            // and ends in the three dots removed below.
            for (float w = 0.0f; w < ImGui::CalcTextSize(text.c_str()).x; w += 1.0f) {
                const std::string out = cm::fit(text, w);
                ASSERT_GE(out.size(), 3u);
                const std::string kept = out.substr(0, out.size() - 3);
                EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
                // A lead byte of 0xE3 gives a step of 3 and 0xC3 a step of 2. A kept length that
                // is no multiple of the step would mean a character was split.
                const size_t step = (unsigned char)text[0] >= 0xE0 ? 3 : 2;
                EXPECT_EQ(kept.size() % step, 0u) << w;
            }
        }
        // A stray continuation byte counts as one character.
        EXPECT_EQ(cm::fit(std::string("abcdef\x80\x80"), ImGui::CalcTextSize("abcd...").x), "abcd...");
    });
}

TEST(CardPaneEnables, Table) {
    using cardview::View;
    View unavailable;
    unavailable.unavailable = "Cannot open";
    // The details menu bit is masked out, so this row makes no statement about it; apart from that
    // bit, just open and refresh may be set.
    EXPECT_EQ(cm::pane_enables(unavailable) & ~cm::kEnableMenuDetails, cm::kEnableOpen | cm::kEnableRefresh);

    View damaged;
    damaged.loaded = true;
    // Writable, dirty and with a valid selection, the view has what the commands need except a
    // sound structure, which is not set here.
    damaged.writable = damaged.dirty = true;
    damaged.card.saves.resize(2);
    damaged.selected = 1;
    const unsigned d = cm::pane_enables(damaged);
    for (unsigned off : {cm::kEnableDrag, cm::kEnableDrop, cm::kEnableSave, cm::kEnableSaveAs, cm::kEnableExport,
                         cm::kEnableCopy, cm::kEnableDelete, cm::kEnableImport, cm::kEnableMenuEdit})
        EXPECT_EQ(d & off, 0u) << off;
    // Details only reads the save, so it stays available on a damaged card.
    EXPECT_NE(d & cm::kEnableDetails, 0u);
    // With two saves the valid indices are 0 and 1, so 2 is the first one out of range.
    damaged.selected = 2; // past the list: no selection
    EXPECT_EQ(cm::pane_enables(damaged) & cm::kEnableDetails, 0u);

    // The copy still carries selection 2 and the dirty flag; the selection goes back to a valid
    // save, so that copying is not refused for want of one.
    View read_only = damaged;
    read_only.selected = 0;
    read_only.card.structure_ok = true;
    read_only.writable = false;
    const unsigned r = cm::pane_enables(read_only);
    EXPECT_EQ(r & cm::kEnableSave, 0u);
    // A read-only card loses just the write to its own file; saving elsewhere and copying out
    // remain possible.
    EXPECT_NE(r & cm::kEnableSaveAs, 0u);
    EXPECT_NE(r & cm::kEnableCopy, 0u);

    View sound = read_only;
    sound.writable = true;
    EXPECT_NE(cm::pane_enables(sound) & cm::kEnableSave, 0u);
    // Saving needs unsaved changes as well as a writable card, so clearing dirty alone takes the
    // bit away.
    sound.dirty = false;
    EXPECT_EQ(cm::pane_enables(sound) & cm::kEnableSave, 0u);
}

// The rows show a step of 0.32 s for two frames and 0.22 s for three. With three frames, 0.44 s is
// two steps and gives frame 2, while 0.66 s is three steps and wraps to 0. One frame or none gives
// 0 at any time tested, so an empty icon must not lead to a division by its frame count.
TEST(CardPaneIcons, FramePeriods) {
    const struct {
        double t;
        size_t frames, want;
    } rows[] = {{0.0, 1, 0}, {5.0, 1, 0}, {0.31, 2, 0}, {0.32, 2, 1}, {0.64, 2, 0},
                {0.21, 3, 0}, {0.22, 3, 1}, {0.44, 3, 2}, {0.66, 3, 0}, {1.0, 0, 0}};
    for (const auto& r : rows) EXPECT_EQ(cm::icon_frame_at(r.t, r.frames), r.want) << r.t << " " << r.frames;
}

TEST(CardPanePayload, SizesSlotsAndOwnCard) {
    Psx p;
    cm::start(p.m.get());
    ASSERT_TRUE(cm::open);
    cm::SavePayload pl = cm::payload_for(0, 1);
    // Whatever was logged before the drop is removed, so the count of one below covers the drop
    // alone.
    fake().log.clear();
    EXPECT_TRUE(cm::drop_payload(&pl, 24, 1));
    ASSERT_EQ(fake().log.size(), 1u);
    // This reference points into the log and must not be read after the log is cleared further
    // down.
    const RecompLauncherCCardRequest& rq = fake().log[0].request;
    EXPECT_EQ(rq.op, RECOMP_CARD_OP_COPY);
    EXPECT_EQ(rq.slot, 0);
    EXPECT_EQ(rq.target, 1);
    EXPECT_EQ(rq.index, 1u);
    // The request carries the revision recorded when the payload was made, which lets a drop from
    // an outdated list be recognised.
    EXPECT_EQ(rq.revision, pl.revision);
    EXPECT_EQ(cm::notice, "Save copied to the other card draft. Use Save Card to write it.");
    EXPECT_TRUE(cm::cards[1].dirty);

    fake().log.clear();
    // The buffer has 25 bytes so that the longer length stays inside it. Its first 24 are a valid
    // payload, so only the stated length can cause the refusal.
    char big[25] = {};
    std::memcpy(big, &pl, 24);
    EXPECT_FALSE(cm::drop_payload(big, 23, 1));
    EXPECT_FALSE(cm::drop_payload(big, 25, 1));
    cm::SavePayload bad = pl;
    // The two cards are slots 0 and 1, so 2 is the first invalid source.
    bad.slot = 2;
    EXPECT_FALSE(cm::drop_payload(&bad, 24, 1));
    bad = cm::payload_for(0, 9); // past the list
    EXPECT_FALSE(cm::drop_payload(&bad, 24, 1));
    EXPECT_EQ(cm::notice, "Save selection changed; select it again");
    // None of the four refused drops reached the service.
    EXPECT_TRUE(fake().log.empty());

    pl = cm::payload_for(0, 0);
    // Dropping a save on its own card is not refused: one request goes out with source and target
    // both 0.
    EXPECT_TRUE(cm::drop_payload(&pl, 24, 0));
    ASSERT_EQ(fake().log.size(), 1u);
    EXPECT_EQ(fake().log[0].request.slot, 0);
    EXPECT_EQ(fake().log[0].request.target, 0);
}

TEST(CardWindowSizes, LimitsOnAnEightHundredBySixHundredDisplay) {
    ImguiHeadless gui(800.0f, 600.0f);
    // The window's limits follow the font size, so the font is brought to 16 px to make the pixel
    // values below exact.
    ImGui::GetIO().FontGlobalScale = 16.0f / ImGui::GetIO().Fonts->Fonts[0]->FontSize; // scale 1
    Psx p;
    cm::start(p.m.get());
    gui.frames(2, manager(p));
    ImGuiWindow* w = gui.drawn_window("Memory Card Manager");
    ASSERT_TRUE(w);
    // The window leaves 24 px of the display free in each direction: 800 - 24 = 776 and 600 - 24 =
    // 576.
    EXPECT_EQ(w->Size.x, 776.0f);
    EXPECT_EQ(w->Size.y, 576.0f);
    // A size far below the minimum is raised to 620 by 330 on the next frames.
    ImGui::SetWindowSize("Memory Card Manager", ImVec2(100.0f, 100.0f));
    gui.frames(2, manager(p));
    EXPECT_EQ(w->Size.x, 620.0f);
    EXPECT_EQ(w->Size.y, 330.0f);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(CardWindowPrompts, RevisionChecksAndTheCloseGuard) {
    ImguiHeadless gui;
    Psx p;
    const auto body = manager(p);
    cm::start(p.m.get());
    gui.frames(2, body);
    ASSERT_TRUE(popup_open("Memory Card Manager"));
    // Loaded rows carry their names; a selection then the copy button.
    click(gui, "cards.row.0.0", body);
    EXPECT_EQ(cm::cards[0].selected, 0);
    click(gui, "cards.copy.0", body);
    EXPECT_TRUE(cm::cards[1].dirty);

    // Save confirmed at the opening revision.
    click(gui, "cards.save.1", body);
    ASSERT_TRUE(cm::save_prompt.show);
    // The click only sets the prompt's state; a further frame is drawn before the popup is looked
    // for.
    gui.frame(body);
    EXPECT_TRUE(popup_open("Save Card confirmation"));
    fake().log.clear();
    click(gui, "prompt.save", body);
    // The log was emptied after the prompt opened, so its first entry is the request sent by the
    // confirming click.
    ASSERT_FALSE(fake().log.empty());
    EXPECT_EQ(fake().log[0].request.op, RECOMP_CARD_OP_SAVE);
    EXPECT_FALSE(cm::cards[1].dirty);
    gui.frame(body);
    EXPECT_FALSE(popup_open("Save Card confirmation"));

    // A drop into the card while the confirmation is open: nothing saved.
    click(gui, "cards.copy.0", body);
    click(gui, "cards.save.1", body);
    gui.frame(body);
    // The drop calls drop_payload directly, since the open confirmation keeps the mouse from
    // reaching the panes behind it. It changes the draft, so the revision the prompt recorded no
    // longer matches.
    cm::SavePayload pl = cm::payload_for(0, 1);
    cm::drop_payload(&pl, 24, 1);
    // The drop itself logs a copy; clearing after it makes an empty log prove that the confirming
    // click sent nothing.
    fake().log.clear();
    click(gui, "prompt.save", body);
    EXPECT_TRUE(fake().log.empty());
    EXPECT_EQ(cm::notice, "Draft changed after confirmation was opened; review and save again.");
    EXPECT_TRUE(cm::cards[1].dirty);

    // Delete with a changed revision: the selection text and no op.
    cm::cards[0].selected = 0;
    // The prompt is built by hand with a revision one behind the card's, as if the list had
    // changed after it opened. Slot, index, id and title still fit the first save, so the revision
    // alone must stop the delete.
    cm::delete_prompt = cm::DeletePrompt{true, false, 0, 0, cm::cards[0].revision - 1, "BESLES-1", "One"};
    gui.frames(2, body);
    EXPECT_TRUE(popup_open("Delete save from draft"));
    fake().log.clear();
    click(gui, "prompt.delete", body);
    EXPECT_TRUE(fake().log.empty());
    EXPECT_EQ(cm::notice, "Save selection changed; select it again");
    gui.frame(body);
    EXPECT_FALSE(popup_open("Delete save from draft"));

    // The close box with card 2 dirty: the prompt for Memory Card 2, and the
    // window keeps the size it was given.
    ImGui::SetWindowSize("Memory Card Manager", ImVec2(700.0f, 400.0f));
    gui.frames(2, body);
    ImGuiWindow* w = gui.drawn_window("Memory Card Manager");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Size.x, 700.0f);
    const ImRect close = w->TitleBarRect();
    // ImGui's close button sits at the right end of the title bar: in from the edge by the frame
    // padding, then half a font size to its centre.
    click_at(gui, close.Max.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() * 0.5f,
             close.GetCenter().y, body);
    gui.frames(2, body);
    EXPECT_TRUE(cm::open);
    // Action 3 is the held close, and slot 1 is the dirty card, counted from zero. The manager
    // stays open until the prompt is answered.
    EXPECT_EQ(cm::guard.action, 3);
    EXPECT_EQ(cm::guard.slot, 1);
    EXPECT_TRUE(popup_open("Unsaved card changes"));
    EXPECT_EQ(gui.drawn_window("Memory Card Manager")->Size.x, 700.0f);
    EXPECT_EQ(gui.drawn_window("Memory Card Manager")->Size.y, 400.0f);
    // Discard: both clean, the held close goes on and the window closes.
    click(gui, "prompt.discard", body);
    // The discard and the resumed close are given two frames to take effect.
    gui.frames(2, body);
    EXPECT_FALSE(cm::open);
    EXPECT_FALSE(popup_open("Memory Card Manager"));
    EXPECT_TRUE(gui.stacks_empty());

    // Both clean: the close box closes at once.
    cm::start(p.m.get());
    gui.frames(3, body);
    w = gui.drawn_window("Memory Card Manager");
    ASSERT_TRUE(w);
    const ImRect bar = w->TitleBarRect();
    click_at(gui, bar.Max.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() * 0.5f, bar.GetCenter().y, body);
    EXPECT_FALSE(cm::open);
    gui.frame(body);
    EXPECT_FALSE(popup_open("Unsaved card changes"));
}

TEST(CardWindowPrompts, SaveAndContinueNeedsASoundWritableCard) {
    ImguiHeadless gui;
    Psx p;
    const auto body = manager(p);
    cm::start(p.m.get());
    gui.frames(2, body);
    cm::SavePayload pl = cm::payload_for(0, 0);
    cm::drop_payload(&pl, 24, 1);
    // Only the fake's draft changes here; the manager's view keeps the old flag until the views
    // are read again.
    fake().drafts[1].writable = false;
    // The discard is aimed at slot 0, which has no changes, so that it serves purely as a re-read.
    // The copied save in slot 1 must survive it, or the guard would have nothing to ask about.
    cm::command(RECOMP_CARD_OP_DISCARD, 0, 0, 0, {}, true, cm::kCurrentRevision); // re-read both views
    ASSERT_TRUE(cm::cards[1].dirty);
    // This is the same held close that the close box produces, set up directly and then handed to
    // the guard.
    cm::guard = cm::HeldOperation{3, 0, {}, nullptr, false};
    cm::continue_guard();
    gui.frames(2, body);
    ASSERT_TRUE(popup_open("Unsaved card changes"));
    fake().log.clear();
    click(gui, "prompt.save_continue", body);
    // The button is present but its click sends no save, because the dirty card cannot be written.
    EXPECT_TRUE(fake().log.empty());
    click(gui, "prompt.keep", body);
    gui.frames(2, body);
    // Keeping the changes drops the held operation, with action 0 meaning none, and leaves the
    // manager open.
    EXPECT_EQ(cm::guard.action, 0);
    EXPECT_FALSE(popup_open("Unsaved card changes"));
    EXPECT_TRUE(cm::open);
}

TEST(CardPane, UnavailableAndDamagedCards) {
    ImguiHeadless gui;
    Psx p;
    // The fake has no file under this path, and it has to be set before start, which opens the
    // cards.
    strcpy(p.m->settings.card_path[1], "/c/missing.mcd");
    const auto body = manager(p);
    cm::start(p.m.get());
    EXPECT_EQ(cm::cards[1].unavailable, "Cannot open /c/missing.mcd");
    gui.frames(2, body);
    UiNamedItem it;
    // Item names read slot first and then save index, so this is the second save of card 1. The
    // unavailable card has no row at all.
    EXPECT_TRUE(ui_item_find("cards.row.0.1", &it));
    EXPECT_FALSE(ui_item_find("cards.row.1.0", &it));
    // A card without a sound structure shows its rows but offers no drag.
    fake().drafts[0].structure_ok = false;
    cm::command(RECOMP_CARD_OP_DISCARD, 0, 0, 0, {}, true, cm::kCurrentRevision);
    gui.frames(2, body);
    ASSERT_TRUE(ui_item_find("cards.row.0.0", &it));
    gui.mouse_move(it.x + 10, it.y + 5);
    gui.frame(body);
    gui.mouse_button(0, true);
    gui.frame(body);
    // The press is at (10, 5) inside the row and the pointer moves to (80, 60), well beyond
    // ImGui's default drag threshold of 6 px. A sound card's row would start a drag here.
    gui.mouse_move(it.x + 80, it.y + 60);
    gui.frames(3, body);
    EXPECT_FALSE(ImGui::GetDragDropPayload());
    gui.mouse_button(0, false);
    gui.frames(2, body);
    EXPECT_TRUE(gui.stacks_empty());
}

// --- the saves panel

namespace {

// Draws the panel in a column of the given width. A height of 0 lets ImGui use the room left in
// the page, and the repeated frames let sizes measured in one frame be applied in the next.
void panel(ImguiHeadless& gui, Psx& p, float width, float height = 0.0f, int frames = 3) {
    gui.frames(frames, [&] {
        page([&] {
            ImGui::BeginChild("col", ImVec2(width, height));
            panel_save_draw(p.m.get(), p.th);
            ImGui::EndChild();
        });
    });
}

ImGuiWindow* child(ImguiHeadless& gui, const char* id) {
    // ImGui names a child window after its parent, then a slash, the id, an underscore and a hash.
    // Slash and underscore keep mcc1 from matching a longer id such as mcc10.
    const std::string key = std::string("/") + id + "_";
    for (ImGuiWindow* w : gui.context()->Windows) {
        const std::string name = w->Name;
        // The match must also be the last slash in the name; otherwise a window nested inside the
        // cell would be taken for the cell.
        if (w->Active && name.find(key) != std::string::npos && name.rfind('/') == name.find(key)) return w;
    }
    return nullptr;
}

} // namespace

TEST(SavePanel, CellsColumnsAndFill) {
    // Two cells of 300 and a gap of 8 need exactly 608, so 607 falls back to one column. The last
    // argument caps the count, which is why 2000 still gives two, and a width too small for one
    // cell still gives one.
    EXPECT_EQ(memcard_columns(608.0f, 8.0f, 2), 2);
    EXPECT_EQ(memcard_columns(607.0f, 8.0f, 2), 1);
    EXPECT_EQ(memcard_columns(2000.0f, 8.0f, 2), 2);
    EXPECT_EQ(memcard_columns(10.0f, 8.0f, 2), 1);

    ImguiHeadless gui;
    Psx p;
    // Turning the tabs off puts both cards in the grid, where each has a child window of its own.
    p.prof.tabbed_home = 0;
    panel(gui, p, 608.0f);
    ImGuiWindow* a = child(gui, "mcc0");
    ImGuiWindow* b = child(gui, "mcc1");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Size.x, 300.0f);
    // The second cell starts one cell and one gap to the right: 300 + 8.
    EXPECT_EQ(b->Pos.x, a->Pos.x + 308.0f);
    EXPECT_EQ(b->Pos.y, a->Pos.y);
    panel(gui, p, 607.0f);
    a = child(gui, "mcc0");
    b = child(gui, "mcc1");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->Pos.x, a->Pos.x);
    EXPECT_GT(b->Pos.y, a->Pos.y + a->Size.y);

    // Fill mode only with the hint and more than 180 px; the hint is cleared.
    const auto filled = [&](float h) {
        gui.frames(3, [&] {
            page([&] {
                ImGui::BeginChild("col", ImVec2(700.0f, h));
                // The panel clears the hint each time it is drawn, so it has to be set again in
                // every frame.
                g_save_fill_h = true;
                panel_save_draw(p.m.get(), p.th);
                EXPECT_FALSE(g_save_fill_h);
                ImGui::EndChild();
            });
        });
        ImGuiWindow* c = child(gui, "mcc0");
        return c ? c->Size.y : -1.0f;
    };
    // The Quick Mods cell joins the grid at 250 high.
    p.m->quick_mods_on_home = 1;
    panel(gui, p, 1000.0f);
    ImGuiWindow* quick = child(gui, "mcc2");
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->Size.y, 250.0f);
    // Three cells need 3 * 300 + 2 * 8 = 916, which fits into 1000, so the extra cell stands in a
    // third column.
    EXPECT_EQ(quick->Pos.x, child(gui, "mcc1")->Pos.x + 308.0f);
    // The extra cell is removed again so that the fill heights are measured with the two cards
    // alone.
    p.m->quick_mods_on_home = 0;

    const float tall = filled(400.0f);
    EXPECT_GT(tall, 300.0f);
    EXPECT_LT(filled(150.0f), 300.0f);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SavePanel, TabsSlotCountsAndNames) {
    ImguiHeadless gui;
    Psx p;
    // The mask has one bit per used block: 0x7 has three set, which the label shows as 3/15. The
    // known flag marks the count as valid.
    p.m->card_blocks_mask[0] = 0x7;
    p.m->card_info_known[0] = 1;
    panel(gui, p, 700.0f);
    UiNamedItem it;
    EXPECT_TRUE(ui_item_find("card_tabs.0", &it));
    EXPECT_TRUE(ui_item_find("card_tabs.1", &it));
    EXPECT_TRUE(child(gui, "mcp"));
    char label[48];
    memcard_tab_label(p.m.get(), 0, label, sizeof label);
    EXPECT_STREQ(label, "Card 1 \xC2\xB7 3/15");

    // Slot counts 0 and 3 ask for two slots; a host limit of 1 keeps one.
    p.prof.tabbed_home = 0;
    for (int slots : {0, 3}) {
        p.prof.card_slots = slots;
        panel(gui, p, 700.0f);
        EXPECT_TRUE(child(gui, "mcc1")) << slots;
    }
    // The profile still asks for 3 slots here, so the host's limit has to win over it.
    p.m->card_slot_limit = 1;
    panel(gui, p, 700.0f);
    EXPECT_FALSE(child(gui, "mcc1"));
    p.m->card_slot_limit = 0;
    // A path ending in a separator names the card by its slot.
    strcpy(p.m->settings.card_path[0], "x/");
    gui.frame([&] {
        page([&] {
            const std::string text = gui.logged([&] { panel_save_draw(p.m.get(), p.th); });
            EXPECT_NE(text.find("Memory Card 1"), std::string::npos) << text;
        });
    });
}

TEST(SavePanel, ManagerButtonStartsOnceAndWaitsForTheGame) {
    ImguiHeadless gui;
    Psx p;
    p.prof.tabbed_home = 0;
    const auto body = [&] {
        page([&] { panel_save_draw(p.m.get(), p.th); });
        // The manager is drawn after the page and outside it, so its modal lies over the panel and
        // takes the second click.
        cm::draw(p.m.get());
    };
    click(gui, "save.open_manager", body);
    EXPECT_TRUE(cm::open);
    // The count is of service instances created; a second start would raise it to 2.
    EXPECT_EQ(fake().created, 1);
    click(gui, "save.open_manager", body); // under the modal now
    EXPECT_EQ(fake().created, 1);
    // The manager has to be closed before the next part, or its modal would still cover the
    // button.
    cm::shutdown();

    p.m->opened_over_game = 1;
    gui.frames(2, body);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("save.open_manager", &it));
    // The button is still drawn while the game runs, so its place is known, but a click on it must
    // not open the manager.
    click_at(gui, it.x + it.w / 2, it.y + it.h / 2, body);
    EXPECT_FALSE(cm::open);
    // The pointer stays on the button after the click; the 40 frames outlast the delay before the
    // tooltip appears.
    gui.frames(40, body); // the hover tooltip
    bool tip = false;
    for (ImGuiWindow* w : gui.context()->Windows)
        if (w->Active && std::string(w->Name).rfind("##Tooltip", 0) == 0) tip = true;
    EXPECT_TRUE(tip);

    // Without a usable service there is no button.
    Psx none(false);
    gui.frames(2, [&] { page([&] { panel_save_draw(none.m.get(), none.th); }); });
    EXPECT_FALSE(ui_item_find("save.open_manager", &it));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SavePanel, MissingPictureKeepsItsRoom) {
    ImguiHeadless gui;
    Psx p;
    // Id 0 means no picture is loaded, which the layout checked below depends on.
    ASSERT_EQ(g_memcard.id, 0u);
    float top = 0.0f;
    gui.frames(2, [&] {
        page([&] {
            top = ImGui::GetCursorScreenPos().y;
            draw_memcard_slot(p.m.get(), p.th, 0);
        });
    });
    // The strip starts under the 108-high empty picture.
    UiNamedItem strip;
    ASSERT_TRUE(ui_item_find("save.strip.0", &strip));
    // The picture's 108 px are reserved even when it is missing, followed by a gap of 14, so the
    // strip does not move.
    EXPECT_EQ(strip.y, top + 108.0f + 14.0f);
    // A disabled slot's dim ends with the slot.
    p.m->settings.card_enabled[0] = 0;
    gui.frame([&] {
        page([&] {
            // Dimming lowers the style's alpha. If it were not restored, whatever is drawn after
            // the slot would be dimmed too.
            const float before = ImGui::GetStyle().Alpha;
            draw_memcard_slot(p.m.get(), p.th, 0);
            EXPECT_EQ(ImGui::GetStyle().Alpha, before);
        });
    });
    EXPECT_TRUE(gui.stacks_empty());
}

namespace {

// Stands in for the host's card chooser: it reports success and leaves the buffer as it was.
int host_select(void*, int, const char*, char*, size_t) { return 1; }

} // namespace

TEST(SavePanel, HostCardsTabbedAndNot) {
    ImguiHeadless gui;
    Psx p;
    static const int context = 1;
    // The first slot supplies its own texts. The second has none, so the panel must cope with null
    // strings and show its own "No card".
    static const RecompLauncherCHostCardSlot slots[2] = {{"VMU A", "Insert a VMU", nullptr, 0, "VMU"},
                                                        {nullptr, nullptr, nullptr, 0, nullptr}};
    RecompLauncherCHostCards cards{};
    cards.context = &context;
    cards.slot_count = 2;
    cards.select = host_select;
    cards.has_switch = 1;
    cards.slots = slots;
    // The model keeps only a pointer to this local table, so the table must stay alive while the
    // panel is drawn.
    p.m->host_cards = &cards;
    p.prof.save_kind = 3;
    p.prof.tabbed_home = 0;
    p.m->host_card_inspected[0] = 1;
    // The used and total counts appear as "50 / 200"; the inspected flag set above marks them as
    // read.
    p.m->host_card_info[0].capacity = 200;
    p.m->host_card_info[0].used = 50;
    p.m->settings.card_enabled[1] = 0;
    // Both paths are emptied so that the slots show the host's texts for a missing card instead of
    // a file name.
    p.m->settings.card_path[0][0] = '\0';
    p.m->settings.card_path[1][0] = '\0';
    const auto text = [&] {
        std::string out;
        gui.frame([&] {
            page([&] {
                out = gui.logged([&] { panel_save_draw(p.m.get(), p.th); });
                EXPECT_EQ(ImGui::GetStyle().Alpha, 1.0f); // the disabled slot's dim ended with it
            });
        });
        return out;
    };
    gui.frames(2, [&] { page([&] { panel_save_draw(p.m.get(), p.th); }); });
    EXPECT_TRUE(child(gui, "host_mc_slot"));
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("save.open_manager", &it)); // never on host cards
    std::string t = text();
    EXPECT_NE(t.find("50 / 200"), std::string::npos) << t;
    EXPECT_NE(t.find("Insert a VMU"), std::string::npos) << t;
    EXPECT_NE(t.find("No card"), std::string::npos) << t;

    // Only the layout switches to tabs; the cards and their state stay as set above.
    p.prof.tabbed_home = 1;
    gui.frames(2, [&] { page([&] { panel_save_draw(p.m.get(), p.th); }); });
    EXPECT_TRUE(ui_item_find("host_card_tabs.0", &it));
    EXPECT_TRUE(ui_item_find("host_card_tabs.1", &it));
    EXPECT_TRUE(child(gui, "host_mc_tab"));
    EXPECT_TRUE(gui.stacks_empty());
}
