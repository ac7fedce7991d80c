// Binding of generated module code to OS-9 module copies in guest RAM.
//
// CD-RTOS loads the title's modules wherever it likes and may overwrite or
// patch them later, so module code is bound lazily: the first time execution
// reaches an address inside a copy, the copy is proved byte-identical to a
// manifest module (header parity, size, SHA-256) and a snapshot is kept.
// Every later RAM write into the copy is compared against the snapshot, so
// generated code runs only for instructions whose bytes are still in place.
#include "player/core/binder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/core/debug.h"
#include "player/core/memory.h"
#include "player/core/sha256.h"
#include "player/devices/os9_module.h"

namespace {

struct NativeBinding {
    uint32_t base;
    uint32_t length;
    uint64_t generation;
    const NativeModuleDescriptor* descriptor;
    uint8_t* snapshot;
    uint8_t* difference_map;  // bit i: byte i differs from the snapshot
    int32_t differing;
    uint32_t hashed;          // current bytes hashed since the last write
    uint32_t valid;
};

constexpr uint32_t kMaxBindings = 1024;
constexpr uint32_t kHalfWordsPerBank = kRamBankSize / 2;
constexpr uint32_t kNoRangeLow = 0xFFFFFFFF;

NativeBinding bindings[kMaxBindings];
uint32_t binding_count;

uint32_t tags[2 * kHalfWordsPerBank];
uint32_t tag_count;
uint32_t tag_indices[2][kHalfWordsPerBank];  // 1-based position in tags, 0 untagged

uint64_t epoch;  // generation counter; never rewound, so old tokens stay stale
CdiNativeStats stats;
int fail_allocations;

// Bank of [address, address + length): 0, 1, or -1 when not wholly inside one.
int bank_of(uint32_t address, uint32_t length) {
    if (address < kRamBankSize && length <= kRamBankSize - address) return 0;
    uint32_t o = address - kRam1Base;
    if (o < kRamBankSize && length <= kRamBankSize - o) return 1;
    return -1;
}

uint32_t bank_start(int bank) { return bank ? kRam1Base : 0; }
uint32_t bank_end(int bank) { return bank_start(bank) + kRamBankSize; }

// Host pointer of guest RAM; callers have checked the range lies in a bank.
uint8_t* ram(uint32_t address) { return cdi_ram_ptr(address, 1); }

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

uint64_t new_generation() { return ++epoch; }

uint64_t token_of(const NativeBinding& b) { return uint64_t(&b - bindings + 1) | b.generation << 16; }

const NativeModuleDescriptor* row_with_size(uint32_t size) {
    for (uint32_t i = 0; i < g_cdi_native_module_count; i++)
        if (g_cdi_native_modules[i].image_size == size) return &g_cdi_native_modules[i];
    return nullptr;
}

const NativeModuleDescriptor* row_with_identity(uint32_t size, const uint8_t digest[32]) {
    for (uint32_t i = 0; i < g_cdi_native_module_count; i++) {
        const NativeModuleDescriptor& d = g_cdi_native_modules[i];
        if (d.image_size == size && memcmp(d.identity, digest, 32) == 0) return &d;
    }
    return nullptr;
}

const NativeModuleDescriptor* identify(uint32_t base, uint32_t length) {
    uint8_t digest[32];
    cdi_sha256(ram(base), length, digest);
    return row_with_identity(length, digest);
}

void free_guards(NativeBinding& b) {
    free(b.snapshot);
    free(b.difference_map);
    b.snapshot = nullptr;
    b.difference_map = nullptr;
}

void* guard_alloc(size_t n) {
    if (fail_allocations > 0) {
        fail_allocations--;
        return nullptr;
    }
    return calloc(n, 1);
}

// The length bytes of the instruction at pc are those the code was made from.
bool instruction_unchanged(const NativeBinding& b, uint32_t pc) {
    const uint32_t offset = pc - b.base;
    const uint32_t length = b.descriptor->instruction_size(offset);
    if (length == 0 || length > b.length - offset) return false;
    return memcmp(ram(pc), b.snapshot + offset, length) == 0;
}

void widen_range(int bank, uint32_t base, uint32_t end) {
    CdiNativeBankRange& r = g_cdi_native_bank_ranges[bank];
    if (base < r.lowest_base) r.lowest_base = base;
    if (end > r.highest_end) r.highest_end = end;
    // The record's blocks stay guarded until the next reset.
    uint16_t* blocks = g_cdi_native_guard_blocks + bank * kCdiNativeTagBlocksPerBank;
    for (uint32_t b = (base & (kRamBankSize - 1)) >> kCdiNativeTagBlockShift;
         b <= ((end - 1) & (kRamBankSize - 1)) >> kCdiNativeTagBlockShift; ++b)
        blocks[b] |= kCdiNativeBoundBlock;
}

NativeBinding* record_at(uint32_t base) {
    for (uint32_t i = 0; i < binding_count; i++)
        if (bindings[i].base == base) return &bindings[i];
    return nullptr;
}

// A live binding whose bytes changed is hashed again (once per write): when
// the copy now matches a manifest module as a whole, it is bound afresh.
NativeBinding* recheck(NativeBinding& b) {
    if (b.differing == 0 || b.hashed) return &b;
    b.hashed = 1;
    const NativeModuleDescriptor* row = identify(b.base, b.length);
    if (!row) {
        stats.identity_rejections += 1;
        return &b;
    }
    stats.identity_invalidations += 1;
    g_cdi_native_invalidation_epoch += 1;
    b.descriptor = row;
    b.generation = new_generation();
    memcpy(b.snapshot, ram(b.base), b.length);
    memset(b.difference_map, 0, (b.length + 7) / 8);
    b.differing = 0;
    stats.bindings_made += 1;
    return &b;
}

// Tries to bind the module whose sync word is at p and that covers address.
// Returns the new binding, or null to go on with the next tag; *stop is set
// when the address must run interpreted without trying further tags.
NativeBinding* try_tag(uint32_t p, uint32_t address, bool* stop) {
    const int bank = bank_of(p, kOs9HeaderSize);
    if (bank < 0) return nullptr;
    const uint32_t end = bank_end(bank);
    const uint32_t n = be32(ram(p + kOs9SizeField));
    if (n < kOs9MinModuleSize || address - p >= n || n > end - p) return nullptr;

    NativeBinding* rec = record_at(p);
    if (rec && rec->hashed) return nullptr;
    if (!row_with_size(n)) return nullptr;
    if (!os9_module_header_parity_ok(ram(p))) return nullptr;

    if (!rec) {
        if (binding_count == kMaxBindings) {
            debug_dump_fault_trail("native module binding capacity exceeded");
            abort();
        }
        rec = &bindings[binding_count++];
    } else if (rec->valid) {
        // Not reachable through resolve (a live record at p covers address);
        // kept so that a reused record can never leak its guards.
        free_guards(*rec);
        stats.active_bindings -= 1;
    }
    rec->base = p;
    rec->length = n;
    rec->hashed = 1;
    rec->valid = 0;
    rec->descriptor = nullptr;
    rec->differing = 0;
    widen_range(bank, p, p + n);

    const NativeModuleDescriptor* row = identify(p, n);
    if (!row) {
        stats.identity_rejections += 1;
        return nullptr;
    }
    rec->snapshot = static_cast<uint8_t*>(guard_alloc(n));
    rec->difference_map = static_cast<uint8_t*>(guard_alloc((n + 7) / 8));
    if (!rec->snapshot || !rec->difference_map) {
        free_guards(*rec);
        fprintf(stderr, "[native-module] cannot retain instruction guards for %s; using counted interpreter\n",
                row->name ? row->name : "?");
        *stop = true;
        return nullptr;
    }
    memcpy(rec->snapshot, ram(p), n);
    rec->descriptor = row;
    rec->valid = 1;
    rec->generation = new_generation();
    stats.bindings_made += 1;
    stats.active_bindings += 1;
    return rec;
}

NativeBinding* resolve(uint32_t address) {
    // Every record lies inside its bank's range, so the interpreter's lookups
    // outside RAM and away from all bindings skip the record search.
    const int bank = bank_of(address, 1);
    if (bank < 0) return nullptr;
    const CdiNativeBankRange& r = g_cdi_native_bank_ranges[bank];
    if (address >= r.lowest_base && address < r.highest_end) {
        for (uint32_t i = 0; i < binding_count; i++) {
            NativeBinding& b = bindings[i];
            if (b.valid && address - b.base < b.length) return recheck(b);
        }
    }
    for (uint32_t t = 0; t < tag_count; t++) {
        const uint32_t p = tags[t];
        if (p > address) continue;
        bool stop = false;
        if (NativeBinding* b = try_tag(p, address, &stop)) return b;
        if (stop) return nullptr;
    }
    return nullptr;
}

// Live binding covering an even address whose instruction there is intact.
NativeBinding* runnable(uint32_t address) {
    if (g_cdi_native_module_count == 0 || (address & 1)) return nullptr;
    NativeBinding* b = resolve(address);
    if (!b || !b->descriptor->has_offset(address - b->base)) return nullptr;
    if (b->differing && !instruction_unchanged(*b, address)) return nullptr;
    return b;
}

void drop(NativeBinding& b) {
    stats.identity_invalidations += 1;
    stats.active_bindings -= 1;
    free_guards(b);
    b.valid = 0;
    b.descriptor = nullptr;
    b.differing = 0;
}

// Compares the written bytes of every overlapping record with its snapshot.
void guard_write(uint32_t address, uint32_t end) {
    for (uint32_t k = 0; k < binding_count; k++) {
        NativeBinding& b = bindings[k];
        if (!(b.base < end && address < b.base + b.length)) continue;
        if (!b.valid) {
            b.hashed = 0;  // may be tried again
            continue;
        }
        const uint32_t from = (address > b.base ? address : b.base) - b.base;
        const uint32_t to = (end < b.base + b.length ? end : b.base + b.length) - b.base;
        const uint8_t* now = ram(b.base);
        bool header_differs = false;
        for (uint32_t i = from; i < to; i++) {
            const bool differs = now[i] != b.snapshot[i];
            const uint8_t bit = uint8_t(1u << (i & 7));
            const bool was = (b.difference_map[i >> 3] & bit) != 0;
            if (differs != was) {
                b.difference_map[i >> 3] ^= bit;
                b.differing += differs ? 1 : -1;
            }
            if (differs && i < kOs9HeaderSize) header_differs = true;
        }
        g_cdi_native_invalidation_epoch += 1;
        stats.guarded_writes += 1;
        b.generation = new_generation();
        b.hashed = 0;
        if (header_differs) drop(b);
    }
}

uint32_t& tag_slot(uint32_t h) { return tag_indices[h >> 21 & 1][(h & (kRamBankSize - 1)) >> 1]; }

uint16_t& tag_block(uint32_t h) {
    return g_cdi_native_guard_blocks[(h >> 21 & 1) * kCdiNativeTagBlocksPerBank +
                                   ((h & (kRamBankSize - 1)) >> kCdiNativeTagBlockShift)];
}

// Tags follow guest RAM: every written half-word is tagged exactly when it
// holds the sync word.
void retag(uint32_t from, uint32_t end) {
    for (uint32_t h = from & ~1u; h < end; h += 2) {
        const uint8_t* p = ram(h);
        const bool sync = (uint32_t(p[0]) << 8 | p[1]) == kOs9ModuleSync;
        uint32_t& slot = tag_slot(h);
        if (sync && slot == 0) {
            tags[tag_count++] = h;
            slot = tag_count;
            tag_block(h) += 1;
        } else if (!sync && slot != 0) {
            const uint32_t last = tags[--tag_count];
            tags[slot - 1] = last;
            tag_slot(last) = slot;  // a no-op write when h was the last tag
            slot = 0;
            tag_block(h) -= 1;
        }
    }
}

}  // namespace

