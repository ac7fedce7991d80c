// A small JSON reader for menutool's item files (integers only).
#include <cstdlib>
#include <cstring>

#include "tools/menutool/menutool.h"

namespace {

// Recursive descent over one string, with a single read position that all the methods share and
// move forward. value() looks at the next character, picks the kind and calls itself for array
// items and object members, building the JsonValue tree in place. A method that fails records a
// message and returns false, and the callers pass the false straight up, so the first failure ends
// the parse. menutool_json_parse() is the way in and also checks that nothing but white space
// follows the value.
struct Reader {
    const std::string& s;
    size_t at = 0;
    std::string error;
    int depth = 0;

    void space() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
    }
    bool fail(const char* what) {
        // Only the first message is kept, so a later failure cannot hide the place where the input
        // went wrong.
        if (error.empty()) error = std::string(what) + " at byte " + std::to_string(at);
        return false;
    }
    // Matches a prefix only and moves on just when it matches. In "nullx" the "x" is left for the
    // caller, which rejects it as text after the value or as a missing separator. The position
    // must not be past the end, or compare() throws; value() has checked that.
    bool word(const char* w) {
        size_t n = strlen(w);
        if (s.compare(at, n, w) != 0) return false;
        at += n;
        return true;
    }
    // Three bytes are enough, as the value comes from four hex digits and is at most 0xFFFF. For
    // example 0xE9 becomes the two bytes C3 A9.
    static void put_utf8(std::string& out, unsigned c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    bool string(std::string* out) {
        if (at >= s.size() || s[at] != '"') return fail("expected a string");
        ++at;
        while (at < s.size() && s[at] != '"') {
            unsigned char c = (unsigned char)s[at++];
            if (c < 0x20) return fail("control character in a string");
            if (c != '\\') {
                *out += char(c);
                continue;
            }
            // A backslash as the very last character leaves the loop here and is reported below as
            // an unterminated string.
            if (at >= s.size()) break;
            char e = s[at++];
            switch (e) {
            case '"': case '\\': case '/': *out += e; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                if (at + 4 > s.size()) return fail("short \\u escape");
                unsigned v = 0;
                for (int k = 0; k < 4; ++k) {
                    char h = s[at++];
                    v <<= 4;
                    if (h >= '0' && h <= '9') v |= unsigned(h - '0');
                    else if (h >= 'a' && h <= 'f') v |= unsigned(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F') v |= unsigned(h - 'A' + 10);
                    else return fail("bad \\u escape");
                }
                // The texts are later handed on as C strings, which a NUL would cut short. A raw
                // NUL byte is already refused as a control character.
                if (v == 0) return fail("NUL in a string");
                put_utf8(*out, v);
                break;
            }
            default: return fail("bad escape");
            }
        }
        if (at >= s.size()) return fail("unterminated string");
        ++at;
        return true;
    }
    bool number(int64_t* out) {
        size_t start = at;
        if (at < s.size() && s[at] == '-') ++at;
        size_t digits = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
        // At most 18 digits, so the largest value, 999999999999999999, fits in int64_t and strtoll
        // cannot overflow. A lone "-" has no digits and fails too.
        if (at == digits || at - digits > 18) return fail("expected an integer");
        // Without this test "1.5" would be read as 1 and the error would point at the leftover
        // ".5".
        if (at < s.size() && (s[at] == '.' || s[at] == 'e' || s[at] == 'E')) return fail("only integers are read");
        *out = strtoll(s.c_str() + start, nullptr, 10);
        return true;
    }
    bool value(JsonValue* v) {
        // Bounds the recursion, and with it the stack: the 65th level fails. The early returns
        // below leave depth raised, which does not matter because a failure ends the whole parse.
        if (++depth > 64) return fail("nested too deep");
        space();
        bool ok;
        if (at >= s.size()) ok = fail("unexpected end");
        else if (s[at] == '"') {
            v->type = JsonValue::String;
            ok = string(&v->text);
        } else if (s[at] == '[') {
            v->type = JsonValue::Array;
            ++at;
            space();
            ok = true;
            if (at < s.size() && s[at] == ']') ++at;
            else
                for (;;) {
                    // The item is appended first and filled in place. The reference stays good
                    // during the nested call, which adds only to the new item's own vectors. After
                    // a comma the loop always wants another value, so "[1,]" fails.
                    v->items.emplace_back();
                    if (!value(&v->items.back())) return false;
                    space();
                    if (at < s.size() && s[at] == ',') ++at;
                    else if (at < s.size() && s[at] == ']') {
                        ++at;
                        break;
                    } else return fail("expected , or ]");
                }
        } else if (s[at] == '{') {
            v->type = JsonValue::Object;
            ++at;
            space();
            ok = true;
            if (at < s.size() && s[at] == '}') ++at;
            else
                for (;;) {
                    space();
                    // Members stay in file order and a repeated name is kept as a second member,
                    // so the reader of the tree decides what that means.
                    v->members.emplace_back();
                    if (!string(&v->members.back().first)) return false;
                    space();
                    if (at >= s.size() || s[at] != ':') return fail("expected :");
                    ++at;
                    if (!value(&v->members.back().second)) return false;
                    space();
                    if (at < s.size() && s[at] == ',') ++at;
                    else if (at < s.size() && s[at] == '}') {
                        ++at;
                        break;
                    } else return fail("expected , or }");
                }
        } else if (word("null")) {
            v->type = JsonValue::Null;
            ok = true;
        } else if (word("true")) {
            v->type = JsonValue::Bool;
            v->boolean = true;
            ok = true;
        } else if (word("false")) {
            v->type = JsonValue::Bool;
            ok = true;
        } else {
            // Whatever matched nothing above is tried as a number, so a misspelt word such as
            // "nul" is reported as "expected an integer".
            v->type = JsonValue::Number;
            ok = number(&v->number);
        }
        --depth;
        return ok;
    }
};

} // namespace

bool menutool_json_parse(const std::string& text, JsonValue* out, std::string* error) {
    Reader r{text, 0, {}, 0};
    *out = JsonValue{};
    // On failure *out may hold the part of the tree built so far, so callers must go by the return
    // value.
    if (!r.value(out)) {
        *error = r.error;
        return false;
    }
    r.space();
    if (r.at != text.size()) {
        *error = "text after the value at byte " + std::to_string(r.at);
        return false;
    }
    return true;
}
