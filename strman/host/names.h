// The runtime's name for a file zlsm was given (on the command line, through
// a link, or a file of its own in the temporary folder). The runtime and the
// string manager's records name files in the ANSI code page; a name with a
// character that code page cannot hold has no such name: a '?' in that
// character's place could name another file, so the name is refused instead.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace zlsm {

// The runtime's name for `path` (an absolute OS path, UTF-8); empty, with
// `why` set when given, when the code page cannot hold it or it is longer
// than `width` characters.
// The longest runtime name of a file (the runtime's NAME attribute).
inline constexpr std::size_t kNameWidth = 255;
std::string runtimeName(const std::filesystem::path& path, std::string* why = nullptr, std::size_t width = kNameWidth);

}  // namespace zlsm
