// The cover fetch. Downloads go through a fetch function of the test or a
// stand-in shell script in place of curl; nothing touches the network.
#include "launcher/model/launcher_cover.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

// Exercises the cover fetch layer by layer, with real files in scratch directories. The rules for
// serials, templates and texts come first, then the check of picture files built byte by byte by
// png() and jpeg(). The serial loop runs on fake_fetch, which answers from a table, and the tool
// runner on a shell script that notes down what it was given. Last, a job is started and polled
// until it leaves state 1. Downloads go to a .part file first, so several tests look for leftovers
// after success and failure.
const char kTemplate[] = "https://covers.example/c/{serial}.png";

// Most significant byte first, as PNG stores its numbers: 200 becomes 00 00 00 C8.
std::string be32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG header with the given size, padded to `length` bytes.
std::string png(uint32_t w, uint32_t h, size_t length = 2048) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The header chunk has 13 data bytes. Its name falls at offset 12, the width at 16 and the
    // height at 20, so a case can spoil the name through s[12] or cut the file at 20 bytes, just
    // before the height.
    s += be32(13) + "IHDR" + be32(w) + be32(h);
    s.resize(length, '\0');
    return s;
}

std::string segment(uint8_t marker, const std::string& payload) {
    // The length counts its own two bytes but not the marker: 14 bytes of payload give 16, stored
    // as 00 10.
    size_t n = payload.size() + 2;
    return std::string{char(0xFF), char(marker), char(n >> 8), char(n)} + payload;
}

