// Custom content relay. The host does the work; the model lists, starts an
// import, polls its status, loads the review details and hands back the
// user's answers. The review arrays are the model's only heap memory.
#include "launcher/model/launcher_content.h"

#include <cstdlib>
#include <cstring>

#include "launcher/model/launcher_model_pending.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_rom_select.h"

namespace {

// Relays custom content between the launcher page and the host's provider callbacks, keeping the
// last status, a message and the review rows in the model. An import sets state 1 locally, and
// later polls copy the host's state over it. Entering state 4 loads the rows to review, which
// submit or cancel then gives up, while entering state 2 takes over an image the import produced.
// Polling acts only on a change of state, so everything here that writes the state also steers
// what the next poll does.
constexpr int kMaxReviewRows = 256;

// Host callbacks fill these fixed arrays, so the last byte is forced to zero before any text is
// read as a string. Taking the array by reference keeps its size and refuses a plain pointer.
template <size_t N>
void terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}

// The host's own error text wins; the fallback serves when there is no provider, no last_error
// callback, or a null or empty answer.
void set_message(LauncherModel* m, const char* fallback) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    const char* host = c && c->last_error ? c->last_error(c->user) : nullptr;
    safe_copy(m->content_message, sizeof m->content_message, host && host[0] ? host : fallback);
}

// Both arrays go together, and nulling the pointers lets this run again with nothing loaded.
void drop_details(LauncherModel* m) {
    m->review_loaded = 0;
    m->review_count = 0;
    free(m->review_rows);
    free(m->submit_rows);
    m->review_rows = nullptr;
    m->submit_rows = nullptr;
}

// Writes the status without asking the host, so the page and the next poll's comparison see it at
// once. Progress -1 is the same start value the poll uses.
void set_status(LauncherModel* m, int state, const char* title) {
    memset(&m->content_status, 0, sizeof m->content_status);
    m->content_status.state = state;
    m->content_status.progress = -1;
    safe_copy(m->content_status.title, sizeof m->content_status.title, title);
}

// A review needs all four callbacks; with one absent, state 4 loads no rows and submit and cancel
// both refuse.
bool review_callbacks(const RecompLauncherCCustomContent* c) {
    return c && c->detail_count && c->detail_get && c->submit && c->cancel;
}

bool listing(const LauncherModel* m) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    return c && c->entry_count && c->entry_get;
}

// Loads all rows or none: a single bad row frees both arrays, leaves review_loaded at 0 and sets a
// message. The caller has already dropped the old rows and checked the callbacks.
void load_review(LauncherModel* m) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    int n = c->detail_count(c->user);
    if (n > kMaxReviewRows) {
        safe_copy(m->content_message, sizeof m->content_message,
                  "Too many import details to review. Cancel and try again.");
        return;
    }
    // A negative count is treated like a failed allocation.
    size_t rows = n > 0 ? (size_t)n : 1;
    // Zero details still allocate one row, because calloc may return null for a size of zero and
    // that would look like a failure.
    auto* details = n >= 0 ? static_cast<RecompLauncherCCustomContentDetail*>(calloc(rows, sizeof(RecompLauncherCCustomContentDetail))) : nullptr;
    auto* submit = n >= 0 ? static_cast<RecompLauncherCCustomContentSubmit*>(calloc(rows, sizeof(RecompLauncherCCustomContentSubmit))) : nullptr;
    bool ok = details && submit;
    for (int i = 0; ok && i < n; ++i) {
        RecompLauncherCCustomContentDetail& d = details[i];
        if (!c->detail_get(c->user, i, &d)) {
            ok = false;
            break;
        }
        terminate(d.key);
        terminate(d.label);
        terminate(d.text);
        terminate(d.value);
        terminate(d.default_path);
        terminate(d.patterns);
        terminate(d.filter_label);
        // A row needs a key and a kind from 0 to 2. Kind 1 offers choices, so it also needs at
        // least one choice and the callback that lists them.
        if (!d.key[0] || d.kind < 0 || d.kind > 2 || (d.kind == 1 && (d.choice_count < 1 || !c->option_get))) {
            ok = false;
            break;
        }
        // Keys must differ, since a submitted row carries its key to say which detail it answers.
        for (int j = 0; j < i; ++j)
            if (strcmp(details[j].key, d.key) == 0) ok = false;
        if (!ok) break;
        // Answers start from the host's value and default path, so a row the user never touches is
        // submitted with those.
        safe_copy(submit[i].key, sizeof submit[i].key, d.key);
        safe_copy(submit[i].value, sizeof submit[i].value, d.value);
        safe_copy(submit[i].text, sizeof submit[i].text, d.default_path);
    }
    if (!ok) {
        free(details);
        free(submit);
        safe_copy(m->content_message, sizeof m->content_message,
                  "Some import details could not be loaded. Cancel and try again.");
        return;
    }
    // The model owns the arrays only from here on; drop_details frees them.
    m->review_rows = details;
    m->submit_rows = submit;
    m->review_count = n;
    m->review_loaded = 1;
}

