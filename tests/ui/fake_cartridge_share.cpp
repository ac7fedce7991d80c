/*
 * Backs a cartridge-sharing callback record with plain fields that a test sets and reads. The
 * constructor stores the object's own address in the record's user word, and each callback casts
 * it back to reach the fields. A callback logs its call first, then answers from the fields or
 * stores into them, so refused calls show in the log too. Whoever fills the slot list by hand must
 * also set the record's slot count, which nothing here derives from it.
 */
#include "tests/ui/fake_cartridge_share.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "tests/support/launcher_netplay_fake.h"

namespace {

FakeCartShare* self(void* user) { return static_cast<FakeCartShare*>(user); }

void note(void* user, const std::string& line) {
    FakeCartShare* f = self(user);
    (f->log ? *f->log : f->calls).push_back(line);
}

// As snprintf would, or every byte with no terminator.
void fill(const FakeCartShare* f, const std::string& text, char* out, size_t size) {
    if (!out || !size) return;
    // The text is dropped on purpose: a reader that looks for a NUL instead of stopping at the
    // size would run past the buffer.
    if (f->unterminated) memset(out, 'x', size);
    else snprintf(out, size, "%s", text.c_str());
}

int on_get_slot(void* user, int index, char* name, size_t name_size, char* path, size_t path_size, int* verified) {
    FakeCartShare* f = self(user);
    note(user, "get_slot(" + std::to_string(index) + "," + std::to_string(name_size) + "," +
                   std::to_string(path_size) + ")");
    // A refused or out-of-range slot leaves the caller's buffers and verified flag untouched.
    if (index < 0 || index >= (int)f->slots.size() || f->slots[index].refused) return 0;
    const FakeCartSlot& s = f->slots[index];
    fill(f, s.name, name, name_size);
    fill(f, s.path, path, path_size);
    if (verified) *verified = s.verified;
    return 1;
}

int on_set_slot_path(void* user, int slot, const char* path) {
    FakeCartShare* f = self(user);
    note(user, "set_slot_path(" + std::to_string(slot) + "," + launcher_test_json_quote(path) + ")");
    // The answer stays `accept` even for a slot out of range, where nothing is stored. A new path
    // does not change the slot's verified flag.
    if (f->accept && slot >= 0 && slot < (int)f->slots.size()) f->slots[slot].path = path ? path : "";
    return f->accept;
}

int on_selected_game(void* user) {
    note(user, "selected_game()");
    return self(user)->selected;
}

void on_select_game(void* user, int slot) {
    note(user, "select_game(" + std::to_string(slot) + ")");
    self(user)->selected = slot;
}

const char* on_save_path(void* user) {
    note(user, "save_path()");
    const FakeCartShare* f = self(user);
    // The pointer is into the fake's own string, so a later set_save_path can invalidate it.
    return f->save ? f->save->c_str() : nullptr;
}

void on_set_save_path(void* user, const char* path) {
    note(user, "set_save_path(" + launcher_test_json_quote(path) + ")");
    // Null is stored as an empty text, so save_path then answers "" and no longer null.
    self(user)->save = path ? path : "";
}

const char* on_status_text(void* user) {
    note(user, "status_text()");
    return self(user)->status.c_str();
}

int on_locked(void* user) {
    note(user, "locked()");
    return self(user)->locked;
}

const char* on_summary(void* user) {
    note(user, "summary()");
    const FakeCartShare* f = self(user);
    return f->summary ? f->summary->c_str() : nullptr;
}

int on_ready(void* user, int which) {
    note(user, "ready(" + std::to_string(which) + ")");
    return self(user)->ready;
}

} // namespace

FakeCartShare::FakeCartShare() {
    // A copied object would still carry the first one's address here, hence the deleted copy
    // operations.
    record.user = this;
    record.get_slot = on_get_slot;
    record.set_slot_path = on_set_slot_path;
    record.selected_game = on_selected_game;
    record.select_game = on_select_game;
    record.save_path = on_save_path;
    record.set_save_path = on_set_save_path;
    record.status_text = on_status_text;
    record.locked = on_locked;
    record.ready = on_ready;
}

void fake_cart_share_offer_summary(FakeCartShare* f, std::optional<std::string> text) {
    f->record.summary = on_summary;
    f->summary = std::move(text);
}

void fake_cart_share_demo(FakeCartShare* f, bool enabled) {
    f->record.enabled = enabled ? 1 : 0;
    f->slots = {{"Pocket Red", "/carts/red.gb", 1, false}, {"Pocket Blue", "/carts/blue.gb", 0, false}};
    // Must match the list above: on_get_slot checks against the list, not this count.
    f->record.slot_count = 2;
    f->selected = 1;
    f->save = "/saves/red.sav";
    f->status = "Pocket Red is ready to share.";
}
