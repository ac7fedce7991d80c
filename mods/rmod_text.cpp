// Text rules of the mod catalog's two file formats and of identifiers.
#include "mods/rmod_text.h"

namespace RecompMod {

// Covers space and the range from tab to carriage return, independent of the locale. The unsigned
// parameter keeps bytes above 127 from turning negative.
static bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A text of blanks only gives an empty string, as both ends meet.
std::string trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && is_space(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && is_space(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

// Needs the double quotes around the text and undoes the five escapes that quote_toml writes;
// another escape fails. out is cleared once the quotes are found, so after a bad escape it holds
// the part read so far.
bool parse_string(const std::string& text, std::string& out) {
    const std::string t = trim(text);
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return false;
    out.clear();
    const size_t end = t.size() - 1;
    for (size_t i = 1; i < end; ++i) {
        char c = t[i];
        if (c == '\\') {
            if (i + 1 >= end) return false;  // a backslash before the closing quote
            switch (t[++i]) {
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                default: return false;
            }
        }
        out.push_back(c);
    }
    return true;
}

// Only the exact lowercase words count; otherwise out keeps its value.
bool parse_bool(const std::string& text, bool& out) {
    const std::string t = trim(text);
    if (t == "true") {
        out = true;
        return true;
    }
    if (t == "false") {
        out = false;
        return true;
    }
    return false;
}

// Takes an optional sign and decimal digits only. A lone sign, an empty text or a value beyond 64
// bits fails, and out is then unchanged.
bool parse_int(const std::string& text, int64_t& out) {
    const std::string t = trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return false;
    // Accumulate the magnitude as unsigned; the negative limit is one larger.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t v = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9') return false;
        const uint64_t d = uint64_t(c - '0');
        // Tests for overflow before multiplying: v * 10 + d stays within limit exactly when v is
        // at most (limit - d) / 10.
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    // Negating as unsigned lets the magnitude 2^63 become INT64_MIN without signed overflow.
    out = negative ? int64_t(0 - v) : int64_t(v);
    return true;
}

// Escaping line breaks keeps a value on one line, which the line-based state reader needs.
std::string quote_toml(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// Accepts 1 to 96 lowercase letters, digits, hyphens, dots and underscores, with no dot at either
// end.
bool valid_id(const std::string& text) {
    if (text.empty() || text.size() > 96 || text.front() == '.' || text.back() == '.') return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_')) return false;
    // Windows reserves these device names even with an extension, so the part before the first dot
    // decides: "con.x" and "com1" are refused, "console" and "com0" pass.
    const std::string stem = text.substr(0, text.find('.'));
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return false;
    if (stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) && stem[3] >= '1' &&
        stem[3] <= '9')
        return false;
    return true;
}

// On refusal the message is the option's label followed by the problem. Integers must lie a whole
// number of steps above min: with min -10 and step 5, the value 5 is 15 above and passes, while 3
// is 13 above and fails. The unsigned difference holds even across the full 64-bit range.
bool validate_option_value(const Option& option, const std::string& value, std::string* error) {
    const char* problem = nullptr;
    switch (option.type) {
        case OptionType::boolean:
            if (value != "true" && value != "false") problem = " must be true or false";
            break;
        case OptionType::choice: {
            bool known = false;
            for (const auto& choice : option.choices) known = known || choice.first == value;
            if (!known) problem = " has an unknown choice";
            break;
        }
        case OptionType::integer: {
            int64_t v = 0;
            // step is tested before the remainder, so a step of 0 never divides.
            if (!parse_int(value, v) || v < option.min || v > option.max || option.step <= 0 ||
                (uint64_t(v) - uint64_t(option.min)) % uint64_t(option.step) != 0)
                problem = " is outside its allowed range";
            break;
        }
    }
    if (!problem) return true;
    if (error) *error = option.label + problem;
    return false;
}

// Cuts a comment off but keeps a # inside quotes: a = "x#y" # note becomes a = "x#y".
std::string line_content(const std::string& raw) {
    bool in_string = false;
    size_t end = raw.size();
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (in_string && c == '\\') {
            if (i + 1 == raw.size()) break;  // keeps the whole line
            // Skips the escaped character, so that \" does not end the string.
            ++i;
        } else if (c == '"') {
            in_string = !in_string;
        } else if (c == '#' && !in_string) {
            end = i;
            break;
        }
    }
    return trim(raw.substr(0, end));
}

// Uppercase digits are refused, so a hash has just one accepted spelling.
bool is_sha256_hex(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace RecompMod
