// A small JSON writer for rmod's output: texts as JSON strings with '"',
// '\' and bytes below 0x20 escaped, every other byte as it is.
#pragma once
#include <cstdint>
#include <string>

struct JsonOut {
    std::string text;
    bool first = true;  // no comma before the next member or element

    void open(char bracket);
    void close(char bracket);
    void key(const char* name);  // a member name, then the value follows
    void string(const std::string& value);
    void number(int64_t value);
    void boolean(bool value);
    // Member shortcuts.
    void field(const char* name, const std::string& value) { key(name), string(value); }
    void field(const char* name, const char* value) { key(name), string(value); }
    void field(const char* name, int64_t value) { key(name), number(value); }
    void field(const char* name, bool value) { key(name), boolean(value); }
};
