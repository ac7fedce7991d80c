// libFuzzer target of the emoji sequence scanner over arbitrary bytes
// (invalid UTF-8 included): every sequence found lies inside the text,
// starts at or after the offset asked for, and the scan goes forward.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "launcher/model/recomp_emoji.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of its own size, so that a read past the end is caught.
    std::vector<char> text(data, data + size);
    const char* p = text.empty() ? "" : text.data();
    size_t from = 0;
    while (from <= size) {
        size_t start = SIZE_MAX, length = SIZE_MAX;
        if (!recomp_emoji_scan(p, size, from, &start, &length)) {
            if (start != SIZE_MAX || length != SIZE_MAX) abort();  // outputs touched without a sequence
            break;
        }
        if (start < from || length == 0 || start + length > size) abort();
        from = start + length;
    }
    return 0;
}
