// Binding a resolved plan to a handle, and the activation transaction:
// byte patches and hook claims applied through a host all together or not
// at all. Everything the transaction needs is copied and hashed before the
// host's begin, so nothing after it can throw.
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "mods/rmod.h"
#include "mods/rmod_sha256.h"
#include "mods/rmod_text.h"

using RecompMod::identity_bytes;
using RecompMod::identity_text;
using RecompMod::is_sha256_hex;
using RecompMod::valid_id;

// Binds a resolved plan to a runtime handle and later applies patches and hook claims under that
// binding. rmod_bind_plan must succeed first: it sets committed and stores the game id, image
// digest and 32 identity bytes that rmod_apply compares with the host and hashes into the
// activation digest. rmod_apply then runs in fixed phases: check and copy the input, hash, begin,
// compare the expected bytes, write, hook, finish. Its result is 1 when applied, 0 when refused or
// rolled back, and -1 when rolling back could not restore the bytes.
static int hex_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

int rmod_bind_plan(Runtime* handle, const char* target_game_id, const char* image_sha256_hex,
                   const char* plan_identity_hex) {
    return RecompMod::run_guarded(handle, [&](Runtime& runtime) {
        // The digest checks must precede the decoding loop below, which reads exactly 64
        // characters and relies on each being 0-9 or a-f.
        if (!target_game_id || !*target_game_id || !image_sha256_hex || !plan_identity_hex ||
            !is_sha256_hex(image_sha256_hex) || !is_sha256_hex(plan_identity_hex)) {
            runtime.last_error = "Invalid resolved-plan identity";
            return 0;
        }
        // The strings are copied before the runtime is touched. Copying may throw, swapping does
        // not, so a failed allocation leaves the earlier binding whole.
        std::string game = target_game_id, sha = image_sha256_hex;
        runtime.target_game_id.swap(game);
        runtime.rom_sha256.swap(sha);
        runtime.committed = true;
        // Two digits make one byte, high half first: "3f" gives 3 << 4 | 15, which is 63.
        for (int i = 0; i < 32; ++i)
            runtime.identity[i] = uint8_t(hex_value(plan_identity_hex[2 * i]) << 4 | hex_value(plan_identity_hex[2 * i + 1]));
        runtime.last_error.clear();
        return 1;
    });
}

// The null tests come before the comparisons, because a std::string cannot be compared with a null
// pointer. A null user is accepted, and hook is left to rmod_apply, since it matters only when
// claims are passed.
static bool host_usable(const Runtime& runtime, const ModHost* host) {
    return host && host->game_id && host->image_sha256 && runtime.target_game_id == host->game_id &&
           runtime.rom_sha256 == host->image_sha256 && host->begin && host->read_bytes && host->write_bytes &&
           host->finish;
}

