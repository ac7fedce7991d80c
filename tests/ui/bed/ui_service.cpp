/*
 * Keeps the one table behind the service bindings: the note calls append rows and the lookup scans
 * them by name. It is built on first use, so static initialisers of other files may note in any
 * order.
 */
#include "tests/ui/bed/ui_service.h"

#include <cstring>

static std::vector<UiServiceRow>& rows() {
    static std::vector<UiServiceRow> table; // built before main, read after
    return table;
}

int ui_service_note(const char* group, const char* name, void (*fn)()) {
    rows().push_back({group, name, fn});
    return static_cast<int>(rows().size()) - 1;
}

int ui_service_note_object(const char* group, const char* name, const void* object) {
    rows().push_back({group, name, nullptr, object});
    return static_cast<int>(rows().size()) - 1;
}

const std::vector<UiServiceRow>& ui_service_rows() { return rows(); }

void (*ui_service_find(const char* name))() {
    // The earliest row with the name wins; one noted as an object gives null, as an unknown name
    // does.
    for (const UiServiceRow& r : rows())
        if (std::strcmp(r.name, name) == 0) return r.fn;
    return nullptr;
}
