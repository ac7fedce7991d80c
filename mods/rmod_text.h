// Text rules shared by "manifest.toml" and "state.toml": trimming, the three
// value parsers, string quoting, the identifier grammar and option checks.
#pragma once
#include <cstdint>
#include <string>
#include "mods/rmod_catalog.h"

namespace RecompMod {

// Without leading and trailing space, tab, LF, VT, FF and CR (no other byte).
std::string trim(const std::string& text);
// A double-quoted value with the escapes \" \\ \n \r \t. Empties out once the
// quotes are found, so a bad escape leaves what was copied before it.
bool parse_string(const std::string& text, std::string& out);
bool parse_bool(const std::string& text, bool& out);
// Optional sign and decimal digits, the whole text, within 64 bits.
bool parse_int(const std::string& text, int64_t& out);
// The quoted form parse_string reads back byte for byte.
std::string quote_toml(const std::string& text);
// 1-96 bytes of a-z 0-9 - . _, no dot first or last, and no reserved device
// name (con, prn, aux, nul, com1-9, lpt1-9) before the first dot.
bool valid_id(const std::string& text);
inline bool valid_id(const char* text) { return text && valid_id(std::string(text)); }
// Whether a value suits the option; on false the message goes to *error.
bool validate_option_value(const Option& option, const std::string& value, std::string* error);
// One line of "manifest.toml" or "state.toml" without its comment (the
// first '#' outside a string) and trimmed.
std::string line_content(const std::string& raw);
// 64 characters of 0-9 a-f.
bool is_sha256_hex(const std::string& text);

}  // namespace RecompMod