int rmod_apply(Runtime* handle, const ModPatch* patches, uint64_t patch_count, const char* const* claims,
               uint64_t claim_count, const ModHost* host, uint8_t identity_out[32]) {
    struct Patch {
        std::string region;
        uint64_t offset;
        std::vector<uint8_t> expected;
        std::vector<uint8_t> replacement;
        std::vector<uint8_t> saved;
    };
    return RecompMod::run_guarded(handle, [&](Runtime& runtime) {
        if (!runtime.committed || !host_usable(runtime, host) || (patch_count && !patches) ||
            (claim_count && (!claims || !host->hook)) || patch_count > kModMaxPatches || claim_count > kModMaxClaims) {
            runtime.last_error = "Invalid or uncommitted activation plan";
            return 0;
        }
        // The stream covers the plan identity, game id, image digest, patches and claims in the
        // order given, so the same patches in another order give different input to the hash.
        std::vector<uint8_t> stream(runtime.identity, runtime.identity + 32);
        identity_text(stream, runtime.target_game_id);
        identity_text(stream, runtime.rom_sha256);

        std::vector<Patch> copies;
        copies.reserve(size_t(patch_count));
        uint64_t total = 0;
        for (uint64_t i = 0; i < patch_count; ++i) {
            const ModPatch& p = patches[i];
            // total never exceeds kModMaxPatchBytes, so the subtraction cannot wrap. The last test
            // keeps offset + length within 64 bits, which the overlap test below depends on.
            if (!valid_id(p.region) || p.length == 0 || !p.expected || !p.replacement ||
                p.length > kModMaxPatchBytes - total || p.length > UINT64_MAX - p.offset) {
                runtime.last_error = "Invalid patch extent";
                return 0;
            }
            for (const Patch& earlier : copies) {
                // Ranges are half-open. With an earlier patch of 4 bytes at 0x10, one at 0x12 is
                // refused because 0x12 < 0x14, while one at 0x14 only touches it and passes.
                if (earlier.region == p.region && earlier.offset < p.offset + p.length &&
                    p.offset < earlier.offset + earlier.expected.size()) {
                    runtime.last_error = "Overlapping patch claims";
                    return 0;
                }
            }
            const size_t n = size_t(p.length);
            // saved gets its full size here, so the later read fills existing memory.
            copies.push_back(Patch{p.region, p.offset, std::vector<uint8_t>(p.expected, p.expected + n),
                                   std::vector<uint8_t>(p.replacement, p.replacement + n), std::vector<uint8_t>(n)});
            total += p.length;
            identity_text(stream, copies.back().region);
            identity_text(stream, std::to_string(p.offset));
            identity_bytes(stream, p.expected, p.length);
            identity_bytes(stream, p.replacement, p.length);
        }

        std::vector<std::string> claim_copies;
        std::set<std::string> claim_set;
        claim_copies.reserve(size_t(claim_count));
        for (uint64_t i = 0; i < claim_count; ++i) {
            if (!valid_id(claims[i]) || !claim_set.insert(claims[i]).second) {
                runtime.last_error = "Invalid or duplicate hook claim";
                return 0;
            }
            claim_copies.emplace_back(claims[i]);
            identity_text(stream, claim_copies.back());
        }

        uint8_t activation[32];
        rmod_sha256_compute(stream.data(), stream.size(), activation);

        // From here on no allocation and no exception: only host calls.
        void* user = host->user;
        if (!host->begin(user)) {
            RecompMod::set_error(runtime, "Engine transaction unavailable");
            return 0;
        }
        // Every patch is read and compared before the first write, so a mismatch needs no
        // restoring. The bytes read also serve as the rollback copy.
        for (Patch& p : copies) {
            if (!host->read_bytes(user, p.region.c_str(), p.offset, p.saved.data(), p.saved.size()) ||
                p.saved != p.expected) {
                host->finish(user, 0);
                RecompMod::set_error(runtime, "Expected-byte guard failed");
                return 0;
            }
        }
        size_t written = 0;
        bool refused = false;
        for (Patch& p : copies) {
            // Counted before the call, so a patch whose write was refused, perhaps halfway, is
            // restored too.
            ++written;
            if (!host->write_bytes(user, p.region.c_str(), p.offset, p.replacement.data(), p.replacement.size())) {
                refused = true;
                break;
            }
        }
        for (size_t i = 0; !refused && i < claim_copies.size(); ++i)
            refused = !host->hook(user, claim_copies[i].c_str());
        if (refused) {
            bool restored = true;
            // Undone from the last write to the first. After a refused hook, written equals the
            // number of patches, so all of them are restored.
            for (size_t i = written; i-- > 0;) {
                Patch& p = copies[i];
                // The write stands left of &&, so one failed restoration does not keep the
                // remaining patches from being tried.
                restored = host->write_bytes(user, p.region.c_str(), p.offset, p.saved.data(), p.saved.size()) && restored;
            }
            // The host has no callback to withdraw a single hook; finish with 0 is its only signal
            // to drop those already accepted.
            host->finish(user, 0);
            if (!restored) {
                RecompMod::set_error(runtime, "Byte restoration failed; stop guest execution");
                return -1;
            }
            RecompMod::set_error(runtime, "Activation rolled back");
            return 0;
        }
        host->finish(user, 1);
        // The caller's buffer is written on success only.
        if (identity_out) memcpy(identity_out, activation, 32);
        runtime.last_error.clear();
        return 1;
    });
}
