// The manifest reader's refusals, defaults and robustness on odd bytes.
#include <gtest/gtest.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include "mods/rmod_manifest.h"

using namespace RecompMod;

namespace {

// Passes manifest texts to read_manifest through a temporary file and compares the result, the
// exact message and the parsed package. Many cases append lines to a complete base manifest, and
// read_text writes the text, reads it back and returns everything as one Read value. Other cases
// give the reader paths that are not regular files, or damaged bytes for which only an orderly
// return is asked. The digest below is 64 lowercase hex digits; the same length in capitals is
// refused as a target.
const std::string kSha(64, 'a');

// The destructor also runs when a failed ASSERT leaves a test early, so no directory is left
// behind.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char t[] = "/tmp/mod_model_XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Header, one target, one feature; cases append to it.
std::string base() {
    return "format_version = 1\nid = \"pkg\"\nversion = \"1.0.0\"\nname = \"Pkg\"\n"
           "[[target]]\ngame_id = \"g\"\nrom_sha256 = \"" + kSha + "\"\n"
           "[[feature]]\nid = \"f\"\nname = \"F\"\n";
}

// Returned by value, so the message and the package outlive the file and directory they were read
// from.
struct Read {
    bool ok;
    std::string error;
    Package package;
};

Read read_text(const std::string& text) {
    TempDir d;
    const auto file = d.path / "manifest.toml";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before read_manifest opens it. Binary mode keeps odd bytes as given.
    std::ofstream(file, std::ios::binary) << text;
    Read r;
    r.ok = read_manifest(file, r.package, &r.error);
    return r;
}

// Rows first cover errors met while reading, then those found in the finished package. The second
// group has no line number in its messages, because such an error, for example a missing target or
// a repeated feature id, belongs to no single line. Messages about an option's value start with
// its label, hence "Mode" and "Speed".
TEST(ModManifest, Refusals) {
    // Some rows need a second look. A byte order mark is not skipped: it becomes part of the first
    // key, or an invalid line when alone. Each entry of requires is two non-empty names around one
    // slash, so "a/b,", "a/b/c" and "/b" all fail. The twenty nines given to min exceed any 64-bit
    // integer. "com1" is a device name on Windows and is refused as an id.
    const struct {
        // A choice option without a default fails as an unknown choice, since the missing value
        // matches none of those listed; a choice without a label does not count as valid. For a
        // resource with both an unknown format and a good digest, the message is about the format.
        std::string text;
        std::string error;
    } cases[] = {
        {"\xEF\xBB\xBF" + base(), "invalid or unsupported manifest field '\xEF\xBB\xBF" "format_version' on line 1"},
        {"\xEF\xBB\xBF\n" + base(), "invalid manifest line 1"},
        {base() + "[[plugin]]\nfeature = \"f\"\nid = \"Bad\"\n", "plugin has an invalid feature or id"},
        {"format_version = 1\n[[plugin]]\nfeature = \"f\"\nid = \"p\"\n[[feature]]\n", "plugin has an invalid feature or id"},
        {"format_version = 1\n[[plugin]]\nfeature = \"f\"\nid = \"p\"\n", "plugin has an invalid feature or id"},
        {"a = \"1\"\n", "invalid or unsupported manifest field 'a' on line 1"},
        {"format_version = 1\n\n# c\nid = \"p\"\nname = \"n\"\n\n[feature]\n", "invalid manifest line 7"},
        {base() + "license = \"MIT\"\n", "invalid or unsupported manifest field 'license' on line 11"},
        {base() + "[[option.choice]]\n", "option.choice appears before option"},
        {"[[option.choice]]\n", "option.choice appears before option"},
        {base() + "[[extras]]\n", "unsupported manifest section [[extras]]"},
        {base() + "[[]]\n", "unsupported manifest section [[]]"},
        {"format_version = 2\n", "invalid or unsupported manifest field 'format_version' on line 1"},
        {"resolver = \"other\"\n", "invalid or unsupported manifest field 'resolver' on line 1"},
        {base() + "channel = \"beta\"\n", "invalid or unsupported manifest field 'channel' on line 11"},
        {base() + "default_enabled = \"true\"\n", "invalid or unsupported manifest field 'default_enabled' on line 11"},
        {base() + "requires = \"a/b,\"\n", "invalid or unsupported manifest field 'requires' on line 11"},
        {base() + "requires = \"\"\n", "invalid or unsupported manifest field 'requires' on line 11"},
        {base() + "requires = \"a/b/c\"\n", "invalid or unsupported manifest field 'requires' on line 11"},
        {base() + "requires = \"/b\"\n", "invalid or unsupported manifest field 'requires' on line 11"},
        {base() + "[[resource]]\nsize = 0\n", "invalid or unsupported manifest field 'size' on line 12"},
        {base() + "[[option]]\ntype = \"float\"\n", "invalid or unsupported manifest field 'type' on line 12"},
        {base() + "[[option]]\ndefault = 1.5\n", "invalid or unsupported manifest field 'default' on line 12"},
        {base() + "[[option]]\nmin = 99999999999999999999\n", "invalid or unsupported manifest field 'min' on line 12"},
        {base() + "name = \"unclosed\n", "invalid or unsupported manifest field 'name' on line 11"},
        // Final checks, in order.
        {"format_version = 1\nid = \"p\"\nversion = \"1\"\nname = \"n\"\n[[feature]]\nid = \"f\"\nname = \"F\"\n",
         "manifest is missing required package fields"},
        {"id = \"p\"\nversion = \"1\"\nname = \"n\"\n[[target]]\n[[feature]]\n", "manifest is missing required package fields"},
        {base() + "[[target]]\ngame_id = \"g\"\nrom_sha256 = \"" + std::string(64, 'A') + "\"\n",
         "manifest has an invalid target"},
        {base() + "[[target]]\nrom_sha256 = \"" + kSha + "\"\n", "manifest has an invalid target"},
        {base() + "[[feature]]\nid = \"com1\"\nname = \"C\"\n", "manifest has an invalid or duplicate feature"},
        {base() + "[[feature]]\nid = \"f\"\nname = \"Again\"\n", "manifest has an invalid or duplicate feature"},
        {base() + "[[feature]]\nid = \"g\"\n", "manifest has an invalid or duplicate feature"},
        {base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"Mode\"\ntype = \"choice\"\n[[option.choice]]\n"
                  "value = \"a\"\nlabel = \"A\"\n",
         "Mode has an unknown choice"},
        {base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"Mode\"\ntype = \"choice\"\ndefault = \"a\"\n"
                  "[[option.choice]]\nvalue = \"a\"\n",
         "choice option has no valid choices"},
        {base() + "[[option]]\nfeature = \"x\"\nid = \"o\"\nlabel = \"O\"\n", "manifest has an invalid option"},
        {base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\n", "manifest has an invalid option"},
        {base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"O\"\n[[option]]\nfeature = \"f\"\nid = \"o\"\n"
                  "label = \"P\"\n",
         "manifest has an invalid option"},
        {base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"Speed\"\ntype = \"integer\"\nmax = 10\n"
                  "step = 3\ndefault = 10\n",
         "Speed is outside its allowed range"},
        {base() + "[[resource]]\nfeature = \"f\"\nid = \"r\"\n", "manifest has an invalid resource"},
        {base() + "[[resource]]\nfeature = \"f\"\nid = \"r\"\nlabel = \"R\"\nsha256 = \"abc\"\n",
         "manifest has an invalid resource sha256"},
        {base() + "[[resource]]\nfeature = \"f\"\nid = \"r\"\nlabel = \"R\"\nformat = \"folder\"\nsha256 = \"" + kSha + "\"\n",
         "directory resources cannot declare a file hash"},
        {base() + "[[resource]]\nfeature = \"f\"\nid = \"r\"\nlabel = \"R\"\nformat = \"zip\"\n",
         "resource format must be file or directory"},
        {base() + "[[resource]]\nfeature = \"f\"\nid = \"r\"\nlabel = \"R\"\nformat = \"zip\"\nsha256 = \"" + kSha + "\"\n",
         "resource format must be file or directory"},
    };
    for (const auto& c : cases) {
        const Read r = read_text(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        // Comparing the whole message also fixes the order of the checks: where a text breaks
        // several rules, the row says which one is reported.
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(ModManifest, DefaultsAndKeptForms) {
    // The two leading name lines fall into the base's feature section, which then has held "F",
    // "G" and "Last" in turn. Further down, an option and a resource of the same feature share the
    // id "o", so ids have to be unique only within their own kind. The external_rom section ends
    // up in the same list as resource.
    const Read r = read_text(base() + "name = \"G\"\nname = \"Last\"\n"
                                      "[[plugin]]\n"  // an empty plugin section is accepted
                                      "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"O\"\n"
                                      "[[option]]\nfeature = \"f\"\nid = \"n\"\nlabel = \"N\"\ntype = \"integer\"\n"
                                      "max = 10\ndefault = 006\n"
                                      "[[option]]\nfeature = \"f\"\nid = \"p\"\nlabel = \"P\"\ntype = \"integer\"\n"
                                      "default = +1\n"
                                      "[[resource]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"File\"\n"
                                      "[[external_rom]]\nfeature = \"f\"\nid = \"d\"\nlabel = \"Dir\"\nformat = \"directory\"\n");
    ASSERT_TRUE(r.ok) << r.error;
    const Package& p = r.package;
    EXPECT_EQ(p.format_version, 1);
    EXPECT_EQ(p.features[0].name, "Last");  // a repeated key keeps its last value
    EXPECT_EQ(p.features[0].group, "General");
    EXPECT_EQ(p.features[0].channel, "stable");
    EXPECT_FALSE(p.features[0].default_enabled);
    EXPECT_TRUE(p.features[0].plugins.empty());
    ASSERT_EQ(p.options.size(), 3u);
    // An option that gives neither type nor default is a boolean that starts as false.
    EXPECT_EQ(p.options[0].default_, "false");
    EXPECT_EQ(p.options[0].type, OptionType::boolean);
    // Integer defaults are kept as text in plain decimal form: 006 becomes "6" and +1 becomes "1".
    EXPECT_EQ(p.options[1].default_, "6");
    EXPECT_EQ(p.options[2].default_, "1");
    ASSERT_EQ(p.resources.size(), 2u);
    EXPECT_TRUE(p.resources[0].required);
    // The file pattern and description are filled in for a resource without a format, which counts
    // as a file; a directory resource keeps both empty.
    EXPECT_EQ(p.resources[0].file_patterns, "*");
    EXPECT_EQ(p.resources[0].file_description, "Owner resource");
    EXPECT_EQ(p.resources[1].file_patterns, "");
    EXPECT_EQ(p.resources[1].file_description, "");
    // The reader does not set root, even though it knows the path of the manifest.
    EXPECT_TRUE(p.root.empty());
}

TEST(ModManifest, IntegerOptionSteps) {
    for (int d = 0; d <= 10; ++d) {
        const Read r = read_text(base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"Speed\"\n"
                                          "type = \"integer\"\nmin = 0\nmax = 10\nstep = 3\ndefault = " +
                                 std::to_string(d) + "\n");
        // Steps count from min, so 0, 3, 6 and 9 pass. A default of 10 is within max, but 10 % 3
        // is 1, and it is refused with the same message as a value beyond the limits.
        EXPECT_EQ(r.ok, d % 3 == 0 && d <= 9) << d;
        if (!r.ok) {
            EXPECT_EQ(r.error, "Speed is outside its allowed range");
        }
    }
}

TEST(ModManifest, FilesThatCannotBeOpened) {
    TempDir d;
    Package p;
    std::string error;
    EXPECT_FALSE(read_manifest(d.path / "missing.toml", p, &error));
    EXPECT_EQ(error, "cannot open manifest: " + (d.path / "missing.toml").string());
    // On Linux a directory can be opened for reading and fails only at the read; the expected
    // message is nevertheless the one for a file that cannot be opened.
    EXPECT_FALSE(read_manifest(d.path, p, &error));
    EXPECT_EQ(error, "cannot open manifest: " + d.path.string());
    const auto fifo = d.path / "fifo";
    // Nothing writes to this fifo, so an ordinary blocking open would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(read_manifest(fifo, p, &error));  // never blocks
    EXPECT_EQ(error, "cannot open manifest: " + fifo.string());
    // An endless source, and a null error pointer, which is allowed when the caller wants no
    // message.
    EXPECT_FALSE(read_manifest("/dev/zero", p, nullptr));
}

// Whatever the bytes, the reader returns (true or false with a message).
TEST(ModManifest, OddBytesNeverCrash) {
    // The first text passes its length, 11 bytes with the NUL and the newline, because a plain
    // literal would end at the NUL. The others try a quote left open after a backslash, a value of
    // 1,048,576 characters, a number too long for any integer type, a # inside quotes with a stray
    // quote in the comment after it, and texts that break off at once.
    const std::string odd[] = {
        std::string("id = \"a\0b\"\n", 11),
        base() + "name = \"x\\\n",
        base() + "description = \"" + std::string(1 << 20, 'x') + "\"\n",
        base() + "[[option]]\nmax = 123456789012345678901234567890\n",
        base() + "name = \"#\" # \"\n",
        "[[",
        "=",
        "\"\\",
    };
    for (const auto& text : odd) {
        const Read r = read_text(text);
        // Success is fine too; what is ruled out is a refusal without a message.
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // The fixed seed brings the same damage in every run, so a failing round can be repeated.
    std::mt19937 rng(11);
    const std::string seed = base() + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"O\"\ndefault = true\n";
    for (int round = 0; round < 300; ++round) {
        std::string text = seed;
        // Four writes change at most four bytes: positions may coincide and a new byte may equal
        // the old one. Damage inside a quoted name can also leave a valid manifest, which is why
        // either result is accepted.
        for (int k = 0; k < 4; ++k) text[rng() % text.size()] = char(rng());
        const Read r = read_text(text);
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

}  // namespace
