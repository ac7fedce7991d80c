// Binding of the launcher's services to the types the UI calls them through.
// UI_SERVICE(name, type) stores the address of `name` in a pointer to the
// function type `type`: a changed signature no longer converts and stops the
// build. Every binding is also noted in one table, so the link needs every
// service and a test can count the bindings of each file.
// UI_SERVICE_FIELD(record, member, type) does the same for a record member.
// UI_SERVICE_AS(tag, name, type) binds a qualified name (a namespace's, or a
// record's static function); UI_SERVICE_METHOD(record, member, type) a member
// function; UI_SERVICE_STATE(name, type) a variable. These three note their
// binding as an object (`object` of the row, `fn` null).
#pragma once
#include <type_traits>
#include <vector>

struct UiServiceRow {
    const char* group; // the binding file
    const char* name;
    void (*fn)();
    const void* object = nullptr;
};

// Notes one binding; returns its row index. Safe during static start-up.
int ui_service_note(const char* group, const char* name, void (*fn)());
int ui_service_note_object(const char* group, const char* name, const void* object);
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

#define UI_SERVICE_AS(tag, name, type)                                               \
    static std::type_identity_t<type>* const ui_bound_##tag = &name;               \
    [[maybe_unused]] static const int ui_noted_##tag = ui_service_note_object(UI_SERVICE_GROUP, #name, &ui_bound_##tag)

#define UI_SERVICE_METHOD(record, member, type)                                      \
    static std::type_identity_t<type> record::* const ui_method_##record##_##member = &record::member; \
    [[maybe_unused]] static const int ui_noted_##record##_##member =                 \
        ui_service_note_object(UI_SERVICE_GROUP, #record "::" #member, &ui_method_##record##_##member)

#define UI_SERVICE_STATE(name, type)                                                 \
    static std::type_identity_t<type>* const ui_state_##name = &name;              \
    [[maybe_unused]] static const int ui_noted_##name = ui_service_note_object(UI_SERVICE_GROUP, #name, ui_state_##name)
