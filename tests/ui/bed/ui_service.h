// Binding of the launcher's services to the types the UI calls them through.
// UI_SERVICE(name, type) stores the address of `name` in a pointer to the
// function type `type`: a changed signature no longer converts and stops the
// build. Every binding is also noted in one table, so the link needs every
// service and a test can count the bindings of each file.
// UI_SERVICE_FIELD(record, member, type) does the same for a record member.
#pragma once
#include <type_traits>
#include <vector>

struct UiServiceRow {
    const char* group; // the binding file
    const char* name;
    void (*fn)();
};

// Notes one binding; returns its row index. Safe during static start-up.
int ui_service_note(const char* group, const char* name, void (*fn)());
const std::vector<UiServiceRow>& ui_service_rows();
// The function bound under `name` (in any file), null when none is.
void (*ui_service_find(const char* name))();

#define UI_SERVICE(name, type)                                                       \
    static std::type_identity_t<type>* const ui_bound_##name = &name;              \
    [[maybe_unused]] static const int ui_noted_##name =                              \
        ui_service_note(UI_SERVICE_GROUP, #name, reinterpret_cast<void (*)()>(ui_bound_##name))

#define UI_SERVICE_FIELD(record, member, type)                                       \
    [[maybe_unused]] static std::type_identity_t<type> record::* const ui_field_##record##_##member = \
        &record::member
