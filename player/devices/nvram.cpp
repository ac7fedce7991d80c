// Battery SRAM with a DS1216-style phantom clock. The clock stays hidden
// until the guest writes the 64-bit recognition pattern, one bit 0 per SRAM
// write; the next 64 accesses then transfer its eight BCD registers bit by
// bit, least significant bit of register 0 first.
#include "player/devices/nvram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/atomic_file.h"

static constexpr uint32_t kSramSize = 32768;
// The DS1216 pattern C5 3A A3 5C C5 3A A3 5C, each byte sent least
// significant bit first, as it stands in the shift register after 64 bits.
static constexpr uint64_t kRecognition = 0xA35CC53AA35CC53Aull;
// The clock's fixed-point time: see nvram.h.
static constexpr double kUnitsPerNs = kNvramUnitsPerNs;
static constexpr int64_t kHundredthUnits = kNvramHundredthUnits;
static constexpr double kMaxStepNs = kNvramMaxStepNs;
static int64_t to_units(double ns) { return nvram_to_units(ns); }

enum : uint8_t { kHundredths, kSeconds, kMinutes, kHours, kWeekday, kDay, kMonth, kYear };
static constexpr uint8_t kHour12 = 0x80, kHourPm = 0x20;
static constexpr uint8_t kWeekdayKept = 0x30, kClockStopped = 0x20;

static struct {
    uint8_t sram[kSramSize];
    CdiCivilTime civil;
    uint64_t recognition;
    uint8_t bit;
    uint8_t unlocked;
    uint8_t written;  // a bit was written during this transfer
    uint8_t seeded;   // once per run: reset leaves it
} rtc;
static uint8_t clock_regs[8];
static int64_t clock_acc;  // towards the next hundredth, in 2^-20 ns
// The ticks subtract from g_nvram_due; what they took since `due_armed` was
// last set is still to be added to clock_acc (or dropped, while stopped).
// A running clock at the start of a hundredth, as reset leaves it.
int64_t g_nvram_due = kNvramHundredthUnits - 1;
static int64_t due_armed = kNvramHundredthUnits - 1;

static const uint8_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

static bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

static unsigned days_in_month(int year, unsigned month) {
    if (month < 1 || month > 12) return 31;
    return lengths[month - 1] + (month == 2 && leap_year(year));
}

static uint8_t to_bcd(unsigned v) { return uint8_t((v / 10) << 4 | v % 10); }
static unsigned from_bcd(uint8_t v) { return (v >> 4) * 10u + (v & 15u); }

// Civil time into the registers; the 12-hour flag and the weekday
// register's bits 4-5 stay as the guest last wrote them.
static void latch() {
    const CdiCivilTime& t = rtc.civil;
    uint8_t* r = clock_regs;
    r[kHundredths] = to_bcd(t.hundredths);
    r[kSeconds] = to_bcd(t.second);
    r[kMinutes] = to_bcd(t.minute);
    if (r[kHours] & kHour12) {
        unsigned h = t.hour % 12;
        r[kHours] = uint8_t(kHour12 | (t.hour >= 12 ? kHourPm : 0) | to_bcd(h ? h : 12));
    } else {
        r[kHours] = to_bcd(t.hour);
    }
    r[kWeekday] = uint8_t((r[kWeekday] & kWeekdayKept) | t.weekday);
    r[kDay] = to_bcd(t.day);
    r[kMonth] = to_bcd(t.month);
    r[kYear] = to_bcd(unsigned(t.year % 100));
}