uint64_t g_cdi_native_invalidation_epoch;
CdiNativeBankRange g_cdi_native_bank_ranges[2];
uint16_t g_cdi_native_guard_blocks[2 * kCdiNativeTagBlocksPerBank];

void cdi_native_reset() {
    g_cdi_native_invalidation_epoch += 1;
    tag_count = 0;
    memset(tag_indices, 0, sizeof tag_indices);
    memset(g_cdi_native_guard_blocks, 0, sizeof g_cdi_native_guard_blocks);
    for (uint32_t i = 0; i < binding_count; i++) free_guards(bindings[i]);
    memset(bindings, 0, sizeof bindings);
    binding_count = 0;
    stats = CdiNativeStats{};
    stats.manifest_size = g_cdi_native_module_count;
    for (auto& r : g_cdi_native_bank_ranges) r = {kNoRangeLow, 0};
    if (g_cdi_native_module_count != 0) {
        cdi_native_notify_write_slow(0, kRamBankSize);
        cdi_native_notify_write_slow(kRam1Base, kRamBankSize);
    }
}

void cdi_native_notify_write_slow(uint32_t address, uint32_t length) {
    if (g_cdi_native_module_count == 0 || length == 0) return;
    const int bank = bank_of(address, length);
    if (bank < 0) return;
    const uint32_t end = address + length;
    const CdiNativeBankRange& r = g_cdi_native_bank_ranges[bank];
    if (address < r.highest_end && r.lowest_base < end) guard_write(address, end);
    retag(address, end);
}

