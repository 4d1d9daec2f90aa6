// The language file's presence before a procedure opens it (langfilethere.h).
#include "strman/process/langfilethere.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

namespace zl {

// The clipped name is both what is checked and what the boxes show; every refusal goes through the
// same box and returns false.
bool LanguageFileIsThere(const std::string& name) {
  const std::string shown = rt::clip(name);
  const auto refuse = [&](const std::string& caption, const std::string& why) {
    rt::message(why + "; nothing was made or changed.  Press OK to end this procedure.", caption, rt::icon::Hand);
    return false;
  };
  if (shown.empty()) return refuse("File Not Found", "The project names no language file");
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(rt::toOsPath(rt::FileName(shown)).fs(), ec);
  // std::filesystem::status reports a missing path, or one under a plain file (ENOTDIR), as
  // not_found with an error code set, so those two fall through to the switch; any other error,
  // such as a folder that may not be searched, is left for the open to report.
  if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR) return true;  // the open says why (Access Denied)
  switch (st.type()) {
    case std::filesystem::file_type::regular: return true;
    case std::filesystem::file_type::not_found:
      return refuse("File Not Found", "The language file " + shown + " is missing");
    case std::filesystem::file_type::directory:
      return refuse("File Access Error", "The language file " + shown + " is a folder, not a file");
    case std::filesystem::file_type::fifo:
      return refuse("File Access Error", "The language file " + shown + " is not a regular file (a FIFO)");
    // Sockets, devices and unknown types land here.
    default: return refuse("File Access Error", "The language file " + shown + " is not a regular file");
  }
}

}  // namespace zl