void take_produced_image(LauncherModel* m) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    char path[1024];
    memset(path, 0, sizeof path);
    if (!c->produced_image(c->user, path, sizeof path)) return;
    path[sizeof path - 1] = '\0';
    if (!path[0]) return;
    // The lock is lifted for this one call and then put back, so an image made by the import is
    // set even when image_locked was on.
    uint8_t locked = m->image_locked;
    m->image_locked = 0;
    launcher_model_set_rom(m, path);
    m->image_locked = locked;
}

}  // namespace

extern "C" {

int launcher_model_custom_content_available(const LauncherModel* m) { return m && listing(m); }

int launcher_model_custom_content_busy(const LauncherModel* m) {
    // State 1 is a running import and state 4 one that waits for its review; both block a new
    // import.
    return m && m->custom_content_provider && (m->content_status.state == 1 || m->content_status.state == 4);
}

int launcher_model_custom_content_review_available(const LauncherModel* m) {
    return m && review_callbacks(m->custom_content_provider);
}

int launcher_model_custom_content_type_get(const LauncherModel* m, int index, RecompLauncherCCustomContentType* out) {
    if (!out) return 0;
    // Cleared before the provider is asked, so a missing provider or callback leaves zeros instead
    // of old data. The other getters do the same.
    memset(out, 0, sizeof *out);
    const RecompLauncherCCustomContent* c = m ? m->custom_content_provider : nullptr;
    if (!c || !c->type_get || !c->type_get(c->user, index, out)) return 0;
    terminate(out->id);
    terminate(out->name);
    terminate(out->description);
    terminate(out->patterns);
    terminate(out->filter_label);
    return 1;
}

int launcher_model_custom_content_entry_get(const LauncherModel* m, int index,
                                            RecompLauncherCCustomContentEntry* out) {
    if (!out) return 0;
    memset(out, 0, sizeof *out);
    const RecompLauncherCCustomContent* c = m ? m->custom_content_provider : nullptr;
    if (!c || !c->entry_get || !c->entry_get(c->user, index, out)) return 0;
    terminate(out->id);
    terminate(out->name);
    terminate(out->version);
    terminate(out->description);
    terminate(out->path);
    terminate(out->status);
    terminate(out->warning);
    terminate(out->warning_details);
    return 1;
}

int launcher_model_custom_content_option_get(const LauncherModel* m, const char* type_id, int index,
                                             RecompLauncherCCustomContentOption* out) {
    if (!out) return 0;
    memset(out, 0, sizeof *out);
    const RecompLauncherCCustomContent* c = m ? m->custom_content_provider : nullptr;
    if (!c || !c->option_get || !type_id || !c->option_get(c->user, type_id, index, out)) return 0;
    terminate(out->value);
    terminate(out->label);
    return 1;
}

int launcher_model_music_choice_get(const LauncherModel* m, int index, RecompLauncherCMusicChoice* out) {
    if (!out) return 0;
    memset(out, 0, sizeof *out);
    const RecompLauncherCMusicChoices* c = m ? m->music_choice_provider : nullptr;
    if (!c || !c->get || !c->get(c->user, index, out)) return 0;
    terminate(out->id);
    terminate(out->label);
    return 1;
}

void launcher_model_custom_content_poll(LauncherModel* m) {
    if (!m) return;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    if (!c || !c->status) return;
    RecompLauncherCCustomContentStatus s;
    memset(&s, 0, sizeof s);
    s.progress = -1;
    // A failed read or an unknown state below leaves the last good status in place and changes
    // only the message.
    if (!c->status(c->user, &s)) {
        set_message(m, "Could not read import status.");
        return;
    }
    terminate(s.title);
    terminate(s.message);
    // Progress is held to -1 through 100: a host value of 250 becomes 100, and -7 becomes -1.
    if (s.progress < -1) s.progress = -1;
    if (s.progress > 100) s.progress = 100;
    if (s.state < 0 || s.state > 4) {
        set_message(m, "The importer returned an unknown status.");
        return;
    }
    int previous = m->content_status.state;
    m->content_status = s;
    // Rows are loaded once on entering a state. Going from 1 to 4 loads them; polling 4 again
    // returns here, which keeps the answers the user has edited so far.
    if (s.state == previous) return;
    drop_details(m);
    if (s.state == 4 && review_callbacks(c)) load_review(m);
    if (s.state == 2 && c->produced_image) take_produced_image(m);
}

int launcher_model_custom_content_import(LauncherModel* m, const char* type_id, const char* source,
                                         const char* option) {
    if (!m || !listing(m)) return 0;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    // Refreshes the status first, so an import that has just ended does not block this one and one
    // now awaiting review does.
    launcher_model_custom_content_poll(m);
    if (m->content_status.state == 1) {
        safe_copy(m->content_message, sizeof m->content_message, "Wait for the current import to finish.");
        return 0;
    }
    if (m->content_status.state == 4) {
        safe_copy(m->content_message, sizeof m->content_message, "Complete or cancel the content review first.");
        return 0;
    }
    static const char kChoose[] = "Choose a supported file or folder to import.";
    if (!type_id) {
        safe_copy(m->content_message, sizeof m->content_message, kChoose);
        return 0;
    }
    bool has_source = source && source[0];
    bool known = false, sourceless = false;
    // The type list is searched only to learn whether the host picks the source itself; a type
    // missing from it can still be imported when a source is given.
    int types = c->type_count && c->type_get ? c->type_count(c->user) : 0;
    for (int i = 0; i < types && !known; ++i) {
        RecompLauncherCCustomContentType t;
        memset(&t, 0, sizeof t);
        if (!c->type_get(c->user, i, &t)) continue;
        terminate(t.id);
        if (strcmp(t.id, type_id) == 0) {
            known = true;
            sourceless = t.host_picks != 0;
        }
    }
    bool go = c->import && c->status && type_id[0] && (has_source || (known && sourceless));
    if (!go) {
        safe_copy(m->content_message, sizeof m->content_message, kChoose);
        return 0;
    }
    m->content_message[0] = '\0';
    drop_details(m);
    // Null source and option reach the host as empty strings.
    if (!c->import(c->user, type_id, source ? source : "", m->image_path, option ? option : "")) {
        set_message(m, "The importer could not start.");
        return 0;
    }
    // State 1 must be stored here: after an earlier import ended in 2, a quick new one also at 2
    // by the next poll would otherwise look unchanged and its image would be missed.
    set_status(m, 1, "Importing custom content...");
    return 1;
}

int launcher_model_custom_content_review_submit(LauncherModel* m) {
    if (!m) return 0;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    if (!review_callbacks(c) || m->content_status.state != 4 || !m->review_loaded) return 0;
    // A refused submit keeps the rows and state 4, so the user can correct the answers and send
    // them again.
    if (!c->submit(c->user, m->submit_rows, m->review_count)) {
        set_message(m, "Check the details below and try again.");
        return 0;
    }
    m->content_message[0] = '\0';
    drop_details(m);
    set_status(m, 1, "Importing...");
    return 1;
}

int launcher_model_custom_content_review_cancel(LauncherModel* m) {
    if (!m) return 0;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    // Unlike submit, this does not ask for review_loaded, so a review whose details failed to load
    // can still be left.
    if (!review_callbacks(c) || m->content_status.state != 4) return 0;
    if (!c->cancel(c->user)) {
        set_message(m, "This import could not be cancelled. Please try again.");
        return 0;
    }
    drop_details(m);
    set_status(m, 0, "");
    m->content_message[0] = '\0';
    return 1;
}

int launcher_model_custom_content_open_folder(LauncherModel* m, const char* type_id) {
    if (!m) return 0;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    if (!c || !c->open_folder) return 0;
    // A null type id is passed on as an empty string.
    if (c->open_folder(c->user, type_id ? type_id : "")) {
        m->content_message[0] = '\0';
        return 1;
    }
    set_message(m, "The content folder could not be opened.");
    return 0;
}

int launcher_model_custom_content_remove(LauncherModel* m, const RecompLauncherCCustomContentEntry* entry) {
    if (!m || !entry) return 0;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    if (!c || !c->remove) return 0;
    // Success leaves the current message as it is.
    if (c->remove(c->user, entry)) return 1;
    set_message(m, "Could not remove this pack.");
    return 0;
}

}  // extern "C"
