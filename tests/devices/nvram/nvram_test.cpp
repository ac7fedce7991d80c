// Battery SRAM and its phantom clock: recognition, transfers, latch and
// commit, the running clock, the idle pair and the battery file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "player/devices/nvram.h"
#include "tests/support/scratch_dir.h"

namespace {

using Regs = std::array<uint8_t, 8>;

constexpr uint32_t kPort = 0x40;  // any SRAM index works

// The DS1216 datasheet's recognition bytes, each sent least significant
// bit first.
void send_recognition() {
    const uint8_t pattern[8] = {0xC5, 0x3A, 0xA3, 0x5C, 0xC5, 0x3A, 0xA3, 0x5C};
    for (uint8_t byte : pattern)
        for (int b = 0; b < 8; ++b) nvram_set_byte(kPort, uint8_t((byte >> b) & 1));
}

Regs read_clock() {
    send_recognition();
    Regs r{};
    for (int i = 0; i < 64; ++i) r[i / 8] |= uint8_t((nvram_get_byte(kPort + i) & 1) << (i % 8));
    return r;
}

void write_clock(const Regs& r) {
    send_recognition();
    for (int i = 0; i < 64; ++i) nvram_set_byte(kPort, uint8_t(0xFE | ((r[i / 8] >> (i % 8)) & 1)));
}

CdiCivilTime clock_now() {
    CdiCivilTime t;
    nvram_clock_now(&t);
    return t;
}

std::string text(const CdiCivilTime& t) {
    char buf[64];
    snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u.%02u w%u", t.year, t.month, t.day, t.hour, t.minute,
             t.second, t.hundredths, t.weekday);
    return buf;
}

std::string hex(const Regs& r) {
    std::string s;
    char b[4];
    for (uint8_t v : r) snprintf(b, sizeof b, "%02X ", v), s += b;
    return s;
}

constexpr double kHundredthNs = 10000000.0;

}  // namespace

TEST(Nvram, ResetStateAndPlainSram) {
    nvram_reset();
    for (uint32_t i : {0u, 1u, 0x7FFFu}) EXPECT_EQ(nvram_get_byte(i), 0xFF);
    nvram_set_byte(0x8005, 0x12);  // indices wrap at 32 KiB
    EXPECT_EQ(nvram_get_byte(5), 0x12);
    EXPECT_EQ(hex(read_clock()), "00 00 00 00 07 01 01 89 ");
    EXPECT_EQ(text(clock_now()), "1989-01-01 00:00:00.00 w7");
}

TEST(Nvram, RecognitionAndTransfer) {
    nvram_reset();
    // Junk before the pattern does not matter: the register holds the last
    // 64 bits written.
    for (int i = 0; i < 13; ++i) nvram_set_byte(kPort, uint8_t(i));
    EXPECT_EQ(hex(read_clock()), "00 00 00 00 07 01 01 89 ");
    // The pattern's writes landed in SRAM; the 64 transfer reads did not.
    EXPECT_EQ(nvram_get_byte(kPort), 0x00);  // the last recognition byte
    EXPECT_EQ(nvram_get_byte(kPort + 1), 0xFF);

    // One wrong bit: no clock, the reads see SRAM.
    const uint8_t broken[8] = {0xC5, 0x3A, 0xA3, 0x5C, 0xC5, 0x3A, 0xA3, 0x5D};
    for (uint8_t byte : broken)
        for (int b = 0; b < 8; ++b) nvram_set_byte(7, uint8_t((byte >> b) & 1));
    nvram_set_byte(8, 0xA5);
    EXPECT_EQ(nvram_get_byte(8), 0xA5);

    // Transfer writes leave SRAM alone and the clock locks again after 64.
    nvram_set_byte(9, 0x77);
    write_clock({0x12, 0x34, 0x56, 0x21, 0x03, 0x15, 0x08, 0x24});
    EXPECT_EQ(nvram_get_byte(9), 0x77);
    EXPECT_EQ(text(clock_now()), "2024-08-15 21:56:34.12 w3");
    EXPECT_EQ(hex(read_clock()), "12 34 56 21 03 15 08 24 ");
}

