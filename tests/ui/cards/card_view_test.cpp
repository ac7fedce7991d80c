// Rebuilding a card view from the service's record, and path texts.
#include "launcher/ui/card_view.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills all three frames whatever the frame count says, so a test can see that the count decides
// how many are kept. Each pixel encodes its place: frame 2, pixel 255 holds 2 * 1000 + 255 = 2255.
RecompLauncherCCardSave save(const char* name, uint32_t blocks, uint32_t frames) {
    RecompLauncherCCardSave s{};
    s.file_name = name;
    s.title = "Title";
    s.region = "PAL";
    s.game_id = "SCES-00001";
    // These two bytes are not valid UTF-8, so they only survive if the raw title is copied without
    // conversion.
    s.raw_title = "\x82\x60";
    s.size_bytes = 8192ull * blocks;
    s.block_count = blocks;
    s.icon_frame_count = frames;
    for (int f = 0; f < 3; ++f)
        for (int p = 0; p < 256; ++p) s.icon_frames[f].pixels[p] = static_cast<uint32_t>(f * 1000 + p);
    return s;
}

TEST(CardView, NullRecordLeavesTheViewAndNullTextsAreEmpty) {
    cardview::View v;
    v.path = "/cards/a.mcd";
    v.unavailable = "gone";
    v.selected = 1;
    v.card.messages = {"m"};
    // A null record is a no-op, while the empty record below clears every one of these fields.
    cardview::rebuild(v, nullptr);
    EXPECT_EQ(v.path, "/cards/a.mcd");
    EXPECT_EQ(v.unavailable, "gone");
    EXPECT_EQ(v.selected, 1);

    RecompLauncherCCardState st{}; // every text null, no saves
    st.writable = 0;
    st.save_count = 4;             // with a null array: no saves
    cardview::rebuild(v, &st);
    EXPECT_TRUE(v.path.empty());
    EXPECT_TRUE(v.unavailable.empty());
    EXPECT_TRUE(v.card.messages.empty());
    EXPECT_TRUE(v.card.saves.empty());
    EXPECT_TRUE(v.read_only);
    // The earlier selection of 1 has no save left to point at.
    EXPECT_EQ(v.selected, -1);

    // An empty message counts as none, so the list stays empty instead of gaining a blank entry.
    st.message = "";
    cardview::rebuild(v, &st);
    EXPECT_TRUE(v.card.messages.empty());
    st.message = "Card has a foreign block";
    st.path = "/cards/b.mcd";
    st.unavailable = "Not a card";
    cardview::rebuild(v, &st);
    EXPECT_EQ(v.card.messages, std::vector<std::string>{"Card has a foreign block"});
    EXPECT_EQ(v.path, "/cards/b.mcd");
    EXPECT_EQ(v.unavailable, "Not a card");
}

TEST(CardView, FlagsCountersAndBlockMask) {
    // Bit n of the mask marks block_used[n], for 15 blocks. 0x0005 sets blocks 0 and 2, 0x4000
    // sets only the last one, index 14, and bit 15 is ignored, so 0x8000 marks nothing.
    struct Case {
        uint16_t mask;
        int used;
        bool last;
    } cases[] = {{0x7FFF, 15, true}, {0xFFFF, 15, true}, {0x8000, 0, false}, {0x0005, 2, false}, {0x4000, 1, true}};
    for (const Case& c : cases) {
        RecompLauncherCCardState st{};
        st.used_mask = c.mask;
        // The record's flags are integers, and any nonzero value, such as 7 here or -1 for dirty,
        // must read as true.
        st.loaded = 7;
        st.valid = 1;
        st.structure_ok = 0;
        st.writable = 1;
        st.dirty = -1;
        st.free_blocks = 15 - c.used;
        // Wider than 32 bits, so a revision cut down on the way would be noticed.
        st.revision = 0x123456789ull;
        cardview::View v;
        cardview::rebuild(v, &st);
        int used = 0;
        for (bool b : v.card.block_used) used += b;
        EXPECT_EQ(used, c.used) << std::hex << c.mask;
        EXPECT_EQ(v.card.block_used[14], c.last) << std::hex << c.mask;
        EXPECT_TRUE(v.loaded && v.writable && v.dirty && v.card.valid);
        EXPECT_FALSE(v.card.structure_ok || v.read_only);
        EXPECT_EQ(v.card.free_blocks, 15 - c.used);
        EXPECT_EQ(v.revision, 0x123456789ull);
    }
}

