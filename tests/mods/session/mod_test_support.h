// Helpers of the mod tests: hex texts and the python activation-identity oracle.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string hex_of(const uint8_t* bytes, size_t n);

struct OraclePatch {
    std::string region;
    uint64_t offset;
    std::vector<uint8_t> expected, replacement;
};

// The activation identity python's hashlib computes for this plan, session,
// patch list and claim list.
std::string oracle_identity(const std::string& plan_hex, const std::string& game, const std::string& sha,
                            const std::vector<OraclePatch>& patches, const std::vector<std::string>& claims);
