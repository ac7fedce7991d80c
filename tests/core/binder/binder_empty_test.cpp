// With an empty manifest the binder is inert: no tags, no bindings, no cost.
#include <gtest/gtest.h>

#include <cstring>

#include "player/core/binder.h"
#include "player/core/memory.h"
#include "tools/mkmod/mkmod_image.h"

TEST(BinderEmptyManifest, NothingIsTaggedOrBound) {
    MkmodSpec spec;
    spec.name = "empty_fix";
    // moveq #1,d0 and rts: a well-formed module, so only the empty manifest can keep it from being
    // bound.
    spec.code = {0x70, 0x01, 0x4E, 0x75};
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(mkmod_build(spec, &image, &error)) << error;
    memset(g_ram0, 0, sizeof g_ram0);
    // This copy bypasses the memory map and is there for the reset scan; the one at 0x2000 goes
    // through the write hook.
    for (size_t i = 0; i < image.size(); i++) g_ram0[0x1000 + i] = image[i];
    cdi_native_reset();  // the reset scan finds nothing to do
    for (size_t i = 0; i < image.size(); i++) m68k_write8(0x2000 + uint32_t(i), image[i]);

    // Offset 0x48, the first instruction, in each copy.
    for (uint32_t a : {0x1048u, 0x2048u}) {
        EXPECT_EQ(cdi_native_has_address(a), 0);
        EXPECT_EQ(cdi_native_dispatch(a), 0);
    }
    EXPECT_EQ(cdi_native_tag_count(), 0u);
    EXPECT_EQ(cdi_native_execution_token(0x1000, nullptr), 0u);
    uint8_t id[32] = {};
    // A non-null start value, so the null check below proves that the lookup cleared it.
    const NativeModuleDescriptor* d = reinterpret_cast<const NativeModuleDescriptor*>(1);
    EXPECT_EQ(cdi_native_find_function(id, 0x48, &d), nullptr);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(cdi_native_instruction_valid(0x1048, nullptr, 1), 0);
    CdiNativeStats s;
    cdi_native_state(&s);
    EXPECT_EQ(s.manifest_size, 0u);
    EXPECT_EQ(s.bindings_made + s.identity_rejections + s.guarded_writes + s.dispatches, 0u);
    for (const CdiNativeBankRange& r : g_cdi_native_bank_ranges) {
        // Lowest above highest marks an empty range that contains no address.
        EXPECT_EQ(r.lowest_base, 0xFFFFFFFFu);
        EXPECT_EQ(r.highest_end, 0u);
    }
}