// Registers into civil time; out-of-range fields take the values a fresh
// clock would have.
static void commit() {
    const uint8_t* r = clock_regs;
    CdiCivilTime& t = rtc.civil;
    unsigned year = from_bcd(r[kYear]);
    t.year = int(year < 70 ? 2000 + year : 1900 + year);
    t.month = (r[kMonth] & 15u) + (r[kMonth] & 0x10 ? 10u : 0u);
    if (t.month < 1 || t.month > 12) t.month = 1;
    if (r[kHours] & kHour12) {
        unsigned h = (r[kHours] & 15u) + (r[kHours] & 0x10 ? 10u : 0u);
        if (h < 1 || h > 11) h = 0;
        t.hour = h + (r[kHours] & kHourPm ? 12u : 0u);
    } else {
        t.hour = (r[kHours] & 15u) + 10u * ((r[kHours] >> 4) & 3u);
        if (t.hour >= 24) t.hour = 0;
    }
    t.day = (r[kDay] & 15u) + 10u * ((r[kDay] >> 4) & 3u);
    if (t.day < 1 || t.day > days_in_month(t.year, t.month)) t.day = 1;
    t.weekday = r[kWeekday] & 7u;
    if (t.weekday == 0) t.weekday = 1;
    t.minute = (r[kMinutes] & 15u) + 10u * ((r[kMinutes] >> 4) & 7u);
    if (t.minute >= 60) t.minute = 0;
    t.second = (r[kSeconds] & 15u) + 10u * ((r[kSeconds] >> 4) & 7u);
    if (t.second >= 60) t.second = 0;
    t.hundredths = from_bcd(r[kHundredths]);
    if (t.hundredths >= 100) t.hundredths = 0;
    clock_acc = 0;
}

static void advance_hundredth() {
    CdiCivilTime& t = rtc.civil;
    if (++t.hundredths < 100) return;
    t.hundredths = 0;
    if (++t.second < 60) return;
    t.second = 0;
    if (++t.minute < 60) return;
    t.minute = 0;
    if (++t.hour < 24) return;
    t.hour = 0;
    t.weekday = t.weekday >= 7 ? 1 : t.weekday + 1;
    if (++t.day <= days_in_month(t.year, t.month)) return;
    t.day = 1;
    if (++t.month <= 12) return;
    t.month = 1;
    t.year += 1;
}

static bool clock_stopped() { return clock_regs[kWeekday] & kClockStopped; }

// Every entry point takes what the ticks took before it reads or changes the
// clock, and arms the charge again when it is done.
static void take_ticks() {
    const int64_t taken = due_armed - g_nvram_due;
    due_armed = g_nvram_due;
    if (!clock_stopped()) clock_acc += taken;
}

static void arm() {
    g_nvram_due = clock_stopped() ? INT64_MAX : kHundredthUnits - 1 - clock_acc;
    due_armed = g_nvram_due;
}

void nvram_reset() {
    memset(rtc.sram, 0xFF, sizeof rtc.sram);
    memset(clock_regs, 0, sizeof clock_regs);
    rtc.civil = CdiCivilTime{1989, 1, 1, 7, 0, 0, 0, 0};
    clock_acc = 0;
    rtc.recognition = 0;
    rtc.bit = 0;
    rtc.unlocked = 0;
    rtc.written = 0;
    latch();
    arm();
}

int nvram_load_sram(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return errno == ENOENT ? 0 : -1;
    static uint8_t image[kSramSize];
    // Exactly the SRAM: one byte more must read as the end of the file.
    bool whole = fread(image, 1, kSramSize, f) == kSramSize && fgetc(f) == EOF && !ferror(f);
    if (fclose(f) != 0 || !whole) return -1;
    memcpy(rtc.sram, image, kSramSize);
    return 1;
}

int nvram_save_sram(const char* path) { return recomp_atomic_file_store(path, rtc.sram, kSramSize); }

int nvram_seed_clock_once(const CdiCivilTime* t) {
    if (rtc.seeded) return 0;
    if (!t || t->year < 1970 || t->year > 2069 || t->month < 1 || t->month > 12 || t->day == 0 ||
        t->day > days_in_month(t->year, t->month) || t->weekday < 1 || t->weekday > 7 || t->hour > 23 ||
        t->minute >= 60 || t->second >= 60 || t->hundredths >= 100)
        return -1;
    take_ticks();
    rtc.civil = *t;
    clock_acc = 0;
    latch();
    rtc.seeded = 1;
    arm();
    return 1;
}