int cdi_native_has_address(uint32_t address) { return runnable(address) != nullptr; }

int cdi_native_dispatch(uint32_t address) {
    NativeBinding* b = runnable(address);
    if (!b) return 0;
    stats.dispatches += 1;
    return b->descriptor->dispatch(b->base, address - b->base);
}

uint64_t cdi_native_execution_token(uint32_t base, int (*dispatch)(uint32_t, uint32_t)) {
    for (uint32_t i = 0; i < binding_count; i++) {
        const NativeBinding& b = bindings[i];
        if (b.valid && b.base == base && b.descriptor->dispatch == dispatch) return token_of(b);
    }
    return 0;
}

int cdi_native_instruction_valid(uint32_t pc, int (*dispatch)(uint32_t, uint32_t), uint64_t token) {
    const uint64_t index = token & 0xFFFF;
    if (index == 0 || index > binding_count) return 0;
    const NativeBinding& b = bindings[index - 1];
    if (!b.valid || b.generation != token >> 16 || b.descriptor->dispatch != dispatch) return 0;
    if ((pc & 1) || pc - b.base >= b.length) return 0;
    return b.differing == 0 || instruction_unchanged(b, pc);
}

void (*cdi_native_find_function(const uint8_t identity[32], uint32_t offset,
                                const NativeModuleDescriptor** descriptor))(void) {
    const NativeModuleDescriptor* row = nullptr;
    for (uint32_t i = 0; i < g_cdi_native_module_count && !row; i++)
        if (memcmp(g_cdi_native_modules[i].identity, identity, 32) == 0) row = &g_cdi_native_modules[i];
    if (descriptor) *descriptor = row;
    if (!row) return nullptr;
    for (uint64_t i = 0; i < row->entry_count; i++)
        if (row->entries[i].addr == offset) return row->entries[i].fn;
    return nullptr;
}

int cdi_native_job_binding(const NativeModuleDescriptor* descriptor, uint32_t address, uint32_t* base,
                           uint64_t* token) {
    for (uint32_t i = 0; i < binding_count; i++) {
        const NativeBinding& b = bindings[i];
        if (!b.valid || b.descriptor != descriptor || b.differing != 0 || address - b.base >= b.length) continue;
        if (base) *base = b.base;
        if (token) *token = token_of(b);
        return 1;
    }
    return 0;
}

void cdi_native_state(CdiNativeStats* out) { *out = stats; }

uint32_t cdi_native_tag_count() { return tag_count; }

int cdi_native_is_tagged(uint32_t address) {
    if (bank_of(address, 2) < 0 || (address & 1)) return 0;
    return tag_slot(address) != 0;
}

void cdi_native_fail_allocations_for_test(int count) { fail_allocations = count; }