// A JPEG: an APP0 segment, then a frame marker with the given size and
// component count, padded to `length` bytes.
std::string jpeg(uint8_t frame, uint16_t w, uint16_t h, int components = 3, size_t length = 2048) {
    std::string s("\xFF\xD8", 2);
    // The explicit 14 keeps the zero bytes of the literal; without it the string would end after
    // JFIF.
    s += segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    // Height comes before width in a frame header, the reverse of the parameters here. Three
    // components give a payload of 6 + 9 = 15 bytes.
    std::string f{8, char(h >> 8), char(h), char(w >> 8), char(w), char(components)};
    for (int i = 0; i < components; ++i) f += std::string{char(i + 1), 0x11, 0};
    s += segment(frame, f);
    s += std::string("\xFF\xD9", 2);
    s.resize(length, '\0');
    return s;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The separator may be a dash, an underscore or absent, and a dot may follow the third digit:
// abcd_123.45 becomes ABCD-12345. In ABCD-12.345 the dot follows the second digit, so it is
// refused.
TEST(CoverRules, SerialsNormaliseToFourLettersDashFiveDigits) {
    struct Case {
        const char* text;
        const char* normal; // null: refused
    } cases[] = {
        {"abcd_123.45", "ABCD-12345"}, {"abcd12345", "ABCD-12345"}, {"ABCD-12345", "ABCD-12345"},
        {"ABCD_123.45", "ABCD-12345"}, {"ABCD-1234", nullptr},      {"ABCD-123456", nullptr},
        {"ABC-12345", nullptr},        {"ABCD-12.345", nullptr},    {"ABCD--12345", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        char out[11] = "unchanged";
        EXPECT_EQ(launcher_cover_serial(c.text, out), c.normal != nullptr) << c.text;
        if (c.normal) {
            EXPECT_STREQ(out, c.normal) << c.text;
        }
    }
    EXPECT_FALSE(launcher_cover_serial(nullptr, nullptr));
}

TEST(CoverRules, TemplatesAndTheUrlsTheyBuild) {
    // 9 + 382 + 8 = 399 characters, the longest template accepted here; one more is refused.
    std::string long_ok = "https://a" + std::string(390 - 8, 'b') + "{serial}";
    ASSERT_EQ(long_ok.size(), 399u);
    std::string too_long = long_ok + "x";
    struct Case {
        std::string t;
        bool ok;
    } cases[] = {
        {kTemplate, true},
        {long_ok, true},
        {too_long, false},
        {"https://covers.example/c/x.png", false},           // no token
        {"https://covers.example:8443/{serial}.png", false}, // port
        {"https://covers.example/{serial}.png?x=1", false},  // query
        {"http://covers.example/{serial}.png", false},
        {"https://-covers/{serial}", false},
        {"https://{serial}", false},
        {"https://", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launcher_cover_template_ok(c.t.c_str()), c.ok) << c.t;
        // With false as second argument the offer follows the template check; with true even a
        // good template is not offered.
        EXPECT_EQ(launcher_cover_fetch_offered(c.t.c_str(), false), c.ok) << c.t;
        EXPECT_FALSE(launcher_cover_fetch_offered(c.t.c_str(), true));
    }
    EXPECT_FALSE(launcher_cover_template_ok(nullptr));

    char url[64];
    EXPECT_TRUE(launcher_cover_url("https://a.b/{serial}/{serial}.jpg", "abcd_123.45", url, sizeof url));
    EXPECT_STREQ(url, "https://a.b/ABCD-12345/ABCD-12345.jpg");
    // The full URL takes 39 characters and a terminator, so 20 bytes are too few. A failure leaves
    // an empty string, not a cut URL or the old content.
    char small[20] = "x";
    EXPECT_FALSE(launcher_cover_url(kTemplate, "ABCD-12345", small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(launcher_cover_url(kTemplate, "nope", url, sizeof url));
    EXPECT_STREQ(url, "");
}

TEST(CoverRules, StateTexts) {
    EXPECT_STREQ(launcher_cover_state_text(1), "Fetching the cover...");
    EXPECT_STREQ(launcher_cover_state_text(2), "Cover saved.");
    EXPECT_STREQ(launcher_cover_state_text(7), "This system has no curl to fetch the cover with.");
    EXPECT_STREQ(launcher_cover_state_text(9), "This game does not name a place to fetch covers from.");
    EXPECT_STREQ(launcher_cover_state_text(0), "");
    EXPECT_STREQ(launcher_cover_state_text(10), "");
}

TEST(CoverCheck, PicturesTheirSizesAndTheFilesRefused) {
    ScratchDir dir;
    std::string fill("\xFF\xD8", 2);
    fill += std::string(4097, '\xFF'); // 4,097 fill bytes: the walk gives up
    // A valid frame of 100 by 100 stands behind the fill, so the long run alone causes the
    // refusal.
    fill += segment(0xC0, std::string{8, 0, 100, 0, 100, 1, 1, 0x11, 0});
    fill.resize(8192, '\0');
    // Begins as an APP0 segment of length 00 20 (30 + 2). The two patches below turn that into 10
    // 40, which is 4160, in a file of 1024 bytes.
    std::string past_end = jpeg(0xC0, 100, 100).substr(0, 2) + segment(0xE0, std::string(30, 'x'));
    past_end[5] = char(0x40); // length runs past the end of the file
    past_end.resize(1024, '\0');
    past_end[4] = char(0x10);
    struct Case {
        const char* name;
        std::string bytes;
        int w, h; // 0: not usable
    } cases[] = {
        {"png", png(200, 300), 200, 300},
        {"png_edges", png(64, 4096), 64, 4096},
        {"png_narrow", png(63, 100), 0, 0},
        {"png_tall", png(100, 4097), 0, 0},
        {"png_small_file", png(200, 300, 1023), 0, 0},
        {"png_cut_header", png(200, 300).substr(0, 20), 0, 0},
        {"png_bad_chunk", [] { std::string s = png(200, 300); s[12] = 'X'; return s; }(), 0, 0},
        {"baseline", jpeg(0xC0, 640, 480), 640, 480},
        {"progressive", jpeg(0xC2, 300, 200), 300, 200},
        {"grey", jpeg(0xC1, 64, 64, 1), 64, 64},
        {"lossless_c3", jpeg(0xC3, 300, 200), 0, 0},
        {"five_components", jpeg(0xC0, 300, 200, 5), 0, 0},
        {"fill_bytes", fill, 0, 0},
        {"segment_past_end", past_end, 0, 0},
        {"html", std::string("<html>") + std::string(2000, ' '), 0, 0},
    };
    for (const Case& c : cases) {
        std::string p = dir.write(c.name, c.bytes);
        // Starting at -1 shows that a refusal writes 0 to both sizes instead of leaving them
        // alone.
        int w = -1, h = -1;
        EXPECT_EQ(launcher_cover_check_file(p.c_str(), &w, &h), c.w != 0) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
    // Fewer fill bytes are walked through.
    std::string some = fill.substr(0, 2) + std::string(100, '\xFF') + fill.substr(4099);
    // 4099 skips the start marker and the 4097 fill bytes, so the tail begins at the frame
    // segment. Null size pointers are accepted.
    EXPECT_TRUE(launcher_cover_check_file(dir.write("some_fill", some).c_str(), nullptr, nullptr));
    // Over 8 MiB, and a folder.
    std::string big = dir.write("big", png(200, 300));
    // Growing the file with truncate adds zeros behind a valid header, so the size alone decides:
    // 8 MiB + 1 is refused, 8 MiB exactly is accepted.
    ASSERT_EQ(truncate(big.c_str(), 8388609), 0);
    EXPECT_FALSE(launcher_cover_check_file(big.c_str(), nullptr, nullptr));
    ASSERT_EQ(truncate(big.c_str(), 8388608), 0);
    EXPECT_TRUE(launcher_cover_check_file(big.c_str(), nullptr, nullptr));
    EXPECT_FALSE(launcher_cover_check_file(dir.path().c_str(), nullptr, nullptr));
    EXPECT_FALSE(launcher_cover_check_file(dir.file("missing").c_str(), nullptr, nullptr));
}

// A fetch function that answers from a table by URL and records the calls.
struct FakeSource {
    std::map<std::string, std::pair<int, std::string>> answers; // serial -> result, body
    std::vector<std::string> urls;
};

int fake_fetch(void* user, const char* url, const char* out) {
    FakeSource* s = static_cast<FakeSource*>(user);
    s->urls.push_back(url);
    std::string u(url);
    // The ten characters after the last slash, which fits kTemplate: /c/ABCD-12345.png gives
    // ABCD-12345. Table keys must therefore be in normalised form.
    std::string serial = u.substr(u.rfind('/') + 1, 10);
    auto it = s->answers.find(serial);
    if (it == s->answers.end()) return LAUNCHER_COVER_FETCH_404;
    if (!it->second.second.empty()) ScratchDir::write_path(out, it->second.second);
    return it->second.first;
}

// A usable picture ends the loop with 2. A missing tool ends it with 7 when that is the first
// answer, but with 4 after an earlier failure. Otherwise the loop goes on to the next serial, and
// the end state is 5 if a file was no picture, 4 after a failure and 3 when there were only 404
// answers. Repeated spellings and unusable texts cost no attempt.
TEST(CoverFetch, SerialLoopStates) {
    ScratchDir dir;
    std::string target = dir.file("launcher-cover.jpg");
    std::string old_cover = png(100, 100);
    struct Case {
        const char* name;
        std::vector<const char*> serials;
        std::map<std::string, std::pair<int, std::string>> answers;
        int state;
        size_t attempts;
        const char* found;
    } cases[] = {
        {"three spellings, one fetch", {"abcd12345", "ABCD-12345", "ABCD_123.45"},
         {{"ABCD-12345", {0, png(200, 300)}}}, 2, 1, "ABCD-12345"},
        {"second serial found", {"AAAA-00001", "BBBB-00002"}, {{"BBBB-00002", {0, jpeg(0xC2, 300, 200)}}}, 2, 2,
         "BBBB-00002"},
        {"five texts, four attempts", {"AAAA-00001", "AAAA-00002", "AAAA-00003", "AAAA-00004", "bad"}, {}, 3, 4, ""},
        {"404 then failure", {"AAAA-00001", "AAAA-00002"}, {{"AAAA-00002", {2, ""}}}, 4, 2, ""},
        {"html page", {"AAAA-00001"}, {{"AAAA-00001", {0, "<html>" + std::string(2000, ' ')}}}, 5, 1, ""},
        {"not a picture, then 404", {"AAAA-00001", "AAAA-00002"},
         {{"AAAA-00001", {0, "<html>" + std::string(2000, ' ')}}}, 5, 2, ""},
        {"no tool at first", {"AAAA-00001", "AAAA-00002"}, {{"AAAA-00001", {3, ""}}}, 7, 1, ""},
        {"no tool after a failure", {"AAAA-00001", "AAAA-00002"},
         {{"AAAA-00001", {2, ""}}, {"AAAA-00002", {3, ""}}}, 4, 2, ""},
        {"no serial", {"bad", "worse"}, {}, 6, 0, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from the same old cover, so a state other than 2 can be seen to leave
        // it untouched.
        ScratchDir::write_path(target, old_cover);
        FakeSource source{c.answers, {}};
        char found[16] = "x";
        int state = launcher_cover_fetch_sync(kTemplate, c.serials.data(), (int)c.serials.size(), target.c_str(),
                                              fake_fetch, &source, found);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(source.urls.size(), c.attempts) << c.name;
        EXPECT_STREQ(found, c.found) << c.name;
        EXPECT_FALSE(exists(target + ".part")) << c.name;
        if (state == 2) EXPECT_EQ(read_file(target), c.answers.at(found).second) << c.name;
        else EXPECT_EQ(read_file(target), old_cover) << c.name;
    }
    const char* one[] = {"ABCD-12345"};
    FakeSource none;
    // These four calls end before a fetch is made, as the empty URL list confirms: a template
    // without the token, an empty target, a target of 1025 characters and a null serial list.
    EXPECT_EQ(launcher_cover_fetch_sync("https://x/", one, 1, target.c_str(), fake_fetch, &none, nullptr), 9);
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, one, 1, "", fake_fetch, &none, nullptr), 8);
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, one, 1, std::string(1025, 'a').c_str(), fake_fetch, &none,
                                        nullptr), 8);
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, nullptr, 1, target.c_str(), fake_fetch, &none, nullptr), 6);
    EXPECT_TRUE(none.urls.empty());
    // A folder holding a file sits at the target: the picture cannot be
    // moved into place, and the folder stays.
    FakeSource good{{{"ABCD-12345", {0, png(200, 300)}}}, {}};
    std::string blocked = dir.file("blocked");
    mkdir(blocked.c_str(), 0755);
    dir.write("blocked/inside", "x");
    // The download itself succeeds; the 8 comes from the last step, and the part file is removed
    // even then.
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, one, 1, blocked.c_str(), fake_fetch, &good, nullptr), 8);
    EXPECT_EQ(read_file(blocked + "/inside"), "x");
    EXPECT_FALSE(exists(blocked + ".part"));
}