TEST(CardView, SavesSelectionAndIconFrames) {
    // The frame counts cover none, some, and more than the three a record can hold.
    RecompLauncherCCardSave saves[3] = {save("A", 1, 0), save("B", 2, 2), save("C", 3, 5)};
    RecompLauncherCCardState st{};
    st.saves = saves;
    st.save_count = 3;
    cardview::View v;
    cardview::rebuild(v, &st);
    ASSERT_EQ(v.card.saves.size(), 3u);
    const cardview::Save& b = v.card.saves[1];
    EXPECT_EQ(b.file_name, "B");
    EXPECT_EQ(b.title, "Title");
    EXPECT_EQ(b.region, "PAL");
    EXPECT_EQ(b.game_id, "SCES-00001");
    EXPECT_EQ(b.raw_title, "\x82\x60");
    EXPECT_EQ(b.size_bytes, 16384u);
    // The record gives only a block count, so the view gets one zero entry for each block.
    EXPECT_EQ(b.blocks, std::vector<uint32_t>(2, 0u));
    EXPECT_TRUE(v.card.saves[0].icon_frames.empty());
    ASSERT_EQ(b.icon_frames.size(), 2u);
    // Two frames of 256 four-byte pixels make 2,048 bytes, which lets the memcmp below cover both
    // at once.
    EXPECT_EQ(b.icon_frames.size() * sizeof(IconFrame), 2048u);
    EXPECT_EQ(std::memcmp(b.icon_frames.data(), saves[1].icon_frames, 2048), 0);
    // A count past the record's three frames keeps three.
    ASSERT_EQ(v.card.saves[2].icon_frames.size(), 3u);
    EXPECT_EQ(v.card.saves[2].icon_frames[2].pixels[255], 2255u);

    v.selected = 2;
    cardview::rebuild(v, &st);
    EXPECT_EQ(v.selected, 2);
    // With two saves the valid indexes are 0 and 1, so a selection of 2 is dropped to -1.
    st.save_count = 2;
    cardview::rebuild(v, &st);
    EXPECT_EQ(v.selected, -1);
    st.save_count = 3;
    cardview::rebuild(v, &st);
    // The dropped index is not remembered: the third save is back, but nothing is selected.
    EXPECT_EQ(v.selected, -1);
    v.selected = 1;
    st.save_count = 2;
    cardview::rebuild(v, &st);
    EXPECT_EQ(v.selected, 1); // a smaller selection stays
}

TEST(CardView, Utf8Bytes) {
    EXPECT_EQ(cardview::utf8_bytes(std::filesystem::path()), "");
    EXPECT_EQ(cardview::utf8_bytes("/m/K\xC3\xA4rtchen.mcd"), "/m/K\xC3\xA4rtchen.mcd");
    EXPECT_EQ(cardview::utf8_bytes("\xF0\x9F\x92\xBE"), "\xF0\x9F\x92\xBE");
    // In order: a lone Latin-1 byte, an overlong slash, a surrogate, a code point above U+10FFFF,
    // and a sequence cut off after two of its three bytes.
    for (const char* bad : {"/m/K\xE4rtchen", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82"}) {
        try {
            cardview::utf8_bytes(bad);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the remaining inputs.
            ADD_FAILURE() << "converted " << bad;
        } catch (const std::filesystem::filesystem_error& e) {
            EXPECT_EQ(e.code(), std::errc::illegal_byte_sequence);
        }
    }
}

} // namespace
