// Name comparisons the launcher model uses everywhere.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// 1 when the texts are equal with ASCII A-Z folded to lower case, else 0.
int lps_streq_ci(const char* a, const char* b);
// 1 when both texts are non-empty and their file names (after the last '/'
// or '\') are equal byte for byte; else 0.
int lm_same_cache_name(const char* a, const char* b);
// Bounded copy: at most size - 1 characters and a terminator.
void safe_copy(char* destination, size_t size, const char* text);

#ifdef __cplusplus
}
#endif
