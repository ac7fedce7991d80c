// Identifier grammar, value parsers, quoting and option checks.
#include <gtest/gtest.h>
#include <climits>
#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_text.h"

using namespace RecompMod;

namespace {

// Reserved device names are matched against the part before the first dot: "nul.txt" and "aux.a.b"
// fail on "nul" and "aux". "com10", "con-x" and "console" pass because that whole part has to
// match. Digits 1 to 9 make com and lpt names reserved, 0 does not.
TEST(ModText, ValidId) {
    for (const char* id : {"com0", "com10", "con-x", "console", "a..b", "a", "0", "x_y-z.w", "lpt0", "comx"})
        EXPECT_TRUE(valid_id(std::string(id))) << id;
    // The length limit is inclusive: 96 characters pass here and 97 are refused below.
    EXPECT_TRUE(valid_id(std::string(96, 'a')));
    for (const char* id : {"com1", "lpt9", "nul.txt", "con", "aux.a.b", "prn", ".a", "a.", "A", "", "a b", "a/b", "é"})
        EXPECT_FALSE(valid_id(std::string(id))) << id;
    EXPECT_FALSE(valid_id(std::string(97, 'a')));
    // Null has to be refused before a string is made from it, since building a std::string from a
    // null pointer is undefined behaviour.
    EXPECT_FALSE(valid_id(static_cast<const char*>(nullptr)));
}

TEST(ModText, TrimOnlySixSpaceBytes) {
    EXPECT_EQ(trim(" \t\n\v\f\rx y\r\n"), "x y");
    // The bytes 0xA0 and 0x85 count as white space in some character sets, so a locale-dependent
    // test could strip them and cut into UTF-8 text.
    EXPECT_EQ(trim("\xA0x\x85"), "\xA0x\x85");
    // The explicit length 2 keeps the leading NUL in the string; without it both sides would be
    // empty and the check would prove nothing.
    EXPECT_EQ(trim(std::string("\0x", 2)), std::string("\0x", 2));
    EXPECT_EQ(trim(" \t "), "");
}

TEST(ModText, ParseInt) {
    const struct {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {" -5 ", true, -5},      {"+7", true, 7},       {"006", true, 6},
        {"9223372036854775807", true, INT64_MAX},       {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},              {"-9223372036854775809", false, 0},
        {"99999999999999999999999", false, 0},          {"0x10", false, 0},
        {"1_000", false, 0},     {"", false, 0},        {"+", false, 0},
        {"-", false, 0},         {"1 2", false, 0},     {"12a", false, 0},
    };
    // Each case starts from the marker 42, which no valid row uses, so a refused text that still
    // wrote its output would show. Values one past either 64-bit limit are refused, not clamped.
    for (const auto& c : cases) {
        int64_t v = 42;
        EXPECT_EQ(parse_int(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
    }
}

TEST(ModText, ParseStringAndBool) {
    const struct {
        const char* text;
        bool ok;
        const char* out;
    } cases[] = {
        {"\"\"", true, ""},
        {" \"a\\\"b\\\\c\\n\\r\\t\" ", true, "a\"b\\c\n\r\t"},
        {"\"in\"side\"", true, "in\"side"},
        {"\"a\\x\"", false, "a"},   // copied up to the bad escape
        {"\"ab\\\"", false, "ab"},  // a backslash before the closing quote
        {"\"", false, "keep"},
        {"abc", false, "keep"},
        {"'abc'", false, "keep"},
    };
    // The output is kept when the outer quotes are missing, but is already overwritten when an
    // escape fails inside them. A single quote character cannot serve as both the opening and the
    // closing one, and an unescaped quote between the outer pair is accepted as text.
    for (const auto& c : cases) {
        std::string out = "keep";
        EXPECT_EQ(parse_string(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
    bool b = true;
    EXPECT_TRUE(parse_bool(" false\t", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(parse_bool("true", b));
    EXPECT_TRUE(b);
    for (const char* t : {"TRUE", "1", "yes", "", "truee"}) {
        // Starting from false exposes a parser that takes "1" or "yes" as true, or that writes its
        // output before refusing.
        b = false;
        EXPECT_FALSE(parse_bool(t, b)) << t;
        EXPECT_FALSE(b);
    }
}

TEST(ModText, QuoteRoundTripsEveryByte) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end. NUL is not part of the tested range.
    for (int c = 1; c <= 0xFF; ++c) all.push_back(char(c));
    const std::string quoted = quote_toml(all);
    std::string back;
    ASSERT_TRUE(parse_string(quoted, back));
    EXPECT_EQ(back, all);
    // Quote, backslash, tab, newline and carriage return get escapes, while the control byte 0x01
    // passes through raw.
    EXPECT_EQ(quote_toml("a\"b\\\t\n\r\x01"), "\"a\\\"b\\\\\\t\\n\\r\x01\"");
    // Leading or trailing white space survives the round trip inside quotes.
    ASSERT_TRUE(parse_string(quote_toml(" x "), back));
    EXPECT_EQ(back, " x ");
}

TEST(ModText, OptionValues) {
    Option boolean;
    boolean.label = "Flag";
    std::string error;
    EXPECT_TRUE(validate_option_value(boolean, "true", &error));
    EXPECT_FALSE(validate_option_value(boolean, "TRUE", &error));
    EXPECT_EQ(error, "Flag must be true or false");
    // Booleans are compared without trimming, although parse_bool accepts surrounding space and
    // the integer check below accepts " 9 ". A null error pointer is allowed and drops the
    // message.
    EXPECT_FALSE(validate_option_value(boolean, " true", nullptr));

    Option choice;
    choice.label = "Mode";
    choice.type = OptionType::choice;
    choice.choices = {{"a", "A"}, {"b", "B"}};
    EXPECT_TRUE(validate_option_value(choice, "b", &error));
    EXPECT_FALSE(validate_option_value(choice, "c", &error));
    EXPECT_EQ(error, "Mode has an unknown choice");

    Option integer;
    integer.label = "Speed";
    integer.type = OptionType::integer;
    integer.max = 10;
    integer.step = 3;
    for (const char* v : {"0", "3", "6", "9", " 9 "}) EXPECT_TRUE(validate_option_value(integer, v, nullptr)) << v;
    // A value must lie in the range and a whole number of steps above min, which is 0 by default.
    // 10 is in range but leaves remainder 1 after steps of 3; -3 and 12 fit the step but fall
    // outside 0 to 10. Unreadable text gets the same message.
    for (const char* v : {"10", "1", "-3", "12", "x", ""}) {
        EXPECT_FALSE(validate_option_value(integer, v, &error)) << v;
        EXPECT_EQ(error, "Speed is outside its allowed range");
    }
    // The unsigned difference is exact at the 64-bit limits; a step of 0 or
    // below refuses every value and never divides.
    integer.min = INT64_MIN;
    integer.max = INT64_MAX;
    integer.step = 1;
    EXPECT_TRUE(validate_option_value(integer, "-9223372036854775808", nullptr));
    EXPECT_TRUE(validate_option_value(integer, "9223372036854775807", nullptr));
    integer.step = INT64_MAX;
    EXPECT_TRUE(validate_option_value(integer, "-1", nullptr));  // 2^63 - 1 above min
    // 0 lies 2^63 above min, one more than the step, so the remainder is 1. A signed subtraction
    // would overflow here.
    EXPECT_FALSE(validate_option_value(integer, "0", nullptr));
    for (int64_t step : {int64_t(0), int64_t(-1), INT64_MIN}) {
        integer.step = step;
        EXPECT_FALSE(validate_option_value(integer, "0", nullptr)) << step;
    }
}

TEST(ModCatalog, SelectedPackageAndLookups) {
    Runtime runtime;
    EXPECT_EQ(selected_package(runtime, "alpha"), nullptr);
    runtime.packages["alpha"]["1.10.0"].version = "1.10.0";
    runtime.packages["alpha"]["1.9.0"].version = "1.9.0";
    // With no selection the greatest version as text wins, not the greatest number: "1.10.0" sorts
    // before "1.9.0" because '1' is less than '9'.
    EXPECT_EQ(selected_package(runtime, "alpha")->version, "1.9.0");
    runtime.selections["alpha"].version = "2.0.0";  // not installed: falls back, text kept
    EXPECT_EQ(selected_package(runtime, "alpha")->version, "1.9.0");
    EXPECT_EQ(runtime.selections["alpha"].version, "2.0.0");
    runtime.selections["alpha"].version = "1.10.0";
    EXPECT_EQ(selected_package(runtime, "alpha")->version, "1.10.0");

    Package p;
    p.features.resize(3);
    p.features[0].id = "a";
    p.features[1].id = "b";
    p.features[2].id = "a";
    // With duplicate ids the first feature is returned, as a pointer into the package's own list,
    // so changing that list can invalidate it.
    EXPECT_EQ(find_feature(p, "a"), &p.features[0]);
    EXPECT_EQ(find_feature(p, "c"), nullptr);

    Resource r;
    for (const char* f : {"directory", "folder"}) {
        r.format = f;
        EXPECT_TRUE(resource_is_directory(r));
    }
    // The match is exact and case-sensitive; any other format, the empty one included, is treated
    // as a file.
    for (const char* f : {"", "file", "Folder", "dir"}) {
        r.format = f;
        EXPECT_FALSE(resource_is_directory(r));
    }
}

TEST(ModCatalog, RecordDefaults) {
    const Feature f;
    EXPECT_EQ(f.group, "General");
    EXPECT_EQ(f.channel, "stable");
    const Option o;
    EXPECT_EQ(o.type, OptionType::boolean);
    EXPECT_EQ(o.default_, "false");
    EXPECT_EQ(o.max, 1);
    EXPECT_EQ(o.step, 1);
    EXPECT_TRUE(Resource().required);
    // Pins the numeric value, so inserting or moving an enumerator ahead of it fails here.
    EXPECT_EQ(int(OptionType::integer), 2);
}

}  // namespace