int cdi_host_local_time(CdiCivilTime* t) {
    timespec now;
    struct tm local;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || !localtime_r(&now.tv_sec, &local)) return 0;
    t->year = local.tm_year + 1900;
    t->month = unsigned(local.tm_mon + 1);
    t->day = unsigned(local.tm_mday);
    t->weekday = local.tm_wday == 0 ? 7u : unsigned(local.tm_wday);
    t->hour = unsigned(local.tm_hour);
    t->minute = unsigned(local.tm_min);
    t->second = unsigned(local.tm_sec);  // a leap second's 60 is refused by the seeding
    t->hundredths = unsigned(now.tv_nsec / 10000000);
    return 1;
}

// One access while the clock is unlocked: moves register bit rtc.bit.
static uint8_t transfer(bool write, uint8_t value) {
    uint8_t& reg = clock_regs[rtc.bit >> 3];
    uint8_t mask = uint8_t(1u << (rtc.bit & 7));
    uint8_t out = 0;
    if (write) {
        reg = uint8_t(value & 1 ? reg | mask : reg & ~mask);
        rtc.written = 1;
    } else {
        out = (reg & mask) ? 1 : 0;
    }
    if (++rtc.bit == 64) {
        rtc.unlocked = 0;
        rtc.recognition = 0;
        rtc.bit = 0;
        // A transfer of reads only sets nothing: committing the latched copy
        // would turn the running clock back to the moment of the latch.
        if (rtc.written) commit();
        rtc.written = 0;
    }
    return out;
}

uint8_t nvram_get_byte(uint32_t index) {
    if (!rtc.unlocked) return rtc.sram[index & 0x7FFF];
    take_ticks();
    const uint8_t bit = transfer(false, 0);
    arm();
    return bit;
}

void nvram_set_byte(uint32_t index, uint8_t value) {
    if (rtc.unlocked) {
        take_ticks();
        transfer(true, value);  // may stop or start the clock, or set it
        arm();
        return;
    }
    rtc.sram[index & 0x7FFF] = value;
    rtc.recognition = rtc.recognition << 1 | (value & 1u);
    if (rtc.recognition == kRecognition) {
        latch();
        rtc.recognition = 0;
        rtc.bit = 0;
        rtc.written = 0;
        rtc.unlocked = 1;
    }
}

void nvram_clock_now(CdiCivilTime* out) { *out = rtc.civil; }

[[gnu::noinline]] static void carry_hundredths() {
    while (clock_acc >= kHundredthUnits) {
        clock_acc -= kHundredthUnits;
        advance_hundredth();
    }
}

static void add_units(int64_t units) {
    int64_t acc = clock_acc + units;
    clock_acc = acc;
    if (acc >= kHundredthUnits) [[unlikely]]
        carry_hundredths();
}

void nvram_carry() {
    take_ticks();
    carry_hundredths();
    arm();
}

static void add_long(double ns) {
    if (clock_stopped()) return;
    if (ns > kMaxStepNs) [[unlikely]] {
        // Long spans (tests, a debugger) in steps; infinity stays at the cap.
        for (; ns > kMaxStepNs && ns != ns + kMaxStepNs; ns -= kMaxStepNs) add_units(to_units(kMaxStepNs));
        if (ns > kMaxStepNs) return;
    }
    add_units(to_units(ns));
}

// Spans longer than a step, from the inline charge.
void nvram_increment_long(double ns) {
    take_ticks();
    add_long(ns);
    arm();
}

uint32_t nvram_quiet_quanta(uint32_t n, double quantum_ns) {
    if (n == 0 || clock_stopped()) return n;
    take_ticks();
    if (!(quantum_ns <= kMaxStepNs)) return 0;
    int64_t q = to_units(quantum_ns);
    if (q == 0) return n;
    // The largest count that stays below the next hundredth.
    int64_t fit = (kHundredthUnits - 1 - clock_acc) / q;
    if (fit <= 0) return 0;
    return fit >= int64_t(n) ? n : uint32_t(fit);
}

// The same as n single ticks of one quantum, crossings included.
void nvram_advance_quiet(uint32_t n, double quantum_ns) {
    if (clock_stopped()) return;
    take_ticks();
    if (!(quantum_ns <= kMaxStepNs)) {
        for (uint32_t i = 0; i < n; ++i) add_long(quantum_ns);
    } else {
        int64_t q = to_units(quantum_ns);
        for (uint32_t i = 0; i < n; ++i) add_units(q);
    }
    arm();
}
