// UTF-8 texts as paths.
#pragma once
#include <filesystem>
#include <string>

namespace RecompMod {

// The path a UTF-8 text names. Linux paths are bytes, so the text is only
// checked: overlong forms, surrogates, code points above U+10FFFF, cut
// sequences and NUL bytes throw std::runtime_error "path is not valid UTF-8".
std::filesystem::path utf8_path(const std::string& text);
bool valid_utf8(const std::string& text);

}  // namespace RecompMod