// A stand-in for curl: records its arguments and open descriptors, then
// answers from serve/<last path element of the URL>, or as the mode file says.
struct FakeTool {
    ScratchDir dir;
    std::string path;
    FakeTool() {
        // The descriptor links are read first and through $$, which stays the main shell's id
        // inside $( ), so the script's own redirections do not show. A missing mode file counts as
        // an empty mode. exec turns the shell itself into the sleeper, which leaves no child
        // behind. The empty loop over the arguments leaves u at the last one, the URL. The body
        // goes to descriptor 3 and the status to standard output.
        path = dir.write("curl", "#!/bin/sh\n"
                                 "d=$(dirname \"$0\")\n"
                                 "l0=$(readlink /proc/$$/fd/0); l1=$(readlink /proc/$$/fd/1)\n"
                                 "l2=$(readlink /proc/$$/fd/2); l3=$(readlink /proc/$$/fd/3)\n"
                                 "x=; for n in 4 5 6 7 8 9; do [ -e /proc/$$/fd/$n ] && x=\"$x $n\"; done\n"
                                 "printf '%s\\n' \"0 $l0\" \"1 $l1\" \"2 $l2\" \"3 $l3\" \"more$x\" > \"$d/fds\"\n"
                                 "printf '%s\\n' \"$@\" > \"$d/args\"\n"
                                 "mode=$(cat \"$d/mode\" 2>/dev/null)\n"
                                 "case \"$mode\" in hang) exec sleep 60;; fail) exit 6;; long) printf 2000; exit 0;; esac\n"
                                 "for u; do :; done\n"
                                 "f=\"$d/serve/${u##*/}\"\n"
                                 "if [ -f \"$f\" ]; then cat \"$f\" >&3; printf 200; else printf 404; fi\n");
        chmod(path.c_str(), 0755);
        // serve() writes into this folder, so it has to exist first.
        mkdir(dir.file("serve").c_str(), 0755);
    }
    void serve(const std::string& name, const std::string& bytes) { dir.write("serve/" + name, bytes); }
    // A mode stays in force until the next call; an empty one brings back normal serving.
    void mode(const char* m) { dir.write("mode", m); }
};

