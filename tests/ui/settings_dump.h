// The settings record as text, one "member=value" line per value: arrays
// by element ("SourceP[0]=2", "key_binds[0][3]=26"), texts as written,
// byte arrays in hex.
#pragma once
#include <cstddef>
#include <cstdio>

#include "launcher/model/launcher_model.h"

void settings_dump(FILE* out, const LauncherSettings* settings);

// Offset and size of each member the dump prints, in declaration order.
struct SettingsMemberSpan {
    const char* name;
    size_t offset, size;
};
int settings_member_spans(const SettingsMemberSpan** out);
