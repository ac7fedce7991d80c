/*
 * Builds JSON by appending to one string, with a single flag deciding where commas go: opening a
 * bracket or writing a key sets it, writing a value or closing a bracket clears it. No stack is
 * needed for nesting, since a closed container counts as a finished element of its parent. Callers
 * must pair brackets and write keys themselves.
 */
#include "rmod_json.h"
#include <cstdio>

static void separate(JsonOut& j) {
    if (!j.first) j.text.push_back(',');
    j.first = false;
}

void JsonOut::open(char bracket) {
    separate(*this);
    text.push_back(bracket);
    first = true;
}

void JsonOut::close(char bracket) {
    text.push_back(bracket);
    first = false;
}

void JsonOut::key(const char* name) {
    separate(*this);
    text.push_back('"');
    text += name;
    text += "\":";
    first = true;  // the value needs no comma
}

void JsonOut::string(const std::string& value) {
    separate(*this);
    text.push_back('"');
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            text.push_back('\\');
            text.push_back(char(c));
        } else if (c < 0x20) {
            char b[8];
            snprintf(b, sizeof b, "\\u%04x", c);
            text += b;
        } else {
            text.push_back(char(c));
        }
    }
    text.push_back('"');
}

void JsonOut::number(int64_t value) {
    separate(*this);
    text += std::to_string(value);
}

void JsonOut::boolean(bool value) {
    separate(*this);
    text += value ? "true" : "false";
}
