// Display texts with sprite code points, on the fake rasteriser.
#include <gtest/gtest.h>

#include <string>

#include "launcher/ui/ui_emoji.h"
#include "tests/ui/fonts/fake_emoji.h"

namespace {

const std::string kGrin = utf8(0x1F600);
const std::string kSmile = utf8(0x1F603);
// U+E000 and U+E001 in UTF-8, three bytes each: the code points that the first and second sprite
// of the table get.
const std::string kE000 = "\xEE\x80\x80";
const std::string kE001 = "\xEE\x80\x81";

std::string display(const std::string& text, size_t cap = 256) {
    // The filler exposes a missing terminator: the 0x7F bytes would show up in the result, while
    // the string's own end still stops the read at `cap`.
    std::string out(cap, '\x7F');
    emoji_display(text.c_str(), out.data(), cap);
    return std::string(out.c_str());
}

TEST(EmojiDisplay, SpritesAreNumberedInOrderAndReused) {
    fake_emoji_reset(18);
    EXPECT_EQ(display("a" + kGrin + "b" + kSmile + "c" + kGrin), "a" + kE000 + "b" + kE001 + "c" + kE000);
    // Three emoji in the text but two renders, as the second kGrin reuses U+E000.
    EXPECT_EQ(g_fake.renders, 2);
    EXPECT_EQ(g_fake.last_px, 18);
    EXPECT_EQ(display(kSmile), kE001);
    EXPECT_EQ(g_fake.renders, 2) << "a cached sequence is not rendered again";
    ASSERT_EQ(g_emoji_sprites.size(), 2u);
    EXPECT_EQ(g_emoji_sprites[0].key, kGrin);
    EXPECT_EQ(g_emoji_sprites[1].codepoint, 0xE001);
    EXPECT_EQ(g_emoji_sprite_bytes, 2u * 18 * 18 * 4);
    EXPECT_TRUE(g_emoji_atlas_dirty);
    EXPECT_EQ(display("plain text"), "plain text");
}

TEST(EmojiDisplay, NothingBeforeThePixelSizeIsSet) {
    fake_emoji_reset(0);
    EXPECT_EQ(display("x" + kGrin), "x" + kGrin);
    EXPECT_TRUE(g_emoji_sprites.empty());
    EXPECT_EQ(g_fake.renders, 0);
    EXPECT_FALSE(g_emoji_atlas_dirty);
}

TEST(EmojiDisplay, AFailedRenderIsTriedOnceAndKeepsItsIndex) {
    fake_emoji_reset(18);
    g_fake.failing.insert(kSmile);
    EXPECT_EQ(display(kSmile), kSmile);
    // The failed kSmile holds index 0, so kGrin becomes U+E001. The two renders are one failed try
    // and kGrin's; the second kSmile asks for none.
    EXPECT_EQ(display(kSmile + kGrin), kSmile + kE001);
    EXPECT_EQ(g_fake.renders, 2);
    ASSERT_EQ(g_emoji_sprites.size(), 2u);
    EXPECT_FALSE(g_emoji_sprites[0].ok);
    EXPECT_TRUE(g_emoji_sprites[0].rgba.empty());
}

TEST(EmojiDisplay, ZeroSizeOrMissingPixelsIsAFailure) {
    for (FakeEmoji::Mode mode : {FakeEmoji::kZeroSize, FakeEmoji::kNullPixels}) {
        fake_emoji_reset(18);
        g_fake.mode = mode;
        EXPECT_EQ(display(kGrin), kGrin);
        ASSERT_EQ(g_emoji_sprites.size(), 1u);
        EXPECT_FALSE(g_emoji_sprites[0].ok);
        // The failed entry stays in the table but adds nothing to the byte total.
        EXPECT_EQ(g_emoji_sprite_bytes, 0u);
        EXPECT_FALSE(g_emoji_atlas_dirty);
    }
}

TEST(EmojiDisplay, BufferEnds) {
    fake_emoji_reset(18);
    EXPECT_EQ(display(kGrin, 3), "") << "a sprite needs its three bytes and the terminator";
    EXPECT_EQ(display(kGrin, 4), kE000);
    // Two sprites would need 3 + 3 + 1 = 7 bytes.
    EXPECT_EQ(display(kGrin + kGrin, 6), kE000);
    EXPECT_EQ(display("abc", 3), "ab");
    EXPECT_EQ(display("abc", 1), "");
    // Plain text is cut between characters only.
    EXPECT_EQ(display("a\xC3\xA9" + kGrin, 3), "a");
    EXPECT_EQ(display("a\xC3\xA9" + kGrin, 4), "a\xC3\xA9");
    // With 6 bytes, two remain for the second three-byte character, so it is dropped whole.
    EXPECT_EQ(display("\xE2\x82\xAC\xE2\x82\xAC", 6), "\xE2\x82\xAC");
    // A sequence shown as its own bytes is cut the same way.
    g_fake.failing.insert(kSmile);
    // Five usable bytes less "ab" leave three, one short of the four-byte sequence.
    EXPECT_EQ(display("ab" + kSmile, 6), "ab");

    char out[4] = {'x', 'y', 'z', 0};
    emoji_display("abc", out, 0);
    EXPECT_EQ(out[0], 'x') << "cap 0 writes nothing";
    emoji_display("abc", nullptr, 8);
    emoji_display(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "");
}

// Once plain text was cut, nothing after it is written, not even a sprite
// that would fit in the bytes the cut gave back.
TEST(EmojiDisplay, NothingFollowsACut) {
    fake_emoji_reset(18, true);
    const std::string clef = utf8(0x1D11E); // four bytes, not an emoji
    // Three bytes remain after "ab": too few for the clef's four but enough for a sprite, which
    // must still not appear.
    EXPECT_EQ(display("ab" + clef + kGrin, 6), "ab");
    EXPECT_EQ(display("ab" + clef + kGrin, 7), "ab" + clef);
    // The exact fit: 2 + 4 + 3 bytes and the terminator.
    EXPECT_EQ(display("ab" + clef + kGrin, 10), "ab" + clef + kE000);
}

TEST(EmojiDisplay, InvalidUtf8IsCopiedAsItComes) {
    fake_emoji_reset(18, true);
    for (const std::string& text : {std::string("\xFF\xFE x"), std::string("a\xF0\x9F"), std::string("\x80\x80\x80\x80\x80"),
                                    std::string("\xF0\x9F\x98") + "b" + kGrin}) {
        // Only a complete kGrin may change. In the last text the broken sequence before "b" must
        // swallow neither the "b" nor the emoji after it.
        std::string want = text;
        size_t at = want.find(kGrin);
        if (at != std::string::npos) want.replace(at, kGrin.size(), kE000);
        EXPECT_EQ(display(text), want);
    }
    // Stray continuation bytes are cut one by one; backing up over them in search of a lead byte
    // would leave nothing.
    EXPECT_EQ(display("\x80\x80\x80\x80\x80", 4), "\x80\x80\x80");
}

TEST(EmojiDisplay, TableAndByteLimits) {
    fake_emoji_reset(18);
    // At 1 x 1 pixel, 1024 sprites take only 4096 bytes, so the table limit is reached long before
    // the byte limit.
    g_fake.side = 1;
    // Each input is four bytes long, so a size of 3 shows that it became a sprite.
    for (unsigned i = 0; i < 1024; ++i) ASSERT_EQ(display(utf8(0x10000 + i)).size(), 3u) << i;
    const std::string extra = utf8(0x10000 + 1024);
    EXPECT_EQ(display(extra), extra);
    EXPECT_EQ(g_emoji_sprites.size(), 1024u);
    EXPECT_EQ(display(utf8(0x10000)), kE000);
    // Index 1023 is U+E3FF, the last code point the table can give; a full table still serves what
    // it holds.
    EXPECT_EQ(display(utf8(0x10000 + 1023)), "\xEE\x8F\xBF");

    // Nine sprites of 921,600 bytes stay below 8 MiB; the tenth carries the
    // total past it and is kept; the next new one is not rendered.
    fake_emoji_reset(18);
    // 480 x 480 x 4 = 921,600 bytes. Nine make 8,294,400, under the 8,388,608 of 8 MiB, and ten
    // make 9,216,000.
    g_fake.side = 480;
    for (unsigned i = 0; i < 10; ++i) ASSERT_EQ(display(utf8(0x10000 + i)).size(), 3u) << i;
    EXPECT_GT(g_emoji_sprite_bytes, kEmojiSpriteBudget);
    const std::string next = utf8(0x10000 + 10);
    EXPECT_EQ(display(next), next);
    EXPECT_EQ(g_fake.renders, 10);
    // Unlike a failed render, a sequence turned away by the limit leaves no entry.
    EXPECT_EQ(g_emoji_sprites.size(), 10u);
    EXPECT_EQ(display(utf8(0x10000 + 9)), "\xEE\x80\x89");
    // A bitmap too large for the atlas counts as a failed render.
    fake_emoji_reset(18);
    // One pixel more than the side that was accepted above.
    g_fake.side = 481;
    EXPECT_EQ(display(kGrin), kGrin);
    EXPECT_FALSE(g_emoji_sprites[0].ok);
}

TEST(EmojiDisplay, KeyOfASpriteCodePoint) {
    fake_emoji_reset(18);
    display(kGrin + kSmile);
    EXPECT_EQ(emoji_key_for(0xE001), kSmile);
    EXPECT_EQ(emoji_key_for(0xE000), kGrin);
    // The first unused index, the code points just past and just before the 1024 sprite ones, and
    // a plain letter.
    for (unsigned cp : {0xE002u, 0xE400u, 0xDFFFu, 0x41u}) EXPECT_EQ(emoji_key_for(cp), "") << std::hex << cp;
}

} // namespace
