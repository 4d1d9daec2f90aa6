// Path and string helpers: split a path into its folder and file-name parts
// and measure texts without their trailing blanks. Stored paths may carry
// Windows backslashes; both '\' and '/' count as folder separators. Results
// are cut at 255 characters, the width of the fields that hold them.
//
// The string manager has its own pair (EXTRACTPATH and EXTRACTNAME in
// strman/util/util.h) on purpose: its folder part drops the last separator
// and treats a drive colon as one, and a bare name has no folder, while the
// editor's folder part keeps the separator and places a bare name in the
// current folder. Callers of each rely on their form; both share
// rt::isSeparator and rt::clipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zledit {

constexpr std::size_t kPathWidth = 255;

// The current folder, ending in a separator.
std::string CurrentDirPath();
// The folder part of a path, ending in a separator; "." and ".." are folders;
// a bare file name lies in the current folder.
std::string DirectoryPart(std::string_view path);
// The file-name part of a path ("" for a folder or a bare name).
std::string FileNamePart(std::string_view path);
// As FileNamePart, over a caller's null-terminated buffer of `size` bytes;
// never reads past `size` when the terminator is missing.
std::string FileNamePartRef(const char* path, std::size_t size);
// `name` in `folder` (its trailing blanks dropped): joined with the folder's
// own separator, '\' only where the folder is written the Windows way (it
// has a backslash and no '/'), else '/', so that the names shown on this
// system read as its own; nothing is added after a separator or to "".
std::string JoinPath(std::string_view folder, std::string_view name);
// Number of characters up to the last non-blank one.
long ClipLength(std::string_view text);
long ClipLengthRef(const char* text, std::size_t size);

}  // namespace zledit