// Registers as the guest writes them, and the civil time the commit makes.
TEST(Nvram, CommitRules) {
    struct Case {
        Regs regs;
        const char* civil;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x02, 0x30, 0x02, 0x23}, "2023-02-01 00:00:00.00 w2"},  // Feb 30 -> day 1
        {{0x00, 0x00, 0x00, 0x00, 0x02, 0x29, 0x02, 0x00}, "2000-02-29 00:00:00.00 w2"},  // leap 2000
        {{0x00, 0x00, 0x00, 0x00, 0x02, 0x29, 0x02, 0x23}, "2023-02-01 00:00:00.00 w2"},
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x69}, "2069-01-01 00:00:00.00 w1"},
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x70}, "1970-01-01 00:00:00.00 w1"},
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x99}, "1999-01-01 00:00:00.00 w1"},
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x31, 0x13, 0x24}, "2024-01-31 00:00:00.00 w1"},  // month 13 -> 1
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x24}, "2024-01-05 00:00:00.00 w1"},  // month 0 -> 1
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x31, 0x04, 0x24}, "2024-04-01 00:00:00.00 w1"},  // Apr 31 -> 1
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x24}, "2024-04-01 00:00:00.00 w1"},  // day 0 -> 1
        {{0x00, 0x00, 0x00, 0x23, 0x00, 0x01, 0x01, 0x24}, "2024-01-01 23:00:00.00 w1"},  // weekday 0 -> 1
        {{0x00, 0x00, 0x00, 0x24, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 00:00:00.00 w7"},  // hour 24 -> 0
        {{0x00, 0x00, 0x00, 0x3F, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 00:00:00.00 w7"},
        {{0x00, 0x00, 0x00, 0x92, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 00:00:00.00 w7"},  // 12 AM
        {{0x00, 0x00, 0x00, 0xB2, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 12:00:00.00 w7"},  // 12 PM
        {{0x00, 0x00, 0x00, 0xA1, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 13:00:00.00 w7"},  // 1 PM
        {{0x00, 0x00, 0x00, 0x91, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 11:00:00.00 w7"},  // 11 AM
        {{0x00, 0x00, 0x00, 0xBF, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 12:00:00.00 w7"},  // 25 -> 0, PM
        {{0x99, 0x59, 0x59, 0x00, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 00:59:59.99 w7"},
        {{0xA0, 0x60, 0x7F, 0x00, 0x07, 0x01, 0x01, 0x24}, "2024-01-01 00:00:00.00 w7"},  // out of range -> 0
        {{0x00, 0x00, 0x00, 0x00, 0x0F, 0x01, 0x01, 0x24}, "2024-01-01 00:00:00.00 w7"},  // weekday bits 0-2
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(hex(k.regs));
        nvram_reset();
        write_clock(k.regs);
        EXPECT_EQ(text(clock_now()), k.civil);
    }
}

// The latch in 12-hour mode, and the weekday register's bits 4-5.
TEST(Nvram, LatchKeepsModeBits) {
    struct Case {
        Regs written;
        double run_ns;
        const char* latched;
    };
    const Case cases[] = {
        // 11:59:59.99 PM plus a hundredth: midnight, shown as 12 AM.
        {{0x99, 0x59, 0x59, 0xB1, 0x01, 0x31, 0x12, 0x23}, kHundredthNs, "00 00 00 92 02 01 01 24 "},
        // 11:59:59.99 AM plus a hundredth: noon, 12 PM.
        {{0x99, 0x59, 0x59, 0x91, 0x01, 0x15, 0x06, 0x24}, kHundredthNs, "00 00 00 B2 01 15 06 24 "},
        // 24-hour mode; bit 4 of the weekday is kept, the clock runs.
        {{0x00, 0x00, 0x00, 0x13, 0x13, 0x15, 0x06, 0x24}, 5 * kHundredthNs, "05 00 00 13 13 15 06 24 "},
        // Bit 5 stops the clock.
        {{0x00, 0x00, 0x00, 0x13, 0x23, 0x15, 0x06, 0x24}, 5 * kHundredthNs, "00 00 00 13 23 15 06 24 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(hex(k.written));
        nvram_reset();
        write_clock(k.written);
        nvram_increment_clock(k.run_ns);
        EXPECT_EQ(hex(read_clock()), k.latched);
    }
}

// Reading the clock does not set it: a transfer of reads only leaves the
// running clock (and its part of a hundredth) as it was.
TEST(Nvram, ReadingDoesNotTurnTheClockBack) {
    nvram_reset();
    nvram_increment_clock(0.6 * kHundredthNs);
    send_recognition();
    nvram_increment_clock(0.6 * kHundredthNs);  // time passes during the transfer
    for (int i = 0; i < 64; ++i) nvram_get_byte(kPort);
    EXPECT_EQ(text(clock_now()), "1989-01-01 00:00:00.01 w7");
    nvram_increment_clock(0.8 * kHundredthNs);
    EXPECT_EQ(text(clock_now()), "1989-01-01 00:00:00.02 w7");
}

TEST(Nvram, SeedingOnce) {
    CdiCivilTime invalid[] = {
        {1969, 12, 31, 3, 23, 59, 59, 99}, {2070, 1, 1, 3, 0, 0, 0, 0},  {2024, 0, 1, 1, 0, 0, 0, 0},
        {2024, 13, 1, 1, 0, 0, 0, 0},      {2024, 1, 0, 1, 0, 0, 0, 0},   {2023, 2, 29, 3, 0, 0, 0, 0},
        {2024, 4, 31, 3, 0, 0, 0, 0},      {2024, 1, 1, 0, 0, 0, 0, 0},   {2024, 1, 1, 8, 0, 0, 0, 0},
        {2024, 1, 1, 1, 24, 0, 0, 0},      {2024, 1, 1, 1, 0, 60, 0, 0},  {2024, 1, 1, 1, 0, 0, 60, 0},
        {2024, 1, 1, 1, 0, 0, 0, 100},
    };
    nvram_reset();
    for (const CdiCivilTime& t : invalid) {
        SCOPED_TRACE(text(t));
        EXPECT_EQ(nvram_seed_clock_once(&t), -1);
    }
    EXPECT_EQ(nvram_seed_clock_once(nullptr), -1);
    EXPECT_EQ(text(clock_now()), "1989-01-01 00:00:00.00 w7");

    nvram_increment_clock(0.5 * kHundredthNs);
    const CdiCivilTime t{2024, 2, 29, 4, 13, 45, 7, 89};
    EXPECT_EQ(nvram_seed_clock_once(&t), 1);
    EXPECT_EQ(hex(read_clock()), "89 07 45 13 04 29 02 24 ");
    // The part of a hundredth from before the seed is gone.
    nvram_increment_clock(0.6 * kHundredthNs);
    EXPECT_EQ(text(clock_now()), "2024-02-29 13:45:07.89 w4");

    const CdiCivilTime other{2030, 6, 1, 6, 1, 2, 3, 4};
    EXPECT_EQ(nvram_seed_clock_once(&other), 0);
    nvram_reset();  // a reset does not allow a second seed
    EXPECT_EQ(nvram_seed_clock_once(&other), 0);
    EXPECT_EQ(text(clock_now()), "1989-01-01 00:00:00.00 w7");
}

// Month, year and leap-day rollovers and weekdays, against python's
// datetime.
TEST(Nvram, RolloversMatchPythonDatetime) {
    struct Case {
        CdiCivilTime start;
        long long hundredths;
    };
    const Case cases[] = {
        {{2023, 12, 31, 7, 23, 59, 59, 99}, 1},        {{1999, 12, 31, 5, 23, 59, 59, 99}, 1},
        {{2023, 2, 28, 2, 23, 59, 59, 99}, 1},         {{2024, 2, 28, 3, 23, 59, 59, 99}, 1},
        {{2024, 2, 29, 4, 23, 59, 59, 99}, 1},         {{2000, 2, 28, 1, 23, 59, 59, 99}, 1},
        {{2000, 2, 29, 2, 23, 59, 59, 99}, 1},         {{2024, 4, 30, 2, 23, 59, 59, 99}, 1},
        {{2069, 12, 31, 2, 23, 59, 59, 99}, 1},        {{2024, 3, 10, 7, 12, 0, 0, 0}, 8640000 + 360000 + 6123},
        {{2023, 2, 27, 1, 22, 30, 15, 50}, 2 * 8640000}, {{1970, 1, 1, 4, 0, 0, 0, 0}, 59 * 100 + 99},
    };
    std::ostringstream script;
    script << "import datetime\n";
    std::string want;
    for (const Case& k : cases) {
        const CdiCivilTime& s = k.start;
        script << "t = datetime.datetime(" << s.year << "," << s.month << "," << s.day << "," << s.hour << ","
               << s.minute << "," << s.second << "," << s.hundredths * 10000 << ") + datetime.timedelta(milliseconds="
               << k.hundredths * 10 << ")\n"
               << "print('%04d-%02d-%02d %02d:%02d:%02d.%02d w%d' % (t.year, t.month, t.day, t.hour, t.minute, "
                  "t.second, t.microsecond // 10000, t.isoweekday()))\n";
    }
    ScratchDir dir;
    std::string py = dir.write("rollover.py", script.str());
    std::string out = dir.file("out.txt");
    ASSERT_EQ(std::system((std::string(PYTHON3) + " " + py + " > " + out).c_str()), 0);
    std::istringstream expected(read_file(out));

    for (const Case& k : cases) {
        std::string line;
        std::getline(expected, line);
        SCOPED_TRACE(text(k.start));
        nvram_reset();
        const CdiCivilTime& s = k.start;
        auto bcd = [](unsigned v) { return uint8_t((v / 10) << 4 | v % 10); };
        write_clock({bcd(s.hundredths), bcd(s.second), bcd(s.minute), bcd(s.hour), uint8_t(s.weekday), bcd(s.day),
                     bcd(s.month), bcd(unsigned(s.year % 100))});
        ASSERT_EQ(text(clock_now()), text(k.start));
        // The last hundredth in 7-cycle ticks, as the board clock gives
        // them; a microsecond more keeps rounding from deciding the crossing.
        nvram_increment_clock(double(k.hundredths - 1) * kHundredthNs);
        const double step = 7 * 66.20368224880667;
        for (double ns = kHundredthNs + 1000.0; ns > 0; ns -= step) nvram_increment_clock(ns < step ? ns : step);
        EXPECT_EQ(text(clock_now()), line);
    }
}

// The idle pair: quanta that may pass quietly never reach the next
// hundredth, and the batch leaves the clock as the single ticks would.
TEST(Nvram, QuietQuanta) {
    const double quantum = 25 * 66.20368224880667;
    std::mt19937 rng(1234);
    nvram_reset();
    EXPECT_EQ(nvram_quiet_quanta(0, quantum), 0u);
    for (int trial = 0; trial < 300; ++trial) {
        nvram_increment_clock(std::uniform_real_distribution<double>(0, 2 * kHundredthNs)(rng));
        uint32_t offered = std::uniform_int_distribution<uint32_t>(1, 20000)(rng);
        uint32_t n = nvram_quiet_quanta(offered, quantum);
        ASSERT_LE(n, offered);
        CdiCivilTime before = clock_now();
        nvram_advance_quiet(n, quantum);
        ASSERT_EQ(text(clock_now()), text(before));
        // A shortened answer is the largest: one quantum more crosses.
        if (n < offered) {
            nvram_increment_clock(quantum);
            ASSERT_NE(text(clock_now()), text(before));
        }
    }
    // The batch equals the ticks, crossing included.
    nvram_reset();
    for (uint32_t i = 0; i < 10000; ++i) nvram_increment_clock(quantum);
    CdiCivilTime stepped = clock_now();
    nvram_reset();
    nvram_advance_quiet(10000, quantum);
    EXPECT_EQ(text(clock_now()), text(stepped));
    EXPECT_EQ(text(stepped), "1989-01-01 00:00:00.01 w7");

    // Stopped, everything may pass and nothing moves.
    write_clock({0x00, 0x00, 0x00, 0x00, 0x27, 0x01, 0x01, 0x89});
    EXPECT_EQ(nvram_quiet_quanta(123456, quantum), 123456u);
    nvram_advance_quiet(100000, quantum);
    EXPECT_EQ(text(clock_now()), "1989-01-01 00:00:00.00 w7");
}

TEST(Nvram, BatteryFile) {
    ScratchDir dir;
    std::string image(32768, '\0');
    for (size_t i = 0; i < image.size(); ++i) image[i] = char(i * 7 + 3);
    struct Case {
        const char* what;
        std::string content;  // "<folder>" makes a folder, "<none>" nothing
        int result;
    };
    const Case cases[] = {
        {"missing", "<none>", 0},
        {"32,767 bytes", image.substr(1), -1},
        {"32,769 bytes", image + "x", -1},
        {"empty", "", -1},
        {"a folder", "<folder>", -1},
        {"exact", image, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string path = dir.file(std::string("nv-") + std::to_string(&k - cases));
        if (k.content == "<folder>")
            mkdir(path.c_str(), 0755);
        else if (k.content != "<none>")
            dir.write(path.substr(dir.path().size() + 1), k.content);
        nvram_reset();
        EXPECT_EQ(nvram_load_sram(path.c_str()), k.result);
        if (k.result == 1) {
            for (uint32_t i = 0; i < 32768; ++i) ASSERT_EQ(nvram_get_byte(i), uint8_t(image[i])) << i;
        } else {
            for (uint32_t i = 0; i < 32768; ++i) ASSERT_EQ(nvram_get_byte(i), 0xFF) << i;
        }
    }
    // The save is the SRAM, whole, through the atomic store.
    nvram_set_byte(0, 0x42);
    std::string out = dir.file("nvram.bin");
    ASSERT_EQ(nvram_save_sram(out.c_str()), 1);
    std::string saved = read_file(out);
    ASSERT_EQ(saved.size(), 32768u);
    EXPECT_EQ(saved[0], 0x42);
    EXPECT_EQ(saved.substr(1), image.substr(1));
    EXPECT_EQ(nvram_save_sram(dir.file("missing/nvram.bin").c_str()), 0);
}

TEST(Nvram, HostLocalTime) {
    // Sampled with the clock the function reads: time() reads a coarse clock
    // that can still show the previous second just after a boundary.
    auto now = [] {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return ts.tv_sec;
    };
    CdiCivilTime t;
    time_t before = now();
    ASSERT_EQ(cdi_host_local_time(&t), 1);
    time_t after = now();
    struct tm a, b;
    localtime_r(&before, &a);
    localtime_r(&after, &b);
    // Between the two samples, field by field (they differ only across a
    // second boundary).
    auto key = [](int y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
        return ((((long long)y * 13 + mo) * 32 + d) * 24 + h) * 3600 + mi * 60 + s;
    };
    long long k = key(t.year, t.month, t.day, t.hour, t.minute, t.second);
    EXPECT_GE(k, key(a.tm_year + 1900, a.tm_mon + 1, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec));
    EXPECT_LE(k, key(b.tm_year + 1900, b.tm_mon + 1, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec));
    EXPECT_EQ(t.weekday, a.tm_wday == 0 ? 7u : unsigned(a.tm_wday));
    EXPECT_LT(t.hundredths, 100u);
}
