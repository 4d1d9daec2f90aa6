// Private bridge to core services that the file layer needs (record field
// descriptions, case tables, code-page conversion, runtime paths). Each piece
// comes from platform/core when that header is present; until then a small
// stand-in with the same signature is used. Only files of this folder include
// this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if __has_include("platform/core/record.h")
#include "platform/core/record.h"
#else
namespace rt {
enum class FieldType { Byte, Short, UShort, Long, ULong, Real, SReal, Decimal, PDecimal, String, CString, PString, Date, Time, Group };
struct FieldDesc {
  std::string name;
  FieldType type;
  std::size_t offset;
  std::size_t size;
  int places = 0;
};
}  // namespace rt
#endif

#if __has_include("platform/core/codepage.h")
#include "platform/core/codepage.h"
#define ZL_FILES_HAVE_CODEPAGE 1
#endif

#if __has_include("platform/core/paths.h")
#include "platform/core/paths.h"
#define ZL_FILES_HAVE_PATHS 1
#endif

namespace rt::files_detail {

// The active upper-case table (Windows-1252 letters until the core tables exist).
unsigned char upper(unsigned char c);
// NOCASE comparison: through the upper table, trailing blanks ignored.
int compareNoCase(std::string_view a, std::string_view b);
// Exact comparison: byte order, trailing blanks ignored.
int compareExact(std::string_view a, std::string_view b);
// Bytes in the ANSI code page to UTF-8 (display, terminal, OS names).
std::string toUtf8(std::string_view bytes);
// A runtime file name (backslashes, ".\") as an OS path.
std::string osPath(std::string_view runtimeName);

}  // namespace rt::files_detail
