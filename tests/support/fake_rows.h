// The row getters of the launcher's test fakes: row `index` of a list.
#pragma once
#include <vector>

// Copies the row to `out`: 1, or 0 (and `out` untouched) past either end.
template <class T>
int fake_row_get(const std::vector<T>& rows, int index, T* out) {
    if (index < 0 || index >= (int)rows.size()) return 0;
    *out = rows[(size_t)index];
    return 1;
}
