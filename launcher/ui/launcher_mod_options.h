// The controls that edit one mod option: boolean, choice, text (with an
// optional file browse), key or mouse binding (with capture) and integer.
// Each works on a value text of at most 127 chars. UI thread only.
#pragma once
#include <array>
#include <string>

#include "launcher/model/launcher_model.h"

// Lays out an option's label and sets the next item's width; returns that
// width. Compact rows (the PlayStation pages) use the Settings row widgets.
float mod_option_control(const char* label);

// One feature option; a changed value goes to the provider's set_option.
void draw_mod_feature_option(LauncherModel* model, const RecompLauncherCModFeature& feature,
                             const RecompLauncherCModOption& option);

// A text option; 1 when `value` (128 chars) changed. A null feature id is a
// package option.
int draw_mod_text_option(LauncherModel* model, const char* package_id, const char* feature_id,
                         const RecompLauncherCModOption& option, char* value);
// The file pick of a text option registered as a path; a pending value is
// applied first. Nothing for an option that is not registered.
void rui_mod_text_browse(const RecompLauncherCModProvider* provider, const char* package_id, const char* feature_id,
                         const RecompLauncherCModOption& option, const char* title, LauncherModel* model,
                         const char* pending_value);

// --- bindings: up to three slots "none", "key:N", "mouse:N", "wheel:up",
// "wheel:down"
using ModBindingSlots = std::array<std::string, 3>;
// Split at commas; entries past the third dropped, missing ones "none".
ModBindingSlots binding_slots(const char* value);
// The slots joined, trailing "none" slots dropped ("none" when all are).
std::string binding_rebuild(const ModBindingSlots& slots);
// A slot's button text ("Press..." is the caller's while capturing).
std::string binding_slot_label(const std::string& slot);
// A binding option; true when `value` (128 chars) changed.
bool draw_mod_binding_option(const RecompLauncherCModOption& option, char* value);