TEST(CoverCurl, RunsTheToolWithItsFixedVectorIntoOurFiles) {
    FakeTool tool;
    ScratchDir out;
    LauncherCoverTool t = {tool.path.c_str(), 10000, 1000};
    std::string part = out.file("cover.part");
    tool.serve("a.png", png(200, 300));
    EXPECT_EQ(launcher_cover_fetch_with_tool(&t, "https://h.example/a.png", part.c_str()), 0);
    EXPECT_EQ(read_file(part), png(200, 300));
    // One argument per line, in exact order. The URL has to come last for the script to find it,
    // and the two protocol options hold both the first request and redirects to https.
    EXPECT_EQ(read_file(tool.dir.file("args")),
              "-q\n-s\n-S\n-L\n--max-time\n20\n--max-filesize\n8388608\n--proto\n=https\n--proto-redir\n=https\n"
              "-o\n/dev/fd/3\n-w\n%{http_code}\nhttps://h.example/a.png\n");
    // Standard input and error are /dev/null, output the code file, 3 the
    // pipe the launcher copies into the part file, and no other descriptor
    // below 10 (the shell keeps its script above 9).
    std::string fds = read_file(tool.dir.file("fds"));
    // The pipe's number differs from run to run, so 3 pipe:[12345] is cut down to 3 pipe before
    // the comparison.
    size_t pipe_at = fds.find("3 pipe:["), pipe_end = fds.find(']', pipe_at);
    ASSERT_NE(pipe_at, std::string::npos) << fds;
    fds.replace(pipe_at, pipe_end + 1 - pipe_at, "3 pipe");
    EXPECT_EQ(fds, "0 /dev/null\n1 " + part + ".code\n2 /dev/null\n3 pipe\nmore\n");
    EXPECT_FALSE(exists(part + ".code"));
    struct stat st;
    ASSERT_EQ(stat(part.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link planted at the part file is removed, not followed.
    std::string victim = out.write("victim", "keep");
    unlink(part.c_str());
    ASSERT_EQ(symlink(victim.c_str(), part.c_str()), 0);
    EXPECT_EQ(launcher_cover_fetch_with_tool(&t, "https://h.example/a.png", part.c_str()), 0);
    EXPECT_EQ(read_file(victim), "keep");
    // stat would follow a link and report the type of the victim file.
    ASSERT_EQ(lstat(part.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    // A 20 MB answer: reading stops past 8 MiB, the tool is ended and the
    // part file goes.
    tool.serve("huge.png", png(200, 300) + std::string(20 << 20, '\0'));
    // 1 stands for a 404. 2 covers the other failures: too large, a failing tool, a status that is
    // not three digits, and URLs with http, a query or no host.
    struct Case {
        const char* mode;
        const char* url;
        int result;
    } cases[] = {
        {"", "https://h.example/huge.png", 2},
        {"", "https://h.example/missing.png", 1},
        {"fail", "https://h.example/a.png", 2},
        {"long", "https://h.example/a.png", 2}, // four digits of status
        {"", "http://h.example/a.png", 2},
        {"", "https://h.example/a.png?x", 2},
        {"", "https://", 2},
    };
    for (const Case& c : cases) {
        tool.mode(c.mode);
        EXPECT_EQ(launcher_cover_fetch_with_tool(&t, c.url, part.c_str()), c.result) << c.mode << c.url;
        // The file from the fetch above still exists when the first case starts, so the failed run
        // itself has to remove it.
        EXPECT_FALSE(exists(part)) << c.url;
        EXPECT_FALSE(exists(part + ".code")) << c.url;
    }
    // 3 is kept for a tool that cannot be run, here a missing path and a folder; the serial loop
    // turns it into state 7 or 4.
    LauncherCoverTool missing = {"/nonexistent/curl", 1000, 1000};
    EXPECT_EQ(launcher_cover_fetch_with_tool(&missing, "https://h.example/a.png", part.c_str()), 3);
    LauncherCoverTool folder = {out.path().c_str(), 1000, 1000};
    EXPECT_EQ(launcher_cover_fetch_with_tool(&folder, "https://h.example/a.png", part.c_str()), 3);
    tool.mode("");
    EXPECT_EQ(launcher_cover_fetch_with_tool(&t, "https://h.example/a.png", ""), 2);
    EXPECT_EQ(launcher_cover_fetch_with_tool(&t, "https://h.example/a.png", out.file("no/such/dir").c_str()), 2);
}

// The 60-second sleep writes neither a body nor a status. The run still has to come back with 2
// and with both its files removed.
TEST(CoverCurl, AHungToolIsKilled) {
    FakeTool tool;
    ScratchDir out;
    tool.mode("hang");
    LauncherCoverTool t = {tool.path.c_str(), 300, 2000};
    std::string part = out.file("cover.part");
    EXPECT_EQ(launcher_cover_fetch_with_tool(&t, "https://h.example/a.png", part.c_str()), 2);
    EXPECT_FALSE(exists(part));
    EXPECT_FALSE(exists(part + ".code"));
}

int g_tool_fetches = 0;
// The pause keeps the job in state 1 long enough for the second start to meet it still running.
int slow_fetch(void*, const char*, const char* out) {
    ++g_tool_fetches;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ScratchDir::write_path(out, png(128, 128));
    return 0;
}

TEST(CoverJob, StartsPollsAndReportsItsFinishOnce) {
    ScratchDir dir;
    std::string target = dir.file("launcher-cover.jpg");
    // The first is no serial, the next two are one serial in two spellings, and the fourth is not
    // reached after the success, hence a single fetch.
    const char* serials[] = {"x", "abcd12345", "ABCD-12345", "EFGH-00001"};
    ASSERT_TRUE(launcher_cover_job_start(kTemplate, serials, 4, target.c_str(), slow_fetch, nullptr));
    EXPECT_FALSE(launcher_cover_job_start(kTemplate, serials, 4, target.c_str(), slow_fetch, nullptr));
    char found[16] = "";
    int state;
    while ((state = launcher_cover_job_poll(found)) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(state, 2);
    EXPECT_STREQ(found, "ABCD-12345");
    EXPECT_EQ(g_tool_fetches, 1);
    // Taking the finish clears it, so a caller that asks repeatedly acts on it once.
    EXPECT_TRUE(launcher_cover_job_take_finished());
    EXPECT_FALSE(launcher_cover_job_take_finished());
    EXPECT_EQ(read_file(target), png(128, 128));

    // A finished job starts again; a template of 400 characters is dropped,
    // so the job ends without a source.
    std::string long_template = "https://a/{serial}" + std::string(382, 'b');
    // The start returns true even so; the refused template shows up in the state. An empty target,
    // in the last line, is refused at the start.
    ASSERT_TRUE(launcher_cover_job_start(long_template.c_str(), serials, 4, target.c_str(), slow_fetch, nullptr));
    while ((state = launcher_cover_job_poll(nullptr)) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(state, 9);
    EXPECT_TRUE(launcher_cover_job_take_finished());
    EXPECT_FALSE(launcher_cover_job_start(kTemplate, serials, 4, "", slow_fetch, nullptr));
}

} // namespace
