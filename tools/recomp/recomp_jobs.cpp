// The ROM routines the player replaces with native jobs. The player runs
// only the image it was built from, so a digest taken blindly from that
// image would always match and bind a job onto whatever another BIOS holds
// at those addresses: a job gets its entry and its fingerprint only when the
// image holds its routine.
#include <cstring>

#include "player/core/job_routines.h"
#include "player/core/sha256.h"
#include "tools/recomp/recomp.h"

namespace {

bool holds(const RecompProgram& prog, uint32_t addr, const uint8_t* bytes, size_t n) {
    return addr >= kRecompRomBase && addr + n <= kRecompRomEnd && memcmp(&prog.space[addr], bytes, n) == 0;
}

}  // namespace

void recomp_find_job_routines(RecompProgram* prog) {
    if (holds(*prog, kJobLoaderLoop, kJobLoaderLoopCode, sizeof kJobLoaderLoopCode) &&
        holds(*prog, 0x406C38, kJobLoaderTest, sizeof kJobLoaderTest) &&
        holds(*prog, 0x406C5E, kJobLoaderDbf, sizeof kJobLoaderDbf)) {
        cdi_sha256(&prog->space[kJobLoaderTable], kJobLoaderFingerprintBytes, prog->loader_fingerprint);
        recomp_add_root(prog, kJobLoaderLoop, RO_NAMED);
    }
    // The service routine with either shift at op 3.
    uint8_t service[sizeof kJobServiceCode];
    memcpy(service, kJobServiceCode, sizeof service);
    for (uint8_t op3 : {0x40, 0x48}) {
        service[9] = op3;
        if (!holds(*prog, kJobServiceEntry, service, sizeof service)) continue;
        cdi_sha256(&prog->space[kJobServiceEntry], kJobServiceBytes, prog->service_fingerprint);
        recomp_add_root(prog, kJobServiceEntry, RO_NAMED);
    }
    if (holds(*prog, kJobMemoryEntry, kJobMemoryCode, sizeof kJobMemoryCode))
        recomp_add_root(prog, kJobMemoryEntry, RO_NAMED);
}
