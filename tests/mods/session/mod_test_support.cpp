/*
 * Computes an activation identity outside the player, so that tests can compare the two results.
 * The inputs are written as one JSON object, with patch bytes turned into hex first, and a python
 * script reads it from a temporary file on its standard input. What the script prints, without its
 * line end, is the result.
 */
#include "mod_test_support.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The high half of each byte comes first, so 0x4A gives "4a". With n = 0 nothing is read and the
// text is empty.
std::string hex_of(const uint8_t* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s.push_back(digits[bytes[i] >> 4]);
        s.push_back(digits[bytes[i] & 15]);
    }
    return s;
}

static std::string json_text(const std::string& s) {
    std::string out = "\"";
    // The unsigned type matters: where char is signed, a byte such as 0xC3 would be negative, pass
    // the test for control characters and be escaped wrongly.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c < 0x20) {
            char b[8];
            snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out.push_back(char(c));
        }
    }
    return out + "\"";
}

std::string oracle_identity(const std::string& plan_hex, const std::string& game, const std::string& sha,
                            const std::vector<OraclePatch>& patches, const std::vector<std::string>& claims) {
    std::string json = "{\"plan\":" + json_text(plan_hex) + ",\"game\":" + json_text(game) + ",\"sha\":" + json_text(sha) +
                       ",\"patches\":[";
    for (size_t i = 0; i < patches.size(); ++i) {
        const OraclePatch& p = patches[i];
        // A patch is a positional array: region, offset, expected bytes, replacement bytes.
        json += (i ? ",[" : "[") + json_text(p.region) + "," + std::to_string(p.offset) + "," +
                json_text(hex_of(p.expected.data(), p.expected.size())) + "," +
                json_text(hex_of(p.replacement.data(), p.replacement.size())) + "]";
    }
    json += "],\"claims\":[";
    for (size_t i = 0; i < claims.size(); ++i) json += (i ? "," : "") + json_text(claims[i]);
    json += "]}";

    char path[] = "/tmp/mod_oracle_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return "mkstemp failed";
    if (write(fd, json.data(), json.size()) != ssize_t(json.size())) json.clear();
    close(fd);
    std::string command = std::string("python3 ") + MOD_IDENTITY_ORACLE + " < " + path;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[128];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    // The shell opens the file by name, so it may go only after pclose has waited for the command
    // to end.
    unlink(path);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}
